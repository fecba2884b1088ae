// Laying out the tree: which node gets its own line, how far each line is
// indented, where a line may break, and how every kind of node is written.
//
// The walk keeps an explicit stack of open elements instead of recursing, so
// the depth of the document never reaches the machine stack. Each open
// element is a Frame: its layout says what happens when it opens, before each
// child, and when it closes; leaves (text, comments, empty elements and the
// like) are written at once.

#include "lexer/tree.h"

#include <vector>

#include "config/options.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "dict/html5.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "parser/parser.h"
#include "print/print.h"
#include "print/print_internal.h"
#include "util/str.h"

namespace {

enum Layout : uint8_t {
  LAYOUT_ROOT,    // the document root: children only
  LAYOUT_PRE,     // preformatted elements and textarea
  LAYOUT_SCRIPT,  // script and style, at column 0
  LAYOUT_INLINE,  // inline elements
  LAYOUT_NOBR,    // nobr under clean: children only, no tags
  LAYOUT_BLOCK,   // everything else in markup output
  LAYOUT_XML,     // elements in plain XML output
};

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

bool withinHead(const DocNode* node) {
  for (; node; node = node->parent)
    if (isKind(node, TAG_HEAD)) return true;
  return false;
}

void appendName(Document* doc, const char* name, OptionId upperOption) {
  appendUtf8(doc, name, opt(doc, upperOption));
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
    if (!node) return;
    switch (node->kind) {
      case NODE_TEXT:
        emitText(doc_, mode, indent, node);
        return;
      case NODE_COMMENT:
        if (xml) endLineIfAny(doc_, indent);
        emitComment(doc_, indent, node);
        return;
      case NODE_ROOT:
        push(LAYOUT_ROOT, node, mode, indent, xml);
        return;
      case NODE_DOCTYPE:
        emitDoctype(doc_, indent, node);
        return;
      case NODE_PROCINS:
        emitProcIns(doc_, indent, node);
        return;
      case NODE_XMLDECL:
        emitXmlDecl(doc_, indent, node);
        return;
      case NODE_CDATA:
        emitCdata(doc_, indent, node);
        return;
      case NODE_SECTION:
        emitSection(doc_, indent, node);
        return;
      case NODE_ASP:
        emitAsp(doc_, indent, node);
        return;
      case NODE_JSTE:
        emitJste(doc_, indent, node);
        return;
      case NODE_PHP:
        emitPhp(doc_, indent, node);
        return;
      default:
        if (xml)
          visitXmlElement(mode, indent, node);
        else
          visitElement(mode, indent, node);
        return;
    }
  }

  void visitElement(uint32_t mode, uint32_t indent, DocNode* node) {
    const bool xhtml = opt(doc_, OPT_OUTPUT_XHTML);
    if (hasModelBits(node, MODEL_EMPTY) || (node->kind == NODE_STARTEND && !xhtml)) {
      emitEmptyElement(doc_, mode, indent, node);
      return;
    }
    // In XHTML a non-empty element written as an empty-element tag gets its
    // end tag; the change stays in the tree.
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
    endLineIfAny(doc_, indent);
    if (opt(doc_, OPT_VERTICAL_SPACE) && node->parent && !isFirstChild(node)) endLine(doc_, indent);
    emitStartTag(doc_, mode, indent, node);
    endLine(doc_, 0);
    Frame& f = push(LAYOUT_PRE, node, mode, indent, false);
    f.childMode = mode | PM_PRE | PM_NO_WRAP;
    f.childIndent = 0;
  }

  void closePre(const Frame& f) {
    endLineIfAny(doc_, 0);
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
    const bool inner = indentsContent(doc_, node);
    if (inner) endLineIfAny(doc_, indent + indentSpaces(doc_));
    Frame& f = push(LAYOUT_INLINE, node, mode, indent, false);
    f.indentsInner = inner;
    if (inner) f.childIndent = indent + indentSpaces(doc_);
  }

  void closeInline(const Frame& f) {
    if (f.indentsInner) endLineIfAny(doc_, f.indent);
    emitEndTag(doc_, f.node);
  }

