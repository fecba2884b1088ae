// Inline and block content: implied, misnested, unexpected and unclosed
// elements, with the tree they give and the messages they report.
#include <gtest/gtest.h>

#include "config/config_file.h"
#include "parser/parse_support.h"
#include "print/print_support.h"
#include "support/files.h"

using namespace vemo::engine;

namespace {

// In the expected body a star marks an element the parser supplied, quotes mark a text and
// parentheses hold children: b("a" br* "b") is a b with a text, an implied br and a second text.
struct Case {
  const char* name;
  const char* input;                  // body content, starting on line 2
  const char* body;                   // expected children of the body
  std::vector<std::string> messages;  // expected messages, in order
};

// Each row gets a document of its own, so nothing carries over between rows, and a failed
// expectation lets the remaining rows run. An empty setup leaves the options as they are.
void runCases(const std::vector<Case>& cases,
              const std::function<void(Document*)>& setup = nullptr) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedDocument parsed(withPreamble(c.input), setup);
    EXPECT_EQ(parsed.body(), c.body) << c.name;
    // The whole list is compared, so an extra, missing or reordered message fails the row. Columns
    // count from the start of the input: in the row with a stray p end tag, the b tag takes 1 to
    // 3, the text 4, and the end tag is reported at 5.
    EXPECT_EQ(parsed.messages(), c.messages) << c.name << "\n" << parsed.allMessages();
    // Starts at the root rather than the body, so damage in the head is found too.
    EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root)) << c.name;
  }
}

// What a second start tag means depends on what came before it: right after the first b it nests,
// but after text it serves as the end tag. In the third row the p ends the em, which is opened
// again at column 9 where y begins, and the written em then closes that implied one. In the
// misnested row the b end tag closes i and b together, and i is opened again for the y at column
// 12.
TEST(InlineContent, EmphasisQuotesAndLineBreaks) {
  runCases({
      {"nested b without attributes is nested",
       "<b><b>x</b></b>",
       "b(b(\"x\"))",
       {"line 2 column 1 - Warning: nested emphasis <b>"}},
      {"second b after text closes the first",
       "<b>x<b>y",
       "b(\"x\") \"y\"",
       {"line 2 column 1 - Warning: <b> is probably intended as </b>"}},
      {"an element opened again closes at its own start tag too",
       "<em>x<p>y<em>z",
       "em(\"x\") p(em*(\"y\") \"z\")",
       {"line 2 column 1 - Warning: missing </em> before <p>",
        "line 2 column 9 - Warning: inserting implicit <em>",
        "line 2 column 9 - Warning: <em> is probably intended as </em>"}},
      {"nested q",
       "<q>a<q>b</q></q>",
       "q(\"a\" q(\"b\"))",
       {"line 2 column 1 - Warning: nested q elements, possible typo."}},
      {"p inside dt becomes br", "<dl><dt>a<p>b</dl>", "dl(dt(\"a\" br \"b\"))", {}},
      {"p end tag without p in inline content",
       "<b>a</p>b</b>",
       "b(\"a\" br* br* \"b\")",
       {"line 2 column 5 - Warning: replacing </p> by <br>"}},
      {"br end tag is a br", "<b>a</br>b</b>", "b(\"a\" br \"b\")", {}},
      {"misnested b and i swap",
       "<b><i>x</b>y</i>",
       "b(i(\"x\")) i*(\"y\")",
       {"line 2 column 4 - Warning: replacing unexpected b by </b>",
        "line 2 column 12 - Warning: inserting implicit <i>"}},
      {"stray i end tag closes b",
       "<b>x</i>y",
       "b(\"x\") \"y\"",
       {"line 2 column 1 - Warning: replacing unexpected i by </i>"}},
      {"a without attributes inside a closes it",
       "<a href=\"#x\">x<a>y",
       "a(\"x\") \"y\"",
       {"line 2 column 1 - Warning: <a> is probably intended as </a>"}},
  });
}

