// The command line run as a program: switches, file arguments, standard
// input, the error file, configuration files and the exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

const char GOOD[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
    "\"http://www.w3.org/TR/html4/strict.dtd\">\n"
    "<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n";
const char WARNS[] = "<p>x\n";        // no doctype, no title: warnings only
const char BAD[] = "<xyz>x</xyz>\n";  // an unknown element is an error
const char VERSION_LINE[] = "HTML Vemo for Windows released on 3 February 2006\n";

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

struct Case {
  const char* name = "";
  std::vector<std::string> args;
  std::string stdinText;
  const char* configEnv = nullptr;  // HTML_VEMO, relative to the run folder
  int exitCode = 0;
  // Expectations; an empty string means "not checked".
  std::string outEquals, outStartsWith;
  std::vector<std::string> errHas, errLacks;
  bool errEmpty = false;
  std::map<std::string, std::string> fileHas;  // file -> text it contains
  std::vector<std::string> filesAbsent;
  std::map<std::string, std::string> fileEquals;
};

class CommandLine : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("vemo-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeFile(dir / "good.html", GOOD);
    writeFile(dir / "warn.html", WARNS);
    writeFile(dir / "bad.html", BAD);
    writeFile(dir / "bad-value.cfg", "wrap: abc\n");
    writeFile(dir / "errfile.cfg", "error-file: cfg-errs.txt\n");
  }
  void TearDown() override { fs::remove_all(dir); }

  RunResult run(const Case& c) {
    writeFile(dir / "stdin.txt", c.stdinText);
    std::string command = "cd " + quoted(dir.string()) + " && env -u HTML_VEMO ";
    if (c.configEnv) command += "HTML_VEMO=" + quoted(c.configEnv) + " ";
    command += quoted(VEMO_BINARY);
    for (const std::string& a : c.args) command += " " + quoted(a);
    command += " <stdin.txt >stdout.txt 2>stderr.txt";
    int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(dir / "stdout.txt");
    r.err = readFile(dir / "stderr.txt");
    return r;
  }

  fs::path dir;
  static int counter;
};
int CommandLine::counter = 0;

TEST_P(CommandLine, Runs) {
  const Case& c = GetParam();
  RunResult r = run(c);
  SCOPED_TRACE("stdout: " + r.out + "\nstderr: " + r.err);
  EXPECT_EQ(r.exitCode, c.exitCode);
  if (!c.outEquals.empty()) {
    EXPECT_EQ(r.out, c.outEquals);
  }
  if (!c.outStartsWith.empty()) {
    EXPECT_EQ(r.out.substr(0, c.outStartsWith.size()), c.outStartsWith);
  }
  for (const std::string& s : c.errHas) EXPECT_NE(r.err.find(s), std::string::npos) << s;
  for (const std::string& s : c.errLacks) EXPECT_EQ(r.err.find(s), std::string::npos) << s;
  if (c.errEmpty) {
    EXPECT_EQ(r.err, "");
  }
  for (const auto& [file, text] : c.fileHas) {
    ASSERT_TRUE(fs::exists(dir / file)) << file;
    EXPECT_NE(readFile(dir / file).find(text), std::string::npos) << file << " lacks " << text;
  }
  for (const std::string& file : c.filesAbsent) EXPECT_FALSE(fs::exists(dir / file)) << file;
  for (const auto& [file, text] : c.fileEquals) EXPECT_EQ(readFile(dir / file), text) << file;
}

Case makeCase(const char* name, std::vector<std::string> args, std::string stdinText,
              const char* configEnv, int exitCode) {
  Case c;
  c.name = name;
  c.args = std::move(args);
  c.stdinText = std::move(stdinText);
  c.configEnv = configEnv;
  c.exitCode = exitCode;
  return c;
}

Case versionCase(const char* name, const char* arg) {
  Case c = makeCase(name, {arg}, "", nullptr, 0);
  c.outEquals = VERSION_LINE;
  c.errEmpty = true;
  return c;
}

Case helpCase(const char* name, const char* arg) {
  Case c = makeCase(name, {arg, "missing.html"}, "", nullptr, 0);
  c.outStartsWith = std::string(VEMO_BINARY) + " [option...] [file...] [option...] [file...]\n";
  c.errLacks = {"Can't open"};  // the run ends at the switch
  return c;
}

