// The contract shared by all content routines: dispatch, the white-space
// moves at element edges, incidental nodes, re-typing, relocation to the
// head and body, and the pruning of empty elements.

#include <pthread.h>

#include "clean/clean.h"
#include "config/options.h"
#include "dict/attributes.h"
#include "dict/html5.h"
#include "parser/parser_internal.h"
#include "parser/stack_guard.h"
#include "print/print_internal.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

char* textBytes(Document* doc) {
  return doc->scanner->textBuffer;
}

void freeToken(Document* doc, DocNode* token) {
  if (!token) return;
  if (token->parent || token->prev || token->next) detachNode(token);
  releaseNodes(doc, token);
}

void discardToken(Document* doc, DocNode* element, DocNode* token) {
  reportTagWarning(doc, element, token, MSG_DISCARDING_UNEXPECTED);
  freeToken(doc, token);
}

namespace {

thread_local OpenPath* activePath = nullptr;

// How far down the running elements the parent of a starting element is
// looked for; content moved out of a table starts a few levels down.
constexpr size_t kParentSearch = 8;

DocNode* elementAt(const OpenPath* path, long index) {
  return index == kOpenAtRoot ? path->root : path->frames[size_t(index)].element;
}

bool isBuiltinDef(const ElementDef* def) {
  return def->id > 0 && def->id < TAG_COUNT && tagDefById(def->id) == def;
}

void countDef(OpenPath* path, const ElementDef* def, int step) {
  if (def->id > 0 && def->id < TAG_COUNT) path->idCount[def->id] += step;
  if (isBuiltinDef(def))
    path->builtinCount[def->id] += step;
  else if ((path->otherDefs[def] += step) == 0)
    path->otherDefs.erase(def);
  if (def->parse == parsePreContent) path->preCount += step;
}

// The node's parent link and its parent's, as the frames recorded them.
// Routines move and wrap the element they run, so these are checked again
// whenever the frames are trusted.
bool linksHold(const OpenPath* path, const DocNode* node, long parent) {
  if (parent == kOpenUnknown) return false;
  const DocNode* up = elementAt(path, parent);
  if (node->parent != up) return false;
  if (parent == kOpenAtRoot) return true;
  const OpenFrame& pf = path->frames[size_t(parent)];
  return pf.intact && !pf.maskedBy && pf.element->elemDef == pf.def &&
         (pf.parent == kOpenUnknown || up->parent == elementAt(path, pf.parent));
}

// The innermost running element, when it is `node` and the counts describe
// its ancestors.
const OpenFrame* openTopFor(const DocNode* node) {
  OpenPath* path = activePath;
  if (!path || path->frames.empty() || !node) return nullptr;
  const OpenFrame& top = path->frames.back();
  if (top.element != node || !top.intact || node->elemDef != top.def) return nullptr;
  return linksHold(path, node, top.parent) ? &top : nullptr;
}

uint32_t countOf(const OpenPath* path, const ElementDef* def) {
  if (isBuiltinDef(def)) return path->builtinCount[def->id];
  auto it = path->otherDefs.find(def);
  return it == path->otherDefs.end() ? 0 : it->second;
}

// A running element (the innermost or the one around it) changed definition.
void openElementRetyped(DocNode* node, const ElementDef* before) {
  OpenPath* path = activePath;
  if (!path || !node->elemDef || node->elemDef == before) return;
  const size_t n = path->frames.size();
  for (size_t k = n; k > 0 && k + 2 > n; --k) {
    OpenFrame& f = path->frames[k - 1];
    if (f.element != node || f.def != before) continue;
    if (!f.maskedBy) countDef(path, before, -1);
    f.def = node->elemDef;
    if (!f.maskedBy) countDef(path, f.def, +1);
    return;
  }
}

}  // namespace

OpenPathScope::OpenPathScope(Document* doc) : saved_(activePath) {
  path_.root = &doc->root;
  path_.idCount.assign(TAG_COUNT, 0);
  path_.builtinCount.assign(TAG_COUNT, 0);
  activePath = &path_;
}

