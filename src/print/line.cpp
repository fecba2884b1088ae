// The output line: code points are composed here, as UTF-8, without
// indentation and written to the Document's writer only when a line is
// complete or has grown to the wrap column. Wrapping decisions count code
// points, never bytes, so they hold in every output encoding; printable
// ASCII reaches the writer's block as the line's own bytes. All comparisons with the wrap column
// are unsigned: a suspended wrap (all bits set) can never be reached.

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "config/options.h"
#include "engine/document.h"
#include "io/stream.h"
#include "print/print.h"
#include "util/mem.h"

namespace vemo::engine {

namespace {

constexpr uint32_t INITIAL_LINE_CAPACITY = 256;
constexpr uint32_t WRAP_SUSPENDED = 0xFFFFFFFFu;

uint32_t wrapColumn(const Document* doc) {
  return static_cast<uint32_t>(optionGetInt(doc, OPT_WRAP));
}

void resetRecord(IndentRecord* record) {
  record->width = -1;
  record->valueStart = -1;
  record->literalStart = -1;
}

uint32_t widthOrZero(const PrintState& ps) {
  return ps.records[0].width > 0 ? static_cast<uint32_t>(ps.records[0].width) : 0;
}

// A mark lies before the break when it is 0 or falls inside the part that the
// break writes out.
bool markBeforeBreak(const PrintState& ps, int32_t mark) {
  return mark == 0 || (mark > 0 && mark < static_cast<int32_t>(ps.breakAt));
}

void writeOut(Document* doc, uint32_t c) {
  if (doc->activeWriter) writeChar(c, doc->activeWriter);
}

// A line end. A file writer whose encoding writes ASCII as itself takes
// its bytes straight into its block, as the encoder would put them there;
// any other writer gets it through the encoder.
void writeLineEnd(Document* doc) {
  CharWriter* writer = doc->activeWriter;
  if (writer == nullptr) return;
  if (writer->directFile != nullptr && writer->blockSize - writer->blockUsed >= 2) {
    if (writer->newlineMode == NL_CRLF) writer->block[writer->blockUsed++] = '\r';
    writer->block[writer->blockUsed++] = writer->newlineMode == NL_CR ? '\r' : '\n';
    return;
  }
  writeCharSlow('\n', writer);
}

// The code point whose bytes start at p in the line (a kept space reads as
// itself); *size gets their number.
inline uint32_t lineCharAt(const unsigned char* p, uint32_t* size) {
  const uint32_t lead = p[0];
  if (lead < 0x80) {
    *size = 1;
    return lead;
  }
  if (lead == KEPT_SPACE_BYTE) {
    *size = 1;
    return KEPT_SPACE;
  }
  const uint32_t n = lead < 0xE0   ? 2
                     : lead < 0xF0 ? 3
                     : lead < 0xF8 ? 4
                     : lead < 0xFC ? 5
                     : lead < 0xFE ? 6
                                   : 7;
  uint32_t c = n == 7 ? 0 : lead & (0x7Fu >> n);
  for (uint32_t k = 1; k < n; ++k) c = (c << 6) | (p[k] & 0x3Fu);
  *size = n;
  return c;
}

// Writes the character at p through the encoder and gives its size in bytes.
inline uint32_t writeLineChar(CharWriter* writer, const unsigned char* p) {
  uint32_t size = 1;
  const uint32_t c = lineCharAt(p, &size);
  if (c == KEPT_SPACE)
    writeChar(' ', writer);
  else if (c < 0x80)
    writeChar(c, writer);
  else
    writeCharSlow(c, writer);
  return size;
}

// Whether the piece holds a byte that is not printable ASCII, eight bytes
// at a time: with a byte's high bit clear, adding 0x60 sets it from 0x20
// on and adding 1 sets it for 0x7F alone; a carry into the next byte comes
// only from a byte with the high bit set, which already counts.
inline bool holdsOthers(const unsigned char* line, size_t n) {
  constexpr uint64_t HIGH = 0x8080808080808080ull;
  uint64_t others = 0;
  size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    uint64_t w = 0;
    std::memcpy(&w, line + k, sizeof w);
    others |= w | ~(w + 0x6060606060606060ull) | (w + 0x0101010101010101ull);
  }
  uint32_t tail = 0;
  for (; k < n; ++k) tail |= static_cast<uint32_t>(line[k] - 32u >= 95u);
  return (others & HIGH) != 0 || tail != 0;
}

// The mask of the first r bytes (1..7) of a word read from memory.
constexpr uint64_t firstBytesMask(uint32_t r) {
  if constexpr (std::endian::native == std::endian::little)
    return (uint64_t{1} << (8 * r)) - 1;
  else
    return ~uint64_t{0} << (8 * (8 - r));
}

// Copies the piece to out and tells whether it held nothing but printable
// ASCII (else out holds nothing of use), the test as in holdsOthers; whole
// words are read and written (see copyPrintable).
inline bool copyIfPlain(char* __restrict out, const unsigned char* __restrict line, uint32_t n) {
  constexpr uint64_t ONES = 0x0101010101010101ull;
  uint64_t others = 0;
  for (uint32_t k = 0; k < n; k += 8) {
    uint64_t w = 0;
    std::memcpy(&w, line + k, sizeof w);
    std::memcpy(out + k, &w, sizeof w);
    if (n - k < 8) {
      const uint64_t mine = firstBytesMask(n - k);
      w = (w & mine) | (ONES * 'A' & ~mine);
    }
    others |= w | ~(w + ONES * 0x60) | (w + ONES);
  }
  return (others & (ONES * 0x80)) == 0;
}

// Copies the piece to out with its kept spaces as spaces and tells whether
// it held nothing else but printable ASCII (else out holds nothing of
// use); eight bytes at a time, the test as in holdsOthers. A byte of 0xFF
// is one whose complement is zero, found without a carry between bytes.
// Whole words are read and written: the line's capacity, a multiple of
// eight, lies past its length, and out has room for n rounded up to eight.
bool copyPrintable(char* __restrict out, const unsigned char* __restrict in, uint32_t n) {
  constexpr uint64_t ONES = 0x0101010101010101ull;
  constexpr uint64_t LOW7 = ONES * 0x7F;
  uint64_t others = 0;
  for (uint32_t k = 0; k < n; k += 8) {
    uint64_t w = 0;
    std::memcpy(&w, in + k, sizeof w);
    if (n - k < 8) {
      // Bytes past the piece count as letters.
      const uint64_t mine = firstBytesMask(n - k);
      w = (w & mine) | (ONES * 'A' & ~mine);
    }
    const uint64_t t = ~w;
    const uint64_t kept = ((~(((t & LOW7) + LOW7) | t | LOW7)) >> 7) * 0xFF;
    w = (w & ~kept) | (ONES * ' ' & kept);
    others |= w | ~(w + ONES * 0x60) | (w + ONES);
    std::memcpy(out + k, &w, sizeof w);
  }
  return (others & (ONES * 0x80)) == 0;
}

// A line into the writer's block: pieces of nothing but printable ASCII are
// copied straight into it; a piece with any other character goes character
// by character through the encoder.
void writeLineToBlock(CharWriter* writer, const unsigned char* line, int32_t indent,
                      uint32_t count) {
  constexpr uint32_t PIECE = 1024;
  if (indent > 0) {
    const auto n = static_cast<uint32_t>(indent);
    if (char* room = blockRoom(writer, n)) {
      std::memset(room, ' ', n);
      writer->blockUsed += n;
    } else {
      for (uint32_t i = 0; i < n; ++i) writeChar(' ', writer);
    }
  }
  for (uint32_t i = 0; i < count;) {
    const uint32_t n = std::min(count - i, PIECE);
    const uint32_t words = (n + 7) & ~7u;
    char* room = writer->blockSize - writer->blockUsed >= words ? writer->block + writer->blockUsed
                                                                : blockRoom(writer, words);
    if (copyIfPlain(room, line + i, n)) {
      writer->blockUsed += n;
      i += n;
      continue;
    }
    if (copyPrintable(room, line + i, n)) {
      writer->blockUsed += n;
      i += n;
      continue;
    }
    for (const uint32_t end = i + n; i < end;) i += writeLineChar(writer, line + i);
  }
}

// Spaces of ordinary text that end the written part are left out.
void writeLineHead(Document* doc, uint32_t count) {
  PrintState& ps = doc->printer;
  while (count > 0 && ps.line[count - 1] == ' ') --count;
  CharWriter* writer = doc->activeWriter;
  if (writer == nullptr) return;
  const int32_t indent = count > 0 && indentWanted(doc) ? ps.records[0].width : 0;
  const unsigned char* line = ps.line;
  if (writer->directFile != nullptr && writer->block != nullptr) {
    writeLineToBlock(writer, line, indent, count);
    return;
  }
  // Printable ASCII is gathered here and handed to the writer in pieces: a
  // file takes a line in a few block writes, other sinks a piece without
  // the encoder's way for each byte.
  char bytes[512];
  size_t used = 0;
  const auto pass = [&] {
    writePrintableAscii(writer, bytes, used);
    used = 0;
  };
  for (int32_t i = 0; i < indent; ++i) {
    bytes[used++] = ' ';
    if (used == sizeof bytes) pass();
  }
  for (uint32_t i = 0; i < count;) {
    // A piece with nothing but such characters is copied in one go.
    const size_t n = std::min<size_t>(count - i, sizeof bytes - used);
    if (!holdsOthers(line + i, n)) {
      std::memcpy(bytes + used, line + i, n);
      used += n;
      i += static_cast<uint32_t>(n);
    } else {
      for (const uint32_t end = i + static_cast<uint32_t>(n); i < end && used < sizeof bytes;) {
        const unsigned char b = line[i];
        if (b - 32u < 95u) {
          bytes[used++] = static_cast<char>(b);
          ++i;
        } else if (b == KEPT_SPACE_BYTE) {
          bytes[used++] = ' ';
          ++i;
        } else {
          pass();
          uint32_t size = 1;
          writeCharSlow(lineCharAt(line + i, &size), writer);
          i += size;
        }
      }
    }
    if (used == sizeof bytes) pass();
  }
  pass();
}

// The bytes beyond the first of each code point among the first n of the line.
uint32_t countExtra(const unsigned char* line, uint32_t n) {
  uint32_t extra = 0;
  for (uint32_t k = 0; k < n; ++k) extra += static_cast<uint32_t>((line[k] & 0xC0u) == 0x80u);
  return extra;
}

void rebaseRecords(PrintState& ps) {
  if (ps.current > 0) {
    ps.records[0] = ps.records[1];
    resetRecord(&ps.records[1]);
  }
  IndentRecord& r = ps.records[0];
  const int32_t at = static_cast<int32_t>(ps.breakAt);
  if (ps.breakAt > 0) {
    if (r.literalStart > at) r.literalStart -= at;
    if (r.valueStart > at) r.valueStart -= at;
  } else {
    if (r.literalStart > 0) r.literalStart = 0;
    if (r.valueStart > 0) r.valueStart = 0;
  }
  ps.current = 0;
  ps.breakAt = 0;
}

void shiftRest(PrintState& ps) {
  if (ps.length <= ps.breakAt) {
    ps.length = 0;
    ps.extra = 0;
    rebaseRecords(ps);
    return;
  }
  // Inside an attribute value the spaces after the break belong to the value.
  if (!markBeforeBreak(ps, ps.records[0].valueStart)) {
    while (ps.breakAt < ps.length && ps.line[ps.breakAt] == ' ') ++ps.breakAt;
    if (ps.breakAt >= ps.length) {
      ps.length = 0;
      ps.extra = 0;
      rebaseRecords(ps);
      return;
    }
  }
  std::memmove(ps.line, ps.line + ps.breakAt, ps.length - ps.breakAt);
  ps.length -= ps.breakAt;
  if (ps.extra != 0) ps.extra = countExtra(ps.line, ps.length);
  rebaseRecords(ps);
}

// Drops the spaces of ordinary text that end the line.
void trimSpaces(PrintState& ps) {
  while (ps.length > 0 && ps.line[ps.length - 1] == ' ') {
    --ps.length;
  }
}

// The shared part of endLine and endLineIfAny for a non-empty line.
void flushLine(Document* doc) {
  PrintState& ps = doc->printer;
  // Spaces of ordinary text that end the line go first: a break point at
  // them or after them would only leave an empty line behind.
  trimSpaces(ps);
  if (ps.breakAt >= ps.length) ps.breakAt = 0;
  if (linePoints(ps) + widthOrZero(ps) >= wrapColumn(doc)) breakLine(doc);
  trimSpaces(ps);
  writeLineHead(doc, ps.length);
  if (ps.records[0].literalStart >= 0 &&
      ps.records[0].literalStart < static_cast<int32_t>(ps.length))
    writeOut(doc, '\\');
  rebaseRecords(ps);
  ps.length = 0;
  ps.extra = 0;
}

}  // namespace

