#pragma once
// Running documents through the whole pipeline in memory, for the tests of
// current-HTML documents: the output text and the message lines.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/document.h"
#include "engine/vemo.h"
#include "io/stream.h"

using namespace vemo::engine;

namespace html5_test {

struct Result {
  std::string output;
  std::string messages;
  int status = -100;
};

inline void appendByte(uint32_t byte, void* data) {
  static_cast<std::string*>(data)->push_back(static_cast<char>(byte & 0xFF));
}

inline std::string tempPath(const char* tag) {
  static int serial = 0;
  const std::string name = "vemo-html5-" + std::string(tag) + "-" + std::to_string(getpid()) + "-" +
                           std::to_string(++serial);
  return (std::filesystem::temp_directory_path() / name).string();
}

// Parses, repairs, diagnoses and saves `input` (UTF-8) with output forced,
// line feeds, no generator mark, and the named options given.
inline Result run(const std::string& input,
                  const std::vector<std::pair<const char*, const char*>>& options = {}) {
  Result result;
  const std::string errors = tempPath("errors");
  Document* doc = createDocument();
  FILE* sink = openErrorFile(doc, errors.c_str());
  (void)sink;
  optionParseNamed(doc, "force-output", "yes");
  optionParseNamed(doc, "newline", "LF");
  optionParseNamed(doc, "vemo-mark", "no");
  optionParseNamed(doc, "input-encoding", "utf8");
  optionParseNamed(doc, "output-encoding", "utf8");
  for (const auto& [name, value] : options) optionParseNamed(doc, name, value);

  ByteBuffer buffer;
  buffer.bytes = reinterpret_cast<const unsigned char*>(input.data());
  buffer.size = buffer.capacity = input.size();
  CharReader* reader = makeMemoryReader(doc, &buffer, optionGetInt(doc, OPT_INPUT_ENCODING));
  parseFromReader(doc, reader);
  releaseReader(reader);
  repairDocument(doc);
  diagnoseDocument(doc);
  CharWriter writer;
  writer.encoding = optionGetInt(doc, OPT_OUTPUT_ENCODING);
  writer.newlineMode = optionGetInt(doc, OPT_NEWLINE);
  writer.sink.data = &result.output;
  writer.sink.putByte = appendByte;
  result.status = saveToWriter(doc, &writer);
  releaseDocument(doc);

  std::ifstream in(errors, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Message lines end as the platform's text files do; compare them bare.
  for (char c : text.str())
    if (c != '\r') result.messages.push_back(c);
  std::remove(errors.c_str());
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
