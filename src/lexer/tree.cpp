/*
 * Makes, edits, searches and frees the nodes and attributes of the document tree. Nodes and
 * attributes are taken from the Document's pools and given back there, while a node's text stays
 * in the Scanner's buffer and is held as a pair of offsets. Names are either shared or owned, so
 * copying and releasing go through matching functions that make the same test. An edit changes
 * links alone; to get rid of a node, it is first detached and then passed to releaseNodes, which
 * would otherwise go on into its following siblings. An attribute that defines an anchor has that
 * anchor dropped before its own memory goes.
 */
#include "lexer/tree.h"

#include <cstring>
#include <new>

#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "lexer/scanner.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

Scanner* scannerOf(Document* doc) {
  return doc != nullptr ? doc->scanner : nullptr;
}

uint32_t bufferLength(Document* doc) {
  Scanner* scanner = scannerOf(doc);
  return scanner != nullptr ? scanner->length : 0;
}

// Nodes are the bulk of a document's memory: keep them this small.
static_assert(sizeof(void*) != 8 || sizeof(DocNode) <= 88);

// A zeroed node at the Scanner's current position.
DocNode* allocNode(Document* doc, NodeKind kind) {
  // Zeroed in place by the compiler, without a call.
  DocNode* node = new (doc->nodePool.take()) DocNode{};
  node->kind = kind;
  if (Scanner* scanner = scannerOf(doc)) {
    node->line = scanner->line;
    node->column = scanner->column;
  }
  return node;
}

// Copies the offsets of the current token, not its text, so the node keeps its range when the
// Scanner moves on to another token. Without a Scanner the range stays 0 to 0.
void coverToken(Document* doc, DocNode* node) {
  if (Scanner* scanner = scannerOf(doc)) {
    node->textStart = scanner->tokenStart;
    node->textEnd = scanner->tokenEnd;
  }
}

// Frees what a node owns apart from its children and siblings.
void freeNodeItself(Document* doc, DocNode* node) {
  // The attributes go while the node still exists, because dropping an anchor needs the node it
  // points to. Children are not looked at here: the caller must have freed or taken them already.
  if (node->attrList) releaseAttributeList(doc, node);
  releaseTagName(node->tagName);
  doc->nodePool.give(node);
}

DocNode* cloneScriptBlock(Document* doc, const DocNode* block) {
  if (block == nullptr) return nullptr;
  DocNode* copy = cloneElement(doc, block);
  // The block's text lives in the shared buffer; the copy must show the
  // same script, not an empty one.
  copy->textStart = block->textStart;
  copy->textEnd = block->textEnd;
  // cloneElement takes over the source's parent, but this copy will hang off an attribute and is
  // in no child list.
  copy->parent = nullptr;
  return copy;
}

// The anchor list points at elements, so an entry must go with the id or
// name attribute that made it, or it would outlive its element. Ids are
// recorded on any element, so this holds for every element, not only the
// usual fragment targets.
bool definesAnchor(const Document* doc, const NodeAttr* attr) {
  // An attribute without a definition never counts as an anchor, whatever its name.
  return doc != nullptr && attr->attrDef != nullptr &&
         (attr->attrDef->id == ATTR_ID || attr->attrDef->id == ATTR_NAME);
}

}  // namespace

// ---------------------------------------------------------------------------
// Node constructors

DocNode* makeNode(Document* doc) {
  return allocNode(doc, NODE_TEXT);
}

DocNode* makeTextNode(Document* doc) {
  DocNode* node = allocNode(doc, NODE_TEXT);
  coverToken(doc, node);
  return node;
}

DocNode* makeLineEndNode(Document* doc) {
  DocNode* node = allocNode(doc, NODE_TEXT);
  if (Scanner* scanner = scannerOf(doc)) {
    // The range is taken around the append: with 40 bytes in the buffer, the new node covers 40 to
    // 41.
    node->textStart = scanner->length;
    appendByte(scanner, '\n');
    node->textEnd = scanner->length;
  }
  return node;
}

DocNode* makeTextNodeFromString(Document* doc, const char* text) {
  DocNode* node = allocNode(doc, NODE_TEXT);
  if (Scanner* scanner = scannerOf(doc)) {
    node->textStart = scanner->length;
    if (text != nullptr) appendString(scanner, text);
    // The end is read back from the buffer instead of being worked out from the string's length,
    // since a byte of 128 or more is appended as a character and can take more than one byte in
    // UTF-8.
    node->textEnd = scanner->length;
  }
  return node;
}

