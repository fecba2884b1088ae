#include "lexer/scanner.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "config/options.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "dict/html5.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/inline_stack.h"
#include "lexer/name_run.h"
#include "lexer/tree.h"
#include "lexer/version.h"
#include "parser/parser.h"
#include "print/print_internal.h"
#include "report/report.h"
#include "util/chars.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

// ---------------------------------------------------------------------------
// Scanner lifetime and the text buffer

Scanner* newScanner(Document* doc) {
  if (doc && doc->scanner) releaseScanner(doc);
  Scanner* scanner = new (memAlloc(sizeof(Scanner))) Scanner{};
  scanner->document = doc;
  if (doc) doc->scanner = scanner;
  return scanner;
}

void freeStyleRules(StyleRule* rule) {
  while (rule) {
    StyleRule* next = rule->next;
    memFree(rule->element);
    memFree(rule->className);
    memFree(rule->properties);
    memFree(rule);
    rule = next;
  }
}

namespace {

// A token that is not linked into the tree belongs to the Scanner alone.
bool isLoose(const DocNode* node) {
  return node && !node->parent && !node->prev && !node->next && node->kind != NODE_ROOT;
}

}  // namespace

void releaseScanner(Document* doc) {
  if (!doc || !doc->scanner) return;
  Scanner* scanner = doc->scanner;
  freeStyleRules(scanner->styleList);
  scanner->styleList = nullptr;
  DocNode* pushed =
      (scanner->tokenPushedBack && isLoose(scanner->token)) ? scanner->token : nullptr;
  if (pushed) releaseNodes(doc, pushed);
  // A token still held for after the re-opened inlines would otherwise leak.
  if (scanner->heldToken && scanner->heldToken != pushed && isLoose(scanner->heldToken))
    releaseNodes(doc, scanner->heldToken);
  scanner->heldToken = nullptr;
  scanner->token = nullptr;
  inlineStackClear(doc);
  memFree(scanner->inlineStack);
  memFree(scanner->textBuffer);
  scanner->~Scanner();
  memFree(scanner);
  doc->scanner = nullptr;
}

void appendByteSlow(Scanner* scanner, uint32_t byte) {
  if (scanner->length + 2 >= scanner->capacity) {
    uint32_t capacity = scanner->capacity;
    while (scanner->length + 2 >= capacity) {
      if (capacity >= 0x80000000u) fatalError("Out of memory!");
      capacity = capacity == 0 ? 8192 : capacity * 2;
    }
    // The new part is left as it comes: nothing reads past the terminating
    // NUL, and untouched pages of a large buffer then cost no memory.
    char* grown = static_cast<char*>(memRealloc(scanner->textBuffer, capacity));
    scanner->textBuffer = grown;
    scanner->capacity = capacity;
  }
  scanner->textBuffer[scanner->length++] = static_cast<char>(byte);
  scanner->textBuffer[scanner->length] = '\0';
}

void appendCharSlow(Scanner* scanner, uint32_t c) {
  if (c < 128) {
    appendByte(scanner, c);
    return;
  }
  // A lone surrogate (from a reference such as "&#xD800;") has no UTF-8
  // form: encoded anyway it would make the buffer, and the output, invalid.
  if (c >= 0xD800 && c <= 0xDFFF) c = REPLACEMENT_CHARACTER;
  // The mark of a kept reference never comes from the input itself.
  if (c == KEPT_REFERENCE_MARK) c = REPLACEMENT_CHARACTER;
  unsigned char bytes[8];
  unsigned char* end = putUtf8Char(bytes, c);
  for (unsigned char* p = bytes; p < end; ++p) appendByte(scanner, *p);
}

void appendString(Scanner* scanner, const char* s) {
  if (!s) return;
  for (; *s; ++s) appendChar(scanner, static_cast<unsigned char>(*s));
}

void pushBackToken(Document* doc) {
  if (doc && doc->scanner) doc->scanner->tokenPushedBack = true;
}

// ---------------------------------------------------------------------------
// Tokenizer

namespace {

bool inputIsXml(const Document* doc) {
  return optionGetBool(doc, OPT_INPUT_XML);
}

void truncateBuffer(Scanner* scanner, uint32_t length) {
  if (length > scanner->length) return;
  scanner->length = length;
  if (scanner->textBuffer) scanner->textBuffer[length] = '\0';
}

// The reader cannot step back across a line end given back behind other
// characters, so after a long give-back the caller puts the position of the
// first one back.
void restorePosition(CharReader* reader, int line, int column) {
  reader->line = line;
  reader->column = column;
}

void recordReaderPosition(Scanner* scanner, const CharReader* reader) {
  scanner->line = readerLine(reader);
  scanner->column = readerColumn(reader);
}

// Under bare a non-breaking space prints as a space; text reads it as one
// at once, so that it is collapsed and moved off inline edges now rather
// than when the output is read again.
bool readsNbspAsSpace(const Document* doc) {
  return optionGetBool(doc, OPT_BARE);
}

// A reference that gave a non-breaking space at `at` (its UTF-8 bytes)
// becomes a space, for readsNbspAsSpace, and collapses as white space read
// as such does.
void nbspReferenceToSpace(Scanner* scanner, const CharReader* reader, uint32_t at, LexMode mode) {
  if (scanner->length != at + 2 ||
      std::memcmp(scanner->textBuffer + at, NO_BREAK_SPACE_UTF8, 2) != 0)
    return;
  truncateBuffer(scanner, at);
  if (mode == LEX_SKIP_SPACE && at == scanner->tokenStart) {
    recordReaderPosition(scanner, reader);
    return;
  }
  if (!scanner->afterWhiteSpace) appendChar(scanner, ' ');
}

// A reference that gave a tab or line end at `at` reads as that character
// written out would: a space, collapsed with the white space beside it, as
// it is when the output is read again.
void whiteReferenceToSpace(Scanner* scanner, const CharReader* reader, uint32_t at, LexMode mode) {
  if (scanner->length != at + 1) return;
  const unsigned char c = static_cast<unsigned char>(scanner->textBuffer[at]);
  if (c == ' ' || !isWhite(c)) return;
  truncateBuffer(scanner, at);
  if (mode == LEX_SKIP_SPACE && at == scanner->tokenStart) {
    recordReaderPosition(scanner, reader);
    return;
  }
  if (!scanner->afterWhiteSpace) appendChar(scanner, ' ');
}

DocNode* giveToken(Scanner* scanner, DocNode* node) {
  scanner->token = node;
  return node;
}

// The text gathered before a construct that starts at `ltPos` (where its "<"
// stood) is returned first; the construct follows on the next call.
DocNode* gatheredTextBefore(Document* doc, uint32_t ltPos) {
  Scanner* scanner = doc->scanner;
  if (ltPos <= scanner->tokenStart) return nullptr;
  scanner->tokenEnd = ltPos;
  return makeTextNode(doc);
}

bool hasAttributeNamed(const DocNode* node, const char* name) {
  for (const NodeAttr* attr = node->attrList; attr; attr = attr->next)
    if (attr->attrName && strCompareNoCase(attr->attrName, name) == 0) return true;
  return false;
}

// Script content whose backslash-escaped "</" keeps the script valid: no
// attributes at all, or a language or type naming JavaScript.
bool containerHoldsJavaScript(const DocNode* container) {
  if (!container->attrList) return true;
  for (const NodeAttr* attr = container->attrList; attr; attr = attr->next) {
    if (!attr->attrName || !attr->value) continue;
    if (strCompareNoCase(attr->attrName, "language") != 0 &&
        strCompareNoCase(attr->attrName, "type") != 0)
      continue;
    if (strSearchNoCase(attr->value, "javascript")) return true;
  }
  return false;
}

enum RawState { RAW_NORMAL, RAW_NESTED_START, RAW_END_TAG };

// Raw content of a script or style element, up to its own end tag.
// An end tag inside script or style content that ends nothing: reported,
// and in a script "</" becomes "<\/", which means the same there.
void escapeStrayEndTag(Document* doc, const DocNode* container, uint32_t nameStart) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  // The report takes its place from the scanner, which holds the content's.
  const int contentLine = scanner->line;
  const int contentColumn = scanner->column;
  scanner->line = readerLine(reader);
  scanner->column = readerColumn(reader) - 3;
  reportTagWarning(doc, nullptr, nullptr, MSG_BAD_CDATA_CONTENT);
  scanner->line = contentLine;
  scanner->column = contentColumn;
  if (container && containerHoldsJavaScript(container)) {
    // Insert a backslash before the "/" so the script stays the same.
    uint32_t slashPos = nameStart - 1;
    appendByte(scanner, 0);
    char* buffer = scanner->textBuffer;
    for (uint32_t i = scanner->length - 1; i > slashPos; --i) buffer[i] = buffer[i - 1];
    buffer[slashPos] = '\\';
  }
}

