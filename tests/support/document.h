#pragma once
// Documents for the test programs: parsing from a string, saving into a
// string, setting options by name and capturing the messages.

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/document.h"
#include "io/stream.h"

namespace vemo_test {

using vemo::engine::CharWriter;
using vemo::engine::Document;

// Parses the bytes as the Document's input, read under `input-encoding`;
// gives the parse's status.
int parseString(Document* doc, const std::string& bytes);
// The same, read under the given encoding.
int parseString(Document* doc, const std::string& bytes, vemo::engine::EncodingId encoding);

// A CharWriter whose bytes are appended to `bytes`. It stays where it was
// made: the writer refers to the string.
class StringWriter {
 public:
  explicit StringWriter(vemo::engine::EncodingId encoding, int newline = vemo::engine::NL_LF);
  StringWriter(const StringWriter&) = delete;
  StringWriter& operator=(const StringWriter&) = delete;

  CharWriter* get() { return &writer; }

  std::string bytes;
  CharWriter writer;
};

// Saves the Document under its `output-encoding` and `newline` options into
// a string; `status`, when given, receives the save's status.
std::string saveToString(Document* doc, int* status = nullptr);

// Option values by their configuration names, as "--wrap 72" gives them.
using NamedOptions = std::vector<std::pair<const char*, const char*>>;

// Sets each option in turn; gives the names of those refused.
std::vector<std::string> setOptions(Document* doc, const NamedOptions& options);

// Where a Document's messages go, and a way to read them back.
class MessageCapture {
 public:
  // Through a writer on a temporary file. The Document owns the writer and
  // closes the file when it releases it, so read the messages before.
  MessageCapture(Document* doc, vemo::engine::EncodingId encoding, int newline);
  // Into an error file, as the error-file option sends them; they stay
  // readable after the Document is released. The file goes with the object.
  MessageCapture(Document* doc, const std::string& tag);
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  // Everything written so far.
  std::string all();
  // What was written since the previous take.
  std::string take();
  // The lines written so far, carriage returns and empty lines left out.
  std::vector<std::string> lines();

 private:
  std::FILE* file_ = nullptr;   // the temporary file, while the Document has it
  std::filesystem::path path_;  // the error file
  size_t taken_ = 0;
};

}  // namespace vemo_test
