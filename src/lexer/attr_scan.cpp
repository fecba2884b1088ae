// Attributes of a start tag (and the pseudo-attributes of the XML
// declaration). Names and values pass through the text buffer, which is
// rolled back once they are copied out; server-script blocks standing among
// the attributes keep their text there.

#include <algorithm>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "config/options.h"
#include "dict/attributes.h"
#include "dict/html5.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/name_run.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "report/report.h"
#include "util/chars.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

bool inputIsXml(const Document* doc) {
  return optionGetBool(doc, OPT_INPUT_XML);
}

void rollBack(Scanner* scanner, uint32_t length) {
  scanner->length = length;
  if (scanner->textBuffer) scanner->textBuffer[length] = '\0';
}

// The text from `start` as a new string (null when empty); the buffer is
// rolled back to `start`.
char* copyOut(Scanner* scanner, uint32_t start) {
  char* text = strDuplicateN(scanner->textBuffer ? scanner->textBuffer + start : "",
                             scanner->length - start);
  rollBack(scanner, start);
  return text;
}

char lastByte(const Scanner* scanner, uint32_t start) {
  return scanner->length > start ? scanner->textBuffer[scanner->length - 1] : '\0';
}

// Bytes of a quoted value that the character loop of scanAttributeValue
// would only append (folded when asked): printable ASCII but for the
// space, the quotes, "&", the backslash, "<" and ">".
struct ValueBytes {
  bool plain[256];
};

constexpr ValueBytes buildValueBytes() {
  ValueBytes table{};
  for (int b = '!'; b < 127; ++b)
    table.plain[b] = b != '"' && b != '\'' && b != '&' && b != '\\' && b != '<' && b != '>';
  return table;
}

constexpr ValueBytes valueBytes = buildValueBytes();

// A run of plain bytes and spaces of a quoted value, taken straight from
// the reader's bytes with the loop's rules for them, without a read and an
// append per character; anything else is left to the loop.
void takeQuotedRun(Scanner* scanner, CharReader* reader, uint32_t start, bool collapse,
                   bool foldCase) {
  ByteBuffer* window = reader->window;
  if (!window || window->position >= window->size) return;
  if (scanner->length + 2 >= scanner->capacity) return;
  const size_t room = scanner->capacity - scanner->length - 2;
  const unsigned char* begin = window->bytes + window->position;
  const unsigned char* end = begin + std::min(room, window->size - window->position);
  const unsigned char* p = begin;
  const char* const valueStart = scanner->textBuffer + start;
  char* out = scanner->textBuffer + scanner->length;
  while (p < end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time while they are plain; the store may run past
    // the run, into room the run is sure to have, and is overwritten later.
    while (!foldCase && end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
      // Compared as signed: bytes from 0x80 up fall below "!" too.
      const __m128i special = _mm_or_si128(
          _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8('!')), is('\x7f')),
                       _mm_or_si128(is('"'), is('\''))),
          _mm_or_si128(_mm_or_si128(is('&'), is('\\')), _mm_or_si128(is('<'), is('>'))));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
      if (mask != 0) {
        const int taken = __builtin_ctz(mask);
        p += taken;
        out += taken;
        break;
      }
      p += 16;
      out += 16;
    }
    if (p == end) break;
#endif
    const unsigned char b = *p;
    if (valueBytes.plain[b]) {
      *out++ = static_cast<char>(foldCase ? toLower(b) : b);
      ++p;
    } else if (b == ' ') {
      ++p;
      if (!(collapse && out > valueStart && out[-1] == ' ')) *out++ = ' ';
    } else {
      break;
    }
  }
  if (p == begin) return;
  const int taken = static_cast<int>(p - begin);
  window->position += size_t(taken);
  reader->column += taken;
  reader->previousColumn = reader->column - 1;
  scanner->length = static_cast<uint32_t>(out - scanner->textBuffer);
  scanner->textBuffer[scanner->length] = '\0';
}

