#pragma once
// Running documents through the whole pipeline in memory, for the tests of
// current-HTML documents: the output text and the message lines.

#include <string>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/document.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "support/document.h"
#include "support/files.h"

using namespace vemo::engine;

namespace html5_test {

struct Result {
  std::string output;
  std::string messages;
  int status = -100;
};

inline std::string tempPath(const char* tag) {
  return vemo_test::uniqueTempPath(std::string("html5-") + tag).string();
}

// Parses, repairs, diagnoses and saves `input` (UTF-8) with output forced,
// line feeds, no generator mark, and the named options given.
inline Result run(const std::string& input, const vemo_test::NamedOptions& options = {}) {
  Result result;
  Document* doc = createDocument();
  vemo_test::MessageCapture messages(doc, "html5-errors");
  vemo_test::setOptions(doc, {{"force-output", "yes"},
                              {"newline", "LF"},
                              {"vemo-mark", "no"},
                              {"input-encoding", "utf8"},
                              {"output-encoding", "utf8"}});
  vemo_test::setOptions(doc, options);
  vemo_test::parseString(doc, input);
  repairDocument(doc);
  diagnoseDocument(doc);
  result.output = vemo_test::saveToString(doc, &result.status);
  releaseDocument(doc);
  // Message lines end as the platform's text files do; compare them bare.
  result.messages = vemo_test::withoutCarriageReturns(messages.all());
  return result;
}

// The text between the body tags of an output, without its edge line ends.
inline std::string bodyOf(const std::string& output) {
  size_t open = output.find("<body");
  if (open == std::string::npos) return output;
  open = output.find('>', open);
  size_t close = output.rfind("</body>");
  if (open == std::string::npos || close == std::string::npos || close < open) return output;
  std::string body = output.substr(open + 1, close - open - 1);
  while (!body.empty() && body.front() == '\n') body.erase(body.begin());
  while (!body.empty() && body.back() == '\n') body.pop_back();
  return body;
}

inline std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

inline size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++n;
  return n;
}

}  // namespace html5_test
