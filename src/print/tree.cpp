// Laying out the tree: which node gets its own line, how far each line is
// indented, where a line may break, and how every kind of node is written.
//
// The walk keeps an explicit stack of open elements instead of recursing, so
// the depth of the document never reaches the machine stack. Each open
// element is a Frame: its layout says what happens when it opens, before each
// child, and when it closes; leaves (text, comments, empty elements and the
// like) are written at once.

#include "lexer/tree.h"

#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "config/options.h"
#include "dict/attributes.h"
#include "dict/doctypes.h"
#include "dict/elements.h"
#include "dict/entities.h"
#include "dict/html5.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "parser/parser.h"
#include "print/print.h"
#include "print/print_internal.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

enum Layout : uint8_t {
  LAYOUT_ROOT,    // the document root: children only
  LAYOUT_PRE,     // preformatted elements and textarea
  LAYOUT_SCRIPT,  // script and style, at column 0
  LAYOUT_INLINE,  // inline elements
  LAYOUT_NOBR,    // nobr under clean, or a name XML cannot take: children only, no tags
  LAYOUT_BLOCK,   // everything else in markup output
  LAYOUT_XML,     // elements in plain XML output
};

bool xmlTargetAllowed(const char* name);

struct Frame {
  DocNode* node;
  DocNode* nextChild;
  uint32_t mode;         // the mode the element itself is printed in
  uint32_t indent;       // the element's own indentation
  uint32_t childMode;    // mode for the children
  uint32_t childIndent;  // indentation for the children
  Layout layout;
  bool xml;           // children go through the XML layout
  bool indentsInner;  // inline and block: indentsContent was true
  bool cdataWrapped;  // script: the printer opened a CDATA section
  bool mixed;         // XML: the element has text children
  bool resumesWrap;   // XML: preserved content began here with wrapping suspended
  bool scriptText;    // XML: script or style read as HTML, whose text is raw
  bool content;       // XML: some child prints something
  uint32_t savedWrap;
};

bool opt(const Document* doc, OptionId id) {
  return optionGetBool(doc, id);
}

// indent-spaces holds the user's step even while indenting is off, when
// nothing is indented.
uint32_t indentSpaces(const Document* doc) {
  if (optionGetInt(doc, OPT_INDENT) == AUTOBOOL_NO) return 0;
  return static_cast<uint32_t>(optionGetInt(doc, OPT_INDENT_SPACES));
}

bool isKind(const DocNode* node, int tagId) {
  return nodeHasTagId(node, tagId);
}

bool isPreformatted(const DocNode* node) {
  return node->elemDef && node->elemDef->parse == parsePreContent;
}

bool isHeadLike(const DocNode* node) {
  return hasModelBits(node, MODEL_HTML) || isKind(node, TAG_NOFRAMES) ||
         (hasModelBits(node, MODEL_HEAD) && !isKind(node, TAG_TITLE));
}

bool isFirstChild(const DocNode* node) {
  return node->parent && node->parent->firstChild == node;
}

bool hasTextChild(const DocNode* node) {
  for (const DocNode* c = node->firstChild; c; c = c->next)
    if (c->kind == NODE_TEXT) return true;
  return false;
}

bool isBlankTextNode(const Document* doc, const DocNode* node) {
  if (node->kind != NODE_TEXT || !doc->scanner) return false;
  const char* text = doc->scanner->textBuffer;
  const uint32_t end = node->textEnd < doc->scanner->length ? node->textEnd : doc->scanner->length;
  for (uint32_t i = node->textStart; i < end; ++i)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
  return true;
}

// In the XML layout an element is mixed when it holds text other than white
// space: the line ends and indentation of element content stand for blanks
// between its children, as they did when the output was printed before.
bool beginsWithHeadMatter(const DocNode* node) {
  if (!isKind(node, TAG_BODY) || !node->firstChild) return false;
  const int kind = node->firstChild->kind;
  return kind == NODE_COMMENT || kind == NODE_PROCINS || kind == NODE_ASP || kind == NODE_JSTE ||
         kind == NODE_PHP || kind == NODE_SECTION || kind == NODE_CDATA;
}

bool withinHead(const DocNode* node) {
  for (; node; node = node->parent)
    if (isKind(node, TAG_HEAD)) return true;
  return false;
}

// In XML output a prefixed name and a name of the xml family keep their
// case: the prefix must match its declaration.
bool keepsCase(const Document* doc, const char* name) {
  if (!doc->printer.xmlOutput || !name) return false;
  return std::strchr(name, ':') != nullptr || std::strncmp(name, "xml", 3) == 0;
}

// XHTML names are lower case whatever was asked: the output may have become
// XHTML only while the document was repaired.
void appendName(Document* doc, const char* name, OptionId upperOption) {
  appendUtf8(doc, name,
             opt(doc, upperOption) && !keepsCase(doc, name) && !opt(doc, OPT_OUTPUT_XHTML));
}

// Empty elements: only the start tag, never children or an end tag.
void emitEmptyElement(Document* doc, uint32_t mode, uint32_t indent, DocNode* node) {
  if (!hasModelBits(node, MODEL_INLINE)) endLineIfAny(doc, indent);
  if (isKind(node, TAG_BR) && node->prev && !isKind(node->prev, TAG_BR) && !(mode & PM_PRE) &&
      opt(doc, OPT_BREAK_BEFORE_BR))
    endLine(doc, indent);
  if (isKind(node, TAG_HR) && opt(doc, OPT_VERTICAL_SPACE) && node->parent && !isFirstChild(node))
    endLine(doc, indent);  // a blank line before it
  emitStartTag(doc, mode, indent, node);
  if (node->next) {
    if (isKind(node, TAG_PARAM) || isKind(node, TAG_AREA))
      endLineIfAny(doc, indent);
    else if (isKind(node, TAG_HR) || (isKind(node, TAG_BR) && !(mode & PM_PRE)))
      endLine(doc, indent);
  }
}

// Comment delimiters that hide a CDATA section from older script and style
// engines, by the element's type.
void cdataCommentDelimiters(const DocNode* node, const char** start, const char** end) {
  *start = "";
  *end = "";
  const NodeAttr* type = findAttributeById(node, ATTR_TYPE);
  if (!type || !type->value) return;
  if (strCompareNoCase(type->value, "text/javascript") == 0) {
    *start = "//";
  } else if (strCompareNoCase(type->value, "text/css") == 0) {
    *start = "/*";
    *end = "*/";
  } else if (strCompareNoCase(type->value, "text/vbscript") == 0) {
    *start = "'";
  }
}

bool contentHasCdata(const Document* doc, const DocNode* node) {
  const DocNode* first = node->firstChild;
  if (!first || first->kind != NODE_TEXT || !doc->scanner) return false;
  const Scanner* s = doc->scanner;
  if (first->textStart > s->length) return false;
  // The byte at the end offset is looked at too.
  uint32_t end = first->textEnd < s->length ? first->textEnd + 1 : s->length;
  if (end < first->textStart) return false;
  return strSearchBuffer(s->textBuffer + first->textStart, end - first->textStart, "<![CDATA[") !=
         nullptr;
}

void appendCdataMarker(Document* doc, const char* start, const char* marker, const char* end) {
  const uint32_t saved = suspendWrapping(doc);
  appendAscii(doc, start);
  appendAscii(doc, marker);
  appendAscii(doc, end);
  if (marker[0] == '<') endLineIfAny(doc, 0);
  resumeWrapping(doc, saved);
  if (marker[0] != '<') endLineIfAny(doc, 0);
}

