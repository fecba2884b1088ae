/*
 * Starts programs by fork and exec and turns their wait status into a ProcessResult. The child
 * applies its folder, streams, environment and file limit before exec, while the parent polls
 * until it ends or its time runs out. The popen helpers are a separate, simpler route with no time
 * limit.
 */
#include "support/process.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace vemo_test {

namespace {

int openFor(const std::filesystem::path& path, int flags) {
  return ::open(path.empty() ? "/dev/null" : path.c_str(), flags, 0644);
}

// In the child: never returns.
[[noreturn]] void startChild(const ChildProcess& child, std::vector<char*>& argv) {
  // Comes before the opens, so relative stream paths are resolved in workDir.
  if (!child.workDir.empty() && ::chdir(child.workDir.c_str()) != 0) _exit(127);
  const int in = openFor(child.input, O_RDONLY);
  const int out = openFor(child.output, O_WRONLY | O_CREAT | O_TRUNC);
  const int err = openFor(child.errors, O_WRONLY | O_CREAT | O_TRUNC);
  if (in < 0 || out < 0 || err < 0) _exit(127);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  for (const auto& [name, value] : child.environment) {
    if (value.empty())
      ::unsetenv(name.c_str());
    else
      ::setenv(name.c_str(), value.c_str(), 1);
  }
  if (child.fileSizeLimit > 0) {
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(child.fileSizeLimit);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  ::execvp(argv[0], argv.data());
  // Reached only when exec fails. _exit skips the exit handlers and stdio buffers inherited from
  // the test program, which would otherwise run or be written twice.
  _exit(127);
}

}  // namespace

ProcessResult runProcess(const ChildProcess& child) {
  ProcessResult result;
  if (child.command.empty()) return result;
  // argv points into these copies because execvp wants non-const strings; they must not change
  // once the pointers are taken.
  std::vector<std::string> copies = child.command;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid == 0) startChild(child, argv);
  if (pid < 0) return result;

  // Polls rather than blocks, so that the limit holds without signals; the
  // pause grows from a tenth of a millisecond, which keeps short runs short.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(child.timeLimit);
  auto pause = std::chrono::microseconds(100);
  int status = 0;
  for (;;) {
    // Gives 0 while the child still runs; an interrupted call is simply tried again.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return result;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(pause);
    // Doubles from 100 microseconds through 6.4 ms to 12.8 ms, then stays there.
    if (pause < std::chrono::milliseconds(10)) pause *= 2;
  }
  result.exited = WIFEXITED(status);
  // A child ended by SIGKILL gives code 9 with exited false, so status() is -1.
  result.code = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}

std::string vemoBinary() {
  return VEMO_BINARY;
}

ProcessResult runVemo(const std::vector<std::string>& args, ChildProcess child) {
  child.command.clear();
  child.command.push_back(vemoBinary());
  child.command.insert(child.command.end(), args.begin(), args.end());
  bool configSet = false;
  for (const auto& entry : child.environment) configSet = configSet || entry.first == "HTML_VEMO";
  // The empty value makes startChild unset the variable. An entry from the caller, even an empty
  // one, suppresses this.
  if (!configSet) child.environment.insert(child.environment.begin(), {"HTML_VEMO", ""});
  return runProcess(child);
}

int runShellCommand(const std::string& command, std::string* output) {
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  // Reads to end of file before pclose, so the command cannot stall on a full pipe.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
  const int status = ::pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool haveCommand(const std::string& name) {
  std::string ignored;
  // The inner redirections discard the output, leaving just the exit status to decide.
  return runShellCommand("command -v " + name + " >/dev/null 2>&1", &ignored) == 0;
}

}  // namespace vemo_test
