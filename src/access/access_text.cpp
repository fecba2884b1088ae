// Shared tests of the accessibility checks: element identity, the two
// text buffers, blank values and path extensions.
#include <cstring>

#include "access/access_checks.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "lexer/scanner.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// Only these four bytes are white. A non-breaking space is not, so a title or alt holding nothing
// else counts as text.
bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// UTF-8 marks the second and later bytes of a character with the top bits 10. In the pair 0xC3
// 0xA9 the mask gives 0xC0 for the first byte and 0x80 for the second.
bool isContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Copies at most 127 bytes. A character that does not fit whole is left
// out rather than cut (malformed runs of continuation bytes are cut as
// they come).
size_t fillBuffer(char* buffer, std::string_view text) {
  size_t length = text.size();
  if (length >= ACCESS_TEXT_SIZE) {
    length = ACCESS_TEXT_SIZE - 1;
    // Here text[length] is the first byte left out, which exists because the text has at least 128
    // bytes. If it continues a character, the cut moves back to that character's first byte: with
    // a two-byte character at offsets 126 and 127, back is 1 and the length becomes 126. Three
    // steps are enough, as a UTF-8 character has at most four bytes.
    for (size_t back = 1; back <= 3 && isContinuation(text[length]); ++back) {
      if (!isContinuation(text[length - back])) {
        length -= back;
        break;
      }
    }
  }
  // An empty view may carry a null pointer, which memcpy must not be given even for zero bytes.
  if (length) std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}

// Entries in these lists keep the dot because extensionOf returns it; letter case does not matter
// in the comparison.
constexpr const char* IMAGE_EXTENSIONS[] = {".jpg",  ".gif",  ".tif", ".pct", ".pic",
                                            ".iff",  ".dib",  ".tga", ".pcx", ".png",
                                            ".jpeg", ".tiff", ".bmp"};
constexpr const char* WEB_PAGE_EXTENSIONS[] = {".htm",  ".html", ".shtm", ".shtml", ".cfm",
                                               ".cfml", ".asp",  ".cgi",  ".pl",    ".smil"};
// ".smil" stands here and among the web pages, so it passes as a frame source and still asks for a
// text alternative as a link target.
constexpr const char* MULTIMEDIA_EXTENSIONS[] = {".mpg", ".mov",  ".asx", ".avi", ".ivf",  ".m1v",
                                                 ".mmm", ".mp2v", ".mpa", ".mpe", ".mpeg", ".ram",
                                                 ".smi", ".smil", ".swf", ".wm",  ".wma",  ".wmv"};

struct AudioExtension {
  const char* extension;
  AccessMessageCode code;
};
// No extension is both here and in the multimedia list, so a single href raises a message of one
// kind or the other, not both.
constexpr AudioExtension AUDIO_EXTENSIONS[] = {
    {".wav", ACC_AUDIO_MISSING_TEXT_WAV},   {".au", ACC_AUDIO_MISSING_TEXT_AU},
    {".aiff", ACC_AUDIO_MISSING_TEXT_AIFF}, {".snd", ACC_AUDIO_MISSING_TEXT_SND},
    {".ra", ACC_AUDIO_MISSING_TEXT_RA},     {".rm", ACC_AUDIO_MISSING_TEXT_RM}};

// The limit includes the dot. A longer extension is cut, not refused, and the cut cannot cause a
// false match because every listed extension is far shorter.
constexpr size_t EXTENSION_LIMIT = 19;

// The view need not end in a NUL, so the lengths are compared first; this also keeps ".htm" from
// matching ".html".
bool equalsNoCase(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

}  // namespace

int tagOf(const DocNode* node) {
  if (!isElement(node) || !node->elemDef) return -1;
  // An obsolete list is printed as a ul but is still the dir or menu the
  // author wrote: deprecated markup, and no list an item belongs in.
  const ElementDef* former = formerDefOf(node);
  // Only this one replacement is undone. An element with any other former definition counts as
  // what it is now.
  if (former && node->elemDef->id == TAG_UL && (former->id == TAG_DIR || former->id == TAG_MENU))
    return former->id;
  return node->elemDef->id;
}

bool isElement(const DocNode* node) {
  return node && (node->kind == NODE_START || node->kind == NODE_STARTEND);
}

int attrIdOf(const NodeAttr* attr) {
  return attr && attr->attrDef ? attr->attrDef->id : ATTR_UNKNOWN;
}