OpenPathScope::~OpenPathScope() {
  activePath = saved_;
}

namespace {

// The running element that is `node`: usually the innermost, but content
// moved out of a table or a preformatted block starts beside it, below
// elements that are running yet are not its ancestors. The search goes down
// the innermost element's chain of running ancestors (frames off that chain
// are already out of the counts) and notes the frames it passes.
long findRunning(const OpenPath* path, const DocNode* node, size_t* passed, size_t* passedCount) {
  *passedCount = 0;
  long k = long(path->frames.size()) - 1;
  for (size_t steps = 0; k >= 0 && steps < kParentSearch; ++steps) {
    const OpenFrame& f = path->frames[size_t(k)];
    if (f.maskedBy) {
      --k;
      continue;
    }
    if (f.element == node) return k;
    passed[(*passedCount)++] = size_t(k);
    k = f.parent >= 0 ? f.parent : f.parent == kOpenAtRoot ? -1 : k - 1;
  }
  return k < 0 && node == path->root ? kOpenAtRoot : kOpenUnknown;
}

// Records `element` as running inside the frame `parent` (or with an
// unknown parent); the passed frames leave the counts until it ends.
void pushFrame(OpenPath* path, DocNode* element, long parent, const size_t* passed,
               size_t passedCount) {
  const size_t n = path->frames.size();
  OpenFrame frame{element, element->elemDef, int32_t(parent), 0, uint32_t(path->maskLog.size()),
                  false};
  if (parent == kOpenUnknown) {
    passedCount = 0;
  } else if (parent == kOpenAtRoot) {
    frame.intact = true;
  } else {
    const OpenFrame& held = path->frames[size_t(parent)];
    frame.intact = held.intact && held.element->elemDef == held.def &&
                   linksHold(path, held.element, held.parent);
  }
  for (size_t i = 0; i < passedCount; ++i) {
    OpenFrame& f = path->frames[passed[i]];
    f.maskedBy = uint32_t(n + 1);
    countDef(path, f.def, -1);
    path->maskLog.push_back(uint32_t(passed[i]));
  }
  path->frames.push_back(frame);
  countDef(path, element->elemDef, +1);
}

void popFrame(OpenPath* path) {
  const OpenFrame& top = path->frames.back();
  countDef(path, top.def, -1);
  for (size_t i = top.maskLogStart; i < path->maskLog.size(); ++i) {
    OpenFrame& f = path->frames[path->maskLog[i]];
    f.maskedBy = 0;
    countDef(path, f.def, +1);
  }
  path->maskLog.resize(top.maskLogStart);
  path->frames.pop_back();
}

}  // namespace

namespace {

// Kept out of line: the scope lives in the frame of every recursing routine,
// and the search's scratch space must not.
[[gnu::noinline]] int openElement(OpenPath* path, DocNode* element) {
  size_t passed[kParentSearch];
  size_t passedCount = 0;
  int pushed = 0;
  DocNode* up = element->parent;
  long parent = findRunning(path, up, passed, &passedCount);
  if (parent == kOpenUnknown && up && up->elemDef && up->parent) {
    // A routine going on in a new element beside its own (a preformatted
    // block split by a block) runs its content in an element that is not
    // running itself: that element stands in the chain for it.
    long grand = findRunning(path, up->parent, passed, &passedCount);
    if (grand != kOpenUnknown) {
      pushFrame(path, up, grand, passed, passedCount);
      pushed++;
      parent = long(path->frames.size()) - 1;
      passedCount = 0;
    }
  }
  pushFrame(path, element, parent, passed, passedCount);
  return pushed + 1;
}

}  // namespace

OpenElementScope::OpenElementScope(DocNode* element) : pushed_(0) {
  if (activePath && element && element->elemDef) pushed_ = openElement(activePath, element);
}

OpenElementScope::~OpenElementScope() {
  for (; pushed_ > 0; --pushed_) popFrame(activePath);
}