// UTF-8 text that goes into the line unchanged, at indentation 0 after
// each line feed. A character the output encoding cannot carry would come
// out as a different byte: in the quoted literals of a doctype's internal
// subset (`subset`) it becomes a character reference, which XML reads
// there; anywhere else no reference can stand, so it becomes "?", as in
// comments.
void appendRawText(Document* doc, const std::string& text, bool subset) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.c_str());
  char quote = 0;          // the quote mark of the literal being copied
  bool inComment = false;  // inside <!-- --> of the subset
  for (size_t i = 0; i < text.size(); ++i) {
    wrapIfFull(doc, 0);
    uint32_t c = bytes[i];
    if (subset) {
      if (inComment) {
        if (text.compare(i, 3, "-->") == 0) inComment = false;
      } else if (quote) {
        if (c == static_cast<unsigned char>(quote)) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = static_cast<char>(c);
      } else if (text.compare(i, 4, "<!--") == 0) {
        inComment = true;
      }
    }
    if (c > 127) i += static_cast<size_t>(decodeUtf8Char(bytes + i, &c));
    if (c == '\n') {
      endLine(doc, 0);
    } else if (isXmlCharacter(doc, c)) {
      if (c > 127 && !outputCarriesChar(doc, c)) {
        if (quote) {
          char reference[16];
          strFormat(reference, sizeof reference, "&#%u;", static_cast<unsigned>(c));
          appendAscii(doc, reference);
          continue;
        }
        c = '?';
      }
      lineAppend(doc, c == ' ' ? KEPT_SPACE : c);
    }
  }
}

// A character or entity reference an XML reader accepts here: numeric ones
// to allowed characters, the five predefined names, and the HTML names when
// the doctype declares them.
size_t xmlReferenceLength(const Document* doc, const char* text, size_t at, size_t end) {
  size_t i = at + 1;
  if (i < end && text[i] == '#') {
    ++i;
    const bool hex = i < end && (text[i] == 'x');
    if (hex) ++i;
    const size_t digitsStart = i;
    uint64_t value = 0;
    while (i < end && value <= 0x10FFFF) {
      const char d = text[i];
      int digit = -1;
      if (d >= '0' && d <= '9')
        digit = d - '0';
      else if (hex && d >= 'a' && d <= 'f')
        digit = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F')
        digit = d - 'A' + 10;
      if (digit < 0) break;
      value = value * (hex ? 16 : 10) + static_cast<uint64_t>(digit);
      ++i;
    }
    if (i == digitsStart || i >= end || text[i] != ';' || value > 0x10FFFF) return 0;
    return isXmlCharacter(doc, static_cast<uint32_t>(value)) ? i + 1 - at : 0;
  }
  std::string name = "&";
  while (i < end && i - at < 40 &&
         ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z') ||
          (text[i] >= '0' && text[i] <= '9')))
    name += text[i++];
  if (name.size() < 2 || i >= end || text[i] != ';') return 0;
  if (name == "&lt" || name == "&gt" || name == "&amp" || name == "&quot" || name == "&apos")
    return i + 1 - at;
  uint32_t code = 0;
  uint32_t versions = 0;
  if (doc->printer.namedReferences && resolveEntityReference(name.c_str(), false, &code, &versions))
    return i + 1 - at;
  return 0;
}

// The length of a well-formed XML comment starting at `at`, or 0.
size_t xmlCommentLength(const char* text, size_t at, size_t end) {
  if (end - at < 7 || std::strncmp(text + at, "<!--", 4) != 0) return 0;
  for (size_t i = at + 4; i + 1 < end; ++i) {
    if (text[i] != '-' || text[i + 1] != '-') continue;
    // "--" may only stand in "-->", and not right after another "-".
    if (i + 2 < end && text[i + 2] == '>' && !(i > at + 4 && text[i - 1] == '-')) return i + 3 - at;
    return 0;
  }
  return 0;
}

// Script text whose content brought CDATA sections of its own, in XML
// output: the sections pass, and outside them "<" and "&" are escaped.
void emitScriptXmlText(Document* doc, DocNode* node) {
  if (!doc->scanner) return;
  uint32_t start = node->textStart;
  uint32_t end = node->textEnd < doc->scanner->length ? node->textEnd : doc->scanner->length;
  if (start >= end) return;
  uint32_t blanks = 0;
  if (trailingBlankCount(doc, PM_RAW, node, &blanks)) end -= blanks;
  const char* text = doc->scanner->textBuffer;
  std::string out;
  bool inCdata = false;
  // A character the output encoding cannot write goes as a reference; a
  // CDATA section, which has none, is closed around it.
  auto copyChar = [&](size_t& i) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (bytes[i] < 128) {
      out += text[i++];
      return;
    }
    uint32_t c = 0;
    const size_t n = 1 + static_cast<size_t>(decodeUtf8Char(bytes + i, &c));
    const std::string one(text + i, std::min(n, end - i));
    i += one.size();
    if (outputCarriesName(doc, one.c_str())) {
      out += one;
      return;
    }
    const std::string reference = "&#" + std::to_string(c) + ";";
    out += inCdata ? "]]>" + reference + "<![CDATA[" : reference;
  };
  for (size_t i = start; i < end;) {
    if (!inCdata) {
      if (end - i >= 9 && std::strncmp(text + i, "<![CDATA[", 9) == 0) {
        out.append(text + i, 9);
        i += 9;
        inCdata = true;
      } else if (const size_t n = xmlCommentLength(text, i, end)) {
        // A comment there (the old "<!--//-->" guard) is one in XML too.
        out.append(text + i, n);
        i += n;
      } else if (text[i] == '<') {
        out += "&lt;";
        ++i;
      } else if (text[i] == '&') {
        const size_t length = xmlReferenceLength(doc, text, i, end);
        if (length > 0) {
          out.append(text + i, length);
          i += length;
        } else {
          out += "&amp;";
          ++i;
        }
      } else if (text[i] == '>' && out.size() >= 2 && out.compare(out.size() - 2, 2, "]]") == 0) {
        out += "&gt;";
        ++i;
      } else {
        copyChar(i);
      }
    } else if (end - i >= 3 && std::strncmp(text + i, "]]>", 3) == 0) {
      out += "]]>";
      i += 3;
      inCdata = false;
    } else {
      copyChar(i);
    }
  }
  if (inCdata) out += "]]>";
  appendRawText(doc, out, false);
}

// A CDATA section inside content whose white space matters: no line ends.
void emitCdataInPlace(Document* doc, DocNode* node) {
  PrintState& ps = doc->printer;
  const uint32_t saved = suspendWrapping(doc);
  appendAscii(doc, "<![CDATA[");
  ps.guard = 2;
  ps.guardLast = ps.guardBeforeLast = 0;
  emitText(doc, PM_COMMENT, 0, node);
  ps.guard = 0;
  appendAscii(doc, "]]>");
  resumeWrapping(doc, saved);
}

class TreePrinter {
 public:
  explicit TreePrinter(Document* doc) : doc_(doc) {}

  void run(uint32_t mode, uint32_t indent, DocNode* node, bool xml) {
    startMemo();
    visit(mode, indent, node, xml);
    drain();
    stopMemo();
  }

  void runScriptStyle(uint32_t mode, DocNode* node) {
    startMemo();
    openScript(mode, node);
    drain();
    stopMemo();
  }

 private:
  // The tree does not change shape while it is printed, so answers about
  // earlier nodes stay true until the walk ends.
  void startMemo() {
    doc_->printer.spaceMemoOn = true;
    doc_->printer.spaceMemoNode = nullptr;
  }
  void stopMemo() {
    doc_->printer.spaceMemoOn = false;
    doc_->printer.spaceMemoNode = nullptr;
  }

