// The encoding name table and the 8-bit code tables, the latter checked
// against the C library's converters so that a mistyped entry shows.

#include <iconv.h>

#include <string>

#include "io/charsets.h"
#include "io_helpers.h"
#include "support/cases.h"

using namespace vemo::engine;

namespace {

TEST(EncodingNames, LookupsByIdAndName) {
  struct Case {
    int id;
    const char* option;
    const char* charset;  // null: none
  };
  const Case cases[] = {
      {0, "raw", nullptr},         {1, "ascii", "us-ascii"},       {2, "latin0", "iso-8859-15"},
      {3, "latin1", "iso-8859-1"}, {4, "utf8", "utf-8"},           {5, "iso2022", nullptr},
      {6, "mac", "macintosh"},     {7, "win1252", "windows-1252"}, {8, "ibm858", "ibm00858"},
      {9, "utf16le", "utf-16"},    {10, "utf16be", "utf-16"},      {11, "utf16", "utf-16"},
      {12, "big5", "big5"},        {13, "shiftjis", "shift_jis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    EXPECT_STREQ(encodingOptionName(EncodingId(c.id)), c.option);
    EXPECT_STREQ(encodingCharsetName(EncodingId(c.id)), c.charset);
    EXPECT_EQ(encodingIdFromOptionName(c.option), c.id);
  }
  EXPECT_EQ(encodingIdFromOptionName("UTF8"), ENC_UTF8);
  EXPECT_EQ(encodingIdFromOptionName("ShiftJIS"), ENC_SHIFTJIS);
  EXPECT_EQ(encodingIdFromOptionName("utf-8"), -1);
  EXPECT_EQ(encodingIdFromOptionName(""), -1);
  EXPECT_EQ(encodingIdFromOptionName(nullptr), -1);
  for (int id : {-1, 14, 1000}) {
    EXPECT_EQ(encodingOptionName(EncodingId(id)), nullptr);
    EXPECT_EQ(encodingCharsetName(EncodingId(id)), nullptr);
  }
  // Charset names: the first row wins, any letter case.
  EXPECT_EQ(encodingIdFromCharsetName("UTF-16"), ENC_UTF16LE);
  EXPECT_EQ(encodingIdFromCharsetName("Windows-1252"), ENC_WIN1252);
  EXPECT_EQ(encodingIdFromCharsetName("Shift_JIS"), ENC_SHIFTJIS);
  EXPECT_EQ(encodingIdFromCharsetName("iso-2022-jp"), -1);
}

// A charset name the program writes must read back, when a document
// declares it, as the encoding it was written for; "utf-16" reads as UTF-16
// with the byte order left to the mark.
TEST(EncodingNames, WrittenCharsetNamesReadBackWhenDeclared) {
  for (const EncodingDef& row : encodingTable) {
    if (!row.charsetName) continue;
    SCOPED_TRACE(row.optionName);
    const int expected = row.family == FAMILY_UTF16 ? ENC_UTF16 : row.id;
    EXPECT_EQ(encodingIdFromDeclaredName(row.charsetName), expected);
  }
}

// Converts one byte with the C library; 0 when it calls the byte invalid.
uint32_t convertByte(iconv_t cd, unsigned char byte) {
  char in[1] = {char(byte)};
  unsigned char out[8] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1)) return 0;
  if (sizeof out - outLeft != 4) return 0;
  return uint32_t(out[0]) | uint32_t(out[1]) << 8 | uint32_t(out[2]) << 16 | uint32_t(out[3]) << 24;
}

iconv_t openConverter(std::initializer_list<const char*> names, std::string* used) {
  for (const char* name : names) {
    iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd != iconv_t(-1)) {
      *used = name;
      return cd;
    }
  }
  return iconv_t(-1);
}

template <std::size_t N>
void compareWithConverter(const std::array<ByteMapping, N>& table,
                          std::initializer_list<const char*> names) {
  std::string used;
  iconv_t cd = openConverter(names, &used);
  if (cd == iconv_t(-1)) GTEST_SKIP() << "no converter for " << *names.begin() << " on this system";
  for (const ByteMapping& row : table) {
    SCOPED_TRACE(vemo_test::rowOf(table, row));
    uint32_t system = convertByte(cd, row.byte);
    // Two Mac OS Roman entries where converters follow older readings of
    // Apple's table: the logo at 0xF0 sits somewhere in the private use
    // area (the table gives U+F8FF), and 0xC6 was once the Greek capital
    // delta U+0394 before becoming the increment sign U+2206.
    if (row.code == 0xF8FF && system >= 0xE000 && system <= 0xF8FF) continue;
    if (row.code == 0x2206 && system == 0x0394) continue;
    EXPECT_EQ(row.code, system) << used << " byte 0x" << std::hex << int(row.byte);
  }
  iconv_close(cd);
}

TEST(CodeTables, Windows1252MatchesTheSystemConverter) {
  compareWithConverter(win1252Table, {"CP1252", "WINDOWS-1252"});
}

TEST(CodeTables, MacRomanMatchesTheSystemConverter) {
  compareWithConverter(macRomanTable, {"MACINTOSH", "MAC", "MACROMAN"});
}

TEST(CodeTables, Ibm858MatchesTheSystemConverter) {
  compareWithConverter(ibm858Table, {"IBM858", "CP858"});
}

TEST(CodeTables, Latin0DifferencesMatchTheSystemConverter) {
  compareWithConverter(latin0Differences, {"ISO-8859-15", "LATIN-9"});
}

TEST(CodeTables, Windows1252LookupCoversOnly128To159) {
  EXPECT_EQ(win1252ToUnicode(0x80), 0x20ACu);
  EXPECT_EQ(win1252ToUnicode(0x9F), 0x0178u);
  EXPECT_EQ(win1252ToUnicode(0x81), 0u);
  EXPECT_EQ(win1252ToUnicode(0x7F), 0u);
  EXPECT_EQ(win1252ToUnicode(0xA0), 0u);
}

}  // namespace