void openElementReplaced(DocNode* old, DocNode* now) {
  OpenPath* path = activePath;
  if (!path || path->frames.empty()) return;
  OpenFrame& top = path->frames.back();
  if (top.element != old || !now->elemDef) return;
  countDef(path, top.def, -1);
  top.element = now;
  top.def = now->elemDef;
  countDef(path, top.def, +1);
  // The copy goes on beside the element or inside a wrapper: trusted only
  // when it has the same parent.
  top.intact = top.intact && linksHold(path, now, top.parent);
}

void retypeNode(DocNode* node, int tagId, NodeKind kind) {
  const ElementDef* def = tagDefById(tagId);
  const ElementDef* before = node->elemDef;
  node->elemDef = def;
  node->kind = kind;
  releaseTagName(node->tagName);
  node->tagName = strDuplicate(def->name);
  if (before) openElementRetyped(node, before);
}

void runParseRoutine(Document* doc, DocNode* element, LexMode mode) {
  const ElementDef* def = element->elemDef;
  if (!def || !def->parse) return;
  if (stackIsLow()) {
    // Too deep to descend further: the element is closed here, as if its
    // end tag were missing, and what follows goes to the enclosing element.
    reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
    return;
  }
  OpenElementScope open(element);
  def->parse(doc, element, mode);
}

void parseElementContent(DocNode* element, Document* doc, LexMode mode) {
  Scanner* sc = scannerOf(doc);
  const ElementDef* def = element->elemDef;
  if (def && (def->model & MODEL_EMPTY)) {
    sc->afterWhiteSpace = false;
    if (!def->parse) return;
  } else if (!hasModel(element, MODEL_INLINE)) {
    sc->spaceOwed = false;
  }
  if (def && def->parse && element->kind != NODE_STARTEND) runParseRoutine(doc, element, mode);
}

bool isInsidePreformatted(const DocNode* node) {
  if (openTopFor(node)) {
    const uint32_t self = parsedBy(node, parsePreContent) ? 1 : 0;
    return activePath->preCount > self;
  }
  for (const DocNode* p = node ? node->parent : nullptr; p; p = p->parent)
    if (parsedBy(p, parsePreContent)) return true;
  return false;
}

bool hasAncestorWithId(const DocNode* node, int tagId) {
  if (tagId <= 0) return false;
  if (tagId < TAG_COUNT && openTopFor(node)) {
    const uint32_t self = hasId(node, tagId) ? 1 : 0;
    return activePath->idCount[tagId] > self;
  }
  for (const DocNode* p = node ? node->parent : nullptr; p; p = p->parent)
    if (hasId(p, tagId)) return true;
  return false;
}

bool hasAncestorWithDef(const DocNode* node, const ElementDef* def) {
  if (!def) return false;
  if (openTopFor(node)) {
    const uint32_t self = node->elemDef == def ? 1 : 0;
    return countOf(activePath, def) > self;
  }
  for (const DocNode* p = node ? node->parent : nullptr; p; p = p->parent)
    if (p->elemDef == def) return true;
  return false;
}

bool hasAncestorBelowBody(const DocNode* node, const ElementDef* def) {
  // The walk stops at the first body, so a body is never found below one.
  if (!def || def->id == TAG_BODY) return false;
  if (openTopFor(node)) {
    const uint32_t defs = countOf(activePath, def) - (node->elemDef == def ? 1 : 0);
    if (defs == 0) return false;
    const uint32_t bodies = activePath->idCount[TAG_BODY] - (hasId(node, TAG_BODY) ? 1 : 0);
    if (bodies == 0) return true;
    // Above the one body stand only the document element and, in a frame
    // document, a frameset and its noframes.
    if (bodies == 1) {
      if (def->id == TAG_HTML && defs == 1) return false;
      const bool frames = activePath->idCount[TAG_FRAMESET] > 0;
      if (def->id != TAG_HTML && def->id != TAG_FRAMESET && (def->id != TAG_NOFRAMES || !frames))
        return true;
    }
  }
  for (const DocNode* p = node ? node->parent : nullptr; p && !hasId(p, TAG_BODY); p = p->parent)
    if (p->elemDef == def) return true;
  return false;
}

