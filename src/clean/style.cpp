// Presentation-to-style conversion: CSS declaration lists, generated
// classes, and the passes that turn presentational markup into style.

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
#include "lexer/version.h"
#include "parser/parser.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

// ---------------------------------------------------------------------------
// Declaration lists

void freeStyleProperties(StyleProperty* list) {
  while (list) {
    StyleProperty* next = list->next;
    memFree(list->name);
    memFree(list->value);
    memFree(list);
    list = next;
  }
}

namespace {

// Keeps the list sorted by name; a name already present keeps its first value.
StyleProperty* insertProperty(StyleProperty* list, char* name, char* value) {
  StyleProperty** link = &list;
  while (*link) {
    int order = strCompare((*link)->name, name);
    if (order == 0) {
      memFree(name);
      memFree(value);
      return list;
    }
    if (order > 0) break;
    link = &(*link)->next;
  }
  auto* entry = static_cast<StyleProperty*>(memAlloc(sizeof(StyleProperty)));
  entry->name = name;
  entry->value = value;
  entry->next = *link;
  *link = entry;
  return list;
}

}  // namespace

StyleProperty* parseStyleProperties(StyleProperty* list, const char* text) {
  if (!text) return list;
  char* copy = strDuplicate(text);
  char* p = copy;
  while (*p) {
    while (*p == ' ') ++p;
    char* colon = std::strchr(p, ':');
    if (!colon) break;
    char* name = strDuplicateN(p, size_t(colon - p));
    char* value = colon + 1;
    while (*value == ' ') ++value;
    char* semi = std::strchr(value, ';');
    size_t valueLength = semi ? size_t(semi - value) : std::strlen(value);
    // A declaration without a name (":x") has nothing to keep.
    if (name) list = insertProperty(list, name, strDuplicateN(value, valueLength));
    if (!semi) break;
    p = semi + 1;
  }
  memFree(copy);
  return list;
}

char* printStyleProperties(const StyleProperty* list) {
  size_t length = 1;
  for (const StyleProperty* p = list; p; p = p->next) {
    length += std::strlen(p->name) + 2;
    if (p->value) length += 2 + std::strlen(p->value);
  }
  auto* text = static_cast<char*>(memAlloc(length));
  text[0] = '\0';
  for (const StyleProperty* p = list; p; p = p->next) {
    if (p != list) strAppend(text, "; ");
    strAppend(text, p->name);
    if (p->value) {
      strAppend(text, ": ");
      strAppend(text, p->value);
    }
  }
  return text;
}

