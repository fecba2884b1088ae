/*
 * Pins down the results of the string helpers at their edges: null and empty text, counts that cut
 * or overrun it, and bytes above 127. The tests share no state, as each works on its own buffers
 * and literals. Return values matter as much as the text, since they tell a caller of a cut copy
 * or a failed search.
 */
#include "util/str.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "util/mem.h"

using namespace vemo::engine;

TEST(Str, DuplicateN) {
  char* a = strDuplicateN("abcdef", 3);
  EXPECT_STREQ(a, "abc");
  char* b = strDuplicateN("ab", 5);
  EXPECT_STREQ(b, "ab");
  // A count of 0 gives null, not an empty string, so only a and b need freeing.
  EXPECT_EQ(strDuplicateN("ab", 0), nullptr);
  EXPECT_EQ(strDuplicate(nullptr), nullptr);
  memFree(a);
  memFree(b);
}

TEST(Str, Compare) {
  EXPECT_EQ(strCompareNoCase("Table", "TABLE"), 0);
  EXPECT_NE(strCompareNoCase("\xe9", "\xc9"), 0);  // no folding above 127
  EXPECT_EQ(strCompareN("abc", "abd", 2), 0);
  EXPECT_EQ(strCompareN("abc", "abd", 3), -1);
  EXPECT_EQ(strCompare("b", "a"), 1);
  EXPECT_EQ(strCompare("a", "\x80"), 1);  // signed bytes
}

// The result is the buffer size less the characters copied: "hi" gives 4 - 2 = 2 and an exact fit,
// "abc", gives 1. A result of 0 means the text was cut, though it is still terminated.
TEST(Str, CopyBounded) {
  char buf[4];
  EXPECT_EQ(strCopyBounded(buf, "hello", 4), 0u);
  EXPECT_STREQ(buf, "hel");
  EXPECT_EQ(strCopyBounded(buf, "abc", 4), 1u);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(strCopyBounded(buf, "hi", 4), 2u);
}

TEST(Str, FormatAndSearch) {
  char buf[8];
  // Ten characters do not fit in 8 bytes: the result is negative, and seven characters and the
  // terminator remain.
  EXPECT_LT(strFormat(buf, sizeof buf, "%s", "0123456789"), 0);
  EXPECT_STREQ(buf, "0123456");
  const char seven[] = "pattern";
  EXPECT_EQ(strSearchBuffer(seven, 7, "pattern"), seven);
  EXPECT_EQ(strSearchBuffer(seven, 6, "pattern"), nullptr);
  EXPECT_NE(strSearchNoCase("a DocType here", "DOCTYPE"), nullptr);
}

TEST(MemDeathTest, ProgramsEndWithTheFatalMessage) {
  // The exit happens in a child process, so the test program goes on; the message is matched
  // against the child's standard error.
  EXPECT_EXIT(exitWithFatalError("Out of memory!"), ::testing::ExitedWithCode(2),
              "Fatal error: Out of memory!");
}

TEST(Str, CopyAppendAndLength) {
  char buf[16] = "xx";
  EXPECT_EQ(strCopy(buf, "abc"), 3u);
  EXPECT_STREQ(buf, "abc");
  // The result counts the characters added, 2, and not the new length of 5.
  EXPECT_EQ(strAppend(buf, "de"), 2u);
  EXPECT_STREQ(buf, "abcde");
  EXPECT_EQ(strAppend(buf, ""), 0u);
  EXPECT_EQ(strLength(buf), 5u);
  EXPECT_EQ(strLength(nullptr), 0u);
  EXPECT_EQ(strCopyBounded(nullptr, "abc", 4), 4u);
  EXPECT_EQ(strCopyBounded(buf, nullptr, 4), 4u);
  EXPECT_STREQ(buf, "abcde");  // nothing copied
  char one[1] = {'z'};
  EXPECT_EQ(strCopyBounded(one, "abc", 1), 0u);
  EXPECT_EQ(one[0], '\0');
}

TEST(Str, ComparisonsFoldOnlyAsciiLetters) {
  struct Case {
    const char *a, *b;
    size_t n;  // for the bounded forms
    int exact, noCase, exactN, noCaseN;
  };
  // '[' is 91 and '{' is 123, the same gap of 32 as between 'A' and 'a', so folding by that bit
  // alone would wrongly make them equal.
  const Case cases[] = {
      {"abc", "abc", 3, 0, 0, 0, 0},       {"abc", "ABC", 3, 1, 0, 1, 0},  // 'a' > 'A' as bytes
      {"ABC", "abd", 2, -1, -1, -1, 0},                                    // differs only after n
      {"ab", "abc", 5, -1, -1, -1, -1},    {"abc", "ab", 5, 1, 1, 1, 1},
      {"x", "y", 0, -1, -1, 0, 0},          // n of 0 compares nothing
      {"[", "{", 1, -1, -1, -1, -1},        // not letters: no folding
      {"\xC9", "\xE9", 1, -1, -1, -1, -1},  // signed bytes, no folding above 127
      {"\x80", "a", 1, -1, -1, -1, -1},     // a byte above 127 is below any ASCII one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(strCompare(c.a, c.b), c.exact);
    EXPECT_EQ(strCompareNoCase(c.a, c.b), c.noCase);
    EXPECT_EQ(strCompareN(c.a, c.b, c.n), c.exactN);
    EXPECT_EQ(strCompareNNoCase(c.a, c.b, c.n), c.noCaseN);
  }
}

TEST(Str, CaseConversionInPlace) {
  // A hex escape runs on through every hex digit, so a letter from a to f in place of the z would
  // change the byte before it.
  char text[] = "MiXeD 09_\xC9\xE9z";
  EXPECT_EQ(strLowerInPlace(text), text);
  EXPECT_STREQ(text, "mixed 09_\xC9\xE9z");
  EXPECT_EQ(strUpperInPlace(text), text);
  EXPECT_STREQ(text, "MIXED 09_\xC9\xE9Z");
}

TEST(Str, Searches) {
  const char text[] = "abcabd";
  EXPECT_EQ(strSearchBuffer(text, 6, "abd"), text + 3);
  EXPECT_EQ(strSearchBuffer(text, 5, "abd"), nullptr);  // the match needs the sixth byte
  EXPECT_EQ(strSearchBuffer(text, 6, ""), text);
  EXPECT_EQ(strSearchBuffer(text, 2, "abc"), nullptr);
  const char haystack[] = "xxABD";
  EXPECT_EQ(strSearchNoCase(haystack, "abd"), haystack + 2);
  EXPECT_EQ(strSearchNoCase("ab", "abc"), nullptr);
  const char* empty = "q";
  EXPECT_EQ(strSearchNoCase(empty, ""), empty);
}

TEST(Str, FormatAlwaysTerminatesTheBuffer) {
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(strFormat(buf, sizeof buf, "%d", 7), 1);
  // The text ends at index 1, yet the last byte of the buffer is cleared as well.
  EXPECT_STREQ(buf, "7");
  EXPECT_EQ(buf[3], '\0');
  EXPECT_LT(strFormat(buf, sizeof buf, "%s", "abcd"), 0);
  EXPECT_STREQ(buf, "abc");
}