  void drain() {
    while (!stack_.empty()) {
      Frame& f = stack_.back();
      if (DocNode* child = f.nextChild) {
        f.nextChild = child->next;
        beforeChild(f, child);
        const uint32_t mode = f.childMode;
        const uint32_t indent = f.childIndent;
        const bool xml = f.xml;
        visit(mode, indent, child, xml);  // may push: f is not used after this
      } else {
        Frame done = f;
        stack_.pop_back();
        close(done);
      }
    }
  }

  Frame& push(Layout layout, DocNode* node, uint32_t mode, uint32_t indent, bool xml) {
    Frame f{};
    f.node = node;
    f.nextChild = node->firstChild;
    f.mode = mode;
    f.indent = indent;
    f.childMode = mode;
    f.childIndent = indent;
    f.layout = layout;
    f.xml = xml;
    stack_.push_back(f);
    return stack_.back();
  }

  void visit(uint32_t mode, uint32_t indent, DocNode* node, bool xml) {
    if (!node || !xmlStandsAtTop(doc_, node)) return;
    switch (node->kind) {
      case NODE_TEXT:
        // Blanks between the children of element content give way to the
        // layout's own line ends.
        if (xml && !stack_.empty() && stack_.back().layout == LAYOUT_XML && !stack_.back().mixed &&
            isBlankTextNode(doc_, node))
          return;
        if (!stack_.empty() && stack_.back().layout == LAYOUT_XML && stack_.back().scriptText)
          emitScriptXmlText(doc_, node);
        else if (!stack_.empty() && stack_.back().layout == LAYOUT_SCRIPT &&
                 doc_->printer.xmlOutput && !keepsContentAsWritten(stack_.back().node))
          emitScriptText(stack_.back(), node);
        else
          emitText(doc_, mode, indent, node);
        return;
      case NODE_COMMENT:
        if (xml && !(mode & PM_PRE)) endLineIfAny(doc_, indent);
        emitComment(doc_, indent, node);
        return;
      case NODE_ROOT:
        push(LAYOUT_ROOT, node, mode, indent, xml);
        return;
      case NODE_DOCTYPE:
        emitDoctype(doc_, indent, node);
        return;
      case NODE_PROCINS:
        if (mode & PM_PRE)
          emitProcInsInPlace(doc_, indent, node);
        else
          emitProcIns(doc_, indent, node);
        return;
      case NODE_XMLDECL:
        emitXmlDecl(doc_, indent, node);
        return;
      case NODE_CDATA:
        if (mode & PM_PRE)
          emitCdataInPlace(doc_, node);  // preserved content gains no line ends
        else
          emitCdata(doc_, indent, node);
        return;
      case NODE_SECTION:
      case NODE_ASP:
      case NODE_JSTE:
      case NODE_PHP:
        // Printed as comments in XML output, they are laid out as comments.
        if (xml && doc_->printer.xmlOutput && !(mode & PM_PRE)) endLineIfAny(doc_, indent);
        if (node->kind == NODE_SECTION)
          emitSection(doc_, indent, node);
        else if (node->kind == NODE_ASP)
          emitAsp(doc_, indent, node);
        else if (node->kind == NODE_JSTE)
          emitJste(doc_, indent, node);
        else
          emitPhp(doc_, indent, node);
        return;
      default:
        // A name XML cannot read leaves its tags out; the content stays.
        if (doc_->printer.xmlOutput && !xmlPrintsTags(doc_, node)) {
          push(LAYOUT_NOBR, node, mode, indent, xml);
          return;
        }
        if (xml)
          visitXmlElement(mode, indent, node);
        else
          visitElement(mode, indent, node);
        return;
    }
  }

  void visitElement(uint32_t mode, uint32_t indent, DocNode* node) {
    const bool xhtml = opt(doc_, OPT_OUTPUT_XHTML);
    // A known element that may have content, written "<a/>", is printed as
    // an element with start and end tag: its start tag alone would open it
    // for what follows when the output is read again.
    const bool known =
        node->elemDef && !hasModelBits(node, MODEL_USER_DEFINED) && !isForeignRoot(node);
    if (hasModelBits(node, MODEL_EMPTY) || (node->kind == NODE_STARTEND && !xhtml && !known)) {
      emitEmptyElement(doc_, mode, indent, node);
      return;
    }
    // Such an element gets its end tag, in XHTML for any non-empty element;
    // the change stays in the tree.
    if (node->kind == NODE_STARTEND) node->kind = NODE_START;

    if (isPreformatted(node) || isKind(node, TAG_TEXTAREA)) {
      openPre(mode, indent, node);
    } else if (isKind(node, TAG_SCRIPT) || isKind(node, TAG_STYLE) || keepsContentAsWritten(node)) {
      openScript(mode | PM_PRE | PM_NO_WRAP | PM_RAW, node);
    } else if (hasModelBits(node, MODEL_INLINE)) {
      openInline(mode, indent, node);
    } else {
      openBlock(mode, indent, node);
    }
  }

  void openPre(uint32_t mode, uint32_t indent, DocNode* node) {
    // Inside preformatted text (a textarea in a pre) every line end would
    // be content: the tags stand where they are.
    if (mode & PM_PRE) {
      emitStartTag(doc_, mode, indent, node);
      Frame& f = push(LAYOUT_PRE, node, mode, indent, false);
      f.childMode = mode | PM_PRE | PM_NO_WRAP;
      f.childIndent = 0;
      return;
    }
    endLineIfAny(doc_, indent);
    if (opt(doc_, OPT_VERTICAL_SPACE) && node->parent && !isFirstChild(node)) endLine(doc_, indent);
    emitStartTag(doc_, mode, indent, node);
    // One line end after the start tag, which readers drop; the tag may
    // have ended a full line itself, and a second would become content.
    endLineIfAny(doc_, 0);
    doc_->printer.records[0].width = 0;
    Frame& f = push(LAYOUT_PRE, node, mode, indent, false);
    f.childMode = mode | PM_PRE | PM_NO_WRAP;
    f.childIndent = 0;
  }

  void closePre(const Frame& f) {
    if (f.mode & PM_PRE) {
      emitEndTag(doc_, f.node);
      return;
    }
    // A line end before the end tag would become part of a textarea's value.
    if (!isKind(f.node, TAG_TEXTAREA)) endLineIfAny(doc_, 0);
    emitEndTag(doc_, f.node);
    if (optionGetInt(doc_, OPT_INDENT) == AUTOBOOL_NO && f.node->next) endLine(doc_, f.indent);
  }

  void openScript(uint32_t mode, DocNode* node) {
    if (withinHead(node)) endLine(doc_, 0);
    emitStartTag(doc_, mode, 0, node);
    endLine(doc_, 0);
    Frame& f = push(LAYOUT_SCRIPT, node, mode, 0, false);
    // Markup kept as written (template, svg, math) is markup, not character data.
    if (opt(doc_, OPT_OUTPUT_XHTML) && node->firstChild && !keepsContentAsWritten(node) &&
        !contentHasCdata(doc_, node)) {
      const char* start;
      const char* end;
      cdataCommentDelimiters(node, &start, &end);
      appendCdataMarker(doc_, start, "<![CDATA[", end);
      f.cdataWrapped = true;
    }
  }

  void closeScript(const Frame& f) {
    DocNode* node = f.node;
    uint32_t blanks = 0;
    // Content that ended with a line feed has ended its last line already.
    if (!node->lastChild || !trailingBlankCount(doc_, PM_RAW, node->lastChild, &blanks))
      endLineIfAny(doc_, 0);
    if (f.cdataWrapped) {
      const char* start;
      const char* end;
      cdataCommentDelimiters(node, &start, &end);
      appendCdataMarker(doc_, start, "]]>", end);
    }
    if (node->firstChild && doc_->printer.records[0].width != 0) doc_->printer.records[0].width = 0;
    emitEndTag(doc_, node);
    if (optionGetInt(doc_, OPT_INDENT) == AUTOBOOL_NO && node->next &&
        !hasModelBits(node, MODEL_INLINE) && node->kind != NODE_TEXT)
      endLine(doc_, 0);
  }

