// Word 2000 cleanup: strips the conditional sections, namespaced elements,
// generated classes and wrappers that Word writes into its HTML, and turns
// its list and preformatted paragraphs back into lists and pre.

#include <cstring>
#include <vector>

#include "clean/clean.h"
#include "config/options.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "parser/parser.h"
#include "util/chars.h"
#include "util/mem.h"
#include "util/steps.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

bool isElement(const DocNode* node) {
  return node && (node->kind == NODE_START || node->kind == NODE_STARTEND);
}

// Whether the node's text starts with `prefix` (exact).
bool textBegins(Document* doc, const DocNode* node, const char* prefix) {
  Scanner* scanner = doc->scanner;
  if (!scanner || node->textEnd > scanner->length || node->textEnd < node->textStart) return false;
  const size_t length = std::strlen(prefix);
  if (node->textEnd - node->textStart < length) return false;
  return std::memcmp(scanner->textBuffer + node->textStart, prefix, length) == 0;
}

const char* attrValue(const DocNode* node, int attrId) {
  NodeAttr* attr = findAttributeById(node, attrId);
  return attr ? attr->value : nullptr;
}

bool valueEquals(const char* value, const char* text) {
  return value && strCompareNoCase(value, text) == 0;
}

bool valueContains(const char* value, const char* text) {
  return value && strSearchNoCase(value, text) != nullptr;
}

bool hasXmlnsO(const DocNode* html) {
  for (const NodeAttr* a = html->attrList; a; a = a->next)
    if (a->attrName && std::strcmp(a->attrName, "xmlns:o") == 0) return true;
  return false;
}

bool isPreParagraph(const DocNode* node) {
  if (!nodeHasTagId(node, TAG_P)) return false;
  const char* style = attrValue(node, ATTR_STYLE);
  return valueContains(style, "margin-top: 0") && valueContains(style, "margin-bottom: 0");
}

bool insideCell(const DocNode* node) {
  for (; node; node = node->parent)
    if (nodeHasTagId(node, TAG_TD)) return true;
  return false;
}

// The element's children take its place; the element goes. Answers its
// former next sibling.
DocNode* liftOut(Document* doc, DocNode* element) {
  DocNode* following = element->next;
  DocNode* ignored = nullptr;
  discardContainer(doc, element, &ignored);
  return following;
}

}  // namespace

bool isWord2000(Document* doc) {
  if (!doc) return false;
  DocNode* html = locateHtml(doc);
  if (html && hasXmlnsO(html)) return true;
  DocNode* head = locateHead(doc);
  if (!head) return false;
  for (DocNode* child = head->firstChild; child; child = child->next) {
    if (!nodeHasTagId(child, TAG_META)) continue;
    if (valueEquals(attrValue(child, ATTR_NAME), "generator") &&
        valueContains(attrValue(child, ATTR_CONTENT), "Microsoft"))
      return true;
  }
  return false;
}

DocNode* pruneConditionalSection(Document* doc, DocNode* node) {
  // Nested sections are matched with a depth count rather than recursion.
  int depth = 1;
  for (;;) {
    if (textBegins(doc, node, "if !supportEmptyParas") && insideCell(node)) {
      DocNode* space = makeNode(doc);
      if (Scanner* scanner = doc->scanner) {
        space->textStart = scanner->length;
        appendChar(scanner, NO_BREAK_SPACE);
        space->textEnd = scanner->length;
      }
      insertSiblingBefore(node, space);
    }
    node = dropElement(doc, node);
    if (!node) return nullptr;
    while (node->kind == NODE_SECTION) {
      if (textBegins(doc, node, "if")) {
        ++depth;
        break;
      }
      if (!textBegins(doc, node, "endif")) break;
      node = dropElement(doc, node);
      if (--depth == 0) return node;
      if (!node) return nullptr;
    }
  }
}

void dropWordSections(Document* doc, DocNode* node) {
  if (!node) return;
  const DocNode* stop = node->parent;
  while (node) {
    if (node->kind == NODE_SECTION) {
      DocNode* parent = node->parent;
      DocNode* next = nullptr;
      if (textBegins(doc, node, "if") && !textBegins(doc, node, "if !vml"))
        next = pruneConditionalSection(doc, node);
      else
        next = dropElement(doc, node);
      node = nextAfterRemoval(next, parent, stop);
      continue;
    }
    node = nextInDocumentOrder(node, stop);
  }
}