  void openBlock(uint32_t mode, uint32_t indent, DocNode* node) {
    const int indentOption = optionGetInt(doc_, OPT_INDENT);
    const bool smart = indentOption == AUTOBOOL_AUTO;
    const bool hideEnd = opt(doc_, OPT_HIDE_ENDTAGS);
    const bool spaced = opt(doc_, OPT_VERTICAL_SPACE);
    const bool inner = indentsContent(doc_, node);
    const uint32_t contentIndent = inner ? indent + indentSpaces(doc_) : indent;

    if (spaced && node->parent && !isFirstChild(node) && !isKind(node, TAG_HTML))
      endLine(doc_, indent);
    endLineIfAny(doc_, indent);
    if (smart && node->prev) endLine(doc_, indent);

    const bool startOmitted =
        hideEnd && hasModelBits(node, MODEL_OPTIONAL_START) && node->attrList == nullptr;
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
    if (child->prev && child->prev->kind == NODE_TEXT &&
        optionGetInt(doc_, OPT_INDENT) == AUTOBOOL_NO && child->elemDef &&
        !hasModelBits(child, MODEL_INLINE))
      endLine(doc_, f.childIndent);
  }

  void closeBlock(const Frame& f) {
    DocNode* node = f.node;
    const bool indentOn = optionGetInt(doc_, OPT_INDENT) != AUTOBOOL_NO;
    const bool hideEnd = opt(doc_, OPT_HIDE_ENDTAGS);
    const bool spaced = opt(doc_, OPT_VERTICAL_SPACE);
    const bool endOmitted = hideEnd && hasModelBits(node, MODEL_OPTIONAL_END);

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
    if (hasModelBits(node, MODEL_EMPTY) ||
        (node->kind == NODE_STARTEND && !opt(doc_, OPT_OUTPUT_XHTML))) {
      endLineIfAny(doc_, indent);
      emitStartTag(doc_, mode, indent, node);
      return;
    }
    bool mixed = hasTextChild(node);
    endLineIfAny(doc_, indent);
    uint32_t contentIndent;
    if (isXmlPreserve(doc_, node)) {
      indent = 0;
      contentIndent = 0;
      mixed = false;
    } else {
      contentIndent = mixed ? indent : indent + indentSpaces(doc_);
    }
    emitStartTag(doc_, mode, indent, node);
    if (!mixed && node->firstChild) endLine(doc_, contentIndent);
    Frame& f = push(LAYOUT_XML, node, mode, indent, true);
    f.childIndent = contentIndent;
    f.mixed = mixed;
  }

