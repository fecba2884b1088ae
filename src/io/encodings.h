#pragma once
// The encodings the engine reads and writes, one descriptor row each. The
// option pick list, the encoding switches of the command line and their help
// rows, the charset names and the names the explanations use all come from
// these rows. Adding an encoding means a row here, its codec in the reader
// and the writer (whose switches over EncodingId have no default, so the
// compiler names every place that lacks the new case) and its tests.

#include <array>
#include <cstdint>

namespace vemo::engine {

// Encoding identifiers: the value the encoding options store, and the
// position of the encoding's row below.
enum EncodingId : int {
  ENC_RAW = 0,
  ENC_ASCII = 1,
  ENC_LATIN0 = 2,
  ENC_LATIN1 = 3,
  ENC_UTF8 = 4,
  ENC_ISO2022 = 5,
  ENC_MAC = 6,
  ENC_WIN1252 = 7,
  ENC_IBM858 = 8,
  ENC_UTF16LE = 9,
  ENC_UTF16BE = 10,
  ENC_UTF16 = 11,
  ENC_BIG5 = 12,
  ENC_SHIFTJIS = 13,
};
constexpr int ENCODING_COUNT = ENC_SHIFTJIS + 1;
// What the name lookups and detection give when no encoding is named or
// found. Not an enumerator, so that the switches over EncodingId need no
// case for it.
constexpr EncodingId ENC_UNKNOWN = static_cast<EncodingId>(-1);

constexpr bool isEncodingId(int value) {
  return value >= 0 && value < ENCODING_COUNT;
}

// How the bytes of an encoding are laid out.
enum EncodingFamily : int {
  FAMILY_BYTES = 0,        // raw: every byte is a character of its own
  FAMILY_SINGLE_BYTE = 1,  // ASCII and the 8-bit code pages
  FAMILY_UTF8 = 2,
  FAMILY_UTF16 = 3,
  FAMILY_ISO2022 = 4,      // 7-bit with escape sequences
  FAMILY_DOUBLE_BYTE = 5,  // ASCII bytes and byte pairs (Big5, Shift_JIS)
};

struct EncodingDef {
  EncodingId id;
  const char* optionName;   // what the encoding options and switches take
  const char* charsetName;  // IANA name for charset declarations; null: none
  const char* displayName;  // the name the help texts use
  // The name the explanations give a vendor-specific encoding; null: they
  // say "specified".
  const char* explanationName;
  EncodingFamily family;
  // Characters under this encoding are its bytes and byte pairs, not Unicode
  // code points; output in it carries only what input in it read.
  bool byteCarrying;
  // XML readers take output in it without an encoding declaration.
  bool xmlReadsUndeclared;
  // The input and output encodings that char-encoding sets for it.
  EncodingId charInput;
  EncodingId charOutput;
  // The highest character the writer puts out as itself, with no table.
  uint32_t highestDirect;
  // Place of its switch among the encoding switches that -help lists.
  int switchPosition;
  // The switch's help text; null: made from the char-encoding pair.
  const char* switchText;
};

// clang-format off
inline constexpr std::array<EncodingDef, ENCODING_COUNT> encodingTable = {{
    {ENC_RAW,      "raw",      nullptr,        "raw",                  nullptr,        FAMILY_BYTES,       true,  true,  ENC_RAW,      ENC_RAW,      0xFF,     0,  "output values above 127 without conversion to entities"},
    {ENC_ASCII,    "ascii",    "us-ascii",     "US-ASCII",             nullptr,        FAMILY_SINGLE_BYTE, false, true,  ENC_LATIN1,   ENC_ASCII,    0x7F,     1,  nullptr},
    {ENC_LATIN0,   "latin0",   "iso-8859-15",  "ISO-8859-15",          "latin0",       FAMILY_SINGLE_BYTE, false, false, ENC_LATIN0,   ENC_ASCII,    0x7F,     2,  nullptr},
    {ENC_LATIN1,   "latin1",   "iso-8859-1",   "ISO-8859-1",           nullptr,        FAMILY_SINGLE_BYTE, false, false, ENC_LATIN1,   ENC_LATIN1,   0xFF,     3,  nullptr},
    {ENC_UTF8,     "utf8",     "utf-8",        "UTF-8",                nullptr,        FAMILY_UTF8,        false, true,  ENC_UTF8,     ENC_UTF8,     0x10FFFF, 5,  nullptr},
    {ENC_ISO2022,  "iso2022",  nullptr,        "ISO-2022",             nullptr,        FAMILY_ISO2022,     true,  false, ENC_ISO2022,  ENC_ISO2022,  0x7F,     4,  nullptr},
    {ENC_MAC,      "mac",      "macintosh",    "MacRoman",             "MacRoman",     FAMILY_SINGLE_BYTE, false, false, ENC_MAC,      ENC_ASCII,    0x7F,     6,  nullptr},
    {ENC_WIN1252,  "win1252",  "windows-1252", "Windows-1252",         "Windows-1252", FAMILY_SINGLE_BYTE, false, false, ENC_WIN1252,  ENC_ASCII,    0x7F,     7,  nullptr},
    {ENC_IBM858,   "ibm858",   "ibm00858",     "IBM-858 (CP850+Euro)", "ibm858",       FAMILY_SINGLE_BYTE, false, false, ENC_IBM858,   ENC_ASCII,    0x7F,     8,  nullptr},
    {ENC_UTF16LE,  "utf16le",  "utf-16",       "UTF-16LE",             nullptr,        FAMILY_UTF16,       false, true,  ENC_UTF16LE,  ENC_UTF16LE,  0x10FFFF, 9,  nullptr},
    {ENC_UTF16BE,  "utf16be",  "utf-16",       "UTF-16BE",             nullptr,        FAMILY_UTF16,       false, true,  ENC_UTF16BE,  ENC_UTF16BE,  0x10FFFF, 10, nullptr},
    {ENC_UTF16,    "utf16",    "utf-16",       "UTF-16",               nullptr,        FAMILY_UTF16,       false, true,  ENC_UTF16,    ENC_UTF16,    0x10FFFF, 11, nullptr},
    {ENC_BIG5,     "big5",     "big5",         "Big5",                 nullptr,        FAMILY_DOUBLE_BYTE, true,  false, ENC_BIG5,     ENC_BIG5,     0x7F,     12, nullptr},
    {ENC_SHIFTJIS, "shiftjis", "shift_jis",    "Shift_JIS",            nullptr,        FAMILY_DOUBLE_BYTE, true,  false, ENC_SHIFTJIS, ENC_SHIFTJIS, 0x7F,     13, nullptr},
}};
// clang-format on

constexpr bool encodingTableIsSound() {
  bool placed[ENCODING_COUNT] = {};
  for (int i = 0; i < ENCODING_COUNT; ++i) {
    const EncodingDef& row = encodingTable[i];
    if (row.id != i || !row.optionName || !row.displayName) return false;
    if (!isEncodingId(row.charInput) || !isEncodingId(row.charOutput)) return false;
    const int position = row.switchPosition;
    if (position < 0 || position >= ENCODING_COUNT || placed[position]) return false;
    placed[position] = true;
  }
  return true;
}
static_assert(encodingTableIsSound(), "encoding rows out of order or incomplete");

// The row of an identifier the table holds.
constexpr const EncodingDef& encodingDef(EncodingId id) {
  return encodingTable[static_cast<int>(id)];
}

// The option names in identifier order, ended by null: the pick list of the
// encoding options.
constexpr std::array<const char*, ENCODING_COUNT + 1> encodingPickNames() {
  std::array<const char*, ENCODING_COUNT + 1> names{};
  for (int i = 0; i < ENCODING_COUNT; ++i) names[i] = encodingTable[i].optionName;
  names[ENCODING_COUNT] = nullptr;
  return names;
}
}  // namespace vemo::engine
