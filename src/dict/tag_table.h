#pragma once
// Per-document element dictionary state: the XML tag definition, the
// declared-tag list and the name lookup cache.

struct ElementDef;

struct TagTable {
  ElementDef* xmlTags = nullptr;
  ElementDef* declaredTags = nullptr;
};