// An edge space joins the neighbouring text: the first row's b gives one space to x and the other
// to z. A dropped tag splits the text around it, so the applet ends with two texts, and the spaces
// of both have to go; with nothing after the applet, none is left in the tree.
TEST(InlineContent, SpacesMoveOutOfInlineElementsOnly) {
  runCases({
      {"b with inner spaces", "x<b> y </b>z", "\"x \" b(\"y\") \" z\"", {}},
      {"p drops its edge spaces", "<p> x </p>", "p(\"x\")", {}},
      {"inside pre nothing moves", "<pre><b> x </b></pre>", "pre(b(\" x \"))", {}},
      // Each dropped tag leaves the text after it a text of its own.
      {"space before tags dropped at the end of an element the next tag ends",
       "<b><i>x </f>\n</g>\n<hr>",
       "b(i(\"x\")) hr",
       {"line 2 column 9 - Warning: discarding unexpected </f>",
        "line 3 column 1 - Warning: discarding unexpected </g>",
        "line 2 column 4 - Warning: missing </i> before <hr>",
        "line 2 column 1 - Warning: missing </b> before <hr>"}},
      {"a space read after a dropped tag moves out with the one before it",
       "x<applet>a </t> </applet>",
       "\"x\" applet(\"a\")",
       {"line 2 column 12 - Warning: discarding unexpected </t>"}},
      {"the same at the end of input",
       "x<applet>a </t> ",
       "\"x\" applet(\"a\")",
       {"line 2 column 12 - Warning: discarding unexpected </t>",
        "line 2 column 2 - Warning: missing </applet>"}},
  });
}

// Where a block lands depends on whether the heading already holds something. After text, the h1
// is ended and a new one is opened inside the div; in an empty h1 the div is put around the
// heading instead. In that second case the div is an ancestor of the text, so its end tag closes
// the open b but is then discarded, and y stays in the h1.
TEST(InlineContent, HeadingsAnchorsAndFonts) {
  runCases({
      {"empty a before h1 is re-opened inside it",
       "<a name=\"n\"><h1>t</h1>",
       "h1(a*(\"t\"))",
       {"line 2 column 1 - Warning: missing </a> before <h1>",
        "line 2 column 17 - Warning: inserting implicit <a>"}},
      {"div inside h1 with text splits the heading",
       "<h1>a<div>b</div></h1>",
       "h1(\"a\") div(h1(\"b\"))",
       {"line 2 column 1 - Warning: <div> isn't allowed in <h1> elements",
        "line 2 column 12 - Warning: discarding unexpected </div>"}},
      {"a div wrapped around an empty h1 is an ancestor of what the h1 holds",
       "<h1><div><b>x</div>y</h1>",
       "div(h1(b(\"x\") \"y\"))",
       {"line 2 column 1 - Warning: <div> isn't allowed in <h1> elements",
        "line 2 column 10 - Warning: missing </b> before </div>",
        "line 2 column 14 - Warning: discarding unexpected </div>"}},
      {"div end tag inside h1 is discarded",
       "<div><h1>a</div>b</h1></div>",
       "div(h1(\"a\" \"b\"))",
       {"line 2 column 11 - Warning: discarding unexpected </div>"}},
      {"hr inside dt goes into an inferred dd",
       "<dl><dt>a<hr>b</dl>",
       "dl(dt(\"a\") dd*(hr) dt(\"b\"))",
       {"line 2 column 5 - Warning: <hr> isn't allowed in <dt> elements"}},
      {"font holding only an a swaps with it",
       "<font color=\"red\"><a href=\"#\">x</a></font>",
       "a(font(\"x\"))",
       {}},
  });
}

