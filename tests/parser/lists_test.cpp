// Lists, definition lists and preformatted content: inferred items, stray
// tags, blocks that split preformatted text, and very deep lists.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lexer/tree.h"
#include "parser/parse_support.h"

using namespace vemo::engine;

namespace {

// A star in the expected body marks an element the parser supplied: li*("text") is an inferred
// item around a text, li("b") one that was written.
struct Case {
  const char* name;
  std::string input;                  // body content, starting on line 2
  const char* body;                   // expected children of the body
  std::vector<std::string> messages;  // expected messages, in order
};

// Rows are independent, each with a fresh document, and all of them run even after a failure. Both
// the messages and their order must match.
void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedDocument parsed(withPreamble(c.input));
    EXPECT_EQ(parsed.body(), c.body) << c.name;
    EXPECT_EQ(parsed.messages(), c.messages) << c.name << "\n" << parsed.allMessages();
    EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root)) << c.name;
  }
}

// Visits a child before its descendants, so the outermost of several nested matches is returned.
// The starting node is not a candidate.
const DocNode* firstElement(const DocNode* node, const char* name) {
  for (const DocNode* c = node->firstChild; c; c = c->next) {
    if (c->tagName && std::string(c->tagName) == name) return c;
    if (const DocNode* found = firstElement(c, name)) return found;
  }
  return nullptr;
}

// Keeps an absent attribute apart from one without a value: the first gives the marker text, the
// second an empty string. A null node also gives the marker, so a failed search can be passed
// straight in.
std::string attributeValue(const DocNode* node, const char* name) {
  for (const NodeAttr* a = node ? node->attrList : nullptr; a; a = a->next)
    if (a->attrName && std::string(a->attrName) == name) return a->value ? a->value : "";
  return "<none>";
}

// A list nested without an item gets an item of its own and is not put into the one before. For
// menu and dir the replacement messages come last, although column 1 lies before column 7, because
// the elements are renamed only after the whole parse. The rename makes them implied elements,
// hence the star.
TEST(ListContent, ItemsAreInferredForStrayContent) {
  runCases({
      {"text directly in a list",
       "<ul>text</ul>",
       "ul(li*(\"text\"))",
       {"line 2 column 5 - Warning: missing <li>"}},
      {"a paragraph directly in a list",
       "<ol><p>x</p></ol>",
       "ol(li*(p(\"x\")))",
       {"line 2 column 5 - Warning: missing <li>"}},
      {"obsolete lists take items (and become ul after the parse)",
       "<menu>a<li>b</li></menu><dir><li>c</li></dir>",
       "ul*(li*(\"a\") li(\"b\")) ul*(li(\"c\"))",
       {"line 2 column 7 - Warning: missing <li>",
        "line 2 column 1 - Warning: replacing obsolete element <menu> by <ul>",
        "line 2 column 25 - Warning: replacing obsolete element <dir> by <ul>"}},
      {"a list nested without an item",
       "<ul><li>a</li><ul><li>b</li></ul></ul>",
       "ul(li(\"a\") li*(ul(li(\"b\"))))",
       {"line 2 column 15 - Warning: missing <li>"}},
      {"omitted item end tags", "<ul><li>a<li>b</ul>", "ul(li(\"a\") li(\"b\"))", {}},
      {"missing list end tag",
       "<ul><li>a",
       "ul(li(\"a\"))",
       {"line 2 column 1 - Warning: missing </ul>"}},
  });
}

TEST(ListContent, InferredItemsAreNotMarked) {
  // The inferred item takes no bullet, whatever the options say.
  for (bool clean : {false, true}) {
    ParsedDocument parsed(withPreamble("<ul>text</ul>"),
                          [clean](Document* d) { optionSetBool(d, OPT_CLEAN, clean); });
    EXPECT_EQ(attributeValue(firstElement(&parsed.doc->root, "li"), "style"), "list-style: none")
        << "clean " << clean;
  }
  // An item that was written must stay without the style, which shows that the style marks
  // inferred items only.
  ParsedDocument written(withPreamble("<ul><li>a</li></ul>"));
  EXPECT_EQ(attributeValue(firstElement(&written.doc->root, "li"), "style"), "<none>");
}

