// Presentation-to-style conversion: declaration lists, generated classes,
// the emphasis and list passes, and the clean-up under clean and
// drop-font-tags, seen in the printed output and the repaired tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clean/clean.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "lexer/version.h"
#include "print/print_support.h"
#include "support/cases.h"
#include "util/mem.h"

using namespace vemo::engine;

namespace {

// The first element with the tag, in document order.
DocNode* findElement(Document* doc, int tagId) {
  // Walks without recursion: down to the first child where there is one, otherwise on to the next
  // sibling. Starting below the root means the root itself is never a match.
  DocNode* node = doc->root.firstChild;
  while (node) {
    if (nodeHasTagId(node, tagId)) return node;
    if (node->firstChild) {
      node = node->firstChild;
      continue;
    }
    while (node && !node->next) node = node->parent;
    // The climb above stops at the nearest ancestor that has a next sibling, or at null once it
    // passes the root. In the second case node stays null and the outer loop ends.
    if (node) node = node->next;
  }
  return nullptr;
}

// Writes the attributes in list order, so the expected strings check order as well as content. An
// attribute without a value prints as its bare name, while an empty value prints as name="", which
// keeps the two apart. A null node gives a marker text, so a failed lookup shows up as a mismatch
// instead of a crash.
std::string attrsOf(const DocNode* node) {
  if (!node) return "<no element>";
  std::string text;
  for (const NodeAttr* a = node->attrList; a; a = a->next) {
    if (!text.empty()) text += ' ';
    text += a->attrName ? a->attrName : "?";
    if (a->value) text += std::string("=\"") + a->value + "\"";
  }
  return text;
}

// Parses the second declaration list on top of the first. The returned head has to be kept,
// because a property that sorts earlier can become the new head: "margin-left: 2em" followed by
// "color: blue" prints colour first.
std::string roundTrip(const char* first, const char* second) {
  StyleProperty* list = parseStyleProperties(nullptr, first);
  list = parseStyleProperties(list, second);
  char* text = printStyleProperties(list);
  // The printed text belongs to the caller, so it is copied before memFree. The list is freed
  // separately.
  std::string result = text;
  memFree(text);
  freeStyleProperties(list);
  return result;
}

// Properties come out sorted by name, and a name already in the list keeps its value. In the first
// row "color: blue" is discarded against "color: red", while margin-left is new and gets added.
// Text with no colon yields no property at all.
TEST(StyleProperties, ParseSortAndFirstValueWins) {
  struct Case {
    const char* first;
    const char* second;
    const char* expected;
  } cases[] = {
      {"color: red", "color: blue; margin-left: 2em", "color: red; margin-left: 2em"},
      {"margin-left: 2em", "color: blue", "color: blue; margin-left: 2em"},
      {"b:1;a:2", "", "a: 2; b: 1"},
      {"  a:   x  ;b: y", "", "a: x  ; b: y"},  // spaces before ';' stay in the value
      {"a :x", "", "a : x"},                    // and spaces before ':' in the name
      {"x; a: 1", "", "x; a: 1"},               // the name runs up to the first ':'
      {"a: 1;", "", "a: 1"},
      {"", "", ""},
      {"nocolon", "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(roundTrip(c.first, c.second), c.expected) << c.first << " + " << c.second;
}

// Covers the three states a style attribute can be in: with a value, absent, and present without a
// value.
TEST(StyleUtilities, AddStylePropertyMergesPrependsOrFills) {
  PrintFixture f;
  f.parse("<p style=\"color: red\">a</p><div id=x>b</div><span style>c</span>");
  DocNode* p = findElement(f.doc, TAG_P);
  // The element already has a colour, so only the margin is added to the existing value.
  addStyleProperty(f.doc, p, "color: blue; margin-left: 2em");
  EXPECT_EQ(attrsOf(p), "style=\"color: red; margin-left: 2em\"");
  DocNode* div = findElement(f.doc, TAG_DIV);
  addStyleProperty(f.doc, div, "text-align: center");
  // The new style attribute stands before id, so it was put at the head of the attribute list.
  EXPECT_EQ(attrsOf(div), "style=\"text-align: center\" id=\"x\"");
  DocNode* span = findElement(f.doc, TAG_SPAN);
  // The span was written with a bare style attribute. It receives the declarations in place, and
  // no second style attribute appears.
  addStyleProperty(f.doc, span, "color: red");
  EXPECT_EQ(attrsOf(span), "style=\"color: red\"");
}

// A generated class is looked up by element name and declarations together. The same "color: red"
// therefore gives three classes for p, div and span, and numbers are handed out in the order of
// first request.
TEST(StyleUtilities, ClassesAreSharedPerElementAndDeclarations) {
  PrintFixture f;
  f.parse("<p class=x>a</p><div>b</div><span>c</span>",
          [](Document* d) { optionSetString(d, OPT_CSS_PREFIX, "k"); });
  DocNode* p = findElement(f.doc, TAG_P);
  DocNode* div = findElement(f.doc, TAG_DIV);
  DocNode* span = findElement(f.doc, TAG_SPAN);
  addStyleClass(f.doc, p, "color: red");
  addStyleClass(f.doc, div, "color: red");
  addStyleClass(f.doc, span, "color: red");
  // The written class x stays first and the generated name is appended after a space.
  EXPECT_EQ(attrsOf(p), "class=\"x k1\"");
  EXPECT_EQ(attrsOf(div), "class=\"k2\"");
  EXPECT_EQ(attrsOf(span), "class=\"k3\"");
  // Asking again for a known pair returns the existing name and uses up no number, which is why
  // the new declaration on the next line gets k4 and not k5.
  EXPECT_STREQ(styleClassFor(f.doc, "p", "color: red"), "k1");
  EXPECT_STREQ(styleClassFor(f.doc, "p", "color: blue"), "k4");
  // Newest rule first.
  ASSERT_NE(f.doc->scanner->styleList, nullptr);
  EXPECT_STREQ(f.doc->scanner->styleList->className, "k4");
}

const char* const DOCTYPE = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

// Returns the text between the first open marker and the next close marker after it. The two
// failure texts differ, so an element that is missing can be told from one that is never closed,
// and both from an empty one.
std::string between(const std::string& out, const std::string& open, const std::string& close) {
  const size_t start = out.find(open);
  if (start == std::string::npos) return "<none>";
  // The search starts behind the open marker, so a close marker earlier in the output cannot
  // match.
  const size_t end = out.find(close, start + open.size());
  if (end == std::string::npos) return "<unclosed>";
  return out.substr(start + open.size(), end - start - open.size());
}

std::string bodyOf(const std::string& out) {
  return between(out, "<body>\n", "</body>");
}

std::string styleOf(const std::string& out) {
  return between(out, "<style type=\"text/css\">\n", "</style>");
}

// Builds the setup callback that is handed to the fixture. The settings are captured by copy, so
// the callback may outlive the argument, but prefix is captured as a bare pointer and must stay
// valid until the callback has run.
auto options(std::vector<std::pair<OptionId, int>> values, const char* prefix = nullptr) {
  return [values, prefix](Document* doc) {
    optionSetBool(doc, OPT_VEMO_MARK, false);
    optionSetInt(doc, OPT_INPUT_ENCODING, ENC_UTF8);
    optionSetInt(doc, OPT_OUTPUT_ENCODING, ENC_UTF8);
    optionSetInt(doc, OPT_WRAP, 0);
    if (prefix) optionSetString(doc, OPT_CSS_PREFIX, prefix);
    // The case's own settings come last and so override the fixed ones above. Boolean and
    // three-state options go through the integer setter too.
    for (const auto& [id, value] : values) optionSetInt(doc, id, value);
  };
}

// One row of the table-driven tests. The body text directly follows the title, so most rows leave
// the body tag to be inferred.
struct CleanCase {
  const char* what;
  std::vector<std::pair<OptionId, int>> settings;
  const char* body;      // after <title>
  const char* expected;  // printed body
  const char* style;     // text of the generated style element, or "<none>"
};

// Runs each row and compares the printed body, the generated rules and the links of the repaired
// tree. The checks do not abort, so one bad row does not hide the rows after it.
void runCleanCases(const std::vector<CleanCase>& cases) {
  for (const CleanCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new fixture for each row gives a new document, so class numbers start again at c1.
    PrintFixture f;
    const std::string out =
        f.run(std::string(DOCTYPE) + "<title>t</title>" + c.body, options(c.settings));
    EXPECT_EQ(bodyOf(out), c.expected) << c.what << "\n" << out;
    EXPECT_EQ(styleOf(out), c.style) << c.what << "\n" << out;
    EXPECT_TRUE(checkTreeIntegrity(&f.doc->root)) << c.what;
  }
}

// List and emphasis conversion happen with no option set. Turning on clean only moves the
// resulting margin from a style attribute into a class. Each list level adds 2em, so three nested
// lists around plain text end as a single div with 6em.
TEST(PresentationPasses, RunWhateverCleanSays) {
  runCleanCases({
      {"a list holding only an inferred item indents",
       {},
       "<ul>text</ul>",
       "<div style=\"margin-left: 2em\">text</div>\n",
       "<none>"},
      {"a written item keeps the list",
       {},
       "<ul><li>a</li></ul>",
       "<ul>\n<li>a</li>\n</ul>\n",
       "<none>"},
      {"indents nest into one margin",
       {},
       "<ul><ul><ul>text</ul></ul></ul>",
       "<div style=\"margin-left: 6em\">text</div>\n",
       "<none>"},
      {"under clean the margin becomes a class",
       {{OPT_CLEAN, 1}},
       "<ul>text</ul>",
       "<div class=\"c1\">text</div>\n",
       " div.c1 {margin-left: 2em}\n"},
      {"logical emphasis",
       {{OPT_LOGICAL_EMPHASIS, 1}},
       "<p><b>a</b><i>b</i></p>",
       "<p><strong>a</strong><em>b</em></p>\n",
       "<none>"},
  });
}

// The subtree as name(children...) with text in quotes.
std::string shape(Document* doc, const DocNode* node) {
  // A text node holds only offsets into the scanner's buffer, which is why the document has to be
  // passed along.
  if (node->kind == NODE_TEXT)
    return "\"" +
           std::string(doc->scanner->textBuffer + node->textStart,
                       node->textEnd - node->textStart) +
           "\"";
  // Attributes are left out, so two trees that differ only in attributes have the same shape.
  // Tests that care about them must compare the printed output too.
  std::string text = node->tagName ? node->tagName : "?";
  if (!node->firstChild) return text;
  text += "(";
  for (const DocNode* c = node->firstChild; c; c = c->next)
    text += (c == node->firstChild ? "" : " ") + shape(doc, c);
  // The function calls itself once per level, so it suits only shallow trees.
  return text + ")";
}

TEST(PresentationPasses, EmphasisDirectlyInTheSameEmphasisGoes) {
  // The parser already folds written nesting, so the trees are shaped here.
  struct Case {
    // The tag given to the span between the outer b and the inner i. As b it repeats its parent
    // and goes, as i it repeats its child and one of the two goes, and as em it matches neither,
    // so em and i both stay.
    int retag;
    const char* expected;
  } cases[] = {{TAG_B, "p(b(\"a\" i(\"x\") \"b\"))"},
               {TAG_I, "p(b(\"a\" i(\"x\") \"b\"))"},
               {TAG_EM, "p(b(\"a\" em(i(\"x\")) \"b\"))"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    PrintFixture f;
    f.parse(std::string(DOCTYPE) + "<title>t</title><p><b>a<span><i>x</i></span>b</b></p>",
            options({}));
    DocNode* span = findElement(f.doc, TAG_SPAN);
    // Stops the test before the parent links below are followed through a null pointer.
    ASSERT_NE(span, nullptr);
    // Taken before the pass runs, because the retagged span may be removed by it. The parent is
    // the b and the grandparent the p, which is no emphasis element and so survives.
    DocNode* p = span->parent->parent;
    retagElement(span, c.retag);
    // With the span made an i, the written i sits directly in an i.
    nestedEmphasis(f.doc, &f.doc->root);
    EXPECT_EQ(shape(f.doc, p), c.expected) << c.retag;
    EXPECT_TRUE(checkTreeIntegrity(&f.doc->root));
  }
}

// Every s becomes a b and every u an i, so that emphasis can stand directly
// in emphasis of its kind, which the parser would not leave.
void markedToEmphasis(Document* doc) {
  // Retagging leaves the node where it is in the tree, so the walk can carry on from it.
  for (DocNode* n = &doc->root; n; n = nextInDocumentOrder(n, nullptr)) {
    if (nodeHasTagId(n, TAG_S)) retagElement(n, TAG_B);
    if (nodeHasTagId(n, TAG_U)) retagElement(n, TAG_I);
  }
}

// The implicit flag separates a blockquote made from a list from one written in the input, which
// does not count here.
bool holdsInferredBlockquote(Document* doc) {
  for (DocNode* n = &doc->root; n; n = nextInDocumentOrder(n, nullptr))
    if (nodeHasTagId(n, TAG_BLOCKQUOTE) && n->implicit) return true;
  return false;
}

// The one walk leaves the tree as the two passes one after the other do, and
// says so whenever an inferred blockquote is left for blockquoteToDiv.
TEST(PresentationPasses, EmphasisAndListsInOneWalk) {
  // In these inputs s and u stand for b and i until markedToEmphasis has run. The rows mix nested
  // emphasis with and without attributes, lists holding bare text, lists with written items, and
  // emphasis inside such lists.
  const char* const bodies[] = {
      "<p><b>a<s>x<s id=k>y</s></s>z</b><b><s>o</s></b><i><u class=c>p</u></i></p>",
      "<ul>x<b><s class=c>y</s></b></ul><ol><li>a</ol>",
      "<ul><ul>x<i><u>y</u></i></ul></ul>",
      "<ol>x<ul>y<dl>z</dl></ul></ol><p><i><u>q</u></i></p>",
      "<ul>x<li>y</ul><ul title=t>x</ul><ul id=u>x</ul>",
      "<blockquote>a</blockquote><p><b><s></s></b><b><s>e</s>f</b>",
      "<ul><li><u><u>a</u></u><ul>b</ul></ul><dir>c</dir><ul><b><s>x</s></b></ul>",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    std::string printed[2];
    // Round 0 runs the two separate passes and gives the reference, round 1 runs the combined walk
    // on a freshly parsed copy of the same input.
    for (int fused = 0; fused < 2; ++fused) {
      PrintFixture f;
      f.parse(std::string(DOCTYPE) + "<title>t</title>" + body, options({}));
      markedToEmphasis(f.doc);
      if (fused) {
        const bool left = unnestEmphasisAndLists(f.doc, &f.doc->root);
        // Checked in one direction only: the walk may return true with no inferred blockquote
        // left, but it must not return false while there is one.
        EXPECT_TRUE(left || !holdsInferredBlockquote(f.doc));
      } else {
        nestedEmphasis(f.doc, &f.doc->root);
        listToBlockquote(f.doc, &f.doc->root);
      }
      EXPECT_TRUE(checkTreeIntegrity(&f.doc->root));
      // The shape is taken before blockquoteToDiv, so the tree between the passes is compared as
      // well. The saved output added afterwards brings in the attributes, which the shape leaves
      // out.
      printed[fused] = shape(f.doc, &f.doc->root);
      blockquoteToDiv(f.doc, &f.doc->root);
      printed[fused] += "\n" + f.save();
    }
    EXPECT_EQ(printed[1], printed[0]);
  }
}

// Taking the version judgement in the first pass's walk gives the versions,
// tree and output of the pass, blockquoteToDiv and judgeVersionsByTree one
// after the other. The walk's judgement is taken only when it changed nothing
// (else the tree is judged again), and a broken link is still reported.
TEST(PresentationPasses, JudgingInTheEmphasisWalk) {
  struct Case {
    const char* body;
    // False where the walk alters the tree, as with the nested emphasis and the lists, and also
    // for the damaged tree, where there is nothing to alter but the link is wrong.
    bool judgedInTheWalk;
    bool breakALink = false;
  };
  const Case cases[] = {
      {"<p>a <b>b</b> <img src=x alt=y></p>text<form action=a>t</form>", true},
      {"<p align=center><font color=red>a</font></p><svg><text x=1>b</text></svg>d", true},
      {"<table summary=s><tr><td nowrap>a</td></tr></table><blockquote>q</blockquote>", true},
      {"<p><b>a<s>x<s id=k>y</s></s>z</b></p>", false},
      {"<ul>x<li>y</ul><ul title=t>x</ul>", false},
      {"<ul><ul>x<i><u>y</u></i></ul></ul><template><b>t</b></template>", false},
      {"<p>a</p><p>b</p>", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    std::string printed[2];
    uint32_t versions[2] = {};
    for (int fused = 0; fused < 2; ++fused) {
      PrintFixture f;
      f.parse(std::string(DOCTYPE) + "<title>t</title>" + c.body, options({}));
      markedToEmphasis(f.doc);
      DocNode* damaged = nullptr;
      DocNode* formerPrev = nullptr;
      if (c.breakALink) {
        // A wrong previous sibling, which the walk itself never follows.
        damaged = locateBody(f.doc)->lastChild;
        // Kept so that the link can be put back before the round ends. The body's last child, the
        // second p, is made to name its own parent as previous sibling.
        formerPrev = damaged->prev;
        damaged->prev = locateBody(f.doc);
      }
      // Stays true when the walk's judgement is taken, so a walk that reports judged also vouches
      // for the links. For the damaged row judged must be false, and judgeVersionsByTree then
      // reports the fault.
      bool intact = true;
      if (fused) {
        VersionJudge judge(f.doc);
        // The judge gathers its result during the walk, and that result is used only if store is
        // called below. After a change to the tree it is passed over and the finished tree is
        // judged instead.
        const UnnestJudged unnested = unnestEmphasisAndListsJudging(f.doc, judge);
        EXPECT_EQ(unnested.judged, c.judgedInTheWalk);
        // Runs before any judging by tree, the same order as in the reference round, so both judge
        // the tree with its final divs.
        if (unnested.implicitBlockquote) blockquoteToDiv(f.doc, &f.doc->root);
        if (unnested.judged)
          judge.store();
        else
          intact = judgeVersionsByTree(f.doc);
      } else {
        if (unnestEmphasisAndLists(f.doc, &f.doc->root)) blockquoteToDiv(f.doc, &f.doc->root);
        intact = judgeVersionsByTree(f.doc);
      }
      EXPECT_EQ(intact, !c.breakALink);
      versions[fused] = f.doc->scanner->versions;
      // The true link is restored before the fixture goes out of scope with the tree.
      if (damaged) damaged->prev = formerPrev;
      // The damaged row is compared by versions alone. Both printed texts stay empty and so
      // compare equal.
      if (c.breakALink) continue;
      printed[fused] = shape(f.doc, &f.doc->root) + "\n" + f.save();
    }
    EXPECT_EQ(versions[1], versions[0]);
    EXPECT_EQ(printed[1], printed[0]);
  }
}

// Rules are listed newest first, so c2 stands above c1. In the alignment row both paragraphs share
// c1, since LEFT and left count as equal, while the div gets c2 because its element name differs.
// Declarations within a rule are sorted by name: colour, font-family, font-size.
TEST(PresentationPasses, CleanTurnsPresentationIntoClasses) {
  runCleanCases({
      {"center",
       {{OPT_CLEAN, 1}},
       "<center>a</center>",
       "<div class=\"c1\">a</div>\n",
       " div.c1 {text-align: center}\n"},
      {"font size 6 alone in p makes a heading",
       {{OPT_CLEAN, 1}},
       "<p><font size=6>a</font></p>",
       "<h1>a</h1>\n",
       "<none>"},
      {"relative font size in p",
       {{OPT_CLEAN, 1}},
       "<p><font size=\"+1\">a</font></p>",
       "<p class=\"c1\">a</p>\n",
       " p.c1 {font-size: 120%}\n"},
      {"equal alignment shares a class per element name",
       {{OPT_CLEAN, 1}},
       "<p align=LEFT>a</p><p align=left>b</p><div align=left>c</div>",
       "<p class=\"c1\">a</p>\n<p class=\"c1\">b</p>\n<div class=\"c2\">c</div>\n",
       " div.c2 {text-align: left}\n p.c1 {text-align: left}\n"},
      {"class and style combine",
       {{OPT_CLEAN, 1}},
       "<p class=x style=\"color: red\">a</p>",
       "<p class=\"x c1\">a</p>\n",
       " p.c1 {color: red}\n"},
      {"font among other content becomes a span",
       {{OPT_CLEAN, 1}},
       "<p>a<font color=red face=Arial size=7>b</font></p>",
       "<p>a<span class=\"c1\">b</span></p>\n",
       " span.c1 {color: red; font-family: Arial; font-size: larger}\n"},
      {"lone b in a block",
       {{OPT_CLEAN, 1}},
       "<p><b class=k>a</b></p>",
       "<p class=\"k c1\">a</p>\n",
       " p.c1 {font-weight: bold}\n"},
      {"a list in a lone item of a list is lifted into the previous list",
       {{OPT_CLEAN, 1}},
       "<ul><li>a</li></ul><ul><li><ul><li>b</li></ul></li></ul><p>c</p>",
       "<ul>\n<li>a\n<ul>\n<li>b</li>\n</ul>\n</li>\n</ul>\n<p>c</p>\n",
       "<none>"},
  });
}

// Background and text colour go into one body rule, and the link colour needs a rule of its own
// with the :link selector.
TEST(PresentationPasses, BodyColoursBecomeRules) {
  PrintFixture f;
  const std::string out = f.run(std::string(DOCTYPE) +
                                    "<title>t</title><body bgcolor=red link=blue text=black>"
                                    "<p>a</p></body>",
                                options({{OPT_CLEAN, 1}}));
  EXPECT_EQ(styleOf(out),
            " body {\n  background-color: red;\n  color: black;\n }\n :link { color: blue }\n");
  // The tag must be printed bare, which shows that the colour attributes were taken off once the
  // rules were made.
  EXPECT_NE(out.find("<body>\n"), std::string::npos) << out;
  // Only this one bit is tested, so other findings recorded for the page do not matter.
  EXPECT_TRUE(f.doc->layoutFindings & 0x10);
}

// The prefix takes the place of the default c and the number follows it directly, so "x-" gives
// x-1 in both the attribute and the rule.
TEST(PresentationPasses, CssPrefixNamesTheClasses) {
  PrintFixture f;
  const std::string out = f.run(std::string(DOCTYPE) + "<title>t</title><center>a</center>",
                                options({{OPT_CLEAN, 1}}, "x-"));
  EXPECT_EQ(bodyOf(out), "<div class=\"x-1\">a</div>\n");
  EXPECT_EQ(styleOf(out), " div.x-1 {text-align: center}\n");
}

// Here the presentation is dropped, not converted, so no style element appears. The removed center
// leaves a break between its text and the following paragraph, and nested font elements both go
// while their text joins up as xabc.
TEST(PresentationPasses, DropFontTagsWithoutClean) {
  runCleanCases({
      {"center goes, a break follows its content",
       {{OPT_DROP_FONT_TAGS, 1}},
       "<center>a</center><p>b</p>",
       "a<br>\n<p>b</p>\n",
       "<none>"},
      {"font goes, nested too",
       {{OPT_DROP_FONT_TAGS, 1}},
       "<p>x<font color=red>a<font size=2>b</font>c</font></p>",
       "<p>xabc</p>\n",
       "<none>"},
  });
}

TEST(PresentationPasses, MergeDivs) {
  // Only the inner div has an id, so merging can move it outward without a clash, and the classes
  // join as "a b".
  const char* input = "<div class=a><div id=x class=b>t</div></div>";
  // Two different ids cannot share one element, so neither yes nor auto merges these divs.
  const char* both = "<div id=y><div id=x>t</div></div>";
  runCleanCases({
      {"no",
       {{OPT_CLEAN, 1}, {OPT_MERGE_DIVS, AUTOBOOL_NO}},
       input,
       "<div class=\"a\">\n<div id=\"x\" class=\"b\">t</div>\n</div>\n",
       "<none>"},
      {"yes moves the inner attributes too",
       {{OPT_CLEAN, 1}, {OPT_MERGE_DIVS, AUTOBOOL_YES}},
       input,
       "<div class=\"a b\" id=\"x\">t</div>\n",
       "<none>"},
      {"auto moves them",
       {{OPT_CLEAN, 1}, {OPT_MERGE_DIVS, AUTOBOOL_AUTO}},
       input,
       "<div class=\"a b\" id=\"x\">t</div>\n",
       "<none>"},
      {"auto keeps two ids apart",
       {{OPT_CLEAN, 1}, {OPT_MERGE_DIVS, AUTOBOOL_AUTO}},
       both,
       "<div id=\"y\">\n<div id=\"x\">t</div>\n</div>\n",
       "<none>"},
      {"yes keeps two ids apart too",
       {{OPT_CLEAN, 1}, {OPT_MERGE_DIVS, AUTOBOOL_YES}},
       both,
       "<div id=\"y\">\n<div id=\"x\">t</div>\n</div>\n",
       "<none>"},
  });
}

// A repair removes an element only when each of its attributes can go to the
// element that takes its place (which lacks it, or has the same value);
// otherwise the element stays. Links to its id keep their target.
TEST(PresentationPasses, RemovedElementsHandOnTheirAttributes) {
  const std::vector<std::pair<OptionId, int>> clean = {{OPT_CLEAN, 1}};
  const std::vector<std::pair<OptionId, int>> dropFonts = {{OPT_CLEAN, 1}, {OPT_DROP_FONT_TAGS, 1}};
  // Some rows also show what happens to the style. The list and the blockquote inside it give 2em
  // each, so one div carries 4em. A font whose title clashes with that of its paragraph stays as a
  // span and keeps its colour in a style attribute, with no class generated.
  runCleanCases({
      {"a lone b hands its attributes to the heading", clean,
       "<h2><b id=\"s1\" onclick=\"f()\" title=\"t\">Section</b></h2>",
       "<h2 class=\"c1\" id=\"s1\" onclick=\"f()\" title=\"t\">Section</h2>\n",
       " h2.c1 {font-weight: bold}\n"},
      {"a lone b whose title differs stays", clean, "<h2 title=\"a\"><b title=\"b\">x</b></h2>",
       "<h2 title=\"a\"><b title=\"b\">x</b></h2>\n", "<none>"},
      {"the same value is no loss", clean, "<h2 title=\"a\"><b title=\"a\">x</b></h2>",
       "<h2 class=\"c1\" title=\"a\">x</h2>\n", " h2.c1 {font-weight: bold}\n"},
      {"a nested b among other content keeps its attributes",
       {},
       "<p><b>x <b id=\"s2\" title=\"t\">y</b> z</b></p>",
       "<p><b>x <b id=\"s2\" title=\"t\">y</b> z</b></p>\n",
       "<none>"},
      {"a nested b alone in its twin hands them on",
       {},
       "<p><b><b id=\"s2\">y</b></b></p>",
       "<p><b id=\"s2\">y</b></p>\n",
       "<none>"},
      {"a nested b without attributes still goes",
       {},
       "<p><b><b>y</b> z</b></p>",
       "<p><b>y z</b></p>\n",
       "<none>"},
      {"the outer list of a nested list hands its id to the inner", clean,
       "<ul id=\"o\"><li><ul><li>x</li></ul></li></ul>", "<ul id=\"o\">\n<li>x</li>\n</ul>\n",
       "<none>"},
      {"a nested list with an id on every level stays", clean,
       "<ul id=\"o\"><li id=\"i\"><ul id=\"n\"><li>x</li></ul></li></ul>",
       "<ul id=\"o\">\n<li id=\"i\">\n<ul id=\"n\">\n<li>x</li>\n</ul>\n</li>\n</ul>\n", "<none>"},
      {"a blockquote inside an indenting one hands on its id", clean,
       "<ul><blockquote id=\"q\"><p>x</p></blockquote></ul>",
       "<div class=\"c1\" id=\"q\">\n<p>x</p>\n</div>\n", " div.c1 {margin-left: 4em}\n"},
      {"a dropped center with an id stays as a div", dropFonts,
       "<center id=\"c\"><p>x</p></center>", "<div id=\"c\">\n<p>x</p>\n</div>\n", "<none>"},
      {"a font keeps its other attributes on the span", clean,
       "<p>a <font id=\"f\" color=\"red\" title=\"t\">x</font> b</p>",
       "<p>a <span class=\"c1\" id=\"f\" title=\"t\">x</span> b</p>\n", " span.c1 {color: red}\n"},
      {"a dropped font with an id stays as a span", dropFonts,
       "<p>a <font id=\"f\" color=\"red\">x</font> b</p>", "<p>a <span id=\"f\">x</span> b</p>\n",
       "<none>"},
      {"a lone font its block cannot take stays a span to the end", clean,
       "<p title=\"a\"><font title=\"b\" color=\"red\">x</font></p>",
       "<p title=\"a\"><span style=\"color: red\" title=\"b\">x</span></p>\n", "<none>"},
      {"a dropped font with presentation only goes", dropFonts,
       "<p>a <font color=\"red\">x</font> b</p>", "<p>a x b</p>\n", "<none>"},
  });
}

// The paragraph gets c1 and the div around it c2, so content is numbered before the element that
// holds it. Rules are listed newest first, which puts the div's rule on top.
TEST(PresentationPasses, CleanWithIndent) {
  PrintFixture f;
  const std::string out = f.run(
      std::string(DOCTYPE) + "<title>t</title><center><p><font size=\"-1\">a</font></p></center>",
      options({{OPT_CLEAN, 1}, {OPT_INDENT, AUTOBOOL_YES}}));
  // The two spaces at the end are the indentation of the closing body tag, which bodyOf leaves in
  // its result.
  EXPECT_EQ(bodyOf(out),
            "    <div class=\"c2\">\n      <p class=\"c1\">\n        a\n      </p>\n    </div>\n  ")
      << out;
  EXPECT_EQ(styleOf(out), " div.c2 {text-align: center}\n p.c1 {font-size: 80%}\n") << out;
}

// A pass that made one call per level could exhaust the stack at this depth. The aligned divs all
// ask for the same centring, so a single div with one rule is left around the paragraph.
TEST(PresentationPasses, DeepNestingIsWalkedWithoutRecursion) {
  // Nested aligned divs merge level by level into one.
  constexpr int DEPTH = 200000;
  std::string input = std::string(DOCTYPE) + "<title>t</title>";
  // The divs are never closed in the input, so the parser has to end all of them at the end of the
  // text.
  for (int i = 0; i < DEPTH; ++i) input += "<div align=center>";
  input += "<p><font color=red>x</font></p>";
  PrintFixture f;
  const std::string out = f.run(input, options({{OPT_CLEAN, 1}, {OPT_QUIET, 1}}));
  EXPECT_EQ(bodyOf(out), "<div class=\"c2\">\n<p class=\"c1\">x</p>\n</div>\n");
  EXPECT_EQ(styleOf(out), " div.c2 {text-align: center}\n p.c1 {color: red}\n");
}

// An unsigned size is judged by its first character, so "6x" counts as 6, and size 3 gives no
// name. Signed sizes multiply step by step: +2 is 1.2 times 1.2, hence 144%, and -6 is 0.8 to the
// sixth power, about 26%. Steps too large for the upward scale, such as +9, give "larger", and a
// minus sign without a digit gives "smaller".
TEST(FontSizes, MapToPercentages) {
  struct Case {
    const char* value;
    const char* name;
  } cases[] = {{"", nullptr},   {"0", "60%"},      {"3", nullptr},   {"6x", "200%"},
               {"7", "larger"}, {"+2", "144%"},    {"+9", "larger"}, {"-1", "80%"},
               {"-6", "26%"},   {"-x", "smaller"}, {"x0", "100%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const char* got = fontSizeName(c.value);
    // This comparison accepts two null pointers as equal and treats null as different from any
    // string, so the rows that expect no name need no separate check.
    EXPECT_STREQ(got, c.name) << "'" << c.value << "'";
  }
}

}  // namespace
