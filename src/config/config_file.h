#pragma once
// Option values from text: the value parsers, the by-name entry point and
// configuration files. Every value is read character by character through a
// CharReader (over memory for a single value, over the file for a file).

#include "config/options.h"

namespace vemo::engine {

struct Document;

// Parses text as the value of option id; false when it is refused.
bool optionParseValue(Document* doc, int id, const char* text);
// Looks the option up by name (ignoring case) and parses text as its value.
bool optionParseNamed(Document* doc, const char* name, const char* text);
// Reads a configuration file. 0 when it gave no message, 1 when it reported
// at least one configuration message, -1 when it cannot be opened (-22 with
// no Document).
int loadConfigFile(Document* doc, const char* path);
// Sets char-encoding and the input and output encodings derived from it.
bool applyCharEncoding(Document* doc, EncodingId encoding);

// Value parsers: called with the lookahead holding the value's first
// character; false when the value is refused (the parser reports it).
bool parseInteger(Document* doc, const OptionDef* def);
bool parseBoolean(Document* doc, const OptionDef* def);
bool parseAutoBoolean(Document* doc, const OptionDef* def);
bool parseName(Document* doc, const OptionDef* def);
bool parseCssPrefix(Document* doc, const OptionDef* def);
bool parseTagList(Document* doc, const OptionDef* def);
bool parseString(Document* doc, const OptionDef* def);
bool parseDoctype(Document* doc, const OptionDef* def);
bool parseRepeatedAttributes(Document* doc, const OptionDef* def);
bool parseEncoding(Document* doc, const OptionDef* def);
bool parseNewline(Document* doc, const OptionDef* def);
}  // namespace vemo::engine
