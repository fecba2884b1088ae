// The whole-document repairs: the declared charset, anchor names and ids,
// the XHTML namespace, language attributes and the generator meta element,
// seen in the repaired tree, in the messages and in the printed output.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clean/clean.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "print/print_support.h"

using namespace vemo::engine;

namespace {

// Put before most inputs, so that the repairs work on a document that declares a version with
// name, id and lang.
const char* const HTML401 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
// For the tests that need a version in which the a element has no name attribute and there is no
// lang.
const char* const XHTML11 =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
    "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";

enum class Output { Html, Xhtml };

// Gives an options callback for PrintFixture. The lambda captures by value, so it stays usable
// after setup has returned. By default both encodings are UTF-8 and the generator mark and
// accessibility checks are off.
auto setup(Output output, int encoding = ENC_UTF8, bool mark = false, int access = 0) {
  return [=](Document* doc) {
    optionSetBool(doc, OPT_VEMO_MARK, mark);
    optionSetInt(doc, OPT_INPUT_ENCODING, ENC_UTF8);
    optionSetInt(doc, OPT_OUTPUT_ENCODING, encoding);
    optionSetInt(doc, OPT_ACCESSIBILITY_CHECK, access);
    // Both output options are written, one true and one false, so no test leans on their defaults.
    optionSetBool(doc, OPT_OUTPUT_XHTML, output == Output::Xhtml);
    optionSetBool(doc, OPT_OUTPUT_HTML, output == Output::Html);
  };
}

// The first element with the tag, in document order.
DocNode* findElement(Document* doc, int tagId, int skip = 0) {
  DocNode* node = doc->root.firstChild;
  while (node) {
    // skip is lowered only when the tag matches, since the left side is tested first. With skip 1
    // the first match compares 1 with 0 and leaves 0, and the second match is returned.
    if (nodeHasTagId(node, tagId) && skip-- == 0) return node;
    if (node->firstChild) {
      node = node->firstChild;
      continue;
    }
    while (node && !node->next) node = node->parent;
    // After the climb node is either one with a next sibling or null, when no ancestor up to the
    // root had one. Null ends the search.
    if (node) node = node->next;
  }
  return nullptr;
}

// The attributes in list order, as name="value" (a bare name without value).
std::string attrsOf(const DocNode* node) {
  // A missing element becomes a text that no expected list equals, so the comparison fails with a
  // readable message instead of a crash.
  if (!node) return "<no element>";
  std::string text;
  for (const NodeAttr* a = node->attrList; a; a = a->next) {
    if (!text.empty()) text += ' ';
    text += a->attrName ? a->attrName : "?";
    // A null value prints the bare name, while an empty one prints name="", so the tests can tell
    // the two apart.
    if (a->value) text += std::string("=\"") + a->value + "\"";
  }
  return text;
}

// The warning lines, without their position prefix.
std::vector<std::string> warningsOf(const std::string& messages) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < messages.size()) {
    size_t end = messages.find('\n', start);
    // The last line may lack its newline. Its end is then the end of the text, and start moves
    // past that to finish the loop.
    if (end == std::string::npos) end = messages.size();
    std::string line = messages.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t at = line.find("Warning: ");
    if (at != std::string::npos) lines.push_back(line.substr(at));
    start = end + 1;
  }
  return lines;
}

// Parses and repairs without printing, so the caller can look at the tree and messages in f. The
// options run as part of the parse.
int repaired(PrintFixture& f, const std::string& input,
             const std::function<void(Document*)>& options) {
  f.parse(input, options);
  return repairDocument(f.doc);
}

// ----- charset meta

struct CharsetCase {
  const char* name;
  // Given both to the fixture and to the output encoding option, so the two agree.
  EncodingId encoding;
  const char* httpEquiv;  // none: a meta with a charset attribute holding content
  const char* content;
  const char* expected;
};

