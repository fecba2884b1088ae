// Character references in text and attribute values: read after the "&",
// looked up, and replaced in the text buffer by the character they stand for.

#include "config/options.h"
#include "dict/elements.h"
#include "dict/entities.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/scanner.h"
#include "lexer/version.h"
#include "report/report.h"
#include "util/str.h"

namespace {

bool isWindows1252Range(uint32_t code) {
  return code >= 128 && code <= 159;
}

// Replaces the reference starting at `start` by the character `c`.
void replaceReference(Document* doc, uint32_t start, uint32_t c, int mode) {
  Scanner* scanner = doc->scanner;
  scanner->length = start;
  scanner->textBuffer[start] = '\0';
  if (mode == LEX_PRE && c == 160) c = ' ';
  appendChar(scanner, c);
  // Without quote-ampersand the text keeps the reference "&amp;" as written.
  if (c == '&' && !optionGetBool(doc, OPT_QUOTE_AMPERSAND)) appendString(scanner, "amp;");
}

}  // namespace

void scanEntity(Document* doc, int mode) {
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
      int encoding = optionGetInt(doc, OPT_INPUT_ENCODING);
      if (!optionGetBool(doc, OPT_NCR) || encoding == ENC_BIG5 || encoding == ENC_SHIFTJIS) {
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

  uint32_t code = 0;
  uint32_t versions = 0;
  bool found = resolveEntityReference(text, optionGetBool(doc, OPT_INPUT_XML), &code, &versions);
  bool numeric = text[1] == '#';
  // A numeric reference without digits (or to 0) would put a NUL into the
  // text; it is kept as written and reported like an unknown entity.
  if (found && numeric && code == 0) found = false;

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
