#pragma once
// Parses a document held in memory and shows the resulting tree as one
// compact line, with the messages the parse reported.
//
// Tree notation: an element is its name, followed by "*" when the parser
// made it up, and by its children in parentheses; text is in double quotes;
// a comment is <!--text-->, a DOCTYPE !DOCTYPE, an XML declaration ?xml, a
// processing instruction ?target. Siblings are separated by one space.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "support/document.h"

using namespace vemo::engine;

class ParsedDocument {
 public:
  // `setup` may set options before the parse.
  explicit ParsedDocument(const std::string& text,
                          const std::function<void(Document*)>& setup = nullptr) {
    doc = createDocument();
    messages_ = std::make_unique<vemo_test::MessageCapture>(doc, "parser");
    optionSetBool(doc, OPT_QUIET, false);
    if (setup) setup(doc);
    status = vemo_test::parseString(doc, text);
  }
  ~ParsedDocument() { releaseDocument(doc); }
  ParsedDocument(const ParsedDocument&) = delete;
  ParsedDocument& operator=(const ParsedDocument&) = delete;

  // Message lines, in order.
  std::vector<std::string> messages() const { return messages_->lines(); }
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

  std::unique_ptr<vemo_test::MessageCapture> messages_;
};

// A document with a DOCTYPE, a title and a body start tag on its first
// line, so that what a test writes starts on line 2 and only its own repairs
// are reported.
inline std::string withPreamble(const std::string& body) {
  return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><title>t</title>"
         "<body>\n" +
         body;
}
