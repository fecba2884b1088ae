// The stack of open inline elements and their re-opening.

#include "lexer/inline_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dict/elements.h"
#include "lexer/token_dump.h"
#include "lexer/tree.h"
#include "util/mem.h"
#include "util/str.h"

using namespace vemo::engine;

namespace {

// Drives the stack of open inline elements by pushing, popping, swapping and reopening, then reads
// the result from the stack array or from the tokens that follow. Reopening only schedules copies,
// and nextToken hands them out one at a time before it reads more input. The scanner is opened on
// the text "rest", so that word shows where the reopened elements stop. Elements made by element()
// belong to `nodes` and are freed in TearDown, while the document still exists. A trailing "*" in
// an expected token means that the node is marked implicit.
struct StackFixture : ::testing::Test {
  TokenizerRun run;
  std::vector<DocNode*> nodes;

  void SetUp() override { run.open("rest"); }
  void TearDown() override {
    for (DocNode* node : nodes) releaseNodes(run.doc, node);
  }

  // A start tag as the tokenizer would make it.
  DocNode* element(int tagId, const char* attrName = nullptr, const char* value = nullptr) {
    DocNode* node = makeNode(run.doc);
    node->kind = NODE_START;
    // The definition is used on the next line without a null check, so tagId must be one the
    // dictionary knows.
    node->elemDef = tagDefById(tagId);
    node->tagName = strDuplicate(node->elemDef->name);
    // 34 is the code of the double quote, so the attribute prints as class="x"; 39 would print
    // single quotes.
    if (attrName) appendAttribute(node, makeAttributeWithValue(run.doc, attrName, value, 34));
    // From here the fixture frees the node, so a test that also released it would free it twice.
    nodes.push_back(node);
    return node;
  }