TEST(CharsetMeta, ContentTypeNamesTheOutputEncoding) {
  // The content value is split at semicolons, empty pieces are dropped and the rest joined with ";
  // ". In the row with spaces, leading blanks go but the one after "text/html" stays, giving
  // "text/html ; charset=utf-8; level=1". Only the first charset piece is replaced; without one
  // nothing changes, not even the spacing. A charset attribute that already names the encoding, in
  // another case or by an alias, keeps its spelling. Raw, ISO-2022 and, for the attribute, ASCII
  // output leave the value as it was.
  const CharsetCase cases[] = {
      {"utf8, lower-case http-equiv", ENC_UTF8, "content-type", "text/html;charset=iso-8859-1",
       "text/html; charset=utf-8"},
      {"latin1", ENC_LATIN1, "Content-Type", "text/html; charset=utf-8",
       "text/html; charset=iso-8859-1"},
      {"charset in any case, spaces and empty pieces", ENC_UTF8, "CONTENT-TYPE",
       "  text/html ;; \t CharSet = x ;level=1", "text/html ; charset=utf-8; level=1"},
      {"only the first charset piece", ENC_UTF8, "Content-Type", "charset=a;charset=b",
       "charset=utf-8; charset=b"},
      {"no charset piece: unchanged", ENC_UTF8, "Content-Type", "text/html; level=1",
       "text/html; level=1"},
      {"other http-equiv: unchanged", ENC_UTF8, "Refresh", "5;charset=x", "5;charset=x"},
      {"raw output: unchanged", ENC_RAW, "Content-Type", "text/html;charset=iso-8859-1",
       "text/html;charset=iso-8859-1"},
      {"iso2022 output: unchanged", ENC_ISO2022, "Content-Type", "text/html;charset=iso-8859-1",
       "text/html;charset=iso-8859-1"},
      {"charset attribute, latin1", ENC_LATIN1, nullptr, "utf-8", "iso-8859-1"},
      {"charset attribute, utf8", ENC_UTF8, nullptr, "ISO-8859-1", "utf-8"},
      {"charset attribute, win1252", ENC_WIN1252, nullptr, "utf-8", "windows-1252"},
      {"charset attribute already naming it", ENC_UTF8, nullptr, "UTF-8", "UTF-8"},
      {"charset attribute, an alias of it", ENC_LATIN1, nullptr, "latin1", "latin1"},
      {"charset attribute, ascii: unchanged", ENC_ASCII, nullptr, "utf-8", "utf-8"},
      {"charset attribute, raw: unchanged", ENC_RAW, nullptr, "utf-8", "utf-8"},
  };
  for (const CharsetCase& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFixture f(c.encoding);
    // A null httpEquiv selects the form with a charset attribute, and the lookup after the repair
    // picks the attribute to compare by the same test.
    const std::string meta = c.httpEquiv ? std::string("<meta http-equiv=\"") + c.httpEquiv +
                                               "\" content=\"" + c.content + "\">"
                                         : std::string("<meta charset=\"") + c.content + "\">";
    repaired(f, std::string(HTML401) + "<title>t</title>" + meta + "<p>x</p>",
             setup(Output::Html, c.encoding));
    DocNode* element = findElement(f.doc, TAG_META);
    ASSERT_NE(element, nullptr);
    const NodeAttr* content = findAttributeById(element, c.httpEquiv ? ATTR_CONTENT : ATTR_CHARSET);
    ASSERT_NE(content, nullptr);
    EXPECT_STREQ(content->value, c.expected);
  }
}

TEST(CharsetMeta, NoMetaIsAddedAndHeadIsFoundFromAnyNode) {
  PrintFixture f;
  repaired(f, std::string(HTML401) + "<title>t</title><p>x</p>", setup(Output::Html));
  // The repair corrects a charset meta that is there but does not create one.
  EXPECT_EQ(findElement(f.doc, TAG_META), nullptr);

  // Given a node that is not head, the routine finds head itself.
  PrintFixture g;
  // Only parsed, not repaired, so the meta still says charset=x when fixCharsetMeta is called by
  // hand.
  g.parse(std::string(HTML401) +
              "<title>t</title><meta http-equiv=Content-Type content=\"text/html; charset=x\">",
          setup(Output::Html));
  // Passes body on purpose: starting from there, the call must still reach the meta in head.
  fixCharsetMeta(g.doc, findElement(g.doc, TAG_BODY));
  EXPECT_STREQ(findAttributeById(findElement(g.doc, TAG_META), ATTR_CONTENT)->value,
               "text/html; charset=utf-8");
}

TEST(CharsetMeta, ValuelessAttributesAreLeftAlone) {
  PrintFixture f;
  // The first meta lacks the http-equiv value and the second the content value, so each null value
  // is met once. Both must come through unchanged and still without a value.
  repaired(f,
           std::string(HTML401) +
               "<title>t</title><meta http-equiv content=\"charset=x\">"
               "<meta http-equiv=Content-Type content>",
           setup(Output::Html));
  EXPECT_EQ(attrsOf(findElement(f.doc, TAG_META)), "http-equiv content=\"charset=x\"");
  EXPECT_EQ(attrsOf(findElement(f.doc, TAG_META, 1)), "http-equiv=\"Content-Type\" content");
}

