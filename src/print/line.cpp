// The output line: code points are composed here without indentation and
// written to the Document's writer only when a line is complete or has grown
// to the wrap column. Wrapping decisions count code points, never bytes, so
// they hold in every output encoding. All comparisons with the wrap column
// are unsigned: a suspended wrap (all bits set) can never be reached.

#include <algorithm>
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

// Whether c goes into a file as the byte of its low 8 bits: printable ASCII
// and kept spaces.
inline bool isNarrowable(uint32_t c) {
  static_assert((KEPT_SPACE & 0xFFu) == ' ', "a kept space narrows to a space");
  return c - 32u < 95u || c == KEPT_SPACE;
}

// Whether the piece holds a character that is not narrowable; written
// without branches, so that it runs on whole words.
inline bool holdsOthers(const uint32_t* line, size_t n) {
  uint32_t others = 0;
  for (size_t k = 0; k < n; ++k) {
    const uint32_t c = line[k];
    others |= static_cast<uint32_t>(c - 32u >= 95u) & static_cast<uint32_t>(c != KEPT_SPACE);
  }
  return others != 0;
}

// Narrows the piece into out and tells whether it held only narrowable
// characters (else out holds nothing of use). In one pass without
// branches, apart from the line, so that the compiler may take whole words:
// the block never overlaps the line.
bool narrowInto(char* __restrict out, const uint32_t* __restrict in, uint32_t n) {
  uint32_t others = 0;
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t c = in[k];
    out[k] = static_cast<char>(c);
    others |= static_cast<uint32_t>(c - 32u >= 95u) & static_cast<uint32_t>(c != KEPT_SPACE);
  }
  return others == 0;
}

// A line into the writer's block: pieces of nothing but narrowable
// characters are narrowed straight into it; a piece with any
// other character goes character by character.
void writeLineToBlock(CharWriter* writer, const uint32_t* line, int32_t indent, uint32_t count) {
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
    if (narrowInto(blockRoom(writer, n), line + i, n)) {
      writer->blockUsed += n;
      i += n;
      continue;
    }
    for (const uint32_t end = i + n; i < end; ++i) {
      const uint32_t c = line[i];
      if (isNarrowable(c))
        writeChar(c & 0xFFu, writer);
      else
        writeCharSlow(c, writer);
    }
  }
}

// Spaces of ordinary text that end the written part are left out.
void writeLineHead(Document* doc, uint32_t count) {
  PrintState& ps = doc->printer;
  while (count > 0 && ps.line[count - 1] == ' ') --count;
  CharWriter* writer = doc->activeWriter;
  if (writer == nullptr) return;
  const int32_t indent = count > 0 && indentWanted(doc) ? ps.records[0].width : 0;
  const uint32_t* line = ps.line;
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
    // A piece with nothing but such characters is narrowed in one go.
    const size_t n = std::min<size_t>(count - i, sizeof bytes - used);
    if (!holdsOthers(line + i, n)) {
      for (size_t k = 0; k < n; ++k) bytes[used + k] = static_cast<char>(line[i + k]);
      used += n;
      i += static_cast<uint32_t>(n);
    } else {
      for (const uint32_t end = i + static_cast<uint32_t>(n); i < end; ++i) {
        const uint32_t c = line[i];
        if (isNarrowable(c)) {
          bytes[used++] = static_cast<char>(c);
        } else {
          pass();
          writeCharSlow(c, writer);
        }
      }
    }
    if (used == sizeof bytes) pass();
  }
  pass();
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
    rebaseRecords(ps);
    return;
  }
  // Inside an attribute value the spaces after the break belong to the value.
  if (!markBeforeBreak(ps, ps.records[0].valueStart)) {
    while (ps.breakAt < ps.length && ps.line[ps.breakAt] == ' ') ++ps.breakAt;
    if (ps.breakAt >= ps.length) {
      ps.length = 0;
      rebaseRecords(ps);
      return;
    }
  }
  std::memmove(ps.line, ps.line + ps.breakAt, (ps.length - ps.breakAt) * sizeof(uint32_t));
  ps.length -= ps.breakAt;
  rebaseRecords(ps);
}

// The shared part of endLine and endLineIfAny for a non-empty line.
void flushLine(Document* doc) {
  PrintState& ps = doc->printer;
  // Spaces of ordinary text that end the line go first: a break point at
  // them or after them would only leave an empty line behind.
  while (ps.length > 0 && ps.line[ps.length - 1] == ' ') --ps.length;
  if (ps.breakAt >= ps.length) ps.breakAt = 0;
  if (ps.length + widthOrZero(ps) >= wrapColumn(doc)) breakLine(doc);
  while (ps.length > 0 && ps.line[ps.length - 1] == ' ') --ps.length;
  writeLineHead(doc, ps.length);
  if (ps.records[0].literalStart >= 0 &&
      ps.records[0].literalStart < static_cast<int32_t>(ps.length))
    writeOut(doc, '\\');
  rebaseRecords(ps);
  ps.length = 0;
}

}  // namespace

void initPrintState(Document* doc) {
  PrintState& ps = doc->printer;
  ps.line = nullptr;
  ps.capacity = 0;
  ps.length = 0;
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
  ps.line = static_cast<uint32_t*>(memRealloc(ps.line, capacity * sizeof(uint32_t)));
  std::fill(ps.line + ps.capacity, ps.line + capacity, 0u);
  ps.capacity = static_cast<uint32_t>(capacity);
}

bool noteBreak(Document* doc, uint32_t indent) {
  PrintState& ps = doc->printer;
  if (indent + ps.length < wrapColumn(doc)) {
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
  if (indent + ps.length < wrapColumn(doc)) {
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
  writeOut(doc, '\n');
  shiftRest(ps);
}

void breakLineInValue(Document* doc) {
  PrintState& ps = doc->printer;
  if (ps.breakAt == 0) return;
  writeLineHead(doc, ps.breakAt);
  writeOut(doc, markBeforeBreak(ps, ps.records[0].literalStart) ? '\\' : ' ');
  writeOut(doc, '\n');
  shiftRest(ps);
}

void endLine(Document* doc, uint32_t indent) {
  PrintState& ps = doc->printer;
  if (ps.length > 0) flushLine(doc);
  writeOut(doc, '\n');
  ps.records[0].width = static_cast<int32_t>(indent);
}

void endLineIfAny(Document* doc, uint32_t indent) {
  PrintState& ps = doc->printer;
  // A line of nothing but spaces of ordinary text counts as empty.
  uint32_t content = ps.length;
  while (content > 0 && ps.line[content - 1] == ' ') --content;
  if (content == 0) {
    ps.length = 0;
    rebaseRecords(ps);
    return;
  }
  flushLine(doc);
  writeOut(doc, '\n');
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