DocNode* makeNodeOfKind(Document* doc, NodeKind kind) {
  DocNode* node = allocNode(doc, kind);
  coverToken(doc, node);
  return node;
}

// Turns the current token's text into the node's name and leaves the node an empty range at the
// token's start. Only the three element kinds are looked up in the tag dictionary; another kind
// gets a name but no definition. An empty token, or one reaching past the buffer, gives no name.
DocNode* makeTagNode(Document* doc, NodeKind kind) {
  DocNode* node = allocNode(doc, kind);
  const bool element = kind == NODE_START || kind == NODE_END || kind == NODE_STARTEND;
  Scanner* scanner = scannerOf(doc);
  if (scanner != nullptr) {
    uint32_t start = scanner->tokenStart;
    uint32_t end = scanner->tokenEnd;
    if (end > start && end <= scanner->length) {
      char* text = scanner->textBuffer + start;
      // Reading the name in place needs a NUL right after it, and the buffer has one only at its
      // length. A token "div" at 10 to 13 qualifies when the length is 13; when it is 14, the name
      // is copied further down before the lookup.
      if (element && end == scanner->length) {
        // The name ends the buffer, so it is looked up where it stands and
        // takes the shared name of its definition when it is spelt alike.
        node->tagName = text;
        // For the length of this call the name points into the text buffer. It must be replaced
        // before returning, as the buffer may move when it grows and releaseTagName would try to
        // free the pointer.
        resolveTag(doc, node);
        const char* shared = sharedTagName(node->elemDef);
        // The shared name is used only for an identical spelling; otherwise the node owns a copy
        // of what was written.
        node->tagName = shared != nullptr && strEqualsSpan(shared, text, end - start)
                            ? const_cast<char*>(shared)
                            : strDuplicateN(text, end - start);
        node->textStart = node->textEnd = start;
        return node;
      }
      node->tagName = strDuplicateN(text, end - start);
    }
    node->textStart = node->textEnd = start;
  }
  if (element) resolveTag(doc, node);
  return node;
}

// Makes a start tag that the input did not contain, marked implicit. An id without a definition
// gives a node with neither definition nor name. Unlike makeTagNode, this leaves the current
// token's range on the node.
DocNode* newInferredElement(Document* doc, int tagId) {
  DocNode* node = allocNode(doc, NODE_START);
  node->implicit = true;
  node->elemDef = tagDefById(tagId);
  if (node->elemDef != nullptr) {
    const char* shared = sharedTagName(node->elemDef);
    node->tagName =
        shared != nullptr ? const_cast<char*>(shared) : strDuplicate(node->elemDef->name);
  }
  coverToken(doc, node);
  return node;
}

char* copyTagName(const char* name) {
  return isSharedTagName(name) ? const_cast<char*>(name) : strDuplicate(name);
}

// Makes the same test as copyTagName, so a shared name is neither duplicated nor freed. A tagName
// must therefore be a shared name or a heap copy, never a pointer into other memory.
void releaseTagName(char* name) {
  if (!isSharedTagName(name)) memFree(name);
}

char* copyAttrName(const char* name) {
  return isSharedAttrName(name) ? const_cast<char*>(name) : strDuplicate(name);
}

void releaseAttrName(char* name) {
  if (!isSharedAttrName(name)) memFree(name);
}

DocNode* cloneElement(Document* doc, const DocNode* source) {
  DocNode* node = allocNode(doc, NODE_TEXT);
  node->textStart = node->textEnd = bufferLength(doc);
  if (source != nullptr) {
    // The copy names the source's parent but is not in that parent's child list; the caller still
    // has to link it.
    node->parent = source->parent;
    node->kind = source->kind;
    node->closed = source->closed;
    node->implicit = source->implicit;
    node->elemDef = source->elemDef;
    node->tagName = copyTagName(source->tagName);
    node->attrList = copyAttributeList(doc, source->attrList);
  }
  return node;
}

// ---------------------------------------------------------------------------
// Attributes

NodeAttr* makeAttribute(Document* doc) {
  return new (doc->attrPool.take()) NodeAttr{};
}