// The first b is closed before the list and its stray end tag is dropped, so x comes out without a
// b opened again around it. A p end tag is simply dropped here, whereas in a div it makes an empty
// p. The div's end tag closes item and list together, yet only the list is reported, since an item
// may omit its end tag.
TEST(ListContent, EndTagsInsideLists) {
  runCases({
      {"stray b end tag is dropped and closes the open b",
       "<b>a<ul></b><li>x</li></ul>y",
       "b(\"a\") ul(li(\"x\")) \"y\"",
       {"line 2 column 1 - Warning: missing </b> before <ul>",
        "line 2 column 9 - Warning: discarding unexpected </b>"}},
      {"the end of an enclosing div ends the list",
       "<div><ul><li>x</div>y",
       "div(ul(li(\"x\"))) \"y\"",
       {"line 2 column 6 - Warning: missing </ul> before </div>"}},
      {"other stray end tags are dropped",
       "<ul></p></dl><li>x</li></ul>",
       "ul(li(\"x\"))",
       {"line 2 column 5 - Warning: discarding unexpected </p>",
        "line 2 column 9 - Warning: discarding unexpected </dl>"}},
      {"a form end tag makes discards errors",
       "<ul></form><li>x</li></ul>",
       "ul(li(\"x\"))",
       {"line 2 column 5 - Error: discarding unexpected </form>"}},
  });
}

// The table, tr and td tags take columns 1 to 27, so the stray item is at 28. After an li or dd
// the p ends the inferred list and becomes its sibling in the cell. Inside a dt the p turns into a
// br, so that list goes on to the end of the cell. Only the ul and the dt rows report a missing
// list end tag.
TEST(ListContent, ListsInferredInCellsEndAtABlock) {
  runCases({
      {"a p after stray items in a cell lands in the cell",
       "<table summary=\"s\"><tr><td><li>a<p>b</td></tr></table>",
       "table(tr(td(ul*(li(\"a\")) p(\"b\"))))",
       {"line 2 column 28 - Warning: inserting implicit <ul>",
        "line 2 column 28 - Warning: missing </ul> before <p>"}},
      {"the same in a definition list",
       "<table summary=\"s\"><tr><td><dt>a<p>b</td></tr></table>",
       "table(tr(td(dl*(dt(\"a\" br \"b\")))))",
       {"line 2 column 28 - Warning: inserting implicit <dl>",
        "line 2 column 28 - Warning: missing </dl> before </td>"}},
      {"a dd holding a p",
       "<table summary=\"s\"><tr><td><dd>a<p>b</td></tr></table>",
       "table(tr(td(dl*(dd(\"a\")) p(\"b\"))))",
       {"line 2 column 28 - Warning: inserting implicit <dl>"}},
  });
}

// Stray content chooses its own container: text becomes a term, a paragraph a description. A tr is
// left to the table around the list, so it ends dl, cell and row at once, and the message carries
// the position of the dl, column 28.
TEST(DefinitionList, TermsDescriptionsAndStrayContent) {
  runCases({
      {"text is a term",
       "<dl>term<dd>d</dd></dl>",
       "dl(dt*(\"term\") dd(\"d\"))",
       {"line 2 column 5 - Warning: missing <dt>"}},
      {"a paragraph is a description",
       "<dl><dt>t</dt><p>para</p></dl>",
       "dl(dt(\"t\") dd*(p(\"para\")))",
       {"line 2 column 15 - Warning: missing <dd>"}},
      {"a row ends the list",
       "<table summary=\"s\"><tr><td><dl><dt>a</dt><tr><td>x</table>",
       "table(tr(td(dl(dt(\"a\")))) tr(td(\"x\")))",
       {"line 2 column 28 - Warning: <tr> isn't allowed in <dl> elements"}},
      {"stray end tags",
       "<dl></dt></b><dt>a</dt></dl>",
       "dl(dt(\"a\"))",
       {"line 2 column 5 - Warning: discarding unexpected </dt>",
        "line 2 column 10 - Warning: discarding unexpected </b>"}},
      {"the end of an enclosing element",
       "<div><dl><dt>a</div>",
       "div(dl(dt(\"a\")))",
       {"line 2 column 6 - Warning: missing </dl> before </div>"}},
      {"missing end tag",
       "<dl><dt>a",
       "dl(dt(\"a\"))",
       {"line 2 column 1 - Warning: missing </dl>"}},
  });
}

