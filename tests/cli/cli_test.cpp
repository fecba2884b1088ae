// The command line run as a program: switches, file arguments, standard
// input, the error file, configuration files and the exit code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

using vemo_test::readFile;
using vemo_test::writeFile;

// These tests start the real program as a child process and judge it by its exit code, its two
// output streams and the files it leaves behind. Each Case holds the arguments, standard input and
// expectations of one run; the CommandLine fixture fills a folder with the sample files, runs the
// program there, and the Runs test compares the results. A second suite, SwitchEffects, appends
// the -show-config switch to its arguments and reads the resulting option values out of the
// listing. The sample texts here are chosen by the exit code they lead to: 0 when clean, 1 with
// warnings, 2 with errors.
const char GOOD[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
    "\"http://www.w3.org/TR/html4/strict.dtd\">\n"
    "<html>\n<head>\n<title>t</title>\n</head>\n<body>\n<p>x</p>\n</body>\n</html>\n";
const char WARNS[] = "<p>x\n";                   // no doctype, no title: warnings only
const char BAD[] = "<xyz>x</xyz>\n";             // an unknown element is an error
const char OTHER[] = "<p>other</p>\n";           // warnings only, and text of its own
// The byte 0x93 is 147 in decimal, the number expected in the warning, and lies in the 128 to 159
// range that the explanation names. A hex escape takes in all hex digits that follow it, so a
// letter from a to f directly after one would change the byte.
const char CHARS[] = "<p>\x93quoted\x94</p>\n";  // Windows-1252 quotes read as Latin-1
// Compared with the whole of standard output. The release date in it is repeated in the two XML
// listing cases, so they must change together.
const char VERSION_LINE[] = "HTML Vemo for Windows released on 3 February 2006\n";

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

// One run of the program and what it must produce. The exit code is compared in all cases; the
// other expectations apply when a case fills them in.
struct Case {
  const char* name = "";
  std::vector<std::string> args;
  std::string stdinText;
  // Null means that the run adds no such variable to the child's environment.
  const char* configEnv = nullptr;  // HTML_VEMO, relative to the run folder
  int exitCode = 0;
  // Expectations; an empty string means "not checked".
  std::string outEquals, outStartsWith, outEndsWith;
  std::vector<std::string> outHas;
  std::vector<std::string> errHas, errLacks;
  // A flag of its own, because empty lists of wanted and unwanted texts check nothing and so
  // cannot ask for silence.
  bool errEmpty = false;
  // A map holds one text per file name, so a second text expected in the same file needs another
  // case.
  std::map<std::string, std::string> fileHas;  // file -> text it contains
  std::vector<std::string> filesAbsent;
  std::map<std::string, std::string> fileEquals;
  std::map<std::string, std::string> fileLacks;  // file -> text it must not contain
};

// Test names carry the case name; the record itself says nothing readable.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class CommandLine : public ::testing::TestWithParam<Case> {
 protected:
  // Clears whatever may already lie at the path before filling it, because several cases check
  // that a file was not made.
  void SetUp() override {
    dir = vemo_test::uniqueTempPath("cli");
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeFile(dir / "good.html", GOOD);
    writeFile(dir / "warn.html", WARNS);
    writeFile(dir / "bad.html", BAD);
    // The value is not a number, which makes the file readable but faulty, unlike a missing file.
    writeFile(dir / "bad-value.cfg", "wrap: abc\n");
    writeFile(dir / "errfile.cfg", "error-file: cfg-errs.txt\n");
    // Differs from the errs.txt that the cases open in letter case alone, for the test of the name
    // comparison.
    writeFile(dir / "same-errfile.cfg", "error-file: ERRS.txt\n");
    // The default wrap is 68, so finding this number in the listing shows that the file was read.
    writeFile(dir / "wrap.cfg", "wrap: 4711\n");
    writeFile(dir / "other.html", OTHER);
    writeFile(dir / "chars.html", CHARS);
    // A path that exists but cannot be read as a document or as a configuration file.
    fs::create_directories(dir / "folder");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program inside the folder, so relative names in the arguments and in HTML_VEMO refer
  // to the files made by SetUp. The names of the three stream files are taken and cannot be used
  // by a case for its own files.
  RunResult run(const Case& c) {
    // Written even when the text is empty, so a program that reads standard input meets its end at
    // once instead of waiting for a terminal.
    writeFile(dir / "stdin.txt", c.stdinText);
    vemo_test::ChildProcess child;
    child.workDir = dir;
    child.input = dir / "stdin.txt";
    child.output = dir / "stdout.txt";
    child.errors = dir / "stderr.txt";
    if (c.configEnv) child.environment = {{"HTML_VEMO", c.configEnv}};
    RunResult r;
    // The status is asked for before the stream files are read, since their content is complete
    // only when the program has ended.
    r.exitCode = vemo_test::runVemo(c.args, child).status();
    r.out = readFile(dir / "stdout.txt");
    r.err = readFile(dir / "stderr.txt");
    return r;
  }

  fs::path dir;
};

TEST_P(CommandLine, Runs) {
  const Case& c = GetParam();
  RunResult r = run(c);
  // Attaches both streams to any failure below, since an unexpected exit code alone says little
  // about its cause.
  SCOPED_TRACE("stdout: " + r.out + "\nstderr: " + r.err);
  EXPECT_EQ(r.exitCode, c.exitCode);
  if (!c.outEquals.empty()) {
    EXPECT_EQ(r.out, c.outEquals);
  }
  if (!c.outStartsWith.empty()) {
    // If the output is shorter than the expected start, substr returns what there is and the
    // comparison fails normally.
    EXPECT_EQ(r.out.substr(0, c.outStartsWith.size()), c.outStartsWith);
  }
  if (!c.outEndsWith.empty()) {
    // Must stop the test here: with a shorter output the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(r.out.size(), c.outEndsWith.size());
    EXPECT_EQ(r.out.substr(r.out.size() - c.outEndsWith.size()), c.outEndsWith);
  }
  for (const std::string& s : c.outHas) EXPECT_NE(r.out.find(s), std::string::npos) << s;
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
  for (const auto& [file, text] : c.fileLacks) {
    // A file that was never made must fail the case, not pass for one that lacks the text.
    ASSERT_TRUE(fs::exists(dir / file)) << file;
    EXPECT_EQ(readFile(dir / file).find(text), std::string::npos) << file << " has " << text;
  }
}

// Fills in the part that describes the run. The caller then sets the expectations it needs on the
// returned record, and what it leaves alone stays unchecked.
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

// The line must be all of standard output and standard error must stay empty, so any extra message
// fails the case.
Case versionCase(const char* name, const char* arg) {
  Case c = makeCase(name, {arg}, "", nullptr, 0);
  c.outEquals = VERSION_LINE;
  c.errEmpty = true;
  return c;
}

// The usage text starts with the path the program was started by, hence the binary's name in the
// expected start. The missing file after the switch acts as a probe: opening it would leave a
// message.
Case helpCase(const char* name, const char* arg) {
  Case c = makeCase(name, {arg, "missing.html"}, "", nullptr, 0);
  c.outStartsWith = std::string(VEMO_BINARY) + " [option...] [file...] [option...] [file...]\n";
  c.errLacks = {"Can't open"};  // the run ends at the switch
  return c;
}

// The listing switches end the run after their text, whatever follows.
void addListingCases(std::vector<Case>& all) {
  {
    Case c = makeCase("XmlHelpClosesItsElement", {"-xml-help", "missing.html"}, "", nullptr, 0);
    c.outEndsWith = "</cmdline>\n";
    c.errLacks = {"Can't open"};
    all.push_back(c);
  }
  {
    // Written in capitals to show that the listing switches ignore case as well.
    Case c = makeCase("XmlConfigClosesItsElement", {"-XML-CONFIG", "missing.html"}, "", nullptr, 0);
    c.outEndsWith = "</config>\n";
    c.errLacks = {"Can't open"};
    all.push_back(c);
  }
  for (const char* arg : {"-help-config", "-show-config"}) {
    // Test names may hold only letters, digits and underscores, so the switch itself cannot serve
    // as one. The character after the dash, h or s, selects the name.
    Case c = makeCase(arg[1] == 'h' ? "HelpConfigEndsTheRun" : "ShowConfigEndsTheRun",
                      {"missing.html", arg, "missing2.html"}, "", nullptr, 0);
    c.outHas = {"wrap"};
    // The input before the switch is tried and reported, while the one after it is not reached.
    // The exit code is still 0, although a missing input alone gives 2.
    c.errHas = {"Can't open \"missing.html\""};
    c.errLacks = {"missing2.html"};
    all.push_back(c);
  }
}

// Configuration files from the environment and from "-config", and the
// error-file check that follows "-config" and two-dash options.
void addConfigurationCases(std::vector<Case>& all) {
  {
    Case c = makeCase("ConfigFromEnvironmentApplies", {"-show-config"}, "", "wrap.cfg", 0);
    c.outHas = {"4711"};
    c.errEmpty = true;
    all.push_back(c);
  }
  {
    // The file named by the environment sets error-file, but nothing opens
    // it until an error-file check runs.
    Case c = makeCase("ErrorFileFromEnvironmentIsNotOpenedAtStart", {"missing.html"}, "",
                      "errfile.cfg", 2);
    c.errHas = {"Can't open \"missing.html\""};
    c.filesAbsent = {"cfg-errs.txt"};
    all.push_back(c);
  }
  {
    // A faulty file named by -config gives its message and no driver line;
    // the run goes on.
    Case c = makeCase("ConfigSwitchFaultyGoesOn", {"-config", "bad-value.cfg", "-e", "good.html"},
                      "", nullptr, 0);
    c.errHas = {"Config: missing or malformed argument for option: wrap"};
    c.errLacks = {"Loading config file"};
    all.push_back(c);
  }
  {
    // With good.html as the only input, exit code 0 shows that a configuration file that cannot be
    // opened does not count as an error of the run, unlike an error file that cannot be opened.
    Case c = makeCase("ConfigSwitchMissingFileGoesOn", {"-config", "none.cfg", "-e", "good.html"},
                      "", nullptr, 0);
    c.errHas = {"Config: Can't open \"none.cfg\""};
    c.errLacks = {"Loading config file"};
    all.push_back(c);
  }
  {
    Case c = makeCase("ConfigSwitchFolderCannotBeOpened", {"-config", "folder", "-e", "good.html"},
                      "", nullptr, 0);
    c.errHas = {"Config: Can't open \"folder\""};
    all.push_back(c);
  }
  {
    // Through the environment a failure does give the driver's own line. The code in it is -1 when
    // the file cannot be read, as here, and 1 when it was read but holds a faulty value.
    Case c = makeCase("ConfigFromEnvironmentFolder", {"-e", "good.html"}, "", "folder", 0);
    c.errHas = {"Loading config file \"folder\" failed, err = -1\n"};
    all.push_back(c);
  }
  {
    Case c = makeCase("FileLongForm", {"--file", "errs.txt", "missing.html"}, "", nullptr, 2);
    c.errEmpty = true;
    c.fileHas = {{"errs.txt", "Can't open \"missing.html\""}};
    all.push_back(c);
  }
  {
    // The check compares names ignoring case: the same file is not opened
    // again (which would empty it) under another spelling.
    Case c = makeCase("ErrorFileCheckIgnoresCase",
                      {"-f", "errs.txt", "one.html", "-config", "same-errfile.cfg", "two.html",
                       "--error-file", "ERRS.TXT", "three.html"},
                      "", nullptr, 2);
    // The first -f opens errs.txt and takes the message about one.html. Neither the configured
    // ERRS.txt nor the later ERRS.TXT may open anything, so this first message must still be there
    // at the end. The check for absent files needs a file system that tells letter case apart.
    c.fileHas = {{"errs.txt", "Can't open \"one.html\""}};
    c.filesAbsent = {"ERRS.TXT", "ERRS.txt"};
    all.push_back(c);
    // The same run again, now looking for the last message in the same file. Together the two
    // cases show that the file was neither emptied nor abandoned on the way.
    Case both = c;
    both.name = "ErrorFileCheckKeepsEarlierMessages";
    both.fileHas = {{"errs.txt", "Can't open \"three.html\""}};
    all.push_back(both);
  }
  {
    // The "file" switch always opens again, emptying the file.
    Case c = makeCase("FileSwitchAlwaysReopens",
                      {"-f", "errs.txt", "one.html", "-f", "errs.txt", "two.html"}, "", nullptr, 2);
    c.fileHas = {{"errs.txt", "Can't open \"two.html\""}};
    c.fileLacks = {{"errs.txt", "one.html"}};
    all.push_back(c);
  }
  {
    // Messages of the first opening that were still buffered must not turn
    // up in the emptied file.
    Case c = makeCase(
        "ReopenedErrorFileHoldsOnlyTheNewMessages",
        {"-q", "-f", "errs.txt", "a-long-name-of-a-missing-input.html", "-f", "errs.txt", "x.html"},
        "", nullptr, 2);
    // The whole content is compared, so leftovers of the first opening would show. The first
    // message is longer than the second because of its file name, so even remains beyond the end
    // of the new text would be noticed.
    c.fileEquals = {{"errs.txt", "Error: Can't open \"x.html\"\n\n"}};
    all.push_back(c);
  }
  {
    // The option is the last argument, so there is no value to take. The run still goes on to
    // standard input, whose warnings give the exit code 1.
    Case c = makeCase("TwoDashOptionWithoutValue", {"-e", "--indent"}, WARNS, nullptr, 1);
    c.errHas = {"Config: missing or malformed argument for option: indent"};
    all.push_back(c);
  }
  {
    // A value the option's parser refuses is taken as the next argument.
    Case c = makeCase("TwoDashOptionBadValueIsTakenAsAFile", {"--indent", "maybe"}, "", nullptr, 2);
    c.errHas = {"Config: missing or malformed argument for option: indent", "Can't open \"maybe\""};
    all.push_back(c);
  }
  {
    // The word looks like a fitting value but is refused all the same, and is then tried as an
    // input file. That failed opening accounts for the exit code 2.
    Case c = makeCase("TwoDashOptionWithoutParser", {"--doctype-mode", "strict"}, "", nullptr, 2);
    c.errHas = {"missing or malformed argument for option: doctype-mode", "Can't open \"strict\""};
    all.push_back(c);
  }
}

// Where documents are written, and when they are not.
void addOutputCases(std::vector<Case>& all) {
  {
    // Every document goes to the same output file, each replacing the last.
    Case c = makeCase("OutputFileHoldsTheLastDocument",
                      {"-o", "out.html", "good.html", "other.html"}, "", nullptr, 1);
    c.fileHas = {{"out.html", "other"}};
    // Only the first document has this title, so its absence shows that the second one replaced
    // the file and was not appended to it.
    c.fileLacks = {{"out.html", "<title>t</title>"}};
    c.outEquals = "";
    all.push_back(c);
  }
  {
    // The input leads to warnings only, which would give 1; the 2 comes from the output file that
    // cannot be made.
    Case c =
        makeCase("UnwritableOutputFile", {"-o", "no-dir/out.html", "warn.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"no-dir/out.html\""};
    all.push_back(c);
  }
  {
    Case c = makeCase("WriteBackRewritesTheInput", {"-modify", "warn.html"}, "", nullptr, 1);
    // The input has no title element, so finding an empty one shows that the file now holds the
    // program's output.
    c.fileHas = {{"warn.html", "<title></title>"}};
    c.outEquals = "";
    all.push_back(c);
  }
  {
    // Forcing the output gets the document written and drops the notice about errors to be fixed,
    // but the exit code still reports the errors.
    Case c = makeCase("ForceOutputWritesADocumentWithErrors",
                      {"--force-output", "yes", "-o", "out.html", "bad.html"}, "", nullptr, 2);
    c.fileHas = {{"out.html", "x"}};
    c.errLacks = {"must be fixed"};
    all.push_back(c);
  }
  {
    Case c = makeCase("WriteBackWithForceOutput", {"--force-output", "yes", "-m", "bad.html"}, "",
                      nullptr, 2);
    // The input has no html tag of its own, so finding one proves that the file was rewritten.
    c.fileHas = {{"bad.html", "<html>"}};
    all.push_back(c);
  }
  {
    Case c = makeCase("DocumentWithErrorsGoesNowhere", {"bad.html"}, "", nullptr, 2);
    c.outEquals = "";
    c.errHas = {"This document has errors that must be fixed before"};
    all.push_back(c);
  }
}

// The lines after the last document, on standard error or in the error file.
// Messages end in CR LF (the message writer's newline); the driver's own
// blank line is a bare line feed.
void addClosingTextCases(std::vector<Case>& all) {
  {
    Case c = makeCase("BlankLineBeforeTheClosingTexts", {"-e", "good.html"}, "", nullptr, 0);
    // Three line feeds stand before the closing text here, against two in the case with errors
    // below; the extra one is the driver's blank line.
    c.errHas = {"No warnings or errors were found.\n\n\nTo learn more about HTML Vemo see "};
    all.push_back(c);
  }
  {
    Case c = makeCase("NoBlankLineAfterErrors", {"-e", "bad.html"}, "", nullptr, 2);
    c.errHas = {"vemoed up version.\n\nTo learn more about HTML Vemo see "};
    all.push_back(c);
  }
  {
    Case c = makeCase("ErrorFileTakesTheClosingTexts", {"-f", "errs.txt", "-e", "good.html"}, "",
                      nullptr, 0);
    c.errEmpty = true;  // not even the blank line
    c.fileHas = {{"errs.txt", "To learn more about HTML Vemo see "}};
    all.push_back(c);
  }
  {
    Case c = makeCase("ExplanationsFollowWarnings", {"-e", "chars.html"}, "", nullptr, 1);
    c.errHas = {"Warning: replacing invalid character code 147",
                "Character codes 128 to 159 (U+0080 to U+009F) are not allowed in HTML;"};
    all.push_back(c);
  }
  {
    // Quiet keeps the messages about places in the documents and drops the counts, the notice
    // about errors, the explanation of character codes and the closing text.
    Case c = makeCase("QuietKeepsOnlyTheMessages", {"-q", "-e", "chars.html", "bad.html"}, "",
                      nullptr, 2);
    c.errHas = {"Warning: replacing invalid character code 147", "Error: <xyz> is not recognized!"};
    c.errLacks = {"were found", "must be fixed", "Character codes 128", "To learn more"};
    all.push_back(c);
  }
  {
    // Standard input has no file name, so the plain position form is used.
    Case c = makeCase("GnuEmacsOnStandardInput", {"-e", "--gnu-emacs", "yes"}, BAD, nullptr, 2);
    c.errHas = {"line 1 column 1 - Error: <xyz> is not recognized!"};
    all.push_back(c);
  }
  {
    // Standard input after a file is not labelled with that file's name...
    Case c = makeCase("GnuEmacsStandardInputAfterAFile",
                      {"-e", "--gnu-emacs", "yes", "bad.html", "-q"}, BAD, nullptr, 2);
    // The trailing -q makes the arguments end with a switch, which is what gets standard input
    // read after the file. Both documents are the same text, so the two forms of the message
    // differ only by the label.
    c.errHas = {"bad.html:1:1: Error: <xyz> is not recognized!",
                "line 1 column 1 - Error: <xyz> is not recognized!"};
    all.push_back(c);
  }
  {
    // ...while a name the user gave for it is used.
    Case c = makeCase("GnuEmacsNameGivenForStandardInput",
                      {"-e", "--gnu-emacs", "yes", "bad.html", "--gnu-emacs-file", "page.html"},
                      BAD, nullptr, 2);
    // The name is set after bad.html has been processed, so that file keeps its own label. The
    // arguments end with an option and its value, and so standard input is read next and takes the
    // given name.
    c.errHas = {"bad.html:1:1: Error: <xyz> is not recognized!",
                "page.html:1:1: Error: <xyz> is not recognized!"};
    c.errLacks = {"line 1 column 1 - Error"};
    all.push_back(c);
  }
}

// Collects all rows for the CommandLine suite. Each name becomes part of a test name, so it must
// be unique in the whole list, including the rows added by the helpers.
std::vector<Case> cases() {
  std::vector<Case> all;
  all.push_back(versionCase("Version", "-v"));
  all.push_back(versionCase("VersionTwoDashes", "--version"));
  all.push_back(versionCase("VersionAnyCase", "-VERSION"));
  all.push_back(helpCase("Help", "-help"));
  all.push_back(helpCase("HelpLetter", "-h"));
  // Text after the question mark makes no difference; the switch still prints the help.
  all.push_back(helpCase("HelpQuestionMark", "-?anything"));
  all.push_back(helpCase("HelpAnyCase", "-HeLp"));
  {
    // Checks the opening lines only; the matching end tag is checked in addListingCases.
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
    // A folder fails like a missing file, and the clean document after it does not lower the exit
    // code.
    Case c = makeCase("FolderAsInput", {"-e", "folder", "good.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"folder\""};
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
    // With no error file to write to, the later message about the input must appear on standard
    // error too.
    c.errHas = {"Can't open \"no-dir/errs.txt\"", "Can't open \"missing.html\""};
    all.push_back(c);
  }
  {
    // The document is clean and nothing else can fail, so the exit code 2 can come only from the
    // error file.
    Case c = makeCase("UnopenableErrorFileCountsOnItsOwn",
                      {"-e", "-f", "no-dir/errs.txt", "good.html"}, "", nullptr, 2);
    c.errHas = {"Can't open \"no-dir/errs.txt\""};
    all.push_back(c);
  }
  {
    // Unlike the file named by the environment, one named by -config is followed by the error-file
    // check, so the message already goes to the configured file.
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
    // The quotes matter: a number taken for a file name would show up quoted in a message about
    // opening it.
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
    // A dash with nothing after it is accepted without a message.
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
    // The failed configuration is reported and the run goes on; the exit code 2 belongs to the
    // missing input.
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
    // An empty text is found in any content, so this asks only that the file exists. The first
    // document has errors and is not written, which leaves the second as its source.
    c.fileHas = {{"out.html", ""}};
    all.push_back(c);
  }
  {
    Case c = makeCase("WriteBackRefusedWithErrors", {"-m", "bad.html"}, "", nullptr, 2);
    // Compared as a whole, because a refused write-back must leave the input exactly as it was.
    c.fileEquals = {{"bad.html", BAD}};
    all.push_back(c);
  }
  {
    // With -e no document is written, so the output file named by -o must not even be created.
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
    // The single results are 1, 0, 2 and 0. The highest counts, and the clean document at the end
    // does not reset it.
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
    // Standard input holds a document with errors here, so reading it would give 2; the exit code
    // 0 shows that it was left alone.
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
    // The only argument besides the switch is the switch's value, so no input file is named and
    // standard input is read.
    Case c = makeCase("ErrorFileAloneReadsStandardInput", {"-f", "errs.txt"}, BAD, nullptr, 2);
    c.fileHas = {{"errs.txt", "is not recognized"}};
    all.push_back(c);
  }
  {
    // The switch has no value to take, yet this is no error: the document on standard input is
    // processed and its warnings give the 1.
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
    // A file of this name could appear if the absent input name were turned into text and used for
    // writing.
    c.filesAbsent = {"(null)"};
    all.push_back(c);
  }
  {
    // An output file gives the document from standard input a place to go, even though write-back
    // is on.
    Case c = makeCase("StandardInputWithWriteBackGoesToTheOutputFile", {"-m", "-o", "out.html"},
                      WARNS, nullptr, 1);
    c.fileHas = {{"out.html", "<p>x</p>"}};
    c.outEquals = "";
    all.push_back(c);
  }
  addListingCases(all);
  addConfigurationCases(all);
  addOutputCases(all);
  addClosingTextCases(all);
  return all;
}

// Turns each record into a test of its own, named after the case, so that a single run can be
// selected and repeated.
INSTANTIATE_TEST_SUITE_P(Driver, CommandLine, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& row) {
                           return std::string(row.param.name);
                         });

// What switches do to the options, read back from the current-configuration
// listing, whose value column starts at position 39.
struct SwitchCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> values;  // option -> shown value
};

// Reads the listing into a map from option name to shown value. Lines that do not look like an
// option row are skipped.
std::map<std::string, std::string> shownValues(const std::string& listing) {
  std::map<std::string, std::string> values;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    size_t nameEnd = line.find(' ');
    // Drops lines that start with a space, have no space, or end before the value column. The
    // length test also protects the substr below, which throws if it starts beyond the end; at
    // exactly 39 characters it yields an empty value.
    if (nameEnd == 0 || nameEnd == std::string::npos || line.size() < 39) continue;
    std::string value = line.substr(39);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    // The first row with a given name is kept if the name comes up again.
    values.emplace(line.substr(0, nameEnd), value);
  }
  return values;
}

