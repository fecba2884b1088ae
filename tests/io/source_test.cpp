// Byte sources and byte-order marks: file sources fed a few bytes per read,
// the byte pushback, and text written under every encoding read back again.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "io_helpers.h"

namespace {

using Sources = IoDocumentTest;

const size_t kChunkSizes[] = {1, 2, 3, 7, 4096};

// Reads the bytes through a file source handing out `chunk` bytes per read.
struct ChunkedReader {
  ChunkedBytes bytes;
  FILE* file = nullptr;
  CharReader* reader = nullptr;
  ChunkedReader(Document* doc, const std::string& data, size_t chunk, EncodingId encoding) {
    bytes.data = data;
    bytes.chunk = chunk;
    file = openChunked(&bytes);
    reader = makeFileReader(doc, file, encoding);
    doc->activeReader = reader;
  }
  ~ChunkedReader() {
    releaseReader(reader);
    std::fclose(file);
  }
};

TEST_F(Sources, FileSourceEndIsKnownOnlyAfterAReadMeetsIt) {
  ChunkedReader in(doc, "a", 1, ENC_ASCII);
  EXPECT_FALSE(atEndOfInput(in.reader));
  EXPECT_EQ(readChar(in.reader), uint32_t('a'));
  EXPECT_FALSE(atEndOfInput(in.reader));
  EXPECT_EQ(readChar(in.reader), END_OF_INPUT);
  EXPECT_TRUE(atEndOfInput(in.reader));
  EXPECT_EQ(readChar(in.reader), END_OF_INPUT);
}

TEST_F(Sources, FileSourceGivesBackManyBytesInOrder) {
  ChunkedBytes bytes;
  bytes.data = "xyz";
  bytes.chunk = 2;
  FILE* file = openChunked(&bytes);
  InputSource s = makeFileSource(file);
  // More than the first 256-byte pushback block, most recent first.
  for (int i = 0; i < 700; ++i) s.ungetByte(i % 256, s.data);
  EXPECT_FALSE(s.endOfInput(s.data));
  for (int i = 699; i >= 0; --i) ASSERT_EQ(s.getByte(s.data), i % 256) << i;
  EXPECT_EQ(s.getByte(s.data), 'x');
  s.ungetByte('x', s.data);
  EXPECT_EQ(s.getByte(s.data), 'x');
  EXPECT_EQ(s.getByte(s.data), 'y');
  EXPECT_EQ(s.getByte(s.data), 'z');
  EXPECT_EQ(s.getByte(s.data), -1);
  EXPECT_TRUE(s.endOfInput(s.data));
  releaseFileSource(&s, true);  // closes the stream too
  EXPECT_EQ(s.data, nullptr);
}

TEST_F(Sources, PeekingTheRestOfTheInputConsumesNothing) {
  std::string data = "ab";
  for (int i = 0; i < 5000; ++i) data += char('a' + i % 26);
  for (size_t chunk : kChunkSizes) {
    ChunkedReader in(doc, data, chunk, ENC_ASCII);
    InputSource* s = &in.reader->source;
    // Bytes already given back (as the byte-order-mark check does) come first.
    const int a = s->getByte(s->data), b = s->getByte(s->data);
    s->ungetByte(b, s->data);
    s->ungetByte(a, s->data);
    const unsigned char* bytes = nullptr;
    size_t size = 0;
    ASSERT_TRUE(peekRestOfInput(in.reader, &bytes, &size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), data) << chunk;
    // The reads that follow still see every byte, then the end.
    std::string read;
    for (uint32_t c; (c = readChar(in.reader)) != END_OF_INPUT;) read += char(c);
    EXPECT_EQ(read, data) << chunk;
    EXPECT_TRUE(atEndOfInput(in.reader));
  }
  // A memory source is looked at where it stands.
  CharReader* r = readerOver("xyz", ENC_ASCII);
  EXPECT_EQ(readChar(r), uint32_t('x'));
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  ASSERT_TRUE(peekRestOfInput(r, &bytes, &size));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), size), "yz");
  // Characters already pushed back are not bytes of the source.
  ungetChar('x', r);
  EXPECT_FALSE(peekRestOfInput(r, &bytes, &size));
}

