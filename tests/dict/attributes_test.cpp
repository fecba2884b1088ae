/*
 * Tests the attribute dictionary from the bottom up: finding definitions by name or id, working
 * out which versions allow an attribute on an element, verifying and merging attributes, checking
 * values, and keeping the anchor list. Elements built by DictDoc carry attributes already linked
 * to their definitions, and the checks are called on those nodes directly. Their effects show in
 * the values, the message texts, the options and the scanner's versions. Anchors live in the
 * document's attribute table and outlast a single check, so the order of calls matters there.
 * Reading the messages empties them.
 */
#include "dict/attributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dict/dict_fixture.h"
#include "dict/html5.h"
#include "dict/html5_ids.h"

using namespace vemo::engine;

namespace {

// The message lines without their position and level prefix, one per line.
std::string texts(DictDoc& d) {
  // The marker is nine characters long, hence cut + 9. A line without it is copied unchanged.
  std::string all = d.messages(), out;
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find('\n', pos);
    // Without this, a text with no final newline would make end + 1 wrap to 0 and the loop would
    // never finish.
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(pos, end - pos);
    size_t cut = line.find("Warning: ");
    out += (cut == std::string::npos ? line : line.substr(cut + 9)) + "\n";
    pos = end + 1;
  }
  return out;
}

// Names are asked for twice because a lookup may remember its answer; the second one has to return
// the very same row. The loop starts at 1, since id 0 stands for no attribute and yields null.
TEST(AttributeLookup, EveryRowByNameAndId) {
  DictDoc d;
  for (int id = 1; id <= ATTR_COUNT; ++id) {
    const AttrDef* row = attrDefById(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(row->id, id);
    EXPECT_EQ(lookupAttribute(&d.doc, row->name), row) << row->name;
    EXPECT_EQ(lookupAttribute(&d.doc, row->name), row) << row->name << " (cached)";
  }
  // Names match exactly, case included. A data- name also needs something after the hyphen, and
  // neither the prefix nor the rest may hold a capital, so "data-", "data-X" and "Data-x" all
  // fail.
  for (const char* name : {"HREF", "blah", "", "onclick2", "xml:Lang", "data-", "data-X", "Data-x",
                           "ALLOWFULLSCREEN", "unknown"})
    EXPECT_EQ(lookupAttribute(&d.doc, name), nullptr) << name;
  // Current HTML's rows by their names, and every data-* name by one row.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(lookupAttribute(&d.doc, "allowfullscreen"), attrDefById(ATTR_ALLOWFULLSCREEN));
    EXPECT_EQ(lookupAttribute(&d.doc, "aria-atomic"), attrDefById(ATTR_ARIA_ATOMIC));
    EXPECT_EQ(lookupAttribute(&d.doc, "data-x")->id, ATTR_DATA_ANY);
    EXPECT_EQ(lookupAttribute(&d.doc, "data-long-name")->id, ATTR_DATA_ANY);
  }
  EXPECT_EQ(lookupAttribute(&d.doc, nullptr), nullptr);
  EXPECT_EQ(attrDefById(0), nullptr);
  // The loop above ends at ATTR_COUNT, but the valid range of ids is bounded by ATTR_ID_LIMIT, so
  // the first id beyond it is the one that must give null.
  EXPECT_EQ(attrDefById(ATTR_ID_LIMIT + 1), nullptr);
}