void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}

class SwitchEffects : public ::testing::TestWithParam<SwitchCase> {};

// Runs the program with the switches of one row and compares the listed options with the expected
// values. Standard input is not set up, because the listing switch ends the run before any
// document would be read from it.
TEST_P(SwitchEffects, SetTheOptions) {
  const SwitchCase& c = GetParam();
  vemo_test::ScratchDir scratch("switch");
  const fs::path& dir = scratch.path();
  vemo_test::ChildProcess child;
  child.workDir = dir;
  child.output = dir / "listing.txt";
  child.errors = dir / "errors.txt";
  std::vector<std::string> args = c.args;
  // Must come last: the listing shows the options as they stand when it is reached, and later
  // arguments are ignored.
  args.push_back("-show-config");
  const int status = vemo_test::runVemo(args, child).status();
  std::string listing = readFile(dir / "listing.txt");
  std::string errors = readFile(dir / "errors.txt");
  ASSERT_EQ(status, 0) << errors;
  std::map<std::string, std::string> values = shownValues(listing);
  for (const auto& [option, value] : c.values) {
    // Looks the name up first, since indexing the map would add an empty entry and make an
    // unlisted option look like one with an empty value.
    ASSERT_TRUE(values.count(option)) << option << " not listed:\n" << listing;
    EXPECT_EQ(values[option], value) << option;
  }
}