  void openInline(uint32_t mode, uint32_t indent, DocNode* node) {
    if (opt(doc_, OPT_CLEAN) && isKind(node, TAG_NOBR)) {
      Frame& f = push(LAYOUT_NOBR, node, mode, indent, false);
      f.childMode = mode | PM_NO_WRAP;
      return;
    }
    emitStartTag(doc_, mode, indent, node);
    // Inside preformatted text a line end would be content.
    const bool inner = !(mode & PM_PRE) && indentsContent(doc_, node);
    if (inner) endLineIfAny(doc_, indent + indentSpaces(doc_));
    Frame& f = push(LAYOUT_INLINE, node, mode, indent, false);
    f.indentsInner = inner;
    if (inner) f.childIndent = indent + indentSpaces(doc_);
  }

  void closeInline(const Frame& f) {
    if (f.indentsInner) endLineIfAny(doc_, f.indent);
    emitEndTag(doc_, f.node);
    // The line end before the end tag reads back as a space that leaves the
    // element; a line end after it takes that space where a sibling follows.
    if (f.indentsInner && f.node->next) endLineIfAny(doc_, f.indent);
  }

  // XML has no optional tags. Output can turn to XHTML after the options
  // were settled (an xml:lang attribute in the input), so this is asked here.
  bool hidesOptionalTags() const { return opt(doc_, OPT_HIDE_ENDTAGS) && !doc_->printer.xmlOutput; }

  void openBlock(uint32_t mode, uint32_t indent, DocNode* node) {
    // Inside preformatted text (a block in a map in a pre) every line end
    // would be content: the tags stand where they are.
    if (mode & PM_PRE) {
      emitStartTag(doc_, mode, indent, node);
      push(LAYOUT_BLOCK, node, mode, indent, false).childIndent = 0;
      return;
    }
    const int indentOption = optionGetInt(doc_, OPT_INDENT);
    const bool smart = indentOption == AUTOBOOL_AUTO;
    const bool hideEnd = hidesOptionalTags();
    const bool spaced = opt(doc_, OPT_VERTICAL_SPACE);
    const bool inner = indentsContent(doc_, node);
    const uint32_t contentIndent = inner ? indent + indentSpaces(doc_) : indent;

    if (spaced && node->parent && !isFirstChild(node) && !isKind(node, TAG_HTML))
      endLine(doc_, indent);
    endLineIfAny(doc_, indent);
    if (smart && node->prev) endLine(doc_, indent);

    // A body that begins with a comment or the like keeps its start tag:
    // without it a reader would put them in the head.
    const bool startOmitted = hideEnd && hasModelBits(node, MODEL_OPTIONAL_START) &&
                              node->attrList == nullptr && !beginsWithHeadMatter(node);
    if (!startOmitted) {
      emitStartTag(doc_, mode, indent, node);
      if (inner) {
        if (!(isKind(node, TAG_LI) && node->firstChild && node->firstChild->kind == NODE_TEXT))
          endLineIfAny(doc_, contentIndent);
      } else if (isHeadLike(node)) {
        endLine(doc_, contentIndent);
      }
    }
    Frame& f = push(LAYOUT_BLOCK, node, mode, indent, false);
    f.indentsInner = inner;
    f.childIndent = contentIndent;
  }

  void beforeBlockChild(const Frame& f, const DocNode* child) {
    // Text directly before a block gets its own line.
    if (!(f.mode & PM_PRE) && child->prev && child->prev->kind == NODE_TEXT &&
        optionGetInt(doc_, OPT_INDENT) == AUTOBOOL_NO && child->elemDef &&
        !hasModelBits(child, MODEL_INLINE))
      endLine(doc_, f.childIndent);
  }

  void closeBlock(const Frame& f) {
    DocNode* node = f.node;
    const bool indentOn = optionGetInt(doc_, OPT_INDENT) != AUTOBOOL_NO;
    const bool hideEnd = hidesOptionalTags();
    const bool spaced = opt(doc_, OPT_VERTICAL_SPACE);
    const bool endOmitted = hideEnd && hasModelBits(node, MODEL_OPTIONAL_END);
    if (f.mode & PM_PRE) {
      if (!endOmitted) emitEndTag(doc_, node);
      return;
    }

    if (f.indentsInner || (!hideEnd && isHeadLike(node))) {
      endLineIfAny(doc_, f.indent);
      if (!endOmitted) emitEndTag(doc_, node);
    } else if (!endOmitted) {
      if (spaced && !hasTextChild(node)) endLine(doc_, f.indent);
      emitEndTag(doc_, node);
    }

    if (!indentOn && !hideEnd && !isKind(node, TAG_HTML) && !spaced) {
      endLine(doc_, f.indent);
    } else if (spaced && node->next &&
               hasModelBits(node, MODEL_BLOCK | MODEL_LIST | MODEL_DEFLIST | MODEL_TABLE)) {
      endLine(doc_, f.indent);
    }
  }

  void visitXmlElement(uint32_t mode, uint32_t indent, DocNode* node) {
    // Inside content whose white space matters nothing is added or taken
    // away: no line ends around tags, no wrapping of text.
    const bool within = (mode & PM_PRE) != 0;
    if (hasModelBits(node, MODEL_EMPTY) ||
        (node->kind == NODE_STARTEND && !opt(doc_, OPT_OUTPUT_XHTML))) {
      if (!within) endLineIfAny(doc_, indent);
      emitStartTag(doc_, mode, indent, node);
      return;
    }
    const LaidOut laidOut = laidOutChildren(node);
    bool mixed = laidOut.words;
    if (!within) endLineIfAny(doc_, indent);
    uint32_t contentIndent;
    const bool preserve = within || isXmlPreserve(doc_, node);
    if (preserve) {
      indent = 0;
      contentIndent = 0;
      mixed = true;
    } else {
      contentIndent = mixed ? indent : indent + indentSpaces(doc_);
    }
    emitStartTag(doc_, mode, indent, node);
    if (!mixed && laidOut.content) endLine(doc_, contentIndent);
    Frame& f = push(LAYOUT_XML, node, mode, indent, true);
    f.childIndent = contentIndent;
    f.mixed = mixed;
    f.content = laidOut.content;
    if (preserve) f.childMode = mode | PM_PRE;
    if (preserve && !within) {
      f.resumesWrap = true;
      f.savedWrap = suspendWrapping(doc_);
      doc_->printer.breakAt = 0;
    }
    // Script and style of an HTML document keep their text raw: printed
    // escaped as other text would be, a second run would escape it again.
    f.scriptText =
        !opt(doc_, OPT_INPUT_XML) && (isKind(node, TAG_SCRIPT) || isKind(node, TAG_STYLE));
  }