// Compares a sample of rows with their version bits and checker. A null checker means that the row
// has no routine for its value, so such an attribute cannot be used in the value cases further
// down.
TEST(AttributeTable, SampleRowsAndPredicates) {
  DictDoc d;
  struct Case {
    const char* name;
    uint32_t versions;
    ValueCheckRoutine checker;
  } cases[] = {
      {"href", 0x1FFF, checkUrlValue},
      {"action", 0x1FFF, checkActionValue},
      {"valign", 0x07FE, checkValignValue},
      {"class", 0x07FC, nullptr},
      {"onclick", 0x0FFC, checkScriptValue},
      {"onrowexit", 0x8000, checkScriptValue},
      {"bgcolor", 0x06DB, checkColorValue},
      {"object", 0x0248, nullptr},
      {"rbspan", 0x0800, checkNumberValue},
      {"urn", 0x0001, nullptr},
      {"xml:lang", 0x10000, checkLangValue},
      {"version", 0x11FFF, nullptr},
      {"wrap", 0x4000, nullptr},
      {"showgrid", 0xE000, checkBooleanValue},
      {"id", 0x07FC, checkIdValue},
      {"type", 0x07FE, checkTypeValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AttrDef* def = lookupAttribute(&d.doc, c.name);
    ASSERT_NE(def, nullptr) << c.name;
    EXPECT_EQ(def->versions, c.versions) << c.name;
    // Compares function addresses, so a row pointing at a different routine fails even if both
    // would accept the same values.
    EXPECT_EQ(def->checker, c.checker) << c.name;
  }
  EXPECT_TRUE(isUrlAttribute(&d.doc, "src"));
  EXPECT_FALSE(isUrlAttribute(&d.doc, "alt"));
  // An unknown name is simply not a URL attribute; the predicate answers false when the lookup
  // finds no row.
  EXPECT_FALSE(isUrlAttribute(&d.doc, "nonsense"));
  EXPECT_TRUE(isScriptAttribute(&d.doc, "onafterupdate"));
  EXPECT_FALSE(isScriptAttribute(&d.doc, "profile"));

  DocNode* input = d.element("input", {{"checked", nullptr}, {"onunload", "x()"}, {"value", "v"}});
  NodeAttr* checked = findAttributeById(input, ATTR_CHECKED);
  NodeAttr* onunload = findAttributeByName(input, "onunload");
  NodeAttr* value = findAttributeByName(input, "value");
  EXPECT_TRUE(isBooleanAttribute(checked));
  EXPECT_FALSE(isBooleanAttribute(value));
  EXPECT_TRUE(isEventHandler(onunload));
  EXPECT_FALSE(isEventHandler(value));
  EXPECT_EQ(findAttributeById(input, ATTR_ALT), nullptr);
  // Searching an element by name respects case, like the dictionary lookup.
  EXPECT_EQ(findAttributeByName(input, "VALUE"), nullptr);

  for (const char* tag : {"a", "applet", "form", "frame", "iframe", "img", "map"})
    EXPECT_TRUE(canBeAnchorTarget(d.element(tag))) << tag;
  for (const char* tag : {"div", "p", "blah"}) EXPECT_FALSE(canBeAnchorTarget(d.element(tag)));
  // A null element is a permitted argument and can be no target.
  EXPECT_FALSE(canBeAnchorTarget(nullptr));
}

// Contrasts two questions. versionsForAttribute weighs the element's list against the attribute's
// own row, while listedAttributeVersions reads the list alone. For class on blink the first gives
// 0x07FC and the second 0, because there is no list to read.
TEST(AttributeVersions, ListedUnlistedAndProprietary) {
  DictDoc d;
  DocNode* p = d.element("p", {{"align", "left"}, {"width", "5"}, {"datafld", "f"}, {"zz", "1"}});
  DocNode* blink = d.element("blink", {{"class", "c"}});
  NodeAttr* align = findAttributeByName(p, "align");
  NodeAttr* width = findAttributeByName(p, "width");
  NodeAttr* datafld = findAttributeByName(p, "datafld");
  NodeAttr* unknown = findAttributeByName(p, "zz");

  EXPECT_EQ(versionsForAttribute(align, p), 0x06DAu);
  EXPECT_EQ(versionsForAttribute(width, p), 0u);  // standard but not listed for p
  // A proprietary attribute keeps its own versions although p does not list it, unlike width,
  // which drops to 0.
  EXPECT_EQ(versionsForAttribute(datafld, p), 0x8000u);
  EXPECT_EQ(versionsForAttribute(unknown, p), 0u);
  // With no element to consult, width falls back to the versions of its own row.
  EXPECT_EQ(versionsForAttribute(width, nullptr), 0x1FFFu);
  // A proprietary element has no list: the attribute's own versions hold.
  EXPECT_EQ(versionsForAttribute(blink->attrList, blink), 0x07FCu);
  EXPECT_EQ(listedAttributeVersions(p, ATTR_ALIGN), 0x06DAu);
  EXPECT_EQ(listedAttributeVersions(p, ATTR_WIDTH), 0u);
  EXPECT_EQ(listedAttributeVersions(blink, ATTR_CLASS), 0u);
}

// Every attribute on every built-in element: what the element's own list
// says (the first entry for the attribute), with current HTML's allowance.
TEST(AttributeVersions, EveryListedEntryOfEveryElement) {
  DictDoc d;
  for (const ElementDef& row : tagRows) {
    // Elements without a list are left out; the test above covers that case with blink.
    if (!row.attrList) continue;
    DocNode* element = d.element(row.name);
    // The element must resolve to this very row, or the expectation would be worked out from a
    // different list than the one being queried.
    ASSERT_EQ(element->elemDef, &row) << row.name;
    // Id 0 is asked for as well. It is the end mark of a list, so the scan below can never match
    // it.
    for (int id = 0; id <= ATTR_ID_LIMIT; ++id) {
      uint32_t expected = 0;
      for (const AttrAllowance* a = row.attrList; a->attrId != 0; ++a)
        if (a->attrId == id) {
          expected = a->versions;
          break;
        }
      // The V_HTML5 bit is added even when the scan found no entry, so an attribute can be allowed
      // by current HTML alone.
      if (html5HasTag(row.id) && html5AllowsAttribute(row.id, id)) expected |= V_HTML5;
      ASSERT_EQ(listedAttributeVersions(element, id), expected) << row.name << " " << id;
    }
  }
}

// The attribute has a dictionary row but is not allowed on p. It is reported either way and kept
// unless the option asks for dropping; the versions shrink from the initial 0x2FFFF to 0xE000.
TEST(VerifyAttribute, ProprietaryAttributeNarrowsAndMayBeDropped) {
  DictDoc d;
  DocNode* p = d.element("p", {{"width", "5"}});
  EXPECT_EQ(verifyAttribute(&d.doc, p, p->attrList)->id, ATTR_WIDTH);
  EXPECT_EQ(texts(d), "<p> proprietary attribute \"width\"\n");
  EXPECT_EQ(d.scanner.versions, 0xE000u);
  EXPECT_NE(p->attrList, nullptr);

  DictDoc e;
  optionSetBool(&e.doc, OPT_DROP_PROPRIETARY_ATTRIBUTES, true);
  DocNode* q = e.element("p", {{"id", "a1"}, {"width", "5"}});
  // The attribute is removed during this call, so the checks afterwards search for it by name
  // instead of holding on to its pointer.
  verifyAttribute(&e.doc, q, findAttributeByName(q, "width"));
  EXPECT_EQ(texts(e), "<p> proprietary attribute \"width\"\n");
  EXPECT_EQ(attributeCount(q), 1);
  EXPECT_EQ(findAttributeByName(q, "width"), nullptr);
}

// An attribute without a row yields a null result. It gets the same message as a proprietary one
// but says nothing about versions, so 0x2FFFF, the set a document starts with, stays whole.
TEST(VerifyAttribute, UnknownAttributeIsReportedWithoutNarrowing) {
  DictDoc d;
  DocNode* div = d.element("div", {{"frobnicate", "yes"}});
  EXPECT_EQ(verifyAttribute(&d.doc, div, div->attrList), nullptr);
  EXPECT_EQ(texts(d), "<div> proprietary attribute \"frobnicate\"\n");
  EXPECT_EQ(d.scanner.versions, 0x2FFFFu);
  // On a proprietary element nothing is reported.
  DocNode* blink = d.element("blink", {{"frobnicate", "yes"}});
  verifyAttribute(&d.doc, blink, blink->attrList);
  EXPECT_EQ(texts(d), "");
}

// Verifying one attribute can change document options. The input is marked as XHTML in both
// rounds, but the output options follow only if HTML output was not requested.
TEST(VerifyAttribute, XmlAttributeSwitchesToXhtmlUnlessHtmlOutput) {
  for (bool htmlOutput : {false, true}) {
    DictDoc d;
    optionSetBool(&d.doc, OPT_OUTPUT_HTML, htmlOutput);
    DocNode* p = d.element("p", {{"xml:lang", "en"}});
    verifyAttribute(&d.doc, p, p->attrList);
    EXPECT_TRUE(d.scanner.xhtmlInput);
    EXPECT_EQ(optionGetBool(&d.doc, OPT_OUTPUT_XHTML), !htmlOutput);
    EXPECT_EQ(optionGetBool(&d.doc, OPT_OUTPUT_XML), !htmlOutput);
    // The low eight bits of the initial 0x2FFFF are cleared and the rest remains.
    EXPECT_EQ(d.scanner.versions, 0x2FF00u);  // XHTML versions, the proprietary sets, HTML5
    EXPECT_EQ(texts(d), "");
  }
}

// Classes are joined with a space. For styles the separator depends on how the first value ends:
// "; " after plain text, a space after a semicolon, and after a closing brace the second value is
// put in braces of its own. An empty first value adds no separator at all, though the join is
// still reported.
TEST(RepeatedAttributes, JoinClassesAndStyles) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    const char* joined;
  } cases[] = {
      {"class", "a", "b", "a b"},
      {"style", "color: red", "margin: 0", "color: red; margin: 0"},
      {"style", "color: red;", "margin: 0", "color: red; margin: 0"},
      {"style", "p { color: red }", "margin: 0", "p { color: red } { margin: 0 }"},
      {"style", "", "margin: 0", "margin: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DictDoc d;
    optionSetBool(&d.doc, OPT_JOIN_CLASSES, true);
    // The id between the two shows that repeats need not be neighbours; three attributes become
    // two.
    DocNode* p = d.element("p", {{c.name, c.first}, {"id", "x"}, {c.name, c.second}});
    checkRepeatedAttributes(&d.doc, p);
    EXPECT_EQ(attributeCount(p), 2) << c.first;
    EXPECT_STREQ(valueOf(p, c.name), c.joined);
    EXPECT_EQ(texts(d),
              "<p> joining values of repeated attribute \"" + std::string(c.name) + "\"\n");
  }
}

