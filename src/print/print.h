#pragma once
// The pretty printer: the output line and its wrapping, character and text
// output, and the tree layouts. The printer writes through the Document's
// activeWriter; with none set, lines are composed and then dropped.

#include <cstdint>
#include <cstring>

#include "engine/document.h"
#include "print/print_state.h"

namespace vemo::engine {

struct Document;
struct DocNode;
struct NodeAttr;

// The printer state lives as long as its Document.
void initPrintState(Document* doc);
void freePrintState(Document* doc);

// Line buffer and wrapping.
void lineGrow(Document* doc, uint32_t minIndex);
// Stores a code point that is not ASCII (or a kept space) at the end of the line.
void lineAppendWide(Document* doc, uint32_t c);
// Inline, as the printer appends to the line for nearly every character.
inline void lineAppend(Document* doc, uint32_t c) {
  PrintState& ps = doc->printer;
  if (c >= 0x80) return lineAppendWide(doc, c);
  if (ps.length + 1 >= ps.capacity) lineGrow(doc, ps.length + 1);
  ps.line[ps.length++] = static_cast<unsigned char>(c);
}
// The code points in the line, which the wrap column is measured against.
inline uint32_t linePoints(const PrintState& ps) {
  return ps.length - ps.extra;
}
// The bytes c takes in the line.
inline uint32_t lineCharSize(uint32_t c) {
  return c < 0x80          ? 1
         : c == KEPT_SPACE ? 1
         : c < 0x800       ? 2
         : c < 0x10000     ? 3
         : c < 0x200000    ? 4
         : c < 0x4000000   ? 5
         : c < 0x80000000u ? 6
                           : 7;
}
// Stores the ASCII text at the end of the line, which must be `index`
// bytes long, and returns the length after it.
inline uint32_t lineAppendText(Document* doc, const char* text, uint32_t index) {
  PrintState& ps = doc->printer;
  const auto n = static_cast<uint32_t>(std::strlen(text));
  if (index + n >= ps.capacity) lineGrow(doc, index + n);
  std::memcpy(ps.line + index, text, n);
  ps.length = index + n;
  return index + n;
}
bool noteBreak(Document* doc, uint32_t indent);
bool noteBreakInValue(Document* doc, uint32_t indent, int32_t valueStart, int32_t literalStart);
// Breaks the line once it has reached the wrap column; inline, as it is
// asked before nearly every character that is not copied in a run.
bool breakFullLine(Document* doc, uint32_t indent);
inline bool wrapIfFull(Document* doc, uint32_t indent) {
  const PrintState& ps = doc->printer;
  const uint32_t width = ps.records[0].width > 0 ? static_cast<uint32_t>(ps.records[0].width) : 0;
  if (linePoints(ps) + width < static_cast<uint32_t>(optionGetInt(doc, OPT_WRAP))) return false;
  return breakFullLine(doc, indent);
}
void breakLine(Document* doc);
void breakLineInValue(Document* doc);
// Writes the pending line and a line feed; indent is the next line's width.
void endLine(Document* doc, uint32_t indent);
// As endLine, but writes nothing at all when the line is empty.
void endLineIfAny(Document* doc, uint32_t indent);
bool indentWanted(Document* doc);
int32_t toggleLiteral(Document* doc);
// Break classes: 0 none, 1 break before the character, 2 break after it.
int punctuationClass(uint32_t c);
int big5PunctuationClass(uint32_t c);

// Wrap suspension: the saved wrap column comes back with resumeWrapping.
uint32_t suspendWrapping(Document* doc);
void resumeWrapping(Document* doc, uint32_t savedWrap);

// Character and text output.
void emitChar(Document* doc, uint32_t c, uint32_t mode);
void emitText(Document* doc, uint32_t mode, uint32_t indent, DocNode* node);
// delimiter 0 means the double quote; value may be null.
void emitAttrValue(Document* doc, uint32_t indent, const char* value, uint32_t delimiter,
                   bool wrappable, bool scriptAttr);

// Tree printing.
void emitTree(Document* doc, uint32_t mode, uint32_t indent, DocNode* node);
void emitXmlTree(Document* doc, uint32_t mode, uint32_t indent, DocNode* node);
void emitBodyOnly(Document* doc);
void emitStartTag(Document* doc, uint32_t mode, uint32_t indent, DocNode* node);
void emitEndTag(Document* doc, DocNode* node);
void emitAttributes(Document* doc, uint32_t indent, DocNode* node);
void emitAttribute(Document* doc, uint32_t indent, DocNode* node, NodeAttr* attr);
void emitComment(Document* doc, uint32_t indent, DocNode* node);
void emitDoctype(Document* doc, uint32_t indent, DocNode* node);
void emitProcIns(Document* doc, uint32_t indent, DocNode* node);
void emitXmlDecl(Document* doc, uint32_t indent, DocNode* node);
void emitAsp(Document* doc, uint32_t indent, DocNode* node);
void emitJste(Document* doc, uint32_t indent, DocNode* node);
void emitPhp(Document* doc, uint32_t indent, DocNode* node);
void emitCdata(Document* doc, uint32_t indent, DocNode* node);
void emitSection(Document* doc, uint32_t indent, DocNode* node);
void emitScriptStyle(Document* doc, uint32_t mode, DocNode* node);
bool indentsContent(Document* doc, const DocNode* node);
uint32_t attributeIndent(Document* doc, const DocNode* node);
bool followsSpace(Document* doc, const DocNode* node);
}  // namespace vemo::engine
