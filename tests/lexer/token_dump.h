#pragma once
// Runs the tokenizer over a string and prints the token stream compactly, so
// tokenizer behaviour can be tested as tables of input -> tokens + messages.
//
// Token forms: text T"..."; start tag <name a="v" b>; empty-element tag
// <name/>; end tag </name>; comment C"..."; processing instruction
// ?target"..." (with a trailing ! when closed by "?>"); doctype D(name
// PUBLIC="..." SYSTEM="..."); CDATA CD"..."; marked section S"...";
// server-script blocks %"...", #"...", P"..."; XML declaration X(a="v").
// Attributes carrying server-script blocks print as %"..." or P"...".
// Positions are added as @line:column when asked for.

#include <cstdio>
#include <string>

#include "config/options.h"
#include "engine/document.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/inline_stack.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"

using namespace vemo::engine;

struct TokenizerRun {
  Document* doc = nullptr;
  CharReader* reader = nullptr;
  FILE* messageFile = nullptr;
  std::string input;
  ByteBuffer buffer;
  long consumed = 0;

  TokenizerRun() {
    doc = createDocument();
    messageFile = std::tmpfile();
    doc->messageSink = makeFileWriter(messageFile, ENC_UTF8, NL_LF);
  }
  ~TokenizerRun() {
    doc->activeReader = nullptr;
    if (reader) releaseReader(reader);
    releaseDocument(doc);  // closes the message file
  }
  TokenizerRun(const TokenizerRun&) = delete;
  TokenizerRun& operator=(const TokenizerRun&) = delete;

  // Starts reading `text` (after any option changes made beforehand).
  void open(const std::string& text, EncodingId encoding = ENC_UTF8) {
    input = text;
    buffer.bytes = reinterpret_cast<const unsigned char*>(input.data());
    buffer.size = input.size();
    buffer.capacity = input.size();
    buffer.position = 0;
    reader = makeMemoryReader(doc, &buffer, encoding);
    doc->activeReader = reader;
    newScanner(doc);
  }

  std::string text(const DocNode* node) const {
    const Scanner* s = doc->scanner;
    if (!s->textBuffer || node->textEnd <= node->textStart) return "";
    return std::string(s->textBuffer + node->textStart, node->textEnd - node->textStart);
  }

  static std::string attrs(const TokenizerRun& run, const NodeAttr* attr) {
    std::string out;
    for (; attr; attr = attr->next) {
      out += ' ';
      if (attr->aspBlock) {
        out += "%\"" + run.text(attr->aspBlock) + "\"";
        continue;
      }
      if (attr->phpBlock) {
        out += "P\"" + run.text(attr->phpBlock) + "\"";
        continue;
      }
      out += attr->attrName ? attr->attrName : "?";
      if (attr->value) {
        char q = attr->quoteChar == 39 ? '\'' : '"';
        out += '=';
        out += q;
        out += attr->value;
        out += q;
      }
    }
    return out;
  }

  std::string describe(const DocNode* node, bool positions) const {
    std::string out;
    std::string name = node->tagName ? node->tagName : "";
    switch (node->kind) {
      case NODE_TEXT:
        out = "T\"" + text(node) + "\"";
        break;
      case NODE_START:
        out = "<" + name + attrs(*this, node->attrList) + ">";
        break;
      case NODE_STARTEND:
        out = "<" + name + attrs(*this, node->attrList) + "/>";
        break;
      case NODE_END:
        out = "</" + name + ">";
        break;
      case NODE_COMMENT:
        out = "C\"" + text(node) + "\"";
        break;
      case NODE_PROCINS:
        out = "?" + name + "\"" + text(node) + "\"" + (node->closed ? "!" : "");
        break;
      case NODE_DOCTYPE:
        out = "D(" + name + attrs(*this, node->attrList) + ")";
        break;
      case NODE_CDATA:
        out = "CD\"" + text(node) + "\"";
        break;
      case NODE_SECTION:
        out = "S\"" + text(node) + "\"";
        break;
      case NODE_ASP:
        out = "%\"" + text(node) + "\"";
        break;
      case NODE_JSTE:
        out = "#\"" + text(node) + "\"";
        break;
      case NODE_PHP:
        out = "P\"" + text(node) + "\"";
        break;
      case NODE_XMLDECL:
        out = "X(" + (node->attrList ? attrs(*this, node->attrList).substr(1) : "") + ")";
        break;
      default:
        out = "kind" + std::to_string(node->kind);
        break;
    }
    if (node->implicit) out += "*";
    if (positions) {
      // Appended piecewise: g++ 12 at -O2 warns falsely on literal + temporary.
      out += '@';
      out += std::to_string(node->line);
      out += ':';
      out += std::to_string(node->column);
    }
    return out;
  }

  // The next token, described, or "" at the end; the node is freed.
  std::string next(LexMode mode, bool positions = false) {
    DocNode* node = nextToken(doc, mode);
    if (!node) return "";
    std::string out = describe(node, positions);
    if (node != doc->scanner->heldToken) {
      if (doc->scanner->token == node) doc->scanner->token = nullptr;
      releaseNodes(doc, node);
    }
    return out;
  }

  // Every remaining token in one mode, separated by single spaces. Every
  // token but a re-opened inline consumes input, so a stream many times
  // longer than the input means the tokenizer loops: it is cut off there,
  // and the test fails at once instead of running on (for minutes under the
  // sanitizers).
  std::string all(LexMode mode, bool positions = false) {
    std::string out;
    const size_t limit = 16 * input.size() + 64;
    for (size_t i = 0; i < limit; ++i) {
      std::string token = next(mode, positions);
      if (token.empty()) return out;
      if (!out.empty()) out += ' ';
      out += token;
    }
    return out + " ...(endless)";
  }

  // Messages written since the last call, one per line.
  std::string messages() {
    flushWriter(doc->messageSink);
    std::fflush(messageFile);
    long end = std::ftell(messageFile);
    std::string out(static_cast<size_t>(end - consumed), '\0');
    std::fseek(messageFile, consumed, SEEK_SET);
    size_t got = std::fread(out.data(), 1, out.size(), messageFile);
    out.resize(got);
    std::fseek(messageFile, 0, SEEK_END);
    consumed = end;
    return out;
  }
};

// Tokens of `text` in `mode`, with the options already set by `setup`.
template <typename Setup>
std::string tokensOf(const std::string& text, LexMode mode, Setup setup,
                     std::string* messages = nullptr, bool positions = false) {
  TokenizerRun run;
  setup(run.doc);
  run.open(text);
  std::string out = run.all(mode, positions);
  if (messages) *messages = run.messages();
  return out;
}

inline std::string tokensOf(const std::string& text, LexMode mode, std::string* messages = nullptr,
                            bool positions = false) {
  return tokensOf(
      text, mode, [](Document*) {}, messages, positions);
}