namespace {

// An attribute the cleanup drops from every element it keeps.
bool isWordAttribute(const DocNode* element, const NodeAttr* attr) {
  const bool cell = nodeHasTagId(element, TAG_TD) || nodeHasTagId(element, TAG_TR) ||
                    nodeHasTagId(element, TAG_TH);
  const int id = attr->attrDef ? attr->attrDef->id : -1;
  if (id == ATTR_CLASS)
    return !(valueEquals(attr->value, "Code") ||
             !(attr->value && std::strncmp(attr->value, "Mso", 3) == 0));
  if (id == ATTR_STYLE || id == ATTR_LANG) return true;
  if (cell && (id == ATTR_HEIGHT || id == ATTR_WIDTH)) return true;
  return attr->attrName && std::strncmp(attr->attrName, "x:", 2) == 0;
}

// Whether an element the cleanup would lift out carries attributes that
// would be lost with it (an id, a title, ...): such an element stays.
bool keepsOwnAttributes(const DocNode* element) {
  if (element->implicit && !formerDefOf(element)) return false;
  for (const NodeAttr* attr = element->attrList; attr; attr = attr->next) {
    if (isWordAttribute(element, attr)) continue;
    if (nodeHasTagId(element, TAG_FONT) && isFontPresentation(attr)) continue;
    if (attr->attrDef && attr->attrDef->id == ATTR_CLASS) continue;  // Word's own classes
    return true;
  }
  return false;
}

}  // namespace

void purgeWordAttributes(Document* doc, DocNode* element) {
  NodeAttr* attr = element->attrList;
  while (attr) {
    NodeAttr* next = attr->next;
    if (isWordAttribute(element, attr)) deleteAttribute(doc, element, attr);
    attr = next;
  }
}

bool isBlankBlock(Document* doc, DocNode* element) {
  DocNode* child = element->firstChild;
  if (!child || child->next || child->kind != NODE_TEXT || !doc->scanner) return false;
  const char* text = doc->scanner->textBuffer + child->textStart;
  const uint32_t length = child->textEnd - child->textStart;
  return (length == 1 && text[0] == ' ') || (length == sizeof NO_BREAK_SPACE_UTF8 - 1 &&
                                             std::memcmp(text, NO_BREAK_SPACE_UTF8, length) == 0);
}

DocNode* unwrapElement(Document* doc, DocNode* element) {
  cleanWord2000(doc, element->firstChild);
  return liftOut(doc, element);
}

namespace {

// A paragraph gathered into a pre gives way to its content; an id or the
// like goes to the pre, or, when the pre cannot take it, the paragraph
// stays inside it as a span.
void liftIntoPre(Document* doc, DocNode* paragraph, DocNode* pre) {
  if (keepsOwnAttributes(paragraph)) {
    purgeWordAttributes(doc, paragraph);
    if (!canMoveAttributes(paragraph, pre, isClassOrStyle)) {
      for (NodeAttr* attr = paragraph->attrList; attr;) {
        NodeAttr* following = attr->next;
        if (isClassOrStyle(attr)) deleteAttribute(doc, paragraph, attr);  // Word's paragraph style
        attr = following;
      }
      retagElement(paragraph, TAG_SPAN);
      return;
    }
    moveAttributes(doc, paragraph, pre, isClassOrStyle);
  }
  liftOut(doc, paragraph);
}

}  // namespace

