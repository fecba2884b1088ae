#include "lexer/tree.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dict/attributes.h"
#include "dict/elements.h"
#include "dict/html5_ids.h"
#include "engine/vemo.h"
#include "lexer/scanner.h"
#include "util/str.h"

using namespace vemo::engine;

namespace {

// A Document with a fresh Scanner, released at the end of each test.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = createDocument();
    newScanner(doc);
  }
  void TearDown() override { releaseDocument(doc); }

  DocNode* element(int tagId) { return newInferredElement(doc, tagId); }

  // Puts text at the end of the buffer and makes it the current token.
  void setToken(const char* text) {
    Scanner* s = doc->scanner;
    s->tokenStart = s->length;
    for (const char* p = text; *p; ++p) appendByte(s, static_cast<unsigned char>(*p));
    s->tokenEnd = s->length;
  }

  std::string textOf(const DocNode* node) {
    return std::string(doc->scanner->textBuffer + node->textStart, node->textEnd - node->textStart);
  }

  Document* doc = nullptr;
};

// Writes a subtree as name(child,child...); text nodes show as "#".
std::string shape(const DocNode* node) {
  std::string out = node->kind == NODE_TEXT ? "#" : (node->tagName ? node->tagName : "?");
  if (node->firstChild != nullptr) {
    out += "(";
    for (const DocNode* c = node->firstChild; c != nullptr; c = c->next) {
      if (c != node->firstChild) out += ",";
      out += shape(c);
    }
    out += ")";
  }
  return out;
}

std::string rootShape(const Document* doc) {
  std::string out;
  for (const DocNode* c = doc->root.firstChild; c != nullptr; c = c->next) {
    if (!out.empty()) out += ",";
    out += shape(c);
  }
  return out;
}

}  // namespace

// --- Structural edits -------------------------------------------------------

namespace {

// Every case starts from root > body(p, b, i) and must leave a consistent
// tree. An edit that takes a node out of the tree returns it.
using Edit = DocNode* (*)(Document*, DocNode* body, DocNode* p, DocNode* b, DocNode* i);

struct EditCase {
  const char* what;
  Edit edit;
  const char* expected;
};

DocNode* em(Document* d) {
  return newInferredElement(d, TAG_EM);
}
DocNode* div(Document* d) {
  return newInferredElement(d, TAG_DIV);
}

const EditCase editCases[] = {
    {"detach first",
     [](Document*, DocNode*, DocNode* p, DocNode*, DocNode*) {
       detachNode(p);
       return p;
     },
     "body(b,i)"},
    {"detach middle",
     [](Document*, DocNode*, DocNode*, DocNode* b, DocNode*) {
       detachNode(b);
       return b;
     },
     "body(p,i)"},
    {"detach last",
     [](Document*, DocNode*, DocNode*, DocNode*, DocNode* i) {
       detachNode(i);
       return i;
     },
     "body(p,b)"},
    {"append to element with children",
     [](Document* d, DocNode* body, DocNode*, DocNode*, DocNode*) {
       appendChild(body, em(d));
       return (DocNode*)nullptr;
     },
     "body(p,b,i,em)"},
    {"prepend to element with children",
     [](Document* d, DocNode* body, DocNode*, DocNode*, DocNode*) {
       prependChild(body, em(d));
       return (DocNode*)nullptr;
     },
     "body(em,p,b,i)"},
    {"prepend into empty element",
     [](Document* d, DocNode*, DocNode* p, DocNode*, DocNode*) {
       prependChild(p, em(d));
       return (DocNode*)nullptr;
     },
     "body(p(em),b,i)"},
    {"append into empty element",
     [](Document* d, DocNode*, DocNode*, DocNode* b, DocNode*) {
       appendChild(b, em(d));
       return (DocNode*)nullptr;
     },
     "body(p,b(em),i)"},
    {"insert before first child",
     [](Document* d, DocNode*, DocNode* p, DocNode*, DocNode*) {
       insertSiblingBefore(p, em(d));
       return (DocNode*)nullptr;
     },
     "body(em,p,b,i)"},
    {"insert before middle child",
     [](Document* d, DocNode*, DocNode*, DocNode* b, DocNode*) {
       insertSiblingBefore(b, em(d));
       return (DocNode*)nullptr;
     },
     "body(p,em,b,i)"},
    {"insert after last child",
     [](Document* d, DocNode*, DocNode*, DocNode*, DocNode* i) {
       insertSiblingAfter(i, em(d));
       return (DocNode*)nullptr;
     },
     "body(p,b,i,em)"},
    {"insert after middle child",
     [](Document* d, DocNode*, DocNode*, DocNode* b, DocNode*) {
       insertSiblingAfter(b, em(d));
       return (DocNode*)nullptr;
     },
     "body(p,b,em,i)"},
    {"wrap first child",
     [](Document* d, DocNode*, DocNode* p, DocNode*, DocNode*) {
       wrapInNewParent(div(d), p);
       return (DocNode*)nullptr;
     },
     "body(div(p),b,i)"},
    {"wrap middle child",
     [](Document* d, DocNode*, DocNode*, DocNode* b, DocNode*) {
       wrapInNewParent(div(d), b);
       return (DocNode*)nullptr;
     },
     "body(p,div(b),i)"},
    {"wrap last child",
     [](Document* d, DocNode*, DocNode*, DocNode*, DocNode* i) {
       wrapInNewParent(div(d), i);
       return (DocNode*)nullptr;
     },
     "body(p,b,div(i))"},
    {"wrap the only child",
     [](Document* d, DocNode* body, DocNode*, DocNode*, DocNode*) {
       wrapInNewParent(div(d), body);
       return (DocNode*)nullptr;
     },
     "div(body(p,b,i))"},
    {"move a child into its sibling",
     [](Document*, DocNode*, DocNode* p, DocNode*, DocNode* i) {
       detachNode(i);
       appendChild(p, i);
       return (DocNode*)nullptr;
     },
     "body(p(i),b)"},
    {"drop middle",
     [](Document* d, DocNode*, DocNode*, DocNode* b, DocNode*) {
       dropElement(d, b);
       return (DocNode*)nullptr;
     },
     "body(p,i)"},
};

}  // namespace