// An end tag that matches nothing open is dropped inside an anchor, while an i end tag inside a b
// closes the b, as the emphasis rows show. An anchor with attributes ends the open one and starts
// its own; without attributes it only ends it. In the meta row the first message speaks of a
// missing b end tag, yet x and y stay in one b.
TEST(InlineContent, TokensThatEndOrLeaveAnInlineElement) {
  runCases({
      {"stray end tag inside an anchor is dropped and the anchor goes on",
       "<a href=\"#\">x</b>y</a>",
       "a(\"x\" \"y\")",
       {"line 2 column 14 - Warning: discarding unexpected </b>"}},
      {"another heading ends a heading",
       "<h1>a<h2>b</h2>",
       "h1(\"a\") h2(\"b\")",
       {"line 2 column 1 - Warning: missing </h1> before <h2>"}},
      {"the same heading again closes it",
       "<h1>a<h1>b",
       "h1(\"a\") \"b\"",
       {"line 2 column 1 - Warning: replacing unexpected h1 by </h1>"}},
      {"an anchor with attributes inside an anchor",
       "<a href=\"1\">x<a href=\"2\">y</a>",
       "a(\"x\") a(\"y\")",
       {"line 2 column 1 - Warning: missing </a> before <a>"}},
      {"hr inside a heading with text splits it",
       "<h1>a<hr>b</h1>",
       "h1(\"a\") hr h1(\"b\")",
       {"line 2 column 1 - Warning: <hr> isn't allowed in <h1> elements"}},
      {"hr inside an empty heading goes before it",
       "<h1><hr>b</h1>",
       "hr h1(\"b\")",
       {"line 2 column 1 - Warning: <hr> isn't allowed in <h1> elements"}},
      {"end tag of an enclosing block",
       "<div><b>x</div>y",
       "div(b(\"x\")) \"y\"",
       {"line 2 column 6 - Warning: missing </b> before </div>"}},
      {"head element inside inline content goes to the head and the element goes on",
       "<b>x<meta name=\"a\" content=\"b\">y</b>",
       "b(\"x\" \"y\")",
       {"line 2 column 1 - Warning: missing </b> before <meta>",
        "line 2 column 1 - Warning: <meta> isn't allowed in <b> elements"}},
      {"a block ends a non-empty anchor, which is not re-opened",
       "<a href=\"1\">x<div>y</div>",
       "a(\"x\") div(\"y\")",
       {"line 2 column 1 - Warning: missing </a> before <div>"}},
      {"p start tag in preformatted inline content becomes a br",
       "<pre><b>a<p>b</b></pre>",
       "pre(b(\"a\" br \"b\"))",
       {}},
      {"an inline frame's end tag ends an inline element open inside it",
       "<p><iframe>in<i>i</iframe>y",
       "p(iframe(\"in\" i(\"i\")) \"y\")",
       {"line 2 column 14 - Warning: missing </i> before </iframe>"}},
      {"so does a button's",
       "<p><button>in<b>i</button>y",
       "p(button(\"in\" b(\"i\")) \"y\")",
       {"line 2 column 14 - Warning: missing </b> before </button>"}},
      {"and a map's",
       "<p><map name=\"m\">in<i>i</map>y",
       "p(map(\"in\" i(\"i\")) \"y\")",
       {"line 2 column 20 - Warning: missing </i> before </map>"}},
      {"inline elements open around a map are not opened again inside it",
       "<p><u><map name=\"m\">x</map></u>",
       "p(u(map(\"x\")))",
       {}},
      {"html end tag closes the element, its trailing space moves out",
       "<b>x </html>y",
       "b(\"x\") \" y\"",
       {}},
  });
}

// The inferred list ends up inside the div, although the first message reports the div's end tag
// as missing before the item. The div's own end tag then closes the list, which gives the third
// message.
TEST(BlockContent, StructureTagsAreasAndListItems) {
  runCases({
      {"document structure tags inside a block",
       "<div><body>x</body></div>",
       "div(\"x\")",
       {"line 2 column 6 - Warning: discarding unexpected <body>"}},
      {"area outside a map",
       "<div><area alt=\"a\" href=\"b\">x</div>",
       "div(\"x\")",
       {"line 2 column 6 - Warning: discarding unexpected <area>"}},
      {"area inside a map", "<map name=\"m\"><area alt=\"a\" href=\"b\"></map>", "map(area)", {}},
      {"list item in a div gets an inferred list",
       "<div><li>x</div>",
       "div(ul*(li(\"x\")))",
       {"line 2 column 1 - Warning: missing </div> before <li>",
        "line 2 column 6 - Warning: inserting implicit <ul>",
        "line 2 column 6 - Warning: missing </ul> before </div>"}},
      {"definition term in a div gets an inferred definition list",
       "<div><dt>x</div>",
       "div(dl*(dt(\"x\")))",
       {"line 2 column 1 - Warning: missing </div> before <dt>",
        "line 2 column 6 - Warning: inserting implicit <dl>",
        "line 2 column 6 - Warning: missing </dl> before </div>"}},
  });
}

