#pragma once
// The document tree's records. Node text is never owned by a node: it is a
// byte range [textStart, textEnd) of the Scanner's text buffer, held as
// offsets so the buffer may grow and move while nodes refer into it.

#include <cstdint>

namespace vemo::engine {

struct ElementDef;
struct AttrDef;

enum NodeKind : uint8_t {
  NODE_ROOT = 0,
  NODE_DOCTYPE = 1,
  NODE_COMMENT = 2,
  NODE_PROCINS = 3,
  NODE_TEXT = 4,
  NODE_START = 5,
  NODE_END = 6,
  NODE_STARTEND = 7,
  NODE_CDATA = 8,
  NODE_SECTION = 9,
  NODE_ASP = 10,
  NODE_JSTE = 11,
  NODE_PHP = 12,
  NODE_XMLDECL = 13,
};

struct DocNode;

struct NodeAttr {
  NodeAttr* next = nullptr;
  const AttrDef* attrDef = nullptr;
  DocNode* aspBlock = nullptr;  // server-script block standing where an attribute would
  DocNode* phpBlock = nullptr;
  int quoteChar = 0;         // DOUBLE_QUOTE, SINGLE_QUOTE, or 0 when unquoted
  char* attrName = nullptr;  // owned or shared: see copyAttrName
  char* value = nullptr;     // owned, UTF-8; null when the attribute had no value
};

struct DocNode {
  DocNode* parent = nullptr;
  DocNode* prev = nullptr;
  DocNode* next = nullptr;
  DocNode* firstChild = nullptr;
  DocNode* lastChild = nullptr;
  NodeAttr* attrList = nullptr;
  const ElementDef* elemDef = nullptr;
  char* tagName = nullptr;  // owned or shared: see copyTagName
  uint32_t textStart = 0;
  uint32_t textEnd = 0;
  int line = 0;
  int column = 0;
  NodeKind kind = NODE_ROOT;
  bool closed = false;
  bool implicit = false;
  bool breakAfter = false;
  // The built-in element a rename replaced (see rememberFormerDef), by its
  // TagId; 0 for none. An id instead of a pointer keeps the node at 88 bytes.
  uint16_t formerTag = 0;
};
}  // namespace vemo::engine