// ----- anchors

struct AnchorCase {
  const char* input;  // one element inside the body's paragraph
  int tagId;
  const char* expected;
  const char* warning;  // empty when none
};

TEST(Anchors, NameAndIdAreReconciledInBothOutputs) {
  // Added attributes go to the end of the list, so the expected order shows which one was copied:
  // name="x" alone becomes name, then id. "1a" begins with a digit and cannot be an id, hence the
  // warning and no copy. Values are compared with case, so x and X are a mismatch, and both are
  // kept. A span gets no name from its id, and an a element with neither attribute gets neither.
  const AnchorCase cases[] = {
      {"<a name=\"x\">t</a>", TAG_A, "name=\"x\" id=\"x\"", ""},
      {"<a id=\"x\">t</a>", TAG_A, "id=\"x\" name=\"x\"", ""},
      {"<a name=\"1a\">t</a>", TAG_A, "name=\"1a\"",
       "Warning: <a> cannot copy name attribute to id"},
      {"<a name=\"x\" id=\"y\">t</a>", TAG_A, "name=\"x\" id=\"y\"",
       "Warning: <a> id and name attribute value mismatch"},
      {"<a name=\"x\" id=\"X\">t</a>", TAG_A, "name=\"x\" id=\"X\"",
       "Warning: <a> id and name attribute value mismatch"},
      {"<a name=\"x\" id=\"x\">t</a>", TAG_A, "name=\"x\" id=\"x\"", ""},
      {"<img src=\"i.png\" alt=\"a\" name=\"pic\">", TAG_IMG,
       "src=\"i.png\" alt=\"a\" name=\"pic\" id=\"pic\"", ""},
      {"<span id=\"s\">t</span>", TAG_SPAN, "id=\"s\"", ""},
      {"<a href=\"#x\">t</a>", TAG_A, "href=\"#x\"", ""},
  };
  // The expected attributes and warnings are the same for both outputs, so one table serves for
  // both.
  for (Output output : {Output::Html, Output::Xhtml}) {
    for (const AnchorCase& c : cases) {
      SCOPED_TRACE(std::string(c.input) + (output == Output::Html ? " html" : " xhtml"));
      PrintFixture f;
      repaired(f, std::string(HTML401) + "<title>t</title><p>" + c.input + "</p>", setup(output));
      EXPECT_EQ(attrsOf(findElement(f.doc, c.tagId)), c.expected);
      const std::vector<std::string> warnings = warningsOf(f.messages());
      // An empty expected text means no warnings at all. Otherwise the list must hold exactly this
      // one, so an extra warning also fails the test.
      if (*c.warning)
        EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
      else
        EXPECT_TRUE(warnings.empty()) << f.messages();
    }
  }
}

TEST(Anchors, MissingValuesCountAsMismatch) {
  PrintFixture f;
  repaired(f, std::string(HTML401) + "<title>t</title><p><a name id=\"y\">t</a></p>",
           setup(Output::Html));
  const std::vector<std::string> warnings = warningsOf(f.messages());
  // Searches the list instead of comparing it whole, because the name without a value may bring
  // warnings of its own.
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "Warning: <a> id and name attribute value mismatch"),
            warnings.end())
      << f.messages();
}

TEST(Anchors, AttributesOutsideTheChosenVersionAreNotAdded) {
  // a has no name attribute in XHTML 1.1; id exists in every version.
  PrintFixture f;
  f.parse(std::string(XHTML11) + "<title>t</title><p><a id=\"x\">t</a><a name=\"y\">u</a></p>",
          setup(Output::Xhtml));
  // Set by hand after the parse, as fixAnchors asks this version whether an element may have the
  // attribute it is about to add.
  f.doc->scanner->chosenVersion = V_XHTML11;
  // The two flags ask for both name and id, so the missing name on the first anchor is due to the
  // version alone.
  fixAnchors(f.doc, &f.doc->root, true, true);
  EXPECT_EQ(attrsOf(findElement(f.doc, TAG_A)), "id=\"x\"");
  EXPECT_EQ(attrsOf(findElement(f.doc, TAG_A, 1)), "name=\"y\" id=\"y\"");

  // With no version chosen (a user doctype), nothing is allowed.
  f.doc->scanner->chosenVersion = 0;
  DocNode* a = findElement(f.doc, TAG_A);
  // The first pass has already given the second anchor an id. Changing the first id and removing
  // the second makes the anchors incomplete again, so a copy made by the next pass would show.
  setAttribute(f.doc, a, "id", "z");
  deleteAttribute(f.doc, a->next, findAttributeById(a->next, ATTR_ID));
  fixAnchors(f.doc, &f.doc->root, true, true);
  EXPECT_EQ(attrsOf(a), "id=\"z\"");
  EXPECT_EQ(attrsOf(a->next), "name=\"y\"");
}

