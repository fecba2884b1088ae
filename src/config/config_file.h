#pragma once
// Option values from text: the value parsers, the by-name entry point and
// configuration files. Every value is read character by character through a
// CharReader (over memory for a single value, over the file for a file).

#include "config/options.h"

namespace vemo::engine {

struct Document;

// Parses text as the value of option id; 1 on success, 0 on failure.
int optionParseValue(Document* doc, int id, const char* text);
// Looks the option up by name (ignoring case) and parses text as its value.
int optionParseNamed(Document* doc, const char* name, const char* text);
// Reads a configuration file. 0 when it gave no message, 1 when it reported
// at least one configuration message, -1 when it cannot be opened (-22 with
// no Document).
int loadConfigFile(Document* doc, const char* path);
// Sets char-encoding and the input and output encodings derived from it.
bool applyCharEncoding(Document* doc, int encoding);

// Value parsers: called with the lookahead holding the value's first
// character; 1 on success, 0 on failure.
int parseInteger(Document* doc, const OptionDef* def);
int parseBoolean(Document* doc, const OptionDef* def);
int parseAutoBoolean(Document* doc, const OptionDef* def);
int parseName(Document* doc, const OptionDef* def);
int parseCssPrefix(Document* doc, const OptionDef* def);
int parseTagList(Document* doc, const OptionDef* def);
int parseString(Document* doc, const OptionDef* def);
int parseDoctype(Document* doc, const OptionDef* def);
int parseRepeatedAttributes(Document* doc, const OptionDef* def);
int parseEncoding(Document* doc, const OptionDef* def);
int parseNewline(Document* doc, const OptionDef* def);
}  // namespace vemo::engine