// The first match wins when an attribute is repeated, whereas checks that walk the list themselves
// see each copy. The attribute found may have a null value, so callers test that separately.
NodeAttr* findAttr(const DocNode* node, int attrId) {
  for (NodeAttr* attr = node ? node->attrList : nullptr; attr; attr = attr->next)
    if (attrIdOf(attr) == attrId) return attr;
  return nullptr;
}

// The view points into the scanner's own buffer and holds only as long as that buffer stays in
// place.
std::string_view nodeText(const Document* doc, const DocNode* node) {
  const Scanner* scanner = doc ? doc->scanner : nullptr;
  if (!node || !scanner || !scanner->textBuffer) return {};
  uint32_t end = node->textEnd < scanner->length ? node->textEnd : scanner->length;
  // This test also catches a start beyond the end, for which the unsigned subtraction below would
  // wrap to a huge length.
  if (node->textStart >= end) return {};
  return std::string_view(scanner->textBuffer + node->textStart, end - node->textStart);
}

// The result is overwritten by the next call. textOfFirstChild fills the other buffer, so one
// result of each can be held at the same time.
const char* textOfNode(AccessRun& run, const DocNode* node) {
  run.state.textBLength = fillBuffer(run.state.textB, nodeText(run.doc, node));
  return run.state.textB;
}

// Without a leading text child the buffer is still rewritten, as an empty string, so text from an
// earlier element cannot show through. The length is kept in the state for checkLink.
const char* textOfFirstChild(AccessRun& run, const DocNode* element) {
  const DocNode* child = element ? element->firstChild : nullptr;
  std::string_view text;
  if (child && child->kind == NODE_TEXT) text = nodeText(run.doc, child);
  run.state.textALength = fillBuffer(run.state.textA, text);
  return run.state.textA;
}

bool isOnlyWhite(std::string_view text) {
  for (char c : text)
    if (!isWhite(c)) return false;
  return true;
}

bool isOnlyWhite(const char* text) {
  return !text || isOnlyWhite(std::string_view(text));
}

bool isBlank(const char* value) {
  return isOnlyWhite(value);
}

bool hasText(const char* value) {
  return !isBlank(value);
}

std::string_view extensionOf(std::string_view path) {
  // The scan runs from the end down to index 1, so "a/b.GIF" gives ".GIF", while "v1.2/readme"
  // stops at the slash and gives nothing. Index 0 is left out, so a bare ".gif" has no extension.
  for (size_t i = path.size(); i-- > 1;) {
    char c = path[i];
    if (c == '/' || c == '\\') return {};
    if (c == '.') return path.substr(i, EXTENSION_LIMIT);
  }
  return {};
}

std::string_view pathOfAddress(const char* address) {
  if (!address) return {};
  std::string_view whole(address);
  return whole.substr(0, whole.find_first_of("?#"));
}

bool extensionIs(std::string_view extension, const char* const* list, size_t count) {
  if (extension.empty()) return false;
  for (size_t i = 0; i < count; ++i)
    if (equalsNoCase(extension, list[i])) return true;
  return false;
}

bool hasImageExtension(std::string_view path) {
  return extensionIs(extensionOf(path), IMAGE_EXTENSIONS, std::size(IMAGE_EXTENSIONS));
}

bool hasWebPageExtension(std::string_view path) {
  return extensionIs(extensionOf(path), WEB_PAGE_EXTENSIONS, std::size(WEB_PAGE_EXTENSIONS));
}

bool hasMultimediaExtension(std::string_view path) {
  return extensionIs(extensionOf(path), MULTIMEDIA_EXTENSIONS, std::size(MULTIMEDIA_EXTENSIONS));
}

AccessMessageCode audioMessageFor(std::string_view extension) {
  for (const AudioExtension& audio : AUDIO_EXTENSIONS)
    if (equalsNoCase(extension, audio.extension)) return audio.code;
  return ACC_NONE;
}

bool containsNoCase(const char* text, const char* piece) {
  return text && piece && strSearchNoCase(text, piece) != nullptr;
}

// Leading digits with an optional sign, as a browser reads a length;
// anything unreadable is 0 and huge values saturate.
long integerValue(const char* value) {
  if (!value) return 0;
  while (isWhite(*value)) ++value;
  bool negative = *value == '-';
  if (*value == '-' || *value == '+') ++value;
  long result = 0;
  for (; *value >= '0' && *value <= '9'; ++value) {
    // Digits are taken in only while the result is below 100000000, so it never exceeds 999999999
    // and fits a 32-bit long. "12px" gives 12, and "12345678901" stays at 123456789.
    if (result < 100000000) result = result * 10 + (*value - '0');
  }
  return negative ? -result : result;
}
}  // namespace vemo::engine
