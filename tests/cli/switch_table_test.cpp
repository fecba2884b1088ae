// The switch table drives both the listings and the dispatch: every switch
// that -xml-help lists must do what its listed configuration equivalent
// says, under each of its names, and every encoding switch must set
// char-encoding to its own name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "io/encodings.h"
#include "support/files.h"
#include "support/process.h"

namespace fs = std::filesystem;

namespace {

struct ListedSwitch {
  std::vector<std::string> names;  // as listed, "&lt;" and "&gt;" undone
  std::string eqconfig;            // empty: none
  std::string category;
};

std::string unescape(std::string text) {
  for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}}) {
    for (size_t at; (at = text.find(from)) != std::string::npos;)
      text.replace(at, std::strlen(from), to);
  }
  return text;
}

// Runs the program in a folder of its own; standard output, or "" when it
// did not exit with 0. `made` tells whether the run left the file `made`
// names.
std::string runProgram(const std::vector<std::string>& args,
                       std::pair<const char*, bool*> made = {}) {
  const vemo_test::ScratchDir scratch("switch-table");
  const fs::path& dir = scratch.path();
  vemo_test::ChildProcess child;
  child.workDir = dir;
  child.output = dir / "out.txt";
  const int status = vemo_test::runVemo(args, child).status();
  std::string out = vemo_test::readFile(dir / "out.txt");
  if (made.first) *made.second = fs::exists(dir / made.first);
  return status == 0 ? out : "";
}

std::vector<ListedSwitch> listedSwitches() {
  const std::string xml = runProgram({"-xml-help"});
  std::vector<ListedSwitch> rows;
  const std::regex option("<option class=\"([^\"]+)\">([\\s\\S]*?)</option>");
  const std::regex name("<name>([^<]*)</name>");
  const std::regex eqconfig("<eqconfig>([^<]*)</eqconfig>");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), option); it != std::sregex_iterator();
       ++it) {
    ListedSwitch row;
    row.category = (*it)[1];
    const std::string body = (*it)[2];
    for (auto n = std::sregex_iterator(body.begin(), body.end(), name); n != std::sregex_iterator();
         ++n)
      row.names.push_back(unescape((*n)[1]));
    std::smatch m;
    if (std::regex_search(body, m, eqconfig)) row.eqconfig = unescape(m[1]);
    rows.push_back(row);
  }
  return rows;
}

// The value column of the current-configuration listing for one option.
std::string shownValue(const std::string& listing, const std::string& option) {
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, option.size() + 1, option + " ") != 0 || line.size() < 39) continue;
    std::string value = line.substr(39);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
  }
  return "(not listed)";
}

// A value for the argument a listed name asks for.
std::string sampleArgument(const std::string& placeholder) {
  if (placeholder == "<column>") return "37";
  if (placeholder == "<level>") return "2";
  if (placeholder == "<lang>") return "fr";
  return "sample.txt";
}

TEST(SwitchTable, EverySwitchDoesWhatItsConfigurationEquivalentSays) {
  const std::vector<ListedSwitch> rows = listedSwitches();
  ASSERT_FALSE(rows.empty());
  int checked = 0;
  for (const ListedSwitch& row : rows) {
    if (row.eqconfig.empty()) continue;
    const size_t colon = row.eqconfig.find(": ");
    ASSERT_NE(colon, std::string::npos) << row.eqconfig;
    const std::string option = row.eqconfig.substr(0, colon);
    const std::string value = row.eqconfig.substr(colon + 2);
    for (const std::string& listed : row.names) {
      SCOPED_TRACE(listed);
      std::vector<std::string> args;
      const size_t space = listed.find(' ');
      args.push_back(listed.substr(0, space));
      std::string expected = value;
      if (space != std::string::npos) {
        args.push_back(sampleArgument(listed.substr(space + 1)));
        expected = args.back();
      }
      args.push_back("-show-config");
      if (option == "error-file") {
        // The driver opens its own error file rather than setting the option.
        bool made = false;
        runProgram(args, {expected.c_str(), &made});
        EXPECT_TRUE(made) << expected << " not opened";
        continue;
      }
      const std::string shown = shownValue(runProgram(args), option);
      // A pick list shows the number with its label: "2 (Priority 2 Checks)".
      EXPECT_EQ(shown.substr(0, expected.size()), expected) << option << " shows " << shown;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0);
}

TEST(SwitchTable, EncodingSwitchesSetTheirEncoding) {
  std::vector<std::string> seen;
  for (const ListedSwitch& row : listedSwitches()) {
    if (row.category != "char-encoding" || !row.eqconfig.empty()) continue;
    for (const std::string& listed : row.names) {
      SCOPED_TRACE(listed);
      const std::string name = listed.substr(1);
      EXPECT_EQ(shownValue(runProgram({listed, "-show-config"}), "char-encoding"), name);
      seen.push_back(name);
    }
  }
  // One switch for each encoding, none missing.
  std::vector<std::string> all;
  for (const vemo::engine::EncodingDef& row : vemo::engine::encodingTable)
    all.push_back(row.optionName);
  std::sort(seen.begin(), seen.end());
  std::sort(all.begin(), all.end());
  EXPECT_EQ(seen, all);
}

}  // namespace