void initPrintState(Document* doc) {
  PrintState& ps = doc->printer;
  ps.line = nullptr;
  ps.capacity = 0;
  ps.length = 0;
  ps.extra = 0;
  ps.breakAt = 0;
  ps.current = 0;
  resetRecord(&ps.records[0]);
  resetRecord(&ps.records[1]);
  ps.spaceMemoOn = false;
  ps.spaceMemoNode = nullptr;
  ps.spaceMemoState = 0;
  ps.xmlOutput = false;
  ps.namedReferences = true;
  ps.keptReferences = true;
  ps.rootElement = nullptr;
  std::vector<std::pair<std::string, std::string>>().swap(ps.namespaceDeclarations);
  ps.guard = 0;
  ps.guardLast = 0;
  ps.guardBeforeLast = 0;
  ps.versionMemoOn = false;
  ps.versionKnown = false;
  ps.version = 0;
}

void freePrintState(Document* doc) {
  memFree(doc->printer.line);
  initPrintState(doc);
}

void lineGrow(Document* doc, uint32_t minIndex) {
  PrintState& ps = doc->printer;
  uint64_t capacity = ps.capacity != 0 ? ps.capacity : INITIAL_LINE_CAPACITY;
  while (minIndex >= capacity) capacity *= 2;
  if (capacity > 0xFFFFFFFFu / sizeof(uint32_t)) fatalError("Out of memory!");
  if (capacity == ps.capacity) return;
  ps.line = static_cast<unsigned char*>(memRealloc(ps.line, capacity));
  std::fill(ps.line + ps.capacity, ps.line + capacity, 0u);
  ps.capacity = static_cast<uint32_t>(capacity);
}