namespace {

bool textStartsWithSpace(Document* doc, const DocNode* node) {
  return isText(node) && node->textStart < node->textEnd && textBytes(doc)[node->textStart] == ' ';
}

bool textEndsWithSpace(Document* doc, const DocNode* node) {
  return isText(node) && node->textStart < node->textEnd &&
         textBytes(doc)[node->textEnd - 1] == ' ';
}

}  // namespace

void trimBoundarySpace(DocNode* element, Document* doc) {
  bool leading = isText(element->firstChild);
  // Looking for an enclosing pre climbs the whole ancestry, which deep
  // documents cannot afford for every element: only edges that hold a space
  // need it.
  if (!textStartsWithSpace(doc, element->firstChild) && !textEndsWithSpace(doc, element->lastChild))
    return;
  if (hasId(element, TAG_PRE) || isInsidePreformatted(element)) return;
  if (leading) moveLeadingSpaceOut(doc, element, element->firstChild);
  if (isText(element->lastChild)) {
    DocNode* last = element->lastChild;
    moveTrailingSpaceOut(doc, last, element);
    // A space read after a dropped tag follows the one before it, uncollapsed:
    // both are the one space that moved out.
    if (last->textStart == last->textEnd && textEndsWithSpace(doc, last->prev))
      last->prev->textEnd--;
  }
}

void trimSpaceBeforeBreak(DocNode* element, Document* doc) {
  DocNode* last = element->lastChild;
  if (!textEndsWithSpace(doc, last) || hasId(element, TAG_PRE) || isInsidePreformatted(element)) {
    trimBoundarySpace(element, doc);
    return;
  }
  last->textEnd--;
  trimBoundarySpace(element, doc);
}

void moveLeadingSpaceOut(Document* doc, DocNode* element, DocNode* text) {
  if (text->textStart >= text->textEnd) return;
  char* buf = textBytes(doc);
  if (buf[text->textStart] != ' ') return;
  if (hasModel(element, MODEL_INLINE) && !hasModel(element, MODEL_FIELD)) {
    DocNode* prev = element->prev;
    if (isText(prev)) {
      bool endsWithSpace = prev->textEnd > prev->textStart && buf[prev->textEnd - 1] == ' ';
      if (!endsWithSpace) {
        if (prev->textEnd == text->textStart) {
          // The byte after the previous text is the space being moved.
          prev->textEnd++;
        } else {
          // Not adjacent: writing there could overwrite other text, so the
          // space gets a byte of its own.
          insertSiblingBefore(element, makeTextNodeFromString(doc, " "));
        }
      }
      element->textStart++;
    } else if (element->textStart == text->textStart) {
      // The element's own position holds the space: hand that byte over.
      DocNode* space = makeNode(doc);
      space->textStart = element->textStart;
      space->textEnd = element->textStart + 1;
      element->textStart++;
      insertSiblingBefore(element, space);
    } else {
      insertSiblingBefore(element, makeTextNodeFromString(doc, " "));
      if (element->textStart < element->textEnd) element->textStart++;
    }
  }
  text->textStart++;
}

void moveTrailingSpaceOut(Document* doc, DocNode* text, DocNode* element) {
  if (text->textStart >= text->textEnd) return;
  char* buf = textBytes(doc);
  if (buf[text->textEnd - 1] != ' ') return;
  text->textEnd--;
  // A space alone after a block (in ins or del) is the line end printed
  // after that block: nothing is shown for it, so nothing moves out.
  const DocNode* before = text->prev;
  if (text->textStart == text->textEnd && before && isElementNode(before) &&
      !hasModel(before, MODEL_INLINE))
    return;
  if (hasModel(element, MODEL_INLINE) && !hasModel(element, MODEL_FIELD))
    scannerOf(doc)->spaceOwed = true;
}

