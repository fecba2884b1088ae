#pragma once
// The doctype golden cases, and a short form for running the built program
// and the validators on them.

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace doctype_test {

namespace fs = std::filesystem;

using vemo_test::readArguments;
using vemo_test::readFile;
using vemo_test::writeFile;
using WorkDir = vemo_test::ScratchDir;

inline fs::path casesDir() {
  return fs::path(VEMO_TEST_DIR) / "cases";
}

using vemo_test::Environment;

// Runs `program` with standard output into `outPath` and standard error
// into `errPath` (the null device when empty) and the environment changed
// as given; gives the exit status.
inline int runProgram(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& outPath, const fs::path& errPath = fs::path(),
                      const Environment& env = {}) {
  vemo_test::ChildProcess child;
  child.environment = env;
  child.command.push_back(program);
  child.command.insert(child.command.end(), args.begin(), args.end());
  child.output = outPath;
  child.errors = errPath;
  return vemo_test::runProcess(child).status();
}

inline int runVemo(const std::vector<std::string>& args, const fs::path& outPath,
                   const fs::path& errPath = fs::path()) {
  vemo_test::ChildProcess child;
  child.output = outPath;
  child.errors = errPath;
  return vemo_test::runVemo(args, child).status();
}

}  // namespace doctype_test
