// Character references in text and attribute values: read after the "&",
// looked up, and replaced in the text buffer by the character they stand for.

#include <algorithm>
#include <cstring>

#include "config/options.h"
#include "dict/elements.h"
#include "dict/entities.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/scanner.h"
#include "lexer/version.h"
#include "print/print_internal.h"
#include "report/report.h"
#include "util/chars.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

bool isWindows1252Range(uint32_t code) {
  return code >= 128 && code <= 159;
}

// Replaces the reference starting at `start` by the character `c`.
void replaceReference(Document* doc, uint32_t start, uint32_t c, LexMode mode) {
  Scanner* scanner = doc->scanner;
  scanner->length = start;
  scanner->textBuffer[start] = '\0';
  if (mode == LEX_PRE && c == NO_BREAK_SPACE) c = ' ';
  appendChar(scanner, markReferenceChar(encodingOption(doc, OPT_INPUT_ENCODING), c));
  // Without quote-ampersand the text keeps the reference "&amp;" as written.
  if (c == '&' && !optionGetBool(doc, OPT_QUOTE_AMPERSAND)) appendString(scanner, "amp;");
}

bool isDeclaredEntity(const Scanner* scanner, const char* name) {
  const auto& names = scanner->declaredEntities;
  return !names.empty() && std::binary_search(names.begin(), names.end(), std::string(name));
}

// The predefined entities mean the same whatever the subset says.
bool isPredefinedEntity(const char* name) {
  for (const char* p : {"amp", "lt", "gt", "quot", "apos"})
    if (std::strcmp(name, p) == 0) return true;
  return false;
}

// Keeps the reference at `start` ("&", the name) as written, with its ";".
void keepReference(Document* doc, uint32_t start) {
  Scanner* scanner = doc->scanner;
  std::string name(scanner->textBuffer + start + 1, scanner->length - start - 1);
  scanner->length = start;
  scanner->textBuffer[start] = '\0';
  appendByte(scanner, 0xEF);  // KEPT_REFERENCE_MARK in UTF-8
  appendByte(scanner, 0xB7);
  appendByte(scanner, 0x90);
  for (char c : name) appendByte(scanner, static_cast<unsigned char>(c));
  appendByte(scanner, ';');
}

bool isXmlWhite(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Skips from `p` (at an opening delimiter of length `open`) past `close`.
const char* skipPast(const char* p, const char* end, size_t open, const char* close) {
  const size_t n = std::strlen(close);
  for (p += open; p + n <= end; ++p)
    if (std::memcmp(p, close, n) == 0) return p + n;
  return end;
}

}  // namespace

namespace {

// Adds the names of the general entities declared from `p` on, up to the
// "]" that ends the subset or `end`; returns where it stopped.
const char* collectEntityNames(const char* p, const char* end, std::vector<std::string>* names) {
  while (p < end && *p != ']') {
    if (*p == '"' || *p == '\'') {
      const char quote[2] = {*p, '\0'};
      p = skipPast(p, end, 1, quote);
    } else if (end - p >= 4 && std::memcmp(p, "<!--", 4) == 0) {
      p = skipPast(p, end, 4, "-->");
    } else if (end - p >= 2 && std::memcmp(p, "<?", 2) == 0) {
      p = skipPast(p, end, 2, "?>");
    } else if (end - p > 8 && std::memcmp(p, "<!ENTITY", 8) == 0 && isXmlWhite(p[8])) {
      p += 8;
      while (p < end && isXmlWhite(*p)) ++p;
      if (p < end && *p == '%') continue;  // a parameter entity: no reference in content
      const char* name = p;
      while (p < end &&
             (isNameChar(static_cast<unsigned char>(*p)) || static_cast<unsigned char>(*p) >= 0x80))
        ++p;
      if (p > name) names->emplace_back(name, size_t(p - name));
    } else {
      ++p;
    }
  }
  return p;
}

}  // namespace

void declareSubsetEntities(Document* doc, const DocNode* doctype) {
  Scanner* scanner = doc->scanner;
  if (!scanner || !doctype) return;
  std::vector<std::string>& names = scanner->declaredEntities;
  names.clear();
  // The names come from the subset exactly as the printer writes it: a
  // reference kept to an entity declared only in a damaged part, or in text
  // that merely looks like a declaration, would be undeclared when printed.
  bool dropped = false;
  const std::string usable = internalSubsetFor(doc, doctype, &dropped);
  collectEntityNames(usable.data(), usable.data() + usable.size(), &names);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
}

