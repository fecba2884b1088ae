// Writing a document over an existing file: a write that fails part way
// (file size limit, full disk) must leave the old file whole and end the
// run with an error; a write that succeeds replaces the file's content but
// keeps its permission bits and any symbolic link that leads to it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "robust/process_support.h"

namespace {

namespace fs = std::filesystem;
using robust::ProcessResult;
using robust::readWholeFile;
using robust::runVemo;
using robust::strayFiles;
using robust::writeWholeFile;

// Smaller than the limit below, while its repaired form (end tags, the
// document structure and a line per paragraph) is well above it.
constexpr long SIZE_LIMIT = 4096;

// The loop adds 4 bytes a turn and stops at 3000, so it returns 750 unclosed paragraphs, within
// the 4096 limit. Closing each one as <p>x</p> takes 8 bytes, which makes 6000 before line ends
// and document structure are counted.
std::string smallInputWithLargeOutput() {
  std::string text;
  while (text.size() < 3000) text += "<p>x";
  return text;
}

// Gives each test a folder of its own. The tests pass relative names to the executable, which runs
// with that folder as its working directory, and look at the same files through file().
class WriteBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes running at the same time apart, and the test name keeps
    // apart the tests within one process.
    folder_ = fs::temp_directory_path() /
              ("vemo-writeback-" + std::to_string(getpid()) + "-" + info->name());
    // A folder left by an earlier run with the same process id would otherwise show up as stray
    // files.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  // GoogleTest calls this after a failed ASSERT or a skip as well, so an early return from a test
  // body leaves no folder behind.
  void TearDown() override { fs::remove_all(folder_); }

  fs::path file(const std::string& name) const { return folder_ / name; }

  fs::path folder_;
};

TEST_F(WriteBackTest, FailedWritesLeaveTheOriginalWhole) {
  struct Case {
    const char* label;
    std::vector<std::string> args;  // the input is page.html, the old file target.html
    const char* damaged;            // the file that must come through unchanged
  };
  // In the first two cases the input is itself the file at risk; in the last two the input is only
  // read and the old target is at risk.
  const Case cases[] = {
      {"write-back", {"-m", "page.html"}, "page.html"},
      {"write-back, long switch", {"--write-back", "yes", "page.html"}, "page.html"},
      {"output-file over an existing file", {"-o", "target.html", "page.html"}, "target.html"},
      {"output-file option", {"--output-file", "target.html", "page.html"}, "target.html"},
  };
  const std::string input = smallInputWithLargeOutput();
  const std::string old = "<p>the old content of the target</p>\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both files are written afresh because the unlimited run of the previous case has replaced
    // one of them.
    writeWholeFile(file("page.html"), input);
    writeWholeFile(file("target.html"), old);
    const std::string before = readWholeFile(file(c.damaged));

    ProcessResult r = runVemo(c.args, folder_, SIZE_LIMIT);
    // Going over a file size limit raises SIGXFSZ, which ends a process by default. A normal exit
    // shows that the child got the failure as a write error and could report it.
    EXPECT_TRUE(r.exited) << "ended by signal " << r.code;
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(std::string("Error: Can't write \"") + c.damaged + "\": File too large"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(readWholeFile(file(c.damaged)), before);
    // A temporary file left by the failed write would be listed here. The helper has already
    // removed its own .stderr.txt, so that name needs no exception.
    EXPECT_EQ(strayFiles(folder_, {"page.html", "target.html"}), std::vector<std::string>{});

    // The same run without the limit writes the document.
    r = runVemo(c.args, folder_);
    EXPECT_TRUE(r.exited);
    EXPECT_LE(r.code, 1) << r.err;
    const std::string after = readWholeFile(file(c.damaged));
    // Proves that the limited run had to fail: a document of 4096 bytes or less would have fitted,
    // and the checks above would have tested nothing.
    EXPECT_GT(after.size(), static_cast<size_t>(SIZE_LIMIT));
    EXPECT_NE(after.find("<p>x</p>"), std::string::npos);
    EXPECT_EQ(strayFiles(folder_, {"page.html", "target.html"}), std::vector<std::string>{});
  }
}

TEST_F(WriteBackTest, FullDeviceIsAnError) {
  // The document and the messages alike: what never reached its file fails the run.
  writeWholeFile(file("page.html"), "<p>x</p>");
  // /dev/full refuses written data with "No space left on device". The first run loses the
  // document, the second the messages. The third names a working message file after the full one,
  // so the earlier loss must still decide the exit code.
  const std::vector<std::vector<std::string>> runs = {
      {"-o", "/dev/full", "page.html"},
      {"-q", "-f", "/dev/full", "page.html"},
      {"-q", "--error-file", "/dev/full", "page.html", "-f", "err.txt", "page.html"},
  };
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[1] + " " + args[2]);
    ProcessResult r = runVemo(args, folder_);
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.code, 2);
    // Read from standard error even in the runs that send their messages to a file, since that
    // file is the one that failed.
    EXPECT_NE(r.err.find("Error: Can't write \"/dev/full\": No space left on device"),
              std::string::npos)
        << r.err;
  }
}