DocNode* readRawContent(Document* doc) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  DocNode* container = scanner->container;
  const char* containerName = (container && container->tagName) ? container->tagName : "";
  size_t containerLength = strLength(containerName);
  bool isScriptWithSrc = container && container->elemDef && container->elemDef->id == TAG_SCRIPT &&
                         hasAttributeNamed(container, "src");
  // template, svg and math hold markup kept as written: only their own end
  // tag ends them, and the markup inside is no fault.
  const bool asWritten = keepsContentAsWritten(container);

  recordReaderPosition(scanner, reader);
  scanner->tokenStart = scanner->tokenEnd = scanner->length;
  bool onlyWhite = true;
  int nesting = 0;
  // Where each nested start tag still open begins (its "<").
  std::vector<uint32_t> openNested;
  RawState state = RAW_NORMAL;
  uint32_t nameStart = 0;
  bool backslashed = false;
  bool reachedEnd = true;
  int ltLine = 0;
  int ltColumn = 0;
  uint32_t c;

  while ((c = readChar(reader)) != END_OF_INPUT) {
    if (state == RAW_NORMAL) {
      if (c != '<') {
        if (!isWhite(c)) onlyWhite = false;
        appendChar(scanner, c);
        continue;
      }
      ltLine = readerLine(reader);
      ltColumn = readerColumn(reader) - 1;
      uint32_t next = readChar(reader);
      if (asWritten && next == '!') {
        // A comment in kept markup is copied whole: tags inside it open and
        // close nothing.
        appendChar(scanner, '<');
        appendChar(scanner, '!');
        onlyWhite = false;
        uint32_t a = readChar(reader);
        uint32_t b = a == '-' ? readChar(reader) : END_OF_INPUT;
        if (a != '-' || b != '-') {
          if (b != END_OF_INPUT) giveBackChar(b, reader);
          if (a != END_OF_INPUT) giveBackChar(a, reader);
          continue;
        }
        appendChar(scanner, '-');
        appendChar(scanner, '-');
        int dashes = 0;
        for (uint32_t d = readChar(reader); d != END_OF_INPUT; d = readChar(reader)) {
          appendChar(scanner, d);
          if (d == '>' && dashes >= 2) break;
          dashes = d == '-' ? dashes + 1 : 0;
        }
        continue;
      }
      if (isLetter(next)) {
        if (isScriptWithSrc && onlyWhite) {
          // A script with src holds nothing: what follows is the next markup.
          giveBackChar(next, reader);
          giveBackChar('<', reader);
          restorePosition(reader, ltLine, ltColumn);
          truncateBuffer(scanner, scanner->tokenStart);
          return giveToken(scanner, nullptr);
        }
        appendChar(scanner, '<');
        nameStart = scanner->length;
        appendChar(scanner, next);
        onlyWhite = false;
        state = RAW_NESTED_START;
        continue;
      }
      if (next == '/' || next == '\\') {
        uint32_t after = readChar(reader);
        bool slash = next == '/';
        if (!slash && after == '/') {
          uint32_t letter = readChar(reader);
          if (isLetter(letter)) {
            appendChar(scanner, '<');
            appendChar(scanner, '\\');
            appendChar(scanner, '/');
            nameStart = scanner->length;
            giveBackChar(letter, reader);
            backslashed = true;
            state = RAW_END_TAG;
            continue;
          }
          appendChar(scanner, '<');
          appendChar(scanner, '\\');
          appendChar(scanner, '/');
          onlyWhite = false;
          giveBackChar(letter, reader);
          continue;
        }
        if (slash && isLetter(after)) {
          appendChar(scanner, '<');
          appendChar(scanner, '/');
          nameStart = scanner->length;
          giveBackChar(after, reader);
          backslashed = false;
          state = RAW_END_TAG;
          continue;
        }
        appendChar(scanner, '<');
        appendChar(scanner, next);
        onlyWhite = false;
        giveBackChar(after, reader);
        continue;
      }
      // "<" followed by anything else is text; that character is read anew.
      appendChar(scanner, '<');
      onlyWhite = false;
      giveBackChar(next, reader);
      continue;
    }

    if (isLetter(c)) {
      appendChar(scanner, c);
      continue;
    }

    if (state == RAW_NESTED_START) {
      bool nested =
          containerLength > 0 && scanner->length - nameStart >= containerLength &&
          strCompareNNoCase(scanner->textBuffer + nameStart, containerName, containerLength) == 0;
      if (nested && asWritten) {
        // Only the same name opens a nested element, and not when its tag
        // closes itself.
        nested = scanner->length - nameStart == containerLength;
        uint32_t quoteChar = 0;
        uint32_t previous = 0;
        for (; c != END_OF_INPUT; c = readChar(reader)) {
          appendChar(scanner, c);
          if (quoteChar != 0) {
            if (c == quoteChar) quoteChar = 0;
          } else if (c == '"' || c == '\'') {
            quoteChar = c;
          } else if (c == '>') {
            if (previous == '/') nested = false;
            break;
          }
          previous = c;
        }
        if (nested) {
          ++nesting;
          openNested.push_back(nameStart - 1);
        }
        state = RAW_NORMAL;
        if (c == END_OF_INPUT) break;
        continue;
      }
      if (nested) {
        ++nesting;
        openNested.push_back(nameStart - 1);
      }
      state = RAW_NORMAL;
      giveBackChar(c, reader);
      continue;
    }

    // End tag inside the content.
    uint32_t nameLength = scanner->length - nameStart;
    bool isContainer =
        nameLength == containerLength &&
        strCompareNNoCase(scanner->textBuffer + nameStart, containerName, containerLength) == 0;
    if ((onlyWhite && !isContainer && !asWritten) || (isContainer && nesting == 0)) {
      // The content ends here; the end tag is read again as a token.
      giveBackChar(c, reader);
      for (uint32_t i = scanner->length; i > nameStart; --i)
        giveBackChar(static_cast<unsigned char>(scanner->textBuffer[i - 1]), reader);
      giveBackChar('/', reader);
      giveBackChar('<', reader);
      restorePosition(reader, ltLine, ltColumn);
      uint32_t tagStart = nameStart - (backslashed ? 3 : 2);
      truncateBuffer(scanner, tagStart);
      reachedEnd = false;
      break;
    }
    if (isContainer) {
      --nesting;
      openNested.pop_back();
    } else if (asWritten) {
      // Markup inside is kept; nothing to report.
    } else if (!backslashed) {
      escapeStrayEndTag(doc, container, nameStart);
    }
    onlyWhite = false;
    state = RAW_NORMAL;
    giveBackChar(c, reader);
  }

  // Input that ends inside the name of a nested start tag: read again, with
  // the end tag the output adds after it, the tag is complete and opens.
  if (c == END_OF_INPUT && state == RAW_NESTED_START && containerLength > 0) {
    const uint32_t nameLength = scanner->length - nameStart;
    if ((asWritten ? nameLength == containerLength : nameLength >= containerLength) &&
        strCompareNNoCase(scanner->textBuffer + nameStart, containerName, containerLength) == 0) {
      ++nesting;
      openNested.push_back(nameStart - 1);
    }
  }

  // Input that ends inside an end tag: the tag is judged as when the
  // output, which goes on after it, is read again. The container's own ends
  // the content; another is stray.
  if (c == END_OF_INPUT && state == RAW_END_TAG && !onlyWhite && !backslashed && !asWritten) {
    const uint32_t nameLength = scanner->length - nameStart;
    if (nameLength == containerLength &&
        strCompareNNoCase(scanner->textBuffer + nameStart, containerName, containerLength) == 0) {
      truncateBuffer(scanner, nameStart - 2);
    } else {
      escapeStrayEndTag(doc, container, nameStart);
    }
  }

  // Input that ends with nested start tags still open: the end tag the
  // output adds would close the innermost of them when read again, and the
  // content would take it in. "<\" in place of "<" makes them text, so the
  // added end tag ends the content. svg and math are balanced when printed.
  if (reachedEnd && !isForeignRoot(container)) {
    while (!openNested.empty() && openNested.back() >= scanner->length) openNested.pop_back();
    // One move from the back, so many open tags cost no more than one.
    uint32_t from = scanner->length;
    for (size_t k = 0; k < openNested.size(); ++k) appendByte(scanner, 0);
    char* buffer = scanner->textBuffer;
    uint32_t to = scanner->length;
    for (auto at = openNested.rbegin(); at != openNested.rend(); ++at) {
      while (from > *at + 1) buffer[--to] = buffer[--from];
      buffer[--to] = '\\';
    }
  }

  if (reachedEnd) reportTagWarning(doc, container, nullptr, MSG_MISSING_ENDTAG_FOR);

  scanner->tokenEnd = onlyWhite ? scanner->tokenStart : scanner->length;
  if (onlyWhite) truncateBuffer(scanner, scanner->tokenStart);
  return giveToken(scanner, makeTextNode(doc));
}

