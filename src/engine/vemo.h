#pragma once
// The engine's programmatic interface: create a Document, set options,
// parse, repair, diagnose, save, release. Every pipeline operation returns
// the document status (2 errors, 1 warnings, 0 clean) or a negative failure
// of the operation itself (E_CANT_OPEN, E_NULL_DOCUMENT).

#include <cstdint>
#include <cstdio>

#include "engine/document.h"

namespace vemo::engine {

struct CharReader;
struct CharWriter;
struct DocNode;

Document* createDocument();
void releaseDocument(Document* doc);

// Sets char-encoding (and from it input- and output-encoding) from an
// encoding option name such as "utf8"; 0 on success, E_NULL_DOCUMENT when
// the name is unknown (after a configuration message) or doc is null.
int applyEncodingName(Document* doc, const char* name);

int parseFile(Document* doc, const char* path);
int parseStdin(Document* doc);
int parseFromReader(Document* doc, CharReader* reader);

int repairDocument(Document* doc);
int diagnoseDocument(Document* doc);

int saveFile(Document* doc, const char* path);
int saveStdout(Document* doc);
int saveToWriter(Document* doc, CharWriter* writer);

// Makes the named file the message sink; returns its stream (owned by the
// Document's sink) or null when it cannot be opened.
FILE* openErrorFile(Document* doc, const char* path);

// All bits set when doc is null.
uint32_t getErrorTotal(const Document* doc);
uint32_t getWarningTotal(const Document* doc);
uint32_t getAccessMessageCount(const Document* doc);

int documentStatus(const Document* doc);

// True when every link below node agrees with its counterpart.
bool checkTreeIntegrity(const DocNode* node);

const char* releaseDateText();
}  // namespace vemo::engine
