#pragma once
// The pretty printer's output line with its break point and the two indent
// records that carry indentation and attribute-value state across a break.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vemo::engine {

struct DocNode;

// Print modes: a set of bits carried by every printing call.
enum PrintMode : uint32_t {
  PM_PRE = 0x1,         // preformatted: no punctuation breaks, no line handling after tags
  PM_COMMENT = 0x2,     // comment-like: characters go into the line unchanged
  PM_ATTR_VALUE = 0x4,  // attribute value content
  PM_NO_WRAP = 0x8,     // spaces become non-breaking spaces; no breaks after tags
  PM_RAW = 0x10,        // markup characters pass unescaped (script, style, server code)
};

// A space of content whose spaces matter (preformatted text, comments,
// script, attribute values) is handed to the line as this value, so that
// only the spaces of ordinary text are dropped where they end a line: the
// line end already separates what they did. Written out as a space.
constexpr uint32_t KEPT_SPACE = 0x80000000u | ' ';
// The line holds each code point as UTF-8 (values past U+10FFFF in the
// longer forms of the same scheme, up to seven bytes), and a kept space as
// this byte, which no such sequence holds.
constexpr unsigned char KEPT_SPACE_BYTE = 0xFF;
// The most bytes one code point takes in the line.
constexpr uint32_t LINE_CHAR_MAX = 7;

// All fields are -1 when not set.
struct IndentRecord {
  int32_t width = -1;         // indentation of the line in spaces
  int32_t valueStart = -1;    // position in the line where an attribute value begins
  int32_t literalStart = -1;  // position where an open script string literal begins
};

struct PrintState {
  // Positions in the line (length, breakAt and the records' marks) count
  // bytes; what is measured against the wrap column counts code points.
  unsigned char* line = nullptr;  // owned; the current line without its indentation
  uint32_t capacity = 0;          // bytes the array can hold
  uint32_t length = 0;            // bytes in the line
  uint32_t extra = 0;             // bytes beyond the first of each code point
  uint32_t breakAt = 0;           // where the line may be broken; 0 means nowhere
  uint32_t current = 0;           // which record receives new marks
  IndentRecord records[2];        // 0: the line being composed; 1: the line after a pending break
  // While a tree is printed: what the white-space test found for the last
  // element asked about, so that a chain of first children is climbed once.
  bool spaceMemoOn = false;
  const DocNode* spaceMemoNode = nullptr;
  int32_t spaceMemoState = 0;
  // Set for each printed tree: whether the output is XML, which must stay
  // well-formed, and what that allows.
  bool xmlOutput = false;
  bool namedReferences = true;  // the doctype declares the HTML entity names
  bool keptReferences = true;   // references kept as written have their declarations printed
  const DocNode* rootElement = nullptr;  // null in XML output: none can be printed
  // Declarations the root element's start tag adds for prefixes used
  // outside the reach of any declaration: (attribute name, namespace).
  std::vector<std::pair<std::string, std::string>> namespaceDeclarations;
  // The last characters of comment or CDATA text, to keep "--" out of a
  // comment and "]]>" inside a CDATA section from ending it.
  uint32_t guardLast = 0;
  uint32_t guardBeforeLast = 0;
  int guard = 0;  // 0 none, 1 comment, 2 CDATA, 3 processing instruction text
  // While a tree is printed: the document's version for named references,
  // once asked. Nothing it is judged from changes while the printer runs.
  bool versionMemoOn = false;
  bool versionKnown = false;
  uint32_t version = 0;
};
}  // namespace vemo::engine