NodeAttr* makeAttributeWithValue(Document* doc, const char* name, const char* value,
                                 int delimiter) {
  NodeAttr* attr = makeAttribute(doc);
  // Name and value are both duplicated, so the caller keeps its own strings. The name is a copy
  // here even where a shared one exists, and releaseAttrName handles either.
  attr->attrName = strDuplicate(name);
  attr->value = strDuplicate(value);
  attr->quoteChar = delimiter;
  if (doc != nullptr && name != nullptr) attr->attrDef = lookupAttribute(doc, name);
  return attr;
}

void appendAttribute(NodeAttr** list, NodeAttr* attr) {
  if (list == nullptr || attr == nullptr) return;
  // Walks the links rather than the attributes, so an empty list needs no special case. The
  // attribute's own next is left alone: whatever it still points to joins the list too.
  NodeAttr** link = list;
  while (*link != nullptr) link = &(*link)->next;
  *link = attr;
}

void appendAttribute(DocNode* node, NodeAttr* attr) {
  if (node != nullptr) appendAttribute(&node->attrList, attr);
}

void prependAttribute(DocNode* node, NodeAttr* attr) {
  if (node == nullptr || attr == nullptr) return;
  attr->next = node->attrList;
  node->attrList = attr;
}

void unlinkAttribute(DocNode* node, NodeAttr* attr) {
  if (node == nullptr || attr == nullptr) return;
  // The link may be the list head or a next field, so removing the first attribute works like
  // removing a later one. An attribute that is not in the list changes nothing.
  for (NodeAttr** link = &node->attrList; *link != nullptr; link = &(*link)->next) {
    if (*link == attr) {
      *link = attr->next;
      attr->next = nullptr;
      return;
    }
  }
}

void deleteAttribute(Document* doc, DocNode* node, NodeAttr* attr) {
  if (attr == nullptr) return;
  unlinkAttribute(node, attr);
  // The test reads the attribute, so it has to come before the release.
  if (definesAnchor(doc, attr)) dropAnchor(doc, node);
  releaseAttribute(doc, attr);
}

void releaseAttribute(Document* doc, NodeAttr* attr) {
  if (attr == nullptr) return;
  if (attr->aspBlock != nullptr) {
    // releaseNodes also frees following siblings; cutting the link limits it to this block and its
    // subtree.
    attr->aspBlock->next = nullptr;
    releaseNodes(doc, attr->aspBlock);
  }
  if (attr->phpBlock != nullptr) {
    attr->phpBlock->next = nullptr;
    releaseNodes(doc, attr->phpBlock);
  }
  releaseAttrName(attr->attrName);
  memFree(attr->value);
  doc->attrPool.give(attr);
}

void releaseAttributeList(Document* doc, DocNode* node) {
  if (node == nullptr) return;
  NodeAttr* attr = node->attrList;
  node->attrList = nullptr;
  while (attr != nullptr) {
    // Read first, because the attribute goes back to the pool before the loop steps on.
    NodeAttr* next = attr->next;
    if (definesAnchor(doc, attr)) dropAnchor(doc, node);
    releaseAttribute(doc, attr);
    attr = next;
  }
}

NodeAttr* copyAttributeList(Document* doc, const NodeAttr* list) {
  NodeAttr* head = nullptr;
  NodeAttr** tail = &head;
  for (const NodeAttr* from = list; from != nullptr; from = from->next) {
    NodeAttr* attr = makeAttribute(doc);
    attr->quoteChar = from->quoteChar;
    attr->attrName = copyAttrName(from->attrName);
    attr->value = strDuplicate(from->value);
    if (doc != nullptr && attr->attrName != nullptr)
      attr->attrDef = lookupAttribute(doc, attr->attrName);
    attr->aspBlock = cloneScriptBlock(doc, from->aspBlock);
    attr->phpBlock = cloneScriptBlock(doc, from->phpBlock);
    *tail = attr;
    // Moving the tail to the new attribute's next keeps the source order without walking the list
    // again.
    tail = &attr->next;
  }
  return head;
}

// ---------------------------------------------------------------------------
// Structural edits

void detachNode(DocNode* node) {
  // Closes the gap among the siblings and moves the parent's first or last link if it pointed
  // here; for an only child both become null. The node keeps its children, and its cleared links
  // let it be inserted elsewhere or released alone.
  if (node == nullptr) return;
  DocNode* parent = node->parent;
  if (node->prev != nullptr) node->prev->next = node->next;
  if (node->next != nullptr) node->next->prev = node->prev;
  if (parent != nullptr) {
    if (parent->firstChild == node) parent->firstChild = node->next;
    if (parent->lastChild == node) parent->lastChild = node->prev;
  }
  node->parent = nullptr;
  node->prev = nullptr;
  node->next = nullptr;
}

