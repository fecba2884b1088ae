/*
 * Maps between doctype public identifiers, version bits and display data through one constant
 * table, which compile-time checks validate. Text from a doctype goes in through a case-blind scan
 * that yields a version bit. The reverse lookups share one exact-match scan over the same rows, so
 * where a version has several rows, the first supplies all its answers.
 */
#include "dict/doctypes.h"

#include <iterator>

#include "util/str.h"

namespace vemo::engine {

#define W3C_TR "http://www.w3.org/TR/"

// Row order matters within a version: V_HTML20 has three public identifiers, all recognised, but
// only the first, the IETF "HTML 2.0" one, is ever given back. Such rows repeat the same score.
constexpr DoctypeDef doctypeTable[DOCTYPE_COUNT + 1] = {
    {2, V_HTML20, "HTML 2.0", "-//IETF//DTD HTML 2.0//EN", nullptr},
    {2, V_HTML20, "HTML 2.0", "-//IETF//DTD HTML//EN", nullptr},
    {2, V_HTML20, "HTML 2.0", "-//W3C//DTD HTML 2.0//EN", nullptr},
    {1, V_HTML32, "HTML 3.2", "-//W3C//DTD HTML 3.2//EN", nullptr},
    {1, V_HTML32, "HTML 3.2", "-//W3C//DTD HTML 3.2 Final//EN", nullptr},
    {1, V_HTML32, "HTML 3.2", "-//W3C//DTD HTML 3.2 Draft//EN", nullptr},
    {6, V_HTML40_STRICT, "HTML 4.0 Strict", "-//W3C//DTD HTML 4.0//EN",
     W3C_TR "REC-html40/strict.dtd"},
    {8, V_HTML40_TRANSITIONAL, "HTML 4.0 Transitional", "-//W3C//DTD HTML 4.0 Transitional//EN",
     W3C_TR "REC-html40/loose.dtd"},
    {7, V_HTML40_FRAMESET, "HTML 4.0 Frameset", "-//W3C//DTD HTML 4.0 Frameset//EN",
     W3C_TR "REC-html40/frameset.dtd"},
    {3, V_HTML401_STRICT, "HTML 4.01 Strict", "-//W3C//DTD HTML 4.01//EN",
     W3C_TR "html4/strict.dtd"},
    {5, V_HTML401_TRANSITIONAL, "HTML 4.01 Transitional", "-//W3C//DTD HTML 4.01 Transitional//EN",
     W3C_TR "html4/loose.dtd"},
    {4, V_HTML401_FRAMESET, "HTML 4.01 Frameset", "-//W3C//DTD HTML 4.01 Frameset//EN",
     W3C_TR "html4/frameset.dtd"},
    {9, V_XHTML10_STRICT, "XHTML 1.0 Strict", "-//W3C//DTD XHTML 1.0 Strict//EN",
     W3C_TR "xhtml1/DTD/xhtml1-strict.dtd"},
    {11, V_XHTML10_TRANSITIONAL, "XHTML 1.0 Transitional", "-//W3C//DTD XHTML 1.0 Transitional//EN",
     W3C_TR "xhtml1/DTD/xhtml1-transitional.dtd"},
    {10, V_XHTML10_FRAMESET, "XHTML 1.0 Frameset", "-//W3C//DTD XHTML 1.0 Frameset//EN",
     W3C_TR "xhtml1/DTD/xhtml1-frameset.dtd"},
    {12, V_XHTML11, "XHTML 1.1", "-//W3C//DTD XHTML 1.1//EN", W3C_TR "xhtml11/DTD/xhtml11.dtd"},
    {13, V_XHTML_BASIC10, "XHTML Basic 1.0", "-//W3C//DTD XHTML Basic 1.0//EN",
     W3C_TR "xhtml-basic/xhtml-basic10.dtd"},
    // Current HTML: "<!DOCTYPE html>", no public identifier; the system
    // identifier is allowed for generators that must write one. Chosen
    // last, so content that fits an older version keeps being that.
    {14, V_HTML5, "HTML5", nullptr, HTML5_LEGACY_COMPAT},
    {0, 0, nullptr, nullptr, nullptr},
};

#undef W3C_TR

static_assert(std::size(doctypeTable) == DOCTYPE_COUNT + 1);
static_assert(doctypeTable[DOCTYPE_COUNT].version == 0);

namespace {

// Each row names exactly one standard version.
constexpr bool rowsHaveOneVersionBit() {
  // A table with fewer rows than DOCTYPE_COUNT is zero-filled at the end, so the v == 0 test also
  // catches a count raised without adding a row.
  for (int i = 0; i < DOCTYPE_COUNT; ++i) {
    uint32_t v = doctypeTable[i].version;
    // v & (v - 1) clears the lowest set bit: 8 & 7 is 0 and passes, while 12 & 11 leaves 8 and is
    // rejected.
    if (v == 0 || (v & (v - 1)) != 0 || (v & ~(V_ALL_STANDARD | V_HTML5)) != 0) return false;
  }
  return true;
}
static_assert(rowsHaveOneVersionBit());

// Compares for equality, not overlap, so a mask of several versions finds nothing. The loop stops
// before the empty end row, so version 0 gives null too.
const DoctypeDef* rowOfVersion(uint32_t version) {
  for (int i = 0; i < DOCTYPE_COUNT; ++i)
    if (doctypeTable[i].version == version) return &doctypeTable[i];
  return nullptr;
}

}  // namespace

uint32_t versionOfPublicId(const char* publicId) {
  if (publicId == nullptr) return 0;
  // The HTML5 row has no public identifier and must be skipped before the string comparison; this
  // lookup therefore never returns V_HTML5.
  for (int i = 0; i < DOCTYPE_COUNT; ++i)
    if (doctypeTable[i].publicId && strCompareNoCase(doctypeTable[i].publicId, publicId) == 0)
      return doctypeTable[i].version;
  return 0;
}

// Null has two meanings here: no row for the version, or V_HTML5, whose row has no public
// identifier.
const char* publicIdOfVersion(uint32_t version) {
  const DoctypeDef* row = rowOfVersion(version);
  return row != nullptr ? row->publicId : nullptr;
}

// Also null for the HTML 2.0 and 3.2 rows, which exist but carry no system identifier.
const char* systemIdOfVersion(uint32_t version) {
  const DoctypeDef* row = rowOfVersion(version);
  return row != nullptr ? row->systemId : nullptr;
}

const char* nameOfVersion(uint32_t version) {
  const DoctypeDef* row = rowOfVersion(version);
  return row != nullptr ? row->name : nullptr;
}
}  // namespace vemo::engine
