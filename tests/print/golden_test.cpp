// Whole-program cases: every cases/NAME.html is run through the built
// program with the arguments listed in NAME.opts (one per line), and its
// output and messages must equal NAME.out and NAME.err byte for byte.
// Messages go to an error file (the "-f" switch) so that they are written
// with the case's own newline setting.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/run_support.h"

namespace fs = std::filesystem;

namespace {

fs::path casesDir() {
  return fs::path(VEMO_TEST_DIR) / "cases";
}

using vemo_test::readArguments;
using vemo_test::readFile;

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(casesDir()))
    if (entry.path().extension() == ".html") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class GoldenCase : public testing::TestWithParam<std::string> {};

TEST_P(GoldenCase, OutputAndMessagesMatch) {
  const std::string name = GetParam();
  const fs::path dir = casesDir();
  const ScratchDir work("golden");
  const fs::path outPath = work / (name + ".out");
  const fs::path errPath = work / (name + ".err");
  fs::remove(errPath);

  std::vector<std::string> args = readArguments(dir / (name + ".opts"));
  args.push_back("-f");
  args.push_back(errPath.string());
  args.push_back((dir / (name + ".html")).string());
  const int status = runVemo(args, outPath);
  ASSERT_GE(status, 0) << "the program did not exit normally";
  ASSERT_NE(status, 127) << "the program could not be started";

  EXPECT_EQ(readFile(outPath), readFile(dir / (name + ".out"))) << name << ".out";
  // The message file names the input by its path; the expected text uses
  // the bare case file name instead.
  std::string messages = readFile(errPath);
  const std::string fullPath = (dir / (name + ".html")).string();
  for (size_t at; (at = messages.find(fullPath)) != std::string::npos;)
    messages.replace(at, fullPath.size(), name + ".html");
  EXPECT_EQ(messages, readFile(dir / (name + ".err"))) << name << ".err";
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCase, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& row) {
                           std::string id = row.param;
                           std::replace(id.begin(), id.end(), '-', '_');
                           return id;
                         });

}  // namespace
