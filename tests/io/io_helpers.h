#pragma once
// Shared pieces of the reader and writer tests: a Document whose messages
// are captured, byte sources that deliver a few bytes per read, and sinks
// that collect bytes in memory.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/scanner.h"
#include "support/document.h"

using namespace vemo::engine;

// A Document with a Scanner (so reports carry a position) and a message sink
// writing to a temporary file.
class IoDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    doc = createDocument();
    ASSERT_NE(doc, nullptr);
    capture = std::make_unique<vemo_test::MessageCapture>(doc, ENC_ASCII, NL_LF);
    ASSERT_NE(doc->messageSink, nullptr);
    newScanner(doc);
  }

  void TearDown() override {
    if (reader) releaseReader(reader);
    for (ByteBuffer* b : buffers) delete b;
    doc->activeReader = nullptr;
    releaseDocument(doc);  // closes the message file with the sink
  }

  // Everything reported so far.
  std::string messages() { return capture->all(); }

  // A memory reader over a copy of the bytes, made the active reader.
  CharReader* readerOver(const std::string& bytes, EncodingId encoding) {
    if (reader) releaseReader(reader);
    storage.push_back(bytes);
    auto* buffer = new ByteBuffer;
    buffers.push_back(buffer);
    const std::string& kept = storage.back();
    buffer->bytes = reinterpret_cast<const unsigned char*>(kept.data());
    buffer->size = kept.size();
    buffer->capacity = kept.size();
    reader = makeMemoryReader(doc, buffer, encoding);
    doc->activeReader = reader;
    return reader;
  }

  Document* doc = nullptr;
  std::unique_ptr<vemo_test::MessageCapture> capture;
  CharReader* reader = nullptr;
  std::deque<std::string> storage;  // stable addresses for the buffers
  std::vector<ByteBuffer*> buffers;
};

// A character with the reader's position after it was read.
struct ReadChar {
  uint32_t c;
  int line;
  int column;
  bool operator==(const ReadChar&) const = default;
};

inline std::vector<uint32_t> readAll(CharReader* r) {
  std::vector<uint32_t> out;
  for (uint32_t c; (c = readChar(r)) != END_OF_INPUT;) {
    out.push_back(c);
    if (out.size() > 100000) break;  // a reader that never ends is a fault too
  }
  return out;
}

inline std::vector<uint32_t> codes(std::initializer_list<uint32_t> list) {
  return list;
}

inline std::vector<uint32_t> asciiCodes(const std::string& s) {
  std::vector<uint32_t> out;
  for (unsigned char ch : s) out.push_back(ch);
  return out;
}

// A read-only stdio stream over bytes that hands out at most `chunk` bytes
// per low-level read, so that multi-byte sequences arrive split.
struct ChunkedBytes {
  std::string data;
  size_t position = 0;
  size_t chunk = 1;
};

inline ssize_t chunkedRead(void* cookie, char* buf, size_t size) {
  auto* c = static_cast<ChunkedBytes*>(cookie);
  size_t n = std::min({size, c->chunk, c->data.size() - c->position});
  for (size_t i = 0; i < n; ++i) buf[i] = c->data[c->position + i];
  c->position += n;
  return static_cast<ssize_t>(n);
}

inline FILE* openChunked(ChunkedBytes* bytes) {
  cookie_io_functions_t io{};
  io.read = chunkedRead;
  return fopencookie(bytes, "r", io);
}

// A writer whose sink appends to a string.
struct StringWriter : vemo_test::StringWriter {
  using vemo_test::StringWriter::StringWriter;
  void put(uint32_t c) { writeChar(c, &writer); }
  void put(const std::vector<uint32_t>& cs) {
    for (uint32_t c : cs) put(c);
  }
};

inline std::string hexBytes(const std::string& s) {
  std::string out;
  char buf[4];
  for (unsigned char ch : s) {
    std::snprintf(buf, sizeof buf, "%02X ", ch);
    out += buf;
  }
  if (!out.empty()) out.pop_back();
  return out;
}
