#pragma once
// Per-document attribute dictionary state: the anchor list and the lookup cache.

#include "dict/tag_table.h"

struct DocNode;

// A fragment name already defined in the document: a lower-cased copy of a
// `name` or `id` value and the element that carries it.
struct Anchor {
  Anchor* next = nullptr;
  DocNode* element = nullptr;
  char* name = nullptr;  // owned
};

struct AttrTable {
  Anchor* anchorList = nullptr;  // owned, oldest first
  LookupTable hash;
};
