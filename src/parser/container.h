#pragma once
// Steps shared by the table, selection and list routines: where an end tag
// may be handed back to, moving a token out of a table, and the guard that
// keeps an inferred container from leaving a token unread forever.

#include <cstdint>

#include "lexer/node.h"

namespace vemo::engine {

struct Document;
struct DocNode;

// Whether an element with the token's definition encloses `element`. The
// search ends at the nearest body (which is still looked at): a body takes
// every end tag that reaches it, so an element beyond it could never receive
// a tag handed back from here. Document structure tags (html, frameset, ...)
// are passed on by the body and are searched for all the way up.
bool isOpenAround(const DocNode* element, const DocNode* token);

// Moves a token met in a row or row group to just before the table and
// parses it there (message 11). While it is parsed, the end tag of a table
// part hands control back; `isolateBlocks` also clears blocksEndInferred
// for the duration.
void exileToken(Document* doc, DocNode* element, DocNode* token, bool isolateBlocks);

// Identity of a token pushed back for an inferred container to read.
struct HandedToken {
  const DocNode* node;
  NodeKind kind;
  int line;
  int column;
  uint32_t textStart;
};
HandedToken handOver(const DocNode* token);
// Called once the inferred container that was to read the pushed-back token
// has been parsed: when that very token comes back unread, it is discarded
// (message 8), so that the caller does not infer another container for it.
void discardIfUnread(Document* doc, DocNode* element, const HandedToken& handed);
}  // namespace vemo::engine
