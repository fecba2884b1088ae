// Ancestor questions asked while content routines run must get the answer
// the tree gives, also when the running elements are not a plain chain of
// ancestors: content moved beside a running element, an element hoisted up
// to the root, a routine going on in a new element, a wrapped or re-typed
// running element.
#include <gtest/gtest.h>

#include "dict/tag_ids.h"
#include "parser/parse_support.h"
#include "parser/parser_internal.h"

using namespace vemo::engine;

namespace {

class OpenPathTest : public ::testing::Test {
 protected:
  DocNode* make(int tagId, DocNode* parent) {
    DocNode* node = newInferredElement(parsed_.doc, tagId);
    if (parent) appendChild(parent, node);
    return node;
  }
  DocNode* root() { return &parsed_.doc->root; }
  Document* doc() { return parsed_.doc; }

  // What the ancestors of the node in the tree say, for every question.
  static void expectTreeAnswers(const DocNode* node, std::initializer_list<int> ids) {
    for (int id : ids) {
      bool inTree = false;
      bool preInTree = false;
      bool belowBody = false;
      bool bodySeen = false;
      for (const DocNode* p = node->parent; p; p = p->parent) {
        const bool match = p->elemDef && p->elemDef->id == id;
        inTree = inTree || match;
        preInTree = preInTree || (p->elemDef && p->elemDef->parse == parsePreContent);
        bodySeen = bodySeen || (p->elemDef && p->elemDef->id == TAG_BODY);
        belowBody = belowBody || (match && !bodySeen);
      }
      EXPECT_EQ(hasAncestorBelowBody(node, tagDefById(id)), belowBody)
          << node->tagName << " / " << id;
      EXPECT_EQ(hasAncestorWithId(node, id), inTree) << node->tagName << " / " << id;
      EXPECT_EQ(hasAncestorWithDef(node, tagDefById(id)), inTree) << node->tagName << " / " << id;
      EXPECT_EQ(isInsidePreformatted(node), preInTree) << node->tagName;
    }
  }

