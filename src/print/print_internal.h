#pragma once
// Helpers shared by the printer's own files.

#include <cstdint>

struct Document;
struct DocNode;

// The blanks after the last line feed of a text node printed in a mode that
// keeps characters unchanged; false when there is no such line feed.
bool trailingBlankCount(Document* doc, uint32_t mode, const DocNode* node, uint32_t* count);

// Appends ASCII text at the end of the line.
void appendAscii(Document* doc, const char* text);
// Appends UTF-8 text, one code point per character; ASCII letters are
// uppercased when asked.
void appendUtf8(Document* doc, const char* text, bool upper);
