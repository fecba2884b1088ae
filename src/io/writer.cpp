// The character writer: newline conversion and encoding of each character
// into bytes for the sink. Characters the encoding cannot carry are left out
// without a word; choosing escapes for them is the printer's business.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "io/charsets.h"
#include "io/stream.h"
#include "util/chars.h"
#include "util/mem.h"

namespace vemo::engine {

namespace {

void filePutByte(uint32_t byte, void* data) {
  putc_unlocked(static_cast<int>(byte & 0xFF), static_cast<FILE*>(data));
}

// Standard error is unbuffered, so a byte at a time would be a system call
// each. Each thread gathers its message bytes and hands a whole line (or a
// full buffer) to the stream at once, under the stream's own lock, since
// documents in different threads may share the standard-error writer.
struct PendingLine {
  FILE* file = nullptr;
  size_t size = 0;
  char bytes[512];
  void flush() {
    if (size) std::fwrite(bytes, 1, size, file);
    size = 0;
  }
  ~PendingLine() { flush(); }
};
thread_local PendingLine pendingLine;

void lockedPutByte(uint32_t byte, void* data) {
  PendingLine& line = pendingLine;
  if (line.file != data) line.flush();
  line.file = static_cast<FILE*>(data);
  line.bytes[line.size++] = static_cast<char>(byte & 0xFF);
  if (byte == '\n' || line.size == sizeof line.bytes) line.flush();
}

constexpr size_t BLOCK_SIZE = 32 * 1024;

void passBlock(CharWriter* w) {
  if (w->blockUsed > 0) std::fwrite(w->block, 1, w->blockUsed, w->blockFile);
  w->blockUsed = 0;
}

void blockPutByte(uint32_t byte, void* data) {
  auto* w = static_cast<CharWriter*>(data);
  if (w->blockUsed == w->blockSize) passBlock(w);
  w->block[w->blockUsed++] = static_cast<char>(byte & 0xFF);
}

void putByte(CharWriter* w, uint32_t byte) {
  w->sink.putByte(byte, w->sink.data);
}

// The byte 128 + i of the first table row holding c; false when none does.
template <size_t N>
bool findInTable(const std::array<ByteMapping, N>& table, uint32_t c, uint32_t* byte) {
  for (const ByteMapping& m : table) {
    if (m.code == c) {
      *byte = m.byte;
      return true;
    }
  }
  return false;
}

// ISO-8859-15 has no place for characters above U+00FF other than its eight
// replacements, nor for the eight Latin-1 characters those replaced; writing
// their low 8 bits would put a different character in the output, so they
// are left out like any character an 8-bit table lacks.
bool latin0Byte(uint32_t c, uint32_t* byte) {
  for (const ByteMapping& m : latin0Differences) {
    if (m.code == c) {
      *byte = m.byte;
      return true;
    }
    if (m.byte == c) return false;
  }
  if (c > 0xFF) return false;
  *byte = c;
  return true;
}

// Mirrors the reader's tracker so that the high bit it adds to two-byte
// characters is taken off again.
void putIso2022(CharWriter* w, uint32_t c) {
  if (c == 27) {
    w->iso2022State = 1;
    putByte(w, c);
    return;
  }
  switch (w->iso2022State) {
    case 1:
      w->iso2022State = c == '$' ? 2 : c == '(' ? 4 : 0;
      break;
    case 2:
      w->iso2022State = c == '(' ? 3 : 5;
      break;
    case 3:
      w->iso2022State = 5;
      break;
    case 4:
      w->iso2022State = 0;
      break;
    case 5:
      c &= 0x7F;
      break;
    default:
      break;
  }
  putByte(w, c);
}

void putUtf16Unit(CharWriter* w, uint32_t unit) {
  if (w->encoding == ENC_UTF16LE) {
    putByte(w, unit & 0xFF);
    putByte(w, (unit >> 8) & 0xFF);
  } else {
    putByte(w, (unit >> 8) & 0xFF);
    putByte(w, unit & 0xFF);
  }
}

void putUtf16(CharWriter* w, uint32_t c) {
  if (c >= 0x110000) return;
  if (c > 0xFFFF) {
    if ((c & 0xFFFF) == 0xFFFE || (c & 0xFFFF) == 0xFFFF) return;
    putUtf16Unit(w, 0xD800 + ((c - 0x10000) >> 10));
    putUtf16Unit(w, 0xDC00 + (c & 0x3FF));
    return;
  }
  putUtf16Unit(w, c);
}

void encodeChar(CharWriter* w, uint32_t c) {
  uint32_t byte = 0;
  switch (w->encoding) {
    case ENC_RAW:
      putByte(w, c);
      return;
    case ENC_ASCII:
    case ENC_LATIN1:
      // Above U+00FF the low 8 bits would be another character (a control
      // one, often): such a character is left out, as the tables do.
      if (c <= 0xFF) putByte(w, c);
      return;
    case ENC_LATIN0:
      if (latin0Byte(c, &byte)) putByte(w, byte);
      break;
    case ENC_UTF8: {
      int count = 0;
      encodeUtf8ToSink(c, nullptr, &w->sink, &count);
      break;
    }
    case ENC_ISO2022:
      putIso2022(w, c);
      break;
    case ENC_MAC:
      if (c < 128)
        putByte(w, c);
      else if (findInTable(macRomanTable, c, &byte))
        putByte(w, byte);
      break;
    case ENC_WIN1252:
      if (c < 128 || (c >= 160 && c <= 255))
        putByte(w, c);
      else if (findInTable(win1252Table, c, &byte))
        putByte(w, byte);
      break;
    case ENC_IBM858:
      if (c < 128)
        putByte(w, c);
      else if (findInTable(ibm858Table, c, &byte))
        putByte(w, byte);
      break;
    case ENC_UTF16LE:
    case ENC_UTF16BE:
    case ENC_UTF16:
      putUtf16(w, c);
      break;
    case ENC_BIG5:
    case ENC_SHIFTJIS:
      if (c < 128 || (w->encoding == ENC_SHIFTJIS && c >= 161 && c <= 223)) {
        putByte(w, c);
      } else {
        putByte(w, (c >> 8) & 0xFF);
        putByte(w, c & 0xFF);
      }
      break;
  }
  if (!isEncodingId(w->encoding)) putByte(w, c);  // outside the table: as a byte
}

// Printable ASCII is written as itself by these encodings, with no state.
bool writesAsciiAsItself(EncodingId encoding) {
  switch (encoding) {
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
    case ENC_ISO2022:  // a shift may be in force
    case ENC_UTF16LE:
    case ENC_UTF16BE:
    case ENC_UTF16:
      return false;
  }
  return false;
}

bool isStandardStream(FILE* file) {
  return file == stdout || file == stderr || file == stdin;
}

}  // namespace

CharWriter* makeFileWriter(FILE* file, EncodingId encoding, int newline) {
  void* block = memAlloc(sizeof(CharWriter));
  CharWriter* w = new (block) CharWriter{};
  w->encoding = encoding;
  w->iso2022State = 0;
  w->newlineMode = newline;
  w->sink.data = file;
  w->sink.putByte = filePutByte;
  if (file && writesAsciiAsItself(encoding)) w->directFile = file;
  return w;
}

CharWriter* standardErrorWriter() {
  // Bound once, on first use, whichever thread gets there first.
  static CharWriter stderrWriter = [] {
    CharWriter w;
    w.encoding = ENC_ASCII;
    w.iso2022State = 0;
    // Message lines end the way the platform's text does, like the
    // driver's own lines written through stdio.
#ifdef _WIN32
    w.newlineMode = NL_CRLF;
#else
    w.newlineMode = NL_LF;
#endif
    w.sink.data = stderr;
    w.sink.putByte = lockedPutByte;
    return w;
  }();
  return &stderrWriter;
}

void beginBlockWrites(CharWriter* w) {
  if (!w || w->block || w->sink.putByte != filePutByte || !w->sink.data) return;
  w->block = static_cast<char*>(memAlloc(BLOCK_SIZE));
  w->blockUsed = 0;
  w->blockSize = BLOCK_SIZE;
  w->blockFile = static_cast<FILE*>(w->sink.data);
  w->sink.data = w;
  w->sink.putByte = blockPutByte;
}

void endBlockWrites(CharWriter* w) {
  if (!w || !w->block) return;
  passBlock(w);
  memFree(w->block);
  w->block = nullptr;
  w->blockSize = 0;
  w->sink.data = w->blockFile;
  w->sink.putByte = filePutByte;
  w->blockFile = nullptr;
}

char* blockRoom(CharWriter* w, size_t count) {
  if (!w || !w->block || count > w->blockSize / 2) return nullptr;
  if (w->blockSize - w->blockUsed < count) passBlock(w);
  return w->block + w->blockUsed;
}

// Standard output may be written again by the next document, so a writer on
// a standard stream is flushed instead of closed.
void releaseWriter(CharWriter* writer) {
  if (!writer) return;
  if (writer == standardErrorWriter()) {
    pendingLine.flush();
    return;
  }
  endBlockWrites(writer);
  FILE* file = static_cast<FILE*>(writer->sink.data);
  if (file) {
    if (isStandardStream(file))
      std::fflush(file);
    else
      std::fclose(file);
  }
  memFree(writer);
}

void freeWriter(CharWriter* writer) {
  if (!writer || writer == standardErrorWriter()) return;
  endBlockWrites(writer);
  memFree(writer);
}

void writeCharSlow(uint32_t c, CharWriter* w) {
  if (!w || !w->sink.putByte) return;
  if (c == '\n') {
    if (w->newlineMode == NL_CRLF)
      encodeChar(w, '\r');
    else if (w->newlineMode == NL_CR)
      c = '\r';
  }
  encodeChar(w, c);
}

void writePrintableAscii(CharWriter* w, const char* bytes, size_t count) {
  if (!w || count == 0) return;
  if (w->directFile) {
    if (char* room = blockRoom(w, count)) {
      std::memcpy(room, bytes, count);
      w->blockUsed += count;
    } else {
      passOnPendingBytes(w);
      std::fwrite(bytes, 1, count, w->directFile);
    }
    return;
  }
  if (w->sink.putByte == lockedPutByte && writesAsciiAsItself(w->encoding)) {
    // What lockedPutByte does a byte at a time; none of these ends a line.
    PendingLine& line = pendingLine;
    if (line.file != w->sink.data) line.flush();
    line.file = static_cast<FILE*>(w->sink.data);
    while (count > 0) {
      const size_t n = std::min(count, sizeof line.bytes - line.size);
      std::memcpy(line.bytes + line.size, bytes, n);
      line.size += n;
      bytes += n;
      count -= n;
      if (line.size == sizeof line.bytes) line.flush();
    }
    return;
  }
  if (!w->sink.putByte) return;
  if (writesAsciiAsItself(w->encoding)) {
    // What the encoder would hand the sink: the bytes themselves (none of
    // them is a line end).
    if (w->sink.putBytes) {
      w->sink.putBytes(bytes, count, w->sink.data);
      return;
    }
    for (size_t i = 0; i < count; ++i)
      w->sink.putByte(static_cast<unsigned char>(bytes[i]), w->sink.data);
    return;
  }
  for (size_t i = 0; i < count; ++i) writeCharSlow(static_cast<unsigned char>(bytes[i]), w);
}

void writeByteOrderMark(CharWriter* w) {
  if (!w || !isEncodingId(w->encoding)) return;
  const EncodingFamily family = encodingTable[w->encoding].family;
  if (family == FAMILY_UTF8 || family == FAMILY_UTF16) writeChar(BYTE_ORDER_MARK, w);
}

void passOnPendingBytes(CharWriter* w) {
  if (w && w == standardErrorWriter()) pendingLine.flush();
  if (w && w->block) passBlock(w);
}

void flushWriter(CharWriter* w) {
  if (w == standardErrorWriter()) pendingLine.flush();
  if (w && w->block) {
    passBlock(w);
    std::fflush(w->blockFile);
    return;
  }
  if (w && w->sink.data) std::fflush(static_cast<FILE*>(w->sink.data));
}
}  // namespace vemo::engine
