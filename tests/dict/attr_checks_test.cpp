/*
 * Runs the attribute checks that work on a whole element and compares what they leave behind. A
 * test builds an element in a DictDoc, sets options first where it needs them, calls one check and
 * then looks at the message texts, the attribute values and, where they matter, the access
 * findings or the scanner's versions. Reading the messages also empties them, so a document can
 * serve several checks in a row as long as its texts are read in between.
 */
#include "dict/attr_checks.h"

#include <gtest/gtest.h>

#include <string>

#include "dict/dict_fixture.h"
#include "support/cases.h"

using namespace vemo::engine;

namespace {

// Cuts each message line down to what follows "Warning: ", so that expectations need no position.
// A line without that marker is kept whole, and a newline ends each line of the result.
std::string texts(DictDoc& d) {
  std::string all = d.messages(), out;
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find('\n', pos);
    // A last line without a newline ends at the end of the text. Left at npos, end + 1 would wrap
    // to 0 and the loop would start over for ever.
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(pos, end - pos);
    size_t cut = line.find("Warning: ");
    out += (cut == std::string::npos ? line : line.substr(cut + 9)) + "\n";
    pos = end + 1;
  }
  return out;
}

// Two of the four attributes are removed while the list is being walked. The ones right behind
// them must still be reached: align is lower-cased after width goes, and id is recorded as an
// anchor after height goes.
TEST(CheckEveryAttribute, ChecksEachAttributeAndSurvivesRemovals) {
  DictDoc d;
  optionSetBool(&d.doc, OPT_DROP_PROPRIETARY_ATTRIBUTES, true);
  DocNode* p = d.element("p", {{"width", "1"}, {"align", "CENTER"}, {"height", "2"}, {"id", "k"}});
  checkEveryAttribute(&d.doc, p);
  EXPECT_EQ(texts(d),
            "<p> proprietary attribute \"width\"\n<p> proprietary attribute \"height\"\n");
  EXPECT_EQ(attributeCount(p), 2);
  EXPECT_STREQ(valueOf(p, "align"), "center");
  EXPECT_EQ(findAnchor(&d.doc, "k"), p);
}

