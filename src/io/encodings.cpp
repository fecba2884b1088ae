// Lookups in the encoding table and the Windows-1252 table.

#include "io/charsets.h"
#include "io/stream.h"
#include "util/chars.h"
#include "util/str.h"

namespace vemo::engine {

const char* encodingCharsetName(EncodingId encoding) {
  return isEncodingId(encoding) ? encodingTable[encoding].charsetName : nullptr;
}

const char* encodingOptionName(EncodingId encoding) {
  return isEncodingId(encoding) ? encodingTable[encoding].optionName : nullptr;
}

EncodingId encodingIdFromOptionName(const char* name) {
  if (!name) return ENC_UNKNOWN;
  for (const EncodingDef& row : encodingTable)
    if (strCompareNoCase(row.optionName, name) == 0) return row.id;
  return ENC_UNKNOWN;
}

// Several encodings share "utf-16"; the lowest identifier wins.
EncodingId encodingIdFromCharsetName(const char* name) {
  if (!name) return ENC_UNKNOWN;
  for (const EncodingDef& row : encodingTable)
    if (row.charsetName && strCompareNoCase(row.charsetName, name) == 0) return row.id;
  return ENC_UNKNOWN;
}

namespace {

// The values a reference shares with the bytes the reader returns. A
// non-breaking space keeps its own meaning everywhere.
bool sharedWithBytes(EncodingId inputEncoding, uint32_t c) {
  if (c == NO_BREAK_SPACE) return false;
  switch (inputEncoding) {
    case ENC_RAW:
    case ENC_ISO2022:
      return c >= 128 && c <= 255;
    case ENC_SHIFTJIS:
      return c >= 161 && c <= 223;  // half-width katakana
    case ENC_BIG5:                  // its bytes from 128 on come in pairs
    case ENC_ASCII:
    case ENC_LATIN0:
    case ENC_LATIN1:
    case ENC_UTF8:
    case ENC_MAC:
    case ENC_WIN1252:
    case ENC_IBM858:
    case ENC_UTF16LE:
    case ENC_UTF16BE:
    case ENC_UTF16:
      return false;
  }
  return false;
}

}  // namespace

uint32_t markReferenceChar(EncodingId inputEncoding, uint32_t c) {
  return sharedWithBytes(inputEncoding, c) ? REFERENCE_MARK + c : c;
}

bool unmarkMarkedChar(EncodingId inputEncoding, uint32_t c, uint32_t* original) {
  if (c < REFERENCE_MARK || !sharedWithBytes(inputEncoding, c - REFERENCE_MARK)) return false;
  *original = c - REFERENCE_MARK;
  return true;
}

uint32_t win1252ToUnicode(uint32_t value) {
  if (value < 128 || value > 159) return 0;
  return win1252Table[value - 128].code;
}
}  // namespace vemo::engine
