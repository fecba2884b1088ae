#pragma once
// Reporters: every finding goes through one of these, which fix its level,
// position and arguments, count it and write it to the document's sink.

#include <cstddef>
#include <cstdint>

#include "io/encodings.h"
#include "report/message_codes.h"

namespace vemo::engine {

struct Document;
struct DocNode;
struct NodeAttr;

enum ReportLevel : int {
  LEVEL_INFO = 0,
  LEVEL_WARNING = 1,
  LEVEL_CONFIG = 2,
  LEVEL_ACCESS = 3,
  LEVEL_ERROR = 4,
  LEVEL_DOCUMENT = 5,
  LEVEL_PANIC = 6,
};

const char* messageFormat(int code);

void reportPlain(Document* doc, ReportLevel level, const char* format, ...);
void reportAtScanner(Document* doc, ReportLevel level, const char* format, ...);
void reportAtNode(Document* doc, ReportLevel level, const DocNode* node, const char* format, ...);
void printPlain(Document* doc, const char* format, ...);
void describeNode(const DocNode* node, char* buffer, size_t size);

void reportCantOpen(Document* doc, const char* path, ReportLevel level);
// An output that opened but did not take the whole document: an error with
// the file's name and the system's reason.
void reportCantWrite(Document* doc, const char* path, const char* reason);
void reportNoSuchOption(Document* doc, const char* name);
void reportBadOptionValue(Document* doc, const char* name);

void reportEncodingMismatch(Document* doc, MessageCode code, EncodingId detectedEncoding);
void reportCharacterProblem(Document* doc, MessageCode code, uint32_t value, bool discarded);
void reportEntityProblem(Document* doc, MessageCode code, const char* entityText);
void reportAttributeProblem(Document* doc, DocNode* element, const NodeAttr* attr,
                            MessageCode code);
void reportAbsentAttribute(Document* doc, DocNode* element, const char* attrName);
void reportElementNote(Document* doc, DocNode* a, DocNode* b, MessageCode code);
void reportReplacement(Document* doc, DocNode* a, DocNode* b, MessageCode code);
void reportTagWarning(Document* doc, DocNode* element, DocNode* node, MessageCode code);
void reportTagError(Document* doc, DocNode* element, DocNode* node, MessageCode code);
void reportAccess(Document* doc, DocNode* node, AccessMessageCode code);
}  // namespace vemo::engine
