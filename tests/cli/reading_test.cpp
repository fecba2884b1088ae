// Runs over real files: every input read on its own terms (its encoding,
// no option changes left over from an earlier input), lines ended the way
// the platform ends them, and indent-spaces kept as the user set it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cases.h"
#include "support/files.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using vemo_test::readFile;
using vemo_test::writeFile;

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

class Reading : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("vemo-reading-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  Outcome run(const std::vector<std::string>& args) {
    vemo_test::ChildProcess child;
    child.workDir = dir;
    child.output = dir / "stdout.txt";
    child.errors = dir / "stderr.txt";
    Outcome r;
    r.exitCode = vemo_test::runVemo(args, child).status();
    r.out = readFile(dir / "stdout.txt");
    r.err = readFile(dir / "stderr.txt");
    return r;
  }

  fs::path dir;
};

const char PLAIN[] = "<title>t</title><p>plain text &amp; more</p>\n";

// An input that is not saved (it has an error) leaves nothing behind for the
// input after it: each plain file comes out exactly as when run alone.
TEST_F(Reading, UnsavedFileLeavesNoOptionChangesBehind) {
  const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("<\0x\0y\0z\0>\0", 10);
  const std::string utf8 = "\xEF\xBB\xBF<xyz>caf\xC3\xA9</xyz>\n";
  const std::string xhtml =
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
      "<body><xyz/></body></html>\n";
  const struct {
    const char* what;
    std::string unsaved;
  } cases[] = {{"UTF-16 with a mark", utf16}, {"UTF-8 with a mark", utf8}, {"XHTML", xhtml}};

  writeFile(dir / "alone.html", PLAIN);
  ASSERT_LE(run({"-q", "-m", "alone.html"}).exitCode, 1);
  const std::string expected = readFile(dir / "alone.html");
  ASSERT_EQ(expected.find("<?xml"), std::string::npos);

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(dir / "unsaved.html", c.unsaved);
    writeFile(dir / "plain.html", PLAIN);
    const Outcome r = run({"-q", "-m", "unsaved.html", "plain.html"});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(readFile(dir / "unsaved.html"), c.unsaved);
    EXPECT_EQ(readFile(dir / "plain.html"), expected);
  }
}

// A UTF-8 page with no declaration, written back with no encoding option.
TEST_F(Reading, WriteBackKeepsTheTextOfAUtf8Page) {
  writeFile(dir / "page.html", "<title>t</title><p>caf\xC3\xA9 \xE2\x80\x9Dx</p>\n");
  const Outcome r = run({"-m", "page.html"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(r.err.find("invalid character code"), std::string::npos) << r.err;
  EXPECT_NE(readFile(dir / "page.html").find("<p>caf&eacute; &#8221;x</p>"), std::string::npos)
      << readFile(dir / "page.html");
}

TEST_F(Reading, LinesEndAsThePlatformEndsThem) {
  writeFile(dir / "page.html", "<p>one\n<p>two &x\n");
  const Outcome r = run({"--gnu-emacs", "yes", "page.html"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find('\r'), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("<p>one</p>\n<p>two &amp;x</p>\n"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("page.html:2:8: Warning: unescaped & or unknown entity \"&x\"\n"),
            std::string::npos)
      << r.err;

  // Asked for, CR LF ends the document's lines; the message lines stay.
  const Outcome crlf = run({"--newline", "CRLF", "page.html"});
  EXPECT_NE(crlf.out.find("<p>one</p>\r\n<p>two &amp;x</p>\r\n"), std::string::npos);
  EXPECT_EQ(crlf.err.find('\r'), std::string::npos) << crlf.err;

  // A written-back file and an error file get the platform's line ends too.
  const Outcome back = run({"-m", "-f", "errors.txt", "page.html"});
  EXPECT_EQ(back.exitCode, 1);
  EXPECT_EQ(readFile(dir / "page.html").find('\r'), std::string::npos);
  const std::string messages = readFile(dir / "errors.txt");
  EXPECT_NE(messages.find("Warning: unescaped & or unknown entity \"&x\"\n"), std::string::npos);
  EXPECT_EQ(messages.find('\r'), std::string::npos);
}

TEST_F(Reading, IndentSpacesFromAConfigurationFileAreKept) {
  writeFile(dir / "four.cfg", "indent-spaces: 4\n");
  writeFile(dir / "page.html", "<title>t</title><ul><li>item</li></ul>\n");
  const struct {
    std::vector<std::string> args;
    const char* item;  // the list item's line
  } cases[] = {
      {{"-config", "four.cfg", "--indent", "auto", "page.html"}, "\n        <li>item</li>\n"},
      {{"-config", "four.cfg", "-i", "page.html"}, "\n        <li>item</li>\n"},
      {{"-config", "four.cfg", "--indent", "yes", "page.html"}, "\n            <li>item\n"},
      // Without indenting nothing is indented, whatever the step.
      {{"-config", "four.cfg", "page.html"}, "\n<li>item</li>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    const Outcome r = run(c.args);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.out.find(c.item), std::string::npos) << c.args[2] << "\n" << r.out;
  }
  const Outcome shown = run({"-config", "four.cfg", "-show-config"});
  EXPECT_NE(shown.out.find("\nindent-spaces               Integer    4 "), std::string::npos)
      << shown.out;
}

}  // namespace
