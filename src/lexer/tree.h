#pragma once
// Making, editing, querying and freeing the nodes of the document tree.
//
// Constructors take the Document for its Scanner (position, token range and
// text buffer) and dictionaries; a Document without a Scanner gives nodes at
// line 0, column 0 with empty text ranges. Structural edits never allocate.
// Freeing a node that is still linked into the tree is the caller's fault:
// unlink it first (detachNode) or use dropElement.

#include <cstdint>

#include "lexer/node.h"

namespace vemo::engine {

struct Document;

// Node constructors.
DocNode* makeNode(Document* doc);
DocNode* makeTextNode(Document* doc);
DocNode* makeLineEndNode(Document* doc);
DocNode* makeTextNodeFromString(Document* doc, const char* text);
DocNode* makeNodeOfKind(Document* doc, NodeKind kind);
DocNode* makeTagNode(Document* doc, NodeKind kind);
DocNode* newInferredElement(Document* doc, int tagId);
// A shallow copy of `source` (no children, no siblings) with an empty text
// range at the end of the text buffer; with no source, an empty text node.
DocNode* cloneElement(Document* doc, const DocNode* source);
// A node's name: a built-in element's name is shared by all its nodes (see
// sharedTagName), any other is an owned copy. Names are never written to.
char* copyTagName(const char* name);
void releaseTagName(char* name);
// The same for an attribute's name (see sharedAttrName).
char* copyAttrName(const char* name);
void releaseAttrName(char* name);

// Attribute operations.
NodeAttr* makeAttribute(Document* doc);
NodeAttr* makeAttributeWithValue(Document* doc, const char* name, const char* value, int delimiter);
void appendAttribute(DocNode* node, NodeAttr* attr);
// Same, on a bare list head (a list being built before it has a node).
void appendAttribute(NodeAttr** list, NodeAttr* attr);
void prependAttribute(DocNode* node, NodeAttr* attr);
void unlinkAttribute(DocNode* node, NodeAttr* attr);
void deleteAttribute(Document* doc, DocNode* node, NodeAttr* attr);
void releaseAttribute(Document* doc, NodeAttr* attr);
void releaseAttributeList(Document* doc, DocNode* node);
NodeAttr* copyAttributeList(Document* doc, const NodeAttr* list);

// Structural edits.
void detachNode(DocNode* node);
void prependChild(DocNode* element, DocNode* node);
void appendChild(DocNode* element, DocNode* node);
void insertSiblingBefore(DocNode* element, DocNode* node);
void insertSiblingAfter(DocNode* element, DocNode* node);
// `node` takes `element`'s place and `element` becomes its only child.
void wrapInNewParent(DocNode* node, DocNode* element);
// Unlinks and frees the node with its subtree; returns its former next sibling.
DocNode* dropElement(Document* doc, DocNode* node);

// Frees the node, its subtree and every following sibling. Iterative, so any
// depth of nesting is safe. A root node is emptied instead of freed.
void releaseNodes(Document* doc, DocNode* node);

// Document order. A walk covers the subtree of `root` (or, with `root` the
// parent of the first node, that node, its following siblings and all their
// descendants; with no root, everything up to the top of the tree). It is
// iterative and visits every node once, so any depth of nesting is safe. The
// step reads the current node's links only when it is taken, so a walk may
// change the current node's children before stepping, but not its place.

// The node after `node`: its first child unless `skipChildren`, else its
// next sibling, else the next sibling of its nearest ancestor below `root`;
// null when the walk is done.
DocNode* nextInDocumentOrder(DocNode* node, const DocNode* root, bool skipChildren = false);
const DocNode* nextInDocumentOrder(const DocNode* node, const DocNode* root,
                                   bool skipChildren = false);

// The same step, calling `leave` on every node whose subtree it finishes:
// `node` itself when it steps past its children, then each ancestor it
// climbs out of, below `root`.
template <class Node, class Leave>
Node* nextInDocumentOrder(Node* node, const DocNode* root, bool skipChildren, Leave&& leave) {
  if (!skipChildren && node->firstChild) return node->firstChild;
  for (; node && node != root; node = node->parent) {
    leave(node);
    if (node->next) return node->next;
  }
  return nullptr;
}

// Where a walk goes on after it took a node out of the tree: `next` (what
// the removal left in the node's place, or its former next sibling), else
// the node after its former parent's subtree.
DocNode* nextAfterRemoval(DocNode* next, DocNode* parent, const DocNode* root);

// Visits `first`, its following siblings and all their descendants in
// document order: `enter` before a node's children, `leave` after them.
// Either may change the children of the node it is given, not its links.
template <class Enter, class Leave>
void walkDocumentOrder(DocNode* first, Enter&& enter, Leave&& leave) {
  const DocNode* root = first ? first->parent : nullptr;
  for (DocNode* node = first; node;) {
    enter(node);
    node = nextInDocumentOrder(node, root, false, leave);
  }
}

template <class Enter>
void walkDocumentOrder(DocNode* first, Enter&& enter) {
  walkDocumentOrder(first, enter, [](DocNode*) {});
}

// The links of one node agree with those of its neighbours and parent.
inline bool linksAgree(const DocNode* node) {
  if (node->prev && node->prev->next != node) return false;
  if (node->next && node->next->prev != node) return false;
  if (node->parent && !node->prev && node->parent->firstChild != node) return false;
  if (node->parent && !node->next && node->parent->lastChild != node) return false;
  return true;
}

// Visits `node` and everything below it in document order, `enter` before a
// node's children and `leave` after them, checking each link before it is
// followed: a first child must have no previous sibling, which also stops a
// sibling chain that loops back on itself. Answers whether every link
// agreed; the walk stops at the first that does not. Neither callback may
// change the tree.
template <class Enter, class Leave>
bool walkCheckingLinks(const DocNode* node, Enter&& enter, Leave&& leave) {
  if (!node) return true;
  if (!linksAgree(node)) return false;
  const DocNode* current = node;
  enter(current);
  for (;;) {
    if (const DocNode* child = current->firstChild) {
      if (child->parent != current || child->prev || !linksAgree(child)) return false;
      current = child;
      enter(current);
      continue;
    }
    for (;;) {
      leave(current);
      if (current == node) return true;
      if (const DocNode* sibling = current->next) {
        if (sibling->parent != current->parent || !linksAgree(sibling)) return false;
        current = sibling;
        enter(current);
        break;
      }
      current = current->parent;
    }
  }
}

// Tree queries; null when not found.
DocNode* locateDoctype(Document* doc);
DocNode* locateHtml(Document* doc);
DocNode* locateXmlDecl(Document* doc);
DocNode* locateHead(Document* doc);
DocNode* locateTitle(Document* doc);
DocNode* locateBody(Document* doc);
DocNode* nearestNonInlineAncestor(const DocNode* node);
bool isOpenStartTag(const DocNode* node);
}  // namespace vemo::engine
