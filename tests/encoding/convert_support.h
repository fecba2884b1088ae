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
#include "support/document.h"

using namespace vemo::engine;

namespace encoding_support {

using Options = vemo_test::NamedOptions;

struct Result {
  int encoding = -1;  // the input encoding the document was read in
  std::string output, messages;
};

// The whole pipeline over bytes in memory, with options set by name.
inline Result convert(const std::string& bytes, const Options& options = {}) {
  Document* doc = createDocument();
  vemo_test::MessageCapture messages(doc, ENC_ASCII, NL_LF);
  EXPECT_EQ(vemo_test::setOptions(doc, options), std::vector<std::string>{});
  vemo_test::setOptions(doc, {{"vemo-mark", "no"}, {"force-output", "yes"}});
  // References by number say exactly which character was read.
  vemo_test::setOptions(doc, {{"numeric-entities", "yes"}});

  Result result;
  vemo_test::parseString(doc, bytes);
  result.encoding = encodingOption(doc, OPT_INPUT_ENCODING);
  repairDocument(doc);
  vemo_test::StringWriter out(encodingOption(doc, OPT_OUTPUT_ENCODING), NL_LF);
  saveToWriter(doc, out.get());
  result.output = out.bytes;
  flushWriter(doc->messageSink);
  result.messages = messages.all();
  releaseDocument(doc);  // closes the message file
  return result;
}

}  // namespace encoding_support