bool isBlankText(const Scanner* scanner, const DocNode* node) {
  if (!isText(node)) return false;
  if (node->textStart >= node->textEnd) return true;
  return node->textEnd - node->textStart == 1 && scanner->textBuffer[node->textStart] == ' ';
}

bool placeIncidentalNode(DocNode* element, DocNode* token) {
  switch (token->kind) {
    case NODE_COMMENT:
    case NODE_PROCINS:
    case NODE_CDATA:
    case NODE_SECTION:
    case NODE_ASP:
    case NODE_JSTE:
    case NODE_PHP:
      appendChild(element, token);
      return true;
    case NODE_XMLDECL: {
      DocNode* top = element;
      while (top->parent) top = top->parent;
      prependChild(top, token);
      return true;
    }
    case NODE_START:
    case NODE_STARTEND: {
      const ElementDef* def = token->elemDef;
      if (def && def->id == 0 && (def->model & MODEL_EMPTY) &&
          (def->versions & V_ALL_PROPRIETARY)) {
        appendChild(element, token);
        return true;
      }
      return false;
    }
    default:
      return false;
  }
}

void renameElement(Document* doc, DocNode* node, int tagId, bool obsolete, bool unexpected) {
  const ElementDef* def = tagDefById(tagId);
  DocNode* shown = newInferredElement(doc, tagId);
  if (obsolete)
    reportElementNote(doc, node, shown, MSG_OBSOLETE_ELEMENT);
  else if (unexpected)
    reportTagWarning(doc, node, shown, MSG_REPLACING_UNEXPECTED);
  else
    reportReplacement(doc, node, shown, MSG_REPLACING_ELEMENT);
  releaseNodes(doc, shown);
  const ElementDef* before = node->elemDef;
  rememberFormerDef(node);
  node->elemDef = def;
  node->kind = NODE_START;
  node->implicit = true;
  releaseTagName(node->tagName);
  node->tagName = strDuplicate(def->name);
  if (before) openElementRetyped(node, before);
}

void takeMissingAttributes(DocNode* from, DocNode* to) {
  for (NodeAttr* attr = from->attrList; attr;) {
    NodeAttr* following = attr->next;
    const bool lacks = attr->attrDef ? !findAttributeById(to, attr->attrDef->id)
                                     : attr->attrName && !findAttributeByName(to, attr->attrName);
    if (lacks && !attr->aspBlock && !attr->phpBlock) {
      unlinkAttribute(from, attr);
      appendAttribute(to, attr);
    }
    attr = following;
  }
}

void passOnStructureAttributes(Document* doc, DocNode* token) {
  if (!isStartOrEmptyTag(token) || !token->attrList) return;
  DocNode* own = hasId(token, TAG_BODY)   ? locateBody(doc)
                 : hasId(token, TAG_HTML) ? locateHtml(doc)
                 : hasId(token, TAG_HEAD) ? locateHead(doc)
                                          : nullptr;
  if (own && own != token && sameDef(own, token)) takeMissingAttributes(token, own);
}

void relocateToHead(Document* doc, DocNode* element, DocNode* token) {
  detachNode(token);
  if (isStartOrEmptyTag(token)) {
    reportTagWarning(doc, element, token, MSG_TAG_NOT_ALLOWED_IN);
    DocNode* head = locateHead(doc);
    // Without a head (a routine run on its own) the token stays here rather
    // than being lost.
    appendChild(head ? head : element, token);
    if (token->elemDef && token->elemDef->parse) parseElementContent(token, doc, LEX_SKIP_SPACE);
  } else {
    reportTagWarning(doc, element, token, MSG_DISCARDING_UNEXPECTED);
    freeToken(doc, token);
  }
}

void relocateDoctype(DocNode* element, Document* doc, DocNode* doctype) {
  if (locateDoctype(doc)) {
    discardToken(doc, element, doctype);
    return;
  }
  reportTagWarning(doc, element, doctype, MSG_DOCTYPE_AFTER_TAGS);
  DocNode* html = element;
  while (html && !hasId(html, TAG_HTML)) html = html->parent;
  if (html && html->parent) {
    insertSiblingBefore(html, doctype);
  } else {
    prependChild(&doc->root, doctype);
  }
}