  // What the children print in the element's own layout. Children whose
  // names XML cannot read print only their content there, and some
  // instructions are left out: an element holding only such ones prints as
  // empty, and one whose words stand in them holds text, as it will read
  // back either way.
  struct LaidOut {
    bool content = false;  // something is printed
    bool words = false;    // text other than blanks is printed
  };
  LaidOut laidOutChildren(const DocNode* node) const {
    LaidOut out;
    const bool xmlOutput = doc_->printer.xmlOutput;
    const DocNode* n = node->firstChild;
    while (n) {
      const bool element = n->kind == NODE_START || n->kind == NODE_STARTEND;
      const bool tagless = xmlOutput && element && !xmlPrintsTags(doc_, n);
      if (tagless && n->firstChild) {
        n = n->firstChild;
        continue;
      }
      // An instruction the output leaves out (see emitProcInsAt).
      const bool leftOut =
          n->kind == NODE_PROCINS &&
          ((xmlOutput && !xmlTargetAllowed(n->tagName)) || !outputCarriesName(doc_, n->tagName));
      if (!tagless && !leftOut) out.content = true;
      if (n->kind == NODE_TEXT && !isBlankTextNode(doc_, n)) {
        out.words = true;
        return out;
      }
      while (n != node && !n->next) n = n->parent;
      n = n == node ? nullptr : n->next;
    }
    return out;
  }

  void closeXml(const Frame& f) {
    if (!f.mixed && f.content) endLineIfAny(doc_, f.indent);
    emitEndTag(doc_, f.node);
    if (f.resumesWrap) {
      // No break point inside the preserved content may be taken later.
      doc_->printer.breakAt = 0;
      resumeWrapping(doc_, f.savedWrap);
    }
  }

  // Script and style text in XHTML output: inside the section the printer
  // opened, "]]>" is split; without one, the content's own CDATA sections
  // pass and what stands outside them is escaped as XML requires.
  void emitScriptText(const Frame& f, DocNode* node) {
    if (f.cdataWrapped) {
      doc_->printer.guard = 2;
      doc_->printer.guardLast = doc_->printer.guardBeforeLast = 0;
      emitText(doc_, PM_RAW, 0, node);
      doc_->printer.guard = 0;
      return;
    }
    emitScriptXmlText(doc_, node);
  }

  void beforeChild(const Frame& f, const DocNode* child) {
    if (f.layout == LAYOUT_BLOCK) beforeBlockChild(f, child);
  }

  void close(const Frame& f) {
    switch (f.layout) {
      case LAYOUT_ROOT:
      case LAYOUT_NOBR:
        return;
      case LAYOUT_PRE:
        closePre(f);
        return;
      case LAYOUT_SCRIPT:
        closeScript(f);
        return;
      case LAYOUT_INLINE:
        closeInline(f);
        return;
      case LAYOUT_BLOCK:
        closeBlock(f);
        return;
      case LAYOUT_XML:
        closeXml(f);
        return;
    }
  }

  Document* doc_;
  std::vector<Frame> stack_;
};

// The server-side blocks and marked sections share one shape.
void emitWrappedBlock(Document* doc, uint32_t indent, DocNode* node, const char* open,
                      const char* closeText, bool rawMode, bool suspend) {
  uint32_t saved = 0;
  if (suspend) saved = suspendWrapping(doc);
  appendAscii(doc, open);
  emitText(doc, rawMode ? PM_RAW : PM_COMMENT, indent, node);
  appendAscii(doc, closeText);
  if (suspend) resumeWrapping(doc, saved);
}

// A processing instruction target XML accepts: a name without a colon,
// not the reserved "xml" in any letter case.
bool xmlTargetAllowed(const char* name) {
  if (!isXmlQualifiedName(name) || std::strchr(name, ':')) return false;
  return strCompareNoCase(name, "xml") != 0;
}

bool isPublicIdChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::strchr(" \r\n-'()+,./:=?;!*#@$_%", c) != nullptr;
}

bool isPublicIdText(const char* text) {
  for (const char* c = text; *c; ++c)
    if (!isPublicIdChar(static_cast<unsigned char>(*c))) return false;
  return true;
}

bool isXmlVersion(const char* value) {
  if (!value || value[0] != '1' || value[1] != '.' || !value[2]) return false;
  for (const char* c = value + 2; *c; ++c)
    if (*c < '0' || *c > '9') return false;
  return true;
}

bool isEncodingName(const char* value) {
  if (!value || !((value[0] >= 'a' && value[0] <= 'z') || (value[0] >= 'A' && value[0] <= 'Z')))
    return false;
  for (const char* c = value; *c; ++c)
    if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
          *c == '.' || *c == '_' || *c == '-'))
      return false;
  return true;
}

bool hasValue(const NodeAttr* attr) {
  return attr && attr->value && attr->value[0] != 0;
}

uint32_t quoteOf(const NodeAttr* attr) {
  const uint32_t quote = attr->quoteChar != 0 ? static_cast<uint32_t>(attr->quoteChar) : '"';
  if (attr->value && std::strchr(attr->value, static_cast<int>(quote)))
    return quote == '"' ? '\'' : '"';
  return quote;
}

void appendQuoted(Document* doc, const NodeAttr* attr) {
  lineAppend(doc, quoteOf(attr));
  appendUtf8(doc, attr->value, false);
  lineAppend(doc, quoteOf(attr));
}

}  // namespace

void emitTree(Document* doc, uint32_t mode, uint32_t indent, DocNode* node) {
  prepareOutput(doc, node);
  TreePrinter(doc).run(mode, indent, node, false);
  finishOutput(doc);
}

void emitXmlTree(Document* doc, uint32_t mode, uint32_t indent, DocNode* node) {
  prepareOutput(doc, node);
  TreePrinter(doc).run(mode, indent, node, true);
  finishOutput(doc);
}

void emitScriptStyle(Document* doc, uint32_t mode, DocNode* node) {
  if (node) TreePrinter(doc).runScriptStyle(mode, node);
}

void emitBodyOnly(Document* doc) {
  DocNode* html = nullptr;
  for (DocNode* c = doc->root.firstChild; c && !html; c = c->next)
    if (isKind(c, TAG_HTML)) html = c;
  if (!html) return;
  DocNode* body = nullptr;
  for (DocNode* c = html->firstChild; c && !body; c = c->next)
    if (isKind(c, TAG_BODY) || isKind(c, TAG_FRAMESET)) body = c;
  if (body && isKind(body, TAG_FRAMESET)) {
    DocNode* noframes = nullptr;
    for (DocNode* c = body->firstChild; c && !noframes; c = c->next)
      if (isKind(c, TAG_NOFRAMES)) noframes = c;
    body = nullptr;
    if (noframes)
      for (DocNode* c = noframes->firstChild; c && !body; c = c->next)
        if (isKind(c, TAG_BODY)) body = c;
  }
  if (!body) return;
  for (DocNode* c = body->firstChild; c; c = c->next) emitTree(doc, 0, 0, c);
}

bool indentsContent(Document* doc, const DocNode* node) {
  const int indentOption = optionGetInt(doc, OPT_INDENT);
  if (indentOption == AUTOBOOL_NO) return false;
  if (isKind(node, TAG_TEXTAREA)) return false;
  if (indentOption == AUTOBOOL_AUTO) {
    if (node->firstChild && hasModelBits(node, MODEL_NO_INDENT)) {
      for (const DocNode* c = node->firstChild; c; c = c->next)
        if (hasModelBits(c, MODEL_BLOCK)) return true;
      return false;
    }
    if (hasModelBits(node, MODEL_HEADING) || isKind(node, TAG_HTML) || isKind(node, TAG_P) ||
        isKind(node, TAG_TITLE))
      return false;
  }
  if (hasModelBits(node, MODEL_FIELD | MODEL_OBJECT)) return true;
  if (isKind(node, TAG_MAP)) return true;
  return !hasModelBits(node, MODEL_INLINE) && node->firstChild != nullptr;
}

