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
#include "print/print_support.h"
#include "util/mem.h"

namespace {

// The first element with the tag, in document order.
DocNode* findElement(Document* doc, int tagId) {
  DocNode* node = doc->root.firstChild;
  while (node) {
    if (nodeHasTagId(node, tagId)) return node;
    if (node->firstChild) {
      node = node->firstChild;
      continue;
    }
    while (node && !node->next) node = node->parent;
    if (node) node = node->next;
  }
  return nullptr;
}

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

std::string roundTrip(const char* first, const char* second) {
  StyleProperty* list = parseStyleProperties(nullptr, first);
  list = parseStyleProperties(list, second);
  char* text = printStyleProperties(list);
  std::string result = text;
  memFree(text);
  freeStyleProperties(list);
  return result;
}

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

TEST(StyleUtilities, AddStylePropertyMergesPrependsOrFills) {
  PrintFixture f;
  f.parse("<p style=\"color: red\">a</p><div id=x>b</div><span style>c</span>");
  DocNode* p = findElement(f.doc, TAG_P);
  addStyleProperty(f.doc, p, "color: blue; margin-left: 2em");
  EXPECT_EQ(attrsOf(p), "style=\"color: red; margin-left: 2em\"");
  DocNode* div = findElement(f.doc, TAG_DIV);
  addStyleProperty(f.doc, div, "text-align: center");
  EXPECT_EQ(attrsOf(div), "style=\"text-align: center\" id=\"x\"");
  DocNode* span = findElement(f.doc, TAG_SPAN);
  addStyleProperty(f.doc, span, "color: red");
  EXPECT_EQ(attrsOf(span), "style=\"color: red\"");
}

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
  EXPECT_EQ(attrsOf(p), "class=\"x k1\"");
  EXPECT_EQ(attrsOf(div), "class=\"k2\"");
  EXPECT_EQ(attrsOf(span), "class=\"k3\"");
  EXPECT_STREQ(styleClassFor(f.doc, "p", "color: red"), "k1");
  EXPECT_STREQ(styleClassFor(f.doc, "p", "color: blue"), "k4");
  // Newest rule first.
  ASSERT_NE(f.doc->scanner->styleList, nullptr);
  EXPECT_STREQ(f.doc->scanner->styleList->className, "k4");
}

}  // namespace