// Each join sees the value as joined so far; a later repeat that cannot be
// joined drops the joined value under keep-last.
TEST(RepeatedAttributes, SeveralJoinsInARow) {
  DictDoc d;
  optionSetBool(&d.doc, OPT_JOIN_CLASSES, true);
  DocNode* p = d.element("p", {{"style", "a: 1"},
                               {"class", "x"},
                               {"style", "b: 2;"},
                               {"class", "y"},
                               {"style", "c: 3"},
                               {"class", "z"}});
  checkRepeatedAttributes(&d.doc, p);
  EXPECT_EQ(attributeCount(p), 2);
  // Step by step: "a: 1" and "b: 2;" give "a: 1; b: 2;", which now ends in a semicolon, so "c: 3"
  // follows after just a space. The classes in between are joined independently.
  EXPECT_STREQ(valueOf(p, "style"), "a: 1; b: 2; c: 3");
  EXPECT_STREQ(valueOf(p, "class"), "x y z");

  // The first two join to "x y". The third has no value and cannot be joined, so the repeat rule
  // applies and the joined value is dropped in its favour.
  DocNode* q = d.element("p", {{"class", "x"}, {"class", "y"}, {"class", nullptr}});
  // Throws away the messages of the first element so that the comparison below sees only those of
  // q.
  texts(d);
  checkRepeatedAttributes(&d.doc, q);
  EXPECT_EQ(attributeCount(q), 1);
  EXPECT_EQ(valueOf(q, "class"), nullptr);
  EXPECT_EQ(texts(d),
            "<p> joining values of repeated attribute \"class\"\n"
            "<p> dropping value \"x y\" for repeated attribute \"class\"\n");

  std::vector<AttrSpec> many(2000, AttrSpec{"class", "c"});
  DocNode* r = d.element("p", many);
  checkRepeatedAttributes(&d.doc, r);
  EXPECT_EQ(attributeCount(r), 1);
  // 2000 letters and the 1999 spaces between them make 3999 characters.
  EXPECT_EQ(strLength(valueOf(r, "class")), 2u * 2000 - 1);
}

// Three align attributes lead to two drops, and each message names the value that goes. With
// keep-last, "left" falls when "right" is met and "right" falls when "center" is met.
TEST(RepeatedAttributes, KeepLastOrFirst) {
  // keep-last (the default) drops the earlier one, keep-first the later one.
  for (int keepLast : {1, 0}) {
    DictDoc d;
    optionSetInt(&d.doc, OPT_REPEATED_ATTRIBUTES, keepLast);
    DocNode* p = d.element(
        "p", {{"align", "left"}, {"align", "right"}, {"title", "t"}, {"align", "center"}});
    checkRepeatedAttributes(&d.doc, p);
    EXPECT_EQ(attributeCount(p), 2);
    EXPECT_STREQ(valueOf(p, "align"), keepLast ? "center" : "left");
    // The survivor keeps its own place in the list: the last align stands after title, the first
    // one before it.
    EXPECT_STREQ(p->attrList->attrName, keepLast ? "title" : "align");
    if (keepLast)
      EXPECT_EQ(texts(d),
                "<p> dropping value \"left\" for repeated attribute \"align\"\n"
                "<p> dropping value \"right\" for repeated attribute \"align\"\n");
    else
      EXPECT_EQ(texts(d),
                "<p> dropping value \"right\" for repeated attribute \"align\"\n"
                "<p> dropping value \"center\" for repeated attribute \"align\"\n");
  }
}

