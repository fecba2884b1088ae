#pragma once
// Per-document attribute dictionary state: the anchor list and the lookup cache.

struct Anchor;

struct AttrTable {
  Anchor* anchorList = nullptr;
};