// After a start tag: the proprietary report, version narrowing and
// repeated-attribute merge, as the element warrants.
void finishStartTag(Document* doc, DocNode* node) {
  Scanner* scanner = doc->scanner;
  const ElementDef* def = node->elemDef;
  if (!def) {
    reportTagError(doc, nullptr, node, MSG_UNKNOWN_ELEMENT);
    return;
  }
  if (inputIsXml(doc)) return;
  // Obsolete elements are always replaced after the parse (dir and menu by
  // ul, the others by pre); the document is judged by what it will hold,
  // or a second run over the output would choose another doctype.
  const ElementDef* judged = def;
  if (def->id == TAG_DIR || def->id == TAG_MENU)
    judged = tagDefById(TAG_UL);
  else if (def->id == TAG_XMP || def->id == TAG_LISTING || def->id == TAG_PLAINTEXT)
    judged = tagDefById(TAG_PRE);
  scanner->versions &= (elementVersions(judged) | VERSIONS_PROPRIETARY);
  if (def->versions & VERSIONS_PROPRIETARY) {
    // Elements current HTML took over from the extensions (wbr, embed) are
    // its own once the document is current HTML.
    bool html5Own = (elementVersions(def) & V_HTML5) != 0 &&
                    (scanner->declaredVersion == V_HTML5 ||
                     (scanner->versions & (V_ALL_STANDARD | V_HTML5)) == V_HTML5);
    bool excused =
        html5Own || ((def->id == TAG_NOBR || def->id == TAG_WBR) && optionGetBool(doc, OPT_CLEAN));
    if (!excused) {
      reportTagWarning(doc, nullptr, node, MSG_PROPRIETARY_ELEMENT);
      if (def->id == TAG_SPACER) doc->layoutFindings |= LAYOUT_SPACER;
      if (def->id == TAG_LAYER) doc->layoutFindings |= LAYOUT_LAYER;
      if (def->id == TAG_NOBR) doc->layoutFindings |= LAYOUT_NOBR;
    }
  }
  checkRepeatedAttributes(doc, node);
}

// The rest of a start tag whose first letter is the last byte of the buffer.
DocNode* readStartTag(Document* doc, LexMode mode) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  scanner->tokenStart = scanner->length - 1;
  uint32_t c = parseTagName(doc);
  DocNode* node = makeTagNode(doc, NODE_START);
  if (c != '>') {
    if (c == '/') giveBackChar(c, reader);
    bool endedWithSlash = false;
    node->attrList = scanAttributeList(doc, node, &endedWithSlash);
    if (endedWithSlash) node->kind = NODE_STARTEND;
  }
  truncateBuffer(scanner, scanner->tokenStart);

  // In preformatted text a line end after a br is content: dropped there,
  // every run over the output would lose one more.
  bool breakTag = node->elemDef && (node->elemDef->id == TAG_BR || node->elemDef->id == TAG_HR) &&
                  mode != LEX_PRE;
  // In XML input the content of an element whose white space is kept
  // begins right after its start tag, line end and all.
  const bool keptWhole = inputIsXml(doc) && isOpenStartTag(node) && isXmlPreserve(doc, node);
  // Script, style and markup kept as written are no preformatted text: the
  // line end printed after their start tag is layout there too.
  const bool rawContent =
      node->elemDef && (node->elemDef->id == TAG_SCRIPT || node->elemDef->id == TAG_STYLE ||
                        keepsContentAsWritten(node));
  if ((((mode != LEX_PRE || rawContent) && isOpenStartTag(node)) || breakTag) && !keptWhole) {
    // A printable character next is left unread: reading and giving it
    // back would change only the previous column.
    if (const ByteBuffer* w = reader->window;
        w && w->position < w->size && w->bytes[w->position] - 32u < 95u) {
      reader->previousColumn = reader->column - 1;
    } else {
      uint32_t next = readChar(reader);
      if (!isLineEnd(next)) giveBackChar(next, reader);
    }
    scanner->afterWhiteSpace = true;
  } else {
    scanner->afterWhiteSpace = false;
  }
  scanner->state = LEXSTATE_CONTENT;
  finishStartTag(doc, node);
  return node;
}