// Lists of every length around the one where the search changes method,
// with the repeat first and last, first and second, or absent.
TEST(RepeatedAttributes, FoundWhereverTheyStandInListsOfAnyLength) {
  // The names are all different, so a list has a repeat only where the test puts a second title.
  // That title is first in the array and thus in every list.
  const char* const names[] = {"title", "lang",   "dir",     "class",     "style",    "align",
                               "width", "height", "onclick", "accesskey", "tabindex", "bgcolor"};
  enum Where { NONE, ENDS, FRONT };
  for (size_t length = 1; length <= std::size(names); ++length) {
    for (Where where : {NONE, ENDS, FRONT}) {
      SCOPED_TRACE(std::to_string(length) + " attributes, case " + std::to_string(where));
      // A repeat needs two attributes, and attrs[1] below does not exist in a list of one.
      if (where != NONE && length < 2) continue;
      std::vector<AttrSpec> attrs;
      for (size_t i = 0; i < length; ++i) attrs.push_back({names[i], "v"});
      // With a length of 2 this and the next line replace the same entry, and only the value tells
      // the two cases apart.
      if (where == ENDS) attrs.back() = AttrSpec{"title", "last"};
      if (where == FRONT) attrs[1] = AttrSpec{"title", "second"};
      DictDoc d;
      DocNode* p = d.element("td", attrs);
      checkRepeatedAttributes(&d.doc, p);
      EXPECT_EQ(attributeCount(p), where == NONE ? int(length) : int(length) - 1);
      if (where == NONE) {
        EXPECT_EQ(texts(d), "");
      } else {
        // Keep-last is in force by default, so the title with value "v" goes and the replacement
        // stays.
        EXPECT_STREQ(valueOf(p, "title"), where == ENDS ? "last" : "second");
        EXPECT_EQ(texts(d), "<td> dropping value \"v\" for repeated attribute \"title\"\n");
      }
    }
  }
}

TEST(RepeatedAttributes, ClassWithoutJoiningAndValuelessStylesFollowTheRepeatRule) {
  DictDoc d;  // join-classes is off by default
  // Three pairs leave three attributes. The valueless style cannot be joined with the one after
  // it, so the later one wins.
  DocNode* p = d.element("p", {{"class", "a"},
                               {"class", "b"},
                               {"style", nullptr},
                               {"style", "x: y"},
                               {"zz", "1"},
                               {"zz", "2"}});
  checkRepeatedAttributes(&d.doc, p);
  EXPECT_STREQ(valueOf(p, "class"), "b");
  EXPECT_STREQ(valueOf(p, "style"), "x: y");
  // Attributes outside the dictionary repeat by name and follow the same rule.
  EXPECT_STREQ(valueOf(p, "zz"), "2");
  EXPECT_EQ(attributeCount(p), 3);
}

// One value check: the element, the attribute as written, the options, and
// what must come out.
enum Setup : unsigned {
  // Each setting has a bit of its own so that rows can combine them with |. PLAIN leaves the
  // defaults, under which literals are lower-cased and URIs and backslashes are repaired; the NO_
  // settings turn those off.
  PLAIN = 0,
  XHTML_INPUT = 1,
  NO_LOWER_LITERALS = 2,
  REPLACE_COLOR = 4,
  NO_FIX_URI = 8,
  NO_FIX_BACKSLASH = 16,
  OUTPUT_XML = 32,
  ACCESSIBILITY = 64,
};

// A null in out means that the attribute must still have no value, which is different from an
// empty one.
struct ValueCase {
  const char* tag;
  const char* attr;
  const char* in;  // null: no value
  unsigned setup;
  const char* out;       // value afterwards
  const char* messages;  // texts of the messages, in order
};

// Calls the checker found in the attribute's own row, so a row linked to the wrong routine fails
// here too. Each case has a new document, because an id or anchor name recorded by one case would
// otherwise clash with the same name in a later one, such as "_x".
void runValueCases(const ValueCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const ValueCase& c = cases[i];
    DictDoc d;
    // This is scanner state, not an option, so it is set directly, and before the checker runs
    // because the checker reads it.
    d.scanner.xhtmlInput = (c.setup & XHTML_INPUT) != 0;
    if (c.setup & NO_LOWER_LITERALS) optionSetBool(&d.doc, OPT_LOWER_LITERALS, false);
    if (c.setup & REPLACE_COLOR) optionSetBool(&d.doc, OPT_REPLACE_COLOR, true);
    if (c.setup & NO_FIX_URI) optionSetBool(&d.doc, OPT_FIX_URI, false);
    if (c.setup & NO_FIX_BACKSLASH) optionSetBool(&d.doc, OPT_FIX_BACKSLASH, false);
    if (c.setup & OUTPUT_XML) optionSetBool(&d.doc, OPT_OUTPUT_XML, true);
    if (c.setup & ACCESSIBILITY) optionSetInt(&d.doc, OPT_ACCESSIBILITY_CHECK, 1);
    DocNode* element = d.element(c.tag, {{c.attr, c.in}});
    NodeAttr* attr = element->attrList;
    // A failed ASSERT returns from this function, so the remaining rows of the table are not run.
    ASSERT_NE(attr->attrDef, nullptr) << c.attr;
    ASSERT_NE(attr->attrDef->checker, nullptr) << c.attr;
    attr->attrDef->checker(&d.doc, element, attr);
    // A missing value is replaced in the label, since a null pointer must not be appended to a
    // string.
    std::string label = std::string(c.tag) + " " + c.attr + "=" + (c.in ? c.in : "(none)");
    if (c.out)
      EXPECT_STREQ(attr->value, c.out) << label;
    else
      EXPECT_EQ(attr->value, nullptr) << label;
    EXPECT_EQ(texts(d), c.messages) << label;
  }
}