// Input that cannot be read again (a pipe) is scanned ahead without being
// consumed: in order, in pieces no larger than a read block, so that it is
// never held whole; scanning again, or stopping early, loses nothing.
TEST_F(Sources, ScanningAPipeAheadKeepsEveryByteInBlocks) {
  constexpr size_t BLOCK = size_t(1) << 16;
  std::string data = "ab";
  for (size_t i = 0; data.size() < 3 * BLOCK + 123; ++i) data += char('a' + i % 26);
  struct Scan {
    std::string seen;
    size_t largest = 0;
    size_t stopAfter = SIZE_MAX;
  };
  const auto visit = [](void* context, const unsigned char* bytes, size_t size) {
    auto* scan = static_cast<Scan*>(context);
    scan->seen.append(reinterpret_cast<const char*>(bytes), size);
    scan->largest = std::max(scan->largest, size);
    return scan->seen.size() < scan->stopAfter;
  };
  const struct {
    size_t chunk;
    size_t stopAfter;
  } cases[] = {{4096, SIZE_MAX}, {7, SIZE_MAX}, {4096, BLOCK + 1}, {BLOCK, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.chunk << " " << c.stopAfter);
    ChunkedReader in(doc, data, c.chunk, ENC_ASCII);
    InputSource* s = &in.reader->source;
    const int a = s->getByte(s->data);
    s->ungetByte(a, s->data);
    Scan first;
    first.stopAfter = c.stopAfter;
    ASSERT_TRUE(scanRestOfInput(in.reader, visit, &first));
    if (c.stopAfter == SIZE_MAX) {
      EXPECT_EQ(first.seen, data);
    }
    EXPECT_EQ(first.seen, data.substr(0, first.seen.size()));
    EXPECT_LE(first.largest, BLOCK);
    Scan second;
    ASSERT_TRUE(scanRestOfInput(in.reader, visit, &second));
    EXPECT_EQ(second.seen, data);
    std::string read;
    for (uint32_t ch; (ch = readChar(in.reader)) != END_OF_INPUT;) read += char(ch);
    EXPECT_EQ(read, data);
    EXPECT_TRUE(atEndOfInput(in.reader));
  }
}

// Files are read a large block at a time; whatever straddles the end of a
// block (a UTF-8 sequence, CR LF, a tab, a bad sequence whose offending
// byte starts the next block) must read as it does from memory, with the
// same positions, and with characters pushed back across the seam.
TEST_F(Sources, FileBlocksReadAsMemoryDoes) {
  const size_t block = size_t(1) << 16;
  std::string data(block - 1, 'a');
  data += "\xC3\xA9";  // the sequence's second byte opens the next block
  data.resize(2 * block - 1, 'b');
  data += "\r\n\t<x>";  // the LF opens the third block
  data.resize(3 * block - 1, 'c');
  data += "\xC3<y>\x1B(Bz";  // a broken sequence, then a byte of the next block
  data += "\n\xE2\x82\xAC end";
  const auto readAll = [](CharReader* r) {
    std::vector<uint32_t> out;
    for (int n = 0;; ++n) {
      uint32_t c = readChar(r);
      if (c == END_OF_INPUT) break;
      out.push_back(c);
      out.push_back(uint32_t(readerLine(r)) << 16 | uint32_t(readerColumn(r)));
      if (n % 5000 == 0 || c == '<') {  // a push back and read again
        ungetChar(c, r);
        EXPECT_EQ(readChar(r), c);
      }
    }
    return out;
  };
  const auto newMessages = [this](size_t* seen) {
    const std::string all = messages();
    const std::string fresh = all.substr(*seen);
    *seen = all.size();
    return fresh;
  };
  size_t seen = 0;
  for (EncodingId encoding : {ENC_UTF8, ENC_LATIN1, ENC_ISO2022}) {
    const std::vector<uint32_t> expected = readAll(readerOver(data, encoding));
    const std::string fromMemory = newMessages(&seen);
    ChunkedReader in(doc, data, 4096, encoding);
    EXPECT_EQ(readAll(in.reader), expected) << encoding;
    EXPECT_TRUE(atEndOfInput(in.reader));
    EXPECT_EQ(newMessages(&seen), fromMemory) << encoding;
  }
}

