#pragma once
// Runs a program in a child process with its standard streams on files and
// a time limit, so that a program that hangs fails its test instead of the
// whole run.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vemo_test {

// Environment changes for a child: a name and its value; an empty value
// removes the variable.
using Environment = std::vector<std::pair<std::string, std::string>>;

struct ChildProcess {
  // The program and its arguments. A program name without a slash is looked
  // up in PATH.
  std::vector<std::string> command;
  std::filesystem::path workDir;  // empty: the test program's own
  std::filesystem::path input;    // standard input; empty: the null device
  std::filesystem::path output;   // standard output; empty: the null device
  std::filesystem::path errors;   // standard error; empty: the null device
  Environment environment;
  long fileSizeLimit = 0;  // bytes any file the child writes may reach; 0: none
  int timeLimit = 300;     // seconds before the child is killed
};

struct ProcessResult {
  bool exited = false;    // false when a signal ended it
  int code = -1;          // its exit code, or the signal's number
  bool timedOut = false;  // killed for outliving its time limit

  // The exit code; -1 when the child did not exit normally. A child that
  // could not be set up or started exits with 127.
  int status() const { return exited ? code : -1; }
};

ProcessResult runProcess(const ChildProcess& child);

// The program under test, with the arguments; it reads no configuration
// file of the user's (HTML_VEMO is removed unless `child.environment` sets
// it).
ProcessResult runVemo(const std::vector<std::string>& args, ChildProcess child = {});

// Where the program under test was built.
std::string vemoBinary();

// Runs a command line through the shell; appends what it writes on standard
// output to `output` and gives its exit status (-1 when it did not exit
// normally).
int runShellCommand(const std::string& command, std::string* output);
// Whether the shell finds a program of that name.
bool haveCommand(const std::string& name);

}  // namespace vemo_test
