#pragma once
// Parses a document held in memory and shows the resulting tree as one
// compact line, with the messages the parse reported.
//
// Tree notation: an element is its name, followed by "*" when the parser
// made it up, and by its children in parentheses; text is in double quotes;
// a comment is <!--text-->, a DOCTYPE !DOCTYPE, an XML declaration ?xml, a
// processing instruction ?target. Siblings are separated by one space.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"

using namespace vemo::engine;

class ParsedDocument {
 public:
  // `setup` may set options before the parse.
  explicit ParsedDocument(const std::string& text,
                          const std::function<void(Document*)>& setup = nullptr) {
    static int serial = 0;
    sinkPath_ = (std::filesystem::temp_directory_path() /
                 ("vemo-parser-" + std::to_string(::getpid()) + "-" + std::to_string(++serial)))
                    .string();
    doc = createDocument();
    openErrorFile(doc, sinkPath_.c_str());
    optionSetBool(doc, OPT_QUIET, false);
    if (setup) setup(doc);
    ByteBuffer buffer;
    buffer.bytes = reinterpret_cast<const unsigned char*>(text.data());
    buffer.size = buffer.capacity = text.size();
    CharReader* reader = makeMemoryReader(doc, &buffer, optionGetInt(doc, OPT_INPUT_ENCODING));
    status = parseFromReader(doc, reader);
    releaseReader(reader);
  }
  ~ParsedDocument() {
    releaseDocument(doc);
    std::filesystem::remove(sinkPath_);
  }
  ParsedDocument(const ParsedDocument&) = delete;
  ParsedDocument& operator=(const ParsedDocument&) = delete;

  // Message lines, in order.
  std::vector<std::string> messages() const {
    std::fflush(nullptr);
    std::ifstream in(sinkPath_, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }
  std::string allMessages() const {
    std::string out;
    for (const std::string& line : messages()) out += line + "\n";
    return out;
  }
  bool hasMessage(const std::string& line) const {
    for (const std::string& m : messages())
      if (m == line) return true;
    return false;
  }

  std::string text(const DocNode* node) const {
    if (node->textEnd <= node->textStart) return "";
    return std::string(doc->scanner->textBuffer + node->textStart, node->textEnd - node->textStart);
  }

  std::string dump(const DocNode* node) const {
    std::string out;
    append(out, node);
    return out;
  }
  // The whole tree below the root.
  std::string tree() const { return dumpChildren(&doc->root); }
  // The children of the body (or of the frameset's noframes body).
  std::string body() const {
    const DocNode* b = locateBody(doc);
    return b ? dumpChildren(b) : "<no body>";
  }
  std::string head() const {
    const DocNode* h = locateHead(doc);
    return h ? dumpChildren(h) : "<no head>";
  }
  std::string dumpChildren(const DocNode* node) const {
    std::string out;
    for (const DocNode* c = node->firstChild; c; c = c->next) {
      if (c != node->firstChild) out += ' ';
      append(out, c);
    }
    return out;
  }

  Document* doc = nullptr;
  int status = 0;

 private:
  void append(std::string& out, const DocNode* node) const {
    switch (node->kind) {
      case NODE_TEXT:
        out += '"' + text(node) + '"';
        return;
      case NODE_COMMENT:
        out += "<!--" + text(node) + "-->";
        return;
      case NODE_DOCTYPE:
        out += "!DOCTYPE";
        return;
      case NODE_XMLDECL:
        out += "?xml";
        return;
      case NODE_PROCINS:
        out += std::string("?") + (node->tagName ? node->tagName : "");
        return;
      case NODE_CDATA:
        out += "<![CDATA[" + text(node) + "]]>";
        return;
      default:
        break;
    }
    out += node->tagName ? node->tagName : "?";
    if (node->kind == NODE_END) out += "/end";
    if (node->implicit) out += '*';
    if (node->firstChild) {
      out += '(';
      out += dumpChildren(node);
      out += ')';
    }
  }

  std::string sinkPath_;
};

// A document with a DOCTYPE, a title and a body start tag on its first
// line, so that what a test writes starts on line 2 and only its own repairs
// are reported.
inline std::string withPreamble(const std::string& body) {
  return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><title>t</title>"
         "<body>\n" +
         body;
}
