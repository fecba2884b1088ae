// Whole runs of the program: the accessibility report and the closing
// advice at each level, byte for byte (line ends aside).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "robust/process_support.h"

namespace {

namespace fs = std::filesystem;

std::string withoutCarriageReturns(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

TEST(AccessGolden, ClosingTextsAtEachLevel) {
  ::unsetenv("HTML_VEMO");
  const fs::path golden = fs::path(VEMO_TEST_DIR) / "golden";
  // Run in a folder of its own, so that nothing is written into the sources.
  const fs::path work =
      fs::temp_directory_path() / ("vemo-access-golden-" + std::to_string(::getpid()));
  fs::create_directories(work);
  for (const char* page : {"page.html", "frames.html", "clean.html"})
    fs::copy_file(golden / page, work / page, fs::copy_options::overwrite_existing);
  struct Case {
    const char* page;
    const char* level;
    int exitCode;  // accessibility findings alone do not make it 1
  } cases[] = {{"page", "0", 1},   {"page", "1", 1},   {"page", "2", 1}, {"page", "3", 1},
               {"frames", "0", 1}, {"frames", "1", 1}, {"clean", "1", 0}};
  for (const Case& c : cases) {
    const std::string name = std::string(c.page) + "-" + c.level;
    robust::ProcessResult r =
        robust::runVemo({"-access", c.level, std::string(c.page) + ".html"}, work);
    ASSERT_TRUE(r.exited) << name;
    EXPECT_EQ(r.code, c.exitCode) << name;
    EXPECT_EQ(withoutCarriageReturns(r.err), robust::readWholeFile(golden / (name + ".txt")))
        << name;
  }
  fs::remove_all(work);
}

}  // namespace