void relocateToBody(Document* doc, DocNode* node) {
  DocNode* body = locateBody(doc);
  if (!body) return;
  detachNode(node);
  appendChild(body, node);
}

void decorateInferredList(Document* doc, DocNode* list) {
  if (!optionGetBool(doc, OPT_DECORATE_INFERRED_UL)) return;
  static const char kStyle[] =
      "padding-left: 2ex; margin-left: 0ex; margin-top: 0ex; margin-bottom: 0ex";
  if (optionGetBool(doc, OPT_CLEAN))
    addStyleClass(doc, list, kStyle);
  else
    addStyleProperty(doc, list, kStyle);
}

// Whether the output will write any of the element's attributes: XML output
// leaves out server script standing for one and names XML cannot read, and
// the next reading then sees an element without them.
bool keepsPrintedAttributes(const DocNode* element, Document* doc) {
  if (!optionGetBool(doc, OPT_OUTPUT_XML)) return element->attrList != nullptr;
  for (const NodeAttr* attr = element->attrList; attr; attr = attr->next)
    if (attr->attrName && isXmlQualifiedName(attr->attrName)) return true;
  return false;
}

bool isPrunable(const DocNode* element, Document* doc) {
  if (isText(element)) return true;
  if (element->firstChild) return false;
  const ElementDef* def = element->elemDef;
  if (!def) return false;
  if ((def->model & MODEL_BLOCK) && keepsPrintedAttributes(element, doc)) return false;
  if (def->id == TAG_A && keepsPrintedAttributes(element, doc)) return false;
  if (def->id == TAG_P && !optionGetBool(doc, OPT_DROP_EMPTY_PARAS)) return false;
  if (def->model & (MODEL_ROW | MODEL_EMPTY)) return false;
  if (def->id == TAG_APPLET || def->id == TAG_OBJECT) return false;
  if (html5KeepsEmpty(doc, element)) return false;
  if (def->id == TAG_SCRIPT && findAttributeById(element, ATTR_SRC)) return false;
  if (def->id == TAG_TITLE || def->id == TAG_IFRAME || def->id == TAG_TEXTAREA) return false;
  if (findAttributeById(element, ATTR_ID) || findAttributeById(element, ATTR_NAME) ||
      findAttributeById(element, ATTR_DATAFLD))
    return false;
  if (def->id == 0) return false;
  if (def->id == TAG_BODY || def->id == TAG_FRAMESET || def->id == TAG_COLGROUP) return false;
  return true;
}

DocNode* pruneIfEmpty(Document* doc, DocNode* element) {
  DocNode* next = element->next;
  if (isPrunable(element, doc)) {
    if (!isText(element)) reportReplacement(doc, element, nullptr, MSG_TRIM_EMPTY_ELEMENT);
    detachNode(element);
    releaseNodes(doc, element);
  }
  return next;
}

static bool prunableCandidate(const DocNode* node) {
  return isStartOrEmptyTag(node) || (isText(node) && node->textStart >= node->textEnd);
}

