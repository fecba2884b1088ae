#pragma once
// Runs the whole pipeline on a document held in memory at one
// accessibility level, and gives back the Access lines it reported, the
// printed document and everything written to the message sink.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "support/document.h"
#include "support/files.h"

using namespace vemo::engine;

struct AccessRunResult {
  std::string messages;             // everything written to the message sink
  std::string output;               // the printed document
  std::vector<std::string> access;  // Access lines, in order
  uint32_t accessCount = 0;
  int status = 0;
};

inline std::string readWhole(const std::string& path) {
  return vemo_test::readFile(path);
}

inline AccessRunResult runAtLevel(const std::string& html, int level,
                                  const std::function<void(Document*)>& setup = nullptr) {
  AccessRunResult result;
  Document* doc = createDocument();
  vemo_test::MessageCapture messages(doc, "access");
  optionSetBool(doc, OPT_QUIET, false);
  optionSetBool(doc, OPT_FORCE_OUTPUT, true);
  optionSetInt(doc, OPT_ACCESSIBILITY_CHECK, level);
  if (setup) setup(doc);
  vemo_test::parseString(doc, html);
  repairDocument(doc);
  result.status = diagnoseDocument(doc);
  result.accessCount = getAccessMessageCount(doc);
  result.output = vemo_test::saveToString(doc);
  releaseDocument(doc);
  // Line ends follow the newline option; the tests read lines.
  result.messages = vemo_test::withoutCarriageReturns(messages.all());
  std::istringstream lines(result.messages);
  for (std::string line; std::getline(lines, line);)
    if (line.find("Access: ") != std::string::npos) result.access.push_back(line);
  return result;
}

// "line 3 column 5 - Access: [1.1.1.1]: <img> missing 'alt' text." gives
// "3:5 [1.1.1.1]": where, which checkpoint, and (by the list) in what order.
inline std::string shortForm(const std::string& line) {
  int lineNo = 0, column = 0;
  std::sscanf(line.c_str(), "line %d column %d", &lineNo, &column);
  size_t open = line.find("Access: [");
  size_t close = line.find(']', open);
  if (open == std::string::npos || close == std::string::npos) return line;
  open += 8;
  return std::to_string(lineNo) + ":" + std::to_string(column) + " " +
         line.substr(open, close - open + 1);
}

// The Access lines whose checkpoint starts with one of the prefixes, in
// short form.
inline std::vector<std::string> accessLines(const AccessRunResult& result,
                                            const std::vector<std::string>& prefixes) {
  std::vector<std::string> kept;
  for (const std::string& line : result.access) {
    std::string shortLine = shortForm(line);
    size_t at = shortLine.find('[');
    for (const std::string& prefix : prefixes) {
      if (at != std::string::npos && shortLine.compare(at, prefix.size(), prefix) == 0) {
        kept.push_back(shortLine);
        break;
      }
    }
  }
  return kept;
}

struct AccessCase {
  const char* what;
  const char* html;
  int level;
  std::vector<std::string> expected;
};

// Runs each case and compares the lines of the family.
inline std::string describeLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += "  " + line + "\n";
  return out;
}

// Runs every case of a family table and compares its lines.
inline void expectFamily(const std::vector<AccessCase>& cases,
                         const std::vector<std::string>& prefixes,
                         const std::function<void(Document*)>& setup = nullptr) {
  for (const AccessCase& c : cases) {
    SCOPED_TRACE(c.what);
    AccessRunResult result = runAtLevel(c.html, c.level, setup);
    std::vector<std::string> got = accessLines(result, prefixes);
    if (std::getenv("VEMO_ACCESS_DUMP")) {
      std::printf("      {\"%s\",\n       {", c.what);
      for (size_t i = 0; i < got.size(); ++i)
        std::printf("%s\"%s\"", i ? ", " : "", got[i].c_str());
      std::printf("}},\n");
    }
    EXPECT_EQ(got, c.expected) << c.what << " at level " << c.level << ":\n"
                               << describeLines(result.access);
  }
}
