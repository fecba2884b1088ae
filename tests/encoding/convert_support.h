#pragma once
// The whole pipeline over bytes in memory: the input encoding the document
// was read in, the output bytes and the messages.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"

using namespace vemo::engine;

namespace encoding_support {

using Options = std::vector<std::pair<const char*, const char*>>;

struct Result {
  int encoding = -1;  // the input encoding the document was read in
  std::string output, messages;
};

inline std::string readAll(FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  return text;
}

// The whole pipeline over bytes in memory, with options set by name.
inline Result convert(const std::string& bytes, const Options& options = {}) {
  Document* doc = createDocument();
  FILE* messages = std::tmpfile();
  doc->messageSink = makeFileWriter(messages, ENC_ASCII, NL_LF);
  for (const auto& [name, value] : options)
    EXPECT_EQ(optionParseNamed(doc, name, value), 1) << name;
  optionParseNamed(doc, "vemo-mark", "no");
  optionParseNamed(doc, "force-output", "yes");
  // References by number say exactly which character was read.
  optionParseNamed(doc, "numeric-entities", "yes");

  ByteBuffer buffer;
  buffer.bytes = reinterpret_cast<const unsigned char*>(bytes.data());
  buffer.size = buffer.capacity = bytes.size();
  CharReader* reader = makeMemoryReader(doc, &buffer, optionGetInt(doc, OPT_INPUT_ENCODING));
  Result result;
  parseFromReader(doc, reader);
  releaseReader(reader);
  result.encoding = optionGetInt(doc, OPT_INPUT_ENCODING);
  repairDocument(doc);
  FILE* out = std::tmpfile();
  CharWriter* writer = makeFileWriter(out, optionGetInt(doc, OPT_OUTPUT_ENCODING), NL_LF);
  saveToWriter(doc, writer);
  freeWriter(writer);
  result.output = readAll(out);
  std::fclose(out);
  flushWriter(doc->messageSink);
  result.messages = readAll(messages);
  releaseDocument(doc);  // closes the message file
  return result;
}

}  // namespace encoding_support