// The rest of an end tag whose first letter is the last byte of the buffer.
DocNode* readEndTag(Document* doc) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  scanner->tokenStart = scanner->length - 1;
  reader->column += 2;
  uint32_t c = parseTagName(doc);
  DocNode* node = makeTagNode(doc, NODE_END);
  truncateBuffer(scanner, scanner->tokenStart);
  while (c != '>' && c != END_OF_INPUT) c = readChar(reader);
  scanner->state = LEXSTATE_CONTENT;
  if (c == END_OF_INPUT) {
    releaseNodes(doc, node);
    return nullptr;
  }
  return node;
}

// The pseudo-attributes of an XML declaration, up to its "?>".
DocNode* readXmlDeclaration(Document* doc) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  DocNode* node = makeNodeOfKind(doc, NODE_XMLDECL);
  node->textStart = node->textEnd = scanner->length;
  bool endReported = false;
  uint32_t c;
  while ((c = readChar(reader)) != END_OF_INPUT) {
    if (isWhite(c)) {
      appendChar(scanner, c);  // kept in the buffer, but part of no value
      continue;
    }
    if (c != '?') {
      giveBackChar(c, reader);
      DocNode* asp = nullptr;
      DocNode* php = nullptr;
      bool slash = false;
      char* name = scanAttributeName(doc, node, &asp, &php, &slash);
      if (asp) releaseNodes(doc, asp);
      if (php) releaseNodes(doc, php);
      if (!name) {
        scanner->state = LEXSTATE_CONTENT;
        return node;
      }
      int delimiter = DOUBLE_QUOTE;
      char* value = scanAttributeValue(doc, node, name, true, &slash, &delimiter, &endReported);
      NodeAttr* attr = makeAttribute(doc);
      attr->attrName = name;
      attr->value = value;
      attr->quoteChar = delimiter;
      attachAttrDef(doc, attr);
      appendAttribute(node, attr);
    }
    c = readChar(reader);
    if (c == '>') {
      scanner->state = LEXSTATE_CONTENT;
      return node;
    }
    giveBackChar(c, reader);
  }
  // Cut off by the end of input: what was read is kept.
  if (!endReported) reportTagWarning(doc, nullptr, nullptr, MSG_UNEXPECTED_END_OF_FILE);
  scanner->state = LEXSTATE_CONTENT;
  return node;
}

// Ends a processing instruction whose text (without "<?" and ">") is the
// current token; `atEnd` when the input ended before its ">".
DocNode* finishProcessingInstruction(Document* doc, bool atEnd = false) {
  Scanner* scanner = doc->scanner;
  bool closed = false;
  if (!atEnd && scanner->length > scanner->tokenStart &&
      scanner->textBuffer[scanner->length - 1] == '?') {
    truncateBuffer(scanner, scanner->length - 1);
    closed = true;
  }
  uint32_t targetEnd = scanner->tokenStart;
  while (targetEnd < scanner->length &&
         !isWhite(static_cast<unsigned char>(scanner->textBuffer[targetEnd])))
    ++targetEnd;
  scanner->tokenEnd = scanner->length;
  DocNode* node = makeNodeOfKind(doc, NODE_PROCINS);
  node->tagName =
      strDuplicateN(scanner->textBuffer + scanner->tokenStart, targetEnd - scanner->tokenStart);
  node->textStart = targetEnd;
  node->textEnd = scanner->length;
  node->closed = closed;
  scanner->state = LEXSTATE_CONTENT;
  return node;
}

// The output leaves out an instruction whose target XML output cannot read
// or the output encoding cannot carry. Read as a token it would stand
// between the blanks beside it and the edge of their element, where the
// next reading, not seeing it, trims them.
bool leftOutOfOutput(Document* doc, const DocNode* node) {
  if (!node || node->kind != NODE_PROCINS) return false;
  const char* target = node->tagName;
  if (!outputCarriesName(doc, target)) return true;
  if (!optionGetBool(doc, OPT_OUTPUT_XML)) return false;
  return !isXmlQualifiedName(target) || std::strchr(target, ':') ||
         strCompareNoCase(target, "xml") == 0;
}

bool tokenTextEquals(const Scanner* scanner, const char* text) {
  size_t n = strLength(text);
  return scanner->length - scanner->tokenStart == n &&
         strCompareN(scanner->textBuffer + scanner->tokenStart, text, n) == 0;
}

}  // namespace

uint32_t parseTagName(Document* doc) {
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;
  bool xml = inputIsXml(doc);
  char* first = scanner->textBuffer + scanner->tokenStart;
  if (!xml && isUpper(static_cast<unsigned char>(*first)))
    *first = static_cast<char>(toLower(static_cast<unsigned char>(*first)));
  uint32_t c;
  if (!xml) takeNameRun(scanner, reader, true);
  while ((c = readChar(reader)) != END_OF_INPUT) {
    if (xml ? !isXmlNameChar(c) : !isNameChar(c)) break;
    if (!xml) c = toLower(c);
    appendChar(scanner, c);
  }
  scanner->tokenEnd = scanner->length;
  return c;
}

