// The steps all content routines share: re-typing an element, incidental
// nodes that may stand anywhere, and the style of inferred lists.
#include <gtest/gtest.h>

#include "config/config_file.h"
#include "dict/attr_ids.h"
#include "dict/attributes.h"
#include "dict/tag_ids.h"
#include "parser/parse_support.h"
#include "parser/parser.h"
#include "support/cases.h"

using namespace vemo::engine;

namespace {

// Depth first in document order: a child is compared before its own descendants, and the node
// passed in is not compared at all. Nodes without a tag name, such as text, are skipped before the
// comparison. Null when nothing matches.
const DocNode* firstNamed(const DocNode* node, const std::string& name) {
  for (const DocNode* c = node->firstChild; c; c = c->next) {
    if (c->tagName && name == c->tagName) return c;
    if (const DocNode* found = firstNamed(c, name)) return found;
  }
  return nullptr;
}

// The two flags choose only the wording. The parse gives a plain b, and renameElement is then
// called on it directly, with neither a parser rule nor a later step in between.
TEST(RenameElement, EachReasonHasItsOwnMessage) {
  struct Case {
    bool obsolete;
    bool unexpected;
    const char* message;
  };
  const Case cases[] = {
      {true, false, "line 2 column 1 - Warning: replacing obsolete element <b> by <i>"},
      {false, true, "line 2 column 1 - Warning: replacing unexpected <b> by <i>"},
      {false, false, "line 2 column 1 - Warning: replacing <b> by <i>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    ParsedDocument parsed(withPreamble("<b class=\"k\">x</b>"));
    DocNode* b = locateBody(parsed.doc)->firstChild;
    // Saved before the call, because formerDefOf must afterwards give back this very definition.
    const ElementDef* before = b->elemDef;
    renameElement(parsed.doc, b, TAG_I, c.obsolete, c.unexpected);
    EXPECT_EQ(parsed.messages().back(), c.message);
    // The node keeps what it held and where it stood, as an implicit i.
    EXPECT_EQ(parsed.body(), "i*(\"x\")");
    EXPECT_EQ(formerDefOf(b), before);
    EXPECT_EQ(b->kind, NODE_START);
    EXPECT_NE(findAttributeById(b, ATTR_CLASS), nullptr);
    EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root));
  }
}

TEST(IncidentalNodes, DeclaredEmptyTagsStayWhereTheyStand) {
  // Has to take effect before the input is read, so that foo and bar are known tags when the
  // parser meets them.
  auto declare = [](Document* d) {
    optionParseNamed(d, "new-empty-tags", "foo");
    optionParseNamed(d, "new-blocklevel-tags", "bar");
  };
  ParsedDocument parsed(withPreamble("<table><foo><tr><td>x</td></tr></table><ul><foo><li>y</ul>"
                                     "<bar/>z"),
                        declare);
  // foo stands directly in the table and the ul, with no row or item inferred around it. bar is
  // declared block-level, not empty, but its slash closes it at once, so z becomes its sibling.
  EXPECT_EQ(parsed.body(), "table(foo tr(td(\"x\"))) ul(foo li(\"y\")) bar \"z\"");
}

TEST(IncidentalNodes, AnXmlDeclarationAnywhereGoesFirst) {
  ParsedDocument parsed(withPreamble("<p>x<?xml version=\"1.0\"?></p>"));
  // The declaration is written inside the p, yet it comes out ahead of the doctype, and the p
  // keeps just its text.
  EXPECT_EQ(parsed.tree(), "?xml !DOCTYPE html*(head*(title(\"t\")) body(p(\"x\")))");
}

TEST(InferredLists, DecorationFollowsTheOption) {
  for (bool decorate : {false, true}) {
    ParsedDocument parsed(withPreamble("<li>x"), [decorate](Document* d) {
      optionSetBool(d, OPT_DECORATE_INFERRED_UL, decorate);
    });
    const DocNode* ul = firstNamed(locateBody(parsed.doc), "ul");
    ASSERT_NE(ul, nullptr);
    const NodeAttr* style = findAttributeById(ul, ATTR_STYLE);
    if (!decorate) {
      EXPECT_EQ(style, nullptr);
      continue;
    }
    ASSERT_NE(style, nullptr);
    ASSERT_NE(style->value, nullptr);
    // A search, not an equality, so the style may hold further declarations.
    EXPECT_NE(std::string(style->value).find("margin-left: 0ex"), std::string::npos)
        << style->value;
  }
}

// An empty inline element trimmed at an edge of its parent leaves the space
// beside it where the parent's end tag would have put it on reading the
// output again: outside the parent, once, and never inside preformatted text.
TEST(PruneEmptyElements, SpaceUncoveredAtAnEdgeLeavesTheInlineParent) {
  struct Case {
    const char* body;
    const char* tree;
  };
  // In the second row the space after a leaves both em and b, and meets a text that already starts
  // with a space, so one space stays. In the third no space follows, so it becomes a text of its
  // own between a and c. In the fourth it reaches the end of the p and disappears.
  const Case cases[] = {
      {"<dl><dt><em class=\"p\"><span class=\"pre\">class</span><span class=\"w\"> </span></em>"
       "<span class=\"n\">X</span></dt></dl>",
       "dl(dt(em(span(\"class\")) \" \" span(\"X\")))"},
      {"<p><b><em>a <span></span></em></b> b</p>", "p(b(em(\"a\")) \" b\")"},
      {"<p><a href=\"x\">a <b></b></a>c</p>", "p(a(\"a\") \" \" \"c\")"},
      {"<p><em>a <span></span></em></p>", "p(em(\"a\"))"},
      {"<p>q<b><em><span></span> x</em></b>y</p>", "p(\"q\" \" \" b(em(\"x\")) \"y\")"},
      {"<p>q <em><span></span> x</em>y</p>", "p(\"q \" em(\"x\") \"y\")"},
      {"<pre><em>a <span></span></em>b</pre>", "pre(em(\"a \") \"b\")"},
      {"<p>x<applet>a <div></div></applet>y</p>", "p(\"x\" applet(\"a\") \" \" \"y\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ParsedDocument parsed(withPreamble(c.body));
    EXPECT_EQ(parsed.body(), c.tree) << c.body;
  }
}

}  // namespace