// A file that can be read again is scanned for its encoding in pieces and
// not held whole; one that cannot is read ahead. Either way the verdict is
// the one for the bytes as a whole, and every byte is read afterwards.
TEST_F(Sources, EncodingDetectionGivesBackEveryByteOfAFile) {
  const size_t piece = size_t(1) << 16;
  std::string straddling(piece - 1, 'a');
  straddling += "\xE2\x82\xAC";  // the sequence crosses from one piece to the next
  straddling.resize(3 * piece, 'b');
  std::string lateBadByte = "\xE2\x82\xAC" + std::string(2 * piece, 'c') + "\xE9 x";
  std::string declared = "<meta charset=iso-8859-1>" + std::string(piece, 'd') + "\xC3\xA9";
  std::string cutShort = std::string(piece + 5, 'e') + "\xE2\x82";
  const std::pair<std::string, int> cases[] = {
      {straddling, ENC_UTF8}, {lateBadByte, -1}, {declared, ENC_LATIN1}, {cutShort, -1}};
  for (const auto& [data, expected] : cases) {
    FILE* seekable = std::tmpfile();
    ASSERT_NE(seekable, nullptr);
    std::fwrite(data.data(), 1, data.size(), seekable);
    std::rewind(seekable);
    ChunkedReader unseekable(doc, data, 4096, ENC_RAW);
    CharReader* seeking = makeFileReader(doc, seekable, ENC_RAW);
    for (CharReader* r : {seeking, unseekable.reader}) {
      // A byte already taken and given back, as the byte-order-mark check does.
      r->source.ungetByte(r->source.getByte(r->source.data), r->source.data);
      EXPECT_EQ(detectDocumentEncoding(r), expected) << data.size();
      std::string read;
      for (uint32_t c; (c = readChar(r)) != END_OF_INPUT;) read += char(c);
      EXPECT_EQ(read, data);
    }
    releaseReader(seeking);
    std::fclose(seekable);
  }
}

TEST_F(Sources, MemorySourceStepsBackNeverBeforeTheStart) {
  const unsigned char data[] = {'a', 'b'};
  ByteBuffer buffer;
  buffer.bytes = data;
  buffer.size = buffer.capacity = 2;
  InputSource s = makeMemorySource(&buffer);
  s.ungetByte('q', s.data);  // nothing before the start: ignored
  EXPECT_EQ(s.getByte(s.data), 'a');
  EXPECT_EQ(s.getByte(s.data), 'b');
  EXPECT_TRUE(s.endOfInput(s.data));
  EXPECT_EQ(s.getByte(s.data), -1);
  s.ungetByte('b', s.data);
  EXPECT_EQ(s.getByte(s.data), 'b');
}

