#pragma once
// Character readers and writers: every character the engine reads or writes
// passes through one of these. Character values are 32-bit; END_OF_INPUT
// (all bits set) ends a stream.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "io/encodings.h"

namespace vemo::engine {

struct Document;

constexpr uint32_t END_OF_INPUT = 0xFFFFFFFFu;

enum NewlineMode : int { NL_LF = 0, NL_CRLF = 1, NL_CR = 2 };

// A block of bytes read as input (used to parse option values from text).
// The caller owns the bytes; the reader only moves `position`.
struct ByteBuffer {
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  size_t capacity = 0;
  size_t position = 0;
};

// A byte source: get-byte returns 0..255 or -1 at the end; unget-byte takes
// one byte back so that the next get-byte returns it; end-of-input is
// non-zero when nothing more can be read.
struct InputSource {
  void* data = nullptr;
  int (*getByte)(void* data) = nullptr;
  void (*ungetByte)(int byte, void* data) = nullptr;
  int (*endOfInput)(void* data) = nullptr;
};

enum SourceKind : int { SOURCE_FILE = 0, SOURCE_MEMORY = 1 };

struct CharReader {
  int iso2022State = 0;         // escape-sequence tracker, 0..5
  bool pushbackActive = false;  // while pushed-back characters wait
  uint32_t* pushback = nullptr;
  int pushbackCount = 0;
  int pushbackCapacity = 0;
  int pendingTabSpaces = 0;  // spaces still owed from the last tab
  int previousColumn = 1;    // restored by ungetChar
  int column = 1;            // column of the next character
  int line = 1;
  EncodingId encoding = ENC_ASCII;
  int sourceKind = SOURCE_FILE;
  InputSource source;
  Document* doc = nullptr;
  // A character decoded ahead of time (after a CR, or the partner unit of a
  // broken UTF-16 pair) that still has to go through the normal rules.
  bool hasLookahead = false;
  uint32_t lookahead = 0;
  // The source's bytes that readChar may take directly: set only while no
  // character or byte waits ahead of them and the encoding reads printable
  // ASCII as itself, so the common character costs no call.
  ByteBuffer* window = nullptr;
};

// Readers. The file is borrowed: releasing the reader frees the file source
// record and its byte pushback, but leaves the file open.
CharReader* makeFileReader(Document* doc, FILE* file, EncodingId encoding);
CharReader* makeMemoryReader(Document* doc, ByteBuffer* buffer, EncodingId encoding);
void releaseReader(CharReader* reader);
uint32_t readCharSlow(CharReader* reader);
inline uint32_t readChar(CharReader* reader) {
  if (reader && reader->window) {
    ByteBuffer* w = reader->window;
    if (w->position < w->size) {
      const uint32_t c = w->bytes[w->position];
      if (c - 32u < 95u) {  // printable ASCII: no line end, tab or mapping
        ++w->position;
        reader->previousColumn = reader->column++;
        return c;
      }
    }
  }
  return readCharSlow(reader);
}
void ungetChar(uint32_t c, CharReader* reader);  // END_OF_INPUT is ignored
// As ungetChar, but a printable ASCII character that is the byte just
// before the window's position is given back by stepping back over it: it
// is read again from there, with the columns ungetChar leaves, and the
// window stays open. What is read next is the same either way.
inline void giveBackChar(uint32_t c, CharReader* reader) {
  if (reader && reader->window && c - 32u < 95u) {
    ByteBuffer* w = reader->window;
    if (w->position > 0 && w->position <= w->size && w->bytes[w->position - 1] == c) {
      --w->position;
      reader->column = reader->previousColumn;
      reader->previousColumn = reader->column - 1;
      return;
    }
  }
  ungetChar(c, reader);
}
bool atEndOfInputSlow(CharReader* reader);
inline bool atEndOfInput(CharReader* reader) {
  // Bytes left in the window: nothing waits before them, and they are input.
  if (reader && reader->window && reader->window->position < reader->window->size) return false;
  return atEndOfInputSlow(reader);
}
EncodingId readByteOrderMark(CharReader* reader);  // utf8, utf16le, utf16be or ENC_UNKNOWN
// The input's bytes not yet read, all of them, without consuming them (a
// file's are read ahead into memory); false once characters are pending.
// The pointer holds until the next read.
bool peekRestOfInput(CharReader* reader, const unsigned char** bytes, size_t* size);
// Hands the input's bytes not yet read to `visit`, in order and in pieces,
// without consuming them; `visit` returns false to stop. A file that can be
// read again from here is read ahead a block at a time and never held whole
// (others as by peekRestOfInput). False, with no visit, once characters are
// pending.
using ByteVisitor = bool (*)(void* context, const unsigned char* bytes, size_t size);
bool scanRestOfInput(CharReader* reader, ByteVisitor visit, void* context);
EncodingId readerEncoding(const CharReader* reader);
void setReaderEncoding(CharReader* reader, EncodingId encoding);
inline int readerLine(const CharReader* reader) {
  return reader->line;
}
inline int readerColumn(const CharReader* reader) {
  return reader->column;
}

// Byte sources on their own, for callers that read bytes directly.
// releaseFileSource closes the file only when asked to.
InputSource makeFileSource(FILE* file);
void releaseFileSource(InputSource* source, bool closeFile);
InputSource makeMemorySource(ByteBuffer* buffer);

// Encoding names: null when the id has none.
const char* encodingCharsetName(EncodingId encoding);
const char* encodingOptionName(EncodingId encoding);
EncodingId encodingIdFromOptionName(const char* name);   // ENC_UNKNOWN when unknown; any case
EncodingId encodingIdFromCharsetName(const char* name);  // ENC_UNKNOWN when unknown; any case

// The encoding a charset name denotes (IANA names and common aliases, any
// case); ENC_UNKNOWN for a name that names no encoding the reader knows.
EncodingId encodingIdFromDeclaredName(const char* name);
// For input whose encoding nobody chose: the encoding named by an XML
// declaration's encoding, else by a meta charset in the first markup, else
// UTF-8 when every byte sequence is well-formed UTF-8 and one is longer than
// a byte; ENC_UNKNOWN when nothing decides (also for a declared name that names no
// known encoding). The ...OfBytes form looks at bytes in memory; the reader
// form reads the rest of the input and gives every byte back to its source.
EncodingId detectEncodingOfBytes(const unsigned char* bytes, size_t size);
EncodingId detectDocumentEncoding(CharReader* reader);

// Under raw, ISO-2022 and Shift_JIS input a reference may stand for a value
// that the reader also returns for a byte of the input (such as 0xE9, which
// is a byte of a UTF-8 sequence under raw input). The Scanner keeps such a
// character as REFERENCE_MARK + c, so that output in a byte encoding can
// still tell it from a byte and write it as a reference.
constexpr uint32_t REFERENCE_MARK = 0xF0000;
uint32_t markReferenceChar(EncodingId inputEncoding, uint32_t c);
// True, with the character the reference stood for, for a marked value.
// The printer asks this for every character; nearly all are below the mark.
bool unmarkMarkedChar(EncodingId inputEncoding, uint32_t c, uint32_t* original);
inline bool unmarkReferenceChar(EncodingId inputEncoding, uint32_t c, uint32_t* original) {
  return c >= REFERENCE_MARK && unmarkMarkedChar(inputEncoding, c, original);
}

// Windows-1252 meaning of a value 128..159: the Unicode character, or 0 for
// the five undefined codes (and for values outside 128..159).
uint32_t win1252ToUnicode(uint32_t value);

// UTF-8 helpers shared by the whole engine.
// Decodes one character at p (NUL-terminated); stores U+FFFD for a malformed
// sequence. Returns the bytes consumed beyond the first.
int decodeUtf8Char(const unsigned char* p, uint32_t* ch);
// Decodes one character whose lead byte `first` has already been taken from
// the source. On success *ch is the character; on failure it is the value
// gathered so far. *count gets the bytes consumed, the lead byte included.
bool decodeUtf8FromSource(uint32_t first, InputSource* source, uint32_t* ch, int* count);
// The length of the multi-byte sequence at p when it is well-formed (as
// decodeUtf8FromSource judges it) and lies whole within `left` bytes, with
// its value in *ch; 0 otherwise, for the full decoder to handle.
inline int decodeUtf8InBlock(const unsigned char* p, size_t left, uint32_t* ch) {
  const uint32_t lead = p[0];
  if (lead < 0xC2 || lead > 0xF4) return 0;  // ASCII, continuation, overlong or too high
  const int length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (left < size_t(length)) return 0;
  uint32_t value = lead & (0x7Fu >> length);
  for (int i = 1; i < length; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    value = (value << 6) | (p[i] & 0x3Fu);
  }
  static constexpr uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < minimum[length] || value > 0x10FFFF || value == 0xFFFE || value == 0xFFFF) return 0;
  *ch = value;
  return length;
}
// Encodes c into buf (at least 6 bytes; may be null); *count gets the length.
// Returns false (refusal) for U+FFFE, U+FFFF and values above U+10FFFF.
bool encodeUtf8Char(uint32_t c, unsigned char* buf, int* count);
// Stores c as UTF-8 at out (EF BF BD when refused; never more than four
// bytes); returns the end.
unsigned char* putUtf8Char(unsigned char* out, uint32_t c);

