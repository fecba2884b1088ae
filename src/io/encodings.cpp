// Lookups in the encoding name table and the Windows-1252 table.

#include "io/charsets.h"
#include "io/stream.h"
#include "util/chars.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

const EncodingDef* encodingById(int id) {
  for (const EncodingDef& row : encodingTable)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

const char* encodingCharsetName(int encoding) {
  const EncodingDef* row = encodingById(encoding);
  return row ? row->charsetName : nullptr;
}

const char* encodingOptionName(int encoding) {
  const EncodingDef* row = encodingById(encoding);
  return row ? row->optionName : nullptr;
}

int encodingIdFromOptionName(const char* name) {
  if (!name) return -1;
  for (const EncodingDef& row : encodingTable)
    if (strCompareNoCase(row.optionName, name) == 0) return row.id;
  return -1;
}

// Several encodings share "utf-16"; the first row wins.
int encodingIdFromCharsetName(const char* name) {
  if (!name) return -1;
  for (const EncodingDef& row : encodingTable) {
    if (!row.charsetName) break;
    if (strCompareNoCase(row.charsetName, name) == 0) return row.id;
  }
  return -1;
}

namespace {

// The values a reference shares with the bytes the reader returns. A
// non-breaking space keeps its own meaning everywhere.
bool sharedWithBytes(int inputEncoding, uint32_t c) {
  if (c == NO_BREAK_SPACE) return false;
  switch (inputEncoding) {
    case ENC_RAW:
    case ENC_ISO2022:
      return c >= 128 && c <= 255;
    case ENC_SHIFTJIS:
      return c >= 161 && c <= 223;
    default:
      return false;
  }
}

}  // namespace

uint32_t markReferenceChar(int inputEncoding, uint32_t c) {
  return sharedWithBytes(inputEncoding, c) ? REFERENCE_MARK + c : c;
}

bool unmarkMarkedChar(int inputEncoding, uint32_t c, uint32_t* original) {
  if (c < REFERENCE_MARK || !sharedWithBytes(inputEncoding, c - REFERENCE_MARK)) return false;
  *original = c - REFERENCE_MARK;
  return true;
}

uint32_t win1252ToUnicode(uint32_t value) {
  if (value < 128 || value > 159) return 0;
  return win1252Table[value - 128].code;
}
}  // namespace vemo::engine
