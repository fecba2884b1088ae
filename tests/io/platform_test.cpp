// The platform calls: byte-mode files, file times, stream modes and the
// environment.

#include "io/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace vemo::engine;

namespace {

// The process id in the name keeps test runs going on at the same time off each other's files.
// Nothing is created here, and each test removes what it makes.
std::filesystem::path scratchPath(const char* name) {
  return std::filesystem::temp_directory_path() /
         (std::string("vemo_io_") + name + "_" + std::to_string(getpid()));
}

TEST(Platform, FilesKeepEveryByte) {
  auto path = scratchPath("bytes");
  // The explicit length of 8 is needed because the text holds a zero byte; without it the string
  // would stop after "a\r\nb".
  const std::string bytes("a\r\nb\0\xff\x1a\n", 8);
  FILE* out = openFileForWriting(path.c_str());
  ASSERT_NE(out, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), out);
  closeFile(out);
  FILE* in = openFileForReading(path.c_str());
  ASSERT_NE(in, nullptr);
  std::string got;
  // The int keeps byte 0xFF (255) distinct from EOF; in a signed char it would end the loop at the
  // sixth byte.
  for (int c; (c = std::fgetc(in)) != EOF;) got += char(c);
  closeFile(in);
  EXPECT_EQ(got, bytes);

  // Writing truncates.
  out = openFileForWriting(path.c_str());
  ASSERT_NE(out, nullptr);
  closeFile(out);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  std::filesystem::remove(path);

  EXPECT_EQ(openFileForReading(path.c_str()), nullptr);
  EXPECT_EQ(openFileForReading(nullptr), nullptr);
  // A plain fopen for reading can succeed on a directory, so the null has to be checked for here.
  EXPECT_EQ(openFileForReading(std::filesystem::temp_directory_path().c_str()), nullptr);
  EXPECT_EQ(openFileForWriting((scratchPath("missing") / "x").c_str()), nullptr);
  closeFile(nullptr);
}

TEST(Platform, PrivateFilesAreNewAndTheOwnersAlone) {
  // A replacement is written here before it has the original's mode, so it
  // must not be open to others even under a permissive umask.
  auto path = scratchPath("private");
  // The umask belongs to the whole process, so it is put back before any assertion can leave the
  // test. With 0, no permission bit is masked out.
  const mode_t previous = umask(0);
  FILE* file = createPrivateFile(path.c_str());
  umask(previous);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::fputs("abc", file), 1);
  // C requires repositioning between writing and reading on one stream.
  std::rewind(file);
  EXPECT_EQ(std::fgetc(file), 'a');
  closeFile(file);
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(createPrivateFile(path.c_str()), nullptr);  // never an existing name
  EXPECT_EQ(errno, EEXIST);
  std::filesystem::remove(path);
  EXPECT_EQ(createPrivateFile(nullptr), nullptr);
}

TEST(Platform, FileTimesRoundTrip) {
  auto path = scratchPath("times");
  FILE* out = openFileForWriting(path.c_str());
  ASSERT_NE(out, nullptr);
  closeFile(out);
  // The two values differ, so swapped slots would show up.
  const int64_t wanted[2] = {1000000000, 1100000000};
  ASSERT_TRUE(setFileTimes(path.c_str(), wanted));
  FILE* in = openFileForReading(path.c_str());
  ASSERT_NE(in, nullptr);
  int64_t got[2] = {0, 0};
  // The times are taken before any byte is read, since reading may update the access time.
  EXPECT_TRUE(readFileTimes(in, got));
  closeFile(in);
  EXPECT_EQ(got[0], wanted[0]);
  EXPECT_EQ(got[1], wanted[1]);
  std::filesystem::remove(path);
  EXPECT_FALSE(setFileTimes(path.c_str(), wanted));
  EXPECT_FALSE(readFileTimes(nullptr, got));
}

TEST(Platform, StreamModesAreRestorable) {
  int outMode = setStreamByteMode(stdout);
  int errMode = setStreamByteMode(stderr);
  restoreStreamMode(stdout, outMode);
  restoreStreamMode(stderr, errMode);
  // Checked only after both streams are restored, so a failure is reported in the original mode.
  EXPECT_EQ(outMode, STREAM_MODE_NONE);
  EXPECT_EQ(std::fflush(stdout), 0);
}

TEST(Platform, Environment) {
  ASSERT_EQ(setenv("VEMO_IO_TEST_VARIABLE", "some value", 1), 0);
  EXPECT_STREQ(readEnvironment("VEMO_IO_TEST_VARIABLE"), "some value");
  unsetenv("VEMO_IO_TEST_VARIABLE");
  EXPECT_EQ(readEnvironment("VEMO_IO_TEST_VARIABLE"), nullptr);
  EXPECT_EQ(readEnvironment(nullptr), nullptr);
  // EXPECT_STREQ accepts two null pointers as equal, so an unset HOME must give null here too.
  EXPECT_STREQ(homeDirectory(), std::getenv("HOME"));
}

}  // namespace
