#pragma once
// Character readers and writers: every character the engine reads or writes
// passes through one of these. Character values are 32-bit; END_OF_INPUT
// (all bits set) ends a stream.

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct Document;

constexpr uint32_t END_OF_INPUT = 0xFFFFFFFFu;

// Encoding identifiers, shared with the encoding options' pick list.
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

enum NewlineMode : int { NL_LF = 0, NL_CRLF = 1, NL_CR = 2 };

// A block of bytes read as input (used to parse option values from text).
struct ByteBuffer {
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  size_t capacity = 0;
  size_t position = 0;
};

struct CharReader;
struct CharWriter;

// Readers. The file is borrowed: releasing the reader leaves it open.
CharReader* makeFileReader(Document* doc, FILE* file, int encoding);
CharReader* makeMemoryReader(Document* doc, ByteBuffer* buffer, int encoding);
void releaseReader(CharReader* reader);
uint32_t readChar(CharReader* reader);
void ungetChar(uint32_t c, CharReader* reader);
bool atEndOfInput(CharReader* reader);
int readByteOrderMark(CharReader* reader);  // 4, 9, 10 or -1
int readerEncoding(const CharReader* reader);
void setReaderEncoding(CharReader* reader, int encoding);
int readerLine(const CharReader* reader);
int readerColumn(const CharReader* reader);

// Encoding names: null when the id has none.
const char* encodingCharsetName(int encoding);
const char* encodingOptionName(int encoding);
int encodingIdFromOptionName(const char* name);  // -1 when unknown

// UTF-8 helpers shared by the whole engine.
// Decodes one character at p (NUL-terminated); stores U+FFFD for a malformed
// sequence. Returns the bytes consumed beyond the first.
int decodeUtf8Char(const unsigned char* p, uint32_t* ch);
// Encodes c into buf (at least 6 bytes); *count gets the length. Returns
// false (refusal) for U+FFFE, U+FFFF and values above U+10FFFF.
bool encodeUtf8Char(uint32_t c, unsigned char* buf, int* count);
// Stores c as UTF-8 at out (EF BF BD when refused); returns the end.
unsigned char* putUtf8Char(unsigned char* out, uint32_t c);

// Writers.
CharWriter* makeFileWriter(FILE* file, int encoding, int newline);
CharWriter* standardErrorWriter();
void releaseWriter(CharWriter* writer);  // closes the file; no-op for stderr writer
void writeChar(uint32_t c, CharWriter* writer);
void writeByteOrderMark(CharWriter* writer);
