// The two document entries, XML element content, and the passes that run
// over the tree once an HTML parse has read all of its input. Every walk
// here is iterative: documents may nest far deeper than the call stack.

#include <string_view>
#include <unordered_set>

#include "config/options.h"
#include "dict/attr_checks.h"
#include "dict/attributes.h"
#include "engine/vemo.h"
#include "lexer/tree.h"
#include "lexer/version.h"
#include "parser/parser_internal.h"
#include "parser/stack_guard.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";

bool isWhite(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// Ends an enclosed run: an element that is not plain inline content.
bool endsParagraphRun(const DocNode* node) {
  return isElementNode(node) && (!hasModel(node, MODEL_INLINE) || hasModel(node, MODEL_BLOCK));
}

bool startsParagraphRun(Document* doc, const DocNode* node) {
  if (isText(node)) return !isBlankText(doc->scanner, node);
  return isElementNode(node) && hasModel(node, MODEL_INLINE) && !hasModel(node, MODEL_BLOCK);
}

// Moves `first` and the siblings after it into a new paragraph, up to the
// first node that ends the run; returns that node.
DocNode* encloseRun(Document* doc, DocNode* first) {
  DocNode* p = newInferredElement(doc, TAG_P);
  insertSiblingBefore(first, p);
  DocNode* n = first;
  while (n && !endsParagraphRun(n)) {
    DocNode* next = n->next;
    detachNode(n);
    appendChild(p, n);
    n = next;
  }
  trimBoundarySpace(p, doc);
  return n;
}

DocNode* bodyForLeftovers(Document* doc) {
  if (DocNode* body = locateBody(doc)) return body;
  DocNode* html = locateHtml(doc);
  for (DocNode* c = html ? html->firstChild : nullptr; c; c = c->next)
    if (hasId(c, TAG_BODY)) return c;
  return nullptr;
}

// The body routine gives up on a few tokens (a frame in a document without
// frames, for one), saying why, and the html routine then ends. Such a token
// is dropped; the rest of the input still belongs to the document and goes
// on into the body.
void parseLeftovers(Document* doc) {
  for (;;) {
    DocNode* refused = nextToken(doc, LEX_SKIP_SPACE);
    if (!refused) return;
    DocNode* body = bodyForLeftovers(doc);
    discardToken(doc, body ? body : locateHtml(doc), refused);
    if (!body) continue;
    DocNode* next = nextToken(doc, LEX_SKIP_SPACE);
    if (!next) return;
    pushBackToken(doc);
    OpenElementScope openHtml(body->parent);
    OpenElementScope openBody(body);
    continueBodyContent(doc, body);
  }
}

// The missing-DOCTYPE warning belongs to the whole document, not to a place
// in it: a node at line 0, column 0 makes the reporter leave out the position.
void reportMissingDoctype(Document* doc) {
  DocNode nowhere;
  nowhere.kind = NODE_DOCTYPE;
  reportTagWarning(doc, nullptr, &nowhere, MSG_MISSING_DOCTYPE);
}

bool isXhtmlNamespace(const DocNode* html) {
  NodeAttr* xmlns = findAttributeById(html, ATTR_XMLNS);
  return xmlns && xmlns->value && strCompareNoCase(xmlns->value, kXhtmlNamespace) == 0;
}

void parseDocumentElement(Document* doc, DocNode* html) {
  OpenPathScope path(doc);
  {
    OpenElementScope open(html);
    parseHtmlContent(doc, html, LEX_SKIP_SPACE);
  }
  parseLeftovers(doc);
}

struct HtmlBuild {
  Document* doc;
  bool intact;  // every link of the finished tree agrees
};

void buildHtmlTreeNow(void* arg) {
  HtmlBuild* build = static_cast<HtmlBuild*>(arg);
  Document* doc = build->doc;
  Scanner* sc = doc->scanner;
  DocNode* root = &doc->root;

  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    if (!token) break;
    if (token->kind == NODE_XMLDECL) {
      if (!locateXmlDecl(doc) || !root->firstChild) {
        if (!(token->line == 1 && token->column == 1))
          reportTagWarning(doc, nullptr, token, MSG_SPACE_PRECEDING_XMLDECL);
        placeIncidentalNode(root, token);
      } else {
        discardToken(doc, root, token);
      }
      continue;
    }
    if (placeIncidentalNode(root, token)) continue;
    if (token->kind == NODE_DOCTYPE) {
      if (!locateDoctype(doc))
        appendChild(root, token);
      else
        discardToken(doc, root, token);
      continue;
    }
    if (isEndTag(token)) {
      discardToken(doc, root, token);
      continue;
    }
    DocNode* html = nullptr;
    if (token->kind == NODE_START && hasId(token, TAG_HTML)) {
      if (isXhtmlNamespace(token)) {
        sc->xhtmlInput = true;
        bool outHtml = optionGetBool(doc, OPT_OUTPUT_HTML);
        optionSetBool(doc, OPT_OUTPUT_XHTML, !outHtml);
        optionSetBool(doc, OPT_OUTPUT_XML, !outHtml);
        if (!outHtml) {
          optionSetBool(doc, OPT_UPPERCASE_TAGS, false);
          optionSetBool(doc, OPT_UPPERCASE_ATTRIBUTES, false);
        }
      }
      html = token;
    } else {
      pushBackToken(doc);
      html = newInferredElement(doc, TAG_HTML);
    }
    if (!locateDoctype(doc)) reportMissingDoctype(doc);
    appendChild(root, html);
    parseDocumentElement(doc, html);
    break;
  }

  if (!locateHtml(doc)) {
    // The input ended before any element.
    if (!locateDoctype(doc)) reportMissingDoctype(doc);
    DocNode* html = newInferredElement(doc, TAG_HTML);
    appendChild(root, html);
    parseDocumentElement(doc, html);
  }

  DocNode* head = locateHead(doc);
  if (head && !locateTitle(doc)) {
    reportTagWarning(doc, head, nullptr, MSG_MISSING_TITLE_ELEMENT);
    appendChild(head, newInferredElement(doc, TAG_TITLE));
  }
  // Content that looks like current HTML only through markup the parser
  // dropped (an embed discarded from a select) is judged by what is kept
  // before the checks add what older versions want, as the next reading
  // of the output will judge it.
  if (contentIsHtml5(doc) && doc->scanner->declaredVersion != V_HTML5) judgeVersionsByTree(doc);
  // Most pages hold no obsolete element: their tree is not walked again.
  if (checkAttributesTree(doc, root)) upgradeObsoleteElements(doc, root);
  pruneEmptyElements(doc, root);
  build->intact = trimSpaceAroundBlocks(doc, root);
  const bool encloseText = optionGetBool(doc, OPT_ENCLOSE_TEXT);
  const bool encloseBlockText = optionGetBool(doc, OPT_ENCLOSE_BLOCK_TEXT);
  if (encloseText) wrapBodyText(doc);
  if (encloseBlockText) wrapBlockText(doc, root);
  // The trim's walk checked the tree as it left it; these change it again.
  if (build->intact && (encloseText || encloseBlockText)) build->intact = checkTreeIntegrity(root);
}

