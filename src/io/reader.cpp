// Byte sources and the character reader: decoding under the input encoding,
// line-end normalisation, tab expansion, line and column counting and
// pushback. Bad input is repaired or dropped with a warning, never fatal.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <new>
#include <utility>
#include <vector>

#include "config/options.h"
#include "engine/document.h"
#include "io/charsets.h"
#include "io/stream.h"
#include "lexer/scanner.h"
#include "report/report.h"
#include "util/chars.h"
#include "util/mem.h"

namespace vemo::engine {

namespace {

// ---- File source ---------------------------------------------------------

// Bytes are read from the file a block at a time. Pushed-back bytes are
// taken before the block; giving back the byte just taken only steps back.
// The rest of the input, when it has to be looked at as a whole, becomes
// one large block.
constexpr size_t FILE_BLOCK_SIZE = size_t(1) << 16;

struct FileSourceData {
  ByteBuffer block;  // the bytes read from the file and not yet taken
  FILE* file;
  std::vector<unsigned char> storage;  // holds the block's bytes
  unsigned char* bytes;                // pushed-back bytes, the most recent last
  int count;
  int capacity;
  // Set once a read has met the end of the file, as the stdio indicator
  // is: taking the last byte of a block does not yet tell the end.
  bool metEnd;
  // Blocks read ahead from a file that cannot be read again, each taken
  // (and freed) in turn once the block before it is used up.
  std::deque<std::vector<unsigned char>> spooled;
};

bool fillBlock(FileSourceData* src) {
  if (!src->spooled.empty()) {
    src->storage = std::move(src->spooled.front());
    src->spooled.pop_front();
    src->block.bytes = src->storage.data();
    src->block.size = src->storage.size();
    src->block.position = 0;
    return true;
  }
  if (src->metEnd) return false;
  if (src->storage.size() < FILE_BLOCK_SIZE) src->storage.resize(FILE_BLOCK_SIZE);
  const size_t n = std::fread(src->storage.data(), 1, FILE_BLOCK_SIZE, src->file);
  src->block.bytes = src->storage.data();
  src->block.size = n;
  src->block.position = 0;
  if (n == 0) src->metEnd = true;
  return n > 0;
}

int fileGetByte(void* data) {
  auto* src = static_cast<FileSourceData*>(data);
  if (src->count > 0) return src->bytes[--src->count];
  if (src->block.position >= src->block.size && !fillBlock(src)) return -1;
  return src->block.bytes[src->block.position++];
}

void fileUngetByte(int byte, void* data) {
  if (byte < 0) return;  // nothing to give back after the end
  auto* src = static_cast<FileSourceData*>(data);
  if (src->count == 0 && src->block.position > 0 &&
      src->block.bytes[src->block.position - 1] == byte) {
    --src->block.position;
    return;
  }
  if (src->count + 2 > src->capacity) {
    int grown = src->capacity ? src->capacity : 256;
    while (grown < src->count + 2) grown *= 2;
    src->bytes = static_cast<unsigned char*>(memRealloc(src->bytes, size_t(grown)));
    memZero(src->bytes + src->capacity, size_t(grown - src->capacity));
    src->capacity = grown;
  }
  src->bytes[src->count++] = static_cast<unsigned char>(byte);
}

int fileEndOfInput(void* data) {
  auto* src = static_cast<FileSourceData*>(data);
  return src->count == 0 && src->block.position >= src->block.size && src->spooled.empty() &&
         src->metEnd;
}

// ---- Memory source -------------------------------------------------------

int memoryGetByte(void* data) {
  auto* buf = static_cast<ByteBuffer*>(data);
  if (buf->position >= buf->size) return -1;
  return buf->bytes[buf->position++];
}

// The bytes are still there, so stepping back is enough.
void memoryUngetByte(int byte, void* data) {
  (void)byte;
  auto* buf = static_cast<ByteBuffer*>(data);
  if (buf->position > 0) --buf->position;
}

int memoryEndOfInput(void* data) {
  auto* buf = static_cast<ByteBuffer*>(data);
  return buf->position >= buf->size;
}

// ---- Reader helpers ------------------------------------------------------

CharReader* newReader(Document* doc, EncodingId encoding, int kind, InputSource source) {
  void* block = memAlloc(sizeof(CharReader));
  CharReader* r = new (block) CharReader{};
  r->pushbackCapacity = 5;
  r->pushback = static_cast<uint32_t*>(memAlloc(sizeof(uint32_t) * size_t(r->pushbackCapacity)));
  r->encoding = encoding;
  r->sourceKind = kind;
  r->source = source;
  r->doc = doc;
  return r;
}

// Reports name the place of the character being read, which the reporters
// take from the Scanner.
void syncScanner(CharReader* r) {
  if (r->doc && r->doc->scanner) {
    r->doc->scanner->line = r->line;
    r->doc->scanner->column = r->column;
  }
}

void reportChar(CharReader* r, MessageCode code, uint32_t value, bool discarded) {
  if (!r->doc) return;
  syncScanner(r);
  reportCharacterProblem(r->doc, code, value, discarded);
}

int tabSize(const CharReader* r) {
  return r->doc ? optionGetInt(r->doc, OPT_TAB_SIZE) : 8;
}

bool carriesShifts(int encoding) {
  return encoding == ENC_ISO2022 || encoding == ENC_RAW;
}

bool keepsEscape(const CharReader* r) {
  return carriesShifts(r->encoding) ||
         (r->doc && carriesShifts(optionGetInt(r->doc, OPT_OUTPUT_ENCODING)));
}

// What these encodings decode is final: bytes and byte pairs, or the code
// points of UTF-8.
bool isDecodedWhole(EncodingId encoding) {
  if (!isEncodingId(encoding)) return false;
  const EncodingDef& row = encodingTable[encoding];
  return row.byteCarrying || row.family == FAMILY_UTF8;
}

bool isUtf16(EncodingId encoding) {
  return isEncodingId(encoding) && encodingTable[encoding].family == FAMILY_UTF16;
}

// Tracks ISO-2022 escape sequences; bytes of a two-byte set come back with
// bit 7 set so that the rest of the engine can tell them from ASCII.
uint32_t trackIso2022(CharReader* r, uint32_t byte) {
  if (byte == 27) {
    r->iso2022State = 1;
    return byte;
  }
  switch (r->iso2022State) {
    case 1:
      r->iso2022State = byte == '$' ? 2 : byte == '(' ? 4 : 0;
      break;
    case 2:
      r->iso2022State = byte == '(' ? 3 : 5;
      break;
    case 3:
      r->iso2022State = 5;
      break;
    case 4:
      r->iso2022State = 0;
      break;
    case 5:
      return byte | 0x80;
    default:
      break;
  }
  return byte;
}

// One character's worth of bytes under the reader's encoding.
uint32_t decodeFromSource(CharReader* r) {
  InputSource* s = &r->source;
  if (s->endOfInput(s->data)) return END_OF_INPUT;
  int first = s->getByte(s->data);
  if (first < 0) return END_OF_INPUT;
  uint32_t b = uint32_t(first);

  switch (static_cast<EncodingId>(r->encoding)) {
    case ENC_RAW:
    case ENC_ASCII:
    case ENC_LATIN0:
    case ENC_LATIN1:
    case ENC_MAC:
    case ENC_WIN1252:
    case ENC_IBM858:
      return b;  // mapped, where the code page needs it, by readCharOnce
    case ENC_ISO2022:
      return trackIso2022(r, b);
    case ENC_UTF16LE: {
      int second = s->getByte(s->data);
      if (second < 0) return END_OF_INPUT;
      return b + uint32_t(second) * 256;
    }
    case ENC_UTF16BE:
    case ENC_UTF16: {
      int second = s->getByte(s->data);
      if (second < 0) return END_OF_INPUT;
      return b * 256 + uint32_t(second);
    }
    case ENC_UTF8: {
      uint32_t ch = 0;
      int count = 0;
      if (decodeUtf8FromSource(b, s, &ch, &count)) return ch;
      reportChar(r, MSG_INVALID_UTF8, ch, false);
      return REPLACEMENT_CHARACTER;
    }
    case ENC_BIG5:
    case ENC_SHIFTJIS: {
      if (b < 128) return b;
      if (r->encoding == ENC_SHIFTJIS && b >= 161 && b <= 223) return b;  // half-width katakana
      int trail = s->getByte(s->data);
      if (trail < 0) return END_OF_INPUT;
      return b * 256 + uint32_t(trail);
    }
  }
  return b;  // an identifier outside the table reads bytes as they are
}

// A value decoded ahead of time is taken before the source.
uint32_t decodeNext(CharReader* r) {
  if (r->hasLookahead) {
    r->hasLookahead = false;
    return r->lookahead;
  }
  return decodeFromSource(r);
}

void keepForNextRead(CharReader* r, uint32_t c) {
  if (c == END_OF_INPUT) return;
  r->hasLookahead = true;
  r->lookahead = c;
}

uint32_t mapThroughTable(const std::array<ByteMapping, 128>& table, uint32_t c) {
  return (c >= 128 && c <= 255) ? table[c - 128].code : c;
}

uint32_t mapLatin0(uint32_t c) {
  for (const ByteMapping& m : latin0Differences)
    if (m.byte == c) return m.code;
  return c;
}

// Printable ASCII reads as itself under these encodings (ISO-2022 only
// outside an escape sequence and a two-byte set).
bool readsAsciiAsItself(const CharReader* r) {
  switch (static_cast<EncodingId>(r->encoding)) {
    case ENC_RAW:
    case ENC_ASCII:
    case ENC_LATIN0:
    case ENC_LATIN1:
    case ENC_UTF8:
    case ENC_MAC:
    case ENC_WIN1252:
    case ENC_IBM858:
    case ENC_BIG5:
    case ENC_SHIFTJIS:
      return true;
    case ENC_ISO2022:
      return r->iso2022State == 0;
    case ENC_UTF16LE:
    case ENC_UTF16BE:
    case ENC_UTF16:
      return false;
  }
  return false;
}

void updateWindow(CharReader* r) {
  r->window = nullptr;
  if (!r->source.data || r->pushbackCount > 0 || r->pendingTabSpaces > 0 || r->hasLookahead ||
      !readsAsciiAsItself(r))
    return;
  if (r->sourceKind == SOURCE_MEMORY) {
    r->window = static_cast<ByteBuffer*>(r->source.data);
  } else {
    auto* src = static_cast<FileSourceData*>(r->source.data);
    if (src->count == 0) r->window = &src->block;
  }
}

uint32_t readCharOnce(CharReader* r);
EncodingId readByteOrderMarkOnce(CharReader* r);

}  // namespace

// ---- Sources -------------------------------------------------------------

InputSource makeFileSource(FILE* file) {
  auto* data = new (memAlloc(sizeof(FileSourceData)))
      FileSourceData{{}, file, {}, nullptr, 0, 0, file && feof_unlocked(file) != 0, {}};
  InputSource s;
  s.data = data;
  s.getByte = fileGetByte;
  s.ungetByte = fileUngetByte;
  s.endOfInput = fileEndOfInput;
  return s;
}

void releaseFileSource(InputSource* source, bool closeFile) {
  if (!source || !source->data) return;
  auto* data = static_cast<FileSourceData*>(source->data);
  if (closeFile && data->file) std::fclose(data->file);
  memFree(data->bytes);
  data->~FileSourceData();
  memFree(data);
  source->data = nullptr;
}

InputSource makeMemorySource(ByteBuffer* buffer) {
  InputSource s;
  s.data = buffer;
  s.getByte = memoryGetByte;
  s.ungetByte = memoryUngetByte;
  s.endOfInput = memoryEndOfInput;
  return s;
}

// ---- Reader --------------------------------------------------------------

CharReader* makeFileReader(Document* doc, FILE* file, EncodingId encoding) {
  return newReader(doc, encoding, SOURCE_FILE, makeFileSource(file));
}

CharReader* makeMemoryReader(Document* doc, ByteBuffer* buffer, EncodingId encoding) {
  return newReader(doc, encoding, SOURCE_MEMORY, makeMemorySource(buffer));
}

void releaseReader(CharReader* reader) {
  if (!reader) return;
  if (reader->sourceKind == SOURCE_FILE) releaseFileSource(&reader->source, false);
  memFree(reader->pushback);
  memFree(reader);
}

uint32_t readCharSlow(CharReader* r) {
  if (!r) return END_OF_INPUT;
  // Taken from the block without the general rules, which give the same: a
  // line end, and under UTF-8 a well-formed sequence the block holds whole.
  if (ByteBuffer* w = r->window; w && w->position < w->size) {
    const unsigned char* p = w->bytes + w->position;
    if (*p == '\n') {
      ++w->position;
      r->previousColumn = r->column;
      ++r->line;
      r->column = 1;
      return '\n';
    }
    uint32_t c = 0;
    if (r->encoding == ENC_UTF8) {
      // U+0080 to U+009F take the general rules' Windows-1252 reading.
      if (const int length = decodeUtf8InBlock(p, w->size - w->position, &c); length && c > 159) {
        w->position += size_t(length);
        r->previousColumn = r->column++;
        return c;
      }
    }
  }
  const uint32_t c = readCharOnce(r);
  updateWindow(r);
  return c;
}

namespace {
uint32_t readCharOnce(CharReader* r) {
  if (r->pushbackCount > 0) {
    uint32_t c = r->pushback[--r->pushbackCount];
    if (r->pushbackCount == 0) r->pushbackActive = false;
    // Kept as for a fresh read, so that giving this character back again
    // restores the column it had.
    r->previousColumn = r->column;
    if (c == '\n') {
      ++r->line;
      r->column = 1;
    } else {
      ++r->column;
    }
    return c;
  }

  r->previousColumn = r->column;
  if (r->pendingTabSpaces > 0) {
    --r->pendingTabSpaces;
    ++r->column;
    return ' ';
  }

  for (;;) {
    uint32_t c = decodeNext(r);
    if (c == END_OF_INPUT) return END_OF_INPUT;

    if (c == '\n' || c == '\r') {
      if (c == '\r') {
        // CR LF and a lone CR are both one line end. The character after a
        // lone CR waits for the next read, where it still gets every rule
        // below: a second CR is another line end, a tab is expanded.
        uint32_t next = decodeNext(r);
        if (next != '\n') keepForNextRead(r, next);
      }
      ++r->line;
      r->column = 1;
      return '\n';
    }
    if (c == '\t') {
      int t = tabSize(r);
      r->pendingTabSpaces = t > 0 ? t - ((r->column - 1) % t) - 1 : 0;
      ++r->column;
      return ' ';
    }
    // ISO-2022 shifts take no column. Where neither the input nor the output
    // carries such shifts, the escape is a control character like the rest:
    // printed, it would be dropped, and white space beside it would read
    // differently the next time.
    if (c == 27 && keepsEscape(r)) return c;
    if (c < 32) continue;  // other control characters are dropped silently

    // U+0080 to U+009F in UTF-8 are read as Windows-1252, as in UTF-16 and
    // as their references are: printed, they could only come back as those.
    const bool c1InUtf8 = r->encoding == ENC_UTF8 && c >= 128 && c <= 159;
    if (isDecodedWhole(r->encoding) && !c1InUtf8) {
      ++r->column;
      return c;
    }

    if (isUtf16(r->encoding) && c >= 0xD800 && c <= 0xDBFF) {
      uint32_t low = decodeNext(r);
      if (low == END_OF_INPUT) {
        reportChar(r, MSG_INVALID_UTF16, 0, true);
        return END_OF_INPUT;
      }
      if (low >= 0xDC00 && low <= 0xDFFF) {
        uint32_t pair = 0x10000 + (c - 0xD800) * 1024 + (low - 0xDC00);
        if (pair < 0x10000 || (pair & 0xFFFF) == 0xFFFE || (pair & 0xFFFF) == 0xFFFF) {
          reportChar(r, MSG_INVALID_UTF16, 0, true);
          continue;
        }
        c = pair;
      } else {
        // The partner is a character in its own right: drop only the lone
        // high surrogate and read the partner next.
        reportChar(r, MSG_INVALID_UTF16, 0, true);
        keepForNextRead(r, low);
        continue;
      }
    }

    if (r->encoding == ENC_LATIN0)
      c = mapLatin0(c);
    else if (r->encoding == ENC_MAC)
      c = mapThroughTable(macRomanTable, c);
    else if (r->encoding == ENC_IBM858)
      c = mapThroughTable(ibm858Table, c);

    if (c >= 128 && c <= 159) {
      syncScanner(r);
      uint32_t mapped = win1252ToUnicode(c);
      if (r->encoding == ENC_WIN1252 || r->encoding == ENC_MAC) {
        if (!mapped) reportChar(r, MSG_INVALID_SGML_CHARS, c, true);
      } else {
        reportChar(r, MSG_INVALID_XML_CHARS, c, mapped == 0);
      }
      c = mapped;
    }
    if (c == 0) continue;

    ++r->column;
    return c;
  }
}
}  // namespace

void ungetChar(uint32_t c, CharReader* r) {
  if (!r || c == END_OF_INPUT) return;
  if (r->pushbackCount + 1 >= r->pushbackCapacity) {
    // Doubling keeps long pushbacks (raw content ends, CDATA) linear.
    r->pushbackCapacity = r->pushbackCapacity > 0 ? r->pushbackCapacity * 2 : 5;
    r->pushback = static_cast<uint32_t*>(
        memRealloc(r->pushback, sizeof(uint32_t) * size_t(r->pushbackCapacity)));
  }
  r->pushback[r->pushbackCount++] = c;
  r->pushbackActive = true;
  r->window = nullptr;
  if (c == '\n') --r->line;
  r->column = r->previousColumn;
  // The character before took one column (a line end is given back only
  // as the last one read), so a chain of give-backs steps back one each.
  r->previousColumn = r->column - 1;
}

// Nothing is left when no character is pushed back or owed and the source
// is exhausted.
bool atEndOfInputSlow(CharReader* r) {
  if (!r) return true;
  if (r->pushbackCount > 0 || r->hasLookahead || r->pendingTabSpaces > 0) return false;
  return r->source.endOfInput(r->source.data) != 0;
}

EncodingId readByteOrderMark(CharReader* r) {
  // Bytes are taken and given back below the character level.
  if (r) r->window = nullptr;
  const EncodingId found = readByteOrderMarkOnce(r);
  if (r) updateWindow(r);
  return found;
}

namespace {
EncodingId readByteOrderMarkOnce(CharReader* r) {
  if (!r) return ENC_UNKNOWN;
  InputSource* s = &r->source;
  int b1 = s->getByte(s->data);
  if (b1 < 0) return ENC_UNKNOWN;
  int b2 = s->getByte(s->data);
  if (b2 < 0) {
    s->ungetByte(b1, s->data);
    return ENC_UNKNOWN;
  }

  EncodingId found = ENC_UNKNOWN;
  if (b1 == 0xFE && b2 == 0xFF) {
    found = ENC_UTF16BE;
  } else if (b1 == 0xFF && b2 == 0xFE) {
    found = ENC_UTF16LE;
  } else {
    int b3 = s->getByte(s->data);
    if (b3 < 0) {
      s->ungetByte(b2, s->data);
      s->ungetByte(b1, s->data);
      return ENC_UNKNOWN;
    }
    if (b1 == 0xEF && b2 == 0xBB && b3 == 0xBF) {
      found = ENC_UTF8;
    } else {
      s->ungetByte(b3, s->data);
      s->ungetByte(b2, s->data);
      s->ungetByte(b1, s->data);
      return ENC_UNKNOWN;
    }
  }

  bool agrees = false;
  switch (found) {
    case ENC_UTF16BE:
      agrees = r->encoding == ENC_UTF16 || r->encoding == ENC_UTF16BE;
      break;
    case ENC_UTF16LE:
      agrees = r->encoding == ENC_UTF16 || r->encoding == ENC_UTF16LE;
      break;
    default:
      agrees = r->encoding == ENC_UTF8;
      break;
  }
  if (r->doc) {
    if (!agrees) {
      syncScanner(r);
      reportEncodingMismatch(r->doc, MSG_ENCODING_MISMATCH, found);
    }
    r->doc->inputHadByteOrderMark = true;
  }
  return found;
}
}  // namespace

bool peekRestOfInput(CharReader* r, const unsigned char** bytes, size_t* size) {
  if (!r || !r->source.data || r->hasLookahead || r->pushbackCount > 0) return false;
  if (r->sourceKind == SOURCE_MEMORY) {
    auto* buf = static_cast<ByteBuffer*>(r->source.data);
    *bytes = buf->bytes + buf->position;
    *size = buf->size - buf->position;
    return true;
  }
  auto* src = static_cast<FileSourceData*>(r->source.data);
  std::vector<unsigned char> rest;
  while (src->count > 0) rest.push_back(src->bytes[--src->count]);
  rest.insert(rest.end(), src->block.bytes + src->block.position,
              src->block.bytes + src->block.size);
  if (!src->metEnd) {
    unsigned char chunk[1 << 16];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, src->file)) > 0;)
      rest.insert(rest.end(), chunk, chunk + n);
    src->metEnd = true;
  }
  src->storage = std::move(rest);
  src->block.bytes = src->storage.data();
  src->block.size = src->storage.size();
  src->block.position = 0;
  updateWindow(r);
  *bytes = src->block.bytes;
  *size = src->block.size;
  return true;
}

