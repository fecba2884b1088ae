// The passes run just before printing. Each walks a sibling chain and all
// its descendants with parent pointers rather than recursion, so any depth
// of nesting is safe. A pass that removes a node notes where to go on first.

#include <cstring>
#include <string_view>

#include "clean/clean.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "parser/parser.h"
#include "util/chars.h"

namespace vemo::engine {

namespace {

// Rewrites a text node's bytes in place, replacing some characters (none of
// them ASCII) by one ASCII byte each; other bytes are copied as they are, so
// the text can only shrink and malformed sequences pass untouched.
template <typename Replace>
void rewriteText(Document* doc, DocNode* node, Replace replace) {
  Scanner* scanner = doc->scanner;
  if (!scanner || node->kind != NODE_TEXT) return;
  uint32_t end = node->textEnd < scanner->length ? node->textEnd : scanner->length;
  auto* text = reinterpret_cast<unsigned char*>(scanner->textBuffer);
  // Up to the first byte outside ASCII nothing moves.
  uint32_t read = node->textStart;
  while (read < end && text[read] < 0x80) ++read;
  uint32_t write = read;
  while (read < end) {
    uint32_t c = text[read];
    if (c < 0x80) {
      text[write++] = static_cast<unsigned char>(c);
      ++read;
      continue;
    }
    uint32_t size = 1 + static_cast<uint32_t>(decodeUtf8Char(text + read, &c));
    if (read + size > end) size = end - read;
    if (const char ascii = replace(c)) {
      text[write++] = static_cast<unsigned char>(ascii);
    } else {
      if (write != read) std::memmove(text + write, text + read, size);
      write += size;
    }
    read += size;
  }
  node->textEnd = write;
}

char typographyReplacement(uint32_t c) {
  switch (c) {
    case EN_DASH:
    case EM_DASH:
      return '-';
    case LEFT_SINGLE_QUOTE:
    case RIGHT_SINGLE_QUOTE:
    case SINGLE_LOW_QUOTE:
      return '\'';
    case LEFT_DOUBLE_QUOTE:
    case RIGHT_DOUBLE_QUOTE:
    case DOUBLE_LOW_QUOTE:
      return '"';
    default:
      return 0;
  }
}

char nbspReplacement(uint32_t c) {
  return c == NO_BREAK_SPACE ? ' ' : 0;
}

bool isPreElement(const DocNode* node) {
  return node->elemDef && node->elemDef->parse == parsePreContent;
}

}  // namespace

void cdataToText(Document*, DocNode* node) {
  const DocNode* stop = node ? node->parent : nullptr;
  for (; node; node = nextInDocumentOrder(node, stop))
    if (node->kind == NODE_CDATA) node->kind = NODE_TEXT;
}

void dropComments(Document* doc, DocNode* node) {
  const DocNode* stop = node ? node->parent : nullptr;
  while (node) {
    if (node->kind == NODE_COMMENT) {
      DocNode* parent = node->parent;
      DocNode* next = dropElement(doc, node);
      node = nextAfterRemoval(next, parent, stop);
    } else {
      node = nextInDocumentOrder(node, stop);
    }
  }
}

void dropFontElements(Document* doc, DocNode* node) {
  const DocNode* stop = node ? node->parent : nullptr;
  while (node) {
    if (nodeHasTagId(node, TAG_FONT) && !canMoveAttributes(node, nullptr, isFontPresentation)) {
      // A font whose other attributes no element could take stays, as a
      // span with its presentation as style.
      addFontStyles(doc, node->attrList, node);
      for (NodeAttr* attr = node->attrList; attr;) {
        NodeAttr* following = attr->next;
        if (isFontPresentation(attr)) deleteAttribute(doc, node, attr);
        attr = following;
      }
      retagElement(node, TAG_SPAN);
      node = nextInDocumentOrder(node, stop);
    } else if (nodeHasTagId(node, TAG_FONT)) {
      DocNode* parent = node->parent;
      DocNode* next = nullptr;
      discardContainer(doc, node, &next);  // fonts inside fonts are met next
      node = nextAfterRemoval(next, parent, stop);
    } else {
      node = nextInDocumentOrder(node, stop);
    }
  }
}

void wbrToSpace(Document* doc, DocNode* node) {
  const DocNode* stop = node ? node->parent : nullptr;
  while (node) {
    if (nodeHasTagId(node, TAG_WBR)) {
      DocNode* parent = node->parent;
      DocNode* space = makeTextNodeFromString(doc, " ");
      insertSiblingAfter(node, space);
      dropElement(doc, node);
      node = nextAfterRemoval(space->next, parent, stop);
    } else {
      node = nextInDocumentOrder(node, stop);
    }
  }
}

void asciiTypography(Document* doc, DocNode* node) {
  const DocNode* stop = node ? node->parent : nullptr;
  for (; node; node = nextInDocumentOrder(node, stop))
    rewriteText(doc, node, typographyReplacement);
}

void nbspToSpace(Document* doc, DocNode* node) {
  // Every node is rewritten on its own, so the visiting order does not matter.
  const DocNode* stop = node ? node->parent : nullptr;
  for (; node; node = nextInDocumentOrder(node, stop)) rewriteText(doc, node, nbspReplacement);
}

void nbspToSpaceInPre(Document* doc, DocNode* node) {
  // Every text lies in the Scanner's buffer, and the decoder reads U+00A0
  // only from its one well-formed encoding: without that pair of bytes there
  // is nothing to replace.
  const Scanner* scanner = doc ? doc->scanner : nullptr;
  if (!scanner || !scanner->textBuffer ||
      std::string_view(scanner->textBuffer, scanner->length).find("\xC2\xA0") ==
          std::string_view::npos)
    return;
  const DocNode* stop = node ? node->parent : nullptr;
  const auto leaveNothing = [](DocNode*) {};
  while (node) {
    const bool pre = isPreElement(node);
    if (pre && node->firstChild) nbspToSpace(doc, node->firstChild);
    node = nextInDocumentOrder(node, stop, pre, leaveNothing);
  }
}
}  // namespace vemo::engine