// An attribute may stand only once on an XML element: the first one stays.
void checkXmlAttributes(Document* doc, DocNode* element) {
  if (!element->attrList || !element->attrList->next) return;
  std::unordered_set<std::string_view> seen;
  NodeAttr** link = &element->attrList;
  while (NodeAttr* attr = *link) {
    if (!attr->attrName || seen.insert(attr->attrName).second) {
      link = &attr->next;
      continue;
    }
    reportAttributeProblem(doc, element, attr, MSG_REPEATED_ATTRIBUTE);
    *link = attr->next;
    attr->next = nullptr;
    releaseAttribute(doc, attr);
  }
}

void buildXmlTreeNow(void* arg) {
  Document* doc = static_cast<Document*>(arg);
  DocNode* root = &doc->root;
  optionSetBool(doc, OPT_INPUT_XML, true);
  DocNode* documentElement = nullptr;
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    if (!token) {
      if (optionGetBool(doc, OPT_ADD_XML_DECL)) ensureXmlDeclaration(doc);
      return;
    }
    if (isEndTag(token)) {
      reportTagWarning(doc, nullptr, token, MSG_UNEXPECTED_ENDTAG);
      freeToken(doc, token);
      continue;
    }
    if (placeIncidentalNode(root, token)) continue;
    if (token->kind == NODE_DOCTYPE) {
      if (locateDoctype(doc)) {
        discardToken(doc, root, token);
        continue;
      }
      // The declaration comes before the document element, also when the
      // input put it after.
      if (documentElement) {
        reportTagWarning(doc, nullptr, token, MSG_DOCTYPE_AFTER_TAGS);
        insertSiblingBefore(documentElement, token);
      } else {
        appendChild(root, token);
      }
      declareSubsetEntities(doc, token);
      continue;
    }
    if (isStartOrEmptyTag(token)) {
      // A second element at the top is kept, so that nothing is lost, but
      // the input is not a well-formed XML document.
      if (documentElement) reportTagWarning(doc, nullptr, token, MSG_AFTER_DOCUMENT_ELEMENT);
      if (!documentElement) documentElement = token;
      checkXmlAttributes(doc, token);
      appendChild(root, token);
      if (token->kind == NODE_START) parseXmlContent(doc, token, LEX_SKIP_SPACE);
      continue;
    }
    discardToken(doc, root, token);
  }
}

}  // namespace