TEST_F(WriteBackTest, DeviceOutputIsWrittenInPlace) {
  // The null device must not be replaced by a regular file.
  writeWholeFile(file("page.html"), "<p>x</p>");
  ProcessResult r = runVemo({"-o", "/dev/null", "page.html"}, folder_);
  EXPECT_TRUE(r.exited);
  EXPECT_LE(r.code, 1) << r.err;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(WriteBackTest, ReplacedFileKeepsItsPermissionBits) {
  // None of these modes is 0644, which a new file usually gets under the common umask 022, so a
  // replacement created with default bits would be noticed.
  for (fs::perms mode : {fs::perms(0640), fs::perms(0604), fs::perms(0755)}) {
    writeWholeFile(file("page.html"), "<p>x");
    fs::permissions(file("page.html"), mode);
    ProcessResult r = runVemo({"-m", "page.html"}, folder_);
    EXPECT_LE(r.code, 1) << r.err;
    EXPECT_NE(readWholeFile(file("page.html")).find("<p>x</p>"), std::string::npos);
    EXPECT_EQ(fs::status(file("page.html")).permissions(), mode);
  }
}

TEST_F(WriteBackTest, SymbolicLinkStaysAndItsTargetIsReplaced) {
  fs::create_directories(file("real"));
  writeWholeFile(file("real/page.html"), smallInputWithLargeOutput());
  fs::permissions(file("real/page.html"), fs::perms(0600));
  fs::create_symlink("real/page.html", file("link.html"));
  fs::create_symlink("link.html", file("link2.html"));  // a link to a link
  const std::string before = readWholeFile(file("real/page.html"));

  // Failing: neither the link nor its target is touched.
  ProcessResult r = runVemo({"-m", "link2.html"}, folder_, SIZE_LIMIT);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(readWholeFile(file("real/page.html")), before);
  EXPECT_TRUE(fs::is_symlink(file("link2.html")));
  // A temporary file may be made beside the link's target rather than beside the link, so this
  // folder is checked too.
  EXPECT_EQ(strayFiles(file("real"), {"page.html"}), std::vector<std::string>{});

  r = runVemo({"-m", "link2.html"}, folder_);
  EXPECT_LE(r.code, 1) << r.err;
  // These are assertions because read_symlink below throws when its path is not a link.
  ASSERT_TRUE(fs::is_symlink(file("link2.html")));
  ASSERT_TRUE(fs::is_symlink(file("link.html")));
  EXPECT_EQ(fs::read_symlink(file("link2.html")), fs::path("link.html"));
  EXPECT_EQ(fs::read_symlink(file("link.html")), fs::path("real/page.html"));
  EXPECT_NE(readWholeFile(file("real/page.html")).find("<p>x</p>"), std::string::npos);
  EXPECT_EQ(fs::status(file("real/page.html")).permissions(), fs::perms(0600));
  EXPECT_EQ(strayFiles(file("real"), {"page.html"}), std::vector<std::string>{});
  EXPECT_EQ(strayFiles(folder_, {"real", "link.html", "link2.html"}), std::vector<std::string>{});
}

TEST_F(WriteBackTest, KeepTimeSurvivesTheReplacement) {
  writeWholeFile(file("page.html"), "<p>x");
  // 400 days back, so a fresh write time cannot pass for the old one. The comparison below
  // truncates toward zero: if old ends in .7 seconds and the kept time in .0, the difference of
  // -0.7 counts as 0.
  const auto old = fs::last_write_time(file("page.html")) - std::chrono::hours(24 * 400);
  fs::last_write_time(file("page.html"), old);
  ProcessResult r = runVemo({"-m", "--keep-time", "yes", "page.html"}, folder_);
  EXPECT_LE(r.code, 1) << r.err;
  EXPECT_NE(readWholeFile(file("page.html")).find("<p>x</p>"), std::string::npos);
  // Whole seconds are what is kept.
  EXPECT_EQ(
      std::chrono::duration_cast<std::chrono::seconds>(fs::last_write_time(file("page.html")) - old)
          .count(),
      0);
}

TEST_F(WriteBackTest, NewOutputFileIsNotLeftHalfWritten) {
  writeWholeFile(file("page.html"), smallInputWithLargeOutput());
  ProcessResult r = runVemo({"-o", "new.html", "page.html"}, folder_, SIZE_LIMIT);
  EXPECT_EQ(r.code, 2);
  EXPECT_FALSE(fs::exists(file("new.html")));
  EXPECT_EQ(strayFiles(folder_, {"page.html"}), std::vector<std::string>{});
}

}  // namespace

