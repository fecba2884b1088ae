/*
 * Moves whole files in and out of strings and hands out temporary paths. ScratchDir builds on
 * those paths, emptying its folder before use and deleting it at the end.
 */
#include "support/files.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace vemo_test {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::vector<std::string> readArguments(const fs::path& path) {
  std::vector<std::string> args;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) args.push_back(line);
  }
  return args;
}

std::string withoutCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

std::string shellQuoted(const std::string& arg) {
  std::string quoted = "'";
  // A single quote cannot be escaped inside single quotes, so it closes them, adds an escaped
  // quote and reopens: it's becomes 'it'\''s'.
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

fs::path uniqueTempPath(const std::string& tag) {
  // Atomic, so threads asking at once get different serials; the process id separates programs.
  static std::atomic<int> serial{0};
  return fs::temp_directory_path() /
         ("vemo-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
}

ScratchDir::ScratchDir(const std::string& tag) : path_(uniqueTempPath(tag)) {
  std::error_code ignored;
  // Process ids are reused, so an earlier run may have left this name behind. Failure here is
  // ignored, but create_directories throws.
  fs::remove_all(path_, ignored);
  fs::create_directories(path_);
}

ScratchDir::~ScratchDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

}  // namespace vemo_test
