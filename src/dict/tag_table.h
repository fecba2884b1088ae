#pragma once

namespace vemo::engine {
// Per-document element dictionary state: the XML tag definition, the
// declared-tag list and the name lookup cache. The attribute dictionary
// reuses the same lookup cache shape.

struct ElementDef;

constexpr int LOOKUP_BUCKETS = 178;

// One cached name: refers to a dictionary row or a declared definition and
// never owns it. `name` is the definition's own name, borrowed.
struct LookupEntry {
  const void* def = nullptr;
  const char* name = nullptr;
  LookupEntry* next = nullptr;
};

// Lazily filled hash of names; chains are searched front to back and new
// entries go to the front.
struct LookupTable {
  LookupEntry* buckets[LOOKUP_BUCKETS] = {};
};

struct CustomTagIndex;

struct TagTable {
  ElementDef* xmlTags = nullptr;       // owned: the definition every XML element gets
  ElementDef* declaredTags = nullptr;  // owned list, newest first, linked by `next`
  LookupTable hash;
  CustomTagIndex* customTags = nullptr;  // owned: custom elements met so far, by name
};
}  // namespace vemo::engine