uint32_t attributeIndent(Document* doc, const DocNode* node) {
  if (!node->tagName) return indentSpaces(doc);
  const DocNode* parent = node->parent ? node->parent : node;
  if (!hasModelBits(node, MODEL_INLINE) || !indentsContent(doc, parent))
    return static_cast<uint32_t>(strLength(node->tagName)) + 2;
  const DocNode* block = nearestNonInlineAncestor(node);
  if (block && block->tagName) return static_cast<uint32_t>(strLength(block->tagName)) + 2;
  return indentSpaces(doc);
}

namespace {

enum SpaceState : int32_t {
  SPACE_NO = 0,
  SPACE_YES = 1,
  SPACE_AT_BLOCK = 2,  // only first children up to a non-inline parent: no for empty elements
};

int32_t previousSiblingState(const Document* doc, const DocNode* prev) {
  // A comment the source ended a line after is printed with that line end:
  // white space stands after it as after a space.
  if (prev->kind == NODE_COMMENT && prev->breakAfter) return SPACE_YES;
  if (prev->kind != NODE_TEXT) return isKind(prev, TAG_BR) ? SPACE_YES : SPACE_NO;
  if (!doc->scanner || prev->textEnd <= prev->textStart) return SPACE_NO;
  // The last character, found by stepping back over continuation bytes.
  const auto* text = reinterpret_cast<const unsigned char*>(doc->scanner->textBuffer);
  uint32_t i = prev->textEnd - 1;
  while (i > prev->textStart && (text[i] & 0xC0) == 0x80) --i;
  uint32_t c = text[i];
  if (c > 127) decodeUtf8Char(text + i, &c);
  return (c == ' ' || c == '\n') ? SPACE_YES : SPACE_NO;
}

int32_t climbSpaceState(Document* doc, const DocNode* node) {
  PrintState& ps = doc->printer;
  int32_t state = SPACE_YES;
  const DocNode* start = node;
  while (node) {
    if (ps.spaceMemoOn && node == ps.spaceMemoNode && node != start) {
      state = ps.spaceMemoState;
      break;
    }
    if (!hasModelBits(node, MODEL_INLINE)) {
      state = SPACE_YES;
      break;
    }
    if (node->prev) {
      state = previousSiblingState(doc, node->prev);
      break;
    }
    if (node->parent && !hasModelBits(node->parent, MODEL_INLINE)) {
      state = SPACE_AT_BLOCK;
      break;
    }
    node = node->parent;
  }
  if (ps.spaceMemoOn) {
    ps.spaceMemoNode = start;
    ps.spaceMemoState = state;
  }
  return state;
}

}  // namespace

bool followsSpace(Document* doc, const DocNode* node) {
  const int32_t state = climbSpaceState(doc, node);
  if (state == SPACE_AT_BLOCK) return !hasModelBits(node, MODEL_EMPTY);
  return state == SPACE_YES;
}

namespace {

// The name as it will be printed, for telling repeated names apart.
std::string printedName(const Document* doc, const char* name) {
  std::string printed = name;
  if (opt(doc, OPT_UPPERCASE_ATTRIBUTES) && !keepsCase(doc, name))
    for (char& c : printed)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return printed;
}

bool isNamespaceUri(const char* value, const char* uri) {
  return value && std::strcmp(value, uri) == 0;
}

// Attributes XML takes: names it can read, each once, declarations that
// bind a prefix to a namespace; server-side code among them cannot stand.
bool xmlAttributeAllowed(const NodeAttr* attr) {
  const char* name = attr->attrName;
  if (!isXmlQualifiedName(name)) return false;
  const char* xmlUri = "http://www.w3.org/XML/1998/namespace";
  const char* xmlnsUri = "http://www.w3.org/2000/xmlns/";
  if (std::strcmp(name, "xmlns") == 0)
    return !isNamespaceUri(attr->value, xmlUri) && !isNamespaceUri(attr->value, xmlnsUri);
  if (std::strncmp(name, "xmlns:", 6) == 0) {
    const char* prefix = name + 6;
    if (!attr->value || !attr->value[0]) return false;
    if (std::strcmp(prefix, "xmlns") == 0) return false;
    if (std::strcmp(prefix, "xml") == 0) return isNamespaceUri(attr->value, xmlUri);
    return !isNamespaceUri(attr->value, xmlUri) && !isNamespaceUri(attr->value, xmlnsUri);
  }
  return true;
}

}  // namespace

void emitXmlAttributes(Document* doc, uint32_t indent, DocNode* node) {
  PrintState& ps = doc->printer;
  std::unordered_set<std::string> printed;
  bool anyPrinted = false;
  for (NodeAttr* attr = node->attrList; attr; attr = attr->next) {
    if (!attr->attrName || !xmlAttributeAllowed(attr) || !outputCarriesName(doc, attr->attrName))
      continue;
    if (!printed.insert(printedName(doc, attr->attrName)).second) continue;
    emitAttribute(doc, indent, node, attr);
    anyPrinted = true;
  }
  if (node != ps.rootElement) return;
  for (const auto& [name, uri] : ps.namespaceDeclarations) {
    if (!printed.insert(name).second) continue;
    NodeAttr declaration;
    declaration.attrName = const_cast<char*>(name.c_str());
    declaration.value = const_cast<char*>(uri.c_str());
    declaration.quoteChar = '"';
    // Not the first of the list: a break may come before it.
    if (!anyPrinted && !node->attrList) {
      lineAppend(doc, ' ');
      appendName(doc, name.c_str(), OPT_UPPERCASE_ATTRIBUTES);  // a prefix may be non-ASCII
      emitAttrValue(doc, indent, declaration.value, '"', false, false);
    } else {
      emitAttribute(doc, indent, node, &declaration);
    }
    anyPrinted = true;
  }
}

void emitStartTag(Document* doc, uint32_t mode, uint32_t indent, DocNode* node) {
  PrintState& ps = doc->printer;
  lineAppend(doc, '<');
  if (node->kind == NODE_END) lineAppend(doc, '/');
  appendName(doc, node->tagName, OPT_UPPERCASE_TAGS);
  emitAttributes(doc, indent, node);
  const bool xhtml = opt(doc, OPT_OUTPUT_XHTML);
  // A foreign root closes itself in HTML too: there the slash is honoured.
  if (((opt(doc, OPT_OUTPUT_XML) || xhtml) &&
       (node->kind == NODE_STARTEND || hasModelBits(node, MODEL_EMPTY))) ||
      (node->kind == NODE_STARTEND && isForeignRoot(node)))
    appendAscii(doc, " /");
  lineAppend(doc, '>');

  // A known empty element written <x/> prints as <x>, so it wraps as that
  // tag does: a second pass over the output then lays it out the same way.
  if ((node->kind == NODE_STARTEND && !xhtml && !hasModelBits(node, MODEL_EMPTY)) ||
      (mode & PM_PRE))
    return;
  wrapIfFull(doc, indent);
  const bool br = isKind(node, TAG_BR);
  if (indent + linePoints(ps) < static_cast<uint32_t>(optionGetInt(doc, OPT_WRAP))) {
    if (!(mode & PM_NO_WRAP) && !(hasModelBits(node, MODEL_INLINE) && !br) &&
        followsSpace(doc, node))
      ps.breakAt = ps.length;  // a break right after the tag
  } else if ((mode & PM_NO_WRAP) || br || followsSpace(doc, node)) {
    // A full line is only written after a tag when that adds no white space
    // the source did not have.
    endLineIfAny(doc, indent);
  }
}

void emitEndTag(Document* doc, DocNode* node) {
  appendAscii(doc, "</");
  appendName(doc, node->tagName, OPT_UPPERCASE_TAGS);
  lineAppend(doc, '>');
}