// A macro because sizeof needs the array itself; inside a function taking a pointer the count
// would be lost.
#define RUN(cases) runValueCases(cases, sizeof(cases) / sizeof(cases[0]))

// The two repairs are separate: in the first row the backslash becomes a slash and the space
// becomes %20, each with its message. With both options off the value stays as written and the
// messages turn into warnings about it. Escaping works byte by byte with upper-case digits. A
// form's action may lack a value, a link's href may not.
TEST(ValueChecks, Urls) {
  static const ValueCase cases[] = {
      {"a", "href", "http://x.org/a b\\c", PLAIN, "http://x.org/a%20b/c",
       "<a> converting backslash in URI to slash\n<a> escaping malformed URI reference\n"},
      {"a", "href", "a b\\c", NO_FIX_URI | NO_FIX_BACKSLASH, "a b\\c",
       "<a> URI reference contains backslash. Typo?\n<a> improperly escaped URI reference\n"},
      {"img", "src", "<\x7f\xc3\xa9>", PLAIN, "%3C%7F%C3%A9%3E",
       "<img> escaping malformed URI reference\n"},
      {"a", "href", "page.html#top", PLAIN, "page.html#top", ""},
      {"a", "href", "", PLAIN, "", ""},
      {"a", "href", nullptr, PLAIN, nullptr, "<a> attribute \"href\" lacks value\n"},
      {"form", "action", nullptr, PLAIN, nullptr, ""},
      {"form", "action", "a b", PLAIN, "a%20b", "<form> escaping malformed URI reference\n"},
      {"p", "onclick", "if (a < b) x()", PLAIN, "if (a < b) x()", ""},
  };
  RUN(cases);
  DictDoc d;
  DocNode* a = d.element("a", {{"href", "a b"}});
  checkUrlValue(&d.doc, a, a->attrList);
  // Only the bit for a URI that needed escaping is tested, so other bits may be set without
  // failing this.
  EXPECT_EQ(d.doc.charFindings & 0x20, 0x20u);
}

// The value grows while it is escaped: each space turns into three characters, taking 60000
// characters to 100000, and nothing may be cut off.
TEST(ValueChecks, LongUrlIsEscapedWhole) {
  DictDoc d;
  std::string value;
  for (int i = 0; i < 20000; ++i) value += "ab ";
  DocNode* a = d.element("a", {{"href", value.c_str()}});
  checkUrlValue(&d.doc, a, a->attrList);
  std::string expected;
  for (int i = 0; i < 20000; ++i) expected += "ab%20";
  EXPECT_EQ(std::string(a->attrList->value), expected);
}

// Six hex digits without "#" are accepted, completed and reported as replaced. Changing case or
// turning a code into a name is silent, as with "#c0c0c0" becoming "silver". A code with a wrong
// digit is still upper-cased before being reported, whereas "#12345" has the wrong length and
// stays untouched.
TEST(ValueChecks, Colours) {
  static const ValueCase cases[] = {
      {"body", "bgcolor", "ff0000", PLAIN, "#FF0000",
       "<body> attribute \"bgcolor\" had invalid value \"ff0000\" and has been replaced\n"},
      {"body", "bgcolor", "ff0000", REPLACE_COLOR, "red",
       "<body> attribute \"bgcolor\" had invalid value \"ff0000\" and has been replaced\n"},
      {"body", "bgcolor", "#c0c0c0", REPLACE_COLOR, "silver", ""},
      {"body", "bgcolor", "#abcdef", REPLACE_COLOR, "#ABCDEF", ""},
      {"body", "text", "Red", PLAIN, "red", ""},
      {"body", "link", "#12345", PLAIN, "#12345",
       "<body> attribute \"link\" has invalid value \"#12345\"\n"},
      {"body", "link", "#ff00zz", PLAIN, "#FF00ZZ",
       "<body> attribute \"link\" has invalid value \"#ff00zz\"\n"},
      {"font", "color", "reddish", PLAIN, "reddish",
       "<font> attribute \"color\" has invalid value \"reddish\"\n"},
      {"font", "color", "", PLAIN, "", "<font> attribute \"color\" has invalid value \"\"\n"},
      {"font", "color", nullptr, PLAIN, nullptr, "<font> attribute \"color\" lacks value\n"},
  };
  RUN(cases);
  // Both directions ignore the case of their input. A colour outside the table gives null, and so
  // does a null name.
  EXPECT_STREQ(colorNameToValue("FUCHSIA"), "#FF00FF");
  EXPECT_STREQ(colorValueToName("#00ffff"), "aqua");
  EXPECT_EQ(colorNameToValue("orange"), nullptr);
  EXPECT_EQ(colorValueToName("#123456"), nullptr);
  EXPECT_EQ(colorNameToValue(nullptr), nullptr);
}

// The same text can be valid on one element and not on another: "+2" suits the size of font but
// not of input, and "20%,*" the rows of frameset while textarea wants a number. An empty width is
// reported, an empty maxlength is not.
TEST(ValueChecks, LengthsAndNumbers) {
  static const ValueCase cases[] = {
      {"td", "width", "50%", PLAIN, "50%", ""},
      {"td", "width", "5%0", PLAIN, "5%0", ""},
      {"td", "width", "50px", PLAIN, "50px",
       "<td> attribute \"width\" has invalid value \"50px\"\n"},
      {"td", "width", "%5", PLAIN, "%5", "<td> attribute \"width\" has invalid value \"%5\"\n"},
      {"td", "width", "", PLAIN, "", "<td> attribute \"width\" has invalid value \"\"\n"},
      {"col", "width", "3*", PLAIN, "3*", ""},
      {"col", "width", nullptr, PLAIN, nullptr, "<col> attribute \"width\" lacks value\n"},
      {"font", "size", "+2", PLAIN, "+2", ""},
      {"font", "size", "-1", PLAIN, "-1", ""},
      {"font", "size", "+", PLAIN, "+", ""},
      {"input", "size", "+2", PLAIN, "+2", "<input> attribute \"size\" has invalid value \"+2\"\n"},
      {"input", "maxlength", "12", PLAIN, "12", ""},
      {"input", "maxlength", "", PLAIN, "", ""},
      {"frameset", "rows", "20%,*", PLAIN, "20%,*", ""},
      {"textarea", "rows", "2x", PLAIN, "2x",
       "<textarea> attribute \"rows\" has invalid value \"2x\"\n"},
      {"td", "colspan", nullptr, PLAIN, nullptr, "<td> attribute \"colspan\" lacks value\n"},
  };
  RUN(cases);
}

