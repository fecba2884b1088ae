// Lookups in the encoding name table and the Windows-1252 table.

#include "io/charsets.h"
#include "io/stream.h"
#include "util/str.h"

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

uint32_t win1252ToUnicode(uint32_t value) {
  if (value < 128 || value > 159) return 0;
  return win1252Table[value - 128].code;
}
