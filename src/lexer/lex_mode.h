#pragma once

namespace vemo::engine {

// How the tokenizer treats the text it reads: the mode a content routine
// asks nextToken for.
enum LexMode : int {
  LEX_SKIP_SPACE = 0,  // white space between tags is insignificant
  LEX_TEXT = 1,        // mixed content: white space runs collapsed
  LEX_PRE = 2,         // preformatted: white space kept
  LEX_NO_MARKUP = 3,   // only end tags are recognised
  LEX_SCRIPT = 4,      // raw script or style content up to its end tag
};

}  // namespace vemo::engine