// Reports an attribute problem about a name and value not (yet) in a list.
void reportNamedProblem(Document* doc, DocNode* element, const char* name, const char* value,
                        MessageCode code) {
  NodeAttr attr;
  attr.attrName = const_cast<char*>(name);
  attr.value = const_cast<char*>(value);
  reportAttributeProblem(doc, element, &attr, code);
}

// Values of these keep white space at their ends; names in any case.
bool keepsEdgeSpace(const char* name) {
  char lower[7];
  size_t length = 0;
  for (; length < sizeof lower && name[length]; ++length) lower[length] = asciiLower(name[length]);
  const auto is = [&](std::string_view word) { return word == std::string_view(lower, length); };
  return length < sizeof lower && (is("alt") || is("title") || is("value") || is("prompt"));
}

// A value that begins with "<": server instructions ("<%", "<?", "<@") run
// to the next ">"; anything else to white space or ">". Returns the
// delimiter the value can be printed with.
int scanServerScriptValue(Document* doc, DocNode* element, bool* reportedEnd) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  int delimiter = DOUBLE_QUOTE;
  appendChar(scanner, '<');
  uint32_t c = readChar(reader);
  if (c == '%' || c == '?' || c == '@') {
    appendChar(scanner, c);
    while ((c = readChar(reader)) != END_OF_INPUT) {
      appendChar(scanner, c);
      if (c == '>') break;
    }
    return delimiter;
  }
  giveBackChar(c, reader);
  while ((c = readChar(reader)) != END_OF_INPUT) {
    if (c == '>') {
      giveBackChar(c, reader);
      break;
    }
    if (isWhite(c)) break;
    appendChar(scanner, c);
    if (c != '"' && c != '\'') continue;
    uint32_t quote = c;
    for (;;) {
      c = readChar(reader);
      if (c == END_OF_INPUT) {
        reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_END_OF_FILE_ATTR);
        *reportedEnd = true;
        return 0;
      }
      if (c == '>') {
        giveBackChar(c, reader);
        reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_GT);
        return 0;
      }
      appendChar(scanner, c);
      if (c == quote) break;
    }
    if (quote == DOUBLE_QUOTE) delimiter = SINGLE_QUOTE;
  }
  return delimiter;
}

}  // namespace

bool isValidXmlName(const char* name) {
  if (!name || !*name) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
  uint32_t c = 0;
  p += decodeUtf8Char(p, &c) + 1;
  if (!isXmlLetter(c) && c != '_' && c != ':') return false;
  while (*p) {
    p += decodeUtf8Char(p, &c) + 1;
    if (!isXmlNameChar(c)) return false;
  }
  return true;
}

bool isValidAttributeName(const Document* doc, const char* name) {
  if (!name || !*name) return false;
  if (isValidSharedAttrName(name)) return true;
  bool ascii = isLetter(static_cast<unsigned char>(name[0]));
  for (const char* p = name + 1; ascii && *p; ++p)
    ascii = isNameChar(static_cast<unsigned char>(*p));
  if (ascii) return true;
  // Current HTML names its data attributes freely.
  if (strCompareN(name, "data-", 5) == 0 && isValidXmlName(name)) return true;
  return inputIsXml(doc) && isValidXmlName(name);
}

DocNode* scanServerScriptBlock(Document* doc, bool php) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  const char closing = php ? '?' : '%';
  const uint32_t start = scanner->length;
  uint32_t c;
  while ((c = readChar(reader)) != END_OF_INPUT) {
    appendChar(scanner, c);
    if (c == '>' && scanner->length - start >= 2 &&
        scanner->textBuffer[scanner->length - 2] == closing) {
      rollBack(scanner, scanner->length - 2);
      break;
    }
  }
  DocNode* node = nullptr;
  if (scanner->length > start) {
    scanner->tokenStart = start;
    scanner->tokenEnd = scanner->length;
    node = makeNodeOfKind(doc, php ? NODE_PHP : NODE_ASP);
  }
  scanner->tokenStart = scanner->length;
  return node;
}

