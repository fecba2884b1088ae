#pragma once
// Helpers shared by the content routines: short names for the scanner
// flags the parser drives, node tests by element id and model, and the
// discard step every routine uses.

#include <unordered_map>
#include <vector>

#include "dict/elements.h"
#include "engine/document.h"
#include "lexer/inline_stack.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "parser/parser.h"
#include "report/report.h"
#include "util/steps.h"

namespace vemo::engine {

inline Scanner* scannerOf(Document* doc) {
  return doc->scanner;
}

inline bool hasId(const DocNode* node, int id) {
  return node && node->elemDef && node->elemDef->id == id && id != 0;
}
inline bool hasModel(const DocNode* node, uint32_t bits) {
  return node && node->elemDef && (node->elemDef->model & bits) != 0;
}
inline bool isStartOrEmptyTag(const DocNode* node) {
  return node && (node->kind == NODE_START || node->kind == NODE_STARTEND);
}
inline bool isEndTag(const DocNode* node) {
  return node && node->kind == NODE_END;
}
inline bool isText(const DocNode* node) {
  return node && node->kind == NODE_TEXT;
}
inline bool sameDef(const DocNode* a, const DocNode* b) {
  return a && b && a->elemDef && a->elemDef == b->elemDef;
}
inline bool parsedBy(const DocNode* node, ParseRoutine routine) {
  return node && node->elemDef && node->elemDef->parse == routine;
}

// Frees a token that is not (or no longer) linked into the tree.
void freeToken(Document* doc, DocNode* token);
// Message 8 for the token, then frees it.
void discardToken(Document* doc, DocNode* element, DocNode* token);
// Calls the element's parse routine (if any), guarding the stack.
void runParseRoutine(Document* doc, DocNode* element, LexMode mode);
// Turns an end tag into a start tag of another element (no message).
void retypeNode(DocNode* node, int tagId, NodeKind kind);
// The body's content without the moves made when the body starts: for a
// body that takes up the input again after it gave up on a token.
void continueBodyContent(Document* doc, DocNode* body);
// A tag dropped because an element already stands for it hands that element
// the attributes it lacks.
void takeMissingAttributes(DocNode* from, DocNode* to);
// The same for a body, html or head tag met inside other content.
void passOnStructureAttributes(Document* doc, DocNode* token);
// Byte of the scanner's text buffer.
char* textBytes(Document* doc);

// The elements whose content routines are running, outermost first, with
// counts per definition, so that asking whether an element has an ancestor
// of some kind costs the same at any depth. The counts answer only for the
// innermost running element, and only while the running elements are still
// its chain of ancestors in the tree; any other question climbs the tree.
constexpr long kOpenAtRoot = -1;   // OpenFrame::parent: the document root
constexpr long kOpenUnknown = -2;  // OpenFrame::parent: not a running element
struct OpenFrame {
  DocNode* element;
  const ElementDef* def;  // as counted
  int32_t parent;         // index of the frame holding the element's parent
  uint32_t maskedBy;      // 1 + index of the frame that took this one out of the counts
  uint32_t maskLogStart;  // where the frames this one took out are logged
  bool intact;            // the frames below up to the root are its ancestors
};
struct OpenPath {
  DocNode* root = nullptr;
  std::vector<OpenFrame> frames;
  std::vector<uint32_t> maskLog;       // frames taken out of the counts, by frame
  std::vector<uint32_t> idCount;       // by element id, any definition
  std::vector<uint32_t> builtinCount;  // by element id, built-in definition only
  std::unordered_map<const ElementDef*, uint32_t> otherDefs;  // declared, XML
  uint32_t preCount = 0;                                      // parsed as preformatted
};
// Makes the path of one parse active on this thread for its lifetime.
class OpenPathScope {
 public:
  explicit OpenPathScope(Document* doc);
  ~OpenPathScope();
  OpenPathScope(const OpenPathScope&) = delete;
  OpenPathScope& operator=(const OpenPathScope&) = delete;

 private:
  OpenPath path_;
  OpenPath* saved_;
};
// Records the element as running for the lifetime of the scope.
class OpenElementScope {
 public:
  explicit OpenElementScope(DocNode* element);
  ~OpenElementScope();
  OpenElementScope(const OpenElementScope&) = delete;
  OpenElementScope& operator=(const OpenElementScope&) = delete;

 private:
  int pushed_;  // frames pushed: the element's, and one for its parent when that is not running
};
// The running element goes on in another node (a copy of it).
void openElementReplaced(DocNode* old, DocNode* now);
// Some ancestor's definition is `def`.
bool hasAncestorWithDef(const DocNode* node, const ElementDef* def);
// Some ancestor below the nearest body (or any, without a body) has `def`.
bool hasAncestorBelowBody(const DocNode* node, const ElementDef* def);

// Inline stack depth and base (the table and object routines move the base).
int inlineDepth(Document* doc);
int inlineBase(Document* doc);
void setInlineBase(Document* doc, int base);
// Pops entries until the depth is back at the base.
void popInlineToBase(Document* doc);
}  // namespace vemo::engine