namespace {

// The declarations of `first` then `second` as one text; for a property in
// both, `first` wins.
char* mergeDeclarations(const char* first, const char* second) {
  StyleProperty* list = parseStyleProperties(nullptr, first);
  list = parseStyleProperties(list, second);
  char* text = printStyleProperties(list);
  freeStyleProperties(list);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Style utilities

void addStyleProperty(Document* doc, DocNode* element, const char* text) {
  if (!element || !text) return;
  NodeAttr* style = findAttributeById(element, ATTR_STYLE);
  if (style && style->value) {
    char* merged = mergeDeclarations(style->value, text);
    memFree(style->value);
    style->value = merged;
  } else if (style) {
    style->value = strDuplicate(text);
  } else {
    prependAttribute(element, makeAttributeWithValue(doc, "style", text, '"'));
  }
}

const char* styleClassFor(Document* doc, const char* element, const char* text) {
  Scanner* scanner = doc->scanner;
  if (!scanner) scanner = newScanner(doc);
  if (!element) element = "";
  if (!text) text = "";
  for (StyleRule* rule = scanner->styleList; rule; rule = rule->next)
    if (strCompare(rule->element, element) == 0 && strCompare(rule->properties, text) == 0)
      return rule->className;
  ++doc->styleClassCounter;
  const char* prefix = optionGetString(doc, OPT_CSS_PREFIX);
  if (!prefix || !*prefix) prefix = "c";
  char name[512];
  strFormat(name, sizeof name, "%s%u", prefix, doc->styleClassCounter);
  auto* rule = static_cast<StyleRule*>(memAlloc(sizeof(StyleRule)));
  rule->element = strDuplicate(element);
  rule->className = strDuplicate(name);
  rule->properties = strDuplicate(text);
  rule->next = scanner->styleList;
  scanner->styleList = rule;
  return rule->className;
}

namespace {

void appendClass(NodeAttr* classAttr, const char* name) {
  if (classAttr->value) {
    size_t length = std::strlen(classAttr->value) + 1 + std::strlen(name) + 1;
    auto* joined = static_cast<char*>(memAlloc(length));
    strCopy(joined, classAttr->value);
    strAppend(joined, " ");
    strAppend(joined, name);
    memFree(classAttr->value);
    classAttr->value = joined;
  } else {
    classAttr->value = strDuplicate(name);
  }
}

}  // namespace

void addStyleClass(Document* doc, DocNode* element, const char* text) {
  if (!element) return;
  const char* name = styleClassFor(doc, element->tagName, text);
  if (NodeAttr* classAttr = findAttributeById(element, ATTR_CLASS))
    appendClass(classAttr, name);
  else
    appendAttribute(element, makeAttributeWithValue(doc, "class", name, '"'));
}

// ---------------------------------------------------------------------------
// Tree utilities

namespace {

bool isElement(const DocNode* node) {
  return node && (node->kind == NODE_START || node->kind == NODE_STARTEND);
}

bool hasOnlyChild(const DocNode* node) {
  return node->firstChild && !node->firstChild->next;
}

// Frees one node that has already left the tree and given away its children.
void freeLoneNode(Document* doc, DocNode* node) {
  node->parent = node->prev = node->next = nullptr;
  node->firstChild = node->lastChild = nullptr;
  // Its id or name may have moved to another element; no anchor may keep
  // naming the freed node.
  dropAnchor(doc, node);
  releaseNodes(doc, node);
}

// Visits the chain from `start` and all descendants, children before their
// parent. The visit may change the node's children but not its place.
template <typename Visit>
void forEachPostOrder(DocNode* start, Visit visit) {
  if (!start) return;
  const DocNode* stop = start->parent;
  DocNode* node = start;
  while (node->firstChild) node = node->firstChild;
  while (node) {
    DocNode* parent = node->parent;
    visit(node);
    if (node->next) {
      node = node->next;
      while (node->firstChild) node = node->firstChild;
    } else {
      node = parent == stop ? nullptr : parent;
    }
  }
}

}  // namespace

void retagElement(DocNode* node, int tagId) {
  const ElementDef* def = tagDefById(tagId);
  if (!node || !def) return;
  node->elemDef = def;
  releaseTagName(node->tagName);
  node->tagName = strDuplicate(def->name);
}

void stripOnlyChild(Document* doc, DocNode* node) {
  DocNode* child = node ? node->firstChild : nullptr;
  if (!child) return;
  // The rest of the node's children (normally none) stay after the lifted ones.
  DocNode* rest = child->next;
  DocNode* first = child->firstChild;
  DocNode* last = child->lastChild;
  for (DocNode* c = first; c; c = c->next) c->parent = node;
  if (first) {
    first->prev = nullptr;
    last->next = rest;
    if (rest) rest->prev = last;
    node->firstChild = first;
    if (!rest) node->lastChild = last;
  } else {
    node->firstChild = rest;
    if (rest)
      rest->prev = nullptr;
    else
      node->lastChild = nullptr;
  }
  freeLoneNode(doc, child);
}

void discardContainer(Document* doc, DocNode* element, DocNode** next) {
  DocNode* first = element->firstChild;
  if (!first) {
    DocNode* following = dropElement(doc, element);
    if (next) *next = following;
    return;
  }
  DocNode* parent = element->parent;
  DocNode* last = element->lastChild;
  for (DocNode* c = first; c; c = c->next) c->parent = parent;
  first->prev = element->prev;
  last->next = element->next;
  if (element->prev)
    element->prev->next = first;
  else if (parent)
    parent->firstChild = first;
  if (element->next)
    element->next->prev = last;
  else if (parent)
    parent->lastChild = last;
  freeLoneNode(doc, element);
  if (next) *next = first;
}

void mergeClasses(Document* doc, DocNode* child, DocNode* parent) {
  NodeAttr* childClass = findAttributeById(child, ATTR_CLASS);
  const char* c = childClass ? childClass->value : nullptr;
  if (!c) return;
  NodeAttr* parentClass = findAttributeById(parent, ATTR_CLASS);
  if (parentClass && parentClass->value)
    appendClass(parentClass, c);
  else
    prependAttribute(parent, makeAttributeWithValue(doc, "class", c, '"'));
}

void mergeStyles(Document* doc, DocNode* child, DocNode* parent) {
  mergeClasses(doc, child, parent);
  NodeAttr* childStyle = findAttributeById(child, ATTR_STYLE);
  const char* s = childStyle ? childStyle->value : nullptr;
  if (!s) return;
  NodeAttr* parentStyle = findAttributeById(parent, ATTR_STYLE);
  if (parentStyle && parentStyle->value) {
    char* merged = mergeDeclarations(parentStyle->value, s);
    memFree(parentStyle->value);
    parentStyle->value = merged;
  } else {
    prependAttribute(parent, makeAttributeWithValue(doc, "style", s, '"'));
  }
}

bool copyAttributes(Document* doc, DocNode* child, DocNode* parent) {
  if (findAttributeById(child, ATTR_ID) && findAttributeById(parent, ATTR_ID)) return false;
  NodeAttr* attr = child->attrList;
  while (attr) {
    NodeAttr* following = attr->next;
    const int id = attr->attrDef ? attr->attrDef->id : -1;
    if (id != ATTR_STYLE && id != ATTR_CLASS) {
      if (attr->attrDef)
        if (NodeAttr* same = findAttributeById(parent, id)) deleteAttribute(doc, parent, same);
      unlinkAttribute(child, attr);
      appendAttribute(parent, attr);
      if ((id == ATTR_ID || id == ATTR_NAME) && attr->value) recordAnchor(doc, attr->value, parent);
    }
    attr = following;
  }
  return true;
}

namespace {

// Made up by the parser: its attributes were generated, or copied from the
// element it re-opens, which keeps them.
bool madeUp(const DocNode* node) {
  return node->implicit && !formerDefOf(node);
}

int attrIdOf(const NodeAttr* attr) {
  return attr->attrDef ? attr->attrDef->id : -1;
}

NodeAttr* sameAttribute(const DocNode* node, const NodeAttr* attr) {
  if (attr->attrDef) return findAttributeById(node, attr->attrDef->id);
  return attr->attrName ? findAttributeByName(node, attr->attrName) : nullptr;
}

bool sameValue(const NodeAttr* a, const NodeAttr* b) {
  if (!a->value || !b->value) return a->value == b->value;
  return strCompare(a->value, b->value) == 0;
}

}  // namespace

bool isClassOrStyle(const NodeAttr* attr) {
  const int id = attrIdOf(attr);
  return id == ATTR_CLASS || id == ATTR_STYLE;
}

bool isFontPresentation(const NodeAttr* attr) {
  const int id = attrIdOf(attr);
  return id == ATTR_FACE || id == ATTR_COLOR || id == ATTR_SIZE;
}

bool canMoveAttributes(const DocNode* from, const DocNode* to, AttrSkip skip) {
  if (!from || madeUp(from)) return true;
  for (const NodeAttr* attr = from->attrList; attr; attr = attr->next) {
    if (attr->aspBlock || attr->phpBlock) return false;
    if (skip && skip(attr)) continue;
    if (!to) return false;
    if (const NodeAttr* same = sameAttribute(to, attr)) {
      if (!sameValue(same, attr)) return false;
    } else if (attr->attrDef && versionsForAttribute(attr, to) == 0) {
      return false;  // not an attribute the other element can carry
    }
  }
  return true;
}

void moveAttributes(Document* doc, DocNode* from, DocNode* to, AttrSkip skip) {
  if (!from || !to || madeUp(from)) return;
  NodeAttr* attr = from->attrList;
  while (attr) {
    NodeAttr* following = attr->next;
    if (!(skip && skip(attr))) {
      if (sameAttribute(to, attr)) {
        deleteAttribute(doc, from, attr);
      } else {
        const int id = attrIdOf(attr);
        unlinkAttribute(from, attr);
        appendAttribute(to, attr);
        if ((id == ATTR_ID || id == ATTR_NAME) && attr->value) recordAnchor(doc, attr->value, to);
      }
    }
    attr = following;
  }
}

const char* fontSizeName(const char* value) {
  static const char* const bySize[] = {"60%", "70%", "80%", nullptr, "120%", "150%", "200%"};
  static const char* const smaller[] = {"100%", "80%", "64%", "51%", "40%", "32%", "26%"};
  static const char* const larger[] = {"100%", "120%", "144%", "172%", "207%", "248%", "298%"};
  if (!value || !value[0]) return nullptr;
  auto digit = [](char c) { return c >= '0' && c <= '6' ? c - '0' : -1; };
  if (digit(value[0]) >= 0) return bySize[digit(value[0])];
  const int second = digit(value[1]);
  if (value[0] == '-') return second >= 0 ? smaller[second] : "smaller";
  return second >= 0 ? larger[second] : "larger";
}

void addFontStyles(Document* doc, NodeAttr* list, DocNode* element) {
  char buffer[256];
  for (NodeAttr* attr = list; attr; attr = attr->next) {
    if (!attr->value || !attr->attrDef) continue;
    switch (attr->attrDef->id) {
      case ATTR_FACE:
        strFormat(buffer, 256, "font-family: %s", attr->value);
        addStyleProperty(doc, element, buffer);
        break;
      case ATTR_COLOR:
        strFormat(buffer, 128, "color: %s", attr->value);
        addStyleProperty(doc, element, buffer);
        break;
      case ATTR_SIZE: {
        if (nodeHasTagId(element, TAG_P)) {
          const char* heading = nullptr;
          if (strCompare(attr->value, "6") == 0) heading = "h1";
          if (strCompare(attr->value, "5") == 0) heading = "h2";
          if (strCompare(attr->value, "4") == 0) heading = "h3";
          if (heading) {
            releaseTagName(element->tagName);
            element->tagName = strDuplicate(heading);
            element->elemDef = lookupTag(doc, heading);
            break;
          }
        }
        if (const char* name = fontSizeName(attr->value)) {
          strFormat(buffer, 64, "font-size: %s", name);
          addStyleProperty(doc, element, buffer);
        }
        break;
      }
      default:
        break;
    }
  }
}

// ---------------------------------------------------------------------------
// Passes over the tree after parsing

namespace {

// Takes an emphasis out of one of its own kind; answers whether it did, with
// `*next` where a walk goes on (see discardContainer).
bool unnestEmphasisAt(Document* doc, DocNode* node, DocNode** next) {
  DocNode* parent = node->parent;
  // The outer element takes the inner one's place only when it holds
  // nothing else; otherwise an inner element with attributes stays.
  if ((nodeHasTagId(node, TAG_B) || nodeHasTagId(node, TAG_I)) && parent &&
      parent->elemDef == node->elemDef &&
      ((hasOnlyChild(parent) && canMoveAttributes(node, parent)) ||
       canMoveAttributes(node, nullptr))) {
    moveAttributes(doc, node, parent);
    discardContainer(doc, node, next);
    return true;
  }
  return false;
}

// A list holding nothing but an inferred item becomes an indenting
// blockquote; answers whether it did.
bool listToBlockquoteAt(Document* doc, DocNode* n) {
  if (n->elemDef && n->elemDef->parse == parseListContent && hasOnlyChild(n) &&
      n->firstChild->implicit && canMoveAttributes(n->firstChild, n)) {
    moveAttributes(doc, n->firstChild, n);
    stripOnlyChild(doc, n);
    retagElement(n, TAG_BLOCKQUOTE);
    n->implicit = true;
    return true;
  }
  return false;
}

}  // namespace

void nestedEmphasis(Document* doc, DocNode* node) {
  if (!node) return;
  const DocNode* stop = node->parent;
  while (node) {
    DocNode* parent = node->parent;
    DocNode* next = nullptr;
    if (unnestEmphasisAt(doc, node, &next))
      node = nextAfterRemoval(next, parent, stop);
    else
      node = nextInDocumentOrder(node, stop);
  }
}

void listToBlockquote(Document* doc, DocNode* node) {
  forEachPostOrder(node, [doc](DocNode* n) { listToBlockquoteAt(doc, n); });
}

bool unnestEmphasisAndLists(Document* doc, DocNode* node) {
  if (!node) return false;
  // An emphasis is taken out as the walk enters it, a list changed as the
  // walk leaves it. Either changes only the node and what lies below it,
  // and looks no further than its parent, its children and their
  // attributes; no emphasis test sees a list the walk has left, and every
  // list is left after all that lies below it is entered. So each sees what
  // it would see with one walk for each, and the result is the same.
  bool implicitBlockquote = false;
  const DocNode* stop = node->parent;
  const auto leave = [doc, &implicitBlockquote](DocNode* n) {
    if (listToBlockquoteAt(doc, n)) implicitBlockquote = true;
  };
  while (node) {
    DocNode* parent = node->parent;
    DocNode* next = nullptr;
    if (unnestEmphasisAt(doc, node, &next)) {
      if (next)
        node = next;
      else
        node = parent && parent != stop ? nextInDocumentOrder(parent, stop, true, leave) : nullptr;
      continue;
    }
    if (nodeHasTagId(node, TAG_BLOCKQUOTE) && node->implicit) implicitBlockquote = true;
    node = nextInDocumentOrder(node, stop, false, leave);
  }
  return implicitBlockquote;
}

UnnestJudged unnestEmphasisAndListsJudging(Document* doc, VersionJudge& judge) {
  // The walk of unnestEmphasisAndLists, step for step; while nothing has
  // changed and every link agreed, the tree it has seen is the tree as it
  // stands, so the judge sees what a walk of its own would see. Once either
  // fails the judge is left and the walk goes on unchecked, as the pass alone
  // does.
  UnnestJudged outcome;
  DocNode* const root = &doc->root;
  bool judging = linksAgree(root);
  bool finished = false;  // the judge has left the root
  const auto leave = [doc, root, &judge, &judging, &finished, &outcome](DocNode* n) {
    if (listToBlockquoteAt(doc, n)) {
      outcome.implicitBlockquote = true;
      judging = false;
    }
    if (!judging) return;
    judge.leave(n);
    if (n == root) {
      finished = true;
      judging = false;
    }
  };
  // nextInDocumentOrder from the root with `leave`, checking each link before
  // it is followed while judging.
  const auto step = [&judging, &leave](DocNode* from) -> DocNode* {
    if (DocNode* child = from->firstChild) {
      if (judging && (child->parent != from || child->prev || !linksAgree(child))) judging = false;
      return child;
    }
    for (DocNode* n = from; n; n = n->parent) {
      leave(n);
      if (DocNode* sibling = n->next) {
        if (judging && (sibling->parent != n->parent || !linksAgree(sibling))) judging = false;
        return sibling;
      }
    }
    return nullptr;
  };
  bool changed = false;
  DocNode* node = root;
  while (node) {
    DocNode* parent = node->parent;
    DocNode* next = nullptr;
    if (unnestEmphasisAt(doc, node, &next)) {
      changed = true;
      judging = false;
      if (next)
        node = next;
      else
        node = parent ? nextInDocumentOrder(parent, nullptr, true, leave) : nullptr;
      continue;
    }
    if (judging) judge.enter(node);
    if (nodeHasTagId(node, TAG_BLOCKQUOTE) && node->implicit) outcome.implicitBlockquote = true;
    node = step(node);
  }
  outcome.judged = finished && !changed && !outcome.implicitBlockquote;
  return outcome;
}

void blockquoteToDiv(Document* doc, DocNode* node) {
  if (!node) return;
  const DocNode* stop = node->parent;
  while (node) {
    // Retagging before the children are walked changes nothing they see.
    if (nodeHasTagId(node, TAG_BLOCKQUOTE) && node->implicit) {
      int level = 1;
      while (hasOnlyChild(node) && nodeHasTagId(node->firstChild, TAG_BLOCKQUOTE) &&
             canMoveAttributes(node->firstChild, node)) {
        moveAttributes(doc, node->firstChild, node);
        stripOnlyChild(doc, node);
        ++level;
      }
      retagElement(node, TAG_DIV);
      char indent[32];
      strFormat(indent, sizeof indent, "margin-left: %dem", 2 * level);
      addStyleProperty(doc, node, indent);
    }
    node = nextInDocumentOrder(node, stop);
  }
}

void emphasisToLogical(Document*, DocNode* node) {
  if (!node) return;
  const DocNode* stop = node->parent;
  while (node) {
    if (nodeHasTagId(node, TAG_I))
      retagElement(node, TAG_EM);
    else if (nodeHasTagId(node, TAG_B))
      retagElement(node, TAG_STRONG);
    node = nextInDocumentOrder(node, stop);
  }
}

// ---------------------------------------------------------------------------
// Clean-up under clean and drop-font-tags

namespace {

constexpr uint32_t BLOCKISH = MODEL_BLOCK | MODEL_LIST | MODEL_DEFLIST | MODEL_TABLE;

bool isBlockish(const DocNode* node) {
  return hasModelBits(node, BLOCKISH) && !nodeHasTagId(node, TAG_TABLE) &&
         !nodeHasTagId(node, TAG_TR) && !nodeHasTagId(node, TAG_LI);
}

bool isList(const DocNode* node) {
  return nodeHasTagId(node, TAG_UL) || nodeHasTagId(node, TAG_OL);
}

void moveAlignToStyle(Document* doc, DocNode* element) {
  NodeAttr* align = findAttributeById(element, ATTR_ALIGN);
  if (!align) return;
  unlinkAttribute(element, align);
  if (align->value) {
    char text[128];
    strFormat(text, sizeof text, "text-align: %s", align->value);
    strLowerInPlace(text);
    addStyleProperty(doc, element, text);
  }
  releaseAttribute(doc, align);
}

bool dirToDiv(Document* doc, DocNode* node) {
  if (!(nodeHasTagId(node, TAG_DIR) || isList(node)) || !hasOnlyChild(node)) return false;
  DocNode* child = node->firstChild;
  if (!nodeHasTagId(child, TAG_LI) || !child->implicit) return false;
  if (!canMoveAttributes(child, node)) return false;
  retagElement(node, TAG_DIV);
  moveAttributes(doc, child, node);
  addStyleProperty(doc, node, "margin-left: 2em");
  stripOnlyChild(doc, node);
  return true;
}

// A list whose only child holds nothing but a list of the same kind is
// replaced by that inner list. `answer` is what the tree walk goes on from;
// `moved` is an inner list put into a preceding list, still to be cleaned.
bool nestedList(Document* doc, DocNode* node, DocNode** answer, DocNode** moved) {
  if (!isList(node) || !hasOnlyChild(node)) return false;
  DocNode* only = node->firstChild;
  if (!hasOnlyChild(only)) return false;
  DocNode* inner = only->firstChild;
  if (!isElement(inner) || inner->elemDef != node->elemDef) return false;
  // The inner list takes the place of the outer list and its item.
  if (!canMoveAttributes(node, inner) || !canMoveAttributes(only, inner) ||
      !canMoveAttributes(only, node))
    return false;
  moveAttributes(doc, node, inner);
  moveAttributes(doc, only, inner);

  inner->parent = node->parent;
  inner->prev = node->prev;
  inner->next = node->next;
  if (node->prev)
    node->prev->next = inner;
  else if (node->parent)
    node->parent->firstChild = inner;
  if (node->next)
    node->next->prev = inner;
  else if (node->parent)
    node->parent->lastChild = inner;
  only->firstChild = only->lastChild = nullptr;
  node->firstChild = node->lastChild = nullptr;
  freeLoneNode(doc, only);
  freeLoneNode(doc, node);

  *answer = inner;
  DocNode* previous = inner->prev;
  if (isList(previous) && previous->lastChild) {
    detachNode(inner);
    appendChild(previous->lastChild, inner);
    *moved = inner;
    // The walk goes on after the list that took it in, so the siblings that
    // followed are still cleaned and no freed node is named.
    *answer = previous;
  }
  return true;
}

bool centerToDiv(Document* doc, DocNode* node, DocNode** next) {
  if (!nodeHasTagId(node, TAG_CENTER)) return false;
  if (!optionGetBool(doc, OPT_DROP_FONT_TAGS)) {
    retagElement(node, TAG_DIV);
    addStyleProperty(doc, node, "text-align: center");
    return true;
  }
  // Nothing takes a dropped center's place: one with attributes stays, as a
  // div without the centering.
  if (!canMoveAttributes(node, nullptr)) {
    retagElement(node, TAG_DIV);
    return true;
  }
  DocNode* parent = node->parent;
  DocNode* lastChild = node->lastChild;
  DocNode* following = node->next;
  DocNode* preceding = node->prev;
  discardContainer(doc, node, next);
  DocNode* br = newInferredElement(doc, TAG_BR);
  if (lastChild)
    insertSiblingAfter(lastChild, br);
  else if (following)
    insertSiblingBefore(following, br);
  else if (preceding)
    insertSiblingAfter(preceding, br);
  else if (parent)
    prependChild(parent, br);
  else
    releaseNodes(doc, br);
  return true;
}

bool mergeNestedDivs(Document* doc, DocNode* node) {
  const int mode = optionGetInt(doc, OPT_MERGE_DIVS);
  if (mode == AUTOBOOL_NO || !nodeHasTagId(node, TAG_DIV) || !hasOnlyChild(node)) return false;
  DocNode* child = node->firstChild;
  if (!nodeHasTagId(child, TAG_DIV)) return false;
  if (!canMoveAttributes(child, node, isClassOrStyle)) return false;
  moveAttributes(doc, child, node, isClassOrStyle);
  mergeStyles(doc, child, node);
  stripOnlyChild(doc, node);
  return true;
}

bool isStyleOrFontPresentation(const NodeAttr* attr) {
  return isClassOrStyle(attr) || isFontPresentation(attr);
}

// Folds a lone b, i or font child into the element's style, when its other
// attributes can go to the element too.
bool absorbEmphasis(Document* doc, DocNode* element) {
  DocNode* child = element->firstChild;
  const AttrSkip folded =
      nodeHasTagId(child, TAG_FONT) ? isStyleOrFontPresentation : isClassOrStyle;
  if (!canMoveAttributes(child, element, folded)) return false;
  moveAttributes(doc, child, element, folded);
  mergeStyles(doc, child, element);
  if (nodeHasTagId(child, TAG_B))
    addStyleProperty(doc, element, "font-weight: bold");
  else if (nodeHasTagId(child, TAG_I))
    addStyleProperty(doc, element, "font-style: italic");
  else
    addFontStyles(doc, child->attrList, element);
  stripOnlyChild(doc, element);
  return true;
}

bool blockStyle(Document* doc, DocNode* node) {
  if (!isBlockish(node)) return false;
  if (!nodeHasTagId(node, TAG_CAPTION)) moveAlignToStyle(doc, node);
  if (!hasOnlyChild(node)) return false;
  DocNode* child = node->firstChild;
  if (!nodeHasTagId(child, TAG_B) && !nodeHasTagId(child, TAG_I) && !nodeHasTagId(child, TAG_FONT))
    return false;
  return absorbEmphasis(doc, node);
}

bool inlineStyle(Document* doc, DocNode* node) {
  if (nodeHasTagId(node, TAG_FONT) || !hasModelBits(node, MODEL_INLINE | MODEL_ROW) ||
      !hasOnlyChild(node))
    return false;
  DocNode* child = node->firstChild;
  const bool emphasis = (nodeHasTagId(child, TAG_B) || nodeHasTagId(child, TAG_I)) &&
                        optionGetBool(doc, OPT_LOGICAL_EMPHASIS);
  if (!emphasis && !nodeHasTagId(child, TAG_FONT)) return false;
  return absorbEmphasis(doc, node);
}

bool fontToSpan(Document* doc, DocNode* node, DocNode** next) {
  if (!nodeHasTagId(node, TAG_FONT)) return false;
  const bool drop = optionGetBool(doc, OPT_DROP_FONT_TAGS);
  if (drop && canMoveAttributes(node, nullptr, isFontPresentation)) {
    discardContainer(doc, node, next);
    return true;
  }
  DocNode* parent = node->parent;
  if (!drop && parent && parent->firstChild == node && !node->next && isBlockish(parent))
    return false;
  if (!drop) addFontStyles(doc, node->attrList, node);
  // The presentation is style now (or dropped); every other attribute stays.
  NodeAttr* attr = node->attrList;
  while (attr) {
    NodeAttr* following = attr->next;
    if (isFontPresentation(attr)) deleteAttribute(doc, node, attr);
    attr = following;
  }
  retagElement(node, TAG_SPAN);
  return true;
}

// One round of the rules on a node; `moved` receives a list that still
// needs cleaning in its new place.
DocNode* cleanNodeOnce(Document* doc, DocNode* node, DocNode** moved) {
  DocNode* next = node;
  while (isElement(node)) {
    if (dirToDiv(doc, node)) continue;
    DocNode* answer = nullptr;
    if (nestedList(doc, node, &answer, moved)) return answer;
    if (centerToDiv(doc, node, &next) || mergeNestedDivs(doc, node) || blockStyle(doc, node) ||
        inlineStyle(doc, node) || fontToSpan(doc, node, &next)) {
      node = next;
      continue;
    }
    break;
  }
  return next;
}

}  // namespace

DocNode* cleanNode(Document* doc, DocNode* node) {
  DocNode* moved = nullptr;
  DocNode* answer = cleanNodeOnce(doc, node, &moved);
  while (moved) {
    DocNode* again = moved;
    moved = nullptr;
    cleanNodeOnce(doc, again, &moved);
  }
  return answer;
}

DocNode* cleanTree(Document* doc, DocNode* node) {
  // Children are cleaned before their parent; an explicit stack keeps deep
  // nesting off the call stack.
  struct Frame {
    DocNode* node;
    DocNode* child;
  };
  std::vector<Frame> stack;
  stack.push_back({node, node->firstChild});
  for (;;) {
    Frame& top = stack.back();
    if (top.child) {
      DocNode* child = top.child;
      stack.push_back({child, child->firstChild});
      continue;
    }
    DocNode* result = cleanNode(doc, top.node);
    stack.pop_back();
    if (stack.empty()) return result;
    stack.back().child = result ? result->next : nullptr;
  }
}

void styleToClass(Document* doc, DocNode* element) {
  NodeAttr* style = findAttributeById(element, ATTR_STYLE);
  if (!style) return;
  if (!style->value) {
    deleteAttribute(doc, element, style);
    return;
  }
  const char* name = styleClassFor(doc, element->tagName, style->value);
  if (NodeAttr* classAttr = findAttributeById(element, ATTR_CLASS)) {
    appendClass(classAttr, name);
    deleteAttribute(doc, element, style);
  } else {
    releaseAttrName(style->attrName);
    style->attrName = strDuplicate("class");
    style->attrDef = attrDefById(ATTR_CLASS);
    memFree(style->value);
    style->value = strDuplicate(name);
  }
}

namespace {

void appendBytes(Scanner* scanner, const char* text) {
  for (; *text; ++text) appendByte(scanner, static_cast<unsigned char>(*text));
}

// Takes an attribute off the body; its value, if any, becomes the caller's.
char* takeAttribute(Document* doc, DocNode* body, int attrId) {
  NodeAttr* attr = findAttributeById(body, attrId);
  if (!attr) return nullptr;
  char* value = attr->value;
  attr->value = nullptr;
  deleteAttribute(doc, body, attr);
  return value;
}

bool bodyIsPlain(Document* doc, DocNode* body) {
  if (!body) return true;
  static const int colourAttrs[] = {ATTR_BACKGROUND, ATTR_BGCOLOR, ATTR_TEXT,
                                    ATTR_LINK,       ATTR_VLINK,   ATTR_ALINK};
  for (int id : colourAttrs) {
    if (findAttributeById(body, id)) {
      doc->layoutFindings |= LAYOUT_BODY_COLOURS;
      return false;
    }
  }
  return true;
}

void writeBodyRules(Document* doc, Scanner* scanner, DocNode* body) {
  char* background = takeAttribute(doc, body, ATTR_BACKGROUND);
  char* bgcolor = takeAttribute(doc, body, ATTR_BGCOLOR);
  char* color = takeAttribute(doc, body, ATTR_TEXT);
  if (background || bgcolor || color) {
    appendBytes(scanner, " body {\n");
    if (background) {
      appendBytes(scanner, "  background-image: url(");
      appendBytes(scanner, background);
      appendBytes(scanner, ");\n");
    }
    if (bgcolor) {
      appendBytes(scanner, "  background-color: ");
      appendBytes(scanner, bgcolor);
      appendBytes(scanner, ";\n");
    }
    if (color) {
      appendBytes(scanner, "  color: ");
      appendBytes(scanner, color);
      appendBytes(scanner, ";\n");
    }
    appendBytes(scanner, " }\n");
  }
  memFree(background);
  memFree(bgcolor);
  memFree(color);
  static const struct {
    int attrId;
    const char* selector;
  } links[] = {{ATTR_LINK, " :link"}, {ATTR_VLINK, " :visited"}, {ATTR_ALINK, " :active"}};
  for (const auto& link : links) {
    char* value = takeAttribute(doc, body, link.attrId);
    if (value) {
      appendBytes(scanner, link.selector);
      appendBytes(scanner, " { color: ");
      appendBytes(scanner, value);
      appendBytes(scanner, " }\n");
    }
    memFree(value);
  }
}

}  // namespace

void createStyleElement(Document* doc) {
  Scanner* scanner = doc->scanner;
  if (!scanner) return;
  DocNode* body = locateBody(doc);
  if (!scanner->styleList && bodyIsPlain(doc, body)) return;

  DocNode* style = makeNode(doc);
  style->kind = NODE_START;
  style->implicit = true;
  style->tagName = strDuplicate("style");
  style->elemDef = lookupTag(doc, "style");
  prependAttribute(style, makeAttributeWithValue(doc, "type", "text/css", '"'));

  DocNode* text = makeNode(doc);
  text->textStart = scanner->length;
  if (body) writeBodyRules(doc, scanner, body);
  for (StyleRule* rule = scanner->styleList; rule; rule = rule->next) {
    appendBytes(scanner, " ");
    appendBytes(scanner, rule->element);
    appendBytes(scanner, ".");
    appendBytes(scanner, rule->className);
    appendBytes(scanner, " {");
    appendBytes(scanner, rule->properties);
    appendBytes(scanner, "}\n");
  }
  text->textEnd = scanner->length;
  appendChild(style, text);

  if (DocNode* head = locateHead(doc))
    appendChild(head, style);
  else
    releaseNodes(doc, style);
}

void cleanDocument(Document* doc) {
  if (!doc) return;
  cleanTree(doc, &doc->root);
  if (!optionGetBool(doc, OPT_CLEAN)) return;
  forEachPostOrder(doc->root.firstChild, [doc](DocNode* n) {
    if (isElement(n)) styleToClass(doc, n);
  });
  createStyleElement(doc);
}
}  // namespace vemo::engine
