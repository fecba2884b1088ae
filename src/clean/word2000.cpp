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
#include "util/mem.h"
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
        appendChar(scanner, 0xA0);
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
  if (element->implicit && !element->formerDef) return false;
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
  return (length == 1 && text[0] == ' ') ||
         (length == 2 && static_cast<unsigned char>(text[0]) == 0xC2 &&
          static_cast<unsigned char>(text[1]) == 0xA0);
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

}  // namespace

void cleanWord2000(Document* doc, DocNode* start) {
  if (!doc || !start) return;
  const bool bare = optionGetBool(doc, OPT_BARE);
  std::vector<Frame> stack;
  stack.push_back({start, nullptr, nullptr, nullptr, AT_NODE});
  // Cleans the chain from `first` before the current frame goes on.
  auto descend = [&stack](DocNode* first, int resume) {
    stack.back().resume = resume;
    stack.push_back({first, nullptr, nullptr, nullptr, AT_NODE});
  };
  auto finalStep = [&](Frame& f) {
    if (isElement(f.node)) purgeWordAttributes(doc, f.node);
    if (f.node->firstChild) {
      descend(f.node->firstChild, FINAL_DONE);
      return;
    }
    f.node = f.node->next;
    f.resume = AT_NODE;
  };

  while (!stack.empty()) {
    Frame& f = stack.back();
    switch (f.resume) {
      case FINAL_DONE:
        f.node = f.node->next;
        f.resume = AT_NODE;
        continue;
      case UNWRAP_DONE:
        f.node = liftOut(doc, f.aux);
        f.resume = AT_NODE;
        continue;
      case ITEM_DONE:
        detachNode(f.aux);
        appendChild(f.list, f.aux);
        f.node = f.list;
        finalStep(f);
        continue;
      case CODE_DONE:
        liftIntoPre(doc, f.aux, f.list);
        appendChild(f.list, f.lineEnd);
        f.node = f.list;
        finalStep(f);
        continue;
      case PRE_UNWRAP_DONE:
        liftIntoPre(doc, f.aux, f.node);
        [[fallthrough]];
      case PRE_CHILDREN_DONE: {
        DocNode* pre = f.node;
        DocNode* next = pre->next;
        if (!next) {
          stack.pop_back();
          continue;
        }
        if (isPreParagraph(next)) {
          detachNode(next);
          appendChild(pre, makeLineEndNode(doc));
          appendChild(pre, next);
          f.aux = next;
          descend(next->firstChild, PRE_UNWRAP_DONE);
          continue;
        }
        f.node = next;
        f.resume = FROM_RULE3;
        continue;
      }
      default:
        break;
    }

    DocNode* node = f.node;
    if (!node) {
      stack.pop_back();
      continue;
    }
    if (f.resume == AT_NODE) {
      if (nodeHasTagId(node, TAG_HTML)) {
        if (!hasXmlnsO(node) && !bare) {
          stack.pop_back();
          continue;
        }
        releaseAttributeList(doc, node);
      } else if (isPreParagraph(node)) {
        renameElement(doc, node, TAG_PRE, false, true);
        purgeWordAttributes(doc, node);
        if (node->firstChild) {
          descend(node->firstChild, PRE_CHILDREN_DONE);
        } else {
          f.resume = PRE_CHILDREN_DONE;
        }
        continue;
      }
    }
    f.resume = AT_NODE;

    if (hasModelBits(node, MODEL_BLOCK) && isBlankBlock(doc, node) && !keepsOwnAttributes(node)) {
      f.aux = node;
      descend(node->firstChild, UNWRAP_DONE);
      continue;
    }
    if (nodeHasTagId(node, TAG_STYLE) || nodeHasTagId(node, TAG_META) ||
        node->kind == NODE_COMMENT) {
      f.node = dropElement(doc, node);
      continue;
    }
    if ((nodeHasTagId(node, TAG_SPAN) || nodeHasTagId(node, TAG_FONT)) &&
        !keepsOwnAttributes(node)) {
      f.aux = node;
      if (node->firstChild) {
        descend(node->firstChild, UNWRAP_DONE);
      } else {
        f.node = liftOut(doc, node);
      }
      continue;
    }
    if (nodeHasTagId(node, TAG_LINK) && valueEquals(attrValue(node, ATTR_REL), "File-List")) {
      f.node = dropElement(doc, node);
      continue;
    }
    if (isElement(node) && node->elemDef && node->elemDef->name &&
        std::strcmp(node->elemDef->name, "o:p") == 0) {
      DocNode* next = nullptr;
      discardContainer(doc, node, &next);
      f.node = next;
      continue;
    }
    if (nodeHasTagId(node, TAG_P) && !node->firstChild) {
      f.node = pruneIfEmpty(doc, node);
      continue;
    }
    if (nodeHasTagId(node, TAG_P)) {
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
          descend(node->firstChild, ITEM_DONE);
        } else {
          f.resume = ITEM_DONE;
        }
        continue;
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
        descend(node->firstChild, CODE_DONE);
        continue;
      }
    }
    f.list = nullptr;
    finalStep(f);
  }
}
}  // namespace vemo::engine