// The three anchors stand for the three starting points: id alone, both, and name alone. A wanted
// attribute is filled from the other before the unwanted one goes, so an anchor with just an id
// ends up with just a name when only names are wanted. Only when neither is wanted does the anchor
// list lose the elements.
TEST(Anchors, UnwantedAttributesGoAndTheAnchorListForgetsBareElements) {
  struct Case {
    bool wantName, wantId;
    const char* first;   // <a id=p>
    const char* second;  // <a name=q id=q>
    const char* third;   // <a name=r>
    bool pKnown, qKnown, rKnown;
  };
  const Case cases[] = {
      {true, true, "id=\"p\" name=\"p\"", "name=\"q\" id=\"q\"", "name=\"r\" id=\"r\"", true, true,
       true},
      {true, false, "name=\"p\"", "name=\"q\"", "name=\"r\"", true, true, true},
      {false, true, "id=\"p\"", "id=\"q\"", "id=\"r\"", true, true, true},
      {false, false, "", "", "", false, false, false},
  };
  for (const Case& c : cases) {
    // The flags print as digits, so "10" is the case that wants name but not id.
    SCOPED_TRACE(std::to_string(c.wantName) + std::to_string(c.wantId));
    PrintFixture f;
    f.parse(std::string(HTML401) +
                "<title>t</title><p><a id=\"p\">1</a><a name=\"q\" id=\"q\">2</a>"
                "<a name=\"r\">3</a></p>",
            setup(Output::Html));
    // A version that allows both attributes, so that the flags alone decide the outcome.
    f.doc->scanner->chosenVersion = V_HTML401_TRANSITIONAL;
    // The parse must have registered the anchor already; otherwise finding nothing in the last
    // case would prove nothing.
    ASSERT_NE(findAnchor(f.doc, "p"), nullptr);
    fixAnchors(f.doc, &f.doc->root, c.wantName, c.wantId);
    EXPECT_EQ(attrsOf(findElement(f.doc, TAG_A)), c.first);
    EXPECT_EQ(attrsOf(findElement(f.doc, TAG_A, 1)), c.second);
    EXPECT_EQ(attrsOf(findElement(f.doc, TAG_A, 2)), c.third);
    EXPECT_EQ(findAnchor(f.doc, "p") != nullptr, c.pKnown);
    EXPECT_EQ(findAnchor(f.doc, "q") != nullptr, c.qKnown);
    EXPECT_EQ(findAnchor(f.doc, "r") != nullptr, c.rKnown);
  }
}

// ----- namespace and language

struct NamespaceCase {
  const char* htmlTag;
  Output output;
  const char* expected;
};

TEST(XhtmlNamespace, XhtmlOutputHasItAndHtmlOutputLosesIt) {
  // An existing xmlns is compared without case and kept as written when it matches. A different or
  // missing value is replaced for XHTML, and for HTML the attribute is removed. The row with lang
  // also gains xml:lang, because the full repair runs the language step too.
  const NamespaceCase cases[] = {
      {"<html>", Output::Xhtml, "xmlns=\"http://www.w3.org/1999/xhtml\""},
      {"<html xmlns=\"HTTP://WWW.W3.ORG/1999/XHTML\">", Output::Xhtml,
       "xmlns=\"HTTP://WWW.W3.ORG/1999/XHTML\""},
      {"<html xmlns=\"urn:other\">", Output::Xhtml, "xmlns=\"http://www.w3.org/1999/xhtml\""},
      {"<html lang=\"en\" xmlns>", Output::Xhtml,
       "lang=\"en\" xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\""},
      {"<html xmlns=\"http://www.w3.org/1999/xhtml\">", Output::Html, ""},
      {"<html>", Output::Html, ""},
  };
  for (const NamespaceCase& c : cases) {
    SCOPED_TRACE(c.htmlTag);
    PrintFixture f;
    repaired(f, std::string(HTML401) + c.htmlTag + "<title>t</title><p>x</p>", setup(c.output));
    EXPECT_EQ(attrsOf(findElement(f.doc, TAG_HTML)), c.expected);
  }
}

