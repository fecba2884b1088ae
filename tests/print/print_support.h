#pragma once
// A Document whose printer writes into a string, for testing the line
// buffer, the character output and the tree layouts without files.

#include <functional>
#include <memory>
#include <string>

#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "print/print.h"
#include "support/document.h"

using namespace vemo::engine;

class PrintFixture {
 public:
  explicit PrintFixture(EncodingId encoding = ENC_UTF8) {
    doc = createDocument();
    messages_ = std::make_unique<vemo_test::MessageCapture>(doc, "print");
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
  ~PrintFixture() { releaseDocument(doc); }
  PrintFixture(const PrintFixture&) = delete;
  PrintFixture& operator=(const PrintFixture&) = delete;

  // Parses the text as the input, with options set by `setup` first.
  int parse(const std::string& text, const std::function<void(Document*)>& setup = nullptr) {
    if (setup) setup(doc);
    const int status = vemo_test::parseString(doc, text);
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
    writer_.encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
    writer_.newlineMode = optionGetInt(doc, OPT_NEWLINE);
    out.clear();
    saveToWriter(doc, &writer_);
    return out;
  }

  // The line being composed, as UTF-8 (a kept space as a space).
  std::string line() const {
    std::string text;
    for (uint32_t i = 0; i < doc->printer.length; ++i) {
      const unsigned char b = doc->printer.line[i];
      text += b == KEPT_SPACE_BYTE ? ' ' : static_cast<char>(b);
    }
    return text;
  }

  void append(const std::string& ascii) {
    doc->printer.length = lineAppendText(doc, ascii.c_str(), doc->printer.length);
  }

  std::string messages() const { return messages_->all(); }

  Document* doc = nullptr;
  std::string out;

 private:
  CharWriter writer_;
  std::unique_ptr<vemo_test::MessageCapture> messages_;
};