std::vector<Case> cases() {
  std::vector<Case> all;
  all.push_back(versionCase("Version", "-v"));
  all.push_back(versionCase("VersionTwoDashes", "--version"));
  all.push_back(versionCase("VersionAnyCase", "-VERSION"));
  all.push_back(helpCase("Help", "-help"));
  all.push_back(helpCase("HelpLetter", "-h"));
  all.push_back(helpCase("HelpQuestionMark", "-?anything"));
  all.push_back(helpCase("HelpAnyCase", "-HeLp"));
  {
    Case c = makeCase("XmlHelpIsWrapped", {"-xml-help"}, "", nullptr, 0);
    c.outStartsWith = "<?xml version=\"1.0\"?>\n<cmdline version=\"3 February 2006\">\n";
    all.push_back(c);
  }
  {
    Case c = makeCase("XmlConfigIsWrapped", {"-xml-config"}, "", nullptr, 0);
    c.outStartsWith = "<?xml version=\"1.0\"?>\n<config version=\"3 February 2006\">\n";
    all.push_back(c);
  }
  {
    // Inputs before a listing switch are processed; the switch still ends with 0.
    Case c = makeCase("VersionAfterAFailedInput", {"missing.html", "-v"}, "", nullptr, 0);
    c.outEquals = VERSION_LINE;
    c.errHas = {"Can't open \"missing.html\""};
    all.push_back(c);
  }
  {
    Case c = makeCase("MissingInput", {"missing.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"missing.html\""};
    all.push_back(c);
  }
  {
    // The run goes on with the next argument after an unreadable input.
    Case c = makeCase("MissingThenMissing", {"one.html", "two.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"one.html\"", "Can't open \"two.html\""};
    all.push_back(c);
  }
  {
    Case c = makeCase("ErrorFile", {"-f", "errs.txt", "missing.html"}, "", nullptr, 2);
    c.errEmpty = true;
    c.fileHas = {{"errs.txt", "Can't open \"missing.html\""}};
    all.push_back(c);
  }
  {
    // An error file that cannot be made is itself an error of the run.
    Case c =
        makeCase("UnopenableErrorFile", {"-f", "no-dir/errs.txt", "missing.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"no-dir/errs.txt\"", "Can't open \"missing.html\""};
    all.push_back(c);
  }
  {
    Case c = makeCase("UnopenableErrorFileCountsOnItsOwn",
                      {"-e", "-f", "no-dir/errs.txt", "good.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"no-dir/errs.txt\""};
    all.push_back(c);
  }
  {
    Case c = makeCase("ErrorFileFromConfigFile", {"-config", "errfile.cfg", "missing.html"}, "",
                      nullptr, 2);
    c.fileHas = {{"cfg-errs.txt", "Can't open \"missing.html\""}};
    c.errLacks = {"missing.html"};
    all.push_back(c);
  }
  {
    Case c = makeCase("ErrorFileFromTwoDashOption", {"--error-file", "e2.txt", "missing.html"}, "",
                      nullptr, 2);
    c.fileHas = {{"e2.txt", "Can't open \"missing.html\""}};
    c.errLacks = {"missing.html"};
    all.push_back(c);
  }
  {
    // Without a number the value is taken as the next argument, a file name.
    Case c = makeCase("WrapWithoutNumber", {"-wrap", "abc", "x.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"abc\"", "Can't open \"x.html\""};
    all.push_back(c);
  }
  {
    Case c = makeCase("WrapWithNumberConsumesIt", {"--wrap", "72", "x.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"x.html\""};
    c.errLacks = {"\"72\""};
    all.push_back(c);
  }
  {
    Case c = makeCase("UnknownLetters", {"-I", "-hx", "-bz", "missing.html"}, "", nullptr, 2);
    c.errHas = {"HTML Vemo: unknown option: I\n", "HTML Vemo: unknown option: h\n",
                "HTML Vemo: unknown option: x\n", "HTML Vemo: unknown option: z\n"};
    c.errLacks = {"unknown option: b"};
    all.push_back(c);
  }
  {
    Case c = makeCase("WordsIgnoreCase", {"-INDENT", "-Quiet", "-UTF8", "-Omit", "missing.html"},
                      "", nullptr, 2);
    c.errLacks = {"unknown option"};
    all.push_back(c);
  }
  {
    Case c = makeCase("LetterGroup", {"-imu", "-", "missing.html"}, "", nullptr, 2);
    c.errLacks = {"unknown option"};
    all.push_back(c);
  }
  {
    // An unknown two-dash name leaves its value to be read as a file name.
    Case c = makeCase("UnknownTwoDashOption", {"--nosuchoption", "5"}, "", nullptr, 2);
    c.errHas = {"unknown option: nosuchoption", "Can't open \"5\""};
    all.push_back(c);
  }
  {
    Case c = makeCase("ConfigFromEnvironmentMissing", {"missing.html"}, "", "no-such.cfg", 2);
    c.errHas = {"Loading config file \"no-such.cfg\" failed, err = -1\n"};
    all.push_back(c);
  }
  {
    Case c = makeCase("ConfigFromEnvironmentFaulty", {"missing.html"}, "", "bad-value.cfg", 2);
    c.errHas = {"missing or malformed argument for option: wrap",
                "Loading config file \"bad-value.cfg\" failed, err = 1\n"};
    all.push_back(c);
  }
  {
    Case c = makeCase("OutputFileNotMadeForAFailedInput", {"-o", "out.html", "missing.html"}, "",
                      nullptr, 2);
    c.filesAbsent = {"out.html"};
    all.push_back(c);
  }
  {
    Case c = makeCase("OutputFileNotMadeForADocumentWithErrors", {"-o", "out.html", "bad.html"}, "",
                      nullptr, 2);
    c.errHas = {"is not recognized"};
    c.filesAbsent = {"out.html"};
    all.push_back(c);
  }
  {
    // Each input is judged on its own: the errors of the first do not stop
    // the second, clean one from being written.
    Case c = makeCase("LaterInputJudgedOnItsOwn", {"-o", "out.html", "bad.html", "good.html"}, "",
                      nullptr, 2);
    c.fileHas = {{"out.html", ""}};
    all.push_back(c);
  }
  {
    Case c = makeCase("WriteBackRefusedWithErrors", {"-m", "bad.html"}, "", nullptr, 2);
    c.fileEquals = {{"bad.html", BAD}};
    all.push_back(c);
  }
  {
    Case c =
        makeCase("ErrorsOnlyWritesNothing", {"-e", "-o", "out.html", "warn.html"}, "", nullptr, 1);
    c.filesAbsent = {"out.html"};
    c.outEquals = "";
    all.push_back(c);
  }
  {
    Case c = makeCase("CleanDocumentExitsZero", {"-e", "good.html"}, "", nullptr, 0);
    c.errLacks = {"Warning:", "Error:"};
    all.push_back(c);
  }
  {
    Case c = makeCase("WarningsExitOne", {"-e", "warn.html"}, "", nullptr, 1);
    c.errHas = {"Warning: "};
    all.push_back(c);
  }
  {
    Case c = makeCase("WorstInputDecides",
                      {"-e", "warn.html", "good.html", "bad.html", "good.html"}, "", nullptr, 2);
    all.push_back(c);
  }
  {
    // Arguments that end with a switch: standard input is read as well.
    Case c = makeCase("StandardInputAfterTrailingSwitch", {"good.html", "-e"}, BAD, nullptr, 2);
    c.errHas = {"is not recognized"};
    all.push_back(c);
  }
  {
    Case c = makeCase("NoStandardInputAfterTrailingFile", {"-e", "good.html"}, BAD, nullptr, 0);
    c.errLacks = {"is not recognized"};
    all.push_back(c);
  }
  {
    Case c = makeCase("NoArgumentsReadsStandardInput", {}, BAD, nullptr, 2);
    c.errHas = {"is not recognized"};
    all.push_back(c);
  }
  {
    Case c = makeCase("ErrorFileAloneReadsStandardInput", {"-f", "errs.txt"}, BAD, nullptr, 2);
    c.fileHas = {{"errs.txt", "is not recognized"}};
    all.push_back(c);
  }
  {
    Case c = makeCase("SwitchMissingItsValue", {"-e", "-o"}, WARNS, nullptr, 1);
    all.push_back(c);
  }
  {
    Case c =
        makeCase("GnuEmacsNamesTheFile", {"-e", "--gnu-emacs", "yes", "bad.html"}, "", nullptr, 2);
    c.errHas = {"bad.html:1:1: Error: <xyz> is not recognized!"};
    all.push_back(c);
  }
  {
    Case c = makeCase("QuietDropsTheClosingText", {"-q", "-e", "good.html"}, "", nullptr, 0);
    c.errEmpty = true;
    all.push_back(c);
  }
  {
    Case c = makeCase("StandardInputNeverWrittenBack", {"-m"}, WARNS, nullptr, 1);
    c.filesAbsent = {"(null)", ""};
    all.push_back(c);
  }
  return all;
}

INSTANTIATE_TEST_SUITE_P(Driver, CommandLine, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