TEST(XhtmlNamespace, PrintedOutput) {
  PrintFixture f;
  const std::string xhtml =
      f.run(std::string(HTML401) + "<title>t</title><p>x</p>", setup(Output::Xhtml));
  // The ">" and newline straight after the value show that html has no other attribute.
  EXPECT_NE(xhtml.find("<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"), std::string::npos)
      << xhtml;
  PrintFixture g;
  const std::string html = g.run(
      std::string(HTML401) + "<html xmlns=\"http://www.w3.org/1999/xhtml\"><title>t</title><p>x",
      setup(Output::Html));
  EXPECT_NE(html.find("<html>\n"), std::string::npos) << html;
  EXPECT_EQ(html.find("xmlns"), std::string::npos) << html;
}

struct LangCase {
  const char* paragraph;
  Output output;
  const char* expected;
};

TEST(LanguageAttributes, LangAndXmlLangFollowTheOutput) {
  // XHTML output fills in whichever of the two is missing and leaves two differing values alone.
  // HTML output drops xml:lang, first saving its value as lang if there is none: xml:lang "fr"
  // alone becomes lang "fr", but beside lang "en" it is lost.
  const LangCase cases[] = {
      {"<p lang=\"en\">", Output::Xhtml, "lang=\"en\" xml:lang=\"en\""},
      {"<p xml:lang=\"fr\">", Output::Xhtml, "xml:lang=\"fr\" lang=\"fr\""},
      {"<p lang=\"en\" xml:lang=\"fr\">", Output::Xhtml, "lang=\"en\" xml:lang=\"fr\""},
      {"<p lang=\"en\">", Output::Html, "lang=\"en\""},
      {"<p xml:lang=\"fr\">", Output::Html, "lang=\"fr\""},
      {"<p lang=\"en\" xml:lang=\"fr\">", Output::Html, "lang=\"en\""},
      {"<p class=\"c\">", Output::Xhtml, "class=\"c\""},
  };
  for (const LangCase& c : cases) {
    SCOPED_TRACE(std::string(c.paragraph) + (c.output == Output::Html ? " html" : " xhtml"));
    PrintFixture f;
    repaired(f, std::string(HTML401) + "<title>t</title>" + c.paragraph + "x</p>", setup(c.output));
    EXPECT_EQ(attrsOf(findElement(f.doc, TAG_P)), c.expected);
  }
}

TEST(LanguageAttributes, VersionLimitsAndUnwantedLang) {
  PrintFixture f;
  f.parse(std::string(XHTML11) + "<title>t</title><p xml:lang=\"fr\">x</p><p lang=\"en\">y</p>",
          setup(Output::Xhtml));
  // XHTML 1.1 has no lang attribute: none is copied from xml:lang.
  f.doc->scanner->chosenVersion = V_XHTML11;
  fixLanguageAttributes(f.doc, &f.doc->root, true, true);
  EXPECT_EQ(attrsOf(findElement(f.doc, TAG_P)), "xml:lang=\"fr\"");
  // The version blocks adding lang but does not remove one already present; xml:lang is still
  // copied from it.
  EXPECT_EQ(attrsOf(findElement(f.doc, TAG_P, 1)), "lang=\"en\" xml:lang=\"en\"");
  // Not wanting lang drops it, keeping xml:lang.
  fixLanguageAttributes(f.doc, &f.doc->root, true, false);
  // The call before this passes false as its last flag, for lang. The xml:lang copied by the first
  // call is what remains.
  EXPECT_EQ(attrsOf(findElement(f.doc, TAG_P, 1)), "xml:lang=\"en\"");
}

// ----- generator meta

const char* const GENERATOR = "HTML Vemo for Windows (vers 3 February 2006), see ";

// A search that may match only at position 0 tests for a prefix. Requiring "http" after the fixed
// text tells a freshly written meta from an older one that merely begins alike.
bool isOwnGenerator(const DocNode* meta) {
  const NodeAttr* content = findAttributeById(meta, ATTR_CONTENT);
  return content && content->value &&
         std::string(content->value).rfind(std::string(GENERATOR) + "http", 0) == 0;
}

