#pragma once
// Runs the built program with its standard output sent to a file and its
// standard input empty.

#include <filesystem>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"

using vemo_test::ScratchDir;

inline std::string readWholeFile(const std::filesystem::path& path) {
  return vemo_test::readFile(path);
}

inline void writeWholeFile(const std::filesystem::path& path, const std::string& text) {
  vemo_test::writeFile(path, text);
}

// Gives the exit status, -1 when the program did not exit normally.
inline int runVemo(const std::vector<std::string>& args, const std::filesystem::path& outPath) {
  vemo_test::ChildProcess child;
  child.output = outPath;
  return vemo_test::runVemo(args, child).status();
}
