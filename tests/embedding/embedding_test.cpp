// What a program embedding the library may rely on: failures come back as
// results, and the process's handlers and settings stay as the program set
// them.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "parser/stack_guard.h"
#include "vemo/vemo.h"

using namespace vemo::engine;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif

void limitAddressSpace(rlim_t extra) {
  struct rlimit limit;
  getrlimit(RLIMIT_AS, &limit);
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  limit.rlim_cur = rlim_t(pages) * 4096 + extra;
  setrlimit(RLIMIT_AS, &limit);
}

// Runs body in a child process and gives its exit code (-1 when it did not
// exit normally, e.g. when it was killed).
template <typename Body>
int inChild(Body body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Embedding, RunningOutOfMemoryIsAResultNotAnExit) {
  if (SANITIZED) GTEST_SKIP() << "the sanitizers reserve more address space than any limit allows";
  int code = inChild([] {
    VemoDoc* doc = vemo_create();
    // A large page made before the limit; parsing it needs far more.
    std::string page;
    for (int i = 0; i < 400000; ++i) page += "<p class=x title=\"some text\">text &amp; more";
    limitAddressSpace(rlim_t(64) << 20);
    int result = vemo_parse_string(doc, page.data(), page.size());
    if (result != VEMO_E_NO_MEMORY) return 10 + (result < 0 ? -result : result);
    // The document is spoiled: it says so again, and releases cleanly.
    if (vemo_repair(doc) != VEMO_E_NO_MEMORY) return 3;
    if (vemo_set_option(doc, "wrap", "72") != VEMO_E_NO_MEMORY) return 4;
    vemo_release(doc);
    return 0;
  });
  EXPECT_EQ(code, 0);
}

// A failure inside the parse's own thread arrives at the caller.
TEST(Embedding, FailuresCrossTheLargeStackThread) {
  void (*fail)(void*) = [](void*) { throw std::runtime_error("inside"); };
  EXPECT_THROW(runOnLargeStack(fail, nullptr), std::runtime_error);
  int ran = 0;
  runOnLargeStack([](void* arg) { ++*static_cast<int*>(arg); }, &ran);
  EXPECT_EQ(ran, 1);
}

// Saving, also past a full device, changes no signal disposition and no
// new-handler of the program.
TEST(Embedding, ProcessSettingsStayAsTheProgramSetThem) {
  std::new_handler handler = [] { std::abort(); };
  std::set_new_handler(handler);
  struct sigaction before = {}, after = {};
#ifdef SIGXFSZ
  sigaction(SIGXFSZ, nullptr, &before);
#endif
  VemoDoc* doc = vemo_create();
  const char page[] = "<title>t</title><p>x";
  ASSERT_GE(vemo_parse_string(doc, page, sizeof page - 1), 0);
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(vemo_save_file(doc, "/dev/full"), VEMO_E_WRITE);
  }
  vemo_release(doc);
#ifdef SIGXFSZ
  sigaction(SIGXFSZ, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
#endif
  EXPECT_EQ(std::get_new_handler(), handler);
  std::set_new_handler(nullptr);
}

// Past a file size limit a program that ignores SIGXFSZ gets a write
// failure, and the file it replaces keeps its old content.
TEST(Embedding, FileSizeLimitGivesAWriteFailure) {
  int code = inChild([] {
    std::signal(SIGXFSZ, SIG_IGN);
    std::string folder =
        (std::filesystem::temp_directory_path() / ("vemo-fsize-" + std::to_string(getpid())))
            .string();
    std::filesystem::create_directories(folder);
    std::string path = folder + "/page.html";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fputs("old", f);
      std::fclose(f);
    }
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string page = "<title>t</title>";
    for (int i = 0; i < 2000; ++i) page += "<p>a paragraph of text</p>";
    VemoDoc* doc = vemo_create();
    vemo_parse_string(doc, page.data(), page.size());
    int result = vemo_save_file(doc, path.c_str());
    vemo_release(doc);
    char old[8] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      if (std::fread(old, 1, sizeof old - 1, f) == 0) old[0] = '\0';
      std::fclose(f);
    }
    std::remove(path.c_str());
    std::filesystem::remove_all(folder);
    if (std::string(old) != "old") return 3;
    return result == VEMO_E_WRITE ? 0 : 4;
  });
  EXPECT_EQ(code, 0);
}

