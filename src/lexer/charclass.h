#pragma once
// Character classes of the tokenizer. One process-wide table of 128 bits sets,
// one per ASCII code; characters of 128 and above belong to no class.

#include <cstdint>

namespace vemo::engine {

enum CharClassBit : uint8_t {
  CC_DIGIT = 0x01,
  CC_LETTER = 0x02,
  CC_NAMECHAR = 0x04,  // letters, digits and "-.:_"
  CC_WHITE = 0x08,     // space, tab, CR, LF, FF
  CC_NEWLINE = 0x10,   // CR, LF, FF
  CC_LOWER = 0x20,
  CC_UPPER = 0x40,
};

namespace charclass_detail {

// The members of each class; the table below is built from these at compile
// time, so it cannot drift from the documented membership.
struct ClassMembers {
  uint8_t bits;
  const char* members;
};

inline constexpr ClassMembers classMembers[] = {
    {CC_DIGIT, "0123456789"},
    {CC_LETTER, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {CC_NAMECHAR, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-.:_"},
    {CC_WHITE, " \t\r\n\f"},
    {CC_NEWLINE, "\r\n\f"},
    {CC_LOWER, "abcdefghijklmnopqrstuvwxyz"},
    {CC_UPPER, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
};

struct ClassTable {
  uint8_t bits[128];
};

constexpr ClassTable buildClassTable() {
  ClassTable table{};
  for (const ClassMembers& row : classMembers) {
    for (const char* p = row.members; *p; ++p)
      table.bits[static_cast<unsigned char>(*p)] |= row.bits;
  }
  return table;
}

// One entry per ASCII code: the CC_* bits of the classes it belongs to.
inline constexpr ClassTable charClassTable = buildClassTable();

}  // namespace charclass_detail

// Kept for Document creation; the table itself is built at compile time.
void initCharacterClasses();

// Inline: the tokenizer asks these for nearly every character.
inline uint8_t charClassBits(uint32_t c) {
  return c < 128 ? charclass_detail::charClassTable.bits[c] : 0;
}

inline bool isDigit(uint32_t c) {
  return (charClassBits(c) & CC_DIGIT) != 0;
}
inline bool isLetter(uint32_t c) {
  return (charClassBits(c) & CC_LETTER) != 0;
}
inline bool isNameChar(uint32_t c) {
  return (charClassBits(c) & CC_NAMECHAR) != 0;
}
inline bool isWhite(uint32_t c) {
  return (charClassBits(c) & CC_WHITE) != 0;
}
inline bool isLineEnd(uint32_t c) {
  return (charClassBits(c) & CC_NEWLINE) != 0;
}
inline bool isUpper(uint32_t c) {
  return (charClassBits(c) & CC_UPPER) != 0;
}
inline uint32_t toLower(uint32_t c) {  // ASCII letters only
  return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}
inline uint32_t toUpper(uint32_t c) {
  return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

// XML 1.0 Letter (BaseChar | Ideographic) and NameChar.
bool isXmlLetter(uint32_t c);
bool isXmlNameChar(uint32_t c);
}  // namespace vemo::engine
