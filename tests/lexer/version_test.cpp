/*
 * Tests how the engine works out which HTML or XHTML version a document fits and how it reads,
 * judges and rewrites the doctype. The scanner holds the state under test: a bit mask of versions
 * still possible, the version the doctype declared, and the version chosen at the end. Early tests
 * set these fields directly and call one function; the last group parses whole documents so that
 * the same steps run in sequence. Trees are built by hand under the document's root and released
 * after each table row, while options and scanner fields persist across rows, so a row must set
 * what it depends on.
 */
#include "lexer/version.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/options.h"
#include "dict/elements.h"
#include "dict/html5_ids.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "support/document.h"
#include "util/str.h"

using namespace vemo::engine;

namespace {

// These serve both as input and as expected output. The repair tests therefore check that a system
// identifier matches its HTML 4.01 public identifier exactly, not merely that some identifier is
// present.
const char* const kStrictSystem = "http://www.w3.org/TR/html4/strict.dtd";
const char* const kLooseSystem = "http://www.w3.org/TR/html4/loose.dtd";
const char* const kFramesetSystem = "http://www.w3.org/TR/html4/frameset.dtd";

// Each test gets a fresh document with a scanner attached. A reader exists only after readFrom(),
// and the fixture keeps the text and buffer behind it alive as members.
class VersionTest : public ::testing::Test {
 protected:
  // The document comes first because the scanner is attached to it; scanner() then finds it
  // through doc->scanner.
  void SetUp() override {
    doc = createDocument();
    newScanner(doc);
  }
  void TearDown() override {
    // A non-null reader here means the test did not release it, either because it relies on this
    // cleanup or because an ASSERT left the test early. The document's pointer is cleared before
    // the reader goes, and the reader goes before the document it was made for.
    if (reader != nullptr) {
      doc->activeReader = nullptr;
      releaseReader(reader);
    }
    releaseDocument(doc);
  }

  // Looks the scanner up through the document on each call, so tests hold no scanner pointer of
  // their own across a parse.
  Scanner* scanner() { return doc->scanner; }

  // Makes `input` the text the doctype scanner reads from.
  void readFrom(const char* input) {
    // The copy must stay unchanged while the reader is in use, because buffer points straight into
    // it. Calling readFrom() again overwrites both and replaces the reader pointer without
    // releasing the old reader, so loops release it and set it to null first.
    bytes = input;
    buffer = ByteBuffer{};
    buffer.bytes = reinterpret_cast<const unsigned char*>(bytes.data());
    buffer.size = bytes.size();
    buffer.capacity = bytes.size();
    reader = makeMemoryReader(doc, &buffer, ENC_UTF8);
    doc->activeReader = reader;
  }

  // A node's text is a range of offsets into the scanner's shared buffer, with textEnd exclusive.
  // The length is passed explicitly because the range need not end in a terminator.
  std::string textOf(const DocNode* node) {
    return std::string(scanner()->textBuffer + node->textStart, node->textEnd - node->textStart);
  }

  // root > [doctype] > html > body > p
  DocNode* buildDocument(const char* rootName, const char* publicId, const char* systemId) {
    // Stays null when no doctype is asked for, and is then also the return value.
    DocNode* doctype = nullptr;
    // With a null rootName the two identifiers are ignored. With a name, each null identifier
    // leaves its attribute out altogether, which attrValue() later shows as "-" and not as
    // "(none)".
    if (rootName != nullptr) {
      doctype = makeNode(doc);
      doctype->kind = NODE_DOCTYPE;
      doctype->tagName = strDuplicate(rootName);
      if (publicId != nullptr)
        appendAttribute(doctype, makeAttributeWithValue(doc, "PUBLIC", publicId, '"'));
      if (systemId != nullptr)
        appendAttribute(doctype, makeAttributeWithValue(doc, "SYSTEM", systemId, '"'));
      appendChild(&doc->root, doctype);
    }
    // The html element is appended after the doctype, so the doctype's next sibling is html. The
    // repair tests check for that same order afterwards.
    DocNode* html = newInferredElement(doc, TAG_HTML);
    appendChild(&doc->root, html);
    DocNode* body = newInferredElement(doc, TAG_BODY);
    appendChild(html, body);
    appendChild(body, newInferredElement(doc, TAG_P));
    return doctype;
  }

  Document* doc = nullptr;
  // Owned by the fixture while non-null. Whoever releases it earlier must set it to null, or
  // TearDown would release it a second time.
  CharReader* reader = nullptr;
  ByteBuffer buffer{};
  // Backing storage for buffer.bytes; it has to outlive the reader.
  std::string bytes;
};

// "-" when there is no such attribute, "(none)" when it has no value.
std::string attrValue(const DocNode* node, const char* name) {
  // Accepting null lets a test pass the result of a lookup directly.
  if (node == nullptr) return "-";
  // Names are compared with case, and the first match wins. A duplicate further down the list goes
  // unnoticed here, which is why several tests also call countAttributes().
  for (const NodeAttr* a = node->attrList; a != nullptr; a = a->next)
    if (a->attrName != nullptr && std::strcmp(a->attrName, name) == 0)
      return a->value != nullptr ? a->value : "(none)";
  return "-";
}

// Unlike attrValue() this needs a non-null node. It runs through the whole list, so it exposes a
// repair that appended a second PUBLIC or SYSTEM instead of changing the existing one.
int countAttributes(const DocNode* node, const char* name) {
  int n = 0;
  for (const NodeAttr* a = node->attrList; a != nullptr; a = a->next)
    if (a->attrName != nullptr && std::strcmp(a->attrName, name) == 0) ++n;
  return n;
}

}  // namespace

// --- Narrowing and choosing a version ---------------------------------------

TEST_F(VersionTest, NarrowingKeepsTheProprietaryBits) {
  // The mask starts as 0x2FFFF. Narrowing to V_HTML32 leaves 0xE002: the 0x2 bit for HTML 3.2,
  // plus the 0xE000 group that survives every narrowing below. The 0x20000 bit is lost at the
  // first step.
  EXPECT_EQ(scanner()->versions, 0x2FFFFu);
  narrowVersions(doc, V_HTML32);
  EXPECT_EQ(scanner()->versions, 0xE002u);
  // HTML 2.0 and HTML 3.2 are separate bits, so narrowing to one after the other leaves no
  // standard version, just 0xE000.
  narrowVersions(doc, V_HTML20);
  EXPECT_EQ(scanner()->versions, 0xE000u);
  // Even an empty set of versions cannot clear the proprietary bits.
  narrowVersions(doc, 0);
  EXPECT_EQ(scanner()->versions, 0xE000u);
}

