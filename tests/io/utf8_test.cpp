// The shared UTF-8 routines: decoding from memory, encoding to a buffer, a
// sink or memory.

#include <string>
#include <vector>

#include "io_helpers.h"

namespace {

// A rejected sequence still yields U+FFFD and a count, so a caller can always step on by one plus
// that count. An overlong, five-byte or six-byte form is consumed whole, as F8 88 80 80 80 gives
// 4, while a stray continuation byte consumes only itself.
TEST(Utf8, DecodesFromMemory) {
  struct Case {
    std::string bytes;  // followed by the terminating NUL
    uint32_t expected;
    int extra;  // bytes consumed beyond the first
  };
  // A lone surrogate is not rejected: ED A0 80 comes out as 0xD800, matching what the encoder
  // accepts below.
  const Case cases[] = {
      {"A", 'A', 0},
      {"", 0, 0},
      {"\xC3\xA9", 0xE9, 1},
      {"\xE2\x82\xAC", 0x20AC, 2},
      {"\xF0\x9F\x98\x80", 0x1F600, 3},
      {"\xF4\x8F\xBF\xBD", 0x10FFFD, 3},
      {"\xED\xA0\x80", 0xD800, 2},
      {"\xC3"
       "A",
       0xFFFD, 0},                      // the A is not consumed
      {"\xE2\x82", 0xFFFD, 1},          // the NUL ends it
      {"\xC0\x80", 0xFFFD, 1},          // overlong
      {"\xE0\x80\xAF", 0xFFFD, 2},      // overlong
      {"\xF0\x8F\xBF\xBF", 0xFFFD, 3},  // overlong
      {"\x80", 0xFFFD, 0},
      {"\xBF\x80", 0xFFFD, 0},
      {"\xFF", 0xFFFD, 0},
      {"\xF8\x88\x80\x80\x80", 0xFFFD, 4},
      {"\xFC\x84\x80\x80\x80\x80", 0xFFFD, 5},
      {"\xEF\xBF\xBE", 0xFFFD, 2},
      {"\xEF\xBF\xBF", 0xFFFD, 2},
      {"\xF4\x90\x80\x80", 0xFFFD, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.bytes));
    // No case expects 12345, so a decoder that left the output unset would fail every row.
    uint32_t ch = 12345;
    int extra = decodeUtf8Char(reinterpret_cast<const unsigned char*>(c.bytes.c_str()), &ch);
    EXPECT_EQ(ch, c.expected);
    EXPECT_EQ(extra, c.extra);
  }
}

// The caller reads the lead byte itself and passes it in; the decoder pulls the rest from the
// source. E2 contributes 2 and 82 contributes 2, so the partial value is 2 * 64 + 2 = 0x82 when
// the x breaks the sequence.
TEST(Utf8, DecodesFromASourceAndGivesBackTheOffendingByte) {
  const unsigned char data[] = {0xE2, 0x82, 'x', 0xC3, 0xA9};
  ByteBuffer buffer;
  buffer.bytes = data;
  buffer.size = buffer.capacity = sizeof data;
  InputSource s = makeMemorySource(&buffer);
  uint32_t ch = 0;
  int count = 0;
  EXPECT_FALSE(decodeUtf8FromSource(uint32_t(s.getByte(s.data)), &s, &ch, &count));
  EXPECT_EQ(ch, 0x82u);  // what was gathered before the x
  EXPECT_EQ(count, 2);
  // The x counts as neither gathered nor lost, so decoding can restart from it.
  EXPECT_EQ(s.getByte(s.data), 'x');
  EXPECT_TRUE(decodeUtf8FromSource(uint32_t(s.getByte(s.data)), &s, &ch, &count));
  EXPECT_EQ(ch, 0xE9u);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(s.endOfInput(s.data));
}

// The buffer receives the bytes even when the value is refused, so the return value alone tells
// the two apart.
TEST(Utf8, Encodes) {
  struct Case {
    uint32_t c;
    const char* bytes;  // hex of what the buffer receives
    bool accepted;
  };
  const Case cases[] = {
      {'A', "41", true},
      {0, "00", true},
      {0xE9, "C3 A9", true},
      {0x7FF, "DF BF", true},
      {0x800, "E0 A0 80", true},
      {0xD800, "ED A0 80", true},
      {0xFFFD, "EF BF BD", true},
      {0xFFFE, "EF BF BE", false},
      {0xFFFF, "EF BF BF", false},
      {0x10000, "F0 90 80 80", true},
      {0x1F600, "F0 9F 98 80", true},
      {0x10FFFF, "F4 8F BF BF", true},
      {0x110000, "F4 90 80 80", false},
      {0x200000, "F8 88 80 80 80", false},
      {0x4000000, "FC 84 80 80 80 80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    // Eight bytes hold the longest form tested, the six bytes of 0x4000000.
    unsigned char buf[8] = {};
    int count = -1;
    EXPECT_EQ(encodeUtf8Char(c.c, buf, &count), c.accepted);
    EXPECT_EQ(hexBytes(std::string(reinterpret_cast<char*>(buf), size_t(count))), c.bytes);

    // The same through a sink: refused values give the sink nothing.
    std::string sunk;
    OutputSink sink;
    sink.data = &sunk;
    // The lambda captures nothing, so the string reaches it through the sink's data pointer.
    sink.putByte = [](uint32_t b, void* data) {
      static_cast<std::string*>(data)->push_back(char(b));
    };
    EXPECT_EQ(encodeUtf8ToSink(c.c, nullptr, &sink, &count), c.accepted);
    EXPECT_EQ(hexBytes(sunk), c.accepted ? c.bytes : "");
  }
}

TEST(Utf8, PutsIntoMemoryWithReplacementForRefusedValues) {
  struct Case {
    uint32_t c;
    const char* bytes;
  };
  const Case cases[] = {
      {'a', "61"},
      {0x20AC, "E2 82 AC"},
      {0x1F600, "F0 9F 98 80"},
      {0xFFFE, "EF BF BD"},
      {0x110000, "EF BF BD"},
      {0x7FFFFFFF, "EF BF BD"},
      {END_OF_INPUT, "EF BF BD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    unsigned char buf[8];
    // The fill byte appears in no expected output, so a stray write past the character shows up.
    for (unsigned char& b : buf) b = 0xAA;
    // The result points just past the last byte written, so 0x20AC gives a length of 3.
    unsigned char* end = putUtf8Char(buf, c.c);
    EXPECT_EQ(hexBytes(std::string(reinterpret_cast<char*>(buf), size_t(end - buf))), c.bytes);
    // 0x7FFFFFFF would need six bytes if encoded as it stands; replacing it first keeps the write
    // within four.
    for (unsigned char* p = buf + 4; p < buf + 8; ++p) EXPECT_EQ(*p, 0xAA);  // never past four
  }
}

}  // namespace
