#pragma once
// A Document whose printer writes into a string, for testing the line
// buffer, the character output and the tree layouts without files.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "print/print.h"

using namespace vemo::engine;

class PrintFixture {
 public:
  explicit PrintFixture(int encoding = ENC_UTF8) {
    static int serial = 0;
    sinkPath_ = (std::filesystem::temp_directory_path() /
                 ("vemo-print-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)))
                    .string();
    doc = createDocument();
    openErrorFile(doc, sinkPath_.c_str());
    optionSetInt(doc, OPT_OUTPUT_ENCODING, encoding);
    optionSetInt(doc, OPT_NEWLINE, NL_LF);
    writer_.encoding = encoding;
    writer_.newlineMode = NL_LF;
    writer_.sink.data = &out;
    writer_.sink.putByte = [](uint32_t byte, void* data) {
      static_cast<std::string*>(data)->push_back(static_cast<char>(byte & 0xFF));
    };
    doc->activeWriter = &writer_;
  }
  ~PrintFixture() {
    releaseDocument(doc);
    std::filesystem::remove(sinkPath_);
  }
  PrintFixture(const PrintFixture&) = delete;
  PrintFixture& operator=(const PrintFixture&) = delete;

  // Parses the text as the input, with options set by `setup` first.
  int parse(const std::string& text, const std::function<void(Document*)>& setup = nullptr) {
    if (setup) setup(doc);
    ByteBuffer buffer;
    buffer.bytes = reinterpret_cast<const unsigned char*>(text.data());
    buffer.size = buffer.capacity = text.size();
    CharReader* reader = makeMemoryReader(doc, &buffer, optionGetInt(doc, OPT_INPUT_ENCODING));
    int status = parseFromReader(doc, reader);
    releaseReader(reader);
    doc->activeWriter = &writer_;
    return status;
  }

  // Parses, repairs and saves through the string writer; gives the output.
  std::string run(const std::string& text, const std::function<void(Document*)>& setup = nullptr) {
    parse(text, setup);
    repairDocument(doc);
    return save();
  }

  // Saves the tree as it stands through the string writer; gives the output.
  std::string save() {
    writer_.encoding = optionGetInt(doc, OPT_OUTPUT_ENCODING);
    writer_.newlineMode = optionGetInt(doc, OPT_NEWLINE);
    out.clear();
    saveToWriter(doc, &writer_);
    return out;
  }

  // The line being composed, as UTF-8.
  std::string line() const {
    std::string text;
    for (uint32_t i = 0; i < doc->printer.length; ++i) {
      unsigned char buf[8];
      unsigned char* end = putUtf8Char(buf, doc->printer.line[i] & 0x7FFFFFFFu);
      text.append(reinterpret_cast<char*>(buf), static_cast<size_t>(end - buf));
    }
    return text;
  }

  void append(const std::string& ascii) {
    doc->printer.length = lineAppendText(doc, ascii.c_str(), doc->printer.length);
  }

  std::string messages() const {
    std::fflush(nullptr);
    std::ifstream in(sinkPath_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  Document* doc = nullptr;
  std::string out;

 private:
  CharWriter writer_;
  std::string sinkPath_;
};