TEST_F(TreeTest, StructuralEditsKeepTheTreeConsistent) {
  for (const EditCase& c : editCases) {
    SCOPED_TRACE(c.what);
    DocNode* body = element(TAG_BODY);
    DocNode* p = element(TAG_P);
    DocNode* b = element(TAG_B);
    DocNode* i = element(TAG_I);
    appendChild(&doc->root, body);
    appendChild(body, p);
    appendChild(body, b);
    appendChild(body, i);
    DocNode* removed = c.edit(doc, body, p, b, i);
    EXPECT_TRUE(checkTreeIntegrity(&doc->root));
    EXPECT_EQ(rootShape(doc), c.expected);
    if (removed != nullptr) {
      // A detached node comes away with no links into the tree.
      EXPECT_EQ(removed->parent, nullptr);
      EXPECT_EQ(removed->prev, nullptr);
      EXPECT_EQ(removed->next, nullptr);
      releaseNodes(doc, removed);
    }
    releaseNodes(doc, &doc->root);
  }
}

TEST_F(TreeTest, OnlyChildEdits) {
  DocNode* body = element(TAG_BODY);
  appendChild(&doc->root, body);

  DocNode* p = element(TAG_P);
  appendChild(body, p);
  EXPECT_EQ(body->firstChild, p);
  EXPECT_EQ(body->lastChild, p);
  EXPECT_EQ(p->prev, nullptr);
  EXPECT_EQ(p->next, nullptr);

  detachNode(p);
  EXPECT_EQ(body->firstChild, nullptr);
  EXPECT_EQ(body->lastChild, nullptr);
  EXPECT_EQ(p->parent, nullptr);

  // A node whose next was left over from elsewhere still ends up the only child.
  p->next = body;
  prependChild(body, p);
  EXPECT_EQ(p->next, nullptr);
  EXPECT_EQ(body->lastChild, p);
  EXPECT_TRUE(checkTreeIntegrity(&doc->root));
}

