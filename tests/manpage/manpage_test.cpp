// The generated man page and bash completion against what the program
// itself lists (-xml-help, -xml-config): every switch and every option must
// be documented, and the page must pass the roff checkers that are present.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/files.h"
#include "support/process.h"

namespace {

std::string readFile(const char* path) {
  return vemo_test::readFile(path);
}

// Standard output and exit status of a shell command.
std::string run(const std::string& command, int* status) {
  std::string output;
  *status = vemo_test::runShellCommand(command, &output);
  return output;
}

bool haveProgram(const char* name) {
  return vemo_test::haveCommand(name);
}

// The text of every <name> element in an XML listing, first word only
// ("-wrap &lt;column&gt;" gives "-wrap").
std::set<std::string> listedNames(const char* listingSwitch) {
  int status = 0;
  std::string xml = run(std::string(VEMO_BINARY) + " " + listingSwitch, &status);
  EXPECT_EQ(status, 0);
  std::set<std::string> names;
  std::regex name("<name>([^< &]+)");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), name); it != std::sregex_iterator();
       ++it)
    names.insert((*it)[1]);
  return names;
}

// roff writes a hyphen in a name as \-.
std::string asRoff(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '-' ? std::string("\\-") : std::string(1, c);
  return out;
}

TEST(ManPage, DocumentsEverySwitchAndOption) {
  const std::string page = readFile(VEMO_MANPAGE);
  ASSERT_FALSE(page.empty());
  for (const char* section :
       {".SH NAME", ".SH SYNOPSIS", ".SH DESCRIPTION", ".SH OPTIONS", ".SH CONFIGURATION OPTIONS",
        ".SH FILES", ".SH EXIT STATUS", ".SH EXAMPLES", "HTML_VEMO"})
    EXPECT_NE(page.find(section), std::string::npos) << section;

  const std::set<std::string> switches = listedNames("-xml-help");
  EXPECT_GT(switches.size(), 30u);
  for (const std::string& name : switches)
    EXPECT_NE(page.find("\\fB" + asRoff(name) + "\\fR"), std::string::npos) << name;

  const std::set<std::string> options = listedNames("-xml-config");
  EXPECT_GT(options.size(), 50u);
  for (const std::string& name : options) {
    // Each option has its own entry, with its type and, after it, text.
    const std::string entry = ".TP\n\\fB" + asRoff(name) + "\\fR (";
    size_t at = page.find(entry);
    ASSERT_NE(at, std::string::npos) << name;
    EXPECT_NE(page.find('\n', at + entry.size()), std::string::npos);
  }
  EXPECT_NE(page.find("\\fBwrap\\fR (Integer, default \\fB68\\fR)"), std::string::npos);
}

TEST(ManPage, PassesTheRoffCheckers) {
  bool checked = false;
  int status = 0;
  if (haveProgram("mandoc")) {
    std::string report = run(std::string("mandoc -Tlint ") + VEMO_MANPAGE + " 2>&1", &status);
    EXPECT_EQ(report, "");
    EXPECT_EQ(status, 0);
    checked = true;
  }
  if (haveProgram("groff")) {
    std::string report = run(std::string("groff -man -ww -z ") + VEMO_MANPAGE + " 2>&1", &status);
    EXPECT_EQ(report, "");
    EXPECT_EQ(status, 0);
    checked = true;
  }
  if (!checked) GTEST_SKIP() << "neither mandoc nor groff is installed";
}

TEST(Completion, OffersEverySwitchAndOption) {
  const std::string script = readFile(VEMO_COMPLETION);
  ASSERT_FALSE(script.empty());
  std::smatch list;
  ASSERT_TRUE(std::regex_search(script, list, std::regex("compgen -W \"([^\"]*)\"")));
  std::set<std::string> words;
  std::istringstream split(list[1].str());
  for (std::string word; split >> word;) words.insert(word);
  for (const std::string& name : listedNames("-xml-help")) {
    if (name == "-?") continue;  // a glob pattern, left out on purpose
    EXPECT_EQ(words.count(name), 1u) << name;
  }
  for (const std::string& name : listedNames("-xml-config"))
    EXPECT_EQ(words.count("--" + name), 1u) << name;
  if (haveProgram("bash")) {
    int status = 0;
    run(std::string("bash -n ") + VEMO_COMPLETION, &status);
    EXPECT_EQ(status, 0);
    // Completing "-wr" offers the switch.
    std::string offered = run(std::string("bash -c 'source ") + VEMO_COMPLETION +
                                  "; COMP_WORDS=(vemo -wr); COMP_CWORD=1; _vemo; "
                                  "printf \"%s\\n\" \"${COMPREPLY[@]}\"'",
                              &status);
    EXPECT_EQ(offered, "-wrap\n");
  }
}

}  // namespace
