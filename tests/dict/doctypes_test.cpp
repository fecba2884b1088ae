/*
 * Checks the document type table in both directions: from a public identifier to its version bit,
 * and from a version bit back to the public identifier, system identifier and display name. The
 * first test walks the table itself and feeds each identifier it holds to the lookups, so new rows
 * are covered without editing the test. The other two use fixed samples, which also pin down what
 * must find nothing. No fixture is needed, as the lookups take only their argument and read a
 * constant table.
 */
#include "dict/doctypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace vemo::engine;

// Several rows may share one version, as the HTML 3.2 and HTML 3.2 Final identifiers do, so
// nameOfVersion can only agree with each row if rows of one version also carry the same name.
TEST(DoctypeTable, EveryPublicIdentifierFindsItsRow) {
  std::set<std::string> seen;
  for (int i = 0; i < DOCTYPE_COUNT; ++i) {
    const DoctypeDef& row = doctypeTable[i];
    if (row.publicId == nullptr) continue;  // current HTML names none
    SCOPED_TRACE(row.publicId);
    // insert() reports false in its second member when the identifier is already in the set.
    EXPECT_TRUE(seen.insert(row.publicId).second) << "public identifier listed twice";
    EXPECT_EQ(versionOfPublicId(row.publicId), row.version);
    EXPECT_STREQ(nameOfVersion(row.version), row.name);
  }
  // The table has one closing row past DOCTYPE_COUNT. A null identifier alone does not mark the
  // end, because a counted row may have one too.
  EXPECT_EQ(doctypeTable[DOCTYPE_COUNT].publicId, nullptr);
}

TEST(DoctypeTable, PublicIdentifiersMatchInAnyLetterCase) {
  struct {
    const char* publicId;
    uint32_t version;
  } cases[] = {
      {"-//W3C//DTD HTML 4.01//EN", V_HTML401_STRICT},
      {"-//w3c//dtd html 4.01//en", V_HTML401_STRICT},
      {"-//W3C//DTD html 4.01 transitional//EN", V_HTML401_TRANSITIONAL},
      {"-//W3C//DTD XHTML 1.0 STRICT//EN", V_XHTML10_STRICT},
      {"-//ietf//dtd html//en", V_HTML20},
      {"-//W3C//DTD HTML 3.2 Final//EN", V_HTML32},
      {"-//W3C//DTD XHTML Basic 1.0//EN", V_XHTML_BASIC10},
      {"-//W3C//DTD HTML 4.01//EN ", 0},  // no trimming: not ours
      {"-//W3C//DTD HTML 4.02//EN", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.publicId);
    EXPECT_EQ(versionOfPublicId(c.publicId), c.version);
  }
  // A null identifier gives 0, the same answer as an unknown one.
  EXPECT_EQ(versionOfPublicId(nullptr), 0u);
}

// The way back gives one identifier per version: "HTML 3.2 Final" is read as V_HTML32, but
// V_HTML32 gives back "HTML 3.2".
TEST(DoctypeTable, IdentifiersOfVersions) {
  struct {
    uint32_t version;
    const char* publicId;
    const char* systemId;  // null: none
    const char* name;
  } cases[] = {
      {V_HTML20, "-//IETF//DTD HTML 2.0//EN", nullptr, "HTML 2.0"},
      {V_HTML32, "-//W3C//DTD HTML 3.2//EN", nullptr, "HTML 3.2"},
      {V_HTML40_TRANSITIONAL, "-//W3C//DTD HTML 4.0 Transitional//EN",
       "http://www.w3.org/TR/REC-html40/loose.dtd", "HTML 4.0 Transitional"},
      {V_HTML401_STRICT, "-//W3C//DTD HTML 4.01//EN", "http://www.w3.org/TR/html4/strict.dtd",
       "HTML 4.01 Strict"},
      {V_HTML401_FRAMESET, "-//W3C//DTD HTML 4.01 Frameset//EN",
       "http://www.w3.org/TR/html4/frameset.dtd", "HTML 4.01 Frameset"},
      {V_XHTML10_TRANSITIONAL, "-//W3C//DTD XHTML 1.0 Transitional//EN",
       "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd", "XHTML 1.0 Transitional"},
      {V_XHTML11, "-//W3C//DTD XHTML 1.1//EN", "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd",
       "XHTML 1.1"},
      {V_XHTML_BASIC10, "-//W3C//DTD XHTML Basic 1.0//EN",
       "http://www.w3.org/TR/xhtml-basic/xhtml-basic10.dtd", "XHTML Basic 1.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(publicIdOfVersion(c.version), c.publicId);
    EXPECT_STREQ(nameOfVersion(c.version), c.name);
    if (c.systemId == nullptr)
      EXPECT_EQ(systemIdOfVersion(c.version), nullptr);
    else
      EXPECT_STREQ(systemIdOfVersion(c.version), c.systemId);
  }
  // Only single version bits name a row.
  for (uint32_t v : {0u, V_HTML20 | V_HTML32, uint32_t(V_PROPRIETARY_1), uint32_t(V_XML)}) {
    // A caller that holds a mask of several versions has to pick one bit before asking, since a
    // combined mask gives null from all three functions.
    EXPECT_EQ(publicIdOfVersion(v), nullptr);
    EXPECT_EQ(systemIdOfVersion(v), nullptr);
    EXPECT_EQ(nameOfVersion(v), nullptr);
  }
}
