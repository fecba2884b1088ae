#pragma once
// Runs of name characters taken straight from the reader's bytes, for the
// tag and attribute scanners.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "io/stream.h"
#include "lexer/charclass.h"
#include "lexer/scanner.h"

namespace vemo::engine {

namespace name_run_detail {

// Each ASCII name byte as a name takes it, lowered when folded; 0 for
// any other byte.
struct NameBytes {
  unsigned char kept[256];
  unsigned char folded[256];
};

constexpr NameBytes buildNameBytes() {
  NameBytes table{};
  for (uint32_t b = 0; b < 128; ++b) {
    if (!(charclass_detail::charClassTable.bits[b] & CC_NAMECHAR)) continue;
    table.kept[b] = static_cast<unsigned char>(b);
    table.folded[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
  }
  return table;
}

inline constexpr NameBytes nameBytes = buildNameBytes();

}  // namespace name_run_detail

// Appends the ASCII name characters (letters, digits, "-.:_") that the
// reader's bytes hold next, lowered when `fold`, as reading and appending
// them one by one would; stops before anything else. Inline: names are
// short, and it is called for every tag and attribute name.
inline void takeNameRun(Scanner* scanner, CharReader* reader, bool fold) {
  ByteBuffer* window = reader->window;
  if (!window || window->position >= window->size) return;
  if (scanner->length + 2 >= scanner->capacity) return;
  const size_t room = scanner->capacity - scanner->length - 2;
  const unsigned char* begin = window->bytes + window->position;
  const unsigned char* end = begin + std::min(room, window->size - window->position);
  const unsigned char* p = begin;
  char* out = scanner->textBuffer + scanner->length;
  const unsigned char* const bytes =
      fold ? name_run_detail::nameBytes.folded : name_run_detail::nameBytes.kept;
  for (unsigned char b; p < end && (b = bytes[*p]) != 0; ++p) *out++ = static_cast<char>(b);
  if (p == begin) return;
  const int taken = static_cast<int>(p - begin);
  window->position += size_t(taken);
  reader->column += taken;
  reader->previousColumn = reader->column - 1;
  scanner->length = static_cast<uint32_t>(out - scanner->textBuffer);
  scanner->textBuffer[scanner->length] = '\0';
}
}  // namespace vemo::engine
