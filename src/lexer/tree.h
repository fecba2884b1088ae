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

// Attribute operations.
NodeAttr* makeAttribute();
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
