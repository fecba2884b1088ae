/*
 * Checks the table of named character entities and the lookups built on it. The table is compared
 * row by row with the published HTML 4.01 entity files when these are installed, and the test is
 * skipped when they are not. The remaining tests need no outside files: they cover the version
 * mask of each group of rows, the lookup from name to row, the reading of whole references
 * including numeric ones, and the way back from a code point to a name. The last direction depends
 * on the versions asked for, so the same code point may have a name in one version and none in
 * another.
 */
#include "dict/entities.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dict/elements.h"

using namespace vemo::engine;

namespace {

// The HTML 4.01 entity sets as published with the DTDs, from the Debian
// package w3c-sgml-lib.
const char* const kDtdRoot = "/usr/share/xml/w3c-sgml-lib";

// Name and code point of every entity in one .ent file, in file order.
std::vector<std::pair<std::string, uint32_t>> readEntitySet(const std::string& fileName) {
  // An empty result means that the directory or the file was not found, or that nothing in the
  // file matched. Errors go into ec instead of being thrown, so a machine without the package ends
  // in a skip.
  std::vector<std::pair<std::string, uint32_t>> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(kDtdRoot, ec)) return out;
  for (auto it = std::filesystem::recursive_directory_iterator(kDtdRoot, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename() != fileName) continue;
    std::ifstream in(it->path());
    std::stringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    // Only declarations whose text starts with a decimal reference match, so comments and other
    // declarations in the file are passed over.
    static const std::regex entity(R"re(<!ENTITY\s+([A-Za-z0-9]+)\s+CDATA\s+"&#([0-9]+);")re");
    for (std::sregex_iterator m(content.begin(), content.end(), entity), end; m != end; ++m)
      out.emplace_back((*m)[1].str(), uint32_t(std::stoul((*m)[2].str())));
    // Stop at the first file of this name, as a second copy in another directory would add every
    // entity twice.
    break;
  }
  return out;
}

}  // namespace

TEST(EntityTable, MatchesThePublishedEntitySets) {
  auto latin1 = readEntitySet("HTMLlat1.ent");
  auto symbols = readEntitySet("HTMLsymbol.ent");
  auto special = readEntitySet("HTMLspecial.ent");
  if (latin1.empty() || symbols.empty() || special.empty())
    GTEST_SKIP() << "HTML 4.01 entity files not found under " << kDtdRoot
                 << " (install the w3c-sgml-lib package)";
  // The published sets hold 252 entities. The table adds apos and moves the four markup characters
  // to the front without repeating them, so 253 rows are expected below.
  ASSERT_EQ(latin1.size() + symbols.size() + special.size(), 252u);

  // Expected table order: the markup characters (with apos), Latin-1, the
  // symbols, then the special set without the markup characters.
  std::vector<std::pair<std::string, uint32_t>> expected = {
      {"quot", 34}, {"amp", 38}, {"apos", 39}, {"lt", 60}, {"gt", 62}};
  expected.insert(expected.end(), latin1.begin(), latin1.end());
  expected.insert(expected.end(), symbols.begin(), symbols.end());
  for (const auto& e : special)
    if (e.first != "quot" && e.first != "amp" && e.first != "lt" && e.first != "gt")
      expected.push_back(e);
  ASSERT_EQ(expected.size(), size_t(ENTITY_COUNT));

  for (int i = 0; i < ENTITY_COUNT; ++i) {
    SCOPED_TRACE(expected[i].first);
    // The null check has to come first and has to stop the test, because the next line compares
    // the name with a std::string, which must not be given a null pointer.
    ASSERT_NE(entityTable[i].name, nullptr);
    EXPECT_EQ(entityTable[i].name, expected[i].first);
    EXPECT_EQ(entityTable[i].code, expected[i].second);
  }
  EXPECT_EQ(entityTable[ENTITY_COUNT].name, nullptr);
}

// The expected mask follows from the code point alone. Latin-1 names, 160 to 255, belong to all
// standard versions; 0x1FFC is the same mask without its two lowest bits, HTML 2.0 and HTML 3.2.
// Only the five markup characters also carry V_XML.
TEST(EntityTable, VersionsByGroup) {
  const uint32_t markup = V_ALL_STANDARD | V_XML;
  for (int i = 0; i < ENTITY_COUNT; ++i) {
    const EntityDef& e = entityTable[i];
    SCOPED_TRACE(e.name);
    uint32_t expected;
    if (e.code == 39)
      expected = 0x1FFC | V_XML;
    else if (e.code == 34 || e.code == 38 || e.code == 60 || e.code == 62)
      expected = markup;
    else if (e.code >= 160 && e.code <= 255)
      expected = V_ALL_STANDARD;
    else
      expected = 0x1FFC;
    EXPECT_EQ(e.versions, expected);
  }
}

