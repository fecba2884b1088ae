#pragma once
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
