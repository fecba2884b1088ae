#pragma once
// Helpers shared by the content routines: short names for the scanner
// flags the parser drives, node tests by element id and model, and the
// discard step every routine uses.

#include "dict/elements.h"
#include "engine/document.h"
#include "lexer/inline_stack.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "parser/parser.h"
#include "report/report.h"

inline Scanner* scannerOf(Document* doc) {
  return doc->scanner;
}

inline bool hasId(const DocNode* node, int id) {
  return node && node->elemDef && node->elemDef->id == id && id != 0;
}
inline bool hasModel(const DocNode* node, uint32_t bits) {
  return node && node->elemDef && (node->elemDef->model & bits) != 0;
}
inline bool isStartOrEmptyTag(const DocNode* node) {
  return node && (node->kind == NODE_START || node->kind == NODE_STARTEND);
}
inline bool isEndTag(const DocNode* node) {
  return node && node->kind == NODE_END;
}
inline bool isText(const DocNode* node) {
  return node && node->kind == NODE_TEXT;
}
inline bool sameDef(const DocNode* a, const DocNode* b) {
  return a && b && a->elemDef && a->elemDef == b->elemDef;
}
inline bool parsedBy(const DocNode* node, ParseRoutine routine) {
  return node && node->elemDef && node->elemDef->parse == routine;
}

// Frees a token that is not (or no longer) linked into the tree.
void freeToken(Document* doc, DocNode* token);
// Message 8 for the token, then frees it.
void discardToken(Document* doc, DocNode* element, DocNode* token);
// Calls the element's parse routine (if any), guarding the stack.
void runParseRoutine(Document* doc, DocNode* element, int mode);
// Turns an end tag into a start tag of another element (no message).
void retypeNode(DocNode* node, int tagId, int kind);
// Byte of the scanner's text buffer.
char* textBytes(Document* doc);

// Inline stack depth and base (the table and object routines move the base).
int inlineDepth(Document* doc);
int inlineBase(Document* doc);
void setInlineBase(Document* doc, int base);
// Pops entries until the depth is back at the base.
void popInlineToBase(Document* doc);