bool scanRestOfInput(CharReader* r, ByteVisitor visit, void* context) {
  if (!r || !r->source.data || r->hasLookahead || r->pushbackCount > 0) return false;
  if (r->sourceKind == SOURCE_MEMORY) {
    auto* buf = static_cast<ByteBuffer*>(r->source.data);
    visit(context, buf->bytes + buf->position, buf->size - buf->position);
    return true;
  }
  auto* src = static_cast<FileSourceData*>(r->source.data);
  // A seek to where the file stands proves that it can come back here.
  const bool more = !src->metEnd;
  const off_t here = more && src->spooled.empty() ? ftello(src->file) : -1;
  const bool rereadable = here >= 0 && fseeko(src->file, here, SEEK_SET) == 0;
  std::vector<unsigned char> given(src->bytes, src->bytes + src->count);
  std::reverse(given.begin(), given.end());  // the most recent is taken first
  if (!given.empty() && !visit(context, given.data(), given.size())) return true;
  if (src->block.position < src->block.size &&
      !visit(context, src->block.bytes + src->block.position,
             src->block.size - src->block.position))
    return true;
  for (const std::vector<unsigned char>& block : src->spooled)
    if (!visit(context, block.data(), block.size())) return true;
  if (!more) return true;
  if (!rereadable) {
    // What is read here cannot be read again: it is kept a block at a time
    // for the reader, which frees each block as it goes, so the input is
    // never held whole beside the document made from it.
    for (;;) {
      std::vector<unsigned char> block(FILE_BLOCK_SIZE);
      const size_t n = std::fread(block.data(), 1, block.size(), src->file);
      if (n == 0) {
        src->metEnd = true;
        return true;
      }
      block.resize(n);
      src->spooled.push_back(std::move(block));
      if (!visit(context, src->spooled.back().data(), n)) return true;
    }
  }
  std::vector<unsigned char> chunk(FILE_BLOCK_SIZE);
  for (size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), src->file)) > 0;)
    if (!visit(context, chunk.data(), n)) break;
  if (fseeko(src->file, here, SEEK_SET) != 0) fatalError("Cannot read the input again!");
  return true;
}

EncodingId readerEncoding(const CharReader* reader) {
  return reader->encoding;
}
void setReaderEncoding(CharReader* reader, EncodingId encoding) {
  reader->encoding = encoding;
  updateWindow(reader);
}
}  // namespace vemo::engine
