#pragma once
// Helpers shared by the printer's own files.

#include <cstddef>
#include <cstdint>
#include <string>

#include "print/print.h"

namespace vemo::engine {

struct Document;
struct DocNode;

// The blanks after the last line feed of a text node printed in a mode that
// keeps characters unchanged; false when there is no such line feed.
bool trailingBlankCount(Document* doc, uint32_t mode, const DocNode* node, uint32_t* count);

// Appends ASCII text at the end of the line.
inline void appendAscii(Document* doc, const char* text) {
  doc->printer.length = lineAppendText(doc, text, doc->printer.length);
}
// Appends UTF-8 text, one code point per character; ASCII letters are
// uppercased when asked.
void appendUtf8(Document* doc, const char* text, bool upper);

// XML output. prepareOutput runs before a tree is printed and settles what an
// XML reader would reject (it may move stray content into the root element);
// finishOutput clears what it set.
void prepareOutput(Document* doc, DocNode* top);
void finishOutput(Document* doc);
// Whether c may be written in XML output under the output encoding.
bool isXmlCharacter(const Document* doc, uint32_t c);
bool isXmlNameStart(uint32_t c);
bool isXmlNamePart(uint32_t c);
// A name with at most one colon, neither first nor last.
bool isXmlQualifiedName(const char* name);
// Appends c to comment or CDATA text, keeping what would end it early out.
void appendGuardedChar(Document* doc, uint32_t c);
// The attributes of an element in XML output.
void emitXmlAttributes(Document* doc, uint32_t indent, DocNode* node);
// A processing instruction inside preserved content: no line end after it.
void emitProcInsInPlace(Document* doc, uint32_t indent, DocNode* node);
// The part of an internal subset an XML reader takes: each declaration it
// cannot read is left out; *entityDropped tells whether one of them was an
// entity declaration. So is one with a name the output encoding of doc
// cannot carry (doc may be null: then names are not judged so).
std::string usableInternalSubset(const char* text, size_t length, bool* entityDropped,
                                 const Document* doc);
// The doctype's internal subset as XML output prints it (see above).
std::string internalSubsetFor(const Document* doc, const DocNode* doctype, bool* entityDropped);
// Whether the output encoding carries every character of a name, which
// no reference can stand for.
bool outputCarriesName(const Document* doc, const char* name);
// Whether the output encoding writes c as that character (else the printer
// needs a reference or a stand-in).
bool outputCarriesChar(const Document* doc, uint32_t c);
// Whether an element's tags can be printed in XML output: a name XML reads,
// not in the xmlns family, which the output encoding carries.
bool xmlPrintsTags(const Document* doc, const DocNode* node);
// Whether a node at the top of the tree is printed in XML output: without
// a root element only what may stand outside one is.
bool xmlStandsAtTop(const Document* doc, const DocNode* node);
}  // namespace vemo::engine
