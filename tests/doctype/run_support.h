#pragma once
// Running the built program on a case file in a child process, for the
// doctype golden cases and the validation of converted output.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace doctype_test {

namespace fs = std::filesystem;

inline fs::path casesDir() {
  return fs::path(VEMO_TEST_DIR) / "cases";
}

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// One argument per line; blank lines are skipped.
inline std::vector<std::string> readArguments(const fs::path& path) {
  std::vector<std::string> args;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) args.push_back(line);
  }
  return args;
}

// A folder of its own for one test's files, removed afterwards.
class WorkDir {
 public:
  explicit WorkDir(const std::string& tag) {
    static int serial = 0;
    path_ = fs::temp_directory_path() / ("vemo-doctype-" + tag + "-" + std::to_string(getpid()) +
                                         "-" + std::to_string(++serial));
    fs::create_directories(path_);
  }
  ~WorkDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Environment changes for a child: a name and its value; an empty value
// removes the variable.
using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs `program` (looked up in PATH unless it holds a slash) with the
// arguments, standard input from the null device, standard output into
// `outPath` and standard error into `errPath` (the null device when empty).
// Gives the exit status, or -1 when the child did not exit normally, 127
// when it could not be started.
inline int runProgram(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& outPath, const fs::path& errPath = fs::path(),
                      const Environment& env = {}) {
  std::vector<std::string> copies;
  copies.push_back(program);
  copies.insert(copies.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = errPath.empty() ? open("/dev/null", O_WRONLY)
                              : open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    for (const auto& [name, value] : env) {
      if (value.empty())
        unsetenv(name.c_str());
      else
        setenv(name.c_str(), value.c_str(), 1);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  if (pid < 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the built vemo; no configuration file of the user's takes part.
inline int runVemo(const std::vector<std::string>& args, const fs::path& outPath,
                   const fs::path& errPath = fs::path()) {
  return runProgram(VEMO_BINARY, args, outPath, errPath, {{"HTML_VEMO", ""}});
}

}  // namespace doctype_test