namespace {

// What a scanner state makes of the character just read.
enum ScanOutcome {
  SCAN_READ_ON,      // read the next character
  SCAN_TOKEN,        // `token` (possibly none) is the result
  SCAN_INPUT_ENDED,  // the input ended inside the state
};

// One call of nextToken, as its state functions share it.
struct TokenScan {
  Document* doc;
  Scanner* scanner;
  CharReader* reader;
  LexMode mode;
  bool xml;
  uint32_t ltPos;  // where the last "<" of the token stood
  int ltLine = 0;
  int ltColumn = 0;
  int badHyphens = 0;
  bool endReported = false;
  uint32_t c = 0;       // the character just read, already in the buffer
  uint32_t before = 0;  // the buffer's length before it
  DocNode* token = nullptr;
};

ScanOutcome emitToken(TokenScan& t, DocNode* node) {
  t.token = node;
  return SCAN_TOKEN;
}

// The text gathered before the construct at the last "<" comes first; when
// there is none, the construct's own state reads on.
ScanOutcome emitTextBeforeLt(TokenScan& t) {
  if (DocNode* text = gatheredTextBefore(t.doc, t.ltPos)) return emitToken(t, text);
  return SCAN_READ_ON;
}

// Whether text was gathered before the construct at the last "<", to be
// returned ahead of it (as emitTextBeforeLt does).
bool hasTextBeforeLt(const TokenScan& t) {
  return t.ltPos > t.scanner->tokenStart;
}

// XML has no "<" as text: such a "<" is kept as text, and reported.
void reportTextLt(TokenScan& t) {
  if (!t.xml) return;
  Scanner* scanner = t.scanner;
  const int line = scanner->line;
  const int column = scanner->column;
  scanner->line = t.ltLine;
  scanner->column = t.ltColumn;
  reportEntityProblem(t.doc, MSG_UNESCAPED_LT, nullptr);
  scanner->line = line;
  scanner->column = column;
}

// Text: white space collapses, references are resolved, "<" may start markup.
ScanOutcome scanContent(TokenScan& t) {
  Scanner* scanner = t.scanner;
  CharReader* reader = t.reader;
  const uint32_t c = t.c;
  if (t.mode == LEX_SKIP_SPACE && isWhite(c) && t.before == scanner->tokenStart) {
    truncateBuffer(scanner, t.before);
    scanner->afterWhiteSpace = false;
    recordReaderPosition(scanner, reader);
    return SCAN_READ_ON;
  }
  if (c == '<') {
    t.ltPos = t.before;
    t.ltLine = readerLine(reader);
    t.ltColumn = readerColumn(reader) - 1;
    scanner->state = LEXSTATE_LT;
    return SCAN_READ_ON;
  }
  if (isWhite(c)) {
    if (t.mode == LEX_PRE || t.mode == LEX_NO_MARKUP) {
      scanner->afterWhiteSpace = true;
      return SCAN_READ_ON;
    }
    if (scanner->afterWhiteSpace) {
      truncateBuffer(scanner, t.before);
      recordReaderPosition(scanner, reader);
      return SCAN_READ_ON;
    }
    scanner->textBuffer[t.before] = ' ';
    scanner->afterWhiteSpace = true;
    return SCAN_READ_ON;
  }
  if (c == '&' && t.mode != LEX_NO_MARKUP) {
    scanEntity(t.doc, t.mode);
    if (readsNbspAsSpace(t.doc)) nbspReferenceToSpace(scanner, reader, t.before, t.mode);
    if (t.mode != LEX_PRE) whiteReferenceToSpace(scanner, reader, t.before, t.mode);
    // The reference stood for a character, not for white space, unless
    // it resolved to one.
    scanner->afterWhiteSpace = scanner->length > scanner->tokenStart &&
                               scanner->textBuffer[scanner->length - 1] == ' ' && t.mode != LEX_PRE;
    if (t.mode == LEX_SKIP_SPACE && scanner->length > scanner->tokenStart) t.mode = LEX_TEXT;
    return SCAN_READ_ON;
  }
  scanner->afterWhiteSpace = false;
  if (t.mode == LEX_SKIP_SPACE) t.mode = LEX_TEXT;
  return SCAN_READ_ON;
}

// The character after "<" decides what the markup is, or that it is text.
ScanOutcome scanAfterLt(TokenScan& t) {
  Scanner* scanner = t.scanner;
  CharReader* reader = t.reader;
  const uint32_t c = t.c;
  if (c == '/') {
    uint32_t letter = readChar(reader);
    if (letter == END_OF_INPUT) return SCAN_READ_ON;  // stays after "<" until the end
    if (isLetter(letter)) {
      truncateBuffer(scanner, t.ltPos);
      scanner->state = LEXSTATE_ENDTAG;
      if (!hasTextBeforeLt(t)) {
        // Nothing to return first: the tag is read on from the letter in
        // hand. The column is the one giving the letter back (to the one
        // previous column the reader keeps), stepping back over "</" and
        // reading the letter again would leave.
        appendChar(scanner, letter);
        reader->column = reader->previousColumn - 1;
        return emitToken(t, readEndTag(t.doc));
      }
      giveBackChar(letter, reader);
      reader->column -= 2;
      return emitTextBeforeLt(t);
    }
    // "</" and something else: text; that character is read anew.
    reportTextLt(t);
    giveBackChar(letter, reader);
    scanner->state = LEXSTATE_CONTENT;
    scanner->afterWhiteSpace = false;
    if (t.mode == LEX_SKIP_SPACE) t.mode = LEX_TEXT;
    return SCAN_READ_ON;
  }
  if (t.mode == LEX_NO_MARKUP) {
    truncateBuffer(scanner, t.before);
    giveBackChar(c, reader);
    scanner->state = LEXSTATE_CONTENT;
    scanner->afterWhiteSpace = false;
    return SCAN_READ_ON;
  }
  if (c == '!') {
    uint32_t next = readChar(reader);
    if (next == '-') {
      uint32_t third = readChar(reader);
      if (third == '-') {
        truncateBuffer(scanner, t.ltPos);
        scanner->state = LEXSTATE_COMMENT;
        t.badHyphens = 0;
        return emitTextBeforeLt(t);
      }
      reportTagWarning(t.doc, nullptr, nullptr, MSG_MALFORMED_COMMENT);
      while (third != '>' && third != END_OF_INPUT) third = readChar(reader);
      truncateBuffer(scanner, t.ltPos);
      scanner->state = LEXSTATE_CONTENT;
      return SCAN_READ_ON;
    }
    if (next == 'd' || next == 'D') {
      truncateBuffer(scanner, t.ltPos);
      uint32_t k = readChar(reader);
      // The keyword ends at white space; a ">" ends it too, so that a
      // bare "<!DOCTYPE>" cannot swallow the markup after it.
      while (k != END_OF_INPUT && !isWhite(k) && k != '>') k = readChar(reader);
      while (isWhite(k)) k = readChar(reader);
      giveBackChar(k, reader);
      scanner->state = LEXSTATE_DOCTYPE;
      return emitTextBeforeLt(t);
    }
    if (next == '[') {
      truncateBuffer(scanner, t.ltPos);
      scanner->state = LEXSTATE_SECTION;
      if (DocNode* text = gatheredTextBefore(t.doc, t.ltPos)) return emitToken(t, text);
      scanner->tokenStart = scanner->length;
      return SCAN_READ_ON;
    }
    while (next != '>' && next != END_OF_INPUT) next = readChar(reader);
    truncateBuffer(scanner, t.ltPos);
    scanner->state = LEXSTATE_CONTENT;
    return SCAN_READ_ON;
  }
  if (c == '?' || c == '%' || c == '#') {
    truncateBuffer(scanner, t.ltPos);
    scanner->state = c == '?' ? LEXSTATE_PROCINSTR : c == '%' ? LEXSTATE_ASP : LEXSTATE_JSTE;
    return emitTextBeforeLt(t);
  }
  if (isLetter(c)) {
    if (!hasTextBeforeLt(t)) {
      // Nothing to return first: the tag is read on from the letter in
      // hand. The column is the one giving back the letter and the "<" (to
      // the one previous column the reader keeps) and reading them again
      // would leave.
      truncateBuffer(scanner, t.ltPos);
      appendChar(scanner, c);
      reader->column = reader->previousColumn + 1;
      scanner->state = LEXSTATE_STARTTAG;
      return emitToken(t, readStartTag(t.doc, t.mode));
    }
    giveBackChar(c, reader);
    giveBackChar('<', reader);
    truncateBuffer(scanner, t.ltPos);
    scanner->state = LEXSTATE_STARTTAG;
    return emitTextBeforeLt(t);
  }
  // "<&...": the "<" is text and the reference is read next. Anything
  // else after "<" is text too, read anew so white space still collapses.
  reportTextLt(t);
  truncateBuffer(scanner, t.before);
  giveBackChar(c, reader);
  scanner->state = LEXSTATE_CONTENT;
  scanner->afterWhiteSpace = false;
  if (t.mode == LEX_SKIP_SPACE) t.mode = LEX_TEXT;
  return SCAN_READ_ON;
}

ScanOutcome scanEndTag(TokenScan& t) {
  return emitToken(t, readEndTag(t.doc));
}

ScanOutcome scanStartTag(TokenScan& t) {
  Scanner* scanner = t.scanner;
  // The "<" read again is overwritten by the first letter.
  uint32_t letter = readChar(t.reader);
  scanner->textBuffer[t.before] = static_cast<char>(letter);
  truncateBuffer(scanner, t.before + 1);
  return emitToken(t, readStartTag(t.doc, t.mode));
}

ScanOutcome scanComment(TokenScan& t) {
  Scanner* scanner = t.scanner;
  CharReader* reader = t.reader;
  if (t.c != '-' || scanner->length < scanner->tokenStart + 2 ||
      scanner->textBuffer[scanner->length - 2] != '-')
    return SCAN_READ_ON;
  // "--" inside the comment: only ">" may follow.
  for (;;) {
    uint32_t next = readChar(reader);
    if (next == END_OF_INPUT) break;
    if (next == '>') {
      if (t.badHyphens > 0) reportTagWarning(t.doc, nullptr, nullptr, MSG_MALFORMED_COMMENT);
      truncateBuffer(scanner, scanner->length - 2);
      scanner->tokenEnd = scanner->length;
      DocNode* node = makeNodeOfKind(t.doc, NODE_COMMENT);
      scanner->state = LEXSTATE_CONTENT;
      uint32_t after = readChar(reader);
      if (isLineEnd(after)) {
        node->breakAfter = true;
      } else {
        giveBackChar(after, reader);
      }
      return emitToken(t, node);
    }
    if (t.badHyphens++ == 0) {
      scanner->line = readerLine(reader);
      scanner->column = readerColumn(reader) - 3;
    }
    if (optionGetBool(t.doc, OPT_FIX_BAD_COMMENTS)) scanner->textBuffer[scanner->length - 2] = '=';
    if (next == '-') {
      appendChar(scanner, next);
      continue;
    }
    scanner->textBuffer[scanner->length - 1] = '=';
    appendChar(scanner, next);
    break;
  }
  return SCAN_READ_ON;
}

ScanOutcome scanDoctype(TokenScan& t) {
  Scanner* scanner = t.scanner;
  truncateBuffer(scanner, t.before);
  giveBackChar(t.c, t.reader);
  DocNode* node = scanDoctypeDeclaration(t.doc);
  scanner->state = LEXSTATE_CONTENT;
  if (node) {
    // Only the first doctype stays: a later one, discarded, declares no
    // version (the output would keep the first as written, and the next
    // reading judge it alone) and no entities.
    if (!scanner->subsetEntitiesRead && !t.xml) {
      scanner->subsetEntitiesRead = true;
      scanner->declaredVersion = declaredVersionOfDoctype(t.doc, node);
      // Entities the subset declares are the document's own, as in XML.
      declareSubsetEntities(t.doc, node);
    }
    return emitToken(t, node);
  }
  // A malformed declaration is dropped (reported by the doctype
  // scanner); scanning goes on rather than ending the document.
  recordReaderPosition(scanner, t.reader);
  scanner->afterWhiteSpace = false;
  scanner->tokenStart = scanner->tokenEnd = scanner->length;
  return SCAN_READ_ON;
}

// After "<?": a PHP block, an XML declaration or a processing instruction.
ScanOutcome scanProcessingInstruction(TokenScan& t) {
  Scanner* scanner = t.scanner;
  const uint32_t c = t.c;
  if (tokenTextEquals(scanner, "php")) {
    scanner->state = LEXSTATE_PHP;
    return SCAN_READ_ON;
  }
  if (scanner->length - scanner->tokenStart == 4 &&
      strCompareN(scanner->textBuffer + scanner->tokenStart, "xml", 3) == 0 && isWhite(c)) {
    scanner->state = LEXSTATE_XMLDECL;
    return emitToken(t, readXmlDeclaration(t.doc));
  }
  if (optionGetBool(t.doc, OPT_ASSUME_XML_PROCINS) || scanner->xhtmlInput) {
    if (c != '?') return SCAN_READ_ON;
    uint32_t next = readChar(t.reader);
    if (next == END_OF_INPUT) {
      reportTagWarning(t.doc, nullptr, nullptr, MSG_UNEXPECTED_END_OF_FILE);
      t.endReported = true;
      return SCAN_INPUT_ENDED;
    }
    if (next != '>') {
      // Read anew, so that "??>" still ends the instruction.
      giveBackChar(next, t.reader);
      return SCAN_READ_ON;
    }
    appendChar(scanner, next);
  } else if (c != '>') {
    return SCAN_READ_ON;
  }
  truncateBuffer(scanner, scanner->length - 1);  // the ">"
  return emitToken(t, finishProcessingInstruction(t.doc));
}

// Server script (ASP "<%", JSTE "<#", PHP "<?php") up to its closing pair.
ScanOutcome scanServerScript(TokenScan& t) {
  Scanner* scanner = t.scanner;
  uint32_t delimiter = scanner->state == LEXSTATE_ASP    ? '%'
                       : scanner->state == LEXSTATE_JSTE ? '#'
                                                         : '?';
  if (t.c != delimiter) return SCAN_READ_ON;
  uint32_t next = readChar(t.reader);
  if (next != '>') {
    giveBackChar(next, t.reader);
    return SCAN_READ_ON;
  }
  truncateBuffer(scanner, scanner->length - 1);
  scanner->tokenEnd = scanner->length;
  NodeKind kind = scanner->state == LEXSTATE_ASP    ? NODE_ASP
                  : scanner->state == LEXSTATE_JSTE ? NODE_JSTE
                                                    : NODE_PHP;
  scanner->state = LEXSTATE_CONTENT;
  return emitToken(t, makeNodeOfKind(t.doc, kind));
}

// After "<![": a marked section, or a CDATA section once "CDATA[" is read.
ScanOutcome scanSection(TokenScan& t) {
  Scanner* scanner = t.scanner;
  if (t.c == '[' && tokenTextEquals(scanner, "CDATA[")) {
    truncateBuffer(scanner, scanner->tokenStart);
    scanner->state = LEXSTATE_CDATA;
    return SCAN_READ_ON;
  }
  if (t.c != ']') return SCAN_READ_ON;
  uint32_t next = readChar(t.reader);
  if (next != '>') {
    giveBackChar(next, t.reader);
    return SCAN_READ_ON;
  }
  truncateBuffer(scanner, scanner->length - 1);
  scanner->tokenEnd = scanner->length;
  scanner->state = LEXSTATE_CONTENT;
  return emitToken(t, makeNodeOfKind(t.doc, NODE_SECTION));
}

ScanOutcome scanCdata(TokenScan& t) {
  Scanner* scanner = t.scanner;
  CharReader* reader = t.reader;
  if (t.c != ']') return SCAN_READ_ON;
  int secondLine = readerLine(reader);
  int secondColumn = readerColumn(reader);
  uint32_t next = readChar(reader);
  if (next != ']') {
    giveBackChar(next, reader);
    return SCAN_READ_ON;
  }
  uint32_t third = readChar(reader);
  if (third != '>') {
    // Resume at the second bracket so "]]]>" ends after one "]".
    giveBackChar(third, reader);
    giveBackChar(']', reader);
    restorePosition(reader, secondLine, secondColumn);
    return SCAN_READ_ON;
  }
  truncateBuffer(scanner, scanner->length - 1);
  scanner->tokenEnd = scanner->length;
  scanner->state = LEXSTATE_CONTENT;
  return emitToken(t, makeNodeOfKind(t.doc, NODE_CDATA));
}

// Bytes that text takes as themselves: printable ASCII but for the space,
// which collapses, and "<" and "&", which may start markup or a reference.
constexpr bool isPlainTextByte(unsigned char b) {
  return b > ' ' && b < 127 && b != '<' && b != '&';
}

struct PlainTextBytes {
  bool plain[256];
};

constexpr PlainTextBytes buildPlainTextBytes() {
  PlainTextBytes table{};
  for (int b = 0; b < 256; ++b) table.plain[b] = isPlainTextByte(static_cast<unsigned char>(b));
  return table;
}

constexpr PlainTextBytes plainTextBytes = buildPlainTextBytes();

// A UTF-8 character (of `length` bytes, 0 when malformed or cut off by the
// block) that text keeps byte for byte, as plain text: not one the reader
// maps (C1 codes), the no-break space, which may read as a space, nor one
// the text buffer replaces (surrogates, the kept-reference mark).
bool takesUtf8AsWritten(uint32_t c, int length) {
  return length > 0 && c > 159 && c != NO_BREAK_SPACE && !(c >= 0xD800 && c <= 0xDFFF) &&
         c != KEPT_REFERENCE_MARK;
}

// A run of plain text, spaces and line ends, taken straight from the
// reader's bytes: each byte gets what the reader and scanContent would make
// of it, without a read, an append and a dispatch per byte. Under UTF-8 the
// run takes well-formed characters too, as written. Stops at anything else
// (CR, tabs, "<", "&", other non-ASCII bytes), which the character loop
// handles.
void scanTextRun(TokenScan& t) {
  CharReader* reader = t.reader;
  ByteBuffer* window = reader->window;
  if (!window || window->position >= window->size) return;
  Scanner* scanner = t.scanner;
  // Room for the whole run, as appendByte would leave it.
  if (scanner->length + 2 >= scanner->capacity) return;
  const size_t room = scanner->capacity - scanner->length - 2;
  const unsigned char* start = window->bytes + window->position;
  const unsigned char* end = start + std::min(room, window->size - window->position);
  const unsigned char* p = start;
  char* const buffer = scanner->textBuffer;
  char* out = buffer + scanner->length;
  const char* const tokenStart = buffer + scanner->tokenStart;
  bool afterWhite = scanner->afterWhiteSpace;
  LexMode mode = t.mode;
  const bool keepsWhite = mode == LEX_PRE || mode == LEX_NO_MARKUP;
  const bool utf8 = reader->encoding == ENC_UTF8;
  int line = reader->line;
  int column = reader->column;
  int previousColumn = reader->previousColumn;
  while (p < end) {
    const unsigned char* plainStart = p;
    bool stopped = false;  // at a byte known not to be plain
#if defined(__SSE2__)
    // Sixteen bytes at a time: most words end within the first block, so the
    // loop's exit is foreseen instead of mispredicted at every word's end.
    // Only bytes that lie in the window are read; the store may run past the
    // run, into room the run is sure to have, and is overwritten later.
    while (end - p >= 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // Compared as signed: bytes from 0x80 up fall below the space too.
      const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x21)),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7f))),
                                           _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('<')),
                                                        _mm_cmpeq_epi8(bytes, _mm_set1_epi8('&'))));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special));
      if (mask != 0) {
        const int taken = __builtin_ctz(mask);
        p += taken;
        out += taken;
        stopped = true;
        break;
      }
      p += 16;
      out += 16;
    }