// Options not named in a row are not compared. The wrap number is scanned leniently: " +40x" gives
// 40 and "x" gives 0, while a negative number or one beyond the int range becomes 2147483647. The
// indent switch changes a spacing of 0 to 2 but leaves 5 alone. Encoding switches may set input
// and output differently: after -ascii the input is latin1 and the output ascii, even when -utf8
// came first, and -mac reads its own table but writes ascii. Where switches set the same option,
// the last one counts.
const SwitchCase SWITCH_CASES[] = {
    {"Defaults", {}, {{"wrap", "68"}, {"indent", "no"}, {"markup", "yes"}, {"write-back", "no"}}},
    {"WrapNumber", {"-wrap", "72"}, {{"wrap", "72"}}},
    {"WrapTwoDashesIsTheDriversScan", {"--wrap", " +40x"}, {{"wrap", "40"}}},
    {"WrapWithoutNumberIsZero", {"-w", "x"}, {{"wrap", "0"}}},
    {"WrapBeyondIntIsUnlimited", {"-w", "99999999999"}, {{"wrap", "2147483647"}}},
    {"WrapNegativeIsUnlimited", {"-w", "-5"}, {{"wrap", "2147483647"}}},
    {"Access", {"-access", "2"}, {{"accessibility-check", "2 (Priority 2 Checks)"}}},
    {"LetterGroup",
     {"-imu"},
     {{"indent", "auto"}, {"write-back", "yes"}, {"uppercase-tags", "yes"}}},
    {"MoreLetters",
     {"-bcenq"},
     {{"bare", "yes"},
      {"clean", "yes"},
      {"markup", "no"},
      {"numeric-entities", "yes"},
      {"quiet", "yes"}}},
    {"IndentRestoresZeroSpaces", {"--indent-spaces", "0", "-indent"}, {{"indent-spaces", "2"}}},
    {"IndentKeepsOtherSpaces", {"--indent-spaces", "5", "-i"}, {{"indent-spaces", "5"}}},
    {"TwoDashOptionByName",
     {"--indent", "auto", "--Show-Warnings", "no"},
     {{"indent", "auto"}, {"show-warnings", "no"}}},
    {"Words",
     {"-xml", "-asxhtml", "-ashtml", "-omit", "-upper", "-clean", "-bare", "-numeric", "-errors",
      "-quiet"},
     {{"input-xml", "yes"},
      {"output-xhtml", "yes"},
      {"output-html", "yes"},
      {"hide-endtags", "yes"},
      {"uppercase-tags", "yes"},
      {"clean", "yes"},
      {"bare", "yes"},
      {"numeric-entities", "yes"},
      {"markup", "no"},
      {"quiet", "yes"}}},
    {"AsXml", {"-asxml"}, {{"output-xhtml", "yes"}}},
    {"Modify", {"-modify"}, {{"write-back", "yes"}}},
    {"Change", {"-CHANGE"}, {{"write-back", "yes"}}},
    {"Update", {"-update"}, {{"write-back", "yes"}}},
    {"Utf8",
     {"-utf8"},
     {{"char-encoding", "utf8"}, {"input-encoding", "utf8"}, {"output-encoding", "utf8"}}},
    {"Latin0",
     {"-latin0"},
     {{"char-encoding", "latin0"}, {"input-encoding", "latin0"}, {"output-encoding", "ascii"}}},
    {"ShiftJis", {"-ShiftJIS"}, {{"input-encoding", "shiftjis"}, {"output-encoding", "shiftjis"}}},
    {"Raw", {"-raw"}, {{"char-encoding", "raw"}, {"input-encoding", "raw"}}},
    {"Ascii",
     {"-utf8", "-ascii"},
     {{"char-encoding", "ascii"}, {"input-encoding", "latin1"}, {"output-encoding", "ascii"}}},
    {"Latin1", {"-latin1"}, {{"input-encoding", "latin1"}, {"output-encoding", "latin1"}}},
    {"Iso2022", {"-iso2022"}, {{"input-encoding", "iso2022"}, {"output-encoding", "iso2022"}}},
    {"Utf16Family",
     {"-utf16le", "-utf16be", "-utf16"},
     {{"input-encoding", "utf16"}, {"output-encoding", "utf16"}}},
    {"Utf16le", {"-utf16le"}, {{"input-encoding", "utf16le"}, {"output-encoding", "utf16le"}}},
    {"Utf16be", {"-utf16be"}, {{"input-encoding", "utf16be"}, {"output-encoding", "utf16be"}}},
    {"Big5", {"-big5"}, {{"input-encoding", "big5"}, {"output-encoding", "big5"}}},
    {"EightBitTablesReadButWriteAscii",
     {"-mac"},
     {{"char-encoding", "mac"}, {"input-encoding", "mac"}, {"output-encoding", "ascii"}}},
    {"Win1252", {"-WIN1252"}, {{"input-encoding", "win1252"}, {"output-encoding", "ascii"}}},
    {"Ibm858", {"-ibm858"}, {{"input-encoding", "ibm858"}, {"output-encoding", "ascii"}}},
    {"AccessWithoutNumber", {"-access", "x"}, {{"accessibility-check", "0 (Vemo Classic)"}}},
    {"AccessTwoDashIsTheOptionParser",
     {"--accessibility-check", "3"},
     {{"accessibility-check", "3 (Priority 3 Checks)"}}},
    {"LastSwitchWins", {"-wrap", "50", "--wrap", "60"}, {{"wrap", "60"}}},
    {"TextValues",
     {"-o", "out.html", "-lang", "fr", "-f", "errs.txt"},
     {{"output-file", "out.html"}, {"language", "fr"}}},
    {"OutputFileLongForm", {"--output-file", "o2.html"}, {{"output-file", "o2.html"}}},
};

// Each row runs in a process of its own, so options set by one row cannot reach another.
INSTANTIATE_TEST_SUITE_P(Driver, SwitchEffects, ::testing::ValuesIn(SWITCH_CASES),
                         [](const ::testing::TestParamInfo<SwitchCase>& row) {
                           return std::string(row.param.name);
                         });

}  // namespace
