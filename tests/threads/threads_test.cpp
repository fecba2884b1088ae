// Documents in different threads at the same time: each thread's results
// must be exactly what the same work gives on its own. Meant to run under
// ThreadSanitizer as well, which reports any shared state touched unguarded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vemo/vemo.h"

namespace {

struct Result {
  int status = 0;
  std::string output;
  std::string messages;
  int callbacks = 0;
};

void countCall(void* context, int, int, int, int, const char*) {
  ++*static_cast<int*>(context);
}

// One input through the whole pipeline with its own document.
Result process(const std::string& input, const char* wrap, const char* xhtml) {
  Result result;
  VemoDoc* doc = vemo_create();
  vemo_set_option(doc, "wrap", wrap);
  vemo_set_option(doc, "output-xhtml", xhtml);
  vemo_set_option(doc, "accessibility-check", "2");
  vemo_set_message_callback(doc, countCall, &result.callbacks);
  vemo_parse_string(doc, input.data(), input.size());
  vemo_repair(doc);
  vemo_diagnose(doc);
  char* out = nullptr;
  size_t length = 0;
  result.status = vemo_save_string(doc, &out, &length);
  if (out) result.output.assign(out, length);
  vemo_free(out);
  result.messages = vemo_messages(doc);
  vemo_release(doc);
  return result;
}

std::vector<std::string> inputs() {
  std::vector<std::string> list = {
      "<title>a</title><p>one<b><i>two</b></i><li>three",
      "<html><body><table><tr><td>x<td>y</table><img src=a.png></body></html>",
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"><html><head><title>x</title>"
      "</head><body><p>caf\xc3\xa9 &amp; &nbsp;</p></body></html>",
  };
  // Deep nesting runs each parse on its own large stack.
  std::string deep;
  for (int i = 0; i < 3000; ++i) deep += "<div>";
  deep += "deep";
  list.push_back(deep);
  return list;
}

TEST(Threads, DocumentsInParallelMatchTheSameWorkAlone) {
  const std::vector<std::string> texts = inputs();
  const char* wraps[] = {"0", "40", "72"};
  const char* xhtml[] = {"no", "yes"};
  struct Job {
    size_t text;
    int wrap, xhtml;
  };
  std::vector<Job> jobs;
  for (size_t t = 0; t < texts.size(); ++t)
    for (int w = 0; w < 3; ++w)
      for (int x = 0; x < 2; ++x) jobs.push_back({t, w, x});

  std::vector<Result> expected;
  for (const Job& job : jobs)
    expected.push_back(process(texts[job.text], wraps[job.wrap], xhtml[job.xhtml]));

  constexpr int THREADS = 6;
  constexpr int ROUNDS = 2;
  std::vector<std::vector<Result>> got(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < ROUNDS; ++round)
        for (size_t j = 0; j < jobs.size(); ++j) {
          // Each thread walks the jobs from a different place, so that
          // different work overlaps.
          const Job& job = jobs[(j + static_cast<size_t>(t) * 5) % jobs.size()];
          got[t].push_back(process(texts[job.text], wraps[job.wrap], xhtml[job.xhtml]));
        }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 0; t < THREADS; ++t) {
    ASSERT_EQ(got[t].size(), jobs.size() * ROUNDS);
    for (size_t i = 0; i < got[t].size(); ++i) {
      const Result& want = expected[(i % jobs.size() + static_cast<size_t>(t) * 5) % jobs.size()];
      const Result& have = got[t][i];
      EXPECT_EQ(have.status, want.status) << "thread " << t << " item " << i;
      EXPECT_EQ(have.output, want.output) << "thread " << t << " item " << i;
      EXPECT_EQ(have.messages, want.messages) << "thread " << t << " item " << i;
      EXPECT_EQ(have.callbacks, want.callbacks) << "thread " << t << " item " << i;
    }
  }
}

// Saves over existing files replace them through fresh files beside them,
// named from a process-wide counter; threads saving into one folder must
// never collide.
TEST(Threads, SavesIntoOneFolderDoNotCollide) {
  namespace fs = std::filesystem;
  const fs::path folder =
      fs::temp_directory_path() / ("vemo-threads-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  constexpr int THREADS = 6;
  constexpr int SAVES = 20;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t) {
    threads.emplace_back([&, t] {
      VemoDoc* doc = vemo_create();
      const std::string path = (folder / ("page" + std::to_string(t) + ".html")).string();
      for (int i = 0; i < SAVES; ++i) {
        const std::string text = "<title>t</title><p>thread " + std::to_string(t) + " save " +
                                 std::to_string(i) + "</p>";
        vemo_parse_string(doc, text.data(), text.size());
        if (vemo_save_file(doc, path.c_str()) < 0) ++failures;
      }
      vemo_release(doc);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  for (int t = 0; t < THREADS; ++t) {
    std::ifstream file(folder / ("page" + std::to_string(t) + ".html"));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("thread " + std::to_string(t) + " save " + std::to_string(SAVES - 1)),
              std::string::npos);
  }
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
  EXPECT_EQ(files, static_cast<size_t>(THREADS));  // no temporary file left behind
  fs::remove_all(folder);
}

}  // namespace