// The form stands directly in the row, so a cell is inferred to hold it. The th met inside the
// form is dropped as a tag at column 18, but its kind passes to that inferred cell.
TEST(BlockContent, HeaderCellInAFormTurnsTheInferredCellIntoAHeader) {
  ParsedDocument parsed(withPreamble("<table><tr><form><th>x"));
  EXPECT_EQ(parsed.body(), "table(tr(th*(form(\"x\"))))");
  EXPECT_TRUE(parsed.hasMessage("line 2 column 18 - Warning: discarding unexpected <th>"))
      << parsed.allMessages();
  // The cell that stands for the dropped tag takes its attributes.
  for (const char* cell : {"td", "th"}) {
    // The td round needs no change of cell kind, and still the attributes must move over from the
    // dropped tag.
    ParsedDocument spans(
        withPreamble(std::string("<table><tr><form><") + cell + " colspan=\"2\" id=\"h\">x"));
    // Steps from the body to the table, to its row and to the inferred cell.
    const DocNode* made = locateBody(spans.doc)->firstChild->firstChild->firstChild;
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->tagName, cell);
    // The list keeps the written order, so colspan comes first and the id second, and neither may
    // be lost on the way to the cell.
    const NodeAttr* colspan = made->attrList;
    ASSERT_NE(colspan, nullptr) << cell;
    EXPECT_STREQ(colspan->attrName, "colspan");
    ASSERT_NE(colspan->next, nullptr) << cell;
    EXPECT_STREQ(colspan->next->value, "h");
  }
}

// A p end tag with no open p makes a p at column 7 that holds nothing, and the pruning removes it
// again; a and b stay two texts, since they were read apart. The second form is reported but kept
// nested. With the slash the div ends at once, so x follows it as a sibling.
TEST(BlockContent, InferredContainersAndStrayTags) {
  runCases({
      {"p end tag in block content is an empty p, pruned later",
       "<div>a</p>b</div>",
       "div(\"a\" \"b\")",
       {"line 2 column 7 - Warning: inserting implicit <p>",
        "line 2 column 7 - Warning: trimming empty <p>"}},
      {"second form inside a form",
       "<form><form>x</form></form>",
       "form(form(\"x\"))",
       {"line 2 column 7 - Warning: <form> shouldn't be nested",
        "line 2 column 1 - Warning: <form> lacks \"action\" attribute",
        "line 2 column 7 - Warning: <form> lacks \"action\" attribute"}},
      {"div written as an empty-element tag gets no content",
       "<div class=\"c\"/>x",
       "div \"x\"",
       {}},
  });
}

// The wording is that of any other discard, but the level is Error instead of Warning, and the
// finding is also recorded on the document.
TEST(BlockContent, StrayFormEndTagMakesDiscardsErrors) {
  ParsedDocument parsed(withPreamble("<div></form>x</div>"));
  EXPECT_EQ(parsed.body(), "div(\"x\")");
  EXPECT_EQ(parsed.doc->formFindings, 1u);
  EXPECT_TRUE(parsed.hasMessage("line 2 column 6 - Error: discarding unexpected </form>"))
      << parsed.allMessages();
}

// Item 16 columns in: the table, tr and td tags take 1 to 15.
TEST(BlockContent, ListItemInCellGetsAnInferredList) {
  ParsedDocument parsed(withPreamble("<table><tr><td><li>x<p>y</td></tr></table>"));
  // Searching backwards from position 0 can match only at the start, so this tests a prefix. Where
  // the p after the item lands is left open here.
  EXPECT_EQ(parsed.body().rfind("table(tr(td(ul*(li(\"x\")", 0), 0u) << parsed.body();
  EXPECT_TRUE(parsed.hasMessage("line 2 column 16 - Warning: inserting implicit <ul>"))
      << parsed.allMessages();
}