// Known words are lower-cased silently by default. XHTML input forces the lower case even with
// that option off, and reports it. A clear without a value is both reported and given "none",
// while a bare checked is normal.
TEST(ValueChecks, Enumerations) {
  static const ValueCase cases[] = {
      {"form", "method", "POST", PLAIN, "post", ""},
      {"form", "method", "POST", NO_LOWER_LITERALS, "POST", ""},
      {"form", "method", "POST", XHTML_INPUT | NO_LOWER_LITERALS, "post",
       "<form> attribute value \"POST\" must be lower case for XHTML\n"},
      {"form", "method", "put", PLAIN, "put",
       "<form> attribute \"method\" has invalid value \"put\"\n"},
      {"area", "shape", "poly", PLAIN, "poly", ""},
      {"th", "scope", "colgroup", PLAIN, "colgroup", ""},
      {"param", "valuetype", "ref", PLAIN, "ref", ""},
      {"frame", "scrolling", "maybe", PLAIN, "maybe",
       "<frame> attribute \"scrolling\" has invalid value \"maybe\"\n"},
      {"p", "dir", "RTL", PLAIN, "rtl", ""},
      {"br", "clear", "all", PLAIN, "all", ""},
      {"br", "clear", nullptr, PLAIN, "none", "<br> attribute \"clear\" lacks value\n"},
      {"br", "clear", "both", PLAIN, "both",
       "<br> attribute \"clear\" has invalid value \"both\"\n"},
      {"input", "checked", "CHECKED", PLAIN, "checked", ""},
      {"input", "checked", nullptr, PLAIN, nullptr, ""},
      {"select", "multiple", "Multiple", XHTML_INPUT, "multiple",
       "<select> attribute value \"Multiple\" must be lower case for XHTML\n"},
  };
  RUN(cases);
}

// A target must start with a letter or be one of the reserved underscore names. Those match in any
// case, and the spelling is left alone.
TEST(ValueChecks, Targets) {
  static const ValueCase cases[] = {
      {"a", "target", "main", PLAIN, "main", ""},
      {"a", "target", "_blank", PLAIN, "_blank", ""},
      {"a", "target", "_TOP", PLAIN, "_TOP", ""},
      {"a", "target", "_new", PLAIN, "_new",
       "<a> attribute \"target\" has invalid value \"_new\"\n"},
      {"a", "target", "1st", PLAIN, "1st", "<a> attribute \"target\" has invalid value \"1st\"\n"},
      {"a", "target", nullptr, PLAIN, nullptr, "<a> attribute \"target\" lacks value\n"},
  };
  RUN(cases);
}

// The words allowed for align depend on the element: "middle" is fine on img and wrong on p, and
// "char" belongs to table parts. Any value passes on caption here, because checkCaptionAttributes
// judges it itself.
TEST(ValueChecks, Alignment) {
  static const ValueCase cases[] = {
      {"td", "valign", "Top", PLAIN, "top", ""},
      {"td", "valign", "left", PLAIN, "left",
       "<td> attribute \"valign\" has invalid value \"left\"\n"},
      {"img", "align", "left", PLAIN, "left", ""},
      {"img", "align", "middle", PLAIN, "middle", ""},
      {"img", "align", "center", PLAIN, "center",
       "<img> attribute \"align\" has invalid value \"center\"\n"},
      {"p", "align", "justify", PLAIN, "justify", ""},
      {"p", "align", "middle", PLAIN, "middle",
       "<p> attribute \"align\" has invalid value \"middle\"\n"},
      {"p", "align", "char", PLAIN, "char", "<p> attribute \"align\" has invalid value \"char\"\n"},
      {"td", "align", "char", PLAIN, "char", ""},
      {"tr", "align", "char", PLAIN, "char", ""},
      {"caption", "align", "anything", PLAIN, "anything", ""},
      {"p", "align", nullptr, PLAIN, nullptr, "<p> attribute \"align\" lacks value\n"},
  };
  RUN(cases);
}

// The value is recognised, so it gets the proprietary message instead of the invalid one, and the
// versions narrow to the same 0xE000 as for an attribute that p does not allow.
TEST(ValueChecks, ProprietaryValignNarrowsToProprietaryVersions) {
  DictDoc d;
  DocNode* img = d.element("img", {{"align", "absmiddle"}});
  checkAlignValue(&d.doc, img, img->attrList);
  EXPECT_EQ(texts(d), "<img> proprietary attribute value \"absmiddle\"\n");
  EXPECT_EQ(d.scanner.versions, 0xE000u);
}