namespace {

// Renaming a new file over page.html would detach it from other-name.html, which would keep the
// old content. Equal content and a link count of 2 after the run show that both names still lead
// to one file.
TEST_F(WriteBackTest, HardLinkedFileIsRewrittenInPlace) {
  writeWholeFile(file("page.html"), smallInputWithLargeOutput());
  fs::permissions(file("page.html"), fs::perms(0600));
  fs::create_hard_link(file("page.html"), file("other-name.html"));
  const std::string before = readWholeFile(file("page.html"));

  // Failing: both names keep the old content.
  ProcessResult r = runVemo({"-m", "page.html"}, folder_, SIZE_LIMIT);
  EXPECT_EQ(r.code, 2);
  // Writing in place could cut the old content short, so the failure has to show before that
  // content is lost.
  EXPECT_EQ(readWholeFile(file("page.html")), before);
  EXPECT_EQ(readWholeFile(file("other-name.html")), before);

  r = runVemo({"-m", "page.html"}, folder_);
  EXPECT_LE(r.code, 1) << r.err;
  const std::string after = readWholeFile(file("page.html"));
  EXPECT_NE(after.find("<p>x</p>"), std::string::npos);
  EXPECT_EQ(readWholeFile(file("other-name.html")), after);
  EXPECT_EQ(fs::hard_link_count(file("page.html")), 2u);
  EXPECT_EQ(fs::status(file("page.html")).permissions(), fs::perms(0600));
  EXPECT_EQ(strayFiles(folder_, {"page.html", "other-name.html"}), std::vector<std::string>{});
}

TEST_F(WriteBackTest, ReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  writeWholeFile(file("page.html"), "<p>x");
  fs::permissions(file("page.html"), fs::perms(0600));
  // The two numbers differ so that swapping owner and group would be caught; chown takes bare
  // numbers, so no such account has to exist.
  ASSERT_EQ(chown(file("page.html").c_str(), 4321, 4322), 0);
  ProcessResult r = runVemo({"-m", "page.html"}, folder_);
  EXPECT_LE(r.code, 1) << r.err;
  EXPECT_NE(readWholeFile(file("page.html")).find("<p>x</p>"), std::string::npos);
  struct stat info {};
  ASSERT_EQ(stat(file("page.html").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
  // The mask drops the file type bits from st_mode and keeps the permission, set-id and sticky
  // bits.
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(WriteBackTest, ReplacedFileKeepsItsExtendedAttributes) {
  writeWholeFile(file("page.html"), "<p>x");
  const char value[] = "kept";
  // The length leaves out the terminating null, so 4 bytes are stored.
  if (setxattr(file("page.html").c_str(), "user.vemo-test", value, sizeof value - 1, 0) != 0)
    GTEST_SKIP() << "the file system of the temporary folder keeps no user attributes";
  ProcessResult r = runVemo({"-m", "page.html"}, folder_);
  EXPECT_LE(r.code, 1) << r.err;
  EXPECT_NE(readWholeFile(file("page.html")).find("<p>x</p>"), std::string::npos);
  char got[16] = {};
  const ssize_t length = getxattr(file("page.html").c_str(), "user.vemo-test", got, sizeof got);
  // getxattr returns -1 when the attribute is gone; taking that as length 0 gives an empty string
  // and a plain mismatch instead of a huge size.
  EXPECT_EQ(std::string(got, length > 0 ? static_cast<size_t>(length) : 0), "kept");
}

TEST_F(WriteBackTest, FailedStandardOutputIsAnError) {
  writeWholeFile(file("page.html"), "<p>x</p>");
  // A document and the listings alike.
  const std::vector<std::vector<std::string>> runs = {
      {"-q", "page.html"}, {"-help"}, {"-show-config"}, {"-version"}};
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[0]);
    // Started directly because the robust wrapper always collects standard error in a file of its
    // own, while the last run below has to send it to a full device.
    vemo_test::ChildProcess child;
    child.workDir = folder_;
    child.output = "/dev/full";
    child.errors = file("err.txt");
    const vemo_test::ProcessResult run = vemo_test::runVemo(args, child);
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(readWholeFile(file("err.txt"))
                  .find("Error: Can't write \"standard output\": No space left on device"),
              std::string::npos);
  }

  // Messages lost on standard error leave nowhere to say so, but still fail.
  vemo_test::ChildProcess lost;
  lost.workDir = folder_;
  // The document goes to an ordinary file, so the lost messages alone must account for the exit
  // code.
  lost.output = file("out.txt");
  lost.errors = "/dev/full";
  const vemo_test::ProcessResult lostRun = vemo_test::runVemo({"-q", "page.html"}, lost);
  ASSERT_TRUE(lostRun.exited);
  EXPECT_EQ(lostRun.code, 2);
}

}  // namespace
