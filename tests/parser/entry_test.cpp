// The document entries: XML declarations and DOCTYPEs before html, XHTML
// detection, the passes after parsing, XML input, and very deep documents.
#include <gtest/gtest.h>

#include "config/config_file.h"
#include "lexer/tree.h"
#include "parser/parse_support.h"
#include "parser/parser.h"
#include "print/print_support.h"

namespace {

// The doctype sent twice shows which one wins: the first stays in the tree, in its place after the
// XML declaration, and the second is only reported.
TEST(HtmlEntry, DeclarationsBeforeTheDocumentElement) {
  ParsedDocument spaced(
      "  <?xml version=\"1.0\"?><!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">"
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><title>t</title>");
  // In these expected trees a star follows an element whose tag is not in the input. Here html,
  // head and body were supplied by the parser, while title came from the text.
  EXPECT_EQ(spaced.tree(), "?xml !DOCTYPE html*(head*(title(\"t\")) body*)");
  EXPECT_TRUE(
      spaced.hasMessage("line 1 column 3 - Warning: removing whitespace preceding XML Declaration"))
      << spaced.allMessages();
  // The reported position is that of the second doctype: two spaces, 21 characters of XML
  // declaration and 50 of the first doctype put it at column 74.
  EXPECT_TRUE(spaced.hasMessage("line 1 column 74 - Warning: discarding unexpected <!DOCTYPE>"))
      << spaced.allMessages();
}

// The namespace on html alone, with no doctype or option, must mark the input as XHTML and change
// the output options to match, including lower-case tags.
TEST(HtmlEntry, XhtmlNamespaceSwitchesTheOutput) {
  ParsedDocument parsed(
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body></body>"
      "</html>");
  EXPECT_TRUE(parsed.doc->scanner->xhtmlInput);
  EXPECT_TRUE(optionGetBool(parsed.doc, OPT_OUTPUT_XHTML));
  EXPECT_TRUE(optionGetBool(parsed.doc, OPT_OUTPUT_XML));
  EXPECT_FALSE(optionGetBool(parsed.doc, OPT_UPPERCASE_TAGS));

  // An explicit request for HTML output outranks the namespace, so the same attribute must not
  // turn XHTML output on here.
  ParsedDocument html("<html xmlns=\"http://www.w3.org/1999/xhtml\"><title>t</title>",
                      [](Document* d) { optionSetBool(d, OPT_OUTPUT_HTML, true); });
  EXPECT_FALSE(optionGetBool(html.doc, OPT_OUTPUT_XHTML));
}

TEST(PostParse, ObsoleteElementsAndPruning) {
  struct Case {
    const char* input;
    const char* body;
  };
  // The last row shows that pruning cascades. The lone empty b goes, and the span goes too once
  // the b inside it is gone, while the div with a class stays although it is empty.
  const Case cases[] = {
      {"<dir><li>x</li></dir>", "ul*(li(\"x\"))"},
      {"<xmp>a</xmp>", "pre*(\"a\")"},
      // Found wherever it stands, also last and deep in the tree.
      {"<p>a</p><div><b>b</b><div><listing>c</listing></div></div>",
       "p(\"a\") div(b(\"b\") div(pre*(\"c\")))"},
      {"<b></b><div class=\"c\"></div><span><b></b></span>", "div"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ParsedDocument parsed(withPreamble(c.input));
    EXPECT_EQ(parsed.body(), c.body) << c.input << "\n" << parsed.allMessages();
  }
  // The two option values are tried on the same input. Dropping removes the bare empty paragraph
  // but keeps the one with an id, and turning it off keeps both.
  ParsedDocument drop(withPreamble("<p></p><p id=\"k\"></p>"),
                      [](Document* d) { optionSetBool(d, OPT_DROP_EMPTY_PARAS, true); });
  EXPECT_EQ(drop.body(), "p");
  ParsedDocument keep(withPreamble("<p></p><p id=\"k\"></p>"),
                      [](Document* d) { optionSetBool(d, OPT_DROP_EMPTY_PARAS, false); });
  EXPECT_EQ(keep.body(), "p p");
  ParsedDocument nested(withPreamble("<span><b></b></span>"));
  EXPECT_EQ(nested.messages(),
            (std::vector<std::string>{"line 2 column 7 - Warning: trimming empty <b>",
                                      "line 2 column 1 - Warning: trimming empty <span>"}));
  ParsedDocument dir(withPreamble("<dir><li>x</li></dir>"));
  EXPECT_TRUE(dir.hasMessage("line 2 column 1 - Warning: replacing obsolete element <dir> by <ul>"))
      << dir.allMessages();
}

TEST(PostParse, EveryObsoleteElementIsReplaced) {
  ParsedDocument parsed("<menu><li>a</li></menu><listing>b</listing><plaintext>c");
  EXPECT_EQ(parsed.tree(), "html*(head*(title*) body*(ul*(li(\"a\")) pre*(\"b\") pre*(\"c\")))");
  for (const char* message :
       {"line 1 column 1 - Warning: replacing obsolete element <menu> by <ul>",
        "line 1 column 24 - Warning: replacing obsolete element <listing> by <pre>",
        "line 1 column 44 - Warning: replacing obsolete element <plaintext> by <pre>"})
    EXPECT_TRUE(parsed.hasMessage(message)) << message << "\n" << parsed.allMessages();
}

TEST(PostParse, SpaceAroundBlocksIsTrimmed) {
  struct Case {
    const char* input;
    const char* body;
  };
  // A text that is nothing but edge space disappears as a node, as on both sides of the br between
  // two i elements. In the row with "x " and " y" two spaces meet across the start of an inline
  // element: the first is kept and the second dropped, so one space still separates the words. In
  // the last row "c " loses its space after the pre but keeps the one before the textarea, which
  // is inline.
  const Case cases[] = {
      {"<div>a <div>b</div> c</div>", "div(\"a\" div(\"b\") \"c\")"},
      {"<p>a <br> b</p>", "p(\"a\" br \"b\")"},
      {"<div><i>a</i> <br> <i>b</i></div>", "div(i(\"a\") br i(\"b\"))"},
      // Space inside an inline element at the edge of a block.
      {"<div><b>x </b><div>y</div></div>", "div(b(\"x\") div(\"y\"))"},
      {"<div> <b> a</b></div>", "div(b(\"a\"))"},
      // Between inline elements the space stays.
      {"<div>x <span> y</span></div>", "div(\"x \" span(\"y\"))"},
      {"<pre> a <div> b </div></pre>", "pre(\" a \") div(\"b\")"},
      // Spaces inside preformatted text and a text area stay; those around
      // them and around the blocks after them go.
      {"<div> <pre> a <b> b </b> </pre> c <textarea> t </textarea> <div> d </div> </div>",
       "div(pre(\" a \" b(\" b \") \" \") \"c \" textarea(\" t \") div(\"d\"))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ParsedDocument parsed(withPreamble(c.input));
    EXPECT_EQ(parsed.body(), c.body) << c.input;
  }
}

// The trim's walk is the parse's last look at the tree: it answers whether
// every link agrees, inside preformatted text too, and stops where one does
// not.
TEST(PostParse, TrimmingChecksEveryLink) {
  ParsedDocument parsed(
      withPreamble("<div><p>a <b>b</b> </p><pre> x <i>y</i></pre><p> c</p></div>"));
  Document* doc = parsed.doc;
  // Returns the first node with the tag in document order, so TAG_DIV finds the outer div, or null
  // when there is none.
  const auto find = [doc](int tagId) {
    for (DocNode* n = &doc->root; n; n = nextInDocumentOrder(n, nullptr))
      if (nodeHasTagId(n, tagId)) return n;
    // The cast is needed because all returns of a lambda without a declared type must deduce the
    // same type, and a bare nullptr would not deduce DocNode*.
    return static_cast<DocNode*>(nullptr);
  };
  DocNode* body = find(TAG_BODY);
  DocNode* div = find(TAG_DIV);
  DocNode* i = find(TAG_I);
  // The damage functions and the saved copies below dereference these pointers without checking,
  // so the test has to stop here if one is missing.
  ASSERT_TRUE(body && div && i && i->firstChild && div->firstChild && div->lastChild);
  DocNode* first = div->firstChild;
  DocNode* last = div->lastChild;
  // The parse has already trimmed this tree. The second run is the baseline: on intact links it
  // must succeed, or the failures below would prove nothing.
  EXPECT_TRUE(trimSpaceAroundBlocks(doc, &doc->root));
  struct Case {
    const char* what;
    std::function<void()> damage;
  };
  // Each entry breaks one link and leaves its counterpart alone. The looping case also guards
  // against a hang, since a walk that followed next without comparing prev would go round the
  // siblings forever. The cleared prev leaves forward walking intact, so only a check of the
  // backward link can notice it.
  const Case cases[] = {
      {"parent of a text in preformatted text", [&] { i->firstChild->parent = div; }},
      {"last child of the body", [&] { body->lastChild = nullptr; }},
      {"siblings looping back", [&] { last->next = first; }},
      {"prev of a later sibling", [&] { last->prev = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whole nodes are copied by value before the damage, one for each node that a case may change.
    // Writing them back undoes the damage before the next case runs and before the document is
    // torn down. A new case that damages another node must add that node here and to the restoring
    // lines.
    const DocNode saved[] = {*i->firstChild, *body, *last};
    c.damage();
    EXPECT_FALSE(trimSpaceAroundBlocks(doc, &doc->root));
    *i->firstChild = saved[0];
    *body = saved[1];
    *last = saved[2];
    // Success after the restore shows that the walk which gave up left no other link in
    // disagreement.
    EXPECT_TRUE(trimSpaceAroundBlocks(doc, &doc->root));
  }
  // The repeated runs, successful or not, must not have altered the content, including the spaces
  // inside the pre.
  EXPECT_EQ(parsed.body(), "div(p(\"a \" b(\"b\")) pre(\" x \" i(\"y\")) p(\"c\"))");
}

// A run of loose text and inline elements shares one paragraph, so "a " and the b go into the same
// p, and the div ends that run. With the block option on a blockquote only the text before the div
// is wrapped, and the "c" after it stays bare.
TEST(PostParse, EnclosingLooseText) {
  auto enclose = [](Document* d) { optionSetBool(d, OPT_ENCLOSE_TEXT, true); };
  ParsedDocument text(withPreamble("a <b>b</b><div>c</div>d"), enclose);
  EXPECT_EQ(text.body(), "p*(\"a \" b(\"b\")) div(\"c\") p*(\"d\")");

  auto encloseBlock = [](Document* d) { optionSetBool(d, OPT_ENCLOSE_BLOCK_TEXT, true); };
  ParsedDocument block(withPreamble("<blockquote>a<div>b</div>c</blockquote>"), encloseBlock);
  EXPECT_EQ(block.body(), "blockquote(p*(\"a\") div(\"b\") \"c\")");
}

// The configuration step for tests that need XML parsing and nothing else. Tests that set further
// options turn OPT_INPUT_XML on in their own function.
auto xmlInput = [](Document* d) { optionSetBool(d, OPT_INPUT_XML, true); };

TEST(XmlInput, ElementsEndTagsAndWhiteSpace) {
  struct Case {
    const char* name;
    const char* input;
    const char* tree;
    std::vector<std::string> messages;
  };
  // In a tree such as "!DOCTYPE a" the two words are sibling nodes, the doctype and the element a.
  // The stray </c> at column 8 is reported and ignored, so it closes neither b nor a, and the real
  // end tags after it still match. White space handling follows xml:space first, which also
  // reaches elements below, and the element name only when that attribute is absent.
  const Case cases[] = {
      {"mismatched end tag",
       "<a><b>x</c></b></a>",
       "a(b(\"x\"))",
       {"line 1 column 8 - Error: unexpected </c> in <b>"}},
      {"text outside the root",
       "x<a/>",
       "a",
       {"line 1 column 1 - Warning: discarding unexpected plain text"}},
      {"stray end tag at document level",
       "</a><b/>",
       "b",
       {"line 1 column 1 - Warning: unexpected </a>"}},
      {"xml:space preserve keeps spaces below",
       "<a xml:space=\"preserve\"> <b> x </b> </a>",
       "a(\" \" b(\" x \") \" \")",
       {}},
      {"pre keeps spaces", "<pre> x </pre>", "pre(\" x \")", {}},
      {"kept content begins with the line end after its start tag",
       "<d><e xml:space=\"preserve\">\nx</e><pre>\ny</pre></d>",
       "d(e(\"\nx\") pre(\"\ny\"))",
       {}},
      {"xsl:text keeps spaces", "<xsl:text> x </xsl:text>", "xsl:text(\" x \")", {}},
      {"other elements lose one edge space", "<a> x </a>", "a(\"x\")", {}},
      {"xml:space other than preserve wins over the name",
       "<pre xml:space=\"default\"> x </pre>",
       "pre(\"x\")",
       {}},
      {"second DOCTYPE",
       "<!DOCTYPE a><!DOCTYPE b><a/>",
       "!DOCTYPE a",
       {"line 1 column 13 - Warning: discarding unexpected <!DOCTYPE>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedDocument parsed(c.input, xmlInput);
    EXPECT_EQ(parsed.tree(), c.tree) << c.name;
    // The whole list is compared, so an empty list asserts that nothing was reported, and an extra
    // message fails the case just as a missing one does.
    EXPECT_EQ(parsed.messages(), c.messages) << c.name << "\n" << parsed.allMessages();
  }
}

// The same input is parsed with and without the option, to show that the declaration is put in
// front only when asked for.
TEST(XmlInput, DeclarationAddedOnRequest) {
  ParsedDocument plain("<a/>", xmlInput);
  EXPECT_EQ(plain.tree(), "a");
  ParsedDocument declared("<a/>", [](Document* d) {
    optionSetBool(d, OPT_INPUT_XML, true);
    optionSetBool(d, OPT_ADD_XML_DECL, true);
  });
  EXPECT_EQ(declared.tree(), "?xml a");
}

// Input that is not a well-formed XML document is repaired as before, and
// says so: the run no longer ends as if nothing were wrong.
TEST(XmlInput, NotWellFormedInputIsReported) {
  struct Case {
    const char* name;
    const char* input;
    const char* tree;
    std::vector<std::string> messages;
  };
  // Elements left open are reported from the inside out, b at column 4 before a at column 1. A
  // repeated attribute is measured against the first one kept, so x="2" and x="4" each get a
  // message although y stands between them. The quoted empty value of y in the last row is a value
  // and stays quiet, unlike "x=" with nothing after it. A line end within text shows up as a space
  // in the tree.
  const Case cases[] = {
      {"repeated attribute keeps the first",
       "<a x=\"1\" x=\"2\" y=\"3\" x=\"4\"/>",
       "a",
       {"line 1 column 1 - Warning: <a> dropping value \"2\" for repeated attribute \"x\"",
        "line 1 column 1 - Warning: <a> dropping value \"4\" for repeated attribute \"x\""}},
      {"repeated attribute below the root",
       "<r><a x=\"1\" x=\"2\">t</a></r>",
       "r(a(\"t\"))",
       {"line 1 column 4 - Warning: <a> dropping value \"2\" for repeated attribute \"x\""}},
      {"names differing in case are two attributes", "<a x=\"1\" X=\"2\"/>", "a", {}},
      {"second root element is kept",
       "<a/><b>t</b>",
       "a b(\"t\")",
       {"line 1 column 5 - Warning: <b> isn't allowed after the document element"}},
      {"element left open at the end",
       "<a><b>t",
       "a(b(\"t\"))",
       {"line 1 column 4 - Warning: missing </b>", "line 1 column 1 - Warning: missing </a>"}},
      {"attribute without a value",
       "<a x/>",
       "a",
       {"line 1 column 1 - Warning: <a> attribute \"x\" lacks value"}},
      {"equals sign without a value",
       "<a x=>t</a>",
       "a(\"t\")",
       {"line 1 column 1 - Warning: <a> attribute \"x\" lacks value"}},
      {"attribute value without quotes",
       "<a x=1 y='2'/>",
       "a",
       {"line 1 column 1 - Warning: <a> attribute \"x\" lacks quote marks"}},
      {"a less-than sign as text",
       "<a>x < y\n</ z</a>",
       "a(\"x < y </ z\")",
       {"line 1 column 6 - Warning: unescaped < which should be written as &lt;",
        "line 2 column 1 - Warning: unescaped < which should be written as &lt;"}},
      {"DOCTYPE after the root goes before it",
       "<a/><!DOCTYPE a>",
       "!DOCTYPE a",
       {"line 1 column 5 - Warning: <!DOCTYPE> isn't allowed after elements"}},
      {"well-formed input stays quiet",
       "<!DOCTYPE a [<!ENTITY e \"x\">]><a x=\"1\" y=''><b/>t</a>",
       "!DOCTYPE a(b \"t\")",
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedDocument parsed(c.input, xmlInput);
    EXPECT_EQ(parsed.tree(), c.tree) << c.name;
    EXPECT_EQ(parsed.messages(), c.messages) << c.name << "\n" << parsed.allMessages();
    // Any reported warning must also raise the parse status from 0 to 1.
    EXPECT_EQ(parsed.status, c.messages.empty() ? 0 : 1) << c.name;
  }
  // The tree text does not show attributes, so the surviving value is checked on the node itself.
  // The null next proves that the duplicate was removed and not just chained behind the first.
  ParsedDocument kept("<a x=\"1\" x=\"2\"/>", xmlInput);
  const NodeAttr* attr = kept.doc->root.firstChild->attrList;
  ASSERT_NE(attr, nullptr);
  EXPECT_STREQ(attr->value, "1");
  EXPECT_EQ(attr->next, nullptr);
}

// References to the entities an XML document declares in its internal
// subset are written back as references; other names are still unknown.
TEST(XmlInput, DeclaredEntitiesStayReferences) {
  const std::string doctype =
      "<!DOCTYPE d [\n"
      "<!-- <!ENTITY commented \"c\"> -->\n"
      "<!ENTITY pub \"Publisher\">\n"
      "<!ENTITY % param \"p\">\n"
      "<!ENTITY ext SYSTEM \"ext.xml\">\n"
      "<!ATTLIST d a CDATA \"<!ENTITY quoted 'q'>\">\n"
      "]>\n";
  struct Case {
    const char* name;
    const char* body;
    const char* output;  // expected in the output
    std::vector<std::string> messages;
  };
  // The columns follow from the text: "&commented;" begins at 4 and is 11 characters long, so
  // "&param;" is at 15, and 7 more lead to 22 for "&quoted;". The row with "&amp;pub;" guards the
  // opposite direction, where escaped text must not turn into a reference when written out.
  const Case cases[] = {
      {"in text", "<d>&pub; and &ext;</d>", "<d>&pub; and &ext;</d>", {}},
      {"in an attribute value", "<d><e a=\"&pub;-&amp;\"/></d>", "<e a=\"&pub;-&amp;\" />", {}},
      {"an escaped reference stays text", "<d>&amp;pub;</d>", "<d>&amp;pub;</d>", {}},
      {"undeclared names are unknown",
       "<d>&commented;&param;&quoted;</d>",
       "<d>&amp;commented;&amp;param;&amp;quoted;</d>",
       {"line 8 column 4 - Warning: unescaped & or unknown entity \"&commented\"",
        "line 8 column 15 - Warning: unescaped & or unknown entity \"&param\"",
        "line 8 column 22 - Warning: unescaped & or unknown entity \"&quoted\""}},
      {"predefined and character entities still resolve", "<d>&lt;&#65;</d>", "<d>&lt;A</d>", {}},
      {"a reference without its semicolon is not kept",
       "<d>&pub x</d>",
       "<d>&amp;pub x</d>",
       {"line 8 column 4 - Warning: unescaped & or unknown entity \"&pub\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFixture fixture;
    const std::string out = fixture.run(doctype + c.body, [](Document* d) {
      optionSetBool(d, OPT_INPUT_XML, true);
      optionSetBool(d, OPT_OUTPUT_XML, true);
      optionSetBool(d, OPT_QUIET, false);
    });
    EXPECT_NE(out.find(c.output), std::string::npos) << c.name << "\n" << out;
    std::vector<std::string> lines;
    std::istringstream messages(fixture.messages());
    for (std::string line; std::getline(messages, line);) {
      // getline splits at the line feed only, so a carriage return before it would stay and break
      // the comparison. The empty check comes first because back() on an empty string is
      // undefined.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Lines without the word are left out, so only warnings count in the comparison below.
      if (line.find("Warning") != std::string::npos) lines.push_back(line);
    }
    EXPECT_EQ(lines, c.messages) << c.name << "\n" << fixture.messages();
  }
  // A "[" inside the system identifier does not start the subset.
  PrintFixture bracket;
  const std::string quoted = bracket.run(
      "<!DOCTYPE d SYSTEM \"d[1].dtd\" [<!ENTITY pub \"P\">]><d>&pub;</d>", [](Document* d) {
        optionSetBool(d, OPT_INPUT_XML, true);
        optionSetBool(d, OPT_OUTPUT_XML, true);
      });
  EXPECT_NE(quoted.find("<d>&pub;</d>"), std::string::npos) << quoted;
  // Without the subset the same reference is unknown.
  ParsedDocument bare("<d>&pub;</d>", xmlInput);
  EXPECT_TRUE(bare.hasMessage("line 1 column 4 - Warning: unescaped & or unknown entity \"&pub\""));
  // The document's own text never stands for a kept reference.
  PrintFixture literal;
  // The three bytes stand where an ampersand would. The hex escape ends at the "p", which is not a
  // hex digit. The doctype declares pub without ever writing "&pub;", so the whole output can be
  // searched for it.
  const std::string out = literal.run(doctype + "<d>\xEF\xB7\x90pub;</d>", [](Document* d) {
    optionSetBool(d, OPT_INPUT_XML, true);
    optionSetBool(d, OPT_OUTPUT_XML, true);
  });
  EXPECT_EQ(out.find("&pub;"), std::string::npos) << out;
}

// The HTML parser keeps references to the entities a doctype's subset
// declares too; printed without that subset they are text, or a second
// reading would find them undeclared.
TEST(SubsetEntities, StayReferencesOnlyWhereTheSubsetIsPrinted) {
  const std::string html4 =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" [<!ENTITY pub \"P\">]>"
      "<title>t</title><p title=\"&pub;\">&pub;</p>";
  const std::string xhtml =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\" [<!ENTITY pub \"P\">]>"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
      "<body><p>&pub;</p></body></html>";
  struct Case {
    const char* name;
    // Refers to one of the two strings above, which outlive the table.
    const std::string& input;
    const char* option;  // set to the value below, or null
    const char* value;
    const char* output;
  };
  // The first two rows print the doctype as read, subset included, so the reference stays valid. A
  // rewritten doctype or a body printed alone carries no declaration of pub, so the ampersand is
  // escaped both in the text and in the title attribute.
  const Case cases[] = {
      {"HTML with its doctype", html4, nullptr, nullptr, "<p title=\"&pub;\">&pub;</p>"},
      {"XHTML read as HTML", xhtml, nullptr, nullptr, "<p>&pub;</p>"},
      {"a doctype made anew", html4, "doctype", "strict", "<p title=\"&amp;pub;\">&amp;pub;</p>"},
      {"the body alone", html4, "show-body-only", "yes", "<p title=\"&amp;pub;\">&amp;pub;</p>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintFixture fixture;
    const std::string out = fixture.run(c.input, [&](Document* d) {
      // Rows without an option run with the fixture's own settings.
      if (c.option) optionParseNamed(d, c.option, c.value);
    });
    EXPECT_NE(out.find(c.output), std::string::npos) << c.name << "\n" << out;
  }
}

// Depth of the first-child chain below the node, counted without recursion.
size_t chainDepth(const DocNode* node, const char* name) {
  size_t depth = 0;
  // The starting node is not counted, and an element of another name is passed through without
  // ending the chain. Text nodes may have no tag name, hence the check before the comparison. For
  // example, a body holding two nested divs around a text gives 2 for "div".
  for (const DocNode* n = node; n && n->firstChild; n = n->firstChild)
    if (n->firstChild->tagName && std::string(n->firstChild->tagName) == name) depth++;
  return depth;
}

// The block element and the inline one are both nested without end tags, so the parser has to hold
// a million open elements at once and close them all at the end of input. An exact count shows
// that no level was dropped or merged.
TEST(DeepDocuments, AMillionLevelsAreParsedToTheEnd) {
  constexpr size_t kLevels = 1000000;
  auto quietly = [](Document* d) { optionSetBool(d, OPT_SHOW_WARNINGS, false); };
  for (const char* tag : {"div", "b"}) {
    std::string input = withPreamble("");
    for (size_t i = 0; i < kLevels; i++) input += std::string("<") + tag + ">";
    input += "end";
    ParsedDocument parsed(input, quietly);
    // The links are verified before anything follows them, because the walks below trust
    // firstChild and would not notice a loop.
    ASSERT_TRUE(checkTreeIntegrity(&parsed.doc->root)) << tag;
    EXPECT_EQ(chainDepth(locateBody(parsed.doc), tag), kLevels) << tag;
    const DocNode* deepest = locateBody(parsed.doc);
    while (deepest->firstChild) deepest = deepest->firstChild;
    // Finding the text at the bottom shows that parsing went on past the last start tag.
    EXPECT_EQ(parsed.text(deepest), "end") << tag;
  }
  std::string xml;
  for (size_t i = 0; i < kLevels; i++) xml += "<a>";
  ParsedDocument parsed(xml, xmlInput);
  ASSERT_TRUE(checkTreeIntegrity(&parsed.doc->root));
  // XML input has no body to start from, so the count begins at the document root. The innermost
  // element is empty and ends the chain.
  EXPECT_EQ(chainDepth(&parsed.doc->root, "a"), kLevels);
}

}  // namespace