void lineAppendWide(Document* doc, uint32_t c) {
  PrintState& ps = doc->printer;
  if (ps.length + LINE_CHAR_MAX >= ps.capacity) lineGrow(doc, ps.length + LINE_CHAR_MAX);
  unsigned char* out = ps.line + ps.length;
  if (c == KEPT_SPACE) {
    *out = KEPT_SPACE_BYTE;
    ++ps.length;
    return;
  }
  const uint32_t n = lineCharSize(c);
  // The lead byte carries the length, the others six bits each.
  static constexpr unsigned char LEAD[8] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE};
  for (uint32_t k = n - 1; k > 0; --k) {
    out[k] = static_cast<unsigned char>(0x80u | (c & 0x3Fu));
    c >>= 6;
  }
  out[0] = static_cast<unsigned char>(LEAD[n] | c);
  ps.length += n;
  ps.extra += n - 1;
}

bool noteBreak(Document* doc, uint32_t indent) {
  PrintState& ps = doc->printer;
  if (indent + linePoints(ps) < wrapColumn(doc)) {
    if (ps.records[0].width < 0) ps.records[0].width = static_cast<int32_t>(indent);
    ps.breakAt = ps.length;
    return true;
  }
  if (ps.current == 0) {
    ps.records[1].width = static_cast<int32_t>(indent);
    ps.current = 1;
  }
  return false;
}