namespace {

// Whether an element's end tag moves the edge spaces of its content out of
// it when the document is read again.
bool movesTrailingSpace(const DocNode* element) {
  return element && parsedBy(element, parseInlineContent) && hasModel(element, MODEL_INLINE);
}

// Pruning the last child of an inline element can leave a space at its end
// that its end tag would have moved out had the child not been there.  Move
// it now, through every inline element it ends, so that reading the output
// again gives the same tree.
void moveSpaceUncoveredAtEnd(Document* doc, DocNode* element) {
  DocNode* last = element->lastChild;
  // Inline elements read as blocks (a button, an applet) move it out at
  // their end too.
  const bool readAsBlock =
      element && hasModel(element, MODEL_INLINE) && parsedBy(element, parseBlockContent);
  if (!(movesTrailingSpace(element) || readAsBlock) || !textEndsWithSpace(doc, last)) return;
  if (--last->textEnd <= last->textStart) freeToken(doc, last);
  if (hasModel(element, MODEL_FIELD)) return;
  DocNode* outer = element;
  while (!outer->next && movesTrailingSpace(outer->parent)) {
    outer = outer->parent;
    if (hasModel(outer, MODEL_FIELD)) return;
  }
  DocNode* next = outer->next;
  if (isText(next) && next->textStart < next->textEnd && isWhite(textBytes(doc)[next->textStart]))
    return;
  insertSiblingAfter(outer, makeTextNodeFromString(doc, " "));
}

// The same at the start: pruning the first child can leave a space first.
void moveSpaceUncoveredAtStart(Document* doc, DocNode* element) {
  DocNode* first = element->firstChild;
  if (!textStartsWithSpace(doc, first)) return;
  // Inline elements read as blocks (a button) skip a leading space when read
  // again: it goes now.
  if (hasModel(element, MODEL_INLINE) && parsedBy(element, parseBlockContent)) {
    ++first->textStart;
    return;
  }
  if (!movesTrailingSpace(element)) return;
  // Left empty, the text is pruned when the walk reaches it.
  ++first->textStart;
  if (hasModel(element, MODEL_FIELD)) return;
  DocNode* outer = element;
  while (!outer->prev && movesTrailingSpace(outer->parent)) {
    outer = outer->parent;
    if (hasModel(outer, MODEL_FIELD)) return;
  }
  DocNode* prev = outer->prev;
  if (isText(prev) && prev->textStart < prev->textEnd && isWhite(textBytes(doc)[prev->textEnd - 1]))
    return;
  insertSiblingBefore(outer, makeTextNodeFromString(doc, " "));
}

}  // namespace

void pruneEmptyElements(Document* doc, DocNode* node) {
  if (!node) return;
  // Post-order walk without recursion: documents may nest very deeply.
  DocNode* const top = node->parent;
  DocNode* cur = node;
  // Preformatted elements open around cur: their spaces stay where they are.
  int preDepth = isInsidePreformatted(node) ? 1 : 0;
  DocNode* fontToSwap = nullptr;
  for (;;) {
    while (cur->firstChild) {
      if (parsedBy(cur, parsePreContent)) preDepth++;
      cur = cur->firstChild;
    }
    for (;;) {
      DocNode* next = cur->next;
      DocNode* parent = cur->parent;
      const bool first = !cur->prev;
      if (prunableCandidate(cur) && isPrunable(cur, doc)) {
        if (!isText(cur)) reportReplacement(doc, cur, nullptr, MSG_TRIM_EMPTY_ELEMENT);
        detachNode(cur);
        releaseNodes(doc, cur);
        if (!next && parent && preDepth == 0) moveSpaceUncoveredAtEnd(doc, parent);
        if (first && parent && preDepth == 0) moveSpaceUncoveredAtStart(doc, parent);
        if (parent && hasId(parent, TAG_FONT)) fontToSwap = parent;
      }
      if (next) {
        cur = next;
        break;
      }
      if (parent == top || !parent) return;
      cur = parent;
      // A link left alone in a font once the rest was pruned: the font's end
      // tag would put the font inside it when read again.
      if (cur == fontToSwap) {
        swapFontAndAnchor(cur);
        fontToSwap = nullptr;
      }
      if (parsedBy(cur, parsePreContent)) preDepth--;
    }
  }
}

// Inline stack depth and base, as the table and object routines need them.
int inlineDepth(Document* doc) {
  return doc->scanner->stackSize;
}
int inlineBase(Document* doc) {
  return doc->scanner->stackBase;
}
void setInlineBase(Document* doc, int base) {
  doc->scanner->stackBase = base;
}
void popInlineToBase(Document* doc) {
  Scanner* sc = doc->scanner;
  while (sc->stackSize > sc->stackBase) inlineStackPop(doc, nullptr);
}
}  // namespace vemo::engine
