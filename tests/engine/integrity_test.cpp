// The tree integrity check over hand-linked trees.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/vemo.h"
#include "lexer/node.h"

using namespace vemo::engine;

namespace {

// Overwrites the child's parent and sibling links, so the child must not already hang in another
// tree. Its own children are left as they are.
void append(DocNode* parent, DocNode* child) {
  child->parent = parent;
  // Has to read lastChild before the end of this function replaces it with the child itself.
  child->prev = parent->lastChild;
  child->next = nullptr;
  if (parent->lastChild)
    parent->lastChild->next = child;
  else
    parent->firstChild = child;
  parent->lastChild = child;
}

// root: a(a1, a2, a3), b, c(c1(c1x))
struct SmallTree {
  // The links point at sibling members of the same object, so a copied SmallTree would still point
  // into the original.
  DocNode root, a, a1, a2, a3, b, c, c1, c1x;
  SmallTree() {
    append(&root, &a);
    append(&a, &a1);
    append(&a, &a2);
    append(&a, &a3);
    append(&root, &b);
    append(&root, &c);
    append(&c, &c1);
    append(&c1, &c1x);
  }
};

TEST(TreeIntegrity, SoundTreePasses) {
  SmallTree t;
  EXPECT_TRUE(checkTreeIntegrity(&t.root));
  // Here the starting node has a parent and a previous sibling, and neither may count against it.
  EXPECT_TRUE(checkTreeIntegrity(&t.c));  // a subtree on its own
  EXPECT_TRUE(checkTreeIntegrity(nullptr));
  DocNode lone;
  EXPECT_TRUE(checkTreeIntegrity(&lone));
}

TEST(TreeIntegrity, EachBrokenLinkIsFound) {
  struct Case {
    const char* what;
    std::function<void(SmallTree&)> damage;
  };
  const Case cases[] = {
      {"prev of a middle child", [](SmallTree& t) { t.a2.prev = &t.a3; }},
      {"next of a middle child", [](SmallTree& t) { t.a2.next = &t.a1; }},
      {"first child of a parent", [](SmallTree& t) { t.a.firstChild = &t.a2; }},
      {"last child of a parent", [](SmallTree& t) { t.a.lastChild = &t.a2; }},
      {"parent of a deep child", [](SmallTree& t) { t.c1x.parent = &t.a; }},
      {"parent of a later sibling", [](SmallTree& t) { t.a3.parent = &t.root; }},
      {"sibling chain looping back",
       [](SmallTree& t) {
         // Both directions of the loop agree, so comparing next with prev finds nothing wrong; the
         // ring shows only against the parent's first and last child.
         t.a3.next = &t.a1;
         t.a1.prev = &t.a3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallTree t;
    c.damage(t);
    EXPECT_FALSE(checkTreeIntegrity(&t.root)) << c.what;
  }
}

TEST(TreeIntegrity, DeepNestingIsChecked) {
  // Far deeper than a call stack would survive with one frame per level.
  std::vector<DocNode> nodes(300000);
  for (size_t i = 1; i < nodes.size(); ++i) append(&nodes[i - 1], &nodes[i]);
  EXPECT_TRUE(checkTreeIntegrity(&nodes[0]));
  // Damages only the deepest node, so the check has to descend through all 300000 levels to find
  // it.
  nodes.back().parent = &nodes[0];
  EXPECT_FALSE(checkTreeIntegrity(&nodes[0]));
}

}  // namespace