// Reading content narrows the set of versions the document may still belong to. Text standing
// directly in one of these containers must clear all three bits of the mask.
TEST(BlockContent, TextInNonStrictContainersRulesOutStrictVersions) {
  const char* inputs[] = {"<blockquote>x</blockquote>", "<form>x</form>",
                          "<address><p>x</address>"};
  for (const char* input : inputs) {
    ParsedDocument parsed(withPreamble(input));
    EXPECT_EQ(parsed.doc->scanner->versions & 0x124u, 0u) << input;
  }
  // The counterpart: with the text wrapped in a p at least one of the bits survives, which shows
  // that the blockquote itself is not what clears them.
  ParsedDocument strict(withPreamble("<blockquote><p>x</p></blockquote>"));
  EXPECT_NE(strict.doc->scanner->versions & 0x124u, 0u);
}

// A br end tag on its own counts as a second br in the inline rows above. Here it belongs to the
// br just opened, so the pair gives one element and no complaint.
TEST(EmptyElements, XhtmlBreakTakesItsOwnEndTagOnly) {
  const std::string xhtml =
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>\n";
  ParsedDocument closed(xhtml + "<p>a<br></br>b</p></body></html>");
  EXPECT_EQ(closed.body(), "p(\"a\" br \"b\")");
  EXPECT_FALSE(
      closed.hasMessage("line 2 column 5 - Warning: <br> element not empty or not closed"));
  // The tree is the same as for the closed form; only the message tells the two apart.
  ParsedDocument open(xhtml + "<p>a<br>b</p></body></html>");
  EXPECT_EQ(open.body(), "p(\"a\" br \"b\")");
  EXPECT_TRUE(open.hasMessage("line 2 column 5 - Warning: <br> element not empty or not closed"))
      << open.allMessages();
}

// An empty element written as an empty-element tag is the same element as
// its start tag: every rule that takes the start tag takes this form too.
TEST(EmptyElements, EmptyElementTagsCountAsStartTags) {
  // Holds no messages, because each row is read in two spellings that are compared with one
  // another.
  struct EmptyCase {
    const char* name;
    const char* input;  // body content; each "/>" may also be written ">"
    const char* body;
  };
  // Some rows end in a dropped or moved element on purpose: the slash must not save a frame in a
  // list item, nor keep a meta in the body.
  const std::vector<EmptyCase> cases = {
      {"area in a map",
       "<map name=\"m\"><area alt=\"a\" href=\"b\"/><area alt=\"c\" href=\"d\" /></map>",
       "map(area area)"},
      {"param in an object", "<object data=\"d\"><param name=\"p\" value=\"v\"/></object>",
       "object(param)"},
      {"param in an applet",
       "<applet code=\"c\" width=\"1\" height=\"1\"><param name=\"p\"/></applet>", "applet(param)"},
      {"col in a colgroup",
       "<table summary=\"s\"><colgroup><col/><col /></colgroup><tr><td>x</td></tr></table>",
       "table(colgroup(col col) tr(td(\"x\")))"},
      {"col directly in a table", "<table summary=\"s\"><col/><tr><td>x</td></tr></table>",
       "table(col tr(td(\"x\")))"},
      {"img, br and input in a paragraph",
       "<form action=\"a\"><p>a<br/>b<img src=\"i\" alt=\"i\"/><input name=\"n\"/></p></form>",
       "form(p(\"a\" br \"b\" img input))"},
      {"hr in a heading", "<h1>a<hr/>b</h1>", "h1(\"a\") hr h1(\"b\")"},
      {"hr in a definition term", "<dl><dt>a<hr/>b</dl>", "dl(dt(\"a\") dd*(hr) dt(\"b\"))"},
      {"head elements in the body go to the head",
       "<p>x</p><meta name=\"a\" content=\"b\"/><link rel=\"r\" href=\"h\"/>", "p(\"x\")"},
      {"frame in a list item is dropped", "<ul><li>a<frame src=\"f\"/></li></ul>", "ul(li(\"a\"))"},
  };
  for (const EmptyCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string asStart = c.input;
    // Erases just the slash, leaving the closing bracket, so the area and col tags become plain
    // start tags. Each pass removes one match, which ends the loop. An input must not hold the two
    // characters anywhere else, as they would be changed there too.
    for (size_t at; (at = asStart.find("/>")) != std::string::npos;) asStart.erase(at, 1);
    ParsedDocument empty(withPreamble(c.input));
    ParsedDocument start(withPreamble(asStart));
    EXPECT_EQ(empty.body(), c.body) << c.name << "\n" << empty.allMessages();
    EXPECT_EQ(start.body(), c.body) << c.name;
    // The expected text covers the body alone, so the heads are compared with each other; this is
    // what catches a meta or link lost on its way there.
    EXPECT_EQ(empty.head(), start.head()) << c.name;
    // Just the number is compared: every slash removed shifts what follows on that line one column
    // to the left, so the positions in the messages may differ.
    EXPECT_EQ(empty.messages().size(), start.messages().size()) << c.name << "\n"
                                                                << empty.allMessages() << "--\n"
                                                                << start.allMessages();
  }
  // A declared empty tag, and the head elements in the head.
  ParsedDocument declared(withPreamble("<p>a<foo/>b</p>"),
                          [](Document* doc) { optionParseNamed(doc, "new-empty-tags", "foo"); });
  // b must be a sibling of foo inside the p, not its content.
  EXPECT_EQ(declared.body(), "p(\"a\" foo \"b\")") << declared.allMessages();
  // Here the three elements stand where they belong, so this covers reading them in the head
  // itself rather than moving them there.
  ParsedDocument head(
      "<html><head><title>t</title><base href=\"http://h/\"/><meta name=\"a\" content=\"b\"/>"
      "<link rel=\"r\" href=\"h\"/></head><body><p>x</p></body></html>");
  EXPECT_EQ(head.head(), "title(\"t\") base meta link");
}