// Applies the version masks of real element definitions one after another, as content would, and
// checks both the remaining mask and the version inferred from it.
TEST_F(VersionTest, ElementsNarrowTheDocument) {
  // mustRemain and ruledOut are masks of bits that have to be all set or all clear; bits in
  // neither are left unchecked. For "frameset", 0x490 must remain and the rest of 0x1FFF, that is
  // 0x1B6F, must be gone. For "layer" no standard bit survives, so the inferred version is 0.
  struct {
    const char* elements;  // space-separated
    uint32_t mustRemain;
    uint32_t ruledOut;
    uint32_t inferred;
  } cases[] = {
      {"p b", 0xFFF, 0, V_HTML32},  // b is not in XHTML Basic
      {"font", V_HTML32 | V_HTML401_TRANSITIONAL | V_XHTML10_TRANSITIONAL,
       0x124 | V_HTML20 | V_XHTML11 | V_XHTML_BASIC10, V_HTML32},
      {"frameset", 0x490, 0x1FFF & ~0x490u, V_HTML401_FRAMESET},
      {"layer", 0, 0x1FFF, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.elements);
    // Narrowing removes bits and never restores them, so every row needs a full mask again.
    // Starting from 0xFFFF leaves the 0x20000 bit out.
    scanner()->versions = 0xFFFF;
    std::string names = c.elements;
    // Splits at single spaces. For "p b" (size 3) the first name spans 0 to 1, pos becomes 2, the
    // second name ends at 3, and pos 4 ends the loop. The last name has no space after it, so the
    // end of the string stands in for one.
    for (size_t pos = 0; pos <= names.size();) {
      size_t end = names.find(' ', pos);
      if (end == std::string::npos) end = names.size();
      const ElementDef* def = lookupTag(doc, names.substr(pos, end - pos).c_str());
      // A failed lookup must stop the test here, since def is dereferenced next.
      ASSERT_NE(def, nullptr);
      narrowVersions(doc, def->versions);
      pos = end + 1;
    }
    EXPECT_EQ(scanner()->versions & c.mustRemain, c.mustRemain);
    EXPECT_EQ(scanner()->versions & c.ruledOut, 0u);
    EXPECT_EQ(inferredVersion(doc), c.inferred);
  }
}