void emitAttributes(Document* doc, uint32_t indent, DocNode* node) {
  if (opt(doc, OPT_OUTPUT_XML) && opt(doc, OPT_ADD_XML_SPACE) &&
      !findAttributeByName(node, "xml:space") && isXmlPreserve(doc, node))
    createAttribute(doc, node, "xml:space", "preserve");  // stays in the tree
  if (doc->printer.xmlOutput) return emitXmlAttributes(doc, indent, node);
  for (NodeAttr* attr = node->attrList; attr; attr = attr->next) {
    if (attr->attrName) {
      emitAttribute(doc, indent, node, attr);
    } else if (attr->aspBlock) {
      lineAppend(doc, ' ');
      emitAsp(doc, indent, attr->aspBlock);
    } else if (attr->phpBlock) {
      lineAppend(doc, ' ');
      emitPhp(doc, indent, attr->phpBlock);
    }
  }
}

void emitAttribute(Document* doc, uint32_t indent, DocNode* node, NodeAttr* attr) {
  const bool indentAttributes = opt(doc, OPT_INDENT_ATTRIBUTES);
  const uint32_t extra = indentAttributes ? attributeIndent(doc, node) : 0;
  const bool first = attr == node->attrList;
  const bool xml = opt(doc, OPT_OUTPUT_XML);
  const bool xhtml = opt(doc, OPT_OUTPUT_XHTML);
  const AttrDef* def = attr->attrDef;
  const bool script = def && def->checker == checkScriptValue;
  bool wrappable = false;

  if (indentAttributes && (node->kind == NODE_START || node->kind == NODE_STARTEND) && !first) {
    indent += extra;
    endLineIfAny(doc, indent);
  }
  wrapIfFull(doc, indent);
  if (!xml && !xhtml && def) {
    if (script)
      wrappable = opt(doc, OPT_WRAP_SCRIPT_LITERALS);
    else if (def->id != ATTR_CONTENT && def->id != ATTR_VALUE && def->id != ATTR_ALT)
      wrappable = opt(doc, OPT_WRAP_ATTRIBUTES);
  }
  if (!first && !noteBreak(doc, indent)) {
    // A line that is still empty needs no line end of its own.
    if (doc->printer.length > 0)
      endLine(doc, indent + extra);
    else
      doc->printer.records[0].width = static_cast<int32_t>(indent + extra);
  } else if (doc->printer.length > 0) {
    lineAppend(doc, ' ');
  }

  appendName(doc, attr->attrName, OPT_UPPERCASE_ATTRIBUTES);
  wrapIfFull(doc, indent);

  const uint32_t delimiter = static_cast<uint32_t>(attr->quoteChar);
  if (!attr->value) {
    const bool boolean = isBooleanAttribute(attr);
    const bool userDefined = !node->elemDef || hasModelBits(node, MODEL_USER_DEFINED);
    if (xml)
      emitAttrValue(doc, indent, boolean ? attr->attrName : "", delimiter, !wrappable, script);
    else if (!boolean && !userDefined)
      emitAttrValue(doc, indent, "", delimiter, wrappable, script);
    else
      noteBreak(doc, indent);  // the name stands alone
    return;
  }
  // An event handler's value is script: a break inside one of its string
  // literals must continue the literal, or the script would no longer parse.
  emitAttrValue(doc, indent, attr->value, delimiter, wrappable, script);
}

void emitComment(Document* doc, uint32_t indent, DocNode* node) {
  PrintState& ps = doc->printer;
  noteBreak(doc, indent);
  appendAscii(doc, "<!--");
  if (ps.xmlOutput) {
    ps.guard = 1;
    ps.guardLast = ps.guardBeforeLast = 0;
  }
  emitText(doc, PM_COMMENT, 0, node);
  if (ps.guard == 1 && ps.guardLast == '-') lineAppend(doc, KEPT_SPACE);
  ps.guard = 0;
  appendAscii(doc, "--");
  lineAppend(doc, '>');
  if (node->breakAfter && node->next) endLine(doc, indent);
}

void emitDoctype(Document* doc, uint32_t indent, DocNode* node) {
  PrintState& ps = doc->printer;
  const NodeAttr* publicId = findAttributeByName(node, "PUBLIC");
  const NodeAttr* systemId = findAttributeByName(node, "SYSTEM");
  const char* rootName = node->tagName;
  NodeAttr knownSystem;  // the system identifier that goes with a known public one
  bool subset = node->firstChild != nullptr;
  std::string subsetText;  // in XML output: what of the subset is printed
  bool filtered = false;
  bool entityDropped = false;  // an entity declaration is not among what is printed
  if (ps.xmlOutput) {
    // XML takes one doctype, before the root element.
    if (node->parent != &doc->root) return;
    for (const DocNode* p = node->prev; p; p = p->prev)
      if (p->kind == NODE_DOCTYPE || p->kind == NODE_START || p->kind == NODE_STARTEND) return;
    // XML wants a root name, a public identifier only together with a
    // system identifier, literals it can quote and a subset it can read.
    if (!isXmlQualifiedName(rootName))
      rootName = ps.rootElement ? ps.rootElement->tagName : nullptr;
    if (!isXmlQualifiedName(rootName)) return;
    if (hasValue(systemId) && std::strchr(systemId->value, '"') &&
        std::strchr(systemId->value, '\''))
      systemId = nullptr;
    if (hasValue(publicId) && !isPublicIdText(publicId->value)) publicId = nullptr;
    if (hasValue(publicId) && !hasValue(systemId)) {
      const char* known = systemIdOfVersion(versionOfPublicId(publicId->value));
      if (known) {
        knownSystem.attrName = const_cast<char*>("SYSTEM");
        knownSystem.value = const_cast<char*>(known);
        knownSystem.quoteChar = '"';
        systemId = &knownSystem;
      } else {
        publicId = nullptr;
      }
    }
    if (subset) {
      subsetText = internalSubsetFor(doc, node, &entityDropped);
      // Blanks before the "]" are not read back; they are left out here too.
      while (!subsetText.empty() && (subsetText.back() == ' ' || subsetText.back() == '\n' ||
                                     subsetText.back() == '\t' || subsetText.back() == '\r'))
        subsetText.pop_back();
      subset = false;
      for (char c : subsetText)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') subset = true;
      filtered = true;
    }
  }
  noteBreak(doc, indent);
  endLineIfAny(doc, indent);
  appendAscii(doc, "<!DOCTYPE ");
  noteBreak(doc, indent);
  appendUtf8(doc, rootName, false);
  if (hasValue(publicId)) {
    appendAscii(doc, " PUBLIC ");
    appendQuoted(doc, publicId);
    if (hasValue(systemId)) {
      // Line the system identifier's closing quote up under the end of the
      // public identifier when that takes only a little indentation.
      const uint32_t n = static_cast<uint32_t>(strLength(systemId->value));
      uint32_t i = linePoints(ps) - (n + 2) - 1;
      uint32_t spaces = indentSpaces(doc);
      if (spaces == 0) spaces = 2;
      if (!(i > 0 && n + 2 + i < static_cast<uint32_t>(optionGetInt(doc, OPT_WRAP)) &&
            i <= 2 * spaces))
        i = 0;
      endLineIfAny(doc, i);
    }
  } else if (hasValue(systemId)) {
    appendAscii(doc, " SYSTEM ");
  }
  if (hasValue(systemId)) appendQuoted(doc, systemId);
  if (subset) {
    endLineIfAny(doc, indent);
    lineAppend(doc, '[');
    if (filtered)
      appendRawText(doc, subsetText, true);
    else
      emitText(doc, PM_RAW, 0, node->firstChild);
    lineAppend(doc, ']');
    // References kept as written stay references while every entity
    // declaration of the subset is printed.
    ps.keptReferences = !entityDropped;
  }
  noteBreak(doc, 0);
  lineAppend(doc, '>');
  endLineIfAny(doc, indent);
}