TEST_F(TreeTest, DropElementReturnsTheFollowingSibling) {
  DocNode* body = element(TAG_BODY);
  DocNode* p = element(TAG_P);
  DocNode* b = element(TAG_B);
  appendChild(&doc->root, body);
  appendChild(body, p);
  appendChild(body, b);
  appendChild(b, element(TAG_I));  // freed with b

  EXPECT_EQ(dropElement(doc, b), nullptr);
  EXPECT_EQ(body->lastChild, p);
  EXPECT_EQ(p->next, nullptr);

  DocNode* i = element(TAG_I);
  insertSiblingBefore(p, i);
  EXPECT_EQ(dropElement(doc, i), p);
  EXPECT_EQ(body->firstChild, p);
  EXPECT_TRUE(checkTreeIntegrity(&doc->root));
}

// --- Constructors -----------------------------------------------------------

TEST_F(TreeTest, TextConstructorsCoverTheirBytes) {
  doc->scanner->line = 7;
  doc->scanner->column = 3;
  setToken("hello");
  DocNode* text = makeTextNode(doc);
  EXPECT_EQ(text->kind, NODE_TEXT);
  EXPECT_EQ(textOf(text), "hello");
  EXPECT_EQ(text->line, 7);
  EXPECT_EQ(text->column, 3);

  DocNode* newline = makeLineEndNode(doc);
  EXPECT_EQ(textOf(newline), "\n");

  // Each byte is taken as a character and stored as UTF-8.
  DocNode* latin = makeTextNodeFromString(doc, "caf\xE9");
  EXPECT_EQ(textOf(latin), "caf\xC3\xA9");
  EXPECT_EQ(latin->textEnd, doc->scanner->length);

  DocNode* empty = makeNode(doc);
  EXPECT_EQ(empty->kind, NODE_TEXT);
  EXPECT_EQ(empty->textStart, 0u);
  EXPECT_EQ(empty->textEnd, 0u);

  setToken(" a comment ");
  DocNode* comment = makeNodeOfKind(doc, NODE_COMMENT);
  EXPECT_EQ(comment->kind, NODE_COMMENT);
  EXPECT_EQ(textOf(comment), " a comment ");
  EXPECT_EQ(comment->tagName, nullptr);

  for (DocNode* n : {text, newline, latin, empty, comment}) releaseNodes(doc, n);
}

TEST_F(TreeTest, TagNodesTakeTheTokenAsName) {
  // A built-in element's name spelt as its definition's is shared by the
  // nodes; any other is the node's own copy, wherever the token stands.
  struct {
    NodeKind kind;
    const char* name;
    int expectedId;  // -1: no definition
    bool shared;
    const char* after;  // text put in the buffer after the token
  } cases[] = {
      {NODE_START, "table", TAG_TABLE, true, ""},
      {NODE_END, "p", TAG_P, true, ""},
      {NODE_STARTEND, "br", TAG_BR, true, ""},
      {NODE_START, "em", TAG_EM, false, " class"},
      {NODE_START, "section", TAG_SECTION, false, ""},  // current HTML's rows are not shared
                                                        // {NODE_START, "blurb", -1, false, ""},
      {NODE_PROCINS, "xml-stylesheet", -1, false, ""},  // not an element: never looked up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setToken(c.name);
    for (const char* p = c.after; *p; ++p) appendByte(doc->scanner, static_cast<unsigned char>(*p));
    uint32_t start = doc->scanner->tokenStart;
    DocNode* node = makeTagNode(doc, c.kind);
    EXPECT_EQ(node->kind, c.kind);
    ASSERT_NE(node->tagName, nullptr);
    EXPECT_STREQ(node->tagName, c.name);
    EXPECT_EQ(isSharedTagName(node->tagName), c.shared);
    EXPECT_EQ(node->textStart, start);
    EXPECT_EQ(node->textEnd, start);
    if (c.expectedId < 0) {
      EXPECT_EQ(node->elemDef, nullptr);
    } else {
      ASSERT_NE(node->elemDef, nullptr);
      EXPECT_EQ(node->elemDef->id, c.expectedId);
    }
    releaseNodes(doc, node);
  }
}

