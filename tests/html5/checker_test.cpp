// The output for the current-HTML fixtures, through the Nu HTML Checker:
// no page refused, no element unknown, no checker error the input did not
// have, and a second pass that changes nothing. Skips when Java or the
// checker's jar is missing. Also: the generated tables match the schemas.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

using vemo_test::readFile;

std::string quoted(const std::string& text) {
  return vemo_test::shellQuoted(text);
}

// Standard output and error of a shell command, and its exit status.
int capture(const std::string& command, std::string* output) {
  return vemo_test::runShellCommand(command + " 2>&1", output);
}

// VNU_JAR wins unless it is unset or empty; otherwise the path is built from npm's global folder.
// The result is empty when npm fails, and a path that is returned may not exist, so the caller
// tests for both.
std::string findJar() {
  if (const char* jar = std::getenv("VNU_JAR"); jar && *jar) return jar;
  std::string root;
  if (capture("npm root -g", &root) != 0) return "";
  while (!root.empty() && (root.back() == '\n' || root.back() == '\r')) root.pop_back();
  return root + "/vnu-jar/build/dist/vnu.jar";
}

// Error messages per file, with the quoted parts made alike.
std::map<std::string, std::map<std::string, int>> checkerErrors(
    const std::string& jar, const std::vector<fs::path>& files) {
  // One Java process reads all the files, and the messages are sorted out by file name afterwards.
  std::string command =
      "java -jar " + quoted(jar) + " --errors-only --format gnu --exit-zero-always";
  for (const fs::path& f : files) command += " " + quoted(f.string());
  std::string text;
  capture(command, &text);
  std::map<std::string, std::map<std::string, int>> result;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    size_t at = line.find(": error: ");
    // The order of the tests matters: front() needs a non-empty line, which is certain once the
    // marker has been found.
    if (at == std::string::npos || line.front() != '"') continue;
    std::string file = line.substr(1, line.find('"', 1) - 1);
    if (file.rfind("file:", 0) == 0) file = file.substr(5);
    // Skips the nine characters of ": error: " to reach the message.
    std::string message = line.substr(at + 9), plain;
    bool inQuote = false;
    for (size_t i = 0; i < message.size(); ++i) {
      // Text between curly quotes is replaced by X, so that errors of one kind count together
      // whatever names they mention: Element “p” not allowed becomes Element X not allowed. Each
      // quote mark is three bytes long, hence the extra step of two before the loop's own
      // increment.
      if (message.compare(i, 3, "\xe2\x80\x9c") == 0) {
        inQuote = true;
        plain += "X";
        i += 2;
      } else if (message.compare(i, 3, "\xe2\x80\x9d") == 0) {
        inQuote = false;
        i += 2;
      } else if (!inQuote) {
        plain += message[i];
      }
    }
    // The path is made canonical here and at each lookup, so that different spellings of one file
    // share a key.
    ++result[fs::weakly_canonical(file).string()][plain];
  }
  return result;
}

// inputs and outputs run in parallel: outputs gets one entry per input in the same order, and the
// final comparison pairs them by index.
TEST(NuChecker, FixtureOutputAddsNoCheckerError) {
  std::vector<fs::path> inputs;
  for (const auto& entry : fs::directory_iterator(fs::path(VEMO_TEST_DIR) / "cases"))
    if (entry.path().extension() == ".html") inputs.push_back(entry.path());
  ASSERT_FALSE(inputs.empty());

  vemo_test::ScratchDir work("html5-checker");
  std::vector<fs::path> outputs;
  for (const fs::path& in : inputs) {
    SCOPED_TRACE(in.filename().string());
    fs::path out = work.path() / in.filename();
    fs::path again = work.path() / ("again-" + in.filename().string());
    std::string messages;
    int status =
        capture(quoted(VEMO_BINARY) + " -q " + quoted(in.string()) + " >/dev/null", &messages);
    EXPECT_NE(status, 2) << messages;  // not refused
    EXPECT_EQ(messages.find("is not recognized"), std::string::npos) << messages;
    std::string ignored;
    // Output is forced so that a page with errors still yields a file for the second pass and the
    // checker to read.
    capture(quoted(VEMO_BINARY) + " -q --force-output yes --output-file " + quoted(out.string()) +
                " " + quoted(in.string()),
            &ignored);
    capture(quoted(VEMO_BINARY) + " -q --force-output yes --output-file " + quoted(again.string()) +
                " " + quoted(out.string()),
            &ignored);
    EXPECT_EQ(readFile(again), readFile(out)) << "a second pass changed the output";
    outputs.push_back(out);
  }

  // The checks above need no Java, so their failures are reported even when the rest is skipped.
  if (!vemo_test::haveCommand("java"))
    GTEST_SKIP() << "no Java runtime (package default-jre-headless): output not checked";
  const std::string jar = findJar();
  if (jar.empty() || !fs::exists(jar))
    GTEST_SKIP() << "no vnu.jar (npm install -g vnu-jar, or set VNU_JAR): output not checked";

  std::vector<fs::path> all = inputs;
  all.insert(all.end(), outputs.begin(), outputs.end());
  auto errors = checkerErrors(jar, all);
  // The fixtures are broken on purpose: a report without errors was not read.
  int inputErrors = 0;
  for (const fs::path& in : inputs)
    for (const auto& entry : errors[fs::weakly_canonical(in).string()]) inputErrors += entry.second;
  // If the checker failed or its format was not understood, the counts would all be empty and the
  // comparison below would pass without having tested anything.
  EXPECT_GT(inputErrors, 0) << "no checker errors read for the inputs";
  for (size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(inputs[i].filename().string());
    auto& before = errors[fs::weakly_canonical(inputs[i]).string()];
    // Compares counts per message, so an error the input already had may remain but not multiply.
    // A message missing from before reads as 0, so a single new one fails, while going from 3 to 2
    // passes.
    for (const auto& [message, count] : errors[fs::weakly_canonical(outputs[i]).string()])
      EXPECT_LE(count, before[message]) << "added by the output: " << message;
  }
}

TEST(GeneratedTables, MatchTheSchemasInTheCheckerJar) {
  const std::string root = std::string(VEMO_TEST_DIR) + "/../..";
  if (!vemo_test::haveCommand("python3")) GTEST_SKIP() << "no python3";
  std::string output;
  int status =
      capture("python3 " + quoted(root + "/tools/gen_html5_tables.py") + " --check", &output);
  // The script's status 77 is taken as unable to compare and skips the test; any other nonzero
  // status is a failure.
  if (status == 77) GTEST_SKIP() << "vnu.jar not installed: " << output;
  EXPECT_EQ(status, 0) << output << "rerun tools/gen_html5_tables.py";
}

}  // namespace