namespace {

void emitProcInsAt(Document* doc, uint32_t indent, DocNode* node, bool ownLine);

}  // namespace

void emitProcIns(Document* doc, uint32_t indent, DocNode* node) {
  emitProcInsAt(doc, indent, node, true);
}

// Inside preserved content nothing is added around the instruction.
void emitProcInsInPlace(Document* doc, uint32_t indent, DocNode* node) {
  emitProcInsAt(doc, indent, node, false);
}

namespace {

void emitProcInsAt(Document* doc, uint32_t indent, DocNode* node, bool ownLine) {
  PrintState& ps = doc->printer;
  // A target the output encoding cannot write would lose its characters
  // (and "xml" followed by such ones would read back as a declaration).
  if ((ps.xmlOutput && !xmlTargetAllowed(node->tagName)) || !outputCarriesName(doc, node->tagName))
    return;
  noteBreak(doc, indent);
  appendAscii(doc, "<?");
  appendUtf8(doc, node->tagName, false);
  if (ps.xmlOutput) {
    // The target ends at white space; the text must not end the instruction.
    if (doc->scanner && node->textStart < node->textEnd && node->textEnd <= doc->scanner->length) {
      const char first = doc->scanner->textBuffer[node->textStart];
      if (first != ' ' && first != '\t' && first != '\n' && first != '\r') lineAppend(doc, ' ');
    }
    ps.guard = 3;
    ps.guardLast = ps.guardBeforeLast = 0;
  }
  // Its lines go as written, as a comment's do: an indent added to them
  // would be its text the next time, one more level each pass.
  emitText(doc, PM_RAW, 0, node);
  if (ps.guard == 3 && ps.guardLast == '?') lineAppend(doc, KEPT_SPACE);
  ps.guard = 0;
  if (opt(doc, OPT_OUTPUT_XML) || opt(doc, OPT_OUTPUT_XHTML) || node->closed) lineAppend(doc, '?');
  lineAppend(doc, '>');
  if (ownLine) endLineIfAny(doc, indent);
}

}  // namespace

void emitXmlDecl(Document* doc, uint32_t indent, DocNode* node) {
  // XML allows the declaration only at the very start.
  if (doc->printer.xmlOutput && (node->parent != &doc->root || node->prev)) return;
  noteBreak(doc, indent);
  const uint32_t savedWrap = suspendWrapping(doc);
  const bool savedUpper = opt(doc, OPT_UPPERCASE_ATTRIBUTES);
  optionSetBool(doc, OPT_UPPERCASE_ATTRIBUTES, false);
  appendAscii(doc, "<?xml");
  NodeAttr* version = findAttributeById(node, ATTR_VERSION);
  NodeAttr* encoding = findAttributeById(node, ATTR_ENCODING);
  NodeAttr* standalone = findAttributeByName(node, "standalone");
  NodeAttr defaultVersion;
  if (doc->printer.xmlOutput) {
    // A declaration XML readers take: a version of the form 1.n, an
    // encoding name, standalone yes or no.
    if (!version || !isXmlVersion(version->value)) {
      defaultVersion.attrName = const_cast<char*>("version");
      defaultVersion.value = const_cast<char*>("1.0");
      defaultVersion.quoteChar = '"';
      version = &defaultVersion;
    }
    // The save names the encoding written; a name no reader takes goes.
    if (encoding && !isEncodingName(encoding->value)) encoding = nullptr;
    if (standalone && (!standalone->value || (std::strcmp(standalone->value, "yes") != 0 &&
                                              std::strcmp(standalone->value, "no") != 0)))
      standalone = nullptr;
  }
  if (version) emitAttribute(doc, indent, node, version);
  if (encoding) emitAttribute(doc, indent, node, encoding);
  if (standalone) emitAttribute(doc, indent, node, standalone);
  optionSetBool(doc, OPT_UPPERCASE_ATTRIBUTES, savedUpper);
  const bool sourceHadMark = doc->scanner && node->textEnd > 0 &&
                             node->textEnd <= doc->scanner->length &&
                             doc->scanner->textBuffer[node->textEnd - 1] == '?';
  if (!sourceHadMark) lineAppend(doc, '?');
  lineAppend(doc, '>');
  resumeWrapping(doc, savedWrap);
  endLine(doc, indent);
}

// Server-side code and marked sections are no XML: in XML output they are
// kept as comments holding the same text.
void emitAsComment(Document* doc, uint32_t indent, DocNode* node, const char* open,
                   const char* closeText) {
  PrintState& ps = doc->printer;
  // Printed as the comment the next pass reads it as: the same break before
  // it, and its lines as written.
  noteBreak(doc, indent);
  appendAscii(doc, "<!--");
  appendAscii(doc, open);
  ps.guard = 1;
  ps.guardLast = open[0] ? static_cast<uint32_t>(open[std::strlen(open) - 1]) : 0;
  emitText(doc, PM_COMMENT, 0, node);
  for (const char* c = closeText; *c; ++c) appendGuardedChar(doc, static_cast<uint32_t>(*c));
  if (ps.guardLast == '-') lineAppend(doc, KEPT_SPACE);
  ps.guard = 0;
  appendAscii(doc, "-->");
}

void emitAsp(Document* doc, uint32_t indent, DocNode* node) {
  if (doc->printer.xmlOutput) return emitAsComment(doc, indent, node, "%", "%");
  const bool wrapAsp = opt(doc, OPT_WRAP_ASP);
  emitWrappedBlock(doc, indent, node, "<%", "%>", wrapAsp, !wrapAsp || !opt(doc, OPT_WRAP_JSTE));
}

void emitJste(Document* doc, uint32_t indent, DocNode* node) {
  if (doc->printer.xmlOutput) return emitAsComment(doc, indent, node, "#", "#");
  emitWrappedBlock(doc, indent, node, "<#", "#>", opt(doc, OPT_WRAP_JSTE), !opt(doc, OPT_WRAP_ASP));
}

void emitPhp(Document* doc, uint32_t indent, DocNode* node) {
  if (doc->printer.xmlOutput) return emitAsComment(doc, indent, node, "?", "?");
  const bool wrapPhp = opt(doc, OPT_WRAP_PHP);
  // The text never holds "?>", but a character the encoding cannot carry
  // becomes "?", and before a ">" that would end the code early.
  PrintState& ps = doc->printer;
  ps.guard = 3;
  ps.guardLast = ps.guardBeforeLast = 0;
  emitWrappedBlock(doc, indent, node, "<?", "?>", wrapPhp, !wrapPhp);
  ps.guard = 0;
}

void emitSection(Document* doc, uint32_t indent, DocNode* node) {
  if (doc->printer.xmlOutput) return emitAsComment(doc, indent, node, "[", "]");
  const bool wrapSections = opt(doc, OPT_WRAP_SECTIONS);
  emitWrappedBlock(doc, indent, node, "<![", "]>", wrapSections, !wrapSections);
}

void emitCdata(Document* doc, uint32_t indent, DocNode* node) {
  if (!opt(doc, OPT_INDENT_CDATA)) indent = 0;
  endLineIfAny(doc, indent);
  const uint32_t saved = suspendWrapping(doc);
  appendAscii(doc, "<![CDATA[");
  PrintState& ps = doc->printer;
  if (ps.xmlOutput) {
    ps.guard = 2;
    ps.guardLast = ps.guardBeforeLast = 0;
  }
  emitText(doc, PM_COMMENT, indent, node);
  ps.guard = 0;
  appendAscii(doc, "]]>");
  endLineIfAny(doc, indent);
  resumeWrapping(doc, saved);
}
}  // namespace vemo::engine