// A missing alt is filled from the option whatever the access level, but the message and finding
// 0x1 appear only at level 0. In the fifth row datafld excuses the missing src, and in the last
// one usemap cancels the finding 0x8 that ismap alone would cause.
TEST(ImgAttributes, MissingAltSrcAndServerSideMaps) {
  struct Case {
    std::vector<AttrSpec> attrs;
    const char* altText;  // option value, or null
    int access;
    const char* alt;  // value of alt afterwards, or null when absent
    uint32_t findings;
    const char* messages;
  } cases[] = {
      {{{"src", "a.png"}}, "picture", 0, "picture", 0x1, "<img> lacks \"alt\" attribute\n"},
      {{{"src", "a.png"}}, "picture", 1, "picture", 0, ""},
      {{{"src", "a.png"}}, nullptr, 0, nullptr, 0x1, "<img> lacks \"alt\" attribute\n"},
      {{{"alt", "x"}}, nullptr, 0, "x", 0, "<img> lacks \"src\" attribute\n"},
      {{{"alt", "x"}, {"datafld", "f"}},
       nullptr,
       0,
       "x",
       0,
       "<img> proprietary attribute \"datafld\"\n"},
      {{{"alt", "x"}, {"src", "m.png"}, {"ismap", nullptr}},
       nullptr,
       0,
       "x",
       0x8,
       "<img> should use client-side image map\n"},
      {{{"alt", "x"}, {"src", "m.png"}, {"ismap", nullptr}, {"usemap", "#m"}},
       nullptr,
       0,
       "x",
       0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    DictDoc d;
    // Setting the option only when the row has a text leaves its default in force otherwise; the
    // third row shows that no alt is then added.
    if (c.altText) optionSetString(&d.doc, OPT_ALT_TEXT, c.altText);
    optionSetInt(&d.doc, OPT_ACCESSIBILITY_CHECK, c.access);
    DocNode* img = d.element("img", c.attrs);
    checkImgAttributes(&d.doc, img);
    // The row number comes from the address of c, which works only because the loop takes rows by
    // reference.
    std::string label = std::to_string(&c - cases);
    if (c.alt)
      EXPECT_STREQ(valueOf(img, "alt"), c.alt) << label;
    else
      EXPECT_EQ(findAttributeById(img, ATTR_ALT), nullptr) << label;
    EXPECT_EQ(d.doc.accessFindings, c.findings) << label;
    EXPECT_EQ(texts(d), c.messages) << label;
  }
}

// The attribute is gone at the end, leaving only alt, yet no missing src is reported. The check
// must therefore take note of datafld before it is dropped.
TEST(ImgAttributes, DroppedDatafldStillStandsInForSrc) {
  DictDoc d;
  optionSetBool(&d.doc, OPT_DROP_PROPRIETARY_ATTRIBUTES, true);
  DocNode* img = d.element("img", {{"alt", "x"}, {"datafld", "f"}});
  checkImgAttributes(&d.doc, img);
  EXPECT_EQ(texts(d), "<img> proprietary attribute \"datafld\"\n");
  EXPECT_EQ(attributeCount(img), 1);
}

// Either href or nohref satisfies the second requirement. At access level 2 the missing alt of the
// last element goes unreported.
TEST(AreaAttributes, AltAndHref) {
  DictDoc d;
  DocNode* bare = d.element("area");
  checkAreaAttributes(&d.doc, bare);
  EXPECT_EQ(texts(d), "<area> lacks \"alt\" attribute\n<area> lacks \"href\" attribute\n");
  EXPECT_EQ(d.doc.accessFindings, 0x2u);
  DocNode* nohref = d.element("area", {{"alt", "a"}, {"nohref", nullptr}});
  checkAreaAttributes(&d.doc, nohref);
  // Empty only because the call above has already taken the messages of the first element.
  EXPECT_EQ(texts(d), "");
  optionSetInt(&d.doc, OPT_ACCESSIBILITY_CHECK, 2);
  DocNode* linked = d.element("area", {{"href", "#x"}});
  checkAreaAttributes(&d.doc, linked);
  EXPECT_EQ(texts(d), "");
}

// Side values and top or bottom values leave different version sets, whatever their case. For
// "top" the expected set is 0xFFFC & 0xE6DA = 0xE6D8; an invalid value narrows nothing beyond the
// allowance.
TEST(CaptionAttributes, AlignNarrowsVersions) {
  struct Case {
    const char* align;
    uint32_t versions;
    const char* messages;
  } cases[] = {
      {"left", 0xE248, ""},
      {"RIGHT", 0xE248, ""},
      {"top", 0xFFFC, ""},
      {"Bottom", 0xFFFC, ""},
      {"middle", 0xFFFF, "<caption> attribute \"align\" has invalid value \"middle\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    DictDoc d;
    DocNode* caption = d.element("caption", {{"align", c.align}});
    checkCaptionAttributes(&d.doc, caption);
    // caption's allowance for align (0x06DA) has narrowed the versions first.
    EXPECT_EQ(d.scanner.versions, c.versions & 0xE6DA) << c.align;
    EXPECT_EQ(texts(d), c.messages) << c.align;
  }
}

TEST(TableAttributes, SummaryAndBorder) {
  DictDoc d;
  DocNode* table = d.element("table", {{"border", nullptr}});
  checkTableAttributes(&d.doc, table);
  EXPECT_EQ(texts(d), "<table> lacks \"summary\" attribute\n");
  EXPECT_EQ(d.doc.accessFindings, 0x4u);
  // Without XML output a border written without a value stays that way; the second document shows
  // it becoming "1" when XML is asked for.
  EXPECT_EQ(valueOf(table, "border"), nullptr);

  DictDoc x;
  optionSetBool(&x.doc, OPT_OUTPUT_XML, true);
  DocNode* bordered = x.element("table", {{"summary", "s"}, {"border", nullptr}});
  checkTableAttributes(&x.doc, bordered);
  EXPECT_EQ(texts(x), "");
  EXPECT_STREQ(valueOf(bordered, "border"), "1");
}

// A version suffix is accepted after JavaScript but not after vbscript. When the language gives no
// type, nothing is inserted and the lack is reported instead.
TEST(ScriptAttributes, TypeFromLanguage) {
  struct Case {
    const char* language;  // null: no language attribute
    const char* type;      // type afterwards, or null
    const char* messages;
  } cases[] = {
      {nullptr, "text/javascript", "<script> inserting \"type\" attribute\n"},
      {"JavaScript1.2", "text/javascript", "<script> inserting \"type\" attribute\n"},
      {"JScript", "text/javascript", "<script> inserting \"type\" attribute\n"},
      {"VBScript", "text/vbscript", "<script> inserting \"type\" attribute\n"},
      {"vbscript2", nullptr, "<script> lacks \"type\" attribute\n"},
      {"Tcl", nullptr, "<script> lacks \"type\" attribute\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    DictDoc d;
    DocNode* script =
        c.language ? d.element("script", {{"language", c.language}}) : d.element("script");
    checkScriptAttributes(&d.doc, script);
    const char* label = c.language ? c.language : "(none)";
    if (c.type)
      EXPECT_STREQ(valueOf(script, "type"), c.type) << label;
    else
      EXPECT_EQ(findAttributeById(script, ATTR_TYPE), nullptr) << label;
    EXPECT_EQ(texts(d), c.messages) << label;
  }
  DictDoc d;
  // A type already present wins over the language, even over one that could not have supplied a
  // type.
  DocNode* typed = d.element("script", {{"type", "text/tcl"}, {"language", "Tcl"}});
  checkScriptAttributes(&d.doc, typed);
  EXPECT_EQ(texts(d), "");
  EXPECT_STREQ(valueOf(typed, "type"), "text/tcl");
}

TEST(StyleAndLinkAttributes, StyleSheetTypes) {
  DictDoc d;
  // An empty type counts as missing, but its value is filled in place: the count stays 1, so no
  // second type attribute is added.
  DocNode* empty = d.element("style", {{"type", ""}});
  checkStyleAttributes(&d.doc, empty);
  EXPECT_STREQ(valueOf(empty, "type"), "text/css");
  EXPECT_EQ(attributeCount(empty), 1);
  EXPECT_EQ(texts(d), "<style> inserting \"type\" attribute\n");

  DocNode* bare = d.element("style");
  checkStyleAttributes(&d.doc, bare);
  EXPECT_STREQ(valueOf(bare, "type"), "text/css");
  EXPECT_EQ(texts(d), "<style> inserting \"type\" attribute\n");

  DocNode* typed = d.element("style", {{"type", "text/x"}});
  checkStyleAttributes(&d.doc, typed);
  EXPECT_STREQ(valueOf(typed, "type"), "text/x");
  EXPECT_EQ(texts(d), "");

  // The rel value is compared without regard to case, and only a style sheet link gets a type.
  DocNode* link = d.element("link", {{"rel", "StyleSheet"}, {"href", "s.css"}});
  checkLinkAttributes(&d.doc, link);
  EXPECT_STREQ(valueOf(link, "type"), "text/css");
  EXPECT_EQ(texts(d), "<link> inserting \"type\" attribute\n");

  DocNode* other = d.element("link", {{"rel", "next"}, {"href", "n.html"}});
  checkLinkAttributes(&d.doc, other);
  EXPECT_EQ(findAttributeById(other, ATTR_TYPE), nullptr);
  EXPECT_EQ(texts(d), "");
}

TEST(RequiredAttributes, FormActionAndMetaContent) {
  DictDoc d;
  // Four checks share one reading of the messages, so the expected text also fixes their order and
  // the silence of the two complete elements.
  checkFormAttributes(&d.doc, d.element("form"));
  checkFormAttributes(&d.doc, d.element("form", {{"action", "/go"}}));
  checkMetaAttributes(&d.doc, d.element("meta", {{"name", "k"}}));
  checkMetaAttributes(&d.doc, d.element("meta", {{"content", "c"}}));
  EXPECT_EQ(texts(d), "<form> lacks \"action\" attribute\n<meta> lacks \"content\" attribute\n");
}

}  // namespace