namespace {

// As scanAttributeName; `def` gets the name's definition. A built-in name
// spelt as its row is taken as the row's shared name, with no copy.
char* scanName(Document* doc, DocNode* element, DocNode** aspBlock, DocNode** phpBlock,
               bool* endedWithSlash, const AttrDef** def) {
  *def = nullptr;
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  *aspBlock = nullptr;
  *phpBlock = nullptr;
  uint32_t c;
  for (;;) {
    c = readChar(reader);
    if (c == '/') {
      uint32_t next = readChar(reader);
      if (next == '>') {
        *endedWithSlash = true;
        return nullptr;
      }
      giveBackChar(next, reader);
      break;
    }
    if (c == '>') return nullptr;
    if (c == '<') {
      uint32_t next = readChar(reader);
      if (next == '%') {
        *aspBlock = scanServerScriptBlock(doc, false);
        return nullptr;
      }
      if (next == '?') {
        *phpBlock = scanServerScriptBlock(doc, true);
        return nullptr;
      }
      giveBackChar(next, reader);
      giveBackChar('<', reader);
      reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_GT);
      return nullptr;
    }
    if (c == '=') {
      reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_EQUALSIGN);
      continue;
    }
    if (c == '"' || c == '\'') {
      reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_QUOTEMARK);
      continue;
    }
    if (c == END_OF_INPUT) {
      reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_END_OF_FILE_ATTR);
      return nullptr;
    }
    if (isWhite(c)) continue;
    break;
  }

  // Foreign vocabularies are case-sensitive (viewBox).
  const bool fold = !inputIsXml(doc) && !isForeignRoot(element);
  const uint32_t start = scanner->length;
  for (;; c = readChar(reader)) {
    if (c == '=' || c == '>' || c == '<' || c == END_OF_INPUT) {
      giveBackChar(c, reader);
      break;
    }
    if ((c == '"' || c == '\'') && lastByte(scanner, start) == '-') {
      rollBack(scanner, scanner->length - 1);
      giveBackChar(c, reader);
      break;
    }
    if (isWhite(c)) break;
    if (c == '/') {
      // "<input checked/>": the name ends, and the "/>" ends the tag.
      const int line = reader->line;
      const int column = reader->column;
      uint32_t next = readChar(reader);
      giveBackChar(next, reader);
      if (next == '>') {
        giveBackChar(c, reader);
        reader->line = line;
        reader->column = column - 1;
        break;
      }
    }
    appendChar(scanner, fold ? toLower(c) : c);
    takeNameRun(scanner, reader, fold);
    // A name usually ends at "=": left in place with the columns reading it
    // and giving it back would leave.
    if (const ByteBuffer* w = reader->window;
        w && w->position < w->size && w->bytes[w->position] == '=') {
      reader->previousColumn = reader->column - 1;
      break;
    }
  }
  if (scanner->length == start) return nullptr;
  const char* text = scanner->textBuffer + start;  // the name ends the buffer
  *def = lookupAttribute(doc, text);
  const char* shared = sharedAttrName(*def);
  if (shared && strEqualsSpan(shared, text, scanner->length - start)) {
    rollBack(scanner, start);
    return const_cast<char*>(shared);
  }
  return copyOut(scanner, start);
}

char* scanValue(Document* doc, DocNode* element, const char* name, bool isUrl, bool foldCase,
                bool* endedWithSlash, int* delimiter, bool* reportedEnd);

}  // namespace

char* scanAttributeName(Document* doc, DocNode* element, DocNode** aspBlock, DocNode** phpBlock,
                        bool* endedWithSlash) {
  const AttrDef* def = nullptr;
  return scanName(doc, element, aspBlock, phpBlock, endedWithSlash, &def);
}

char* scanAttributeValue(Document* doc, DocNode* element, const char* name, bool foldCase,
                         bool* endedWithSlash, int* delimiter, bool* reportedEnd) {
  return scanValue(doc, element, name, isUrlAttribute(doc, name), foldCase, endedWithSlash,
                   delimiter, reportedEnd);
}

