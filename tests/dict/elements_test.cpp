/*
 * Checks the element dictionary: the fixed rows, their attribute lists, the tags a document
 * declares for itself, and the node helpers that read a definition. Most tests build their own
 * DictDoc, whose tag table holds the lookup cache and the declared tags, so neither carries over
 * from one test to the next. The rows in tagRows are shared by all documents and are compared by
 * address. Names go through lookupTag, which consults built-in rows and declared tags, while
 * resolveTag stores the outcome in a node and switches to one common definition for XML input.
 * Nodes made by the fixture are freed with it.
 */
#include "dict/elements.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "dict/attr_checks.h"
#include "dict/dict_fixture.h"
#include "dict/html5_ids.h"
#include "parser/parser.h"
#include "support/cases.h"
#include "support/files.h"
#include "support/process.h"

using namespace vemo::engine;

namespace {

// Comparing addresses shows that the row itself is returned, not a copy. It also shows that names
// and ids are unique, because two rows with the same name could not both be the answer. The
// repeated call by name takes the cached path, which must give the same pointer.
TEST(ElementLookup, EveryRowIsFoundByNameAndById) {
  DictDoc d;
  for (const ElementDef& row : tagRows) {
    EXPECT_EQ(lookupTag(&d.doc, row.name), &row) << row.name;
    EXPECT_EQ(lookupTag(&d.doc, row.name), &row) << row.name << " (cached)";
    EXPECT_EQ(lookupTagById(row.id), &row) << row.name;
    EXPECT_EQ(tagDefById(row.id), &row) << row.name;
  }
}

// Names must match in full and, for these older rows, in lower case: "p " with a trailing space is
// as unknown as "blah". The ids tried lie on both sides of the valid range, which excludes 0 and
// TAG_ID_LIMIT.
TEST(ElementLookup, UnknownNamesAndIdsFindNothing) {
  DictDoc d;
  EXPECT_EQ(lookupTag(&d.doc, "p")->id, TAG_P);
  for (const char* name : {"P", "Table", "", "blah", "p ", "\xff\xfe"})
    EXPECT_EQ(lookupTag(&d.doc, name), nullptr) << name;
  EXPECT_EQ(lookupTag(&d.doc, nullptr), nullptr);
  for (int id : {0, TAG_ID_LIMIT, -1, 1000}) {
    EXPECT_EQ(lookupTagById(id), nullptr) << id;
    EXPECT_EQ(tagDefById(id), nullptr) << id;
  }
  // A long name is only compared, never copied into a fixed buffer.
  std::string longName(100000, 'p');
  EXPECT_EQ(lookupTag(&d.doc, longName.c_str()), nullptr);
}

// Current HTML's elements are found in any case of letters, the older rows
// only as written; a declared tag never shadows a built-in name.
TEST(ElementLookup, CurrentHtmlNamesInAnyCase) {
  DictDoc d;
  declareTag(&d.doc, TAGKIND_BLOCK, "video");
  declareTag(&d.doc, TAGKIND_BLOCK, "Wide");
  struct Case {
    const char* name;
    int id;  // 0: a declared tag; -1: nothing
  } cases[] = {
      {"video", TAG_VIDEO}, {"VIDEO", TAG_VIDEO}, {"Section", TAG_SECTION},
      {"svg", TAG_SVG},     {"sVg", TAG_SVG},     {"P", -1},
      {"Wide", 0},          {"wide", -1},         {"videos", -1},
  };
  for (int round = 0; round < 2; ++round) {  // the second after the cache is filled
    for (const Case& c : cases) {
      const ElementDef* def = lookupTag(&d.doc, c.name);
      // The sign of the expected id selects the check: -1 wants no definition at all, while 0
      // wants a definition whose id is 0, as declared tags have. "Wide" is found only as declared,
      // so "wide" gives nothing, although "VIDEO" reaches the built-in row.
      if (c.id < 0) {
        EXPECT_EQ(def, nullptr) << c.name;
      } else {
        ASSERT_NE(def, nullptr) << c.name;
        EXPECT_EQ(def->id, c.id) << c.name;
      }
    }
  }
}

// Each step multiplies the hash by 31 and adds the next byte, and the result is reduced modulo
// 178: for "ab", 3105 less 17 * 178 = 3026 leaves 79. The byte 0xFF counts as -1, so 4294967295
// modulo 178 gives 133, where reading it as 255 would give 77.
TEST(ElementLookup, HashTakesBytesAsSigned) {
  EXPECT_EQ(hashName(""), 0u);
  EXPECT_EQ(hashName("p"), 112u);
  EXPECT_EQ(hashName("ab"), 79u);     // 97 * 31 + 98
  EXPECT_EQ(hashName("\xff"), 133u);  // -1 read as unsigned, modulo 178
}

// The masks are written as plain numbers so that a changed version constant shows up here as well
// as a changed row. The sample mixes rows with and without an attribute check routine, and
// elements that exist only outside the standard versions, such as the one with 0xE000.
TEST(ElementTable, RowsCarryTheirModelAndRoutines) {
  struct Case {
    int id;
    uint32_t versions;
    uint32_t model;
    ParseRoutine parse;
    AttrCheckRoutine check;
  } cases[] = {
      {TAG_A, 0x1FFF, MODEL_INLINE, parseInlineContent, nullptr},
      {TAG_BODY, 0x1FFF, MODEL_HTML | MODEL_OPTIONAL_END | MODEL_OPTIONAL_START, parseBodyContent,
       nullptr},
      {TAG_IMG, 0x1FFF, MODEL_EMPTY | MODEL_INLINE | MODEL_IMAGE, parseEmptyElement,
       checkImgAttributes},
      {TAG_OBJECT, 0x1FFC, MODEL_HEAD | MODEL_INLINE | MODEL_OBJECT | MODEL_PARAM | MODEL_IMAGE,
       parseBlockContent, nullptr},
      {TAG_SCRIPT, 0x0FFE, MODEL_HEAD | MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED,
       parseScriptContent, checkScriptAttributes},
      {TAG_TD, 0x1FFE, MODEL_ROW | MODEL_OPTIONAL_END | MODEL_NO_INDENT, parseBlockContent,
       nullptr},
      {TAG_TBODY, 0x0FFC, MODEL_TABLE | MODEL_ROWGROUP | MODEL_OPTIONAL_END, parseRowGroupContent,
       nullptr},
      {TAG_XMP, 0x0003, MODEL_BLOCK | MODEL_OBSOLETE, parsePreContent, nullptr},
      {TAG_NEXTID, 0x0001, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement, nullptr},
      {TAG_BLINK, 0xE000, MODEL_INLINE, parseInlineContent, nullptr},
      {TAG_SERVLET, 0x2000, MODEL_INLINE | MODEL_OBJECT | MODEL_PARAM | MODEL_IMAGE,
       parseBlockContent, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    const ElementDef* def = lookupTagById(c.id);
    ASSERT_NE(def, nullptr) << c.id;
    EXPECT_EQ(def->versions, c.versions) << def->name;
    EXPECT_EQ(def->model, c.model) << def->name;
    EXPECT_EQ(def->parse, c.parse) << def->name;
    EXPECT_EQ(def->attrCheck, c.check) << def->name;
    // Built-in rows are not chained to each other, so their next pointer stays null.
    EXPECT_EQ(def->next, nullptr) << def->name;
  }
  // The lookup scan order: standard rows first, the proprietary ones last.
  EXPECT_EQ(tagRows[0].id, TAG_A);
  EXPECT_EQ(tagRows[TAG_ROW_COUNT - 1].id, TAG_WBR);
}

// An element with at least one standard version bit must have a list, and a purely proprietary one
// must have a null pointer instead of an empty list. Code that walks a list therefore has to test
// the pointer first.
TEST(ElementTable, OnlyStandardElementsHaveAttributeLists) {
  for (const ElementDef& row : tagRows) {
    bool standard = (row.versions & V_ALL_STANDARD) != 0;
    EXPECT_EQ(row.attrList != nullptr, standard) << row.name;
    if (!row.attrList) continue;
    // An attribute id of 0 ends the list, so real ids run from 1 up to and including ATTR_COUNT.
    for (const AttrAllowance* a = row.attrList; a->attrId; ++a) {
      EXPECT_GT(a->attrId, 0) << row.name;
      EXPECT_LE(a->attrId, ATTR_COUNT) << row.name;
      EXPECT_NE(a->versions, 0u) << row.name;
      // Lists speak only of standard versions; a proprietary bit in an allowance is an error in
      // the list.
      EXPECT_EQ(a->versions & ~V_ALL_STANDARD, 0u) << row.name;
    }
  }
}

// Turns an allowance list into a map, so that tests can compare it without depending on its order.
// The tag must be a built-in one with a standard version, because the definition and its list are
// followed without a null check. If an attribute were listed twice, the last mask would remain.
std::map<int, uint32_t> listOf(int tagId) {
  std::map<int, uint32_t> out;
  for (const AttrAllowance* a = lookupTagById(tagId)->attrList; a->attrId; ++a)
    out[a->attrId] = a->versions;
  return out;
}

TEST(AttributeLists, MatchTheFixedListsForBrParamHtml) {
  using List = std::map<int, uint32_t>;
  // Whole maps are compared, so an extra attribute fails the test just as a missing or changed one
  // does.
  EXPECT_EQ(listOf(TAG_BR), (List{{ATTR_CLASS, 0x1FFC},
                                  {ATTR_CLEAR, 0x06DA},
                                  {ATTR_ID, 0x1FFC},
                                  {ATTR_SDAPREF, 0x0001},
                                  {ATTR_STYLE, 0x0FFC},
                                  {ATTR_TITLE, 0x1FFC},
                                  {ATTR_XMLNS, 0x1800}}));
  EXPECT_EQ(listOf(TAG_PARAM), (List{{ATTR_ID, 0x1FFC},
                                     {ATTR_NAME, 0x1FFE},
                                     {ATTR_TYPE, 0x1FFC},
                                     {ATTR_VALUE, 0x1FFE},
                                     {ATTR_VALUETYPE, 0x1FFC},
                                     {ATTR_XMLNS, 0x1800}}));
  EXPECT_EQ(listOf(TAG_HTML), (List{{ATTR_DIR, 0x0FFC},
                                    {ATTR_ID, 0x0700},
                                    {ATTR_LANG, 0x07FC},
                                    {ATTR_SDAFORM, 0x0001},
                                    {ATTR_VERSION, 0x18DB},
                                    {ATTR_XML_LANG, 0x1F00},
                                    {ATTR_XMLNS, 0x1F00}}));
}

TEST(AttributeLists, SampleOfOtherElements) {
  // Facts of the published DTDs that the lists must keep.
  struct Case {
    int tag;
    int attr;
    uint32_t versions;  // 0: not listed
  } cases[] = {
      {TAG_P, ATTR_ALIGN, 0x06DA},  // not in HTML 2.0 nor the strict variants
      {TAG_P, ATTR_WIDTH, 0},
      {TAG_IMG, ATTR_SRC, 0x1FFF},
      {TAG_IMG, ATTR_USEMAP, 0x0FFE},  // not in HTML 2.0 nor XHTML Basic
      {TAG_TD, ATTR_BGCOLOR, 0x06D8},
      {TAG_TD, ATTR_NOWRAP, 0x06DA},
      {TAG_A, ATTR_TARGET, 0x06D8},
      {TAG_PRE, ATTR_XML_SPACE, 0x1F00},
      {TAG_SCRIPT, ATTR_LANGUAGE, 0x06D8},
      {TAG_NEXTID, ATTR_N, 0x0001},
      {TAG_RUBY, ATTR_CLASS, 0x0800},
      {TAG_FRAMESET, ATTR_ROWS, 0x0490},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    std::map<int, uint32_t> list = listOf(c.tag);
    // An attribute that is not in the list reads as 0, which is how the row for width on the p
    // element states that it must be absent.
    uint32_t got = list.count(c.attr) ? list[c.attr] : 0;
    EXPECT_EQ(got, c.versions) << lookupTagById(c.tag)->name << " " << c.attr;
  }
}

// The committed lists are what the generator makes from the DTDs now.
TEST(AttributeLists, GeneratedFileIsUpToDate) {
  // The test directory lies two levels below the project root, where the tools directory is found.
  std::string root = std::string(VEMO_TEST_DIR) + "/../..";
  if (!vemo_test::haveCommand("python3")) GTEST_SKIP() << "no python3";
  std::string command =
      "python3 " + vemo_test::shellQuoted(root + "/tools/gen_attr_allowances.py") + " --check 2>&1";
  std::string output;
  const int status = vemo_test::runShellCommand(command, &output);
  ASSERT_GE(status, 0);
  // The generator uses status 77 to say that its input is not installed. This has to be tested
  // before the comparison with 0, or a machine without the DTDs would fail instead of skipping.
  if (status == 77) GTEST_SKIP() << "w3c-sgml-lib DTDs not installed";
  EXPECT_EQ(status, 0) << output << "rerun tools/gen_attr_allowances.py";
}

TEST(DeclaredTags, DeclaringABuiltinNameChangesNothing) {
  DictDoc d;
  declareTag(&d.doc, TAGKIND_INLINE, "p");
  // An empty declared list shows that the request was dropped, and not merely hidden behind the
  // built-in row.
  EXPECT_EQ(firstDeclaredTag(&d.doc), nullptr);
  EXPECT_EQ(lookupTag(&d.doc, "p")->model, MODEL_BLOCK | MODEL_OPTIONAL_END);
}

// EMPTY and BLOCK share a parse routine, and BLOCK and PRE share a model, so it takes both fields
// to tell the kinds apart. The bits common to all four, 0x140000, are the ones that mark a
// declared tag and keep it from being indented.
TEST(DeclaredTags, KindsGiveModelAndRoutine) {
  struct Case {
    int kind;
    uint32_t model;
    ParseRoutine parse;
  } cases[] = {
      {TAGKIND_EMPTY, 0x140001, parseBlockContent},
      {TAGKIND_INLINE, 0x140010, parseInlineContent},
      {TAGKIND_BLOCK, 0x140008, parseBlockContent},
      {TAGKIND_PRE, 0x140008, parsePreContent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    // Each kind needs a fresh document: declaring "x-tag" again in the same one would add the new
    // model bits to those of the kind before.
    DictDoc d;
    declareTag(&d.doc, c.kind, "x-tag");
    const ElementDef* def = lookupTag(&d.doc, "x-tag");
    ASSERT_NE(def, nullptr) << c.kind;
    EXPECT_EQ(def->id, 0);
    EXPECT_STREQ(def->name, "x-tag");
    EXPECT_EQ(def->versions, 0xE000u);
    EXPECT_EQ(def->model, c.model) << c.kind;
    EXPECT_EQ(def->parse, c.parse) << c.kind;
    EXPECT_EQ(def->attrList, nullptr);
    EXPECT_EQ(def->attrCheck, nullptr);
  }
  DictDoc d;
  // A kind that is none of the four, or a null name, is ignored without creating an entry.
  declareTag(&d.doc, 3, "odd");
  declareTag(&d.doc, TAGKIND_BLOCK, nullptr);
  EXPECT_EQ(firstDeclaredTag(&d.doc), nullptr);
}

TEST(DeclaredTags, RedeclaringAddsModelBitsAndTheLatestRoutineWins) {
  DictDoc d;
  declareTag(&d.doc, TAGKIND_BLOCK, "box");
  declareTag(&d.doc, TAGKIND_INLINE, "box");
  const ElementDef* def = lookupTag(&d.doc, "box");
  ASSERT_NE(def, nullptr);
  // The bits of both declarations are joined, 0x140008 | 0x140010 = 0x140018, whereas the routine
  // is simply replaced.
  EXPECT_EQ(def->model, MODEL_BLOCK | MODEL_INLINE | MODEL_NO_INDENT | MODEL_USER_DEFINED);
  EXPECT_EQ(def->parse, parseInlineContent);
  EXPECT_EQ(def->next, nullptr);  // still one definition
}

// Looking up "blk" before the removal puts it in the cache, so a removal that only unlinked the
// definition would leave the cache pointing at it. The tags "pr" and "em-pty" must survive,
// although one shares its model and the other its routine with the removed kind.
TEST(DeclaredTags, RemovalByKindAndTheCacheForgetsRemovedNames) {
  DictDoc d;
  declareTag(&d.doc, TAGKIND_BLOCK, "blk");
  declareTag(&d.doc, TAGKIND_PRE, "pr");
  declareTag(&d.doc, TAGKIND_EMPTY, "em-pty");
  ASSERT_NE(lookupTag(&d.doc, "blk"), nullptr);  // now cached
  removeDeclaredTags(&d.doc, TAGKIND_BLOCK);
  EXPECT_EQ(lookupTag(&d.doc, "blk"), nullptr);
  EXPECT_NE(lookupTag(&d.doc, "pr"), nullptr);
  EXPECT_NE(lookupTag(&d.doc, "em-pty"), nullptr);
  // Removing a kind that has no declared tags leaves the others alone, while kind 0 below removes
  // every declared tag.
  removeDeclaredTags(&d.doc, TAGKIND_INLINE);
  EXPECT_NE(lookupTag(&d.doc, "pr"), nullptr);
  removeDeclaredTags(&d.doc, 0);
  EXPECT_EQ(lookupTag(&d.doc, "pr"), nullptr);
  EXPECT_EQ(lookupTag(&d.doc, "em-pty"), nullptr);
  EXPECT_EQ(firstDeclaredTag(&d.doc), nullptr);
  EXPECT_NE(lookupTag(&d.doc, "p"), nullptr);  // built-in entries stay cached
}

// The cursor starts at firstDeclaredTag and declaredTagAfter moves it on, returning the next name
// of the wanted kind and skipping the rest. For INLINE it gives i2, passes over b1 and then gives
// i1. At the end both the returned name and the cursor are null.
TEST(DeclaredTags, IterationByKindNewestFirst) {
  DictDoc d;
  declareTag(&d.doc, TAGKIND_INLINE, "i1");
  declareTag(&d.doc, TAGKIND_BLOCK, "b1");
  declareTag(&d.doc, TAGKIND_INLINE, "i2");
  declareTag(&d.doc, TAGKIND_PRE, "p1");
  auto names = [&](int kind) {
    std::string out;
    const ElementDef* it = firstDeclaredTag(&d.doc);
    while (const char* name = declaredTagAfter(&d.doc, kind, &it)) out += std::string(name) + ",";
    EXPECT_EQ(it, nullptr);
    return out;
  };
  EXPECT_EQ(names(TAGKIND_INLINE), "i2,i1,");
  EXPECT_EQ(names(TAGKIND_BLOCK), "b1,");
  EXPECT_EQ(names(TAGKIND_PRE), "p1,");
  EXPECT_EQ(names(TAGKIND_EMPTY), "");
  // Kind 0 matches nothing here, unlike in removeDeclaredTags, where it stands for all kinds.
  EXPECT_EQ(names(0), "");
}

TEST(ResolveTag, XmlInputGivesEveryElementTheXmlDefinition) {
  DictDoc d;
  DocNode* p = d.element("p");
  DocNode* unknown = d.element("blah");
  EXPECT_TRUE(resolveTag(&d.doc, p));
  EXPECT_EQ(p->elemDef->id, TAG_P);
  EXPECT_FALSE(resolveTag(&d.doc, unknown));
  EXPECT_EQ(unknown->elemDef, nullptr);

  // The option is read at each call, so the node that could not be resolved a moment ago now
  // succeeds.
  optionSetBool(&d.doc, OPT_INPUT_XML, true);
  DocNode* table = d.element("table");
  EXPECT_TRUE(resolveTag(&d.doc, table));
  EXPECT_TRUE(resolveTag(&d.doc, unknown));
  // One definition is owned by the tag table and shared by all XML elements, whether or not HTML
  // knows their names. Its name and parse routine are null, so code that reads them through a node
  // must expect that for XML input.
  const ElementDef* xml = d.doc.tagTable.xmlTags;
  EXPECT_EQ(table->elemDef, xml);
  EXPECT_EQ(unknown->elemDef, xml);
  EXPECT_EQ(xml->id, 0);
  EXPECT_EQ(xml->name, nullptr);
  EXPECT_EQ(xml->versions, uint32_t(V_XML));
  EXPECT_EQ(xml->model, uint32_t(MODEL_BLOCK));
  EXPECT_EQ(xml->parse, nullptr);
  // Its id of 0 is never found by id.
  EXPECT_EQ(lookupTagById(0), nullptr);
}

TEST(NodePredicates, AnswerForNodesAndAbsentNodes) {
  DictDoc d;
  DocNode* h3 = d.element("h3");
  DocNode* br = d.element("br");
  DocNode* unknown = d.element("blah");
  declareTag(&d.doc, TAGKIND_INLINE, "mine");
  DocNode* mine = d.element("mine");

  EXPECT_TRUE(isElementNode(h3));
  EXPECT_TRUE(isHeadingNode(h3));
  EXPECT_EQ(headingLevel(h3), 3);
  EXPECT_EQ(headingLevel(d.element("h1")), 1);
  EXPECT_EQ(headingLevel(d.element("h6")), 6);
  EXPECT_EQ(headingLevel(br), 0);
  EXPECT_TRUE(isEmptyNode(br));
  EXPECT_TRUE(isInlineNode(br));
  EXPECT_FALSE(isInlineNode(h3));
  EXPECT_TRUE(hasModelBits(h3, MODEL_HEADING | MODEL_TABLE));
  // A node without a definition has no model bits, so even a mask of all ones gives false.
  EXPECT_FALSE(hasModelBits(unknown, ~0u));
  EXPECT_FALSE(nodeLacksBuiltinDefinition(h3));
  EXPECT_TRUE(nodeLacksBuiltinDefinition(unknown));
  EXPECT_TRUE(nodeLacksBuiltinDefinition(mine));
  EXPECT_TRUE(nodeHasTagId(br, TAG_BR));
  // The declared tag does have the id 0, but 0 means "no built-in id" and must never count as a
  // match.
  EXPECT_FALSE(nodeHasTagId(mine, 0));

  br->kind = NODE_STARTEND;
  EXPECT_TRUE(isElementNode(br));
  // Only the kind changes in these steps; the definition stays that of br. Whether a node is an
  // element or text is thus decided by its kind and not by its definition.
  br->kind = NODE_END;
  EXPECT_FALSE(isElementNode(br));
  br->kind = NODE_TEXT;
  EXPECT_TRUE(isTextNode(br));

  EXPECT_FALSE(isTextNode(nullptr));
  EXPECT_FALSE(isElementNode(nullptr));
  EXPECT_FALSE(hasModelBits(nullptr, ~0u));
  EXPECT_FALSE(isInlineNode(nullptr));
  EXPECT_FALSE(isEmptyNode(nullptr));
  EXPECT_FALSE(isHeadingNode(nullptr));
  EXPECT_EQ(headingLevel(nullptr), 0);
  // The one predicate here that answers true for a null node, since a missing node has no built-in
  // definition either.
  EXPECT_TRUE(nodeLacksBuiltinDefinition(nullptr));
}

// An unknown name and a null node both give a null routine, so the caller has to test the result
// before calling it.
TEST(ParseRoutineLookup, ByNodeName) {
  DictDoc d;
  EXPECT_EQ(lookupParseRoutine(&d.doc, d.element("table")), parseTableContent);
  EXPECT_EQ(lookupParseRoutine(&d.doc, d.element("blah")), nullptr);
  EXPECT_EQ(lookupParseRoutine(&d.doc, nullptr), nullptr);
}

}  // namespace
