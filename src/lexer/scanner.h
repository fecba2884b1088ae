#pragma once
// Lexical state of one parse. Every token's text lives in the one growing
// UTF-8 text buffer, which nodes refer to by offsets.

#include <cstdint>

struct Document;
struct DocNode;

enum LexMode : int {
  LEX_SKIP_SPACE = 0,
  LEX_TEXT = 1,
  LEX_PRE = 2,
  LEX_NO_MARKUP = 3,
  LEX_SCRIPT = 4,
};

struct Scanner {
  int line = 1;    // position recorded for the token being built
  int column = 1;
  // The tokenizer fills in the rest of its state here.
};