TEST_F(TreeTest, InferredElementIsImplicitWithTheSharedName) {
  DocNode* node = newInferredElement(doc, TAG_TBODY);
  EXPECT_EQ(node->kind, NODE_START);
  EXPECT_EQ(node->implicit, 1);
  ASSERT_NE(node->elemDef, nullptr);
  EXPECT_EQ(node->elemDef->id, TAG_TBODY);
  EXPECT_STREQ(node->tagName, "tbody");
  EXPECT_TRUE(isSharedTagName(node->tagName));
  releaseNodes(doc, node);
}

TEST_F(TreeTest, CloneCopiesNameAndAttributesButNoChildren) {
  DocNode* body = element(TAG_BODY);
  appendChild(&doc->root, body);
  DocNode* b = element(TAG_B);
  b->closed = 1;
  appendChild(body, b);
  appendChild(b, makeTextNodeFromString(doc, "bold"));
  appendAttribute(b, makeAttributeWithValue(doc, "class", "x", '"'));
  appendAttribute(b, makeAttributeWithValue(doc, "title", "t", '\''));

  DocNode* copy = cloneElement(doc, b);
  EXPECT_EQ(copy->kind, NODE_START);
  EXPECT_STREQ(copy->tagName, "b");
  EXPECT_EQ(copy->tagName, b->tagName);  // a built-in element's name is shared
  EXPECT_EQ(copy->elemDef, b->elemDef);
  EXPECT_EQ(copy->closed, 1);
  EXPECT_EQ(copy->implicit, 1);
  EXPECT_EQ(copy->parent, body);
  EXPECT_EQ(copy->firstChild, nullptr);
  EXPECT_EQ(copy->next, nullptr);
  EXPECT_EQ(copy->textStart, doc->scanner->length);
  EXPECT_EQ(copy->textEnd, doc->scanner->length);

  ASSERT_NE(copy->attrList, nullptr);
  ASSERT_NE(copy->attrList->next, nullptr);
  EXPECT_EQ(copy->attrList->next->next, nullptr);
  EXPECT_NE(copy->attrList, b->attrList);
  EXPECT_STREQ(copy->attrList->attrName, "class");
  EXPECT_STREQ(copy->attrList->value, "x");
  EXPECT_NE(copy->attrList->value, b->attrList->value);
  ASSERT_NE(copy->attrList->attrDef, nullptr);
  EXPECT_EQ(copy->attrList->attrDef->id, ATTR_CLASS);
  EXPECT_EQ(copy->attrList->next->quoteChar, '\'');

  copy->parent = nullptr;
  releaseNodes(doc, copy);

  // Any other name is the copy's own.
  DocNode* made = makeNodeOfKind(doc, NODE_START);
  made->tagName = copyTagName("made-up");
  DocNode* madeCopy = cloneElement(doc, made);
  EXPECT_STREQ(madeCopy->tagName, "made-up");
  EXPECT_NE(madeCopy->tagName, made->tagName);
  releaseNodes(doc, madeCopy);
  releaseNodes(doc, made);

  DocNode* plain = cloneElement(doc, nullptr);
  EXPECT_EQ(plain->kind, NODE_TEXT);
  EXPECT_EQ(plain->tagName, nullptr);
  releaseNodes(doc, plain);
}

// A server-script block standing in a tag must keep its script when the
// element is copied, or the copy would print an empty block.
TEST_F(TreeTest, CopiedAttributeListKeepsScriptBlockText) {
  setToken("= user.name ");
  NodeAttr* asp = makeAttribute(doc);
  asp->aspBlock = makeNodeOfKind(doc, NODE_ASP);
  setToken(" echo 1; ");
  NodeAttr* php = makeAttribute(doc);
  php->phpBlock = makeNodeOfKind(doc, NODE_PHP);
  NodeAttr* list = nullptr;
  appendAttribute(&list, asp);
  appendAttribute(&list, php);

  NodeAttr* copy = copyAttributeList(doc, list);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->aspBlock, nullptr);
  EXPECT_NE(copy->aspBlock, asp->aspBlock);
  EXPECT_EQ(copy->aspBlock->kind, NODE_ASP);
  EXPECT_EQ(textOf(copy->aspBlock), "= user.name ");
  EXPECT_EQ(copy->attrName, nullptr);
  EXPECT_EQ(copy->attrDef, nullptr);
  ASSERT_NE(copy->next, nullptr);
  ASSERT_NE(copy->next->phpBlock, nullptr);
  EXPECT_EQ(textOf(copy->next->phpBlock), " echo 1; ");

  DocNode* holder = makeNode(doc);
  holder->attrList = list;
  DocNode* holder2 = makeNode(doc);
  holder2->attrList = copy;
  releaseNodes(doc, holder);
  releaseNodes(doc, holder2);
}

