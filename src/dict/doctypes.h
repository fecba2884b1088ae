#pragma once
// The document types the engine recognises and writes: one row per public
// identifier, with the version it names, a display name, the system
// identifier and a preference score used when content fits several
// versions (lower wins).

#include <cstdint>

#include "dict/elements.h"

namespace vemo::engine {

struct DoctypeDef {
  int score;
  uint32_t version;      // one V_* bit
  const char* name;      // e.g. "HTML 4.01 Strict"
  const char* publicId;  // e.g. "-//W3C//DTD HTML 4.01//EN"; null for HTML5
  const char* systemId;  // full URL, or null when the DTD has none
};

constexpr int DOCTYPE_COUNT = 18;

// DOCTYPE_COUNT rows followed by an empty row.
extern const DoctypeDef doctypeTable[DOCTYPE_COUNT + 1];

// The system identifier a current-HTML doctype may carry.
constexpr const char* HTML5_LEGACY_COMPAT = "about:legacy-compat";

// Public identifier (any ASCII letter case) to version bit; 0 when unknown.
uint32_t versionOfPublicId(const char* publicId);
// First row of exactly this version bit; null when none.
const char* publicIdOfVersion(uint32_t version);
const char* systemIdOfVersion(uint32_t version);
const char* nameOfVersion(uint32_t version);
}  // namespace vemo::engine
