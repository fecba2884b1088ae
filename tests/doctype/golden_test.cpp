// Whole-program cases for the doctype each kind of content and each
// doctype mode gives, in HTML and in XHTML output: every cases/NAME.html is
// run with the arguments of NAME.opts (one per line) and the messages sent
// to an error file ("-f"); the output must equal NAME.out and the messages,
// with the doctype information and closing lines, NAME.err, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>

#include "doctype/run_support.h"

namespace {

using namespace doctype_test;

std::vector<std::string> caseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(casesDir()))
    if (entry.path().extension() == ".opts") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class DoctypeGolden : public testing::TestWithParam<std::string> {};

TEST_P(DoctypeGolden, OutputAndMessagesMatch) {
  const std::string name = GetParam();
  const fs::path dir = casesDir();
  WorkDir work("golden");
  const fs::path outPath = work.path() / (name + ".out");
  const fs::path errPath = work.path() / (name + ".err");

  std::vector<std::string> args = readArguments(dir / (name + ".opts"));
  args.push_back("-f");
  args.push_back(errPath.string());
  args.push_back((dir / (name + ".html")).string());
  const int status = runVemo(args, outPath);
  ASSERT_GE(status, 0) << "the program did not exit normally";
  ASSERT_NE(status, 127) << "the program could not be started";

  EXPECT_EQ(readFile(outPath), readFile(dir / (name + ".out"))) << name << ".out";
  EXPECT_EQ(readFile(errPath), readFile(dir / (name + ".err"))) << name << ".err";
}

INSTANTIATE_TEST_SUITE_P(Cases, DoctypeGolden, testing::ValuesIn(caseNames()),
                         [](const testing::TestParamInfo<std::string>& row) {
                           std::string id = row.param;
                           std::replace(id.begin(), id.end(), '-', '_');
                           return id;
                         });

}  // namespace
