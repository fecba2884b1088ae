// Trees the parser never builds from text (it trims empty tables and
// NOFRAMES, moves links out of framesets, wraps stray items in a list,
// and trims white-only values) but a program can make through the tree
// interface: the checks still judge them as they stand.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "access/access.h"
#include "access/access_support.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "lexer/tree.h"

using namespace vemo::engine;

namespace {

// Judges trees altered after parsing: each test hands checkEdited a page and an edit function,
// which uses this search to find the nodes to change, and compares the findings left in the named
// families. The search goes depth first in document order and tests the children of `top`, not
// `top` itself. Nodes with a null elemDef are passed over but still descended into, and null comes
// back when the tag is absent.
DocNode* firstOfTag(DocNode* top, int tag) {
  for (DocNode* node = top->firstChild; node; node = node->next) {
    if (node->elemDef && node->elemDef->id == tag) return node;
    if (DocNode* found = firstOfTag(node, tag)) return found;
  }
  return nullptr;
}

// Parses `page`, lets `edit` change the tree, then runs the checks alone.
std::vector<std::string> checkEdited(const std::string& page, int level,
                                     const std::function<void(Document*)>& edit,
                                     const std::vector<std::string>& prefixes) {
  Document* doc = createDocument();
  openErrorFile(doc, "/dev/null");
  vemo_test::parseString(doc, page);
  edit(doc);
  // Edits relink nodes by hand, so the tree is verified before the checks walk it.
  EXPECT_TRUE(checkTreeIntegrity(&doc->root));
  // Capture starts after the parse and the edit, and the level is set only now, so the lines read
  // below come from the direct call to runAccessibilityChecks.
  vemo_test::MessageCapture messages(doc, "access-edited");
  optionSetInt(doc, OPT_ACCESSIBILITY_CHECK, level);
  runAccessibilityChecks(doc);
  releaseDocument(doc);
  AccessRunResult result;
  for (const std::string& line : messages.lines())
    if (line.find("Access: ") != std::string::npos) result.access.push_back(line);
  return accessLines(result, prefixes);
}

void emptyFirstTable(Document* doc) {
  DocNode* table = firstOfTag(&doc->root, TAG_TABLE);
  ASSERT_NE(table, nullptr);
  while (table->firstChild) dropElement(doc, table->firstChild);
}

TEST(AccessEditedTrees, EmptyTable) {
  const char* page = "<table><tr><td>x</td></tr></table>";
  EXPECT_EQ(checkEdited(page, 3, emptyFirstTable, {"[5."}),
            std::vector<std::string>{"1:1 [5.1.2.1]"});
  EXPECT_EQ(checkEdited(page, 2, emptyFirstTable, {"[5."}),
            std::vector<std::string>{"1:1 [5.5.2.1]"});
}

TEST(AccessEditedTrees, WhiteOnlyValues) {
  auto spaces = [](Document* doc) {
    setAttribute(doc, firstOfTag(&doc->root, TAG_TABLE), "summary", "  ");
    setAttribute(doc, firstOfTag(&doc->root, TAG_TH), "abbr", "\t");
  };
  EXPECT_EQ(checkEdited("<table><tr><th>Three words here now</th></tr><tr><td>1</td></tr></table>",
                        3, spaces, {"[5.5.1.", "[5.6."}),
            (std::vector<std::string>{"1:1 [5.5.1.3]", "1:12 [5.6.1.3]"}));
}

TEST(AccessEditedTrees, NoframesAndFramesets) {
  const char* page =
      "<frameset cols=\"50%,50%\"><frame src=\"a.html\" title=\"A\"><noframes><p>See the "
      "page</p></noframes></frameset>";
  auto emptyNoframes = [](Document* doc) {
    DocNode* noframes = firstOfTag(&doc->root, TAG_NOFRAMES);
    ASSERT_NE(noframes, nullptr);
    while (noframes->firstChild) dropElement(doc, noframes->firstChild);
  };
  EXPECT_EQ(checkEdited(page, 1, emptyNoframes, {"[6.5."}),
            std::vector<std::string>{"1:56 [6.5.1.2]"});
  // The link is a cloned frame given the definition of A. It is reported at column 107, one past
  // the 106 characters of the page, and not at the frame's own column 26.
  auto linkInFrameset = [](Document* doc) {
    DocNode* frame = firstOfTag(&doc->root, TAG_FRAME);
    DocNode* a = cloneElement(doc, frame);  // placed where the parse ended
    a->elemDef = tagDefById(TAG_A);
    insertSiblingAfter(frame, a);
  };
  EXPECT_EQ(checkEdited(page, 1, linkInFrameset, {"[6.5."}),
            std::vector<std::string>{"1:107 [6.5.1.4]"});
}

TEST(AccessEditedTrees, ListItemOutsideAList) {
  auto move = [](Document* doc) {
    DocNode* li = firstOfTag(&doc->root, TAG_LI);
    DocNode* div = firstOfTag(&doc->root, TAG_DIV);
    // Detached first, so that the item never hangs under two parents. It keeps its source
    // position: the finding stays at column 5 although the item now sits in the div, and the list
    // it left is reported at column 1.
    detachNode(li);
    appendChild(div, li);
  };
  EXPECT_EQ(checkEdited("<ul><li>x</li></ul><div>y</div>", 1, move, {"[3.6."}),
            (std::vector<std::string>{"1:1 [3.6.1.1]", "1:5 [3.6.1.4]"}));
}

}  // namespace
