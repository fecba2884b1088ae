// The character writer: newline modes and the bytes each encoding gives a
// character, the byte-order mark, and the writers over files.

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "io_helpers.h"

namespace {

TEST(Writer, EncodesCharactersByEncoding) {
  struct Case {
    EncodingId encoding;
    int newline;
    std::vector<uint32_t> chars;
    const char* bytes;  // hex
  };
  const Case cases[] = {
      {ENC_UTF16LE, NL_CRLF, {'\n'}, "0D 00 0A 00"},
      {ENC_UTF16BE, NL_CR, {'\n'}, "00 0D"},
      {ENC_UTF16, NL_LF, {'\n'}, "00 0A"},
      {ENC_LATIN1, NL_CRLF, {'a', '\n'}, "61 0D 0A"},
      {ENC_UTF8, NL_CR, {'\n', '\n'}, "0D 0D"},
      {ENC_UTF16BE, NL_LF, {0x1F600}, "D8 3D DE 00"},
      {ENC_UTF16LE, NL_LF, {0x1F600}, "3D D8 00 DE"},
      {ENC_UTF16, NL_LF, {0x10FFFD}, "DB FF DF FD"},
      {ENC_UTF16BE, NL_LF, {0x1FFFE, 0x10FFFF, 0x110000}, ""},  // refused
      {ENC_UTF16LE, NL_LF, {0xE9, 0xFFFE}, "E9 00 FE FF"},
      {ENC_UTF8, NL_LF, {0x1F600}, "F0 9F 98 80"},
      {ENC_UTF8, NL_LF, {0xE9, 0xD800}, "C3 A9 ED A0 80"},
      {ENC_UTF8, NL_LF, {0xFFFE, 0xFFFF, 0x110000}, ""},
      {ENC_WIN1252, NL_LF, {0x20AC}, "80"},
      {ENC_LATIN0, NL_LF, {0x20AC}, "A4"},
      {ENC_MAC, NL_LF, {0x20AC}, "DB"},
      {ENC_IBM858, NL_LF, {0x20AC}, "D5"},
      {ENC_WIN1252, NL_LF, {0x0141}, ""},
      {ENC_WIN1252, NL_LF, {0x81, 0x9D, 0xE9, 0x201C, 0x0178}, "E9 93 9F"},
      {ENC_MAC, NL_LF, {'a', 0xE9, 0xF8FF, 0x0141, 0x80}, "61 8E F0"},
      {ENC_IBM858, NL_LF, {0xC7, 0x2591, 0xA0, 0x0131}, "80 B0 FF"},
      {ENC_LATIN0,
       NL_LF,
       {0x0160, 0x0161, 0x017D, 0x017E, 0x0152, 0x0153, 0x0178, 0xE9},
       "A6 A8 B4 B8 BC BD BE E9"},
      // Characters ISO-8859-15 cannot carry are left out, not written as a
      // different character.
      {ENC_LATIN0, NL_LF, {0x0141, 0xA4, 0xBD, 'z'}, "7A"},
      {ENC_LATIN1, NL_LF, {0xE9, 0xFF}, "E9 FF"},
      {ENC_ASCII, NL_LF, {'a', 0xE9}, "61 E9"},
      // Nor are characters above U+00FF under these: their low bytes
      // would be controls or other letters.
      {ENC_LATIN1, NL_LF, {0x201C, 'a', 0x0141}, "61"},
      {ENC_ASCII, NL_LF, {0x2014, 'b'}, "62"},
      {ENC_RAW, NL_LF, {0x93}, "93"},
      {ENC_BIG5, NL_LF, {'a', 0xA440, 0xB140}, "61 A4 40 B1 40"},
      {ENC_SHIFTJIS, NL_LF, {'a', 0xB1, 0x82A0}, "61 B1 82 A0"},
      {ENC_ISO2022,
       NL_LF,
       {0x1B, 0x24, 0x42, 0xB0, 0xA1, 0x1B, 0x28, 0x42},
       "1B 24 42 30 21 1B 28 42"},
      {ENC_ISO2022,
       NL_LF,
       {0x1B, 0x24, 0x28, 0x44, 0xB0, 0xA1, 0x1B, 0x28, 0x42, 0xB0},
       "1B 24 28 44 30 21 1B 28 42 B0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(encodingOptionName(c.encoding)) + " newline " +
                 std::to_string(c.newline));
    StringWriter out(c.encoding, c.newline);
    out.put(c.chars);
    EXPECT_EQ(hexBytes(out.bytes), c.bytes);
  }
}

TEST(Writer, ByteOrderMarkOnlyForUnicodeEncodings) {
  for (int encoding = 0; encoding < ENCODING_COUNT; ++encoding) {
    SCOPED_TRACE(encodingOptionName(EncodingId(encoding)));
    StringWriter out(static_cast<EncodingId>(encoding));
    writeByteOrderMark(&out.writer);
    const char* expected = encoding == ENC_UTF8      ? "EF BB BF"
                           : encoding == ENC_UTF16LE ? "FF FE"
                           : encoding == ENC_UTF16BE ? "FE FF"
                           : encoding == ENC_UTF16   ? "FE FF"
                                                     : "";
    EXPECT_EQ(hexBytes(out.bytes), expected);
  }
}

TEST(Writer, FileWriterWritesAndClosesItsFile) {
  auto path = std::filesystem::temp_directory_path() /
              ("vemo_io_writer_" + std::to_string(getpid()) + ".txt");
  FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  CharWriter* w = makeFileWriter(file, ENC_UTF8, NL_CRLF);
  for (uint32_t c : {uint32_t('a'), uint32_t('\n'), uint32_t(0x20AC)}) writeChar(c, w);
  releaseWriter(w);  // closes the file, flushing it
  FILE* in = std::fopen(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  std::string got;
  for (int c; (c = std::fgetc(in)) != EOF;) got += char(c);
  std::fclose(in);
  std::filesystem::remove(path);
  EXPECT_EQ(hexBytes(got), "61 0D 0A E2 82 AC");
}

// A file writer takes printable ASCII past the encoder where the encoding
// writes it unchanged; under every encoding and line end it must write the
// bytes the encoder writes, also inside ISO-2022 two-byte runs and UTF-16.
TEST(Writer, FileWriterWritesWhatTheEncoderWrites) {
  const std::vector<uint32_t> text = {'<', 'p', '>',  ' ',    '~',     '\n', 0xE9, 0x20AC, 'a',
                                      27,  '$', 'B',  0xB0,   0xA1,    'x',  27,   '(',    'B',
                                      'y', 9,   0x7F, 0x3042, 0x1F600, 'z',  '\n'};
  // A block of printable ASCII, also written between two-byte runs.
  const std::string run = "a run of <printable> ASCII ~ written as one block";
  for (int encoding = 0; encoding < ENCODING_COUNT; ++encoding) {
    for (int newline : {NL_LF, NL_CRLF, NL_CR}) {
      StringWriter expected(EncodingId(encoding), newline);
      expected.put(text);
      expected.put(std::vector<uint32_t>(run.begin(), run.end()));
      expected.put(text);
      FILE* file = std::tmpfile();
      ASSERT_NE(file, nullptr);
      CharWriter* w = makeFileWriter(file, EncodingId(encoding), newline);
      for (uint32_t c : text) writeChar(c, w);
      writePrintableAscii(w, run.data(), run.size());
      for (uint32_t c : text) writeChar(c, w);
      flushWriter(w);
      std::rewind(file);
      std::string got;
      for (int c; (c = std::fgetc(file)) != EOF;) got += char(c);
      releaseWriter(w);
      EXPECT_EQ(hexBytes(got), hexBytes(expected.bytes)) << encoding << " " << newline;
      // A writer over any other sink takes the block a character at a time,
      // or as a whole where the sink takes runs of bytes.
      for (bool runs : {false, true}) {
        StringWriter sink(EncodingId(encoding), newline);
        if (runs)
          sink.writer.sink.putBytes = [](const char* bytes, size_t count, void* data) {
            static_cast<std::string*>(data)->append(bytes, count);
          };
        sink.put(text);
        writePrintableAscii(&sink.writer, run.data(), run.size());
        sink.put(text);
        EXPECT_EQ(hexBytes(sink.bytes), hexBytes(expected.bytes))
            << encoding << " " << newline << " " << runs;
      }
    }
  }
}

// With block writes on, bytes gather in the writer's block: the file must
// get the same bytes in the same order, across many passes of the block,
// with runs longer than the block and the block passed on by a flush.
TEST(Writer, BlockWritesGiveTheFileWhatTheEncoderWrites) {
  const std::vector<uint32_t> text = {'<', 'p',  '>',  ' ', '\n', 0xE9, 0x20AC, 'a', 27,  '$',
                                      'B', 0xB0, 0xA1, 27,  '(',  'B',  9,      'z', '\n'};
  const std::string shortRun = "a short run";
  const std::string longRun(50000, 'w');
  for (int encoding = 0; encoding < ENCODING_COUNT; ++encoding) {
    for (int newline : {NL_LF, NL_CRLF}) {
      SCOPED_TRACE(std::to_string(encoding) + " " + std::to_string(newline));
      StringWriter expected(EncodingId(encoding), newline);
      FILE* file = std::tmpfile();
      ASSERT_NE(file, nullptr);
      CharWriter* w = makeFileWriter(file, EncodingId(encoding), newline);
      beginBlockWrites(w);
      const auto readFile = [file] {
        std::rewind(file);
        std::string got;
        for (int c; (c = std::fgetc(file)) != EOF;) got += char(c);
        std::fseek(file, 0, SEEK_END);
        return got;
      };
      for (int round = 0; round < 3000; ++round) {
        expected.put(text);
        for (uint32_t c : text) writeChar(c, w);
        const std::string& run = round % 1000 == 999 ? longRun : shortRun;
        expected.put(std::vector<uint32_t>(run.begin(), run.end()));
        writePrintableAscii(w, run.data(), run.size());
        if (round == 1500) {
          flushWriter(w);  // hands the block on while block writes stay on
          EXPECT_EQ(hexBytes(readFile()), hexBytes(expected.bytes));
        }
      }
      endBlockWrites(w);
      std::fflush(file);
      const std::string got = readFile();
      releaseWriter(w);
      EXPECT_EQ(got.size(), expected.bytes.size());
      EXPECT_TRUE(got == expected.bytes);
    }
  }
}

TEST(Writer, StandardStreamsOutliveTheirWriters) {
  CharWriter* shared = standardErrorWriter();
  EXPECT_EQ(standardErrorWriter(), shared);
  EXPECT_EQ(shared->encoding, ENC_ASCII);
  EXPECT_EQ(shared->newlineMode, NL_LF);  // message lines end as the platform's text does
  EXPECT_EQ(shared->sink.data, stderr);
  releaseWriter(shared);
  EXPECT_EQ(standardErrorWriter(), shared);
  EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1);

  // A document written to standard output must not close it for the next.
  CharWriter* out = makeFileWriter(stdout, ENC_UTF8, NL_LF);
  releaseWriter(out);
  EXPECT_NE(fcntl(STDOUT_FILENO, F_GETFD), -1);
}

// Message bytes are gathered per thread and reach standard error a line at
// a time, yet in the order they were written relative to other writes to
// the stream: an unfinished part once handed on, a long line in full, a
// thread's unfinished line when the thread ends.
TEST(Writer, StandardErrorGetsWholeLinesInOrder) {
  FILE* capture = std::tmpfile();
  ASSERT_NE(capture, nullptr);
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  ASSERT_NE(saved, -1);
  ASSERT_NE(dup2(fileno(capture), STDERR_FILENO), -1);
  CharWriter* w = standardErrorWriter();
  const auto put = [w](const std::string& text) {
    for (char c : text) writeChar(static_cast<unsigned char>(c), w);
  };
  put("ab");
  passOnPendingBytes(w);
  std::fputs("|", stderr);
  put("c\n");
  std::fputs("|", stderr);
  const std::string longLine(1500, 'x');
  put(longLine + "\n");
  // A block of printable ASCII goes the same way, also past the buffer's size.
  writePrintableAscii(w, "some", 4);
  writePrintableAscii(w, longLine.data(), longLine.size());
  put("\n");
  std::thread([&put, w] {
    put("from ");
    writePrintableAscii(w, "a thread", 8);
  }).join();
  put("e");
  flushWriter(w);
  std::fflush(stderr);
  dup2(saved, STDERR_FILENO);
  close(saved);
  std::rewind(capture);
  std::string got;
  for (int c; (c = std::fgetc(capture)) != EOF;) got += char(c);
  std::fclose(capture);
  EXPECT_EQ(got, "ab|c\n|" + longLine + "\nsome" + longLine + "\nfrom a threade");
}

}  // namespace