namespace {

// The walk of cleanWord2000 keeps one frame per sibling chain being
// cleaned, so deep documents cost heap rather than stack; `resume` says
// where a frame goes on once the chain below it is done.
enum Resume {
  AT_NODE,            // apply the rules to `node`
  FROM_RULE3,         // apply the rules from the blank-block rule on
  PRE_CHILDREN_DONE,  // `node` is a new pre; gather following paragraphs
  PRE_UNWRAP_DONE,    // `aux` was cleaned inside the pre; lift it out
  UNWRAP_DONE,        // `aux` was cleaned; lift it out and go on after it
  ITEM_DONE,          // `aux` is a cleaned li; move it into the list
  CODE_DONE,          // `aux` is a cleaned Code paragraph in the pre
  FINAL_DONE,         // `node`'s children are done; go to its next sibling
};

struct Frame {
  DocNode* node;
  DocNode* list;  // the current list of this chain
  DocNode* aux;
  DocNode* lineEnd;
  int resume;
};

// One run of cleanWord2000, as its steps share it. Every step works on the
// top frame; a step that descends pushes a frame and ends at once, as the
// reference to the old top is no longer valid then.
struct WordWalk {
  Document* doc;
  bool bare;
  std::vector<Frame> stack;
};

// Cleans the chain from `first` before the current frame goes on.
void descend(WordWalk& w, DocNode* first, int resume) {
  w.stack.back().resume = resume;
  w.stack.push_back({first, nullptr, nullptr, nullptr, AT_NODE});
}

// The node's attributes and children are cleaned; then its next sibling.
StepOutcome finishNode(WordWalk& w) {
  Frame& f = w.stack.back();
  if (isElement(f.node)) purgeWordAttributes(w.doc, f.node);
  if (f.node->firstChild) {
    descend(w, f.node->firstChild, FINAL_DONE);
    return STEP_CONTINUE;
  }
  f.node = f.node->next;
  f.resume = AT_NODE;
  return STEP_CONTINUE;
}

// After a new pre: the preformatted paragraphs that follow join it.
StepOutcome gatherPreParagraphs(WordWalk& w) {
  Frame& f = w.stack.back();
  DocNode* pre = f.node;
  DocNode* next = pre->next;
  if (!next) {
    w.stack.pop_back();
    return STEP_CONTINUE;
  }
  if (isPreParagraph(next)) {
    detachNode(next);
    appendChild(pre, makeLineEndNode(w.doc));
    appendChild(pre, next);
    f.aux = next;
    descend(w, next->firstChild, PRE_UNWRAP_DONE);
    return STEP_CONTINUE;
  }
  f.node = next;
  f.resume = FROM_RULE3;
  return STEP_CONTINUE;
}

// A frame whose chain below is done goes on as its `resume` says.
StepOutcome wordResume(WordWalk& w) {
  Frame& f = w.stack.back();
  switch (f.resume) {
    case FINAL_DONE:
      f.node = f.node->next;
      f.resume = AT_NODE;
      return STEP_CONTINUE;
    case UNWRAP_DONE:
      f.node = liftOut(w.doc, f.aux);
      f.resume = AT_NODE;
      return STEP_CONTINUE;
    case ITEM_DONE:
      detachNode(f.aux);
      appendChild(f.list, f.aux);
      f.node = f.list;
      return finishNode(w);
    case CODE_DONE:
      liftIntoPre(w.doc, f.aux, f.list);
      appendChild(f.list, f.lineEnd);
      f.node = f.list;
      return finishNode(w);
    case PRE_UNWRAP_DONE:
      liftIntoPre(w.doc, f.aux, f.node);
      return gatherPreParagraphs(w);
    case PRE_CHILDREN_DONE:
      return gatherPreParagraphs(w);
    default:
      return STEP_NEXT;
  }
}

StepOutcome wordEndOfChain(WordWalk& w) {
  if (w.stack.back().node) return STEP_NEXT;
  w.stack.pop_back();
  return STEP_CONTINUE;
}

// On arriving at a node: an html element that is not Word's ends the
// cleanup (Word's loses its attributes), and a preformatted paragraph
// becomes a pre. A walk that comes back from the blank-block rule on skips
// them.
StepOutcome wordArrivalRules(WordWalk& w) {
  Frame& f = w.stack.back();
  DocNode* node = f.node;
  if (f.resume == AT_NODE) {
    if (nodeHasTagId(node, TAG_HTML)) {
      if (!hasXmlnsO(node) && !w.bare) {
        w.stack.pop_back();
        return STEP_CONTINUE;
      }
      releaseAttributeList(w.doc, node);
    } else if (isPreParagraph(node)) {
      renameElement(w.doc, node, TAG_PRE, false, true);
      purgeWordAttributes(w.doc, node);
      if (node->firstChild) {
        descend(w, node->firstChild, PRE_CHILDREN_DONE);
      } else {
        f.resume = PRE_CHILDREN_DONE;
      }
      return STEP_CONTINUE;
    }
  }
  f.resume = AT_NODE;
  return STEP_NEXT;
}

// A block holding a single space gives way to its content.
StepOutcome wordBlankBlock(WordWalk& w) {
  Frame& f = w.stack.back();
  DocNode* node = f.node;
  if (!(hasModelBits(node, MODEL_BLOCK) && isBlankBlock(w.doc, node) && !keepsOwnAttributes(node)))
    return STEP_NEXT;
  f.aux = node;
  descend(w, node->firstChild, UNWRAP_DONE);
  return STEP_CONTINUE;
}

StepOutcome wordDropStyleMetaComment(WordWalk& w) {
  Frame& f = w.stack.back();
  DocNode* node = f.node;
  if (!(nodeHasTagId(node, TAG_STYLE) || nodeHasTagId(node, TAG_META) ||
        node->kind == NODE_COMMENT))
    return STEP_NEXT;
  f.node = dropElement(w.doc, node);
  return STEP_CONTINUE;
}

// A span or font with nothing of its own to keep gives way to its content.
StepOutcome wordUnwrapSpanFont(WordWalk& w) {
  Frame& f = w.stack.back();
  DocNode* node = f.node;
  if (!((nodeHasTagId(node, TAG_SPAN) || nodeHasTagId(node, TAG_FONT)) &&
        !keepsOwnAttributes(node)))
    return STEP_NEXT;
  f.aux = node;
  if (node->firstChild) {
    descend(w, node->firstChild, UNWRAP_DONE);
  } else {
    f.node = liftOut(w.doc, node);
  }
  return STEP_CONTINUE;
}

StepOutcome wordDropFileList(WordWalk& w) {
  Frame& f = w.stack.back();
  DocNode* node = f.node;
  if (!(nodeHasTagId(node, TAG_LINK) && valueEquals(attrValue(node, ATTR_REL), "File-List")))
    return STEP_NEXT;
  f.node = dropElement(w.doc, node);
  return STEP_CONTINUE;
}

// Word's o:p element goes; its content stays.
StepOutcome wordDropOfficeParagraph(WordWalk& w) {
  Frame& f = w.stack.back();
  DocNode* node = f.node;
  if (!(isElement(node) && node->elemDef && node->elemDef->name &&
        std::strcmp(node->elemDef->name, "o:p") == 0))
    return STEP_NEXT;
  DocNode* next = nullptr;
  discardContainer(w.doc, node, &next);
  f.node = next;
  return STEP_CONTINUE;
}

StepOutcome wordDropEmptyParagraph(WordWalk& w) {
  Frame& f = w.stack.back();
  DocNode* node = f.node;
  if (!(nodeHasTagId(node, TAG_P) && !node->firstChild)) return STEP_NEXT;
  f.node = pruneIfEmpty(w.doc, node);
  return STEP_CONTINUE;
}

// Word's list paragraphs become items of an inferred list, and its Code
// paragraphs lines of an inferred pre.
StepOutcome wordListOrCodeParagraph(WordWalk& w) {
  Document* doc = w.doc;
  Frame& f = w.stack.back();
  DocNode* node = f.node;
  if (!nodeHasTagId(node, TAG_P)) return STEP_NEXT;
  const char* klass = attrValue(node, ATTR_CLASS);
  if (valueEquals(klass, "MsoListBullet") || valueEquals(klass, "MsoListNumber") ||
      valueContains(attrValue(node, ATTR_STYLE), "mso-list:")) {
    const int listTag = valueEquals(klass, "MsoListNumber") ? TAG_OL : TAG_UL;
    renameElement(doc, node, TAG_LI, false, true);
    if (!f.list || !nodeHasTagId(f.list, listTag)) {
      f.list = newInferredElement(doc, listTag);
      insertSiblingBefore(node, f.list);
    }
    purgeWordAttributes(doc, node);
    f.aux = node;
    if (node->firstChild) {
      descend(w, node->firstChild, ITEM_DONE);
    } else {
      f.resume = ITEM_DONE;
    }
    return STEP_CONTINUE;
  }
  if (valueEquals(klass, "Code")) {
    f.lineEnd = makeLineEndNode(doc);
    nbspToSpace(doc, node->firstChild);
    if (!f.list || !nodeHasTagId(f.list, TAG_PRE)) {
      f.list = newInferredElement(doc, TAG_PRE);
      insertSiblingBefore(node, f.list);
    }
    detachNode(node);
    appendChild(f.list, node);
    f.aux = node;
    descend(w, node->firstChild, CODE_DONE);
    return STEP_CONTINUE;
  }
  return STEP_NEXT;
}

// Any other node ends the chain's list or pre and is kept.
StepOutcome wordKeepNode(WordWalk& w) {
  w.stack.back().list = nullptr;
  return finishNode(w);
}

}  // namespace

void cleanWord2000(Document* doc, DocNode* start) {
  if (!doc || !start) return;
  WordWalk w{doc, optionGetBool(doc, OPT_BARE), {}};
  w.stack.push_back({start, nullptr, nullptr, nullptr, AT_NODE});
  while (!w.stack.empty())
    runSteps<wordResume, wordEndOfChain, wordArrivalRules, wordBlankBlock, wordDropStyleMetaComment,
             wordUnwrapSpanFont, wordDropFileList, wordDropOfficeParagraph, wordDropEmptyParagraph,
             wordListOrCodeParagraph, wordKeepNode>(w);
}
}  // namespace vemo::engine
