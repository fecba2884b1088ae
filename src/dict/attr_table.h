#pragma once
// Per-document attribute dictionary state: the anchor list and the lookup cache.

#include "dict/tag_table.h"

namespace vemo::engine {

struct DocNode;
struct AnchorIndex;

// A fragment name already defined in the document: a lower-cased copy of a
// `name` or `id` value and the element that carries it.
struct Anchor {
  Anchor* next = nullptr;
  DocNode* element = nullptr;
  char* name = nullptr;  // owned
  // Links of the index, so that documents with very many ids neither search
  // nor unlink in time proportional to the list.
  Anchor* prev = nullptr;
  Anchor* nextSameName = nullptr;
  Anchor* prevSameName = nullptr;
  Anchor* nextSameElement = nullptr;
  Anchor* prevSameElement = nullptr;
};

struct AttrTable {
  Anchor* anchorList = nullptr;  // owned, oldest first
  LookupTable hash;
  Anchor* anchorTail = nullptr;        // newest entry
  AnchorIndex* anchorIndex = nullptr;  // owned: entries by name and by element
};
}  // namespace vemo::engine