// A byte sink: put-byte writes the low 8 bits of its argument; put-bytes,
// when set, takes a run of bytes in one call (a sink that gathers into
// memory), else the run goes a byte at a time.
struct OutputSink {
  void* data = nullptr;  // the open FILE
  void (*putByte)(uint32_t byte, void* data) = nullptr;
  void (*putBytes)(const char* bytes, size_t count, void* data) = nullptr;
};

struct CharWriter {
  EncodingId encoding = ENC_ASCII;
  int iso2022State = 0;  // escape-sequence tracker, 0..5
  int newlineMode = NL_LF;
  OutputSink sink;
  // The file that printable ASCII may go to as itself, without a call; set
  // by makeFileWriter for encodings that write such characters unchanged.
  FILE* directFile = nullptr;
  // While block writes are on (see beginBlockWrites), every byte for the
  // file gathers here first and reaches it in large writes.
  char* block = nullptr;
  size_t blockUsed = 0;
  size_t blockSize = 0;
  FILE* blockFile = nullptr;
};

// Same as encodeUtf8Char, and also hands the bytes to the sink (may be null)
// when the value is not refused.
bool encodeUtf8ToSink(uint32_t c, unsigned char* buf, OutputSink* sink, int* count);

// Writers.
CharWriter* makeFileWriter(FILE* file, EncodingId encoding, int newline);
CharWriter* standardErrorWriter();
// Closes the file and frees the writer; does nothing for the standard error
// writer. The process's standard streams are flushed, never closed.
void releaseWriter(CharWriter* writer);
// Frees the writer record only; the caller keeps and closes the file.
void freeWriter(CharWriter* writer);
void writeCharSlow(uint32_t c, CharWriter* writer);
inline void writeChar(uint32_t c, CharWriter* writer) {
  if (writer && writer->directFile && c - 32u < 95u) {
    if (writer->blockUsed < writer->blockSize)
      writer->block[writer->blockUsed++] = static_cast<char>(c);
    else if (writer->block == nullptr)
      putc_unlocked(static_cast<int>(c), writer->directFile);
    else
      writeCharSlow(c, writer);  // passes the full block on first
    return;
  }
  writeCharSlow(c, writer);
}
// Block writes for a file writer, for the length of one save: bytes gather
// in a block of the writer's own and reach the file a block at a time
// instead of a call or two per line. The end (also flushing and releasing
// the writer) hands what is left to the file; other writers are left alone.
void beginBlockWrites(CharWriter* writer);
void endBlockWrites(CharWriter* writer);
// Room for `count` more bytes in the block (at most half its size), the
// block's bytes passed on first when there is too little; null when block
// writes are off. The caller adds what it stores to blockUsed.
char* blockRoom(CharWriter* writer, size_t count);
// Writes bytes 32..126 (nothing else), as writeChar would one at a time.
void writePrintableAscii(CharWriter* writer, const char* bytes, size_t count);
void writeByteOrderMark(CharWriter* writer);
void flushWriter(CharWriter* writer);
// Hands the bytes of an unfinished line that the standard-error writer
// gathers, or a file writer's block, to the stream itself (without flushing
// it); other writers hold none.
void passOnPendingBytes(CharWriter* writer);
}  // namespace vemo::engine
