#pragma once
// The character entity table: every named character reference the engine
// knows, with the versions that define it, and the lookups in both
// directions (name to character while reading, character to name while
// writing).

#include <cstddef>
#include <cstdint>

namespace vemo::engine {

struct EntityDef {
  const char* name;   // case-sensitive, without "&" and ";"; null ends the table
  uint32_t versions;  // V_* bits
  uint32_t code;      // Unicode code point
};

constexpr int ENTITY_COUNT = 253;

// ENTITY_COUNT rows followed by the end row.
extern const EntityDef entityTable[ENTITY_COUNT + 1];

// Exact, case-sensitive; null or empty names find nothing.
const EntityDef* lookupEntity(const char* name);

// `text` is a reference as gathered by the entity scanner: "&" then "#"
// and digits, or a name, without the ";". Numeric references are always
// found (no digits gives code 0; values beyond Unicode saturate at
// 0x110000) with versions 0x1FFF. Named references not in the table give
// code 0, versions 0 and false.
bool resolveEntityReference(const char* text, bool isXml, uint32_t* code, uint32_t* versions);

// Name of the first row with this code point if that row's versions meet
// `versions`; otherwise null (later rows for the same point are not tried).
const char* entityNameForCode(uint32_t code, uint32_t versions);
}  // namespace vemo::engine
