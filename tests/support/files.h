#pragma once
// Files and scratch folders for the test programs.

#include <filesystem>
#include <string>
#include <vector>

namespace vemo_test {

namespace fs = std::filesystem;

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const fs::path& path);
// Replaces the file's contents with the bytes.
void writeFile(const fs::path& path, const std::string& bytes);
// One argument a line, as the case folders keep them; blank lines are
// skipped and a carriage return before a line end is dropped.
std::vector<std::string> readArguments(const fs::path& path);
// The text with every carriage return taken out, for comparing message
// lines whose ends follow the newline option.
std::string withoutCarriageReturns(const std::string& text);
// One argument quoted for the shell.
std::string shellQuoted(const std::string& arg);

// A name in the temporary folder no other test (of this or another running
// test program) uses: "vemo-TAG-PROCESS-SERIAL".
fs::path uniqueTempPath(const std::string& tag);

// A fresh folder of its own, removed with everything in it when the object
// goes.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& tag = "scratch");
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

}  // namespace vemo_test