// Names are matched in full and by exact case: "Auml" is 196 and "auml" is 228, while "eur" and
// "euros" both miss "euro". A numeric form such as "#38" is not a name and is left to
// resolveEntityReference.
TEST(EntityLookup, ByName) {
  struct {
    const char* name;
    uint32_t code;  // 0: not found
  } cases[] = {
      {"amp", 38},   {"nbsp", 160}, {"Auml", 196}, {"auml", 228},    {"euro", 8364},
      {"yuml", 255}, {"Yuml", 376}, {"quot", 34},  {"rsaquo", 8250}, {"AMP", 0},
      {"Amp", 0},    {"eur", 0},    {"euros", 0},  {"", 0},          {"#38", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EntityDef* row = lookupEntity(c.name);
    if (c.code == 0) {
      EXPECT_EQ(row, nullptr);
    } else {
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(row->code, c.code);
      EXPECT_STREQ(row->name, c.name);
    }
  }
  EXPECT_EQ(lookupEntity(nullptr), nullptr);
  // Every row is found under its own name.
  for (int i = 0; i < ENTITY_COUNT; ++i)
    EXPECT_EQ(lookupEntity(entityTable[i].name), &entityTable[i]);
}

// The text starts with the ampersand and has no closing semicolon. A numeric reference always
// counts as found, even with no digits, when its code is 0, so callers must look at the code as
// well as the result.
TEST(EntityLookup, ResolvesReferences) {
  struct {
    const char* text;
    bool xml;
    bool found;
    uint32_t code;
    uint32_t versions;
  } cases[] = {
      {"&#65", false, true, 65, 0x1FFF},
      {"&#0065", false, true, 65, 0x1FFF},
      {"&#x41", false, true, 65, 0x1FFF},
      {"&#xe9", false, true, 0xE9, 0x1FFF},
      {"&#X41", false, true, 65, 0x1FFF},
      {"&#X41", true, true, 0, 0x1FFF},  // XML: upper-case X is no hex marker
      {"&#x41", true, true, 65, 0x1FFF},
      {"&#", false, true, 0, 0x1FFF},
      {"&#x", false, true, 0, 0x1FFF},
      {"&#8364", false, true, 8364, 0x1FFF},
      {"&#150", false, true, 150, 0x1FFF},
      {"&copy", false, true, 169, 0x1FFF},
      {"&hellip", false, true, 8230, 0x1FFC},
      {"&apos", false, true, 39, 0x1FFC | V_XML},
      {"&bogus", false, false, 0, 0},
      {"&", false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Start from a value that no case expects, so that a call which leaves its outputs unset is
    // noticed. An unknown name must set both to 0.
    uint32_t code = 12345, versions = 12345;
    EXPECT_EQ(resolveEntityReference(c.text, c.xml, &code, &versions), c.found);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(versions, c.versions);
  }
}

// Numbers too large for any character must not wrap round to a real one
// (2^32 + 65 would otherwise come out as "A").
TEST(EntityLookup, HugeNumbersStayOutOfRange) {
  for (const char* text : {"&#4294967361", "&#99999999999999999999", "&#x100000041", "&#x110000"}) {
    SCOPED_TRACE(text);
    uint32_t code = 0, versions = 0;
    EXPECT_TRUE(resolveEntityReference(text, false, &code, &versions));
    // Too large a value stops at 0x110000, one past the last code point 0x10FFFF, which itself
    // still comes through unchanged below.
    EXPECT_EQ(code, 0x110000u);
  }
  uint32_t code = 0, versions = 0;
  EXPECT_TRUE(resolveEntityReference("&#x10FFFF", false, &code, &versions));
  EXPECT_EQ(code, 0x10FFFFu);
}

// One shared version bit is enough for a name to be given, and a mask of 0 shares none, so even
// the ampersand then has no name.
TEST(EntityLookup, NameForCodePoint) {
  struct {
    uint32_t code;
    uint32_t versions;
    const char* name;  // null: none
  } cases[] = {
      {160, V_HTML32, "nbsp"},
      {8230, V_HTML32, nullptr},
      {8230, V_HTML401_STRICT, "hellip"},
      {8364, V_HTML20 | V_HTML32, nullptr},
      {8364, V_XHTML11, "euro"},
      {39, V_HTML32, nullptr},
      {39, V_XML, "apos"},
      {38, V_HTML20, "amp"},
      {38, 0, nullptr},
      {65, V_ALL_STANDARD, nullptr},
      {0x110000, V_ALL_STANDARD, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const char* name = entityNameForCode(c.code, c.versions);
    if (c.name == nullptr)
      EXPECT_EQ(name, nullptr);
    else
      EXPECT_STREQ(name, c.name);
  }
}

// Every row is found from its code point, in its own versions and in no
// other, and the code points between rows find nothing.
TEST(EntityLookup, NameForCodePointOfEveryRow) {
  for (int i = 0; i < ENTITY_COUNT; ++i) {
    const EntityDef& row = entityTable[i];
    SCOPED_TRACE(row.name);
    EXPECT_STREQ(entityNameForCode(row.code, row.versions), row.name);
    // The inverted mask holds every version except the row's own, so an answer here would mean
    // that the version test was skipped or that a second row has the same code point.
    EXPECT_EQ(entityNameForCode(row.code, ~row.versions), nullptr);
  }
  for (uint32_t code = 0; code < 10000; ++code) {
    bool inTable = false;
    for (int i = 0; i < ENTITY_COUNT; ++i) inTable = inTable || entityTable[i].code == code;
    if (!inTable) {
      // With all version bits set, the code point alone can be the reason for finding nothing.
      EXPECT_EQ(entityNameForCode(code, ~0u), nullptr) << code;
    }
  }
}
