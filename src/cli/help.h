#pragma once

namespace vemo::engine {
// Help and listing texts of the command line, all written to standard
// output. Each takes the Document (for the option values) and the program
// name as typed.

struct Document;

void printHelp(Document* doc, const char* programName);
void printSwitchesXml(Document* doc, const char* programName);
void printConfigHelp(Document* doc, const char* programName);
void printConfigXml(Document* doc, const char* programName);
void printCurrentConfig(Document* doc, const char* programName);

// Cuts the next piece of at most `width` characters off `text` into `piece`
// (which holds at least width + 1 bytes), breaking at a space where it can.
// Returns the rest of the text, or null when nothing is left.
const char* wrapPiece(const char* text, int width, char* piece);

// Table access for the generated documentation (man page, completion), so
// that it is made from the same rows as the listings above.
struct SwitchDoc {
  const char* names[3];  // as listed, e.g. "-wrap <column>", "-w <column>"; null when absent
  const char* description;
  const char* configEquivalent;  // e.g. "wrap: <column>"; null when none
  const char* categoryTitle;     // e.g. "Processing directives"
};
// Fills out the row at index; false past the last row.
bool switchDocAt(int index, SwitchDoc* out);

struct OptionDef;
// The type and allowed values of an option as -help-config gives them; the
// allowed values are written into allowedBuffer.
struct OptionDocText {
  const char* typeName = nullptr;
  const char* allowed = nullptr;  // "-" when the listing shows none
};
void optionDocText(Document* doc, const OptionDef* def, OptionDocText* out, char* allowedBuffer,
                   int allowedSize);
}  // namespace vemo::engine