// The judgement leaves out what content kept as written holds, but its walk
// checks every link of the tree, also those inside that content.
TEST_F(VersionTest, JudgingTheTreeChecksEveryLink) {
  // Pointers to the nodes that the damage functions and the restore step need. The nodes
  // themselves belong to the document's tree.
  struct Built {
    DocNode *body, *p, *svg, *inner, *innerText, *last;
  };
  // Builds html > body > (p > svg > font > "x", then a second p). The font sits inside svg and so
  // must not be judged, while the second p gives body two children, which the damage to sibling
  // and last-child links needs.
  const auto build = [this] {
    Built b{};
    DocNode* html = newInferredElement(doc, TAG_HTML);
    appendChild(&doc->root, html);
    b.body = newInferredElement(doc, TAG_BODY);
    appendChild(html, b.body);
    b.p = newInferredElement(doc, TAG_P);
    appendChild(b.body, b.p);
    b.svg = newInferredElement(doc, TAG_SVG);
    appendChild(b.p, b.svg);
    b.inner = newInferredElement(doc, TAG_FONT);  // judged, it would rule current HTML out
    appendChild(b.svg, b.inner);
    b.innerText = makeTextNodeFromString(doc, "x");
    appendChild(b.inner, b.innerText);
    b.last = newInferredElement(doc, TAG_P);
    appendChild(b.body, b.last);
    return b;
  };
  {
    build();
    // With all bits set this mask rules nothing out, so V_HTML5 can be missing from the result
    // only if the tree removed it, as a judged font element would.
    scanner()->versionsBesideMarkup = ~0u;
    EXPECT_TRUE(judgeVersionsByTree(doc));
    EXPECT_NE(scanner()->versions & V_HTML5, 0u) << "content of svg was judged";
    // Empties the root, so the damage loop below can build its own tree under it.
    releaseNodes(doc, &doc->root);
  }
  struct Case {
    const char* what;
    void (*damage)(Built&);
  };
  // Each function breaks links in one place. The sibling loop is the subtle case: last->next and
  // p->prev agree with each other, so comparing neighbours in pairs finds nothing wrong; what
  // gives it away is that the body's last child has a next sibling.
  const Case cases[] = {
      {"parent of a node inside kept content", [](Built& b) { b.innerText->parent = b.p; }},
      {"last child of an element in kept content", [](Built& b) { b.svg->lastChild = nullptr; }},
      {"next of kept content", [](Built& b) { b.svg->next = b.inner; }},
      {"last child of the body", [](Built& b) { b.body->lastChild = b.p; }},
      {"a loop of siblings at the end",
       [](Built& b) {
         b.last->next = b.p;
         b.p->prev = b.last;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Built b = build();
    // Confirms that the tree is sound before the damage, so the failure that follows can only come
    // from the damage.
    EXPECT_TRUE(checkTreeIntegrity(&doc->root));
    Built saved = b;
    // Whole-node copies, taken before the damage, in the order p, svg, innerText, body, last. The
    // restore below uses the same indexes. A new case that alters any other node, such as inner,
    // needs that node added in both places.
    const DocNode kept[] = {*b.p, *b.svg, *b.innerText, *b.body, *b.last};
    c.damage(b);
    // EXPECT and not ASSERT, so the links are restored even when this check fails; returning early
    // would leave a damaged tree for TearDown to release.
    EXPECT_FALSE(judgeVersionsByTree(doc));
    // Undo the damage before the tree is freed.
    *saved.p = kept[0];
    *saved.svg = kept[1];
    *saved.innerText = kept[2];
    *saved.body = kept[3];
    *saved.last = kept[4];
    // The same tree passes once the links are restored, which also shows that the failed walk left
    // no lasting state behind.
    EXPECT_TRUE(judgeVersionsByTree(doc));
    releaseNodes(doc, &doc->root);
  }
}

// Checks which single version is picked from a mask when several are possible, and how mode,
// output options, XHTML input and the declared version shift that preference.
TEST_F(VersionTest, InferredVersionPrefersByScore) {
  // With 0xFFFF and no other hint HTML 3.2 wins. Strict mode, transitional mode or a declared HTML
  // 4 version moves the choice to HTML 4.01 Strict; transitional mode asks for HTML 4 in general,
  // not for the Transitional variant. In the last row no HTML 4 bit is left under strict mode, so
  // the result is 0 and not a fallback to 3.2.
  struct {
    const char* what;
    uint32_t versions;
    int mode;
    bool outputXml, outputHtml, xhtmlInput;
    uint32_t declared;
    uint32_t expected;
  } cases[] = {
      {"anything goes", 0xFFFF, DOCTYPE_AUTO, false, false, false, 0, V_HTML32},
      {"strict wants HTML 4", 0xFFFF, DOCTYPE_STRICT, false, false, false, 0, V_HTML401_STRICT},
      {"transitional wants HTML 4", 0xFFFF, DOCTYPE_TRANSITIONAL, false, false, false, 0,
       V_HTML401_STRICT},
      {"declared HTML 4 wants HTML 4", 0xFFFF, DOCTYPE_AUTO, false, false, false,
       V_HTML401_TRANSITIONAL, V_HTML401_STRICT},
      {"declared 3.2 does not", 0xFFFF, DOCTYPE_AUTO, false, false, false, V_HTML32, V_HTML32},
      {"frameset wins over transitional", 0x490 | 0x248, DOCTYPE_AUTO, false, false, false, 0,
       V_HTML401_FRAMESET},
      {"4.01 before 4.0", 0x48, DOCTYPE_AUTO, false, false, false, 0, V_HTML401_TRANSITIONAL},
      {"4.0 only", V_HTML40_TRANSITIONAL, DOCTYPE_AUTO, false, false, false, 0,
       V_HTML40_TRANSITIONAL},
      {"proprietary only", 0xE000, DOCTYPE_AUTO, false, false, false, 0, 0},
      {"XML output wants XHTML", 0xFFFF, DOCTYPE_AUTO, true, false, false, 0, V_XHTML10_STRICT},
      {"XHTML input wants XHTML", 0xFFFF, DOCTYPE_AUTO, false, false, true, 0, V_XHTML10_STRICT},
      {"HTML output overrides", 0xFFFF, DOCTYPE_AUTO, true, true, true, 0, V_HTML32},
      {"XHTML 1.1 before Basic", 0x1800, DOCTYPE_AUTO, true, false, false, 0, V_XHTML11},
      {"Basic alone", V_XHTML_BASIC10, DOCTYPE_AUTO, false, false, false, 0, V_XHTML_BASIC10},
      {"nothing left for HTML 4", V_HTML20 | V_HTML32, DOCTYPE_STRICT, false, false, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // All seven inputs are written for each row, because the document is shared and a value from
    // the previous row would otherwise affect the score.
    scanner()->versions = c.versions;
    scanner()->declaredVersion = c.declared;
    scanner()->xhtmlInput = c.xhtmlInput;
    optionSetInt(doc, OPT_DOCTYPE_MODE, c.mode);
    optionSetBool(doc, OPT_OUTPUT_XML, c.outputXml);
    optionSetBool(doc, OPT_OUTPUT_HTML, c.outputHtml);
    EXPECT_EQ(inferredVersion(doc), c.expected);
  }
}

// Covers the exception to inference: a declared XHTML 1.1 or Basic is reported as it stands while
// its bit is still in the mask. Other declared versions influence the choice but are not returned
// for their own sake.
TEST_F(VersionTest, ReportedVersionKeepsDeclaredXhtml11AndBasic) {
  // The third row clears only the XHTML 1.1 bit, and the result falls back to HTML 4.01 Strict. In
  // the last row HTML 4.01 Transitional is declared, but 0x490 holds frameset versions only, so
  // HTML 4.01 Frameset is reported.
  struct {
    uint32_t declared;
    uint32_t versions;
    uint32_t expected;
  } cases[] = {
      {V_XHTML11, 0xFFFF, V_XHTML11},
      {V_XHTML_BASIC10, 0xFFFF, V_XHTML_BASIC10},
      {V_XHTML11, 0xFFFF & ~uint32_t(V_XHTML11), V_HTML401_STRICT},  // ruled out
      {V_HTML401_STRICT, 0xFFFF, V_HTML401_STRICT},  // HTML 4 preferred, not kept as such
      {V_HTML401_TRANSITIONAL, 0x490, V_HTML401_FRAMESET},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared);
    scanner()->declaredVersion = c.declared;
    scanner()->versions = c.versions;
    EXPECT_EQ(reportedVersion(doc), c.expected);
  }
}

// --- Reading the declaration ---------------------------------------------

TEST_F(VersionTest, ScansDoctypeDeclarations) {
  // Inputs begin after the "<!DOCTYPE" part. The expected text keeps the case and quotes as
  // written but shrinks each run of white space to one space, even inside a literal: "DTD  HTML"
  // becomes "DTD HTML", and a trailing line break leaves one space. A string without a keyword
  // counts as PUBLIC, and a keyword without a string adds no attribute.
  struct {
    const char* input;
    const char* name;
    const char* publicId;  // attrValue() form
    const char* systemId;
    const char* text;
    char next;  // first character left in the input, 0 at end
  } cases[] = {
      {"html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">x",
       "html", "-//W3C//DTD HTML 4.01//EN", kStrictSystem,
       "html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"", 'x'},
      {"HTML public '-//W3C//DTD HTML 3.2//EN'><p>", "HTML", "-//W3C//DTD HTML 3.2//EN", "-",
       "HTML public '-//W3C//DTD HTML 3.2//EN'", '<'},
      {"html SYSTEM \"about:legacy-compat\">", "html", "-", "about:legacy-compat",
       "html SYSTEM \"about:legacy-compat\"", 0},
      {"html system 'a.dtd'>", "html", "-", "a.dtd", "html system 'a.dtd'", 0},
      {"html \"-//W3C//DTD HTML 4.01//EN\">", "html", "-//W3C//DTD HTML 4.01//EN", "-",
       "html \"-//W3C//DTD HTML 4.01//EN\"", 0},
      {"html>\n", "html", "-", "-", "html", '\n'},
      {"html\n   PUBLIC\t\t\"-//W3C//DTD  HTML 4.01//EN\"\r\n>", "html",
       "-//W3C//DTD HTML 4.01//EN", "-", "html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" ", 0},
      {"svg PUBLIC>", "svg", "-", "-", "svg PUBLIC", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    readFrom(c.input);
    // The counter belongs to the document and keeps growing across rows, so each row compares
    // against its own starting value.
    uint32_t warnings = doc->warningTotal;
    DocNode* node = scanDoctypeDeclaration(doc);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(doc->warningTotal, warnings);
    EXPECT_EQ(node->kind, NODE_DOCTYPE);
    EXPECT_STREQ(node->tagName, c.name);
    EXPECT_EQ(attrValue(node, "PUBLIC"), c.publicId);
    EXPECT_EQ(attrValue(node, "SYSTEM"), c.systemId);
    EXPECT_LE(countAttributes(node, "PUBLIC"), 1);
    EXPECT_EQ(textOf(node), c.text);
    // Only an internal subset gives the node a child, and no input in this table has one.
    EXPECT_EQ(node->firstChild, nullptr);
    // Reading one more character shows where the scanner stopped: the ">" has been consumed and
    // nothing after it, not even a line break.
    uint32_t after = readChar(reader);
    EXPECT_EQ(after, c.next ? uint32_t(c.next) : END_OF_INPUT);
    // The scanned node is not linked into the tree, so releasing the root would not reach it.
    releaseNodes(doc, node);
    // The document must stop referring to the reader before it is released. Setting the member to
    // null afterwards keeps TearDown from releasing it again.
    doc->activeReader = nullptr;
    releaseReader(reader);
    reader = nullptr;
  }
}

// Walks the attribute list directly, because attrValue() would show just the first of the two
// SYSTEM entries expected here.
TEST_F(VersionTest, QuotedStringKeepsItsQuoteAndLaterStringsAreSystem) {
  readFrom("html PUBLIC '-//W3C//DTD HTML 4.01//EN' \"one.dtd\" 'two.dtd'>");
  DocNode* node = scanDoctypeDeclaration(doc);
  ASSERT_NE(node, nullptr);
  NodeAttr* a = node->attrList;
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->attrName, "PUBLIC");
  // The quote is stored per attribute, so a single-quoted PUBLIC and a double-quoted SYSTEM can
  // stand in the same declaration.
  EXPECT_EQ(a->quoteChar, '\'');
  ASSERT_NE(a->next, nullptr);
  EXPECT_STREQ(a->next->attrName, "SYSTEM");
  EXPECT_STREQ(a->next->value, "one.dtd");
  EXPECT_EQ(a->next->quoteChar, '"');
  ASSERT_NE(a->next->next, nullptr);
  // Once PUBLIC has its string, further strings become SYSTEM even without a keyword, and a
  // surplus one is kept as another entry instead of being dropped.
  EXPECT_STREQ(a->next->next->attrName, "SYSTEM");
  EXPECT_STREQ(a->next->next->value, "two.dtd");
  releaseNodes(doc, node);
}

// A missing closing quote must not turn the head of the page into part of
// the declaration: in HTML the ">" ends it, with a warning; XML keeps ">" in
// a literal, where it is allowed.
TEST_F(VersionTest, GreaterThanEndsAnUnclosedIdentifierInHtml) {
  // The second literal follows the first with no space between and lacks its closing quote. The
  // next quote in the text comes after the title's T.
  const char* input =
      "HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\"\"loose.dtd>\n<TITLE>T\">";
  for (bool xml : {false, true}) {
    SCOPED_TRACE(xml ? "xml" : "html");
    optionSetBool(doc, OPT_INPUT_XML, xml);
    readFrom(input);
    const uint32_t warnings = doc->warningTotal;
    DocNode* node = scanDoctypeDeclaration(doc);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(attrValue(node, "PUBLIC"), "-//W3C//DTD HTML 4.0 Transitional//EN");
    if (xml) {
      // In XML the literal runs on past the line break to the quote after T. The final ">" then
      // closes the declaration, so nothing is left to read.
      EXPECT_EQ(readChar(reader), END_OF_INPUT);
    } else {
      EXPECT_EQ(attrValue(node, "SYSTEM"), "loose.dtd");
      EXPECT_EQ(doc->warningTotal, warnings + 1);
      // In HTML the first ">" ends both the literal and the declaration, so the line break and the
      // title remain for the page.
      EXPECT_EQ(readChar(reader), uint32_t('\n'));
    }
    releaseNodes(doc, node);
    doc->activeReader = nullptr;
    releaseReader(reader);
    reader = nullptr;
  }
}

// The two inputs differ only in the space before the bracket, so "[" has to end the root name by
// itself. The ">" closing the ENTITY line must not end the doctype.
TEST_F(VersionTest, InternalSubsetBecomesATextChild) {
  for (const char* input : {"html [\n<!ENTITY e \"x\">\n]>", "html[\n<!ENTITY e \"x\">\n]>"}) {
    SCOPED_TRACE(input);
    readFrom(input);
    DocNode* node = scanDoctypeDeclaration(doc);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->tagName, "html");
    ASSERT_NE(node->firstChild, nullptr);
    // First and last child being the same node means there is exactly one child.
    EXPECT_EQ(node->firstChild, node->lastChild);
    EXPECT_EQ(node->firstChild->kind, NODE_TEXT);
    // The text excludes the brackets but keeps its line breaks, unlike the white space in the
    // declaration itself.
    EXPECT_EQ(textOf(node->firstChild), "\n<!ENTITY e \"x\">\n");
    EXPECT_TRUE(checkTreeIntegrity(node));
    releaseNodes(doc, node);
    doc->activeReader = nullptr;
    releaseReader(reader);
    reader = nullptr;
  }
}

// With OPT_FIX_URI on, the space in the identifier is escaped as %20 and the change is reported
// with a warning.
TEST_F(VersionTest, SystemIdentifierIsCheckedAsAUrl) {
  optionSetBool(doc, OPT_FIX_URI, true);
  readFrom("html SYSTEM \"a b.dtd\">");
  uint32_t warnings = doc->warningTotal;
  DocNode* node = scanDoctypeDeclaration(doc);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(attrValue(node, "SYSTEM"), "a%20b.dtd");
  EXPECT_GT(doc->warningTotal, warnings);
  releaseNodes(doc, node);
}

// Each input lacks something required: a name, a name that starts with a letter, a closing quote,
// or the final ">". The caller gets null and must not expect a partial node.
TEST_F(VersionTest, MalformedDeclarationsAreDropped) {
  for (const char* input : {">", " >", "1html>", "html PUBLIC \"-//W3C//DTD", "html", ""}) {
    SCOPED_TRACE(input);
    readFrom(input);
    uint32_t warnings = doc->warningTotal;
    EXPECT_EQ(scanDoctypeDeclaration(doc), nullptr);
    EXPECT_EQ(doc->warningTotal, warnings + 1);  // message 35, once
    doc->activeReader = nullptr;
    releaseReader(reader);
    reader = nullptr;
  }
}

// --- The declared version -------------------------------------------------

TEST_F(VersionTest, DeclaredVersionFromThePublicIdentifier) {
  // declaredVersionOfDoctype() does more than return a version. It rewrites a recognised PUBLIC
  // value to its standard spelling, so a lower-case 4.01 identifier comes back in its usual case
  // and "DTD HTML" becomes "DTD HTML 2.0". An XHTML identifier also switches on XHTML and XML
  // output and marks the input as XHTML.
  struct {
    const char* publicId;  // null: no PUBLIC attribute
    uint32_t version;
    const char* after;
    bool xhtml;
  } cases[] = {
      {"-//w3c//dtd html 4.01 transitional//en", V_HTML401_TRANSITIONAL,
       "-//W3C//DTD HTML 4.01 Transitional//EN", false},
      {"-//IETF//DTD HTML//EN", V_HTML20, "-//IETF//DTD HTML 2.0//EN", false},
      {"-//W3C//DTD XHTML 1.0 Strict//EN", V_XHTML10_STRICT, "-//W3C//DTD XHTML 1.0 Strict//EN",
       true},
      // Not ours: the user's identifier stays as written.
      {"-//Acme//DTD Widgets 1.0//EN", 0, "-//Acme//DTD Widgets 1.0//EN", false},
      {nullptr, V_HTML5, "-", false},  // "<!DOCTYPE html>"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.publicId ? c.publicId : "none");
    // An XHTML row turns these on and nothing turns them off again, so without the reset the rows
    // after it would see them as true.
    optionSetBool(doc, OPT_OUTPUT_XML, false);
    optionSetBool(doc, OPT_OUTPUT_XHTML, false);
    scanner()->xhtmlInput = false;
    DocNode* doctype = buildDocument("html", c.publicId, nullptr);
    // Has to run before the checks below, which look at what it changed in the doctype, the
    // options and the scanner.
    EXPECT_EQ(declaredVersionOfDoctype(doc, doctype), c.version);
    EXPECT_EQ(attrValue(doctype, "PUBLIC"), c.after);
    EXPECT_EQ(optionGetBool(doc, OPT_OUTPUT_XHTML), c.xhtml);
    EXPECT_EQ(optionGetBool(doc, OPT_OUTPUT_XML), c.xhtml);
    EXPECT_EQ(scanner()->xhtmlInput, c.xhtml);
    releaseNodes(doc, &doc->root);
  }
}

// --- Writing the doctype ----------------------------------------------------

namespace {

// One row for the HTML and XHTML repair tables: mode, mask and declared version going in, the
// doctype found in the input, then the doctype and chosen version expected after the repair.
struct RepairCase {
  const char* what;
  int mode;
  uint32_t versions;
  uint32_t declared;
  const char* rootName;  // null: no doctype in the input
  const char* publicId;
  const char* systemId;
  // Expected: "-" for no doctype (or no attribute), "(none)" for no value.
  const char* expectName;
  const char* expectPublic;
  const char* expectSystem;
  // Expected chosenVersion. It is set even when the doctype is omitted, and is 0 when no known
  // version applies.
  uint32_t chosen;
};

}  // namespace

// Runs repairHtmlDoctype() over every doctype mode and checks the resulting node, its position and
// the recorded version.
TEST_F(VersionTest, RepairsTheDoctypeForHtmlOutput) {
  const char* t401 = "-//W3C//DTD HTML 4.01 Transitional//EN";
  const char* f401 = "-//W3C//DTD HTML 4.01 Frameset//EN";
  const char* s401 = "-//W3C//DTD HTML 4.01//EN";
  const char* h32 = "-//W3C//DTD HTML 3.2//EN";
  // In auto mode the declared doctype stays while its bit is in the mask. With 0xE490 only
  // frameset versions remain, so a declared 4.01 Transitional gives way to 4.01 Frameset. A system
  // identifier is written only where the input had one; HTML 2.0 has none to offer, so the
  // attribute stays without a value. Purely proprietary content, 0xE000, leaves the doctype
  // untouched and records 0.
  const RepairCase cases[] = {
      {"auto keeps a doctype the content satisfies", DOCTYPE_AUTO, 0xFFFF, V_HTML401_TRANSITIONAL,
       "html", t401, kLooseSystem, "html", t401, kLooseSystem, V_HTML401_TRANSITIONAL},
      {"auto replaces a contradicted doctype, keeping a system id", DOCTYPE_AUTO, 0xE490,
       V_HTML401_TRANSITIONAL, "html", t401, kLooseSystem, "html", f401, kFramesetSystem,
       V_HTML401_FRAMESET},
      {"auto adds no system id the input lacked", DOCTYPE_AUTO, 0xE490, V_HTML401_TRANSITIONAL,
       "html", t401, nullptr, "html", f401, "-", V_HTML401_FRAMESET},
      {"auto creates a missing doctype", DOCTYPE_AUTO, 0xFFFF, 0, nullptr, nullptr, nullptr, "html",
       h32, "-", V_HTML32},
      {"auto lowers the root name", DOCTYPE_AUTO, 0xFFFF, 0, "HTML", h32, nullptr, "html", h32, "-",
       V_HTML32},
      {"auto does not keep declared XHTML for HTML input", DOCTYPE_AUTO, 0xFFFF, V_XHTML10_STRICT,
       "html", "-//W3C//DTD XHTML 1.0 Strict//EN", "x.dtd", "html", s401, kStrictSystem,
       V_HTML401_STRICT},
      // Content narrowed to XHTML (by xmlns or xml:lang) still gets an HTML DTD.
      {"XHTML 1.0 Strict content gets HTML 4.01 Strict", DOCTYPE_AUTO, 0xE100, 0, nullptr, nullptr,
       nullptr, "html", s401, "-", V_HTML401_STRICT},
      {"XHTML 1.0 Transitional content gets HTML 4.01 Transitional", DOCTYPE_AUTO, 0xE200, 0,
       "html", "-//W3C//DTD XHTML 1.0 Transitional//EN", "x.dtd", "html", t401, kLooseSystem,
       V_HTML401_TRANSITIONAL},
      {"XHTML 1.0 Frameset content gets HTML 4.01 Frameset", DOCTYPE_AUTO, 0xE400, 0, nullptr,
       nullptr, nullptr, "html", f401, "-", V_HTML401_FRAMESET},
      {"XHTML 1.1 content gets HTML 4.01 Strict", DOCTYPE_AUTO, 0xE800, 0, nullptr, nullptr,
       nullptr, "html", s401, "-", V_HTML401_STRICT},
      {"HTML 2.0 leaves the system id without value", DOCTYPE_AUTO, 0xE001, 0, "html",
       "-//IETF//DTD HTML//EN", "old.dtd", "html", "-//IETF//DTD HTML 2.0//EN", "(none)", V_HTML20},
      {"auto with proprietary content leaves the doctype", DOCTYPE_AUTO, 0xE000,
       V_HTML401_TRANSITIONAL, "html", t401, nullptr, "html", t401, "-", 0},
      {"omit drops the doctype", DOCTYPE_OMIT, 0xFFFF, V_HTML401_TRANSITIONAL, "html", t401,
       nullptr, "-", "-", "-", V_HTML401_STRICT},
      {"strict replaces the doctype", DOCTYPE_STRICT, 0xFFFF, V_HTML32, "HTML", h32, "x.dtd",
       "html", s401, kStrictSystem, V_HTML401_STRICT},
      {"transitional creates one", DOCTYPE_TRANSITIONAL, 0xFFFF, 0, nullptr, nullptr, nullptr,
       "html", t401, "-", V_HTML401_TRANSITIONAL},
      {"user changes nothing", DOCTYPE_USER, 0xFFFF, 0, "html", "-//Acme//DTD X//EN", "x.dtd",
       "html", "-//Acme//DTD X//EN", "x.dtd", 0},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.what);
    optionSetInt(doc, OPT_DOCTYPE_MODE, c.mode);
    scanner()->versions = c.versions;
    scanner()->declaredVersion = c.declared;
    // No row expects this value, so a repair that forgets to write chosenVersion fails even in
    // rows that expect 0.
    scanner()->chosenVersion = 0xDEAD;
    buildDocument(c.rootName, c.publicId, c.systemId);
    repairHtmlDoctype(doc);
    // Repair inserts, replaces or removes a node directly under the root, so parent and sibling
    // links are checked before the nodes are looked at.
    EXPECT_TRUE(checkTreeIntegrity(&doc->root));
    DocNode* doctype = locateDoctype(doc);
    if (std::strcmp(c.expectName, "-") == 0) {
      EXPECT_EQ(doctype, nullptr);
    } else {
      ASSERT_NE(doctype, nullptr);
      EXPECT_STREQ(doctype->tagName, c.expectName);
      EXPECT_EQ(doctype->next, locateHtml(doc));  // stands right before html
      EXPECT_EQ(attrValue(doctype, "PUBLIC"), c.expectPublic);
      EXPECT_EQ(attrValue(doctype, "SYSTEM"), c.expectSystem);
      EXPECT_LE(countAttributes(doctype, "PUBLIC"), 1);
      EXPECT_LE(countAttributes(doctype, "SYSTEM"), 1);
    }
    EXPECT_EQ(scanner()->chosenVersion, c.chosen);
    releaseNodes(doc, &doc->root);
  }
}

// Covers user mode with an identifier configured, whereas the table above runs it with none and
// expects no change.
TEST_F(VersionTest, HtmlRepairInUserModeWritesTheUsersIdentifier) {
  const char* acme = "-//Acme//DTD Widgets//EN";
  // An identifier the engine does not know records 0 and takes the old system identifier away with
  // it. A known one brings its matching system identifier and records its version. When the input
  // already has the configured identifier, even a non-standard "own.dtd" is kept.
  struct {
    const char* what;
    const char* userId;
    const char* rootName;  // null: no doctype in the input
    const char* publicId;
    const char* systemId;
    const char* expectPublic;
    const char* expectSystem;
    uint32_t chosen;
  } cases[] = {
      {"replaces the input's identifier, dropping its system id", acme, "HTML",
       "-//W3C//DTD HTML 4.01//EN", kStrictSystem, acme, "-", 0},
      {"a known identifier brings its own system id", "-//W3C//DTD HTML 4.01 Transitional//EN",
       "html", "-//W3C//DTD HTML 4.01//EN", kStrictSystem, "-//W3C//DTD HTML 4.01 Transitional//EN",
       kLooseSystem, V_HTML401_TRANSITIONAL},
      {"creates a doctype when there is none", acme, nullptr, nullptr, nullptr, acme, "-", 0},
      {"the same identifier leaves the doctype alone", "-//W3C//DTD HTML 4.01//EN", "HTML",
       "-//W3C//DTD HTML 4.01//EN", "own.dtd", "-//W3C//DTD HTML 4.01//EN", "own.dtd",
       V_HTML401_STRICT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    optionSetString(doc, OPT_DOCTYPE, c.userId);
    // Set after the string, so user mode is what applies when the repair runs.
    optionSetInt(doc, OPT_DOCTYPE_MODE, DOCTYPE_USER);
    scanner()->chosenVersion = 0xDEAD;
    buildDocument(c.rootName, c.publicId, c.systemId);
    repairHtmlDoctype(doc);
    EXPECT_TRUE(checkTreeIntegrity(&doc->root));
    DocNode* doctype = locateDoctype(doc);
    ASSERT_NE(doctype, nullptr);
    EXPECT_EQ(doctype->next, locateHtml(doc));
    EXPECT_EQ(attrValue(doctype, "PUBLIC"), c.expectPublic);
    EXPECT_EQ(attrValue(doctype, "SYSTEM"), c.expectSystem);
    EXPECT_LE(countAttributes(doctype, "PUBLIC"), 1);
    EXPECT_EQ(scanner()->chosenVersion, c.chosen);
    releaseNodes(doc, &doc->root);
  }
}

// The tree does have an html element to insert before, so the missing doctype here is due to the
// XML output option and not to a missing place for it.
TEST_F(VersionTest, HtmlRepairAddsNothingForXmlOutput) {
  optionSetBool(doc, OPT_OUTPUT_XML, true);
  buildDocument(nullptr, nullptr, nullptr);
  repairHtmlDoctype(doc);
  EXPECT_EQ(locateDoctype(doc), nullptr);
}

// Same pattern as the HTML table, but for repairXhtmlDoctype(), which supplies a system identifier
// in every row that ends with a doctype, whether or not the input had one.
TEST_F(VersionTest, RepairsTheDoctypeForXhtmlOutput) {
  const char* x10s = "-//W3C//DTD XHTML 1.0 Strict//EN";
  const char* x10t = "-//W3C//DTD XHTML 1.0 Transitional//EN";
  const char* x10f = "-//W3C//DTD XHTML 1.0 Frameset//EN";
  const char* x11 = "-//W3C//DTD XHTML 1.1//EN";
  const char* basic = "-//W3C//DTD XHTML Basic 1.0//EN";
  const char* x10sSys = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd";
  const char* x10tSys = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd";
  const char* x10fSys = "http://www.w3.org/TR/xhtml1/DTD/xhtml1-frameset.dtd";
  const char* x11Sys = "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd";
  const char* basicSys = "http://www.w3.org/TR/xhtml-basic/xhtml-basic10.dtd";
  // The mask picks the flavour: 0xFFFF still allows strict, 0xE248 leaves only transitional
  // versions, and 0xF800 leaves XHTML 1.1 and Basic, of which 1.1 wins. Strict mode writes the
  // strict doctype even for 0xE490, where the content fits frameset only. Unlike HTML repair, auto
  // mode removes the doctype of purely proprietary content.
  const RepairCase cases[] = {
      {"auto: strict when strict is possible", DOCTYPE_AUTO, 0xFFFF, 0, nullptr, nullptr, nullptr,
       "html", x10s, x10sSys, V_XHTML10_STRICT},
      {"auto: frameset content", DOCTYPE_AUTO, 0xE490, 0, "HTML", nullptr, nullptr, "html", x10f,
       x10fSys, V_XHTML10_FRAMESET},
      {"auto: transitional content", DOCTYPE_AUTO, 0xE248, 0, "html", x10s, x10sSys, "html", x10t,
       x10tSys, V_XHTML10_TRANSITIONAL},
      {"auto keeps declared XHTML 1.1, adding its system id", DOCTYPE_AUTO, 0xFFFF, V_XHTML11,
       "html", x11, nullptr, "html", x11, x11Sys, V_XHTML11},
      {"auto: only XHTML 1.1 and Basic possible", DOCTYPE_AUTO, 0xF800, 0, "html", x10s, x10sSys,
       "html", x11, x11Sys, V_XHTML11},
      {"auto keeps declared Basic", DOCTYPE_AUTO, 0xFFFF, V_XHTML_BASIC10, "html", basic, nullptr,
       "html", basic, basicSys, V_XHTML_BASIC10},
      // The declared doctype was lost during repair: the new one must still name XHTML 1.1.
      {"auto recreates a lost declared XHTML 1.1", DOCTYPE_AUTO, 0xFFFF, V_XHTML11, nullptr,
       nullptr, nullptr, "html", x11, x11Sys, V_XHTML11},
      {"auto drops the doctype of proprietary content", DOCTYPE_AUTO, 0xE000, 0, "html", x10s,
       nullptr, "-", "-", "-", 0},
      {"strict", DOCTYPE_STRICT, 0xE490, 0, "html", x10f, x10fSys, "html", x10s, x10sSys,
       V_XHTML10_STRICT},
      {"transitional", DOCTYPE_TRANSITIONAL, 0xFFFF, 0, nullptr, nullptr, nullptr, "html", x10t,
       x10tSys, V_XHTML10_TRANSITIONAL},
      {"omit", DOCTYPE_OMIT, 0xFFFF, V_XHTML11, "html", x11, nullptr, "-", "-", "-", V_XHTML11},
  };
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.what);
    optionSetInt(doc, OPT_DOCTYPE_MODE, c.mode);
    scanner()->versions = c.versions;
    scanner()->declaredVersion = c.declared;
    scanner()->chosenVersion = 0xDEAD;
    buildDocument(c.rootName, c.publicId, c.systemId);
    repairXhtmlDoctype(doc);
    EXPECT_TRUE(checkTreeIntegrity(&doc->root));
    DocNode* doctype = locateDoctype(doc);
    if (std::strcmp(c.expectName, "-") == 0) {
      EXPECT_EQ(doctype, nullptr);
    } else {
      ASSERT_NE(doctype, nullptr);
      EXPECT_STREQ(doctype->tagName, c.expectName);
      EXPECT_EQ(doctype->next, locateHtml(doc));
      EXPECT_EQ(attrValue(doctype, "PUBLIC"), c.expectPublic);
      EXPECT_EQ(attrValue(doctype, "SYSTEM"), c.expectSystem);
      EXPECT_LE(countAttributes(doctype, "PUBLIC"), 1);
      EXPECT_LE(countAttributes(doctype, "SYSTEM"), 1);
    }
    // In the omit row the doctype is gone, yet the declared XHTML 1.1 is still recorded as the
    // chosen version.
    EXPECT_EQ(scanner()->chosenVersion, c.chosen);
    releaseNodes(doc, &doc->root);
  }
}

// Runs the repair twice on one tree: first with user mode but no identifier configured, then with
// one that replaces the identifier already there.
TEST_F(VersionTest, XhtmlRepairInUserMode) {
  optionSetInt(doc, OPT_DOCTYPE_MODE, DOCTYPE_USER);
  buildDocument("html", "-//W3C//DTD XHTML 1.0 Strict//EN", "x.dtd");
  repairXhtmlDoctype(doc);  // no doctype string: unchanged
  DocNode* doctype = locateDoctype(doc);
  ASSERT_NE(doctype, nullptr);
  EXPECT_EQ(attrValue(doctype, "PUBLIC"), "-//W3C//DTD XHTML 1.0 Strict//EN");
  EXPECT_EQ(attrValue(doctype, "SYSTEM"), "x.dtd");

  optionSetString(doc, OPT_DOCTYPE, "-//Acme//DTD Widgets//EN");
  optionSetInt(doc, OPT_DOCTYPE_MODE, DOCTYPE_USER);
  repairXhtmlDoctype(doc);
  // Looked up again, because the repair may have replaced the node the earlier pointer refers to.
  doctype = locateDoctype(doc);
  ASSERT_NE(doctype, nullptr);
  EXPECT_EQ(attrValue(doctype, "PUBLIC"), "-//Acme//DTD Widgets//EN");
  EXPECT_EQ(attrValue(doctype, "SYSTEM"), "");
}

// A doctype is placed in front of the html element. With only a text node under the root there is
// no such place, so both repairs have to cope with finding none and leave the tree without a
// doctype.
TEST_F(VersionTest, RepairWithoutHtmlElementDoesNothing) {
  for (int mode : {DOCTYPE_AUTO, DOCTYPE_STRICT, DOCTYPE_TRANSITIONAL}) {
    optionSetInt(doc, OPT_DOCTYPE_MODE, mode);
    appendChild(&doc->root, makeTextNodeFromString(doc, "just text"));
    repairHtmlDoctype(doc);
    repairXhtmlDoctype(doc);
    EXPECT_EQ(locateDoctype(doc), nullptr);
    // Calls the insertion helper directly: it reports the missing html element by returning null.
    EXPECT_EQ(newDoctypeBeforeHtml(doc), nullptr);
    releaseNodes(doc, &doc->root);
  }
}

// --- XML declaration ---------------------------------------------------------

TEST_F(VersionTest, EnsuresAnXmlDeclaration) {
  // Empty document: the declaration becomes the only child.
  optionSetInt(doc, OPT_OUTPUT_ENCODING, ENC_UTF8);
  ensureXmlDeclaration(doc);
  DocNode* decl = doc->root.firstChild;
  ASSERT_NE(decl, nullptr);
  EXPECT_EQ(decl->kind, NODE_XMLDECL);
  EXPECT_EQ(doc->root.lastChild, decl);
  EXPECT_EQ(attrValue(decl, "version"), "1.0");
  EXPECT_EQ(attrValue(decl, "encoding"), "-");  // UTF-8 needs none

  // Running again adds nothing.
  ensureXmlDeclaration(doc);
  // The same node is still first and has no sibling, so the second call recognised the existing
  // declaration instead of adding another.
  EXPECT_EQ(doc->root.firstChild, decl);
  EXPECT_EQ(decl->next, nullptr);
  EXPECT_EQ(countAttributes(decl, "version"), 1);
  releaseNodes(doc, &doc->root);

  // Before existing content, naming a non-UTF-8 encoding.
  optionSetInt(doc, OPT_OUTPUT_ENCODING, ENC_LATIN1);
  buildDocument(nullptr, nullptr, nullptr);
  ensureXmlDeclaration(doc);
  decl = doc->root.firstChild;
  ASSERT_NE(decl, nullptr);
  EXPECT_EQ(decl->kind, NODE_XMLDECL);
  // The declaration has to come before everything else, so it becomes the root's first child and
  // pushes html to second place.
  EXPECT_EQ(decl->next, locateHtml(doc));
  EXPECT_EQ(attrValue(decl, "encoding"), "iso-8859-1");
  EXPECT_EQ(attrValue(decl, "version"), "1.0");
  EXPECT_TRUE(checkTreeIntegrity(&doc->root));
  releaseNodes(doc, &doc->root);

  // An existing declaration keeps its own values.
  DocNode* own = makeNode(doc);
  own->kind = NODE_XMLDECL;
  appendAttribute(own, makeAttributeWithValue(doc, "version", "1.1", '"'));
  appendAttribute(own, makeAttributeWithValue(doc, "encoding", "utf-16", '"'));
  appendChild(&doc->root, own);
  // OPT_OUTPUT_ENCODING is still Latin-1 from the step above, so keeping "utf-16" shows that
  // existing values win over the option.
  ensureXmlDeclaration(doc);
  EXPECT_EQ(doc->root.firstChild, own);
  EXPECT_EQ(own->next, nullptr);
  EXPECT_EQ(attrValue(own, "version"), "1.1");
  EXPECT_EQ(attrValue(own, "encoding"), "utf-16");
}

// --- Through the parser -------------------------------------------------------

namespace {

// Parses `input` as a whole document with the Document's current options.
void parseText(Document* doc, const char* input) {
  vemo_test::parseString(doc, input, ENC_UTF8);
}

}  // namespace

// Takes a lower-case identifier from parsing through to repair. Parsing already puts the
// identifier into its standard spelling but leaves the root name as "HTML".
TEST_F(VersionTest, ParsedDoctypeIsRecognisedInAnyCase) {
  parseText(doc,
            "<!doctype HTML public \"-//w3c//dtd html 4.01 transitional//en\">\n"
            "<html><head><title>t</title></head><body><p>x</p></body></html>\n");
  DocNode* doctype = locateDoctype(doc);
  ASSERT_NE(doctype, nullptr);
  EXPECT_STREQ(doctype->tagName, "HTML");
  EXPECT_EQ(attrValue(doctype, "PUBLIC"), "-//W3C//DTD HTML 4.01 Transitional//EN");
  EXPECT_EQ(scanner()->declaredVersion, uint32_t(V_HTML401_TRANSITIONAL));
  EXPECT_FALSE(optionGetBool(doc, OPT_OUTPUT_XHTML));

  // The content fits, so the doctype stays as written.
  repairDocument(doc);
  doctype = locateDoctype(doc);
  ASSERT_NE(doctype, nullptr);
  EXPECT_EQ(attrValue(doctype, "PUBLIC"), "-//W3C//DTD HTML 4.01 Transitional//EN");
  // Inference alone could prefer another version for such simple content; the declared one is
  // recorded because the content does not rule it out.
  EXPECT_EQ(scanner()->chosenVersion, uint32_t(V_HTML401_TRANSITIONAL));
}

// Shows that parsing alone, without repairDocument(), applies the side effects of an XHTML doctype
// to the options.
TEST_F(VersionTest, ParsedXhtmlDoctypeTurnsOnXhtmlOutput) {
  parseText(doc,
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
            "<html><head><title>t</title></head><body><p>x</p></body></html>\n");
  EXPECT_EQ(scanner()->declaredVersion, uint32_t(V_XHTML10_STRICT));
  EXPECT_TRUE(scanner()->xhtmlInput);
  EXPECT_TRUE(optionGetBool(doc, OPT_OUTPUT_XHTML));
  EXPECT_TRUE(optionGetBool(doc, OPT_OUTPUT_XML));
}

// The frameset rules out the declared Transitional version, so the doctype is replaced. Its root
// name becomes lower case, and because the input had a system identifier, the Frameset one is
// written.
TEST_F(VersionTest, ParsedFramesetContentReplacesTheDeclaredDoctype) {
  parseText(doc,
            "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
            "\"http://www.w3.org/TR/html4/loose.dtd\">\n"
            "<html><head><title>t</title></head>"
            "<frameset cols=\"50%,50%\"><frame src=\"a.html\"><frame src=\"b.html\"></frameset>"
            "</html>\n");
  repairDocument(doc);
  DocNode* doctype = locateDoctype(doc);
  ASSERT_NE(doctype, nullptr);
  EXPECT_STREQ(doctype->tagName, "html");
  EXPECT_EQ(attrValue(doctype, "PUBLIC"), "-//W3C//DTD HTML 4.01 Frameset//EN");
  EXPECT_EQ(attrValue(doctype, "SYSTEM"), kFramesetSystem);
  EXPECT_EQ(scanner()->chosenVersion, uint32_t(V_HTML401_FRAMESET));
}

// Covers an XHTML doctype combined with a request for HTML output. The input is still recognised
// as XHTML, but the output options must stay off and the doctype must become an HTML one.
TEST_F(VersionTest, XhtmlConvertedToHtmlGetsAnHtmlDoctype) {
  // The u element decides between the variants: it is not allowed in strict versions, so those
  // rows end as HTML 4.01 Transitional, while the plain paragraph gives HTML 4.01 Strict, even
  // from XHTML 1.1.
  struct {
    const char* publicId;
    const char* htmlTag;  // the doctype alone must do when there is no xmlns
    const char* content;
    const char* expected;
  } cases[] = {
      {"-//W3C//DTD XHTML 1.0 Strict//EN", "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
       "<p>x</p>", "-//W3C//DTD HTML 4.01//EN"},
      {"-//W3C//DTD XHTML 1.0 Transitional//EN", "<html xmlns=\"http://www.w3.org/1999/xhtml\">",
       "<p>x <u>y</u></p>", "-//W3C//DTD HTML 4.01 Transitional//EN"},
      {"-//W3C//DTD XHTML 1.1//EN", "<html xmlns=\"http://www.w3.org/1999/xhtml\">", "<p>x</p>",
       "-//W3C//DTD HTML 4.01//EN"},
      {"-//W3C//DTD XHTML 1.0 Strict//EN", "<html>", "<p>x</p>", "-//W3C//DTD HTML 4.01//EN"},
      {"-//W3C//DTD XHTML 1.0 Transitional//EN", "<html lang=\"en\">", "<p>x <u>y</u></p>",
       "-//W3C//DTD HTML 4.01 Transitional//EN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.publicId) + " " + c.htmlTag);
    // Set for each row before parsing, because the parser consults these when it meets the XHTML
    // doctype and OPT_OUTPUT_HTML is what keeps the other two from being switched on.
    optionSetBool(doc, OPT_OUTPUT_HTML, true);
    optionSetBool(doc, OPT_OUTPUT_XHTML, false);
    optionSetBool(doc, OPT_OUTPUT_XML, false);
    std::string input = std::string("<!DOCTYPE html PUBLIC \"") + c.publicId + "\">\n" + c.htmlTag +
                        "<head><title>t</title></head><body>" + c.content + "</body></html>\n";
    parseText(doc, input.c_str());
    EXPECT_TRUE(scanner()->xhtmlInput);
    EXPECT_FALSE(optionGetBool(doc, OPT_OUTPUT_XHTML));
    EXPECT_FALSE(optionGetBool(doc, OPT_OUTPUT_XML));
    repairDocument(doc);
    DocNode* doctype = locateDoctype(doc);
    ASSERT_NE(doctype, nullptr);
    EXPECT_EQ(attrValue(doctype, "PUBLIC"), c.expected);
    EXPECT_EQ(attrValue(doctype, "SYSTEM"), "-");  // the XHTML one is gone with its doctype
  }
}

// An empty declaration must leave no node in the tree and must not stop the rest of the page from
// being parsed. The warning count is a lower bound, leaving room for further messages from the
// same parse.
TEST_F(VersionTest, ParsedMalformedDoctypeIsReportedAndDropped) {
  parseText(doc, "<!DOCTYPE>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n");
  EXPECT_EQ(locateDoctype(doc), nullptr);
  EXPECT_GE(doc->warningTotal, 1u);
}