// Case carries meaning for ol, where "A" and "I" are kept even for XHTML input. The bullet words
// of ul are lower-cased like other literals, and li accepts both kinds. The lists for input and
// button differ, as "image" on a button shows, and the types of script and link are not checked
// against a list.
TEST(ValueChecks, Types) {
  static const ValueCase cases[] = {
      {"ol", "type", "A", PLAIN, "A", ""},
      {"ol", "type", "I", XHTML_INPUT, "I", ""},
      {"ol", "type", "disc", PLAIN, "disc", "<ol> attribute \"type\" has invalid value \"disc\"\n"},
      {"ul", "type", "Circle", PLAIN, "circle", ""},
      {"ul", "type", "Circle", XHTML_INPUT, "circle",
       "<ul> attribute value \"Circle\" must be lower case for XHTML\n"},
      {"ul", "type", "1", PLAIN, "1", "<ul> attribute \"type\" has invalid value \"1\"\n"},
      {"li", "type", "Square", PLAIN, "square", ""},
      {"li", "type", "a", PLAIN, "a", ""},
      {"li", "type", "x", PLAIN, "x", "<li> attribute \"type\" has invalid value \"x\"\n"},
      {"li", "type", nullptr, PLAIN, nullptr, "<li> attribute \"type\" lacks value\n"},
      {"input", "type", "CheckBox", PLAIN, "checkbox", ""},
      {"input", "type", "date", PLAIN, "date", ""},  // a type of current HTML
      {"input", "type", "datum", PLAIN, "datum",
       "<input> attribute \"type\" has invalid value \"datum\"\n"},
      {"button", "type", "image", PLAIN, "image",
       "<button> attribute \"type\" has invalid value \"image\"\n"},
      {"script", "type", "Text/JavaScript", PLAIN, "Text/JavaScript", ""},
      {"link", "type", nullptr, PLAIN, nullptr, ""},
  };
  RUN(cases);
}

// A missing lang value goes unreported once the accessibility check is on, and for xml:lang it is
// not reported even by default.
TEST(ValueChecks, Languages) {
  static const ValueCase cases[] = {
      {"p", "lang", "en-GB", PLAIN, "en-GB", ""},
      {"p", "lang", nullptr, PLAIN, nullptr, "<p> attribute \"lang\" lacks value\n"},
      {"p", "lang", nullptr, ACCESSIBILITY, nullptr, ""},
      {"p", "xml:lang", nullptr, PLAIN, nullptr, ""},
      {"a", "hreflang", nullptr, PLAIN, nullptr, "<a> attribute \"hreflang\" lacks value\n"},
  };
  RUN(cases);
}

// An id must start with a letter. For XHTML input the wider XML form is accepted too, but with a
// message; "-x" fits neither. The name of a link is held to a syntax only for XML output, and that
// of an input field not even then.
TEST(ValueChecks, IdsAndNames) {
  static const ValueCase cases[] = {
      {"div", "id", "a1-b.c:d_e", PLAIN, "a1-b.c:d_e", ""},
      {"div", "id", "1abc", PLAIN, "1abc", "<div> attribute \"id\" has invalid value \"1abc\"\n"},
      {"div", "id", "_x", PLAIN, "_x", "<div> attribute \"id\" has invalid value \"_x\"\n"},
      {"div", "id", "_x", XHTML_INPUT, "_x", "<div> ID \"_x\" uses XML ID syntax\n"},
      {"div", "id", "-x", XHTML_INPUT, "-x", "<div> attribute \"id\" has invalid value \"-x\"\n"},
      {"div", "id", nullptr, PLAIN, nullptr, "<div> attribute \"id\" lacks value\n"},
      {"a", "name", "my anchor", PLAIN, "my anchor", ""},
      {"a", "name", "my anchor", OUTPUT_XML, "my anchor",
       "<a> attribute \"name\" has invalid value \"my anchor\"\n"},
      {"input", "name", "my field", OUTPUT_XML, "my field", ""},
      {"a", "name", nullptr, PLAIN, nullptr, "<a> attribute \"name\" lacks value\n"},
  };
  RUN(cases);
}

TEST(Anchors, SecondDefinitionIsReportedIgnoringCase) {
  DictDoc d;
  DocNode* first = d.element("div", {{"id", "top"}});
  DocNode* second = d.element("p", {{"id", "TOP"}});
  DocNode* link = d.element("a", {{"name", "Top"}, {"id", "top"}});
  // The first definition is recorded silently, and the later ones are measured against it, so this
  // order decides which element gets the message.
  checkIdValue(&d.doc, first, first->attrList);
  checkIdValue(&d.doc, second, second->attrList);
  EXPECT_EQ(texts(d), "<p> anchor \"TOP\" already defined\n");
  checkNameValue(&d.doc, link, link->attrList);
  // The id is the second attribute as written, hence attrList->next. Both attributes of the link
  // clash with the div, so there are two messages.
  checkIdValue(&d.doc, link, link->attrList->next);
  EXPECT_EQ(texts(d), "<a> anchor \"Top\" already defined\n<a> anchor \"top\" already defined\n");

  DocNode* own = d.element("a", {{"name", "mine"}, {"id", "MINE"}});
  checkNameValue(&d.doc, own, own->attrList);
  checkIdValue(&d.doc, own, own->attrList->next);  // the same element may use it twice
  EXPECT_EQ(texts(d), "");
  EXPECT_EQ(findAnchor(&d.doc, "Mine"), own);
  EXPECT_EQ(findAnchor(&d.doc, "TOP"), first);
  EXPECT_EQ(findAnchor(&d.doc, "nowhere"), nullptr);
  EXPECT_STREQ(d.doc.attrTable.anchorList->name, "top");  // stored lower-cased

  // Dropping goes by element, not by name. Nothing answers to "top" afterwards, which shows that
  // the clashing p and link were reported but never recorded.
  dropAnchor(&d.doc, first);
  EXPECT_EQ(findAnchor(&d.doc, "top"), nullptr);
  dropAnchor(&d.doc, own);  // both of its entries go
  EXPECT_EQ(findAnchor(&d.doc, "mine"), nullptr);
  recordAnchor(&d.doc, "again", first);
  EXPECT_EQ(findAnchor(&d.doc, "AGAIN"), first);
  clearAnchors(&d.doc);
  EXPECT_EQ(d.doc.attrTable.anchorList, nullptr);
}