bool noteBreakInValue(Document* doc, uint32_t indent, int32_t valueStart, int32_t literalStart) {
  PrintState& ps = doc->printer;
  bool set = false;
  if (indent + linePoints(ps) < wrapColumn(doc)) {
    if (ps.records[0].width < 0) ps.records[0].width = static_cast<int32_t>(indent);
    ps.breakAt = ps.length;
    set = true;
  } else if (ps.current == 0) {
    ps.records[1].width = static_cast<int32_t>(indent);
    ps.current = 1;
    const int32_t at = static_cast<int32_t>(ps.breakAt);
    if (ps.records[0].literalStart > at) ps.records[0].literalStart = -1;
    if (ps.records[0].valueStart > at) ps.records[0].valueStart = -1;
  }
  ps.records[ps.current].valueStart = valueStart;
  ps.records[ps.current].literalStart = literalStart;
  return set;
}

bool breakFullLine(Document* doc, uint32_t indent) {
  PrintState& ps = doc->printer;
  breakLine(doc);
  if (ps.records[0].width < 0) ps.records[0].width = static_cast<int32_t>(indent);
  return true;
}

bool indentWanted(Document* doc) {
  const PrintState& ps = doc->printer;
  return ps.records[0].width > 0 &&
         (!markBeforeBreak(ps, ps.records[0].valueStart) ||
          optionGetBool(doc, OPT_INDENT_ATTRIBUTES)) &&
         !markBeforeBreak(ps, ps.records[0].literalStart);
}