#endif
    if (!stopped)
      while (p < end && plainTextBytes.plain[*p]) *out++ = static_cast<char>(*p++);
    if (p != plainStart) {
      column += static_cast<int>(p - plainStart);
      previousColumn = column - 1;
      afterWhite = false;
      if (mode == LEX_SKIP_SPACE) mode = LEX_TEXT;
      if (p == end) break;
    }
    const unsigned char b = *p;
    if (b == ' ') {
      previousColumn = column++;
    } else if (b == '\n') {
      previousColumn = column;
      ++line;
      column = 1;
    } else if (utf8 && b >= 0x80) {
      uint32_t c = 0;
      const int length = decodeUtf8InBlock(p, size_t(end - p), &c);
      if (!takesUtf8AsWritten(c, length)) break;
      for (int i = 0; i < length; ++i) *out++ = static_cast<char>(*p++);
      previousColumn = column++;
      afterWhite = false;
      if (mode == LEX_SKIP_SPACE) mode = LEX_TEXT;
      continue;
    } else {
      break;
    }
    ++p;
    if (keepsWhite) {
      *out++ = static_cast<char>(b);
      afterWhite = true;
    } else if (mode == LEX_SKIP_SPACE && out == tokenStart) {
      // Leading white space: dropped, and the token starts after it.
      afterWhite = false;
      scanner->line = line;
      scanner->column = column;
    } else if (afterWhite) {
      scanner->line = line;
      scanner->column = column;
    } else {
      *out++ = ' ';
      afterWhite = true;
    }
  }
  if (p == start) return;
  window->position += size_t(p - start);
  reader->line = line;
  reader->column = column;
  reader->previousColumn = previousColumn;
  scanner->length = static_cast<uint32_t>(out - buffer);
  buffer[scanner->length] = '\0';
  scanner->afterWhiteSpace = afterWhite;
  t.mode = mode;
}

