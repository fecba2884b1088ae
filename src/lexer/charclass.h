#pragma once
// Character classes of the tokenizer. One process-wide table of 128 bits sets,
// one per ASCII code; characters of 128 and above belong to no class.

#include <cstdint>

enum CharClassBit : uint8_t {
  CC_DIGIT = 0x01,
  CC_LETTER = 0x02,
  CC_NAMECHAR = 0x04,  // letters, digits and "-.:_"
  CC_WHITE = 0x08,     // space, tab, CR, LF, FF
  CC_NEWLINE = 0x10,   // CR, LF, FF
  CC_LOWER = 0x20,
  CC_UPPER = 0x40,
};

// Kept for Document creation; the table itself is built at compile time.
void initCharacterClasses();
uint8_t charClassBits(uint32_t c);

bool isDigit(uint32_t c);
bool isLetter(uint32_t c);
bool isNameChar(uint32_t c);
bool isWhite(uint32_t c);
bool isLineEnd(uint32_t c);
bool isUpper(uint32_t c);
uint32_t toLower(uint32_t c);  // ASCII letters only
uint32_t toUpper(uint32_t c);

// XML 1.0 Letter (BaseChar | Ideographic) and NameChar.
bool isXmlLetter(uint32_t c);
bool isXmlNameChar(uint32_t c);