bool buildHtmlTree(Document* doc) {
  HtmlBuild build{doc, true};
  runOnLargeStack(buildHtmlTreeNow, &build);
  return build.intact;
}

void buildXmlTree(Document* doc) {
  runOnLargeStack(buildXmlTreeNow, doc);
}

bool isXmlPreserve(Document* doc, const DocNode* element) {
  for (const NodeAttr* a = element->attrList; a; a = a->next) {
    if (a->attrName && strCompare(a->attrName, "xml:space") == 0)
      return a->value && strCompareNoCase(a->value, "preserve") == 0;
  }
  if (!element->tagName) return false;
  if (hasId(element, TAG_PRE) || hasId(element, TAG_SCRIPT) || hasId(element, TAG_STYLE))
    return true;
  if (lookupParseRoutine(doc, element) == parsePreContent) return true;
  return strCompareNoCase(element->tagName, "xsl:text") == 0;
}

void parseXmlContent(Document* doc, DocNode* element, LexMode mode) {
  if (isXmlPreserve(doc, element)) mode = LEX_PRE;
  for (;;) {
    DocNode* token = nextToken(doc, mode);
    if (!token) {
      // Closed here all the same, but the input was not well-formed.
      reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
      break;
    }
    if (isEndTag(token)) {
      if (token->tagName && element->tagName && strCompare(token->tagName, element->tagName) == 0) {
        freeToken(doc, token);
        element->closed = true;
        break;
      }
      reportTagError(doc, element, token, MSG_UNEXPECTED_ENDTAG_IN);
      freeToken(doc, token);
      continue;
    }
    if (token->kind == NODE_DOCTYPE) {
      // A declaration inside an element is placed as one after the document
      // element is; left there it would print as a blank line, which the
      // next reading drops.
      if (locateDoctype(doc)) {
        discardToken(doc, element, token);
        continue;
      }
      DocNode* top = element;
      while (top->parent && top->parent->kind != NODE_ROOT) top = top->parent;
      reportTagWarning(doc, nullptr, token, MSG_DOCTYPE_AFTER_TAGS);
      insertSiblingBefore(top, token);
      declareSubsetEntities(doc, token);
      continue;
    }
    if (isStartOrEmptyTag(token)) checkXmlAttributes(doc, token);
    appendChild(element, token);
    if (token->kind == NODE_START) {
      if (stackIsLow())
        reportTagWarning(doc, token, nullptr, MSG_MISSING_ENDTAG_FOR);
      else
        parseXmlContent(doc, token, mode);
    }
  }
  if (mode == LEX_PRE) return;
  char* buf = textBytes(doc);
  DocNode* first = element->firstChild;
  if (isText(first) && first->textStart < first->textEnd && buf[first->textStart] == ' ') {
    first->textStart++;
    if (first->textStart >= first->textEnd) freeToken(doc, first);
  }
  DocNode* last = element->lastChild;
  if (isText(last) && last->textStart < last->textEnd && buf[last->textEnd - 1] == ' ') {
    last->textEnd--;
    if (last->textStart >= last->textEnd) freeToken(doc, last);
  }
}

namespace {

bool isObsoleteList(const DocNode* n) {
  return hasId(n, TAG_DIR) || hasId(n, TAG_MENU);
}

bool isObsoleteListing(const DocNode* n) {
  return hasId(n, TAG_XMP) || hasId(n, TAG_LISTING) || hasId(n, TAG_PLAINTEXT);
}

}  // namespace

bool checkAttributesTree(Document* doc, DocNode* node) {
  // The checks change attributes only, so what the walk sees of the
  // elements still holds when it ends.
  bool obsolete = false;
  AttrVersionsMemo memo;
  doc->attrVersions = &memo;
  walkDocumentOrder(node, [doc, &obsolete](DocNode* n) {
    if (!isElementNode(n)) return;
    if (n->elemDef && n->elemDef->attrCheck)
      n->elemDef->attrCheck(doc, n);
    else
      checkEveryAttribute(doc, n);
    if (isObsoleteList(n) || isObsoleteListing(n)) obsolete = true;
  });
  doc->attrVersions = nullptr;
  return obsolete;
}

void upgradeObsoleteElements(Document* doc, DocNode* node) {
  walkDocumentOrder(node, [doc](DocNode* n) {
    if (!isElementNode(n)) return;
    // Current HTML gave menu a meaning of its own again.
    if (hasId(n, TAG_DIR) || (hasId(n, TAG_MENU) && !contentIsHtml5(doc)))
      renameElement(doc, n, TAG_UL, true, false);
    else if (isObsoleteListing(n))
      renameElement(doc, n, TAG_PRE, true, false);
  });
}

