#pragma once
// Runs the vemo executable in a child process, optionally under a file size
// limit, and collects its exit status and standard error.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace robust {

struct ProcessResult {
  bool exited = false;  // false when a signal ended it
  int code = -1;        // exit code, or the signal number
  std::string err;      // standard error
};

inline std::string readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void writeWholeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Runs the executable with the arguments in `folder`; standard input is the
// null device, standard output `outFile` (the null device when empty). A
// positive `sizeLimit` caps, in bytes, every file the child writes.
inline ProcessResult runVemo(const std::vector<std::string>& args,
                             const std::filesystem::path& folder, long sizeLimit = 0,
                             const std::string& outFile = "") {
  const std::filesystem::path errFile = folder / ".stderr.txt";
  ProcessResult result;
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(120);
    int in = open("/dev/null", O_RDONLY);
    int out =
        open(outFile.empty() ? "/dev/null" : outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(121);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (sizeLimit > 0) {
      struct rlimit limit;
      limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(sizeLimit);
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
    }
    std::vector<char*> argv;
    static std::string program = VEMO_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies(args);
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(123);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return result;
  result.exited = WIFEXITED(status);
  result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  result.err = readWholeFile(errFile);
  std::filesystem::remove(errFile);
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