// Text gathered before a tag that starts in the reader's window is returned
// at once, with the reader and the state where reading the tag's first
// characters and giving them back (as scanContent and scanAfterLt do) would
// leave them: before "<" and a letter, which are read again; past "</", with
// the columns that giving back the letter and stepping back two leave.
DocNode* textBeforeTag(TokenScan& t) {
  Scanner* scanner = t.scanner;
  if (scanner->state != LEXSTATE_CONTENT || scanner->length <= scanner->tokenStart) return nullptr;
  CharReader* reader = t.reader;
  const ByteBuffer* window = reader->window;
  if (!window || window->position >= window->size || window->size - window->position < 3)
    return nullptr;
  const unsigned char* p = window->bytes + window->position;
  if (p[0] != '<') return nullptr;
  if (p[1] == '/' && isLetter(p[2])) {
    reader->window->position += 2;
    reader->previousColumn = reader->column + 1;
    scanner->state = LEXSTATE_ENDTAG;
  } else if (isLetter(p[1]) && t.mode != LEX_NO_MARKUP) {
    reader->previousColumn = reader->column - 1;
    scanner->state = LEXSTATE_STARTTAG;
  } else {
    return nullptr;
  }
  scanner->tokenEnd = scanner->length;
  return makeTextNode(t.doc);
}