namespace {

// As scanAttributeValue, with whether the attribute holds a URL known.
char* scanValue(Document* doc, DocNode* element, const char* name, bool isUrl, bool foldCase,
                bool* endedWithSlash, int* delimiter, bool* reportedEnd) {
  bool unused = false;
  if (!reportedEnd) reportedEnd = &unused;
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  *delimiter = DOUBLE_QUOTE;
  const bool collapse = !optionGetBool(doc, OPT_LITERAL_ATTRIBUTES);
  // XML knows no attribute without a value, nor a value without quotes.
  const bool xml = inputIsXml(doc) && isValidAttributeName(doc, name);

  uint32_t c;
  do c = readChar(reader);
  while (isWhite(c));
  if (c != '=' && c != '"' && c != '\'') {
    giveBackChar(c, reader);
    if (xml) reportNamedProblem(doc, element, name, nullptr, MSG_MISSING_ATTR_VALUE);
    return nullptr;
  }
  do c = readChar(reader);
  while (isWhite(c));

  uint32_t quote = 0;
  if (c == '"' || c == '\'') {
    quote = c;
  } else if (c == '<') {
    const uint32_t start = scanner->length;
    *delimiter = scanServerScriptValue(doc, element, reportedEnd);
    return copyOut(scanner, start);
  } else {
    giveBackChar(c, reader);
  }

  const uint32_t start = scanner->length;
  int markupCount = 0;  // line ends, "<" and ">" inside a quoted value
  bool sawGreater = false;

  for (;;) {
    if (quote) takeQuotedRun(scanner, reader, start, collapse, foldCase);
    c = readChar(reader);
    if (c == END_OF_INPUT) {
      reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_END_OF_FILE_ATTR);
      *reportedEnd = true;
      break;
    }
    if (quote) {
      if (c == quote) break;
      if (c == '\n' || c == '<' || c == '>') {
        ++markupCount;
        if (c == '>') sawGreater = true;
      }
    } else {
      if (c == '>') {
        giveBackChar(c, reader);
        break;
      }
      if (c == '"' || c == '\'') {
        reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_QUOTEMARK);
        uint32_t next = readChar(reader);
        if (next == '>') {
          appendChar(scanner, c);
          giveBackChar(next, reader);
          break;
        }
        giveBackChar(next, reader);
      } else if (c == '<') {
        // The tag ends here and the "<" starts the next token.
        giveBackChar('<', reader);
        giveBackChar('>', reader);
        reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_GT);
        break;
      } else if (c == '/') {
        uint32_t next = readChar(reader);
        giveBackChar(next, reader);
        if (next == '>' && !isUrl) {
          *endedWithSlash = true;
          break;
        }
      } else if (isWhite(c)) {
        break;
      }
    }

    if (c == '&') {
      appendChar(scanner, c);
      scanEntity(doc, LEX_SKIP_SPACE);
      if (collapse && isLineEnd(static_cast<unsigned char>(lastByte(scanner, start))))
        scanner->textBuffer[scanner->length - 1] = ' ';
      continue;
    }
    if (c == '\\') {
      uint32_t next = readChar(reader);
      if (next == '\n') {
        c = next;
      } else {
        giveBackChar(next, reader);
      }
    }
    if (isWhite(c)) {
      if (collapse) {
        if (isLineEnd(c) && isUrl) {
          reportAttributeProblem(doc, element, nullptr, MSG_NEWLINE_IN_URI);
          continue;
        }
        c = ' ';
        if (lastByte(scanner, start) == ' ') continue;
      }
    } else if (foldCase) {
      c = toLower(c);
    }
    appendChar(scanner, c);
  }

  if (quote && markupCount > 10 && sawGreater && collapse && !isScriptAttribute(doc, name)) {
    const char* value = scanner->textBuffer + start;
    size_t length = scanner->length - start;
    bool scriptUrl = isUrl && length >= 11 && strCompareN(value, "javascript:", 11) == 0;
    bool xmlIsland = length >= 5 && strCompareN(value, "<xml ", 5) == 0;
    if (!scriptUrl && !xmlIsland) reportTagError(doc, nullptr, element, MSG_MISSING_QUOTEMARK);
  }

  if (!quote && scanner->length == start) {
    if (xml) reportNamedProblem(doc, element, name, nullptr, MSG_MISSING_ATTR_VALUE);
    return nullptr;
  }
  // The value as a string ends at a NUL; where white space collapses, it
  // is trimmed at both ends before the one copy is made (null when empty).
  const char* text = scanner->textBuffer ? scanner->textBuffer + start : "";
  size_t from = 0;
  size_t length = scanner->length - start;
  if (const void* nul = std::memchr(text, 0, length))
    length = size_t(static_cast<const char*>(nul) - text);
  if (length > 0 && collapse && !keepsEdgeSpace(name)) {
    while (from < length && isWhite(static_cast<unsigned char>(text[from]))) ++from;
    while (length > from && isWhite(static_cast<unsigned char>(text[length - 1]))) --length;
  }
  char* value = strDuplicateN(text + from, length - from);
  rollBack(scanner, start);
  if (xml && !quote)
    reportNamedProblem(doc, element, name, value,
                       value ? MSG_UNQUOTED_ATTR_VALUE : MSG_MISSING_ATTR_VALUE);
  if (!value) return nullptr;
  if (quote) *delimiter = static_cast<int>(quote);
  return value;
}

}  // namespace