  void closeXml(const Frame& f) {
    if (!f.mixed && f.node->firstChild) endLineIfAny(doc_, f.indent);
    emitEndTag(doc_, f.node);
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

bool hasValue(const NodeAttr* attr) {
  return attr && attr->value && attr->value[0] != 0;
}

uint32_t quoteOf(const NodeAttr* attr) {
  return attr->quoteChar != 0 ? static_cast<uint32_t>(attr->quoteChar) : '"';
}

void appendQuoted(Document* doc, const NodeAttr* attr) {
  lineAppend(doc, quoteOf(attr));
  appendUtf8(doc, attr->value, false);
  lineAppend(doc, quoteOf(attr));
}

}  // namespace

void emitTree(Document* doc, uint32_t mode, uint32_t indent, DocNode* node) {
  TreePrinter(doc).run(mode, indent, node, false);
}

void emitXmlTree(Document* doc, uint32_t mode, uint32_t indent, DocNode* node) {
  TreePrinter(doc).run(mode, indent, node, true);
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

  if ((node->kind == NODE_STARTEND && !xhtml) || (mode & PM_PRE)) return;
  wrapIfFull(doc, indent);
  const bool br = isKind(node, TAG_BR);
  if (indent + ps.length < static_cast<uint32_t>(optionGetInt(doc, OPT_WRAP))) {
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
  if (!first && !noteBreak(doc, indent))
    endLine(doc, indent + extra);
  else if (doc->printer.length > 0)
    lineAppend(doc, ' ');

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
  noteBreak(doc, indent);
  appendAscii(doc, "<!--");
  emitText(doc, PM_COMMENT, 0, node);
  appendAscii(doc, "--");
  lineAppend(doc, '>');
  if (node->breakAfter && node->next) endLine(doc, indent);
}

void emitDoctype(Document* doc, uint32_t indent, DocNode* node) {
  PrintState& ps = doc->printer;
  const NodeAttr* publicId = findAttributeByName(node, "PUBLIC");
  const NodeAttr* systemId = findAttributeByName(node, "SYSTEM");
  noteBreak(doc, indent);
  endLineIfAny(doc, indent);
  appendAscii(doc, "<!DOCTYPE ");
  noteBreak(doc, indent);
  appendUtf8(doc, node->tagName, false);
  if (hasValue(publicId)) {
    appendAscii(doc, " PUBLIC ");
    appendQuoted(doc, publicId);
    if (hasValue(systemId)) {
      // Line the system identifier's closing quote up under the end of the
      // public identifier when that takes only a little indentation.
      const uint32_t n = static_cast<uint32_t>(strLength(systemId->value));
      uint32_t i = ps.length - (n + 2) - 1;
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
  if (node->firstChild) {
    endLineIfAny(doc, indent);
    lineAppend(doc, '[');
    emitText(doc, PM_RAW, 0, node->firstChild);
    lineAppend(doc, ']');
  }
  noteBreak(doc, 0);
  lineAppend(doc, '>');
  endLineIfAny(doc, indent);
}

void emitProcIns(Document* doc, uint32_t indent, DocNode* node) {
  noteBreak(doc, indent);
  appendAscii(doc, "<?");
  appendUtf8(doc, node->tagName, false);
  emitText(doc, PM_RAW, indent, node);
  if (opt(doc, OPT_OUTPUT_XML) || opt(doc, OPT_OUTPUT_XHTML) || node->closed) lineAppend(doc, '?');
  lineAppend(doc, '>');
  endLineIfAny(doc, indent);
}

void emitXmlDecl(Document* doc, uint32_t indent, DocNode* node) {
  noteBreak(doc, indent);
  const uint32_t savedWrap = suspendWrapping(doc);
  const bool savedUpper = opt(doc, OPT_UPPERCASE_ATTRIBUTES);
  optionSetBool(doc, OPT_UPPERCASE_ATTRIBUTES, false);
  appendAscii(doc, "<?xml");
  if (NodeAttr* a = findAttributeById(node, ATTR_VERSION)) emitAttribute(doc, indent, node, a);
  if (NodeAttr* a = findAttributeById(node, ATTR_ENCODING)) emitAttribute(doc, indent, node, a);
  if (NodeAttr* a = findAttributeByName(node, "standalone")) emitAttribute(doc, indent, node, a);
  optionSetBool(doc, OPT_UPPERCASE_ATTRIBUTES, savedUpper);
  const bool sourceHadMark = doc->scanner && node->textEnd > 0 &&
                             node->textEnd <= doc->scanner->length &&
                             doc->scanner->textBuffer[node->textEnd - 1] == '?';
  if (!sourceHadMark) lineAppend(doc, '?');
  lineAppend(doc, '>');
  resumeWrapping(doc, savedWrap);
  endLine(doc, indent);
}

void emitAsp(Document* doc, uint32_t indent, DocNode* node) {
  const bool wrapAsp = opt(doc, OPT_WRAP_ASP);
  emitWrappedBlock(doc, indent, node, "<%", "%>", wrapAsp, !wrapAsp || !opt(doc, OPT_WRAP_JSTE));
}

void emitJste(Document* doc, uint32_t indent, DocNode* node) {
  emitWrappedBlock(doc, indent, node, "<#", "#>", opt(doc, OPT_WRAP_JSTE), !opt(doc, OPT_WRAP_ASP));
}

void emitPhp(Document* doc, uint32_t indent, DocNode* node) {
  const bool wrapPhp = opt(doc, OPT_WRAP_PHP);
  emitWrappedBlock(doc, indent, node, "<?", "?>", wrapPhp, !wrapPhp);
}

void emitSection(Document* doc, uint32_t indent, DocNode* node) {
  const bool wrapSections = opt(doc, OPT_WRAP_SECTIONS);
  emitWrappedBlock(doc, indent, node, "<![", "]>", wrapSections, !wrapSections);
}

void emitCdata(Document* doc, uint32_t indent, DocNode* node) {
  if (!opt(doc, OPT_INDENT_CDATA)) indent = 0;
  endLineIfAny(doc, indent);
  const uint32_t saved = suspendWrapping(doc);
  appendAscii(doc, "<![CDATA[");
  emitText(doc, PM_COMMENT, indent, node);
  appendAscii(doc, "]]>");
  endLineIfAny(doc, indent);
  resumeWrapping(doc, saved);
}