// --- Attribute lists ---------------------------------------------------------

namespace {
std::string attrNames(const DocNode* node) {
  std::string out;
  for (const NodeAttr* a = node->attrList; a != nullptr; a = a->next) {
    if (!out.empty()) out += ",";
    out += a->attrName ? a->attrName : "?";
  }
  return out;
}
}  // namespace

TEST_F(TreeTest, AttributeListEdits) {
  DocNode* a = element(TAG_A);
  NodeAttr* href = makeAttributeWithValue(doc, "href", "x.html", '"');
  NodeAttr* title = makeAttributeWithValue(doc, "title", nullptr, 0);
  NodeAttr* odd = makeAttributeWithValue(doc, "frobnicate", "1", '\'');
  ASSERT_NE(href->attrDef, nullptr);
  EXPECT_EQ(href->attrDef->id, ATTR_HREF);
  EXPECT_EQ(odd->attrDef, nullptr);
  EXPECT_EQ(odd->quoteChar, '\'');
  EXPECT_EQ(title->value, nullptr);

  appendAttribute(a, href);
  appendAttribute(a, title);
  prependAttribute(a, odd);
  EXPECT_EQ(attrNames(a), "frobnicate,href,title");

  unlinkAttribute(a, href);
  EXPECT_EQ(attrNames(a), "frobnicate,title");
  EXPECT_EQ(href->next, nullptr);
  unlinkAttribute(a, href);  // not in the list: nothing happens
  EXPECT_EQ(attrNames(a), "frobnicate,title");

  appendAttribute(a, href);
  deleteAttribute(doc, a, title);
  EXPECT_EQ(attrNames(a), "frobnicate,href");
  deleteAttribute(doc, a, odd);
  EXPECT_EQ(attrNames(a), "href");
  releaseNodes(doc, a);
}

