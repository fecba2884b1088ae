// How each character reaches the output line: unchanged, as a named or
// numeric reference, or as a non-breaking space, and where a character lets
// the line break. Node text is read from the Scanner's text buffer by offset.

#include <algorithm>
#include <array>
#include <cstring>

#include "config/options.h"
#include "dict/entities.h"
#include "engine/document.h"
#include "io/charsets.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/version.h"
#include "print/print.h"
#include "print/print_internal.h"
#include "util/chars.h"

namespace vemo::engine {

namespace {

// lineAppend without the call while the line has room.
inline void putInLine(Document* doc, uint32_t c) {
  PrintState& ps = doc->printer;
  if (c < 0x80 && ps.length + 1 < ps.capacity) {
    ps.line[ps.length++] = static_cast<unsigned char>(c);
  } else {
    lineAppend(doc, c);
  }
}

void appendText(Document* doc, const char* text) {
  appendAscii(doc, text);
}

// Appends n bytes of ASCII whose length is already known.
inline void appendBytes(Document* doc, const char* bytes, uint32_t n) {
  PrintState& ps = doc->printer;
  if (ps.length + n >= ps.capacity) lineGrow(doc, ps.length + n);
  std::memcpy(ps.line + ps.length, bytes, n);
  ps.length += n;
}

// Built by hand: a formatted print costs more than the rest of the
// character's way to the line.
void appendNumericReference(Document* doc, uint32_t c) {
  char buffer[16];
  char* const end = buffer + sizeof buffer;
  char* p = end;
  *--p = ';';
  do {
    *--p = static_cast<char>('0' + c % 10);
    c /= 10;
  } while (c != 0);
  *--p = '#';
  *--p = '&';
  appendBytes(doc, p, static_cast<uint32_t>(end - p));
}

// The document's version, judged once per printed tree.
uint32_t referenceVersion(Document* doc) {
  PrintState& ps = doc->printer;
  if (!ps.versionMemoOn) return inferredVersion(doc);
  if (!ps.versionKnown) {
    ps.version = inferredVersion(doc);
    ps.versionKnown = true;
  }
  return ps.version;
}

// A named reference when the entity table's first row for c is valid in the
// document's version and numeric references are not asked for.
void appendReference(Document* doc, uint32_t c) {
  // The version is judged only for a character that has a name at all.
  if (!optionGetBool(doc, OPT_NUMERIC_ENTITIES) && doc->printer.namedReferences &&
      entityNameForCode(c, ~0u) != nullptr) {
    if (const char* name = entityNameForCode(c, referenceVersion(doc))) {
      const auto n = static_cast<uint32_t>(std::strlen(name));
      PrintState& ps = doc->printer;
      if (ps.length + n + 2 >= ps.capacity) lineGrow(doc, ps.length + n + 2);
      ps.line[ps.length] = '&';
      std::memcpy(ps.line + ps.length + 1, name, n);
      ps.line[ps.length + n + 1] = ';';
      ps.length += n + 2;
      return;
    }
  }
  appendNumericReference(doc, c);
}

// Whether the writer of the output encoding can put c into the output as
// that character. What it cannot carry it would leave out or turn into a
// different character, so the printer writes a reference instead. The byte
// encodings (raw, ISO-2022, Big5, Shift_JIS) have no conversion from
// Unicode: they carry only bytes read from input of that same kind (for raw
// output also Latin-1 input, whose bytes are their characters).
bool outputCarries(EncodingId encoding, EncodingId input, uint32_t c) {
  if (c < 128) return true;
  const auto inTable = [c](const auto& table) {
    for (const ByteMapping& m : table)
      if (m.code != 0 && m.code == c) return true;
    return false;
  };
  switch (static_cast<EncodingId>(encoding)) {
    case ENC_LATIN0:
      if (inTable(latin0Differences)) return true;
      for (const ByteMapping& m : latin0Differences)
        if (m.byte == c) return false;  // the Latin-1 character this byte replaced
      return c <= 0xFF;
    case ENC_MAC:
      return inTable(macRomanTable);
    case ENC_IBM858:
      return inTable(ibm858Table);
    case ENC_WIN1252:
      return (c >= 160 && c <= 255) || inTable(win1252Table);
    case ENC_BIG5:
      return input == ENC_BIG5 && c >= 0x8000 && c <= 0xFFFF;
    case ENC_SHIFTJIS:
      return input == ENC_SHIFTJIS && ((c >= 161 && c <= 223) || (c >= 0x8000 && c <= 0xFFFF));
    case ENC_ISO2022:
      return input == ENC_ISO2022 && c <= 0xFF;
    case ENC_RAW:
      return (input == ENC_RAW || input == ENC_LATIN1 || input == ENC_ASCII) && c <= 0xFF;
    case ENC_ASCII:
    case ENC_LATIN1:
      return c <= encodingDef(static_cast<EncodingId>(encoding)).highestDirect;
    case ENC_UTF8:
    case ENC_UTF16LE:
    case ENC_UTF16BE:
    case ENC_UTF16:
      return true;  // what the writer refuses is no character at all
  }
  return true;
}

// XML output names no entity that its doctype does not declare.
const char* nbspReference(Document* doc) {
  return (optionGetBool(doc, OPT_NUMERIC_ENTITIES) || optionGetBool(doc, OPT_INPUT_XML) ||
          !doc->printer.namedReferences)
             ? "&#160;"
             : "&nbsp;";
}

// Comment text never holds "--" nor ends in "-", CDATA text never holds
// "]]>" and processing instruction text never "?>": each would end the
// construct early or break it in XML.
}  // namespace

void appendGuardedChar(Document* doc, uint32_t c) {
  PrintState& ps = doc->printer;
  if (ps.guard == 1 && c == '-' && ps.guardLast == '-') {
    putInLine(doc, KEPT_SPACE);
    ps.guardLast = ' ';
  } else if (ps.guard == 2 && c == '>' && ps.guardLast == ']' && ps.guardBeforeLast == ']') {
    appendAscii(doc, "]]><![CDATA[");
  } else if (ps.guard == 3 && c == '>' && ps.guardLast == '?') {
    putInLine(doc, KEPT_SPACE);
  }
  putInLine(doc, c == ' ' ? KEPT_SPACE : c);
  ps.guardBeforeLast = ps.guardLast;
  ps.guardLast = c;
}

namespace {

// Before c is appended: a break before it or after it.
void noteBreakClass(Document* doc, int breakClass, uint32_t c) {
  PrintState& ps = doc->printer;
  if (breakClass == 1)
    ps.breakAt = ps.length;
  else if (breakClass == 2)
    ps.breakAt = ps.length + lineCharSize(c);
}

bool isBlankByte(unsigned char b) {
  return b == ' ' || b == '\t' || b == '\r';
}

// Blanks (space, tab, carriage return) from p on, when the mode keeps
// characters unchanged; 0 means the count does not exist.
uint32_t leadingBlanks(const char* text, uint32_t mode, const DocNode* node, uint32_t p,
                       uint32_t end) {
  if (!(mode & (PM_COMMENT | PM_RAW)) || node->kind != NODE_TEXT || p >= end) return 0;
  uint32_t k = 0;
  while (p + k < end && isBlankByte(static_cast<unsigned char>(text[p + k]))) ++k;
  return k;
}

// A character the output encoding cannot carry: a numeric reference for XML
// input, which knows no named entities, otherwise one with a name allowed.
void appendUncarried(Document* doc, uint32_t c) {
  if (optionGetBool(doc, OPT_INPUT_XML))
    appendNumericReference(doc, c);
  else
    appendReference(doc, c);
}

}  // namespace

bool outputCarriesChar(const Document* doc, uint32_t c) {
  return outputCarries(encodingOption(doc, OPT_OUTPUT_ENCODING),
                       encodingOption(doc, OPT_INPUT_ENCODING), c);
}

bool outputCarriesName(const Document* doc, const char* name) {
  if (!name) return true;
  const EncodingId encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
  const EncodingId input = encodingOption(doc, OPT_INPUT_ENCODING);
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  for (size_t i = 0; bytes[i] != 0; ++i) {
    uint32_t c = bytes[i];
    if (c < 128) continue;
    i += static_cast<size_t>(decodeUtf8Char(bytes + i, &c));
    if (!outputCarries(encoding, input, c)) return false;
  }
  return true;
}

void appendUtf8(Document* doc, const char* text, bool upper) {
  if (!text) return;
  PrintState& ps = doc->printer;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  for (;;) {
    // ASCII, as names nearly always are, goes in through a pointer of its
    // own while the line has room: a store to the line could be one to its
    // length, which the compiler would then read again for every byte.
    unsigned char* const from = ps.line + ps.length;
    unsigned char* out = from;
    unsigned char* const full = ps.line + (ps.capacity > 0 ? ps.capacity - 1u : 0u);
    if (upper) {
      for (uint32_t b; out < full && (b = *p) - 1u < 127u; ++p)
        *out++ = static_cast<unsigned char>(b - 'a' < 26u ? b - 32u : b);
    } else {
      for (uint32_t b; out < full && (b = *p) - 1u < 127u; ++p)
        *out++ = static_cast<unsigned char>(b);
    }
    ps.length += static_cast<uint32_t>(out - from);
    uint32_t c = *p;
    if (c == 0) break;
    if (c > 127)
      p += decodeUtf8Char(p, &c);
    else if (upper && c >= 'a' && c <= 'z')
      c -= 32;
    putInLine(doc, c);
    ++p;
  }
}

bool trailingBlankCount(Document* doc, uint32_t mode, const DocNode* node, uint32_t* count) {
  if (!(mode & (PM_COMMENT | PM_RAW)) || node->kind != NODE_TEXT) return false;
  if (!doc->scanner || node->textEnd <= node->textStart) return false;
  const char* text = doc->scanner->textBuffer;
  uint32_t i = node->textEnd;
  while (i > node->textStart) {
    const unsigned char b = static_cast<unsigned char>(text[i - 1]);
    if (isBlankByte(b)) {
      --i;
      continue;
    }
    if (b != '\n') return false;
    *count = node->textEnd - i;
    return true;
  }
  return false;
}

namespace {

void emitCharInLine(Document* doc, uint32_t c, uint32_t mode);

// Byte classes for copying text runs: printable ASCII that every output
// encoding carries as itself and that needs no reference (COPY_PLAIN), the
// markup characters, which go unchanged only in comment-like and raw text
// (COPY_MARKUP), and the space, whose handling depends on the mode.
constexpr uint8_t COPY_PLAIN = 1;
constexpr uint8_t COPY_MARKUP = 2;
constexpr uint8_t COPY_SPACE = 4;

constexpr std::array<uint8_t, 256> makeCopyClasses() {
  std::array<uint8_t, 256> classes{};
  for (unsigned b = 33; b < 127; ++b) classes[b] = COPY_PLAIN;
  for (const unsigned char b : {'<', '>', '&', '"', '\''}) classes[b] = COPY_MARKUP;
  classes[' '] = COPY_SPACE;
  return classes;
}

constexpr std::array<uint8_t, 256> COPY_CLASS = makeCopyClasses();

// How a space of a copied run goes into the line: not copied, as a kept
// space, or as a space of ordinary text, which also marks a break point.
enum class SpaceCopy : uint8_t { none, kept, breaking };

// Copies the run from p on that goes into the line unchanged, up to stop,
// and returns where the line then ends; p is left at the first byte not
// copied. Compiled for each way of taking spaces, so that the loop tests
// nothing else.
template <SpaceCopy SPACES, uint8_t COPIED>
inline unsigned char* copyRun(const unsigned char*& p, const unsigned char* const stop,
                              unsigned char* const line, unsigned char* out, uint32_t& breakAt) {
  const unsigned char* q = p;
  unsigned char* lastBreak = nullptr;
  while (q < stop) {
    const unsigned char b = *q;
    if (COPY_CLASS[b] & COPIED) {
      *out++ = b;
    } else if (SPACES != SpaceCopy::none && b == ' ') {
      if constexpr (SPACES == SpaceCopy::kept) {
        *out++ = KEPT_SPACE_BYTE;
      } else if (out != line && out[-1] != ' ') {
        // A space at the start of a line or after another adds nothing.
        lastBreak = out;
        *out++ = ' ';
      }
    } else {
      break;
    }
    ++q;
  }
  if (lastBreak) breakAt = static_cast<uint32_t>(lastBreak - line);
  p = q;
  return out;
}

uint32_t widthOrZeroOf(const PrintState& ps) {
  return ps.records[0].width > 0 ? static_cast<uint32_t>(ps.records[0].width) : 0;
}

}  // namespace

void emitChar(Document* doc, uint32_t c, uint32_t mode) {
  PrintState& ps = doc->printer;
  // A space of ordinary text at the start of a line adds nothing to the line
  // end before it; leaving it out keeps a second pass from moving it.
  // Nor does one right after another: a reader takes a run of them as one.
  if (c == ' ' && !(mode & (PM_PRE | PM_COMMENT | PM_ATTR_VALUE | PM_RAW | PM_NO_WRAP)) &&
      (ps.length == 0 || ps.line[ps.length - 1] == ' '))
    return;
  emitCharInLine(doc, c, mode);
  if (c == ' ' && (mode & (PM_PRE | PM_COMMENT | PM_ATTR_VALUE | PM_RAW | PM_NO_WRAP)) &&
      ps.length > 0 && ps.line[ps.length - 1] == ' ')
    ps.line[ps.length - 1] = KEPT_SPACE_BYTE;
}

namespace {

void emitCharInLine(Document* doc, uint32_t c, uint32_t mode) {
  PrintState& ps = doc->printer;
  if (c == KEPT_REFERENCE_MARK) {
    // An entity reference kept as written, unless the subset that declares
    // it cannot be printed: then it is text.
    if (ps.keptReferences)
      putInLine(doc, '&');
    else
      appendText(doc, "&amp;");
    return;
  }
  const EncodingId input = encodingOption(doc, OPT_INPUT_ENCODING);
  // A character a reference stood for is never one of the input's bytes.
  bool fromReference = false;
  if (uint32_t original = 0; unmarkReferenceChar(input, c, &original)) {
    c = original;
    fromReference = true;
  }
  // What XML forbids is left out; the reader has reported where it came from.
  if (ps.xmlOutput && !isXmlCharacter(doc, c)) return;
  // So are control characters, which no reference can stand for either,
  // except the escape that shifts the byte-carrying encodings.
  if (c < 32 && c != '\t' && c != '\n' && c != '\r') {
    const EncodingId encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
    if (c != 27 || (encoding != ENC_ISO2022 && encoding != ENC_RAW)) return;
  }
  if (c == ' ' && !(mode & (PM_PRE | PM_COMMENT | PM_ATTR_VALUE | PM_RAW))) {
    if (mode & PM_NO_WRAP) {
      appendText(doc, nbspReference(doc));
      return;
    }
    ps.breakAt = ps.length;
  }
  if (mode & (PM_COMMENT | PM_RAW)) {
    // No reference can stand in a comment, an instruction or a CDATA
    // section: a character the encoding cannot carry becomes "?", as bytes
    // the writer could not encode would break an XML document, and left
    // out, it would let the spaces beside it read differently next time.
    if (!fromReference && !outputCarries(encodingOption(doc, OPT_OUTPUT_ENCODING), input, c))
      c = '?';
    if (ps.guard != 0)
      appendGuardedChar(doc, c);
    else
      putInLine(doc, c);
    return;
  }

  const EncodingId encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
  switch (c) {
    case '<':
      appendText(doc, "&lt;");
      return;
    case '>':
      appendText(doc, "&gt;");
      return;
    case '&':
      if (optionGetBool(doc, OPT_QUOTE_AMPERSAND)) {
        appendText(doc, "&amp;");
        return;
      }
      break;
    case '"':
      if (optionGetBool(doc, OPT_QUOTE_MARKS)) {
        appendText(doc, "&quot;");
        return;
      }
      break;
    case '\'':
      if (optionGetBool(doc, OPT_QUOTE_MARKS)) {
        appendText(doc, "&#39;");
        return;
      }
      break;
    case NO_BREAK_SPACE:
      if (encoding != ENC_RAW) {
        if (!optionGetBool(doc, OPT_QUOTE_NBSP) && outputCarries(encoding, input, c))
          putInLine(doc, c);
        else
          appendText(doc, nbspReference(doc));
        return;
      }
      break;
    default:
      break;
  }

  switch (static_cast<EncodingId>(encoding)) {
    case ENC_UTF8:
    case ENC_UTF16LE:
    case ENC_UTF16BE:
    case ENC_UTF16:
      if (!(mode & PM_PRE) && optionGetBool(doc, OPT_PUNCTUATION_WRAP))
        noteBreakClass(doc, punctuationClass(c), c);
      putInLine(doc, c);
      return;
    case ENC_BIG5:
      if (fromReference || !outputCarries(encoding, input, c)) {
        appendUncarried(doc, c);
        return;
      }
      if (!(mode & PM_PRE) && optionGetBool(doc, OPT_PUNCTUATION_WRAP))
        noteBreakClass(doc, big5PunctuationClass(c), c);
      putInLine(doc, c);
      return;
    case ENC_LATIN1:
      if (c > 255)
        appendReference(doc, c);
      else if (c >= 127 && c <= 159)
        appendNumericReference(doc, c);
      else
        putInLine(doc, c);
      return;
    case ENC_ASCII:
    case ENC_LATIN0:
    case ENC_MAC:
    case ENC_WIN1252:
    case ENC_IBM858:
      if (optionGetBool(doc, OPT_INPUT_XML)) {
        if ((encoding == ENC_ASCII && c > 127) || !outputCarries(encoding, input, c))
          appendNumericReference(doc, c);
        else
          putInLine(doc, c);
      } else if (encoding == ENC_ASCII && (c > 126 || (c < 32 && c != '\t'))) {
        appendReference(doc, c);
      } else if (!outputCarries(encoding, input, c)) {
        appendReference(doc, c);
      } else {
        putInLine(doc, c);
      }
      return;
    case ENC_RAW:
    case ENC_ISO2022:
    case ENC_SHIFTJIS:
      break;
  }
  // Byte values go out as they are.
  if (!fromReference && outputCarries(encoding, input, c))
    putInLine(doc, c);
  else
    appendUncarried(doc, c);
}

}  // namespace

void emitText(Document* doc, uint32_t mode, uint32_t indent, DocNode* node) {
  if (!node || !doc->scanner) return;
  uint32_t start = node->textStart;
  uint32_t end = node->textEnd;
  if (end > doc->scanner->length) end = doc->scanner->length;
  if (start >= end) return;

  uint32_t trailing = 0;
  if (trailingBlankCount(doc, mode, node, &trailing)) end -= trailing;
  // Blanks at the start of a source line give way to the printer's own indentation.
  if (const uint32_t k = leadingBlanks(doc->scanner->textBuffer, mode, node, start, end))
    start = std::min(start + std::min(k, indent), end);

  PrintState& ps = doc->printer;
  const uint32_t wrap = static_cast<uint32_t>(optionGetInt(doc, OPT_WRAP));
  // Runs of characters that go into the line as they are, while the line
  // has room below the wrap column, are copied without the calls below;
  // each reaches the same line, break point and marks as through them. The
  // guard is set only around a whole text, so the way is chosen once.
  const bool verbatim = (mode & (PM_COMMENT | PM_RAW)) != 0;
  const bool unguarded = !verbatim || ps.guard == 0;
  // Preformatted text keeps its spaces also where it is not wrapped (a
  // space becomes a non-breaking one only outside preformatted text).
  const SpaceCopy spaces = !unguarded               ? SpaceCopy::none
                           : verbatim               ? SpaceCopy::kept
                           : (mode & PM_ATTR_VALUE) ? SpaceCopy::none
                           : (mode & PM_PRE)        ? SpaceCopy::kept
                           : (mode & PM_NO_WRAP)    ? SpaceCopy::none
                                                    : SpaceCopy::breaking;
  const uint8_t copied = !unguarded ? 0 : verbatim ? (COPY_PLAIN | COPY_MARKUP) : COPY_PLAIN;
  for (uint32_t ix = start; ix < end; ++ix) {
    {
      const auto* text = reinterpret_cast<const unsigned char*>(doc->scanner->textBuffer);
      unsigned char* line = ps.line;
      const uint32_t length = ps.length;
      const uint64_t room = ps.capacity > 0 ? ps.capacity - 1u : 0u;
      const uint64_t width = widthOrZeroOf(ps);
      const uint64_t wrapRoom = wrap > width ? wrap - width : 0u;
      // Each character copied adds one byte and one code point, so stopping
      // this many bytes on keeps the line below both limits.
      const uint64_t free =
          std::min<uint64_t>(room > length ? room - length : 0u,
                             wrapRoom > linePoints(ps) ? wrapRoom - linePoints(ps) : 0u);
      const uint32_t stop = ix + static_cast<uint32_t>(std::min<uint64_t>(end - ix, free));
      const unsigned char* p = text + ix;
      const unsigned char* const stopAt = text + stop;
      unsigned char* out = line + length;
      if (spaces == SpaceCopy::breaking)
        out = copyRun<SpaceCopy::breaking, COPY_PLAIN>(p, stopAt, line, out, ps.breakAt);
      else if (spaces == SpaceCopy::kept && copied == COPY_PLAIN)
        out = copyRun<SpaceCopy::kept, COPY_PLAIN>(p, stopAt, line, out, ps.breakAt);
      else if (spaces == SpaceCopy::kept)
        out = copyRun<SpaceCopy::kept, COPY_PLAIN | COPY_MARKUP>(p, stopAt, line, out, ps.breakAt);
      else if (copied != 0)
        out = copyRun<SpaceCopy::none, COPY_PLAIN>(p, stopAt, line, out, ps.breakAt);
      ix = static_cast<uint32_t>(p - text);
      ps.length = static_cast<uint32_t>(out - line);
      if (ix >= end) break;
    }
    wrapIfFull(doc, indent);
    // The buffer may move while the line grows only if the Scanner's text
    // grows, which printing never does; still, re-read it every time.
    const unsigned char* text = reinterpret_cast<const unsigned char*>(doc->scanner->textBuffer);
    uint32_t c = text[ix];
    if (c > 127) ix += static_cast<uint32_t>(decodeUtf8Char(text + ix, &c));
    if (c == '\n') {
      endLine(doc, indent);
      doc->printer.guardLast = doc->printer.guardBeforeLast = '\n';
      if (const uint32_t k = leadingBlanks(doc->scanner->textBuffer, mode, node, ix + 1, end))
        ix = std::min(ix + std::min(k, indent), end);
      continue;
    }
    emitChar(doc, c, mode);
  }
}

void emitAttrValue(Document* doc, uint32_t indent, const char* value, uint32_t delimiter,
                   bool wrappable, bool scriptAttr) {
  PrintState& ps = doc->printer;
  uint32_t mode = wrappable ? PM_ATTR_VALUE : (PM_ATTR_VALUE | PM_PRE);
  // Computed values of server-side code pass unescaped, except in XML, where
  // a raw "<" in a value is not allowed.
  if (value && value[0] == '<' &&
      (value[1] == '%' || value[1] == '@' || std::strncmp(value, "<?php", 5) == 0) && !ps.xmlOutput)
    mode |= PM_RAW;
  if (delimiter == 0) delimiter = '"';

  putInLine(doc, '=');
  if (!optionGetBool(doc, OPT_OUTPUT_XML) || optionGetBool(doc, OPT_OUTPUT_XHTML)) {
    noteBreak(doc, indent);
    wrapIfFull(doc, indent);
  }
  putInLine(doc, delimiter);

  if (value) {
    const int32_t valueMark = static_cast<int32_t>(ps.length);
    ps.records[ps.current].valueStart = valueMark;
    ps.records[ps.current].literalStart = -1;
    int32_t literal = -1;
    const bool literals = scriptAttr && optionGetBool(doc, OPT_WRAP_SCRIPT_LITERALS);
    // Printable ASCII without a meaning in markup goes into the line as itself.
    const bool plainAsIs = !(mode & (PM_COMMENT | PM_RAW)) || ps.guard == 0;
    // So does a space, as a kept one, where it marks no break point.
    const bool spacesKept = !wrappable && !(mode & PM_RAW);
    const auto* bytes = reinterpret_cast<const unsigned char*>(value);
    for (size_t i = 0; bytes[i] != 0; ++i) {
      uint32_t c = bytes[i];
      if (wrappable) {
        if (c == ' ') noteBreakInValue(doc, indent, valueMark, literal);
        const uint32_t width =
            ps.records[0].width > 0 ? static_cast<uint32_t>(ps.records[0].width) : 0;
        if (ps.breakAt > 0 &&
            linePoints(ps) + width >= static_cast<uint32_t>(optionGetInt(doc, OPT_WRAP)))
          breakLineInValue(doc);
      }
      if ((COPY_CLASS[c] == COPY_PLAIN && plainAsIs) || (c == ' ' && spacesKept)) {
        // What emitChar would do with it, without the way there.
        putInLine(doc, c == ' ' ? KEPT_SPACE : c);
        // So do the plain characters after it, without the wrap test, for
        // as long as it would find nothing to do before each of them.
        uint64_t n = ps.capacity - 1u - ps.length;
        if (wrappable && ps.breakAt > 0) {
          const uint64_t reached = uint64_t{linePoints(ps)} + widthOrZeroOf(ps);
          const auto wrap = static_cast<uint32_t>(optionGetInt(doc, OPT_WRAP));
          n = std::min<uint64_t>(n, wrap > reached ? wrap - reached : 0u);
        }
        const unsigned char* p = bytes + i + 1;
        unsigned char* const from = ps.line + ps.length;
        unsigned char* out = from;
        for (; n > 0; --n, ++p) {
          if (COPY_CLASS[*p] == COPY_PLAIN)
            *out++ = *p;
          else if (*p == ' ' && spacesKept)
            *out++ = KEPT_SPACE_BYTE;
          else
            break;
        }
        ps.length += static_cast<uint32_t>(out - from);
        i = static_cast<size_t>(p - bytes) - 1;
        continue;
      }
      if (c == delimiter) {
        appendText(doc, c == '"' ? "&quot;" : "&#39;");
      } else if (c == '"') {
        if (optionGetBool(doc, OPT_QUOTE_MARKS))
          appendText(doc, "&quot;");
        else
          putInLine(doc, c);
        if (delimiter == '\'' && literals) literal = toggleLiteral(doc);
      } else if (c == '\'') {
        if (optionGetBool(doc, OPT_QUOTE_MARKS))
          appendText(doc, "&#39;");
        else
          putInLine(doc, c);
        if (delimiter == '"' && literals) literal = toggleLiteral(doc);
      } else {
        if (c > 127) i += static_cast<size_t>(decodeUtf8Char(bytes + i, &c));
        if (c == '\n')
          endLine(doc, literal >= 0 ? 0 : indent);
        else
          emitChar(doc, c, mode);
      }
    }
    ps.records[ps.current].valueStart = -1;
    ps.records[ps.current].literalStart = -1;
  }
  putInLine(doc, delimiter);
}
}  // namespace vemo::engine
