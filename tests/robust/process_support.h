#pragma once
// Runs the vemo executable in a folder of its own, optionally under a file
// size limit, and collects its exit status and standard error.

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace robust {

struct ProcessResult {
  bool exited = false;  // false when a signal ended it
  int code = -1;        // exit code, or the signal number
  std::string err;      // standard error
};

inline std::string readWholeFile(const std::filesystem::path& file) {
  return vemo_test::readFile(file);
}

inline void writeWholeFile(const std::filesystem::path& file, const std::string& text) {
  vemo_test::writeFile(file, text);
}

// Runs the executable with the arguments in `folder`; standard input is the
// null device, standard output `outFile` (relative to the folder; the null
// device when empty). A positive `sizeLimit` caps, in bytes, every file the
// child writes.
inline ProcessResult runVemo(const std::vector<std::string>& args,
                             const std::filesystem::path& folder, long sizeLimit = 0,
                             const std::string& outFile = "") {
  vemo_test::ChildProcess child;
  child.workDir = folder;
  child.output = outFile;
  child.errors = folder / ".stderr.txt";
  child.fileSizeLimit = sizeLimit;
  const vemo_test::ProcessResult run = vemo_test::runVemo(args, child);
  ProcessResult result;
  result.exited = run.exited;
  result.code = run.code;
  result.err = vemo_test::readFile(child.errors);
  std::error_code ignored;
  std::filesystem::remove(child.errors, ignored);
  return result;
}

// Names in the folder other than the given ones: what a run left behind.
inline std::vector<std::string> strayFiles(const std::filesystem::path& folder,
                                           const std::vector<std::string>& expected) {
  std::vector<std::string> stray;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    bool known = false;
    for (const std::string& e : expected) known = known || e == name;
    if (!known) stray.push_back(name);
  }
  return stray;
}

}  // namespace robust
