#pragma once
// A Document whose message sink is a temporary file, so that tests can read
// back exactly what the reporters wrote.

#include <cstdio>
#include <string>

#include "config/options.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"

using namespace vemo::engine;

struct Capture {
  Document doc;
  Scanner scanner;
  FILE* file = nullptr;

  explicit Capture(int encoding = ENC_ASCII, int newline = NL_LF) {
    optionResetAll(&doc);
    file = std::tmpfile();
    doc.messageSink = makeFileWriter(file, encoding, newline);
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
  std::string text() {
    std::fflush(file);
    long end = std::ftell(file);
    std::string out(static_cast<size_t>(end - consumed), '\0');
    std::fseek(file, consumed, SEEK_SET);
    size_t got = std::fread(out.data(), 1, out.size(), file);
    out.resize(got);
    std::fseek(file, 0, SEEK_END);
    consumed = end;
    return out;
  }

 private:
  long consumed = 0;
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
