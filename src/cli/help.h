#pragma once
// The help text and the listings of switches and configuration options.
// Everything goes to standard output.

#include <cstddef>

struct Document;

void printHelp(const char* programName);
void printSwitchesXml();
void printConfigHelp(Document* doc);
void printConfigXml(Document* doc);
void printCurrentConfig(Document* doc);

// Cuts the next piece of at most `width` characters off `text` into `piece`
// (which holds at least width + 1 bytes), breaking at a space where it can.
// Returns the rest of the text, or null when nothing is left.
const char* wrapPiece(const char* text, int width, char* piece);