// The token the end of input leaves in each state.
DocNode* tokenAtEndOfInput(TokenScan& t) {
  Document* doc = t.doc;
  Scanner* scanner = t.scanner;
  switch (scanner->state) {
    case LEXSTATE_CONTENT:
    case LEXSTATE_LT:
      // A "<" (or "</") at the very end stays as text rather than being lost.
      scanner->state = LEXSTATE_CONTENT;
      if (scanner->length > scanner->tokenStart) {
        if (scanner->textBuffer[scanner->length - 1] == ' ')
          truncateBuffer(scanner, scanner->length - 1);
        scanner->tokenEnd = scanner->length;
        return makeTextNode(doc);
      }
      return nullptr;
    case LEXSTATE_COMMENT: {
      reportTagWarning(doc, nullptr, nullptr, MSG_MALFORMED_COMMENT);
      // Hyphens at its end would run into the printed "-->": fixed as
      // hyphens inside a comment are, which the next reading does.
      if (optionGetBool(doc, OPT_FIX_BAD_COMMENTS))
        for (uint32_t i = scanner->length;
             i > scanner->tokenStart && scanner->textBuffer[i - 1] == '-'; --i)
          scanner->textBuffer[i - 1] = '=';
      scanner->tokenEnd = scanner->length;
      scanner->state = LEXSTATE_CONTENT;
      return makeNodeOfKind(doc, NODE_COMMENT);
    }
    // A section, instruction or server-script block cut off by the end of
    // input keeps its text, as a comment does, rather than vanishing.
    case LEXSTATE_PROCINSTR:
    case LEXSTATE_PHP:
    case LEXSTATE_ASP:
    case LEXSTATE_JSTE:
    case LEXSTATE_SECTION:
    case LEXSTATE_CDATA: {
      if (!t.endReported) reportTagWarning(doc, nullptr, nullptr, MSG_UNEXPECTED_END_OF_FILE);
      const LexState state = scanner->state;
      scanner->state = LEXSTATE_CONTENT;
      if (state == LEXSTATE_PROCINSTR) {
        DocNode* node = finishProcessingInstruction(doc, true);
        if (!leftOutOfOutput(doc, node)) return node;
        releaseNodes(doc, node);
        return nullptr;
      }
      scanner->tokenEnd = scanner->length;
      NodeKind kind = state == LEXSTATE_PHP       ? NODE_PHP
                      : state == LEXSTATE_ASP     ? NODE_ASP
                      : state == LEXSTATE_JSTE    ? NODE_JSTE
                      : state == LEXSTATE_SECTION ? NODE_SECTION
                                                  : NODE_CDATA;
      return makeNodeOfKind(doc, kind);
    }
    // Tags and declarations cut off by the end of input leave nothing.
    case LEXSTATE_ENDTAG:
    case LEXSTATE_STARTTAG:
    case LEXSTATE_DOCTYPE:
    case LEXSTATE_XMLDECL:
      break;
  }
  scanner->state = LEXSTATE_CONTENT;
  return nullptr;
}

}  // namespace

DocNode* nextToken(Document* doc, LexMode mode) {
  if (!doc || !doc->scanner) return nullptr;
  Scanner* scanner = doc->scanner;

  if (scanner->tokenPushedBack) {
    scanner->tokenPushedBack = false;
    DocNode* token = scanner->token;
    if (!(token && token->kind == NODE_TEXT && inlineReopenPending(doc))) return token;
    // Re-opened inlines come first; the text is read again after them.
    if (token != scanner->heldToken && isLoose(token)) releaseNodes(doc, token);
    scanner->token = nullptr;
  }
  // Re-opened inlines pending (inlineReopenPending, asked here for every token).
  if (scanner->reopenCursor || scanner->heldToken)
    return giveToken(scanner, inlineNextReopened(doc));

  CharReader* reader = doc->activeReader;
  if (!reader) return giveToken(scanner, nullptr);
  scanner->reopensWithoutInput = 0;
  if (mode == LEX_SCRIPT) return readRawContent(doc);

  recordReaderPosition(scanner, reader);
  scanner->afterWhiteSpace = false;
  scanner->tokenStart = scanner->tokenEnd = scanner->length;

  TokenScan t{doc, scanner, reader, mode, inputIsXml(doc), scanner->length};
  for (;;) {
    if (scanner->state == LEXSTATE_CONTENT && !scanner->spaceOwed) {
      scanTextRun(t);
      if (DocNode* text = textBeforeTag(t)) return giveToken(scanner, text);
    }
    if ((t.c = readChar(reader)) == END_OF_INPUT) break;
    if (scanner->spaceOwed) {
      appendChar(scanner, ' ');
      scanner->afterWhiteSpace = true;
      scanner->spaceOwed = false;
    }
    if (t.c == NO_BREAK_SPACE &&
        (t.mode == LEX_PRE || (scanner->state == LEXSTATE_CONTENT && readsNbspAsSpace(doc))))
      t.c = ' ';
    t.before = scanner->length;
    appendChar(scanner, t.c);

    ScanOutcome outcome = SCAN_READ_ON;
    switch (scanner->state) {
      case LEXSTATE_CONTENT:
        outcome = scanContent(t);
        break;
      case LEXSTATE_LT:
        outcome = scanAfterLt(t);
        break;
      case LEXSTATE_ENDTAG:
        outcome = scanEndTag(t);
        break;
      case LEXSTATE_STARTTAG:
        outcome = scanStartTag(t);
        break;
      case LEXSTATE_COMMENT:
        outcome = scanComment(t);
        break;
      case LEXSTATE_DOCTYPE:
        outcome = scanDoctype(t);
        break;
      case LEXSTATE_PROCINSTR:
        outcome = scanProcessingInstruction(t);
        break;
      case LEXSTATE_ASP:
      case LEXSTATE_JSTE:
      case LEXSTATE_PHP:
        outcome = scanServerScript(t);
        break;
      case LEXSTATE_SECTION:
        outcome = scanSection(t);
        break;
      case LEXSTATE_CDATA:
        outcome = scanCdata(t);
        break;
      case LEXSTATE_XMLDECL:  // read whole by readXmlDeclaration, never a character at a time
        scanner->state = LEXSTATE_CONTENT;
        break;
    }
    if (outcome == SCAN_TOKEN && leftOutOfOutput(doc, t.token)) {
      releaseNodes(doc, t.token);
      scanner->state = LEXSTATE_CONTENT;
      scanner->tokenStart = scanner->tokenEnd = scanner->length;
      t.ltPos = scanner->length;
      continue;
    }
    if (outcome == SCAN_TOKEN) return giveToken(scanner, t.token);
    if (outcome == SCAN_INPUT_ENDED) break;
  }
  return giveToken(scanner, tokenAtEndOfInput(t));
}
}  // namespace vemo::engine
