#pragma once
// A Document whose message sink is a temporary file, so that tests can read
// back exactly what the reporters wrote.

#include <memory>
#include <string>

#include "config/options.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "support/document.h"

using namespace vemo::engine;

struct Capture {
  Document doc;
  Scanner scanner;

  explicit Capture(EncodingId encoding = ENC_ASCII, int newline = NL_LF) {
    optionResetAll(&doc);
    capture = std::make_unique<vemo_test::MessageCapture>(&doc, encoding, newline);
  }
  ~Capture() {
    releaseWriter(doc.messageSink);  // closes the file
    doc.messageSink = nullptr;
    doc.scanner = nullptr;
    optionResetAll(&doc);
  }
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  void atScanner(int line, int column) {
    scanner.line = line;
    scanner.column = column;
    doc.scanner = &scanner;
  }

  // Everything written so far; the next text() returns only what follows.
  std::string text() { return capture->take(); }

 private:
  std::unique_ptr<vemo_test::MessageCapture> capture;
};

// A node that borrows its name; enough for describing and positioning.
inline DocNode makeNode(NodeKind kind, const char* name, int line = 0, int column = 0) {
  DocNode node;
  node.kind = kind;
  node.tagName = const_cast<char*>(name);
  node.line = line;
  node.column = column;
  return node;
}