NodeAttr* scanAttributeList(Document* doc, DocNode* element, bool* endedWithSlash) {
  NodeAttr* list = nullptr;
  NodeAttr* tail = nullptr;  // appending at the tail keeps long lists linear
  auto append = [&](NodeAttr* attr) {
    if (tail) {
      tail->next = attr;
    } else {
      list = attr;
    }
    tail = attr;
  };
  // The tag has not ended when the input does: that is reported once, by
  // whichever scan meets the end, or here when the input ran out between
  // attributes or right after the tag name.
  bool reportedEnd = false;
  for (;;) {
    if (atEndOfInput(doc->activeReader)) {
      if (!reportedEnd)
        reportAttributeProblem(doc, element, nullptr, MSG_UNEXPECTED_END_OF_FILE_ATTR);
      break;
    }
    DocNode* asp = nullptr;
    DocNode* php = nullptr;
    const AttrDef* def = nullptr;
    char* name = scanName(doc, element, &asp, &php, endedWithSlash, &def);
    if (name) {
      int delimiter = DOUBLE_QUOTE;
      const bool isUrl = def && def->checker == checkUrlValue;
      char* value =
          scanValue(doc, element, name, isUrl, false, endedWithSlash, &delimiter, &reportedEnd);
      if (isValidAttributeName(doc, name)) {
        // The name and definition are as attachAttrDef would make them.
        NodeAttr* attr = makeAttribute(doc);
        attr->attrName = name;
        attr->value = value;
        attr->quoteChar = delimiter;
        attr->attrDef = def;
        append(attr);
        continue;
      }
      size_t length = strLength(name);
      if (length > 0 && name[length - 1] == '"') {
        reportNamedProblem(doc, element, name, value, MSG_MISSING_QUOTEMARK_END);
      } else if (value) {
        reportNamedProblem(doc, element, name, value, MSG_INVALID_ATTRIBUTE);
      } else {
        reportNamedProblem(doc, element, name, value, MSG_MISSING_ATTR_VALUE);
      }
      releaseAttrName(name);
      memFree(value);
      continue;
    }
    if (asp || php) {
      NodeAttr* attr = makeAttribute(doc);
      attr->aspBlock = asp;
      attr->phpBlock = php;
      append(attr);
      continue;
    }
    break;
  }
  return list;
}
}  // namespace vemo::engine
