// The character reader: line ends, tabs, control characters, pushback,
// positions, and decoding with its warnings under each encoding.

#include <string>
#include <vector>

#include "config/options.h"
#include "io_helpers.h"

using namespace vemo::engine;

namespace {

using Reader = IoDocumentTest;

struct Positioned {
  uint32_t c;
  int line;  // position of the character itself
  int column;
  bool operator==(const Positioned&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Positioned& p) {
  return os << "{0x" << std::hex << p.c << std::dec << " @" << p.line << ":" << p.column << "}";
}

std::vector<Positioned> readPositioned(CharReader* r) {
  std::vector<Positioned> out;
  for (;;) {
    int line = readerLine(r), column = readerColumn(r);
    uint32_t c = readChar(r);
    if (c == END_OF_INPUT || out.size() > 1000) break;
    out.push_back({c, line, column});
  }
  return out;
}

TEST_F(Reader, LineEndsBecomeOneNewline) {
  struct Case {
    const char* input;
    std::vector<Positioned> expected;
  };
  const Case cases[] = {
      {"a\r\nb", {{'a', 1, 1}, {'\n', 1, 2}, {'b', 2, 1}}},
      {"a\rb", {{'a', 1, 1}, {'\n', 1, 2}, {'b', 2, 1}}},
      {"a\nb", {{'a', 1, 1}, {'\n', 1, 2}, {'b', 2, 1}}},
      {"\r\n\r\n", {{'\n', 1, 1}, {'\n', 2, 1}}},
      {"a\r", {{'a', 1, 1}, {'\n', 1, 2}}},
      // Two lone CRs are two line ends: the character after a CR keeps its
      // meaning instead of being handed back raw.
      {"a\r\rb", {{'a', 1, 1}, {'\n', 1, 2}, {'\n', 2, 1}, {'b', 3, 1}}},
      {"a\r\r\nb", {{'a', 1, 1}, {'\n', 1, 2}, {'\n', 2, 1}, {'b', 3, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.input));
    EXPECT_EQ(readPositioned(readerOver(c.input, ENC_ASCII)), c.expected);
  }
}

TEST_F(Reader, TabsExpandToTheNextStop) {
  struct Case {
    int tabSize;
    const char* input;
    std::string expected;
    int lastColumn;  // column of the final 'x'
  };
  const Case cases[] = {
      {8, "\tx", "        x", 9},
      {8, "abcd\tx", "abcd    x", 9},
      {8, "abcdefgh\tx", "abcdefgh        x", 17},
      {4, "ab\tx", "ab  x", 5},
      {0, "\tx", " x", 2},
      {1, "a\tx", "a x", 3},
      // A tab right after a lone CR is expanded from column 1.
      {4, "\r\tx", "\n    x", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.input) + " tab-size " + std::to_string(c.tabSize));
    ASSERT_TRUE(optionSetInt(doc, OPT_TAB_SIZE, c.tabSize));
    auto got = readPositioned(readerOver(c.input, ENC_LATIN1));
    std::string text;
    for (const Positioned& p : got) text += char(p.c);
    EXPECT_EQ(text, c.expected);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().column, c.lastColumn);
  }
}

TEST_F(Reader, ControlCharactersAreDroppedSilentlyButEscapeIsKeptForShifts) {
  EXPECT_EQ(readAll(readerOver(std::string("a\0b\fc\x01\x7f", 8), ENC_LATIN1)),
            codes({'a', 'b', 'c', 0x7F}));
  // Under raw bytes the escape may introduce a shift the output passes on:
  // it is kept and takes no column, as it is no glyph.
  auto got =
      readPositioned(readerOver("a\x1b"
                                "b",
                                ENC_RAW));
  EXPECT_EQ(got, (std::vector<Positioned>{{'a', 1, 1}, {27, 1, 2}, {'b', 1, 2}}));
  // Elsewhere it is a control character like the others, unless the
  // output carries shifts.
  for (EncodingId encoding : {ENC_ASCII, ENC_UTF8, ENC_LATIN1}) {
    SCOPED_TRACE(encoding);
    EXPECT_EQ(readAll(readerOver("a\x1b b", encoding)), codes({'a', ' ', 'b'}));
    for (EncodingId output : {ENC_ISO2022, ENC_RAW}) {
      optionSetInt(doc, OPT_OUTPUT_ENCODING, output);
      EXPECT_EQ(readAll(readerOver("a\x1b b", encoding)), codes({'a', 27, ' ', 'b'}));
      optionSetInt(doc, OPT_OUTPUT_ENCODING, ENC_UTF8);
    }
  }
  EXPECT_EQ(messages(), "");
  EXPECT_EQ(doc->charFindings, 0u);
}

TEST_F(Reader, PushbackRestoresCharactersAndPosition) {
  CharReader* r = readerOver("ab\ncd", ENC_ASCII);
  EXPECT_EQ(readChar(r), uint32_t('a'));
  EXPECT_EQ(readChar(r), uint32_t('b'));
  ungetChar('b', r);
  EXPECT_EQ(readerColumn(r), 2);
  EXPECT_EQ(readChar(r), uint32_t('b'));
  EXPECT_EQ(readerColumn(r), 3);
  EXPECT_EQ(readChar(r), uint32_t('\n'));
  EXPECT_EQ(readerLine(r), 2);
  ungetChar('\n', r);
  EXPECT_EQ(readerLine(r), 1);
  EXPECT_EQ(readerColumn(r), 3);
  EXPECT_EQ(readChar(r), uint32_t('\n'));
  EXPECT_EQ(readerLine(r), 2);
  EXPECT_EQ(readerColumn(r), 1);
  ungetChar(END_OF_INPUT, r);  // ignored
  EXPECT_EQ(readAll(r), codes({'c', 'd'}));
}

// Giving characters back by stepping over the window's bytes reads on
// exactly as pushing them back does: the same characters at the same
// positions, whatever is given back (what was read, something else, line
// ends, tabs, several in a row) and whatever the reader does after.
TEST_F(Reader, GivingBackMatchesPushingBack) {
  struct Case {
    const char* input;
    int reads;
    std::vector<uint32_t> givenBack;  // last read first
  } cases[] = {
      {"abcdef", 3, {'c', 'b', 'a'}},
      {"<p>x", 2, {'p', '<'}},
      {"ab=cd", 3, {'='}},
      {"ab=cd", 3, {'>', '<'}},  // not what was read
      {"a\nbc", 3, {'b', '\n'}},
      {"a\tb", 3, {'b', ' '}},
      {"x\xC3\xA9y", 3, {'y', 0xE9}},
      {"ab", 2, {'b', 'a', 'z'}},  // more than was read
      {"abc", 0, {'z'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<std::vector<Positioned>> runs;
    for (bool step : {false, true}) {
      optionSetInt(doc, OPT_TAB_SIZE, 4);
      CharReader* r = readerOver(c.input, ENC_UTF8);
      for (int i = 0; i < c.reads; ++i) readChar(r);
      for (uint32_t back : c.givenBack) {
        if (step) {
          giveBackChar(back, r);
        } else {
          ungetChar(back, r);
        }
      }
      runs.push_back(readPositioned(r));
    }
    EXPECT_EQ(runs[1], runs[0]);
  }
}

TEST_F(Reader, PushbackStackGrowsPastItsFirstSize) {
  CharReader* r = readerOver("0123456789xy", ENC_ASCII);
  std::vector<uint32_t> first;
  for (int i = 0; i < 10; ++i) first.push_back(readChar(r));
  for (int i = 9; i >= 0; --i) ungetChar(first[i], r);
  EXPECT_TRUE(r->pushbackActive);
  std::vector<uint32_t> again;
  for (int i = 0; i < 10; ++i) again.push_back(readChar(r));
  EXPECT_EQ(again, first);
  EXPECT_FALSE(r->pushbackActive);
  EXPECT_EQ(readAll(r), codes({'x', 'y'}));
}

TEST_F(Reader, AtEndOfInputCountsPushbackAndOwedSpaces) {
  ASSERT_TRUE(optionSetInt(doc, OPT_TAB_SIZE, 4));
  CharReader* r = readerOver("a\t", ENC_ASCII);
  EXPECT_FALSE(atEndOfInput(r));
  EXPECT_EQ(readChar(r), uint32_t('a'));
  ungetChar('a', r);
  EXPECT_FALSE(atEndOfInput(r));
  EXPECT_EQ(readChar(r), uint32_t('a'));
  EXPECT_EQ(readChar(r), uint32_t(' '));
  // The source is exhausted, but two spaces of the tab are still owed.
  EXPECT_FALSE(atEndOfInput(r));
  EXPECT_EQ(readAll(r), codes({' ', ' '}));
  EXPECT_TRUE(atEndOfInput(r));
  EXPECT_EQ(readChar(r), END_OF_INPUT);
}

// Bytes 128..159 and the 8-bit tables, with the warnings they raise.
TEST_F(Reader, EightBitEncodingsAndWindows1252Codes) {
  struct Case {
    EncodingId encoding;
    std::string byte;     // one character's bytes between 'x' and 'y'
    uint32_t expected;    // 0: dropped
    const char* message;  // "" for none
    uint32_t findingBit;
  };
  const Case cases[] = {
      {ENC_LATIN1, "\x93", 0x201C, "replacing invalid character code 147", 0x2},
      {ENC_LATIN1, "\x81", 0, "discarding invalid character code 129", 0x2},
      {ENC_LATIN1, "\xA4", 0xA4, "", 0},
      {ENC_WIN1252, "\x93", 0x201C, "", 0},
      {ENC_WIN1252, "\x80", 0x20AC, "", 0},
      {ENC_WIN1252, "\x81", 0, "discarding invalid character code 129", 0x1},
      {ENC_WIN1252, "\x9D", 0, "discarding invalid character code 157", 0x1},
      {ENC_WIN1252, "\xE9", 0xE9, "", 0},
      {ENC_ASCII, "\x80", 0x20AC, "replacing invalid character code 128", 0x2},
      {ENC_ASCII, "\xE9", 0xE9, "", 0},
      {ENC_LATIN0, "\xA4", 0x20AC, "", 0},
      {ENC_LATIN0, "\xBE", 0x0178, "", 0},
      {ENC_LATIN0, "\xE9", 0xE9, "", 0},
      {ENC_LATIN0, "\x8F", 0, "discarding invalid character code 143", 0x2},
      {ENC_MAC, "\xDB", 0x20AC, "", 0},
      {ENC_MAC, "\x80", 0xC4, "", 0},
      {ENC_MAC, "\xF0", 0xF8FF, "", 0},
      {ENC_MAC, "\xFF", 0x02C7, "", 0},
      {ENC_IBM858, "\xD5", 0x20AC, "", 0},
      {ENC_IBM858, "\x80", 0xC7, "", 0},
      {ENC_IBM858, "\xB0", 0x2591, "", 0},
      {ENC_RAW, "\x93", 0x93, "", 0},
      {ENC_UTF16BE, std::string("\x00\x93", 2), 0x201C, "replacing invalid character code 147",
       0x2},
      {ENC_UTF16LE, std::string("\x90\x00", 2), 0, "discarding invalid character code 144", 0x2},
      // U+0080 to U+009F, which only Windows-1252 gives a meaning.
      {ENC_UTF8, "\xC2\x93", 0x201C, "replacing invalid character code 147", 0x2},
      {ENC_UTF8, "\xC2\x81", 0, "discarding invalid character code 129", 0x2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(encodingOptionName(c.encoding)) + " " + hexBytes(c.byte));
    doc->charFindings = 0;
    size_t before = messages().size();
    std::string unit = (c.encoding == ENC_UTF16LE)   ? std::string("x\0", 2)
                       : (c.encoding == ENC_UTF16BE) ? std::string("\0x", 2)
                                                     : std::string("x");
    std::string tail = (c.encoding == ENC_UTF16LE)   ? std::string("y\0", 2)
                       : (c.encoding == ENC_UTF16BE) ? std::string("\0y", 2)
                                                     : std::string("y");
    auto got = readAll(readerOver(unit + c.byte + tail, c.encoding));
    if (c.expected)
      EXPECT_EQ(got, codes({'x', c.expected, 'y'}));
    else
      EXPECT_EQ(got, codes({'x', 'y'}));
    std::string added = messages().substr(before);
    if (*c.message) {
      EXPECT_EQ(added, std::string("line 1 column 2 - Warning: ") + c.message + "\n");
    } else {
      EXPECT_EQ(added, "");
    }
    EXPECT_EQ(doc->charFindings, c.findingBit);
  }
}

TEST_F(Reader, Utf8SequencesAndMalformedBytes) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> expected;
    const char* code;  // shown in the warning; null for none
  };
  const Case cases[] = {
      {"A\xC3\xA9", {'A', 0xE9}, nullptr},
      {"\xE2\x82\xAC", {0x20AC}, nullptr},
      {"\xF0\x9F\x98\x80", {0x1F600}, nullptr},
      {"\xF4\x8F\xBF\xBD", {0x10FFFD}, nullptr},
      {"\xED\xA0\x80", {0xD800}, nullptr},               // encoded surrogates pass
      {"\xEF\xBB\xBF", {0xFEFF}, nullptr},               // a mark inside the text is a character
      {std::string("\xC0\x80", 2), {0xFFFD}, "U+0000"},  // overlong
      {"\xE0\x9F\xBF", {0xFFFD}, "U+07FF"},              // overlong
      {"\xC3"
       "A",
       {0xFFFD, 'A'},
       "U+0003"},  // the A starts the next character
      {"\x80"
       "b",
       {0xFFFD, 'b'},
       "U+0080"},  // stray continuation
      {"\xFE", {0xFFFD}, "U+00FE"},
      {"\xF8\x88\x80\x80\x80"
       "Z",
       {0xFFFD, 'Z'},
       "U+200000"},  // five bytes, all consumed
      {"\xEF\xBF\xBE", {0xFFFD}, "U+FFFE"},
      {"\xF4\x90\x80\x80", {0xFFFD}, "U+110000"},
      {"ok\xE2\x82", {'o', 'k', 0xFFFD}, "U+0082"},  // cut short by the end
      {"\xF0\x9F\x98", {0xFFFD}, "U+07D8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.bytes));
    doc->charFindings = 0;
    size_t before = messages().size();
    EXPECT_EQ(readAll(readerOver(c.bytes, ENC_UTF8)), c.expected);
    std::string added = messages().substr(before);
    if (c.code) {
      EXPECT_NE(added.find(std::string("Warning: replacing invalid UTF-8 bytes (char. code ") +
                           c.code + ")"),
                std::string::npos)
          << added;
      EXPECT_EQ(doc->charFindings, 0x4u);
    } else {
      EXPECT_EQ(added, "");
      EXPECT_EQ(doc->charFindings, 0u);
    }
  }
}

TEST_F(Reader, MultiByteCharactersTakeOneColumnEach) {
  CharReader* r = readerOver(
      "a\xC3\xA9\xE2\x82\xAC\n\xF0\x9F\x98\x80"
      "b\n",
      ENC_UTF8);
  EXPECT_EQ(readChar(r), uint32_t('a'));
  EXPECT_EQ(readChar(r), 0xE9u);
  const uint32_t euro = readChar(r);
  EXPECT_EQ(euro, 0x20ACu);
  ungetChar(euro, r);
  const std::vector<Positioned> expected = {
      {0x20AC, 1, 3}, {'\n', 1, 4}, {0x1F600, 2, 1}, {'b', 2, 2}, {'\n', 2, 3}};
  EXPECT_EQ(readPositioned(r), expected);
  EXPECT_EQ(readerLine(r), 3);
  EXPECT_EQ(readerColumn(r), 1);
}

TEST_F(Reader, Utf16UnitsAndSurrogates) {
  struct Case {
    EncodingId encoding;
    std::string bytes;
    std::vector<uint32_t> expected;
    int warnings;  // message 79 count
  };
  const Case cases[] = {
      {ENC_UTF16LE, std::string("A\0\xAC\x20", 4), {'A', 0x20AC}, 0},
      {ENC_UTF16BE, std::string("\0A\x20\xAC", 4), {'A', 0x20AC}, 0},
      {ENC_UTF16, std::string("\0A\x20\xAC", 4), {'A', 0x20AC}, 0},  // big-endian without a mark
      {ENC_UTF16BE, std::string("\xD8\x3D\xDE\x00", 4), {0x1F600}, 0},
      {ENC_UTF16LE, std::string("\x3D\xD8\x00\xDE", 4), {0x1F600}, 0},
      {ENC_UTF16BE, std::string("\xDC\x00\0z", 4), {0xDC00, 'z'}, 0},  // a lone low unit passes
      // A high surrogate without its partner is dropped, but the character
      // after it is kept.
      {ENC_UTF16BE, std::string("\xD8\x3D\0A\0B", 6), {'A', 'B'}, 1},
      {ENC_UTF16LE,
       std::string("\x3D\xD8"
                   "A\0",
                   4),
       {'A'},
       1},
      {ENC_UTF16BE, std::string("\xD8\x3D\xD8\x3D\xDE\x00", 6), {0x1F600}, 1},
      {ENC_UTF16BE, std::string("\xD8\x3D\0\r\0\n\0b", 8), {'\n', 'b'}, 1},
      {ENC_UTF16BE, std::string("\0A\xD8\x3D", 4), {'A'}, 1},  // cut short by the end
      {ENC_UTF16BE, "\xDB\xFF\xDF\xFF", {}, 1},                // U+10FFFF is refused
      {ENC_UTF16BE, std::string("\0A\0", 3), {'A'}, 0},        // odd trailing byte
      {ENC_UTF16LE, std::string("\r\0\n\0b\0", 6), {'\n', 'b'}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(encodingOptionName(c.encoding)) + " " + hexBytes(c.bytes));
    doc->charFindings = 0;
    size_t before = messages().size();
    EXPECT_EQ(readAll(readerOver(c.bytes, c.encoding)), c.expected);
    std::string added = messages().substr(before);
    const std::string text =
        "Warning: discarding invalid UTF-16 surrogate pair (char. code U+0000)\n";
    int count = 0;
    for (size_t at = added.find(text); at != std::string::npos; at = added.find(text, at + 1))
      ++count;
    EXPECT_EQ(count, c.warnings) << added;
    EXPECT_EQ(doc->charFindings, c.warnings ? 0x8u : 0u);
  }
}

TEST_F(Reader, DoubleByteEncodingsCarryBytePairs) {
  struct Case {
    EncodingId encoding;
    std::string bytes;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {ENC_SHIFTJIS, "\xB1", {0xB1}},  // half-width katakana
      {ENC_SHIFTJIS,
       "\x82\xA0"
       "a",
       {0x82A0, 'a'}},
      {ENC_SHIFTJIS, "a\x82", {'a'}},  // lead byte cut short
      {ENC_BIG5, "\xA4\x40", {0xA440}},
      {ENC_BIG5, "\xB1\x40", {0xB140}},  // no katakana range here
      {ENC_ISO2022, "\x1B\x24\x42\x30\x21", {27, 0x24, 0x42, 0xB0, 0xA1}},
      {ENC_ISO2022,
       "\x1B\x24\x28\x44\x30\x21\x1B\x28\x42"
       "a",
       {27, 0x24, 0x28, 0x44, 0xB0, 0xA1, 27, 0x28, 0x42, 'a'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(encodingOptionName(c.encoding)) + " " + hexBytes(c.bytes));
    EXPECT_EQ(readAll(readerOver(c.bytes, c.encoding)), c.expected);
  }
  EXPECT_EQ(messages(), "");
}

TEST_F(Reader, ReportsNameThePlaceOfTheBadCharacter) {
  readAll(readerOver("ab\ncd\x93\n\n  \x81", ENC_LATIN1));
  EXPECT_EQ(messages(),
            "line 2 column 3 - Warning: replacing invalid character code 147\n"
            "line 4 column 3 - Warning: discarding invalid character code 129\n");
  readAll(readerOver("<p>\n\xC3(", ENC_UTF8));
  EXPECT_NE(messages().find("line 2 column 1 - Warning: replacing invalid UTF-8 bytes"),
            std::string::npos);
}

}  // namespace