// The list keeps its order however entries leave it: the oldest entry of a
// name answers, and the next one takes over when its element goes.
TEST(Anchors, OrderSurvivesDropsFromAnyPosition) {
  DictDoc d;
  DocNode* e[5];
  for (DocNode*& node : e) node = d.element("div");
  // recordAnchor itself does not look for clashes, so the same name can be entered three times for
  // different elements.
  recordAnchor(&d.doc, "Shared", e[0]);
  recordAnchor(&d.doc, "solo", e[1]);
  recordAnchor(&d.doc, "SHARED", e[2]);
  recordAnchor(&d.doc, "shared", e[3]);
  recordAnchor(&d.doc, "last", e[4]);
  recordAnchor(&d.doc, "also", e[2]);
  // Lists the names in order and checks the links on the way: each prev must be the entry before,
  // and the tail must be the last entry reached, or null for an empty list. Calling it after each
  // change therefore tests the structure as well as the order.
  auto names = [&] {
    std::string out;
    const Anchor* previous = nullptr;
    for (const Anchor* a = d.doc.attrTable.anchorList; a; a = a->next) {
      EXPECT_EQ(a->prev, previous) << a->name;
      previous = a;
      out += std::string(a->name) + " ";
    }
    EXPECT_EQ(d.doc.attrTable.anchorTail, previous);
    return out;
  };
  EXPECT_EQ(names(), "shared solo shared shared last also ");
  EXPECT_EQ(findAnchor(&d.doc, "sHaReD"), e[0]);
  dropAnchor(&d.doc, e[0]);  // the head
  EXPECT_EQ(findAnchor(&d.doc, "shared"), e[2]);
  dropAnchor(&d.doc, e[2]);  // from the middle, with both of its entries
  EXPECT_EQ(findAnchor(&d.doc, "shared"), e[3]);
  EXPECT_EQ(findAnchor(&d.doc, "also"), nullptr);
  EXPECT_EQ(names(), "solo shared last ");
  dropAnchor(&d.doc, e[4]);  // the tail
  dropAnchor(&d.doc, e[4]);  // nothing left for it
  EXPECT_EQ(names(), "solo shared ");
  // Only works if dropping the tail moved anchorTail back to "shared". An element whose entries
  // were dropped can be recorded again.
  recordAnchor(&d.doc, "new", e[0]);
  EXPECT_EQ(names(), "solo shared new ");
  EXPECT_EQ(findAnchor(&d.doc, "NEW"), e[0]);
  clearAnchors(&d.doc);
  EXPECT_EQ(names(), "");
  EXPECT_EQ(findAnchor(&d.doc, "solo"), nullptr);
  dropAnchor(&d.doc, e[1]);  // an emptied list takes drops harmlessly
}

// The three tests differ mainly in the first character. HTML wants an ASCII letter, the XML id
// also takes "_", ":" and letters outside ASCII, and isXmlNameText has no rule for the start, so
// "1abc", "-x" and even an empty text pass.
TEST(NameSyntax, HtmlAndXmlForms) {
  struct Case {
    const char* text;
    bool html;
    bool xmlId;
    bool xmlName;
  } cases[] = {
      {"abc", true, true, true},
      {"a1.b-c_d:e", true, true, true},
      {"1abc", false, false, true},
      {"_x", false, true, true},
      {":x", false, true, true},
      {"-x", false, false, true},
      {"\xc3\xa9t\xc3\xa9", false, true, true},  // letters outside ASCII
      {"a b", false, false, false},
      {"a\xe2\x82\xac", false, false, false},  // the euro sign is no name character
      {"", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isHtmlIdSyntax(c.text), c.html) << c.text;
    EXPECT_EQ(isXmlIdSyntax(c.text), c.xmlId) << c.text;
    EXPECT_EQ(isXmlNameText(c.text), c.xmlName) << c.text;
  }
  // Null is not treated like an empty text: isXmlNameText accepts "" but refuses null.
  EXPECT_FALSE(isHtmlIdSyntax(nullptr));
  EXPECT_FALSE(isXmlIdSyntax(nullptr));
  EXPECT_FALSE(isXmlNameText(nullptr));
}

TEST(AttributeEdits, CreateSetAppend) {
  DictDoc d;
  DocNode* p = d.element("p", {{"class", nullptr}});
  NodeAttr* cls = p->attrList;
  // The first value is stored without a leading space; a space is added only when there is a value
  // to follow.
  appendAttributeValue(cls, "one");
  EXPECT_STREQ(cls->value, "one");
  appendAttributeValue(cls, "two");
  EXPECT_STREQ(cls->value, "one two");

  // A name not yet present is added at the end of the list with its definition attached. The calls
  // below find the same node again and change it in place, and a null value clears the text but
  // keeps the attribute.
  NodeAttr* title = setAttribute(&d.doc, p, "title", "t");
  EXPECT_EQ(title, cls->next);
  EXPECT_EQ(title->quoteChar, '"');
  EXPECT_EQ(title->attrDef->id, ATTR_TITLE);
  EXPECT_EQ(setAttribute(&d.doc, p, "title", "u"), title);
  EXPECT_STREQ(title->value, "u");
  EXPECT_EQ(setAttribute(&d.doc, p, "title", nullptr), title);
  EXPECT_EQ(title->value, nullptr);

  NodeAttr* odd = createAttribute(&d.doc, p, "odd", nullptr);
  EXPECT_EQ(odd->attrDef, nullptr);
  EXPECT_EQ(odd->value, nullptr);
  EXPECT_EQ(title->next, odd);
  // Attaching a definition to a name outside the dictionary leaves the pointer null, so code that
  // uses attrDef has to expect that.
  attachAttrDef(&d.doc, odd);
  EXPECT_EQ(odd->attrDef, nullptr);
}

}  // namespace