namespace {

bool leadingRemovable(const DocNode* text) {
  const DocNode* prev = text->prev;
  const DocNode* parent = text->parent;
  if (prev && hasId(prev, TAG_BR)) return true;
  if (!prev && !hasModel(parent, MODEL_INLINE)) return true;
  if (prev && isElementNode(prev) && !hasModel(prev, MODEL_INLINE)) return true;
  if (!prev && parent && !parent->prev && !hasModel(parent->parent, MODEL_INLINE)) return true;
  return false;
}

bool trailingRemovable(Document* doc, const DocNode* text) {
  const DocNode* next = text->next;
  const DocNode* parent = text->parent;
  if (!next && !hasModel(parent, MODEL_INLINE)) return true;
  if (!next && parent && parent->next && !hasModel(parent->next, MODEL_INLINE)) return true;
  if (!next) return false;
  if (hasId(next, TAG_BR)) return true;
  if (hasModel(next, MODEL_INLINE)) return false;
  if (isStartOrEmptyTag(next)) return true;
  return isText(next) && next->textStart < next->textEnd &&
         isWhite(textBytes(doc)[next->textStart]);
}

}  // namespace

bool trimSpaceAroundBlocks(Document* doc, DocNode* node) {
  if (!node) return true;
  if (!linksAgree(node)) return false;
  // Text nodes outside preformatted content, script and textarea (whose
  // content is the value it submits), trimmed in document order as the walk
  // meets them. Only those that are empty or begin or end with white space
  // can change. A text's tests look at its neighbours as they are then:
  // those before it trimmed already, those after it not yet; and a freed
  // text is never a preformatted element's child, so the count of open
  // preformatted elements stays right.
  char* buf = textBytes(doc);
  const auto mayChange = [buf](const DocNode* text) {
    return text->textStart >= text->textEnd || isWhite(buf[text->textStart]) ||
           isWhite(buf[text->textEnd - 1]);
  };
  int preDepth = 0;
  for (const DocNode* p = node->parent; p; p = p->parent)
    if (parsedBy(p, parsePreContent)) preDepth++;
  const DocNode* root = node->parent;
  // The walk checks each link as checkTreeIntegrity does before it follows
  // it, and the links a freed text leaves behind once it is gone.
  bool intact = true;
  const auto step = [&](DocNode* from, bool skipChildren) -> DocNode* {
    if (!skipChildren && from->firstChild) {
      DocNode* child = from->firstChild;
      if (child->parent != from || child->prev || !linksAgree(child)) intact = false;
      return intact ? child : nullptr;
    }
    for (DocNode* n = from; n && n != root; n = n->parent) {
      if (!isText(n) && n->firstChild && parsedBy(n, parsePreContent)) preDepth--;
      if (DocNode* sibling = n->next) {
        if (sibling->parent != n->parent || !linksAgree(sibling)) intact = false;
        return intact ? sibling : nullptr;
      }
    }
    return nullptr;
  };
  while (node) {
    if (!isText(node)) {
      if (node->firstChild && parsedBy(node, parsePreContent)) preDepth++;
      node = step(node, false);
      continue;
    }
    DocNode* text = node;
    const bool trimmable = preDepth == 0 && !parsedBy(text->parent, parseScriptContent) &&
                           !hasId(text->parent, TAG_TEXTAREA) && mayChange(text);
    // The step is taken before the text may be freed.
    node = step(text, true);
    if (!trimmable) continue;
    // Both tests look at the neighbours as they were before this node changed.
    bool leading = leadingRemovable(text);
    bool trailing = trailingRemovable(doc, text);
    if (leading)
      while (text->textStart < text->textEnd && isWhite(buf[text->textStart])) text->textStart++;
    if (trailing)
      while (text->textStart < text->textEnd && isWhite(buf[text->textEnd - 1])) text->textEnd--;
    if (text->textStart < text->textEnd) continue;
    DocNode* prev = text->prev;
    DocNode* next = text->next;
    DocNode* parent = text->parent;
    freeToken(doc, text);
    if ((prev && !linksAgree(prev)) || (next && !linksAgree(next)) ||
        (!prev && !next && parent && (parent->firstChild || parent->lastChild)))
      return false;
  }
  return intact;
}

void wrapBodyText(Document* doc) {
  DocNode* body = locateBody(doc);
  if (!body) return;
  for (DocNode* c = body->firstChild; c;) {
    if (startsParagraphRun(doc, c))
      c = encloseRun(doc, c);
    else
      c = c->next;
  }
}

void wrapBlockText(Document* doc, DocNode* node) {
  walkDocumentOrder(node, [doc](DocNode* n) {
    if (!isElementNode(n) || !n->firstChild) return;
    if (!hasId(n, TAG_FORM) && !hasId(n, TAG_NOSCRIPT) && !hasId(n, TAG_BLOCKQUOTE)) return;
    if (startsParagraphRun(doc, n->firstChild)) encloseRun(doc, n->firstChild);
  });
}
}  // namespace vemo::engine
