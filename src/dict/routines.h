#pragma once

#include "lexer/lex_mode.h"

namespace vemo::engine {
// The three kinds of routine that dictionary rows point to.

struct Document;
struct DocNode;
struct NodeAttr;

// Builds an element's content, consuming tokens until the element ends.
using ParseRoutine = void (*)(Document* doc, DocNode* element, LexMode mode);
// Element-specific check of an element's attributes.
using AttrCheckRoutine = void (*)(Document* doc, DocNode* element);
// Checks (and may repair) one attribute's value.
using ValueCheckRoutine = void (*)(Document* doc, DocNode* element, NodeAttr* attr);
}  // namespace vemo::engine