TEST_F(Sources, ByteOrderMarks) {
  struct Case {
    std::string bytes;
    EncodingId configured;
    int found;
    const char* mismatch;  // the two charset names of the warning, or null
    std::vector<uint32_t> rest;
  };
  const Case cases[] = {
      {std::string("\xFE\xFF\0A", 4), ENC_UTF16, ENC_UTF16BE, nullptr, {'A'}},
      {std::string("\xFE\xFF\0A", 4), ENC_UTF16BE, ENC_UTF16BE, nullptr, {'A'}},
      {std::string("\xFE\xFF\0A", 4),
       ENC_LATIN1,
       ENC_UTF16BE,
       "(iso-8859-1) does not match actual input encoding (utf-16)",
       {'A'}},
      {std::string("\xFF\xFE"
                   "A\0",
                   4),
       ENC_UTF16,
       ENC_UTF16LE,
       nullptr,
       {'A'}},
      {std::string("\xFF\xFE"
                   "A\0",
                   4),
       ENC_UTF16LE,
       ENC_UTF16LE,
       nullptr,
       {'A'}},
      {std::string("\xFF\xFE"
                   "A\0",
                   4),
       ENC_UTF16BE,
       ENC_UTF16LE,
       "(utf-16) does not match actual input encoding (utf-16)",
       {'A'}},
      {std::string("\xFF\xFE"
                   "A\0",
                   4),
       ENC_LATIN1,
       ENC_UTF16LE,
       "(iso-8859-1) does not match actual input encoding (utf-16)",
       {'A'}},
      {"\xEF\xBB\xBF"
       "a\xC3\xA9",
       ENC_UTF8,
       ENC_UTF8,
       nullptr,
       {'a', 0xE9}},
      {"\xEF\xBB\xBF"
       "a",
       ENC_ASCII,
       ENC_UTF8,
       "(us-ascii) does not match actual input encoding (utf-8)",
       {'a'}},
      {"\xEF\xBB\xBF",
       ENC_RAW,
       ENC_UTF8,
       "(unknown) does not match actual input encoding (utf-8)",
       {}},
      // No mark: every byte is read again, first byte first.
      {"\xEF\xBB"
       "a",
       ENC_LATIN1,
       -1,
       nullptr,
       {0xEF, 0xBB, 'a'}},
      {"\xEF\xBB", ENC_LATIN1, -1, nullptr, {0xEF, 0xBB}},
      {"\xFE", ENC_LATIN1, -1, nullptr, {0xFE}},
      {"abcd", ENC_LATIN1, -1, nullptr, {'a', 'b', 'c', 'd'}},
      {"", ENC_UTF8, -1, nullptr, {}},
      {std::string("\0<\0a", 4), ENC_UTF16, -1, nullptr, {'<', 'a'}},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t(0), size_t(1), size_t(2)}) {  // 0: memory source
      SCOPED_TRACE(hexBytes(c.bytes) + " under " + encodingOptionName(c.configured) + " chunk " +
                   std::to_string(chunk));
      size_t before = messages().size();
      doc->inputHadByteOrderMark = 0;
      doc->charFindings = 0;
      auto check = [&](CharReader* r) {
        EncodingId found = readByteOrderMark(r);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(doc->inputHadByteOrderMark, c.found >= 0 ? 1u : 0u);
        std::string added = messages().substr(before);
        if (c.mismatch) {
          EXPECT_EQ(added, std::string("line 1 column 1 - Warning: specified input encoding ") +
                               c.mismatch + "\n");
          EXPECT_EQ(doc->charFindings, 0x10u);
        } else {
          EXPECT_EQ(added, "");
        }
        if (found >= 0) setReaderEncoding(r, found);
        EXPECT_EQ(readAll(r), c.rest);
      };
      if (chunk == 0) {
        check(readerOver(c.bytes, c.configured));
      } else {
        ChunkedReader in(doc, c.bytes, chunk, c.configured);
        check(in.reader);
      }
    }
  }
}

// A sample each encoding can carry, with line ends and a multi-byte
// character at the very end.
struct Sample {
  EncodingId encoding;
  std::vector<uint32_t> text;
};