// The node must already be detached: its links are overwritten, and its old neighbours and parent
// are not told.
void prependChild(DocNode* element, DocNode* node) {
  if (element == nullptr || node == nullptr) return;
  node->parent = element;
  node->prev = nullptr;
  node->next = element->firstChild;
  if (element->firstChild != nullptr) {
    element->firstChild->prev = node;
  } else {
    element->lastChild = node;
    node->next = nullptr;
  }
  element->firstChild = node;
}

// Expects a detached node. Its next link is not reset, so a leftover sibling would still follow it
// after the parent's last child.
void appendChild(DocNode* element, DocNode* node) {
  if (element == nullptr || node == nullptr) return;
  node->parent = element;
  node->prev = element->lastChild;
  if (element->lastChild != nullptr)
    element->lastChild->next = node;
  else
    element->firstChild = node;
  element->lastChild = node;
}

void insertSiblingBefore(DocNode* element, DocNode* node) {
  if (element == nullptr || node == nullptr) return;
  DocNode* parent = element->parent;
  node->parent = parent;
  node->next = element;
  node->prev = element->prev;
  element->prev = node;
  if (node->prev != nullptr) node->prev->next = node;
  // The parent's last child needs no change, since the element still stands after the new node.
  if (parent != nullptr && parent->firstChild == element) parent->firstChild = node;
}

void insertSiblingAfter(DocNode* element, DocNode* node) {
  if (element == nullptr || node == nullptr) return;
  DocNode* parent = element->parent;
  node->parent = parent;
  node->prev = element;
  node->next = element->next;
  if (element->next != nullptr)
    element->next->prev = node;
  else if (parent != nullptr)
    parent->lastChild = node;
  element->next = node;
}

// With children A, B, C, wrapping B in N gives A, N, C with B inside N. N's child links are
// overwritten, so it should come without children, and detached.
void wrapInNewParent(DocNode* node, DocNode* element) {
  if (node == nullptr || element == nullptr) return;
  DocNode* parent = element->parent;
  node->parent = parent;
  node->prev = element->prev;
  node->next = element->next;
  if (node->prev != nullptr) node->prev->next = node;
  if (node->next != nullptr) node->next->prev = node;
  if (parent != nullptr) {
    if (parent->firstChild == element) parent->firstChild = node;
    if (parent->lastChild == element) parent->lastChild = node;
  }
  node->firstChild = element;
  node->lastChild = element;
  element->parent = node;
  element->prev = nullptr;
  element->next = nullptr;
}

DocNode* dropElement(Document* doc, DocNode* node) {
  if (node == nullptr) return nullptr;
  // Must be read before detachNode clears it. The detaching in turn keeps releaseNodes from
  // freeing the siblings that follow.
  DocNode* next = node->next;
  detachNode(node);
  releaseNodes(doc, node);
  return next;
}

// ---------------------------------------------------------------------------
// Document order

namespace {
constexpr auto leaveNothing = [](const DocNode*) {};
}  // namespace

DocNode* nextInDocumentOrder(DocNode* node, const DocNode* root, bool skipChildren) {
  return nextInDocumentOrder(node, root, skipChildren, leaveNothing);
}

const DocNode* nextInDocumentOrder(const DocNode* node, const DocNode* root, bool skipChildren) {
  return nextInDocumentOrder(node, root, skipChildren, leaveNothing);
}

DocNode* nextAfterRemoval(DocNode* next, DocNode* parent, const DocNode* root) {
  if (next) return next;
  // With no next node and the parent being the root, the walk has nothing left below that root.
  if (!parent || parent == root) return nullptr;
  // The parent's children are already behind the walk, so they are skipped. After removing the
  // last item of a list, this goes on with what follows the list.
  return nextInDocumentOrder(parent, root, true);
}

// ---------------------------------------------------------------------------
// Release

