#pragma once

namespace vemo::engine {
// Open inline elements, kept so that badly nested inline markup closed at a
// block boundary can be opened again inside the next block. The entries live
// in the Scanner; the tokenizer hands out the re-opened start tags.

struct Document;
struct DocNode;
struct ElementDef;
struct NodeAttr;

struct InlineEntry {
  const ElementDef* elemDef = nullptr;
  char* tagName = nullptr;       // as a node's (copyTagName)
  NodeAttr* attrList = nullptr;  // owned deep copy
};

// Records an open inline element (not implicit, MODEL_INLINE, not
// MODEL_OBJECT; once per element except font).
void inlineStackPush(Document* doc, DocNode* node);
// Pops for the end of the node's element; `a` pops down to its entry. With
// null, pops the top entry.
void inlineStackPop(Document* doc, DocNode* node);
// Whether an entry for the node's element is anywhere on the stack.
bool inlineStackHas(Document* doc, const DocNode* node);
// Schedules re-opening of every entry above the base; `held` (may be null) is
// returned after them. Returns the number scheduled.
int inlineReopenAll(Document* doc, DocNode* held);
// Schedules re-opening from the topmost entry for `element`'s definition.
// Whether anything was scheduled.
bool inlineReopenFrom(Document* doc, DocNode* held, const DocNode* element);
void inlineReopenCancel(Document* doc);
// Exchanges the entries of the two open elements; false when it cannot.
bool inlineStackSwap(Document* doc, const DocNode* a, const DocNode* b);
// Whether re-opened tokens (or a held token) are waiting.
bool inlineReopenPending(const Document* doc);
// The next re-opened start tag (or the held token once all are out).
DocNode* inlineNextReopened(Document* doc);
// Pops and frees every entry (used when the Scanner is released).
void inlineStackClear(Document* doc);
// Number of entries in use.
int inlineStackDepth(const Document* doc);
}  // namespace vemo::engine