void scanEntity(Document* doc, LexMode mode) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  const uint32_t start = scanner->length - 1;  // the "&"
  const int startColumn = readerColumn(reader) - 1;
  bool endedWithSemicolon = false;
  bool first = true;

  for (;;) {
    uint32_t c = readChar(reader);
    if (c == ';') {
      endedWithSemicolon = true;
      break;
    }
    if (first && c == '#') {
      const EncodingId encoding = encodingOption(doc, OPT_INPUT_ENCODING);
      const bool doubleByte =
          isEncodingId(encoding) && encodingTable[encoding].family == FAMILY_DOUBLE_BYTE;
      if (!optionGetBool(doc, OPT_NCR) || doubleByte) {
        // Numeric references are not recognised: the "&" is plain text.
        ungetChar(c, reader);
        return;
      }
      appendChar(scanner, c);
      first = false;
      continue;
    }
    first = false;
    if (isNameChar(c)) {
      appendChar(scanner, c);
      continue;
    }
    ungetChar(c, reader);  // end of input is not pushed back
    break;
  }

  const char* text = scanner->textBuffer + start;
  bool inXhtml = optionGetBool(doc, OPT_OUTPUT_XML) || optionGetBool(doc, OPT_OUTPUT_XHTML) ||
                 scanner->xhtmlInput;
  if (!inXhtml && strCompare(text, "&apos") == 0)
    reportEntityProblem(doc, MSG_APOS_UNDEFINED, nullptr);

  // A reference to an entity the document's own subset declares is kept:
  // the replacement text is the document's, not one of the character
  // entities.
  if (endedWithSemicolon && text[1] != '#' && !isPredefinedEntity(text + 1) &&
      isDeclaredEntity(scanner, text + 1)) {
    keepReference(doc, start);
    return;
  }

  uint32_t code = 0;
  uint32_t versions = 0;
  bool found = resolveEntityReference(text, optionGetBool(doc, OPT_INPUT_XML), &code, &versions);
  bool numeric = text[1] == '#';
  // A numeric reference without digits (or to 0) would put a NUL into the
  // text; it is kept as written and reported like an unknown entity.
  if (found && numeric && code == 0) found = false;
  // A control character other than white space, or a non-character, may
  // stand in no document, written or referenced: the reference is dropped
  // like such raw bytes are, and said so.
  if (found && numeric &&
      ((code < 32 && code != 9 && code != 10 && code != 13) || code == 0xFFFE || code == 0xFFFF)) {
    scanner->line = readerLine(reader);
    scanner->column = startColumn;
    reportCharacterProblem(doc, MSG_INVALID_NCR, code, true);
    scanner->length = start;
    scanner->textBuffer[start] = '\0';
    return;
  }

  if (found && !isWindows1252Range(code) && (code < 256 || endedWithSemicolon)) {
    if (!endedWithSemicolon) {
      scanner->line = readerLine(reader);
      scanner->column = startColumn;
      reportEntityProblem(doc, MSG_ENTITY_MISSING_SEMICOLON, text);
    }
    replaceReference(doc, start, code, mode);
    // Current HTML has every reference the classic versions have.
    narrowVersions(doc, (versions & V_ALL_STANDARD) ? (versions | V_HTML5) : versions);
    return;
  }

  scanner->line = readerLine(reader);
  scanner->column = startColumn;
  if (scanner->length - start == 1) {
    reportEntityProblem(doc, MSG_UNESCAPED_AMPERSAND, nullptr);
    return;
  }
  if (!found || !isWindows1252Range(code)) {
    reportEntityProblem(doc, MSG_UNKNOWN_ENTITY, text);
    if (endedWithSemicolon) appendChar(scanner, ';');
    return;
  }
  // A numeric reference into 128..159 means the Windows-1252 character.
  if (!endedWithSemicolon) reportEntityProblem(doc, MSG_NCR_MISSING_SEMICOLON, text);
  uint32_t mapped = win1252ToUnicode(code);
  reportCharacterProblem(doc, MSG_INVALID_NCR, code, mapped == 0);
  if (mapped) {
    replaceReference(doc, start, mapped, mode);
  } else {
    scanner->length = start;
    scanner->textBuffer[start] = '\0';
  }
}
}  // namespace vemo::engine