// Items already read stay in the first list, and what follows the center goes into an implied
// second one. An empty list is not split: the center moves in front of it and the written dl goes
// on, so it has no star. Neither case is reported.
TEST(DefinitionList, CenterSplitsTheList) {
  runCases({
      {"center in a list with items: the rest goes to a new list",
       "<dl><dt>a</dt><center>c</center><dd>b</dd></dl>",
       "dl(dt(\"a\")) center(\"c\") dl*(dd(\"b\"))",
       {}},
      {"center in an empty list goes before it",
       "<dl><center>c</center><dt>a</dt></dl>",
       "center(\"c\") dl(dt(\"a\"))",
       {}},
  });
}

// The b keeps its edge spaces here, while outside a pre they would move to the texts beside it. A
// p inside an inline element becomes a plain br without a message, unlike a p directly in the pre,
// which is covered next.
TEST(PreContent, WhiteSpaceIsKept) {
  runCases({
      {"spaces and line ends", "<pre>  a\n  b  </pre>", "pre(\"  a\n  b  \")", {}},
      {"inline elements inside keep their spaces too",
       "<pre>x <b> y </b> z</pre>",
       "pre(\"x \" b(\" y \") \" z\")",
       {}},
      {"a p inside an inline element in pre is a line break",
       "<pre><b>x<p>y</b></pre>",
       "pre(b(\"x\" br \"y\"))",
       {}},
      {"unclosed at end of input",
       "<pre>x\ny",
       "pre(\"x\ny\")",
       {"line 2 column 1 - Warning: missing </pre>"}},
  });
}

// The p is replaced by an implied br and reported twice at column 7. Its end tag then matches
// nothing and is dropped at 28, which leaves b and c as separate texts.
TEST(PreContent, ParagraphsBecomeLineBreaks) {
  ParsedDocument parsed(withPreamble("<pre>a<p class=\"c\" id=\"i\">b</p>c</pre>"));
  EXPECT_EQ(parsed.body(), "pre(\"a\" br* \"b\" \"c\")");
  EXPECT_EQ(parsed.messages(),
            (std::vector<std::string>{"line 2 column 7 - Warning: using <br> in place of <p>",
                                      "line 2 column 7 - Warning: replacing <p> by <br>",
                                      "line 2 column 28 - Warning: discarding unexpected </p>"}));
  const DocNode* br = firstElement(&parsed.doc->root, "br");
  ASSERT_NE(br, nullptr);
  // Links to the paragraph still find their place; nothing else stays.
  ASSERT_NE(br->attrList, nullptr);
  // Of the two attributes written, class and id, only the id may be left, so it must be first in
  // the list and have no successor.
  EXPECT_STREQ(br->attrList->attrName, "id");
  EXPECT_STREQ(br->attrList->value, "i");
  EXPECT_EQ(br->attrList->next, nullptr);
  EXPECT_EQ(br->kind, NODE_START);
}

TEST(PreContent, BlocksSplitThePreformattedText) {
  runCases({
      {"a div ends the pre, a new one follows",
       "<pre>a<div>b</div>c</pre>",
       "pre(\"a\") div(\"b\") pre*(\"c\")",
       {"line 2 column 1 - Warning: missing </pre> before <div>",
        "line 2 column 13 - Warning: inserting implicit <pre>"}},
      {"the new block is a pre whatever the old one was",
       "<xmp>a<hr>b</xmp>",
       "pre*(\"a\") hr pre*(\"b\")",
       {"line 2 column 1 - Warning: missing </xmp> before <hr>",
        "line 2 column 7 - Warning: inserting implicit <pre>",
        "line 2 column 12 - Warning: discarding unexpected </xmp>",
        "line 2 column 7 - Warning: missing </pre>",
        "line 2 column 1 - Warning: replacing obsolete element <xmp> by <pre>"}},
      {"the end of an enclosing element",
       "<div><pre>a</div>b",
       "div(pre(\"a\")) \"b\"",
       {"line 2 column 6 - Warning: missing </pre> before </div>"}},
      {"a list item ends it, and the holder gives it its list",
       "<pre>a<li>b</pre>",
       "pre(\"a\") ul*(li(\"b\"))",
       {"line 2 column 1 - Warning: missing </pre> before <li>",
        "line 1 column 80 - Warning: <li> isn't allowed in <body> elements",
        "line 2 column 7 - Warning: inserting implicit <ul>",
        "line 2 column 12 - Warning: discarding unexpected </pre>",
        "line 2 column 7 - Warning: missing </ul>"}},
      {"a frame ends it, and the holder drops it",
       "<pre>a<frame>b</pre>",
       "pre(\"a\") \"b\"",
       {"line 2 column 1 - Warning: missing </pre> before <frame>",
        "line 1 column 80 - Warning: <frame> isn't allowed in <body> elements",
        "line 2 column 7 - Warning: discarding unexpected <frame>",
        "line 2 column 15 - Warning: discarding unexpected </pre>"}},
      {"body and html end tags inside are dropped",
       "<pre>a</body></html>b</pre>",
       "pre(\"a\" \"b\")",
       {"line 2 column 7 - Warning: discarding unexpected </body>",
        "line 2 column 14 - Warning: discarding unexpected </html>"}},
      {"a body start tag inside is dropped, not nested",
       "<pre>a<body>b</pre>",
       "pre(\"a\" \"b\")",
       {"line 2 column 7 - Warning: discarding unexpected <body>"}},
      {"what belongs in the head goes there and splits nothing",
       "<pre>a<style type=\"text/css\">p{}</style>b</pre>",
       "pre(\"a\" \"b\")",
       {"line 2 column 1 - Warning: <style> isn't allowed in <pre> elements"}},
      {"stray end tags and unknown tags",
       "<pre>a</div><blah>b</pre>",
       "pre(\"a\" \"b\")",
       {"line 2 column 7 - Warning: discarding unexpected </div>",
        "line 2 column 13 - Error: <blah> is not recognized!",
        "line 2 column 13 - Warning: discarding unexpected <blah>"}},
  });
}

