/*
 * Connects the engine to strings: input bytes go in through a memory reader, and a saved document
 * comes out through a writer whose sink appends to a string. Messages are captured in an anonymous
 * temporary file or in a named error file. Both take() and lines() go through all(), which flushes
 * and rereads everything from the start.
 */
#include "support/document.h"

#include <sstream>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "support/files.h"

namespace vemo_test {

using namespace vemo::engine;

int parseString(Document* doc, const std::string& bytes) {
  return parseString(doc, bytes, encodingOption(doc, OPT_INPUT_ENCODING));
}

int parseString(Document* doc, const std::string& bytes, EncodingId encoding) {
  ByteBuffer buffer;
  buffer.bytes = reinterpret_cast<const unsigned char*>(bytes.data());
  // The buffer borrows the string's bytes and counts them all as filled, so the string must
  // outlive the reader.
  buffer.size = buffer.capacity = bytes.size();
  CharReader* reader = makeMemoryReader(doc, &buffer, encoding);
  const int status = parseFromReader(doc, reader);
  releaseReader(reader);
  return status;
}

StringWriter::StringWriter(EncodingId encoding, int newline) {
  writer.encoding = encoding;
  writer.newlineMode = newline;
  writer.sink.data = &bytes;
  writer.sink.putByte = [](uint32_t byte, void* data) {
    static_cast<std::string*>(data)->push_back(static_cast<char>(byte & 0xFF));
  };
}

std::string saveToString(Document* doc, int* status) {
  StringWriter out(encodingOption(doc, OPT_OUTPUT_ENCODING), optionGetInt(doc, OPT_NEWLINE));
  const int saved = saveToWriter(doc, out.get());
  if (status) *status = saved;
  // A member is not moved implicitly on return; without std::move the whole string would be
  // copied.
  return std::move(out.bytes);
}

std::vector<std::string> setOptions(Document* doc, const NamedOptions& options) {
  std::vector<std::string> refused;
  for (const auto& [name, value] : options)
    if (optionParseNamed(doc, name, value) != 1) refused.push_back(name);
  return refused;
}

MessageCapture::MessageCapture(Document* doc, EncodingId encoding, int newline)
    : file_(std::tmpfile()) {
  if (file_) doc->messageSink = makeFileWriter(file_, encoding, newline);
}

MessageCapture::MessageCapture(Document* doc, const std::string& tag) : path_(uniqueTempPath(tag)) {
  openErrorFile(doc, path_.c_str());
}

MessageCapture::~MessageCapture() {
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
}

std::string MessageCapture::all() {
  if (!file_) {
    // No handle for the error file is held here, so every open output stream is flushed.
    std::fflush(nullptr);
    return readFile(path_);
  }
  std::fflush(file_);
  std::rewind(file_);
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
  // Back to the end, so that later messages follow the earlier ones instead of overwriting them;
  // switching from reading to writing also needs a reposition.
  std::fseek(file_, 0, SEEK_END);
  return text;
}

std::string MessageCapture::take() {
  std::string text = all();
  // With 10 bytes taken and 25 now present, the last 15 are returned. The clamp keeps substr from
  // throwing if the text is shorter than before.
  const size_t from = taken_ < text.size() ? taken_ : text.size();
  taken_ = text.size();
  return text.substr(from);
}

std::vector<std::string> MessageCapture::lines() {
  std::istringstream text(all());
  std::vector<std::string> out;
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
  }
  return out;
}

}  // namespace vemo_test
