// The Document's lifecycle, counters and status, the message sink and the
// tree integrity check.
#include <new>

#include "config/config_file.h"
#include "config/options.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/identity.h"
#include "engine/vemo.h"
#include "io/platform.h"
#include "io/stream.h"
#include "lexer/charclass.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "print/print.h"
#include "report/report.h"
#include "util/mem.h"

namespace vemo::engine {

Document* createDocument() {
  void* block = memAlloc(sizeof(Document));
  memZero(block, sizeof(Document));
  Document* doc = new (block) Document;
  initCharacterClasses();
  initTagTable(doc);
  initAttrTable(doc);
  optionResetAll(doc);
  initPrintState(doc);
  doc->messageSink = standardErrorWriter();
  return doc;
}

// Closes and frees the sink unless it is the process-wide standard-error writer.
static void releaseMessageSink(Document* doc) {
  if (doc->messageSink && doc->messageSink != standardErrorWriter())
    releaseWriter(doc->messageSink);
  doc->messageSink = nullptr;
}

void releaseDocument(Document* doc) {
  if (!doc) return;
  releaseMessageSink(doc);
  freePrintState(doc);
  releaseScanner(doc);
  // With the anchor list already empty, freeing the tree need not search it
  // once per element that carries an id.
  clearAnchors(doc);
  releaseNodes(doc, &doc->root);
  doc->root = DocNode{};
  memFree(doc->inputPublicId);
  doc->inputPublicId = nullptr;
  // Resetting and snapshotting leaves neither the values nor the snapshot
  // owning a string.
  optionResetAll(doc);
  takeOptionSnapshot(doc);
  freeAttrTable(doc);
  freeTagTable(doc);
  doc->~Document();
  memFree(doc);
}

int applyEncodingName(Document* doc, const char* name) {
  if (!doc) return E_NULL_DOCUMENT;
  EncodingId encoding = name ? encodingIdFromOptionName(name) : ENC_UNKNOWN;
  if (encoding >= 0 && applyCharEncoding(doc, encoding)) return 0;
  reportBadOptionValue(doc, "char-encoding");
  return E_NULL_DOCUMENT;
}

FILE* openErrorFile(Document* doc, const char* path) {
  if (!doc || !path) return nullptr;
  // Messages still buffered for the current sink must reach it first: when
  // the same file is opened again, a later flush of the old stream would
  // write them into the new, emptied file.
  flushWriter(doc->messageSink);
  FILE* file = openFileForWriting(path);
  if (!file) {
    reportCantOpen(doc, path, LEVEL_ERROR);
    return nullptr;
  }
  releaseMessageSink(doc);
  doc->messageSink = makeFileWriter(file, encodingOption(doc, OPT_OUTPUT_ENCODING),
                                    optionGetInt(doc, OPT_NEWLINE));
  return file;
}

uint32_t getErrorTotal(const Document* doc) {
  return doc ? doc->errorTotal : 0xFFFFFFFFu;
}

uint32_t getWarningTotal(const Document* doc) {
  return doc ? doc->warningTotal : 0xFFFFFFFFu;
}

uint32_t getAccessMessageCount(const Document* doc) {
  return doc ? doc->accessMessageCount : 0xFFFFFFFFu;
}

int documentStatus(const Document* doc) {
  if (doc->errorTotal > 0) return 2;
  if (doc->warningTotal > 0 || doc->accessMessageCount > 0) return 1;
  return 0;
}

const char* releaseDateText() {
  return RELEASE_DATE_TEXT;
}

// Depth first in child order, without recursion so that any depth of
// nesting is safe.
bool checkTreeIntegrity(const DocNode* node) {
  const auto nothing = [](const DocNode*) {};
  return walkCheckingLinks(node, nothing, nothing);
}
}  // namespace vemo::engine
