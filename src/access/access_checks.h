#pragma once
// Shared pieces of the accessibility checker: the run context, level
// gating, the text buffers, the blank tests and path extensions, and one
// entry per family of element checks.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "access/access_state.h"
#include "lexer/node.h"
#include "lexer/tree.h"
#include "report/message_codes.h"

namespace vemo::engine {

struct Document;

struct AccessRun {
  AccessRun(Document* d, AccessState& s, int l) : doc(d), state(s), level(l) {}
  Document* doc;
  AccessState& state;
  int level;
  // Link targets of the whole document, gathered once for the map check.
  std::unordered_set<std::string_view> anchorHrefs;
  bool anchorHrefsReady = false;
  // For each heading, the level of the sibling heading that decides its
  // nesting (0: none); filled one sibling chain at a time.
  std::unordered_map<const DocNode*, int> decidingHeading;
};

// Reports `code` at `node` when the message's check runs at the run's level.
bool runsAt(const AccessRun& run, AccessMessageCode code);
void say(AccessRun& run, const DocNode* node, AccessMessageCode code);

// Element identity (-1 for anything that is not an element).
int tagOf(const DocNode* node);
bool isElement(const DocNode* node);
int attrIdOf(const NodeAttr* attr);
NodeAttr* findAttr(const DocNode* node, int attrId);

// The node's whole text range (empty without a Scanner or range).
std::string_view nodeText(const Document* doc, const DocNode* node);
// Buffer B: at most 127 bytes of the node's text, cut on a character
// boundary; empty for no node.
const char* textOfNode(AccessRun& run, const DocNode* node);
// Buffer A: the same for the element's first child when it is a text node.
const char* textOfFirstChild(AccessRun& run, const DocNode* element);

bool isBlank(const char* value);
bool isOnlyWhite(std::string_view text);
bool isOnlyWhite(const char* text);
bool hasText(const char* value);  // non-blank

// The path's extension with its dot, at most 19 bytes; empty when none.
std::string_view extensionOf(std::string_view path);
// The path of an address: what stands before its query or fragment, which
// name no file ("page.html#intro.wav" is a page, not a sound).
std::string_view pathOfAddress(const char* address);
bool extensionIs(std::string_view extension, const char* const* list, size_t count);
bool hasImageExtension(std::string_view path);
bool hasWebPageExtension(std::string_view path);
bool hasMultimediaExtension(std::string_view path);
// The message for an audio extension, or 0.
AccessMessageCode audioMessageFor(std::string_view extension);

bool containsNoCase(const char* text, const char* piece);
long integerValue(const char* value);

// Families of element checks.
void checkImage(AccessRun& run, DocNode* img);
void checkLink(AccessRun& run, DocNode* a);
void checkArea(AccessRun& run, DocNode* area);
void checkMap(AccessRun& run, DocNode* map);
void checkImageButton(AccessRun& run, DocNode* input);

void checkApplet(AccessRun& run, DocNode* applet);
void checkObject(AccessRun& run, DocNode* object);
void checkScript(AccessRun& run, DocNode* script);
void checkEmbed(AccessRun& run, DocNode* embed);
void checkEventHandlers(AccessRun& run, DocNode* element);

void checkFrame(AccessRun& run, DocNode* frame);
void checkIframe(AccessRun& run, DocNode* iframe);
void checkFrameset(AccessRun& run, DocNode* frameset);

void checkLabel(AccessRun& run, DocNode* label);
void checkControl(AccessRun& run, DocNode* input);

void checkTable(AccessRun& run, DocNode* table);
void checkHeaderAbbreviation(AccessRun& run, DocNode* th);

void checkColorContrast(AccessRun& run, DocNode* element);

void checkTextArt(AccessRun& run, DocNode* pre);
void checkHeading(AccessRun& run, DocNode* heading);
void checkPotentialHeader(AccessRun& run, DocNode* p);
void checkListUsage(AccessRun& run, DocNode* element);
void checkBlink(AccessRun& run, DocNode* element);

void checkMetadata(AccessRun& run, DocNode* head);
void checkDocumentLanguage(AccessRun& run, DocNode* html);
void checkStyleLink(AccessRun& run, DocNode* link);
void checkDoctype(AccessRun& run);
void checkStyleSheetUse(AccessRun& run);
void checkStyleAttributes(AccessRun& run);

// Visits every node below `top` in document order, parent before children,
// without recursion (any depth of nesting is safe).
template <class Visit>
void walkBelow(DocNode* top, Visit&& visit) {
  for (DocNode* node = top ? top->firstChild : nullptr; node; node = nextInDocumentOrder(node, top))
    visit(node);
}
}  // namespace vemo::engine