  // Lists the names from the bottom of the stack to the top; an empty stack gives "". It ignores
  // stackBase, so hidden entries are listed too.
  std::string stack() const {
    std::string out;
    const Scanner* s = run.doc->scanner;
    for (int i = 0; i < s->stackSize; ++i)
      out += std::string(i ? " " : "") + s->inlineStack[i].tagName;
    return out;
  }
};

TEST_F(StackFixture, PushKeepsOneEntryPerElementExceptFont) {
  DocNode* b = element(TAG_B);
  inlineStackPush(run.doc, b);
  inlineStackPush(run.doc, b);
  DocNode* font = element(TAG_FONT);
  inlineStackPush(run.doc, font);
  inlineStackPush(run.doc, font);
  EXPECT_EQ(stack(), "b font font");
  EXPECT_TRUE(inlineStackHas(run.doc, b));
  EXPECT_FALSE(inlineStackHas(run.doc, element(TAG_I)));
}

TEST_F(StackFixture, PushIgnoresImplicitObjectAndBlockElements) {
  DocNode* implicitB = element(TAG_B);
  implicitB->implicit = 1;
  inlineStackPush(run.doc, implicitB);
  inlineStackPush(run.doc, element(TAG_OBJECT));
  inlineStackPush(run.doc, element(TAG_APPLET));
  inlineStackPush(run.doc, element(TAG_DIV));
  EXPECT_EQ(stack(), "");
}

TEST_F(StackFixture, PopRules) {
  DocNode* a = element(TAG_A);
  DocNode* b = element(TAG_B);
  DocNode* i = element(TAG_I);
  inlineStackPush(run.doc, a);
  inlineStackPush(run.doc, b);
  inlineStackPush(run.doc, i);
  // Popping an a also removes what lies above it, so "a b i" becomes empty. The pop of b further
  // down removes only the i on top.
  inlineStackPop(run.doc, a);
  EXPECT_EQ(stack(), "");

  inlineStackPush(run.doc, b);
  inlineStackPush(run.doc, i);
  inlineStackPop(run.doc, b);  // pops the top, whatever it holds
  EXPECT_EQ(stack(), "b");
  inlineStackPush(run.doc, i);
  inlineStackPop(run.doc, i);
  EXPECT_EQ(stack(), "b");
  inlineStackPop(run.doc, element(TAG_DIV));  // not inline: nothing
  EXPECT_EQ(stack(), "b");
  // With no element given, the top entry goes, whatever it is.
  inlineStackPop(run.doc, nullptr);
  EXPECT_EQ(stack(), "");
  inlineStackPop(run.doc, nullptr);  // empty: harmless
}

TEST_F(StackFixture, ReopenAllHandsOutCopiesBeforeFurtherInput) {
  DocNode* b = element(TAG_B, "class", "x");
  DocNode* i = element(TAG_I);
  inlineStackPush(run.doc, b);
  inlineStackPush(run.doc, i);
  // The pushed element may change later; the entry keeps the attributes it had.
  memFree(b->attrList->value);
  b->attrList->value = strDuplicate("changed");
  // The result counts the entries scheduled.
  EXPECT_EQ(inlineReopenAll(run.doc, nullptr), 2);
  EXPECT_EQ(run.next(LEX_TEXT), "<b class=\"x\">*");
  EXPECT_EQ(run.next(LEX_TEXT), "<i>*");
  EXPECT_EQ(run.next(LEX_TEXT), "T\"rest\"");
  // Reopening leaves the entries where they are and adds no second ones.
  EXPECT_EQ(stack(), "b i");
}

TEST_F(StackFixture, HeldTokenComesAfterTheReopenedElements) {
  inlineStackPush(run.doc, element(TAG_EM));
  DocNode* held = nextToken(run.doc, LEX_TEXT);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(inlineReopenAll(run.doc, held), 1);
  EXPECT_EQ(run.next(LEX_TEXT), "<em>*");
  // Compares the pointer itself, which run.next could not do because it returns text and frees the
  // node.
  EXPECT_EQ(nextToken(run.doc, LEX_TEXT), held);
  releaseNodes(run.doc, held);
  // The scanner may still point at the node just freed, so the pointer is cleared before the next
  // read, as TokenizerRun::next does.
  run.doc->scanner->token = nullptr;
  EXPECT_EQ(nextToken(run.doc, LEX_TEXT), nullptr);
}

TEST_F(StackFixture, PushedBackTextGivesWayToReopening) {
  inlineStackPush(run.doc, element(TAG_B));
  ASSERT_NE(nextToken(run.doc, LEX_TEXT), nullptr);  // the text "rest"
  pushBackToken(run.doc);
  inlineReopenAll(run.doc, nullptr);
  EXPECT_EQ(run.next(LEX_TEXT), "<b>*");
  // The pushed-back "rest" is dropped, not delayed: after <b> the stream is at its end. A token
  // that must survive has to be passed as the held one.
  EXPECT_EQ(run.next(LEX_TEXT), "");
}

TEST_F(StackFixture, BaseHidesOuterEntries) {
  inlineStackPush(run.doc, element(TAG_B));
  inlineStackPush(run.doc, element(TAG_I));
  // The two entries have indexes 0 and 1, so a base of 2 leaves nothing to reopen.
  run.doc->scanner->stackBase = 2;
  EXPECT_EQ(inlineReopenAll(run.doc, nullptr), 0);
  EXPECT_EQ(run.next(LEX_TEXT), "T\"rest\"");
}

TEST_F(StackFixture, ReopenFromAnEntryAndCancel) {
  DocNode* b = element(TAG_B);
  DocNode* i = element(TAG_I);
  DocNode* u = element(TAG_U);
  inlineStackPush(run.doc, b);
  inlineStackPush(run.doc, i);
  inlineStackPush(run.doc, u);
  // The result is 1 although both i and u lie from this entry upward: it tells that the entry was
  // found, not how many follow. Once i is handed out, u is next, and that is the entry popped
  // below.
  EXPECT_EQ(inlineReopenFrom(run.doc, nullptr, i), 1);
  EXPECT_EQ(run.next(LEX_TEXT), "<i>*");
  // Popping the entry the schedule points at cancels the rest.
  inlineStackPop(run.doc, nullptr);
  EXPECT_EQ(run.next(LEX_TEXT), "T\"rest\"");
  EXPECT_EQ(inlineReopenFrom(run.doc, nullptr, element(TAG_EM)), 0);
  EXPECT_EQ(inlineReopenAll(run.doc, nullptr), 2);
  inlineReopenCancel(run.doc);
  EXPECT_EQ(run.next(LEX_TEXT), "");
}

TEST_F(StackFixture, SwapExchangesTwoOpenElements) {
  DocNode* b = element(TAG_B);
  DocNode* i = element(TAG_I);
  inlineStackPush(run.doc, b);
  EXPECT_EQ(inlineStackSwap(run.doc, i, b), 0);  // i is not open
  inlineStackPush(run.doc, i);
  EXPECT_EQ(inlineStackSwap(run.doc, b, i), 0);  // b must be above i
  EXPECT_EQ(inlineStackSwap(run.doc, i, b), 1);
  EXPECT_EQ(stack(), "i b");
}

TEST_F(StackFixture, GrowingTheStackKeepsAScheduledReopening) {
  std::vector<int> ids = {TAG_B,     TAG_I,   TAG_U,   TAG_EM,  TAG_STRONG, TAG_CODE,
                          TAG_SMALL, TAG_BIG, TAG_SUB, TAG_SUP, TAG_TT,     TAG_KBD};
  for (int id : ids) inlineStackPush(run.doc, element(id));
  // The push of var tests growth only if the array is exactly full at this point.
  ASSERT_EQ(run.doc->scanner->stackCapacity, 12);
  EXPECT_EQ(inlineReopenAll(run.doc, nullptr), 12);
  EXPECT_EQ(run.next(LEX_TEXT), "<b>*");
  inlineStackPush(run.doc, element(TAG_VAR));  // grows the array
  EXPECT_EQ(run.doc->scanner->stackCapacity, 24);
  EXPECT_EQ(run.next(LEX_TEXT), "<i>*");
  // Starts at 2 for the b and i already read. The loop adds the ten from u to kbd and then var,
  // which was pushed after the scheduling but is reopened too.
  int reopened = 2;
  while (run.next(LEX_TEXT) != "T\"rest\"") ++reopened;
  EXPECT_EQ(reopened, 13);
}

}  // namespace
