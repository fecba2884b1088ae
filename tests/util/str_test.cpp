#include "util/str.h"

#include <gtest/gtest.h>

#include <cstring>

#include "util/mem.h"

TEST(Str, DuplicateN) {
  char* a = strDuplicateN("abcdef", 3);
  EXPECT_STREQ(a, "abc");
  char* b = strDuplicateN("ab", 5);
  EXPECT_STREQ(b, "ab");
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
  EXPECT_LT(strFormat(buf, sizeof buf, "%s", "0123456789"), 0);
  EXPECT_STREQ(buf, "0123456");
  const char seven[] = "pattern";
  EXPECT_EQ(strSearchBuffer(seven, 7, "pattern"), seven);
  EXPECT_EQ(strSearchBuffer(seven, 6, "pattern"), nullptr);
  EXPECT_NE(strSearchNoCase("a DocType here", "DOCTYPE"), nullptr);
}

TEST(MemDeathTest, OutOfMemoryIsFatal) {
  EXPECT_EXIT(
      {
        installOutOfMemoryHandler();
        fatalError("Out of memory!");
      },
      ::testing::ExitedWithCode(2), "Fatal error: Out of memory!");
}