// A built-in attribute spelt as its row takes the row's shared name once its
// definition is attached, also when attached again; any other keeps its own
// copy. Copies of the list share what is shared and copy the rest.
TEST_F(TreeTest, BuiltInAttributeNamesAreShared) {
  DocNode* p = element(TAG_P);
  const struct {
    const char* name;
    bool shared;
  } cases[] = {{"class", true}, {"href", true}, {"frobnicate", false}, {"data-x", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NodeAttr* attr = makeAttribute(doc);
    attr->attrName = strDuplicate(c.name);
    attachAttrDef(doc, attr);
    attachAttrDef(doc, attr);
    EXPECT_STREQ(attr->attrName, c.name);
    EXPECT_EQ(isSharedAttrName(attr->attrName), c.shared) << c.name;
    appendAttribute(p, attr);
  }
  NodeAttr* copy = copyAttributeList(doc, p->attrList);
  const NodeAttr* from = p->attrList;
  for (const NodeAttr* to = copy; to != nullptr; to = to->next, from = from->next) {
    EXPECT_STREQ(to->attrName, from->attrName);
    EXPECT_EQ(to->attrName == from->attrName, isSharedAttrName(from->attrName)) << from->attrName;
  }
  while (copy != nullptr) {
    NodeAttr* next = copy->next;
    releaseAttribute(doc, copy);
    copy = next;
  }
  releaseNodes(doc, p);
}

// An anchor entry refers to its element; freeing the element must take the
// entry with it, whichever element carried the id.
TEST_F(TreeTest, FreeingAnElementRemovesItsAnchors) {
  DocNode* body = element(TAG_BODY);
  appendChild(&doc->root, body);
  struct {
    int tag;
    const char* attr;
    const char* value;
  } cases[] = {
      {TAG_A, "id", "top"},
      {TAG_A, "name", "chapter"},
      {TAG_IMG, "id", "picture"},
      {TAG_DIV, "id", "section"},  // ids are recorded on any element
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    DocNode* holder = element(TAG_DIV);
    appendChild(body, holder);
    DocNode* e = element(c.tag);
    appendChild(holder, e);
    appendAttribute(e, makeAttributeWithValue(doc, c.attr, c.value, '"'));
    recordAnchor(doc, c.value, e);
    ASSERT_EQ(findAnchor(doc, c.value), e);
    dropElement(doc, holder);  // frees e as part of the subtree
    EXPECT_EQ(findAnchor(doc, c.value), nullptr);
  }
  // An element with both a name and an id leaves no entry behind.
  DocNode* a = element(TAG_A);
  appendChild(body, a);
  appendAttribute(a, makeAttributeWithValue(doc, "name", "n1", '"'));
  appendAttribute(a, makeAttributeWithValue(doc, "id", "i1", '"'));
  recordAnchor(doc, "n1", a);
  recordAnchor(doc, "i1", a);
  DocNode* kept = element(TAG_A);
  appendChild(body, kept);
  recordAnchor(doc, "other", kept);
  dropElement(doc, a);
  EXPECT_EQ(findAnchor(doc, "n1"), nullptr);
  EXPECT_EQ(findAnchor(doc, "i1"), nullptr);
  EXPECT_EQ(findAnchor(doc, "other"), kept);

  // Deleting the id first must not leave an entry for the element to
  // outlive.
  DocNode* div = element(TAG_DIV);
  appendChild(body, div);
  NodeAttr* id = makeAttributeWithValue(doc, "id", "gone", '"');
  appendAttribute(div, id);
  recordAnchor(doc, "gone", div);
  deleteAttribute(doc, div, id);
  EXPECT_EQ(findAnchor(doc, "gone"), nullptr);
  dropElement(doc, div);
  EXPECT_EQ(findAnchor(doc, "gone"), nullptr);
  EXPECT_EQ(findAnchor(doc, "other"), kept);
}

// --- Release ----------------------------------------------------------------

TEST_F(TreeTest, ReleasingTheRootEmptiesItInPlace) {
  DocNode* html = element(TAG_HTML);
  appendChild(&doc->root, html);
  appendChild(html, element(TAG_HEAD));
  appendChild(html, element(TAG_BODY));
  appendChild(&doc->root, makeTextNodeFromString(doc, "\n"));

  releaseNodes(doc, &doc->root);
  EXPECT_EQ(doc->root.kind, NODE_ROOT);
  EXPECT_EQ(doc->root.firstChild, nullptr);
  EXPECT_EQ(doc->root.lastChild, nullptr);
  // The root still works as a parent.
  appendChild(&doc->root, element(TAG_HTML));
  EXPECT_TRUE(checkTreeIntegrity(&doc->root));
}

TEST_F(TreeTest, ReleasesAVeryDeepTree) {
  // Nesting this deep would overflow the stack of a recursive release.
  DocNode* top = element(TAG_DIV);
  DocNode* cur = top;
  for (int depth = 0; depth < 1000000; ++depth) {
    DocNode* child = element(depth % 2 ? TAG_DIV : TAG_B);
    appendChild(cur, child);
    if (depth % 1000 == 0) appendChild(cur, makeTextNodeFromString(doc, "x"));
    cur = child;
  }
  appendAttribute(cur, makeAttributeWithValue(doc, "class", "deepest", '"'));
  appendChild(&doc->root, top);
  // Released together with the Document; the sanitiser build checks that
  // nothing leaks.
}

TEST_F(TreeTest, ReleaseFreesFollowingSiblingsToo) {
  DocNode* first = element(TAG_P);
  DocNode* second = element(TAG_P);
  appendChild(first, makeTextNodeFromString(doc, "a"));
  first->next = second;
  second->prev = first;
  appendChild(second, element(TAG_B));
  releaseNodes(doc, first);  // leak-checked under the sanitiser
}

// Copies keep their source's parent until they are placed, so a tree being
// released may hold parent links that point outside it: they must never be
// followed, and what they point at stays whole.
TEST_F(TreeTest, ReleaseLeavesTheTreesItsParentLinksPointAt) {
  DocNode* body = element(TAG_BODY);
  appendChild(&doc->root, body);
  DocNode* source = element(TAG_P);
  appendChild(body, source);
  appendChild(source, makeTextNodeFromString(doc, "kept"));

  DocNode* holder = element(TAG_DIV);
  DocNode* copy = cloneElement(doc, source);  // its parent is still body
  ASSERT_EQ(copy->parent, body);
  holder->firstChild = holder->lastChild = copy;  // placed without mending the link
  DocNode* inner = cloneElement(doc, source);
  copy->firstChild = copy->lastChild = inner;
  appendChild(inner, makeTextNodeFromString(doc, "gone"));
  DocNode* sibling = element(TAG_HR);
  holder->next = sibling;
  sibling->prev = holder;

  releaseNodes(doc, holder);  // leak-checked under the sanitiser
  EXPECT_TRUE(checkTreeIntegrity(&doc->root));
  EXPECT_EQ(body->firstChild, source);
  EXPECT_EQ(source->parent, body);
  ASSERT_NE(source->firstChild, nullptr);
  EXPECT_EQ(source->firstChild->kind, NODE_TEXT);
}

// --- Document order ---------------------------------------------------------

// Walks a small forest built as <div><p><b/></p><i/></div><ul/> with a
// preceding sibling <hr/> that a walk from div must not visit.
TEST_F(TreeTest, DocumentOrderWalkStaysBelowItsRoot) {
  DocNode* hr = element(TAG_HR);
  DocNode* div = element(TAG_DIV);
  DocNode* p = element(TAG_P);
  DocNode* b = element(TAG_B);
  DocNode* i = element(TAG_I);
  DocNode* ul = element(TAG_UL);
  appendChild(&doc->root, hr);
  appendChild(&doc->root, div);
  appendChild(div, p);
  appendChild(p, b);
  appendChild(div, i);
  appendChild(&doc->root, ul);

  auto names = [](const std::vector<DocNode*>& nodes) {
    std::string out;
    for (const DocNode* n : nodes) out += std::string(n->tagName) + " ";
    return out;
  };
  std::vector<DocNode*> entered, left;
  walkDocumentOrder(
      div, [&](DocNode* n) { entered.push_back(n); }, [&](DocNode* n) { left.push_back(n); });
  EXPECT_EQ(names(entered), "div p b i ul ");
  EXPECT_EQ(names(left), "b p i div ul ");

  // Bounded by an element: its subtree only, never its following siblings.
  std::vector<DocNode*> below;
  for (DocNode* n = div->firstChild; n; n = nextInDocumentOrder(n, div)) below.push_back(n);
  EXPECT_EQ(names(below), "p b i ");

  EXPECT_EQ(nextInDocumentOrder(p, div, true), i);
  EXPECT_EQ(nextInDocumentOrder(b, div), i);
  EXPECT_EQ(nextInDocumentOrder(i, div), nullptr);
  EXPECT_EQ(nextInDocumentOrder(i, nullptr), ul);
  EXPECT_EQ(nextInDocumentOrder(static_cast<const DocNode*>(b), &doc->root), i);

  // After a removal the walk goes on at the given node, else past the parent.
  EXPECT_EQ(nextAfterRemoval(i, div, &doc->root), i);
  EXPECT_EQ(nextAfterRemoval(nullptr, p, &doc->root), i);
  EXPECT_EQ(nextAfterRemoval(nullptr, div, div), nullptr);
  EXPECT_EQ(nextAfterRemoval(nullptr, nullptr, &doc->root), nullptr);
}

TEST_F(TreeTest, DocumentOrderWalkHandlesAVeryDeepTree) {
  // A recursive walk would overflow the stack at this depth.
  constexpr int depth = 1000000;
  DocNode* top = element(TAG_DIV);
  DocNode* cur = top;
  for (int d = 0; d < depth; ++d) {
    DocNode* child = element(TAG_DIV);
    appendChild(cur, child);
    cur = child;
  }
  appendChild(&doc->root, top);
  long entered = 0, left = 0;
  walkDocumentOrder(
      top, [&](DocNode*) { ++entered; }, [&](DocNode*) { ++left; });
  EXPECT_EQ(entered, depth + 1);
  EXPECT_EQ(left, depth + 1);
}

// --- Queries ----------------------------------------------------------------

TEST_F(TreeTest, LocatesDocumentParts) {
  EXPECT_EQ(locateHtml(doc), nullptr);
  EXPECT_EQ(locateHead(doc), nullptr);
  EXPECT_EQ(locateBody(doc), nullptr);
  EXPECT_EQ(locateTitle(doc), nullptr);

  DocNode* decl = makeNode(doc);
  decl->kind = NODE_XMLDECL;
  appendChild(&doc->root, decl);
  DocNode* doctype = makeNode(doc);
  doctype->kind = NODE_DOCTYPE;
  appendChild(&doc->root, doctype);
  appendChild(&doc->root, makeTextNodeFromString(doc, "\n"));
  DocNode* html = element(TAG_HTML);
  appendChild(&doc->root, html);
  DocNode* head = element(TAG_HEAD);
  appendChild(html, head);
  appendChild(head, element(TAG_META));
  DocNode* title = element(TAG_TITLE);
  appendChild(head, title);

  EXPECT_EQ(locateXmlDecl(doc), decl);
  EXPECT_EQ(locateDoctype(doc), doctype);
  EXPECT_EQ(locateHtml(doc), html);
  EXPECT_EQ(locateHead(doc), head);
  EXPECT_EQ(locateTitle(doc), title);
  EXPECT_EQ(locateBody(doc), nullptr);

  // A frameset document: the body is the one inside noframes.
  DocNode* frameset = element(TAG_FRAMESET);
  appendChild(html, frameset);
  appendChild(frameset, element(TAG_FRAME));
  EXPECT_EQ(locateBody(doc), nullptr);
  DocNode* noframes = element(TAG_NOFRAMES);
  appendChild(frameset, noframes);
  appendChild(noframes, element(TAG_P));
  DocNode* inner = element(TAG_BODY);
  appendChild(noframes, inner);
  EXPECT_EQ(locateBody(doc), inner);

  // A body before the frameset is found first.
  DocNode* body = element(TAG_BODY);
  insertSiblingBefore(frameset, body);
  EXPECT_EQ(locateBody(doc), body);
}

TEST_F(TreeTest, NearestNonInlineAncestorSkipsInlines) {
  DocNode* div = element(TAG_DIV);
  DocNode* b = element(TAG_B);
  DocNode* i = element(TAG_I);
  appendChild(&doc->root, div);
  appendChild(div, b);
  appendChild(b, i);
  DocNode* text = makeTextNodeFromString(doc, "x");
  appendChild(i, text);
  EXPECT_EQ(nearestNonInlineAncestor(text), div);
  EXPECT_EQ(nearestNonInlineAncestor(div), &doc->root);  // the root has no definition

  // An element outside the dictionary counts as non-inline.
  DocNode* unknown = makeNode(doc);
  unknown->kind = NODE_START;
  insertSiblingAfter(i, unknown);
  DocNode* em = element(TAG_EM);
  appendChild(unknown, em);
  EXPECT_EQ(nearestNonInlineAncestor(em), unknown);

  DocNode* loose = element(TAG_B);
  EXPECT_EQ(nearestNonInlineAncestor(loose), nullptr);
  releaseNodes(doc, loose);
}

TEST_F(TreeTest, OpenStartTags) {
  struct {
    NodeKind kind;
    const char* name;
    bool open;
  } cases[] = {
      {NODE_START, "p", true}, {NODE_START, "br", false},   {NODE_START, "wibble", true},
      {NODE_END, "p", false},  {NODE_STARTEND, "p", false}, {NODE_COMMENT, "p", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setToken(c.name);
    DocNode* node = makeTagNode(doc, c.kind);
    EXPECT_EQ(isOpenStartTag(node), c.open);
    releaseNodes(doc, node);
  }
  EXPECT_FALSE(isOpenStartTag(nullptr));
}