// The command line keeps its fatal end: the message and exit code 2.
TEST(Embedding, CommandLineEndsWithTheFatalMessage) {
  if (SANITIZED) GTEST_SKIP() << "the sanitizers reserve more address space than any limit allows";
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / ("vemo-oom-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const std::string input = (folder / "big.html").string();
  const std::string messages = (folder / "messages.txt").string();
  if (FILE* f = std::fopen(input.c_str(), "wb")) {
    std::fputs("<title>t</title>", f);
    for (int i = 0; i < 400000; ++i)
      std::fputs("<p class=x title=\"some text\">text &amp; more", f);
    std::fclose(f);
  }
  int code = inChild([&] {
    if (!std::freopen(messages.c_str(), "wb", stderr) || !std::freopen("/dev/null", "wb", stdout))
      return 100;
    limitAddressSpace(rlim_t(96) << 20);
    execl(VEMO_BINARY, VEMO_BINARY, input.c_str(), static_cast<char*>(nullptr));
    return 101;
  });
  std::string text;
  if (FILE* f = std::fopen(messages.c_str(), "rb")) {
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, got);
    std::fclose(f);
  }
  fs::remove_all(folder);
  EXPECT_EQ(code, 2);
  const std::string fatal = "Fatal error: Out of memory!\n";
  ASSERT_GE(text.size(), fatal.size());
  EXPECT_EQ(text.substr(text.size() - fatal.size()), fatal);
}

// A long page saved to a string and through a callback gives the same
// bytes, in every encoding kind; the callback gets whole blocks of 16,384
// bytes but the last, and a refusal stops the save as a write failure.
TEST(Embedding, StringAndCallbackSavesAgree) {
  std::string page = "<title>t</title>";
  for (int i = 0; i < 1500; ++i)
    page += "<p class=\"c\">word caf\xC3\xA9 &amp; <b>more</b> " + std::to_string(i) + "</p>";
  struct Blocks {
    std::string bytes;
    std::vector<size_t> sizes;
    size_t refuseAfter = SIZE_MAX;
  };
  const auto toBlocks = [](void* context, const char* bytes, size_t length) {
    auto* blocks = static_cast<Blocks*>(context);
    if (blocks->sizes.size() >= blocks->refuseAfter) return 1;
    blocks->bytes.append(bytes, length);
    blocks->sizes.push_back(length);
    return 0;
  };
  for (const char* encoding : {"utf8", "ascii", "utf16le", "iso2022"}) {
    SCOPED_TRACE(encoding);
    VemoDoc* doc = vemo_create();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(vemo_set_option(doc, "output-encoding", encoding), 0);
    ASSERT_GE(vemo_parse_string(doc, page.data(), page.size()), 0);
    char* out = nullptr;
    size_t length = 0;
    ASSERT_GE(vemo_save_string(doc, &out, &length), 0);
    const std::string saved(out, length);
    vemo_free(out);
    Blocks blocks;
    ASSERT_GE(vemo_save_callback(doc, toBlocks, &blocks), 0);
    EXPECT_TRUE(blocks.bytes == saved);
    ASSERT_GT(blocks.sizes.size(), 2u);
    for (size_t i = 0; i + 1 < blocks.sizes.size(); ++i) EXPECT_EQ(blocks.sizes[i], 16384u) << i;
    Blocks refusing;
    refusing.refuseAfter = 2;
    EXPECT_EQ(vemo_save_callback(doc, toBlocks, &refusing), VEMO_E_WRITE);
    EXPECT_EQ(refusing.bytes, saved.substr(0, 2 * 16384));
    vemo_release(doc);
  }
}
}  // namespace