std::vector<Sample> samples() {
  return {
      {ENC_RAW, {'a', '\n', 0xA0, 0xFF, '\n', 0x93}},
      {ENC_ASCII, {'<', 'p', '>', '\n', 'x', 0xE9}},
      {ENC_LATIN0, {'a', 0x20AC, '\n', 0x0160, 0xE9, 0x0178}},
      {ENC_LATIN1, {'a', '\n', 0xE9, 0xFF}},
      {ENC_UTF8, {'a', 0xE9, '\n', 0x20AC, 0x10FFFD, '\n', 0x1F600}},
      {ENC_ISO2022, {'a', 27, '$', 'B', 0xB0, 0xA1, 0xC6, 0xFC, 27, '(', 'B', 'x', '\n', 'y'}},
      {ENC_MAC, {'a', 0x20AC, '\n', 0xC4, 0xF8FF, 0x02C7}},
      {ENC_WIN1252, {'a', 0x20AC, '\n', 0x201C, 0xE9, 0x0178}},
      {ENC_IBM858, {'a', 0x20AC, '\n', 0x2591, 0xC7, 0xA0}},
      {ENC_UTF16LE, {'a', 0xE9, '\n', 0x20AC, 0x1F600}},
      {ENC_UTF16BE, {'a', 0xE9, '\n', 0x20AC, 0x1F600}},
      {ENC_UTF16, {'a', 0xE9, '\n', 0x20AC, 0x1F600}},
      {ENC_BIG5, {'a', 0xA440, '\n', 0xB140}},
      {ENC_SHIFTJIS, {'a', 0xB1, '\n', 0x82A0}},
  };
}

bool carriesMark(int encoding) {
  return encoding == ENC_UTF8 || encoding == ENC_UTF16LE || encoding == ENC_UTF16BE ||
         encoding == ENC_UTF16;
}

TEST_F(Sources, EveryEncodingReadsBackWhatItWrote) {
  for (const Sample& sample : samples()) {
    for (int newline : {NL_LF, NL_CRLF, NL_CR}) {
      for (bool mark : {false, true}) {
        StringWriter out(sample.encoding, newline);
        if (mark) writeByteOrderMark(&out.writer);
        out.put(sample.text);
        for (size_t chunk : kChunkSizes) {
          SCOPED_TRACE(std::string(encodingOptionName(sample.encoding)) + " newline " +
                       std::to_string(newline) + (mark ? " with mark" : "") + " chunk " +
                       std::to_string(chunk) + ": " + hexBytes(out.bytes));
          ChunkedReader in(doc, out.bytes, chunk, sample.encoding);
          EncodingId found = readByteOrderMark(in.reader);
          if (mark && carriesMark(sample.encoding)) {
            EXPECT_NE(found, -1);
            if (found >= 0) setReaderEncoding(in.reader, found);
          } else {
            EXPECT_EQ(found, -1);
          }
          EXPECT_EQ(readAll(in.reader), sample.text);
        }
      }
    }
  }
  EXPECT_EQ(messages(), "");
}

// Every byte an 8-bit table defines survives a trip through reader and
// writer unchanged.
TEST_F(Sources, EightBitBytesRoundTrip) {
  struct Range {
    EncodingId encoding;
    int first, last;
  };
  const Range ranges[] = {
      {ENC_MAC, 0x80, 0xFF},    {ENC_IBM858, 0x80, 0xFF}, {ENC_WIN1252, 0x80, 0xFF},
      {ENC_LATIN0, 0xA0, 0xFF}, {ENC_LATIN1, 0xA0, 0xFF}, {ENC_RAW, 0x80, 0xFF},
  };
  for (const Range& range : ranges) {
    std::string bytes;
    for (int b = range.first; b <= range.last; ++b) {
      if (range.encoding == ENC_WIN1252 && win1252ToUnicode(uint32_t(b)) == 0 && b < 160) continue;
      bytes += char(b);
    }
    SCOPED_TRACE(encodingOptionName(range.encoding));
    auto chars = readAll(readerOver(bytes, range.encoding));
    StringWriter out(range.encoding);
    out.put(chars);
    EXPECT_EQ(hexBytes(out.bytes), hexBytes(bytes));
  }
  EXPECT_EQ(messages(), "");
}

}  // namespace