TEST(GeneratorMeta, AddedAsFirstChildOfHead) {
  PrintFixture f;
  // Only parsed, so the call below is the one that adds the meta.
  f.parse(std::string(HTML401) + "<title>t</title><p>x</p>", setup(Output::Html, ENC_UTF8, true));
  EXPECT_TRUE(addGeneratorMeta(f.doc));
  DocNode* head = locateHead(f.doc);
  ASSERT_NE(head, nullptr);
  DocNode* meta = head->firstChild;
  ASSERT_TRUE(nodeHasTagId(meta, TAG_META));
  EXPECT_EQ(std::string(attrsOf(meta)).rfind("name=\"generator\" content=\"", 0), 0u);
  EXPECT_TRUE(isOwnGenerator(meta)) << attrsOf(meta);
  // The title was the first child of head before; it must now follow the meta, with the links of
  // the tree still consistent.
  EXPECT_TRUE(nodeHasTagId(meta->next, TAG_TITLE));
  EXPECT_TRUE(checkTreeIntegrity(&f.doc->root));
}

TEST(GeneratorMeta, OwnMetaIsRefreshedOthersAreKept) {
  struct Case {
    const char* metas;
    bool added;
    const char* firstContentPrefix;  // of head's first meta
  };
  // A generator meta whose content begins with the program's name in any case is rewritten in
  // place, and the call returns false. Another program's name, the cut "HTML Vem" or the name
  // "author" does not count, so a second meta is added.
  const Case cases[] = {
      {"<meta name=\"Generator\" content=\"html vemo for Linux (vers 1 May 2000)\">", false,
       GENERATOR},
      {"<meta name=\"generator\" content=\"Other Editor 2\">", true, GENERATOR},
      {"<meta name=\"generator\" content=\"HTML Vem\">", true, GENERATOR},
      {"<meta name=\"author\" content=\"HTML Vemo\">", true, GENERATOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metas);
    PrintFixture f;
    f.parse(std::string(HTML401) + "<title>t</title>" + c.metas + "<p>x</p>",
            setup(Output::Html, ENC_UTF8, true));
    EXPECT_EQ(addGeneratorMeta(f.doc), c.added);
    int metas = 0;
    int own = 0;
    for (DocNode* n = locateHead(f.doc)->firstChild; n; n = n->next) {
      if (!nodeHasTagId(n, TAG_META)) continue;
      ++metas;
      own += isOwnGenerator(n);
    }
    // An added meta stands beside the one from the input, which makes 2; a refreshed one leaves 1.
    // In both cases exactly one may be the program's own.
    EXPECT_EQ(metas, c.added ? 2 : 1);
    EXPECT_EQ(own, 1);
  }
}

TEST(GeneratorMeta, ThroughThePipeline) {
  struct Case {
    const char* name;
    bool mark;
    int access;
    bool expected;
  };
  // The third row shows that accessibility checks keep the meta out even when the mark is on.
  const Case cases[] = {
      {"mark on", true, 0, true},
      {"mark off", false, 0, false},
      {"accessibility checks", true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFixture f;
    const std::string out = f.run(std::string(HTML401) + "<title>t</title><p>x</p>",
                                  setup(Output::Html, ENC_UTF8, c.mark, c.access));
    EXPECT_EQ(out.find("<meta name=\"generator\"") != std::string::npos, c.expected) << out;
  }
}

TEST(GeneratorMeta, NothingWithoutHead) {
  // Nothing has been parsed, so the tree is empty. The call must return false and must not create
  // a head.
  PrintFixture f;
  EXPECT_FALSE(addGeneratorMeta(f.doc));
  EXPECT_EQ(f.doc->root.firstChild, nullptr);
}

// ----- depth

TEST(DeepTrees, WalksDoNotRecursePerLevel) {
  PrintFixture f;
  f.parse(std::string(HTML401) + "<title>t</title><p>x</p>", setup(Output::Xhtml));
  // Allows name, id, lang and xml:lang, so all the copies checked at the end may be made.
  f.doc->scanner->chosenVersion = V_XHTML10_TRANSITIONAL;
  DocNode* body = locateBody(f.doc);
  ASSERT_NE(body, nullptr);
  // A walk that called itself for each level would run out of stack long before a million.
  constexpr int DEPTH = 1000000;
  DocNode* parent = body;
  for (int i = 0; i < DEPTH; ++i) {
    // The chain is built node by node, so the depth does not depend on what the parser would
    // accept.
    DocNode* div = newInferredElement(f.doc, TAG_DIV);
    appendChild(parent, div);
    parent = div;
  }
  DocNode* a = newInferredElement(f.doc, TAG_A);
  createAttribute(f.doc, a, "name", "deep");
  createAttribute(f.doc, a, "lang", "en");
  appendChild(parent, a);
  // Placed after the chain as a child of body. To reach it a walk has to climb back over all
  // million levels, so this tests the way up as the anchor at the bottom tests the way down.
  DocNode* after = newInferredElement(f.doc, TAG_P);
  createAttribute(f.doc, after, "xml:lang", "de");
  appendChild(body, after);

  fixAnchors(f.doc, &f.doc->root, true, true);
  fixLanguageAttributes(f.doc, &f.doc->root, true, true);
  // id comes before xml:lang because the anchors are fixed first and both are added at the end of
  // the list.
  EXPECT_EQ(attrsOf(a), "name=\"deep\" lang=\"en\" id=\"deep\" xml:lang=\"en\"");
  EXPECT_EQ(attrsOf(after), "xml:lang=\"de\" lang=\"de\"");
}

}  // namespace