// The areas of a map and the params of an object survive a second reading
// of the XHTML this system writes, which writes them as empty-element tags.
TEST(EmptyElements, OwnXhtmlOutputKeepsAreasAndParams) {
  const std::string page =
      "<html><head><title>t</title></head><body><map name=\"m\"><area href=\"a\" alt=\"x\">"
      "<area href=\"b\" alt=\"y\"></map><object data=\"d\"><param name=\"p\" value=\"v\">"
      "</object></body></html>";
  // Used for both passes, so the second reading runs under the options that produced its input.
  auto asXhtml = [](Document* doc) {
    optionSetBool(doc, OPT_OUTPUT_XHTML, true);
    optionSetBool(doc, OPT_QUIET, true);
  };
  PrintFixture first;
  const std::string once = first.run(page, asXhtml);
  // Stops the test unless the areas really were written in the empty-element form; otherwise the
  // second reading would not exercise it.
  ASSERT_NE(once.find("<area href=\"b\" alt=\"y\" />"), std::string::npos) << once;
  ParsedDocument again(once, asXhtml);
  EXPECT_EQ(again.body(), "map(area area) object(param)") << again.allMessages();
  // A dropped area or param would be reported as discarded, as the area outside a map is, so the
  // word must not occur in any message.
  EXPECT_EQ(again.allMessages().find("discarding"), std::string::npos) << again.allMessages();
}

// A documentation page whose generator writes image maps in XHTML: every
// area, with its link and title, is in the tree.
TEST(EmptyElements, GeneratedImageMapKeepsEveryArea) {
  // Read from the test directory and parsed as it stands, without the preamble, since the page
  // brings its own head and body.
  const std::string text =
      vemo_test::readFile(std::string(VEMO_TEST_DIR) + "/pages/doxygen-group-map.html");
  // Without this stop a file that cannot be found would show up as a confusing difference between
  // trees.
  ASSERT_FALSE(text.empty()) << "fixture missing";
  ParsedDocument parsed(text);
  EXPECT_EQ(parsed.body(), "div(img) map(area area area area)") << parsed.allMessages();
  EXPECT_EQ(parsed.allMessages().find("discarding"), std::string::npos) << parsed.allMessages();
}

}  // namespace