// ---- Depth -------------------------------------------------------------

std::string repeat(const std::string& text, size_t times) {
  std::string out;
  // The final size is known, so the long inputs are built without growing the string again and
  // again.
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

// Walks the links in a loop instead of recursing, because the trees below are up to 100000 levels
// deep and a call per level could exhaust the stack. The root itself is not counted.
std::map<std::string, size_t> countElements(const DocNode* root) {
  std::map<std::string, size_t> counts;
  const DocNode* node = root->firstChild;
  while (node) {
    if (node->tagName) ++counts[node->tagName];
    // Children come before siblings, so each node is counted once, on the way down.
    if (node->firstChild) {
      node = node->firstChild;
      continue;
    }
    // At a node with no next sibling, climbs until an ancestor has one. Reaching the root means
    // that everything has been visited; the null set there ends this loop and the outer one.
    while (node && !node->next) {
      node = node->parent;
      if (node == root) node = nullptr;
    }
    if (node) node = node->next;
  }
  return counts;
}

// No unit closes its list, so every repetition nests inside the one before. The four units cover
// written items and inferred ones, for both kinds of list.
TEST(ListLimits, DeeplyNestedListsKeepEveryLevel) {
  const size_t depth = 100000;
  struct Deep {
    const char* unit;
    const char* list;
    const char* item;
  };
  for (const Deep& d : {Deep{"<ul><li>x ", "ul", "li"}, Deep{"<ol>x", "ol", "li"},
                        Deep{"<dl><dd>x ", "dl", "dd"}, Deep{"<dl>x", "dl", "dt"}}) {
    ParsedDocument parsed(withPreamble(repeat(d.unit, depth)));
    auto counts = countElements(&parsed.doc->root);
    // The number of lists must be exact. A name that was not found reads as 0 from the map, so a
    // lost list fails here as well.
    EXPECT_EQ(counts[d.list], depth) << d.unit;
    // Looser than the list count: one item fewer than there are lists is accepted, and so are
    // more.
    EXPECT_GE(counts[d.item], depth - 1) << d.unit;
    EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root)) << d.unit;
  }
}

TEST(PreLimits, UnclosedPreWithMuchContent) {
  const size_t lines = 100000;
  // Each line holds one p and one i, and a p does not split a pre. So a single pre must hold
  // exactly one br and one i per line, 100000 of each.
  ParsedDocument parsed(withPreamble("<pre>" + repeat("a  <p>b <i>c</i>\n", lines)));
  auto counts = countElements(&parsed.doc->root);
  EXPECT_EQ(counts["pre"], 1u);
  EXPECT_EQ(counts["br"], lines);
  EXPECT_EQ(counts["i"], lines);
  EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root));

  // The other case, where blocks do split the pre: 10000 div tags, none of them closed, and each
  // must still be in the tree.
  ParsedDocument split(withPreamble("<pre>" + repeat("a<div>b", lines / 10)));
  // Assigning a new map drops the earlier totals, so the two documents are not added together.
  counts = countElements(&split.doc->root);
  EXPECT_EQ(counts["div"], lines / 10);
  EXPECT_TRUE(checkTreeIntegrity(&split.doc->root));
}

}  // namespace