namespace {

// The one walk of the repair gives what the four fixes give one after the
// other: the same attributes in the same order, the same kept markup and the
// same messages in the same order.
TEST(AttributeFixes, OneWalkDoesWhatTheFourFixesDo) {
  // Besides ordinary elements the inputs hold svg, math and template content, the kept markup that
  // fixKeptMarkup handles. Each input has at least one id and name mismatch, such as x and y in
  // the first, so there is a message to compare.
  const char* const inputs[] = {
      ("<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\" xml:lang=\"en\"><title>t</title>"
       "<p><a name=\"x\" id=\"y\">a</a><img name=\"1bad\" src=\"i\"><a id=\"k\" lang=\"de\">k</a>"
       "<map name=\"m\" xml:lang=\"fr\"></map>"),
      ("<html lang=\"en\"><title>t</title><p><svg id=\"s\" lang=\"de\"><circle r=\"1\"><g></svg>"
       "<math xml:lang=\"fr\" name=\"n\"><mi>x</math><template lang=\"it\"><p>u<b>v<br></template>"
       "<a name=\"z\" id=\"w\">z</a>"),
      ("<html xmlns=\"urn:other\"><title>t</title><svg xmlns=\"urn:mine\" id=\"a\"></svg>"
       "<iframe name=\"f\" id=\"f\" lang=\"x\"></iframe><form id=\"g\" name=\"h\"></form>"),
  };
  for (const char* input : inputs) {
    for (Output output : {Output::Html, Output::Xhtml}) {
      SCOPED_TRACE(std::string(input) + (output == Output::Xhtml ? " as XHTML" : " as HTML"));
      const bool xhtml = output == Output::Xhtml;
      std::string printed[2], messages[2];
      for (int fused = 0; fused < 2; ++fused) {
        // A fresh document for each run, since the fixes change the tree in place. Run 0 uses the
        // separate fixes and run 1 the single walk.
        PrintFixture f;
        f.parse(input, setup(output));
        f.doc->scanner->chosenVersion = ~0u;  // every attribute allowed
        // Messages of the parse are remembered so that they can be cut off below, leaving those of
        // the fixes.
        const std::string before = f.messages();
        if (fused) {
          fixAttributesTree(f.doc, xhtml, xhtml);
        } else {
          // This order is the reference: it settles the order of added attributes and of messages
          // that fixAttributesTree has to reproduce. Anchors come before the namespace, then the
          // kept markup, then the languages.
          fixAnchors(f.doc, &f.doc->root, true, true);
          fixXhtmlNamespace(f.doc, xhtml);
          fixKeptMarkup(f.doc, xhtml);
          fixLanguageAttributes(f.doc, &f.doc->root, xhtml, true);
        }
        messages[fused] = f.messages().substr(before.size());
        printed[fused] = f.save();
      }
      EXPECT_EQ(printed[1], printed[0]);
      EXPECT_EQ(messages[1], messages[0]);
      // Without this, two empty message lists would count as equal and the comparison above would
      // show nothing.
      EXPECT_NE(messages[0], "");
    }
  }
}

}  // namespace