void breakLine(Document* doc) {
  PrintState& ps = doc->printer;
  if (ps.breakAt == 0) return;  // a line without a break point is never broken
  writeLineHead(doc, ps.breakAt);
  if (markBeforeBreak(ps, ps.records[0].literalStart)) writeOut(doc, '\\');
  writeLineEnd(doc);
  shiftRest(ps);
}

void breakLineInValue(Document* doc) {
  PrintState& ps = doc->printer;
  if (ps.breakAt == 0) return;
  writeLineHead(doc, ps.breakAt);
  writeOut(doc, markBeforeBreak(ps, ps.records[0].literalStart) ? '\\' : ' ');
  writeLineEnd(doc);
  shiftRest(ps);
}

void endLine(Document* doc, uint32_t indent) {
  PrintState& ps = doc->printer;
  if (ps.length > 0) flushLine(doc);
  writeLineEnd(doc);
  ps.records[0].width = static_cast<int32_t>(indent);
}

void endLineIfAny(Document* doc, uint32_t indent) {
  PrintState& ps = doc->printer;
  // A line of nothing but spaces of ordinary text counts as empty.
  uint32_t content = ps.length;
  while (content > 0 && ps.line[content - 1] == ' ') --content;
  if (content == 0) {
    ps.length = 0;
    ps.extra = 0;
    rebaseRecords(ps);
    return;
  }
  flushLine(doc);
  writeLineEnd(doc);
  ps.records[0].width = static_cast<int32_t>(indent);
}

int32_t toggleLiteral(Document* doc) {
  PrintState& ps = doc->printer;
  int32_t& mark = ps.records[ps.current].literalStart;
  if (mark >= 0) {
    mark = -1;
    return -1;
  }
  mark = static_cast<int32_t>(ps.length);
  return mark;
}

uint32_t suspendWrapping(Document* doc) {
  const uint32_t saved = wrapColumn(doc);
  optionSetInt(doc, OPT_WRAP, static_cast<int>(WRAP_SUSPENDED));
  return saved;
}

void resumeWrapping(Document* doc, uint32_t savedWrap) {
  optionSetInt(doc, OPT_WRAP, static_cast<int>(savedWrap));
}
}  // namespace vemo::engine