  ParsedDocument parsed_{""};
};

constexpr std::initializer_list<int> kAsked = {TAG_DIV, TAG_TABLE, TAG_TR, TAG_PRE, TAG_CENTER,
                                               TAG_TD,  TAG_TH,    TAG_B,  TAG_H1};

TEST_F(OpenPathTest, PlainChain) {
  OpenPathScope path(doc());
  DocNode* div = make(TAG_DIV, root());
  OpenElementScope a(div);
  DocNode* pre = make(TAG_PRE, div);
  OpenElementScope b(pre);
  DocNode* bold = make(TAG_B, pre);
  OpenElementScope c(bold);
  expectTreeAnswers(bold, kAsked);
  EXPECT_TRUE(hasAncestorWithId(bold, TAG_PRE));
}

TEST_F(OpenPathTest, ContentStartedBesideARunningTable) {
  OpenPathScope path(doc());
  DocNode* div = make(TAG_DIV, root());
  OpenElementScope a(div);
  DocNode* table = make(TAG_TABLE, div);
  OpenElementScope b(table);
  DocNode* row = make(TAG_TR, table);
  OpenElementScope c(row);
  DocNode* moved = newInferredElement(doc(), TAG_CENTER);
  insertSiblingBefore(table, moved);
  {
    OpenElementScope d(moved);
    expectTreeAnswers(moved, kAsked);
    DocNode* inner = make(TAG_B, moved);
    OpenElementScope e(inner);
    expectTreeAnswers(inner, kAsked);
  }
  // Once the moved content ends, the table and its row count again.
  DocNode* cell = make(TAG_TD, row);
  OpenElementScope f(cell);
  expectTreeAnswers(cell, kAsked);
  EXPECT_TRUE(hasAncestorWithId(cell, TAG_TABLE));
}

TEST_F(OpenPathTest, ContentHoistedToTheRoot) {
  OpenPathScope path(doc());
  DocNode* div = make(TAG_DIV, root());
  OpenElementScope a(div);
  DocNode* row = make(TAG_TR, div);
  OpenElementScope b(row);
  DocNode* hoisted = make(TAG_CENTER, root());
  OpenElementScope c(hoisted);
  expectTreeAnswers(hoisted, kAsked);
  EXPECT_FALSE(hasAncestorWithId(hoisted, TAG_TR));
}

TEST_F(OpenPathTest, RoutineGoingOnInANewElement) {
  OpenPathScope path(doc());
  DocNode* div = make(TAG_DIV, root());
  OpenElementScope a(div);
  DocNode* pre = make(TAG_PRE, div);
  OpenElementScope b(pre);
  // The routine of the pre carries on in a center after it.
  DocNode* rest = newInferredElement(doc(), TAG_CENTER);
  insertSiblingAfter(pre, rest);
  DocNode* bold = make(TAG_B, rest);
  OpenElementScope c(bold);
  expectTreeAnswers(bold, kAsked);
  DocNode* deeper = make(TAG_H1, bold);
  OpenElementScope d(deeper);
  expectTreeAnswers(deeper, kAsked);
}

TEST_F(OpenPathTest, RunningElementWrappedOrRetyped) {
  OpenPathScope path(doc());
  DocNode* div = make(TAG_DIV, root());
  OpenElementScope a(div);
  DocNode* cell = make(TAG_TD, div);
  OpenElementScope b(cell);
  DocNode* heading = make(TAG_H1, cell);
  OpenElementScope c(heading);
  DocNode* wrapper = newInferredElement(doc(), TAG_CENTER);
  wrapInNewParent(wrapper, heading);
  expectTreeAnswers(heading, kAsked);
  DocNode* inner = make(TAG_B, heading);
  {
    OpenElementScope d(inner);
    expectTreeAnswers(inner, kAsked);
  }
  // The cell around the running heading becomes a header cell.
  retypeNode(cell, TAG_TH, NODE_START);
  DocNode* other = make(TAG_B, heading);
  OpenElementScope e(other);
  expectTreeAnswers(other, kAsked);
}

// Elements above the body (the document element, a frameset and its
// noframes) do not count as open below it, however deep the body lies.
TEST_F(OpenPathTest, AncestorsBelowTheNearestBody) {
  const std::initializer_list<int> asked = {TAG_HTML, TAG_BODY, TAG_FRAMESET, TAG_NOFRAMES,
                                            TAG_DIV,  TAG_DL,   TAG_DT,       TAG_DD};
  {
    OpenPathScope path(doc());
    DocNode* html = make(TAG_HTML, root());
    OpenElementScope a(html);
    DocNode* body = make(TAG_BODY, html);
    OpenElementScope b(body);
    DocNode* dl = make(TAG_DL, body);
    OpenElementScope c(dl);
    DocNode* dd = make(TAG_DD, dl);
    OpenElementScope d(dd);
    DocNode* inner = make(TAG_DL, dd);
    OpenElementScope e(inner);
    expectTreeAnswers(inner, asked);
  }
  {
    OpenPathScope path(doc());
    DocNode* html = make(TAG_HTML, root());
    OpenElementScope a(html);
    DocNode* frameset = make(TAG_FRAMESET, html);
    OpenElementScope b(frameset);
    DocNode* noframes = make(TAG_NOFRAMES, frameset);
    OpenElementScope c(noframes);
    DocNode* body = make(TAG_BODY, noframes);
    OpenElementScope d(body);
    DocNode* dl = make(TAG_DL, body);
    OpenElementScope e(dl);
    expectTreeAnswers(dl, asked);
    // A noframes and a second body inside the first body.
    DocNode* dd = make(TAG_DD, dl);
    OpenElementScope f(dd);
    DocNode* inner = make(TAG_NOFRAMES, dd);
    OpenElementScope g(inner);
    DocNode* body2 = make(TAG_BODY, inner);
    OpenElementScope h(body2);
    DocNode* div = make(TAG_DIV, body2);
    OpenElementScope i(div);
    expectTreeAnswers(div, asked);
  }
  {
    // Without a body every ancestor counts.
    OpenPathScope path(doc());
    DocNode* div = make(TAG_DIV, root());
    OpenElementScope a(div);
    DocNode* dl = make(TAG_DL, div);
    OpenElementScope b(dl);
    expectTreeAnswers(dl, asked);
  }
}

}  // namespace