void releaseNodes(Document* doc, DocNode* node) {
  if (node == nullptr) return;
  // The root is a member of the Document and does not come from the node pool, so it must not be
  // given to it. Its own siblings are not touched in this case.
  if (node->kind == NODE_ROOT) {
    DocNode* children = node->firstChild;
    node->firstChild = nullptr;
    node->lastChild = nullptr;
    releaseNodes(doc, children);
    return;
  }
  // Depth first through the chain and everything below it, each node freed
  // once its children are. The way back up is kept in the parent link of
  // each node being descended from (a clone's parent may point outside its
  // own subtree, so the old links are never followed), so nesting depth
  // costs neither stack nor extra memory, and each node is visited once.
  DocNode* current = node;
  DocNode* above = nullptr;  // the node whose children are being freed
  for (;;) {
    // The chain has run out, so the node above has lost its last child and can go. For a list with
    // items a and b: the list becomes `above`, a and b are freed, then the list itself, and the
    // loop continues with the list's next sibling.
    if (current == nullptr) {
      if (above == nullptr) return;
      DocNode* done = above;
      // Both links are read before the node returns to the pool. The parent link here is the one
      // set on the way down.
      above = done->parent;
      current = done->next;
      freeNodeItself(doc, done);
      continue;
    }
    if (current->kind == NODE_ROOT) {
      // A root met inside a chain is emptied, never freed.
      DocNode* children = current->firstChild;
      DocNode* next = current->next;
      current->firstChild = current->lastChild = nullptr;
      current->next = nullptr;
      releaseNodes(doc, children);
      current = next;
      continue;
    }
    if (DocNode* child = current->firstChild) {
      current->firstChild = nullptr;
      current->parent = above;
      above = current;
      current = child;
      continue;
    }
    DocNode* next = current->next;
    freeNodeItself(doc, current);
    current = next;
  }
}

// ---------------------------------------------------------------------------
// Tree queries

namespace {

// Looks at direct children only. Accepting a null parent lets the locate functions be nested, so a
// missing html element makes the head and title lookups return null as well.
DocNode* firstChildWithTag(DocNode* parent, int tagId) {
  if (parent == nullptr) return nullptr;
  for (DocNode* child = parent->firstChild; child != nullptr; child = child->next)
    if (nodeHasTagId(child, tagId)) return child;
  return nullptr;
}

DocNode* firstChildOfKind(DocNode* parent, NodeKind kind) {
  for (DocNode* child = parent->firstChild; child != nullptr; child = child->next)
    if (child->kind == kind) return child;
  return nullptr;
}

}  // namespace

DocNode* locateDoctype(Document* doc) {
  return doc != nullptr ? firstChildOfKind(&doc->root, NODE_DOCTYPE) : nullptr;
}

DocNode* locateHtml(Document* doc) {
  return doc != nullptr ? firstChildWithTag(&doc->root, TAG_HTML) : nullptr;
}

DocNode* locateXmlDecl(Document* doc) {
  return doc != nullptr ? firstChildOfKind(&doc->root, NODE_XMLDECL) : nullptr;
}

DocNode* locateHead(Document* doc) {
  return firstChildWithTag(locateHtml(doc), TAG_HEAD);
}

DocNode* locateTitle(Document* doc) {
  return firstChildWithTag(locateHead(doc), TAG_TITLE);
}

DocNode* locateBody(Document* doc) {
  DocNode* html = locateHtml(doc);
  if (html == nullptr) return nullptr;
  DocNode* node = html->firstChild;
  // Stops at whichever comes first, a body or a frameset.
  while (node != nullptr && !nodeHasTagId(node, TAG_BODY) && !nodeHasTagId(node, TAG_FRAMESET))
    node = node->next;
  if (node == nullptr || nodeHasTagId(node, TAG_BODY)) return node;
  // In a frameset document the body is looked for inside the frameset's first noframes child; if
  // either is missing, the result is null.
  return firstChildWithTag(firstChildWithTag(node, TAG_NOFRAMES), TAG_BODY);
}

DocNode* nearestNonInlineAncestor(const DocNode* node) {
  if (node == nullptr) return nullptr;
  // Starts at the parent, so the node itself is never the answer. An ancestor without a definition
  // counts as not inline and ends the search.
  for (DocNode* up = node->parent; up != nullptr; up = up->parent)
    if (up->elemDef == nullptr || (up->elemDef->model & MODEL_INLINE) == 0) return up;
  return nullptr;
}

bool isOpenStartTag(const DocNode* node) {
  // An element without a definition is taken to have content. A NODE_STARTEND node is never open,
  // whatever its definition says.
  return node != nullptr && node->kind == NODE_START &&
         (node->elemDef == nullptr || (node->elemDef->model & MODEL_EMPTY) == 0);
}
}  // namespace vemo::engine
