// Whole runs of the program: the accessibility report and the closing
// advice at each level, byte for byte (line ends aside).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

TEST(AccessGolden, ClosingTextsAtEachLevel) {
  ::unsetenv("HTML_VEMO");
  const fs::path golden = fs::path(VEMO_TEST_DIR) / "golden";
  // Run in a folder of its own, so that nothing is written into the sources.
  const vemo_test::ScratchDir scratch("access-golden");
  const fs::path& work = scratch.path();
  for (const char* page : {"page.html", "frames.html", "clean.html"})
    fs::copy_file(golden / page, work / page, fs::copy_options::overwrite_existing);
  struct Case {
    const char* page;
    const char* level;
    int exitCode;  // accessibility findings alone do not make it 1
  } cases[] = {{"page", "0", 1},   {"page", "1", 1},   {"page", "2", 1}, {"page", "3", 1},
               {"frames", "0", 1}, {"frames", "1", 1}, {"clean", "1", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string name = std::string(c.page) + "-" + c.level;
    vemo_test::ChildProcess child;
    child.workDir = work;
    child.errors = work / "stderr.txt";
    const vemo_test::ProcessResult r =
        vemo_test::runVemo({"-access", c.level, std::string(c.page) + ".html"}, child);
    ASSERT_TRUE(r.exited) << name;
    EXPECT_EQ(r.code, c.exitCode) << name;
    EXPECT_EQ(vemo_test::withoutCarriageReturns(vemo_test::readFile(child.errors)),
              vemo_test::readFile(golden / (name + ".txt")))
        << name;
  }
}

}  // namespace
