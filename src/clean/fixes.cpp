// Whole-document repairs run after the clean-up passes: the declared
// character set, anchor names and ids, the XHTML namespace, the language
// attributes and the generator meta element. The walks follow parent
// pointers instead of recursing, so any depth of nesting is safe.

#include <cstring>
#include <string>
#include <vector>

#include "clean/clean.h"
#include "config/options.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "dict/html5.h"
#include "engine/document.h"
#include "engine/identity.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "report/message_codes.h"
#include "report/report.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

constexpr const char* XHTML_NAMESPACE = "http://www.w3.org/1999/xhtml";
constexpr size_t GENERATOR_TEXT_SIZE = 256;

bool isElement(const DocNode* node) {
  return node->kind == NODE_START || node->kind == NODE_STARTEND;
}

// The element's own attribute list says the attribute exists in the version
// the output's doctype names.
bool allowedInChosenVersion(Document* doc, const DocNode* element, int attrId) {
  const uint32_t chosen = doc->scanner ? doc->scanner->chosenVersion : 0;
  return (listedAttributeVersions(element, attrId) & chosen) != 0;
}

// Takes one of name and id away without touching the anchor list: the
// element stays a target under the other one, and is dropped from the list
// only once it has neither.
void removeAnchorAttribute(Document* doc, DocNode* element, NodeAttr* attr) {
  unlinkAttribute(element, attr);
  releaseAttribute(doc, attr);
}

void replaceAttrValue(NodeAttr* attr, const char* text) {
  char* copy = strDuplicate(text);
  memFree(attr->value);
  attr->value = copy;
}

bool isPieceSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The content value with its charset piece naming `charset`, or an empty
// string when no piece declares a charset.
std::string rewriteContentType(const char* content, const char* charset) {
  std::vector<std::string> pieces;
  const char* p = content;
  while (true) {
    while (isPieceSpace(*p)) ++p;
    const char* start = p;
    while (*p && *p != ';') ++p;
    if (p > start) pieces.emplace_back(start, static_cast<size_t>(p - start));
    if (!*p) break;
    ++p;
  }
  bool replaced = false;
  for (std::string& piece : pieces) {
    if (strCompareNNoCase(piece.c_str(), "charset", 7) == 0) {
      piece = std::string("charset=") + charset;
      replaced = true;
      break;
    }
  }
  if (!replaced) return std::string();
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i) joined += "; ";
    joined += pieces[i];
  }
  return joined;
}

}  // namespace

void fixCharsetMeta(Document* doc, DocNode* head) {
  if (!doc) return;
  const char* charset = encodingCharsetName(encodingOption(doc, OPT_OUTPUT_ENCODING));
  if (!charset) return;
  if (!head || !nodeHasTagId(head, TAG_HEAD)) head = locateHead(doc);
  if (!head) return;
  const EncodingId outputEncoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
  const bool asciiOutput = outputEncoding == ENC_ASCII;
  for (DocNode* node = head->firstChild; node; node = node->next) {
    if (!nodeHasTagId(node, TAG_META)) continue;
    // A charset attribute names the bytes as plainly as a Content-Type does.
    // ASCII bytes read the same under every name a page is likely to carry,
    // so under ascii output the page's own name stays, as does any name
    // that already denotes the output encoding.
    NodeAttr* own = findAttributeById(node, ATTR_CHARSET);
    if (own && own->value && !asciiOutput &&
        encodingIdFromDeclaredName(own->value) != outputEncoding)
      replaceAttrValue(own, charset);
    NodeAttr* httpEquiv = findAttributeById(node, ATTR_HTTP_EQUIV);
    NodeAttr* content = findAttributeById(node, ATTR_CONTENT);
    if (!httpEquiv || !content || !httpEquiv->value || !content->value) continue;
    if (strCompareNoCase(httpEquiv->value, "Content-Type") != 0) continue;
    const std::string rewritten = rewriteContentType(content->value, charset);
    if (!rewritten.empty()) replaceAttrValue(content, rewritten.c_str());
  }
}

namespace {

void fixAnchorAt(Document* doc, DocNode* node, bool wantName, bool wantId) {
  if (!canBeAnchorTarget(node)) return;
  NodeAttr* name = findAttributeById(node, ATTR_NAME);
  NodeAttr* id = findAttributeById(node, ATTR_ID);
  // Most targets are links without either: nothing to fix, and nothing
  // reads the anchor list after the parse, so a lookup in it to drop what
  // such an element may still hold there would only cost time.
  if (!name && !id) return;
  if (id && !name) {
    if (wantName && allowedInChosenVersion(doc, node, ATTR_NAME))
      setAttribute(doc, node, "name", id->value);
    if (!wantId) removeAnchorAttribute(doc, node, id);
  } else if (name) {
    if (id) {
      const bool differ = (!name->value != !id->value) ||
                          (name->value && id->value && strCompare(name->value, id->value) != 0);
      if (differ) reportAttributeProblem(doc, node, name, MSG_ID_NAME_MISMATCH);
      if (!wantId) removeAnchorAttribute(doc, node, id);
    } else if (wantId && allowedInChosenVersion(doc, node, ATTR_ID)) {
      if (isXmlIdSyntax(name->value))
        setAttribute(doc, node, "id", name->value);
      else
        reportAttributeProblem(doc, node, name, MSG_INVALID_XML_ID);
    }
    if (!wantName) removeAnchorAttribute(doc, node, name);
  }
  if (!findAttributeById(node, ATTR_NAME) && !findAttributeById(node, ATTR_ID))
    dropAnchor(doc, node);
}

}  // namespace

void fixAnchors(Document* doc, DocNode* node, bool wantName, bool wantId) {
  if (!doc) return;
  const DocNode* stop = node ? node->parent : nullptr;
  for (; node; node = nextInDocumentOrder(node, stop)) fixAnchorAt(doc, node, wantName, wantId);
}

namespace {

// svg and math name their vocabulary where XML readers need it.
void fixForeignNamespaceAt(Document* doc, DocNode* node) {
  if (!isForeignRoot(node) || findAttributeByName(node, "xmlns")) return;
  setAttribute(doc, node, "xmlns",
               nodeHasTagId(node, TAG_SVG) ? "http://www.w3.org/2000/svg"
                                           : "http://www.w3.org/1998/Math/MathML");
}

void fixForeignNamespaces(Document* doc) {
  for (DocNode* node = &doc->root; node; node = nextInDocumentOrder(node, nullptr))
    fixForeignNamespaceAt(doc, node);
}

void fixHtmlNamespace(Document* doc, DocNode* html, bool wantXmlns) {
  NodeAttr* xmlns = findAttributeById(html, ATTR_XMLNS);
  if (!wantXmlns) {
    if (xmlns) deleteAttribute(doc, html, xmlns);
    return;
  }
  if (xmlns && xmlns->value && strCompareNoCase(xmlns->value, XHTML_NAMESPACE) == 0) return;
  if (xmlns)
    replaceAttrValue(xmlns, XHTML_NAMESPACE);
  else
    setAttribute(doc, html, "xmlns", XHTML_NAMESPACE);
}

void fixLanguageAt(Document* doc, DocNode* node, bool wantXmlLang, bool wantLang) {
  if (!isElement(node)) return;
  // The first of each, found in one look at the attributes (most elements
  // have none).
  NodeAttr* lang = nullptr;
  NodeAttr* xmlLang = nullptr;
  for (NodeAttr* a = node->attrList; a; a = a->next) {
    if (!a->attrDef) continue;
    if (a->attrDef->id == ATTR_LANG && !lang) lang = a;
    if (a->attrDef->id == ATTR_XML_LANG && !xmlLang) xmlLang = a;
  }
  if (lang) {
    if (!xmlLang && wantXmlLang && allowedInChosenVersion(doc, node, ATTR_XML_LANG))
      setAttribute(doc, node, "xml:lang", lang->value);
    if (!wantLang) deleteAttribute(doc, node, lang);
  } else if (xmlLang && wantLang && allowedInChosenVersion(doc, node, ATTR_LANG)) {
    setAttribute(doc, node, "lang", xmlLang->value);
  }
  if (xmlLang && !wantXmlLang) deleteAttribute(doc, node, xmlLang);
}

void fixKeptMarkupAt(Document* doc, DocNode* node, bool xml) {
  if (!keepsContentAsWritten(node)) return;
  const bool foreign = isForeignRoot(node);
  // Template content printed as HTML stays exactly as written.
  if (!foreign && !xml) return;
  DocNode* text = node->firstChild;
  if (!text || text->kind != NODE_TEXT || text->next) return;
  const Scanner* scanner = doc->scanner;
  std::string fixed =
      balanceKeptMarkup(scanner->textBuffer + text->textStart, text->textEnd - text->textStart,
                        (xml ? KEPT_XML : 0) | (foreign ? 0 : KEPT_HTML_VOIDS));
  if (fixed.size() == text->textEnd - text->textStart &&
      std::memcmp(fixed.data(), scanner->textBuffer + text->textStart, fixed.size()) == 0)
    return;
  DocNode* replacement = makeTextNodeFromString(doc, fixed.c_str());
  insertSiblingBefore(text, replacement);
  detachNode(text);
  releaseNodes(doc, text);
}

}  // namespace

void fixXhtmlNamespace(Document* doc, bool wantXmlns) {
  DocNode* html = locateHtml(doc);
  if (wantXmlns && doc) fixForeignNamespaces(doc);
  if (html) fixHtmlNamespace(doc, html, wantXmlns);
}

void fixLanguageAttributes(Document* doc, DocNode* node, bool wantXmlLang, bool wantLang) {
  if (!doc) return;
  const DocNode* stop = node ? node->parent : nullptr;
  for (; node; node = nextInDocumentOrder(node, stop))
    fixLanguageAt(doc, node, wantXmlLang, wantLang);
}

void fixAttributesTree(Document* doc, bool xhtml, bool xml) {
  if (!doc) return;
  // Each fix changes only the node it is given (its attributes, or the text
  // kept inside it) and only the anchor fix reports, so doing all four at
  // each node in turn gives what four walks in a row give.
  DocNode* html = locateHtml(doc);
  const bool kept = doc->scanner != nullptr;
  const auto leaveNothing = [](DocNode*) {};
  for (DocNode* node = &doc->root; node;
       node = nextInDocumentOrder(node, nullptr, false, leaveNothing)) {
    // Text and the other nodes that are no elements take none of the fixes.
    if (!node->elemDef && !isElement(node)) continue;
    fixAnchorAt(doc, node, true, true);
    if (xhtml) fixForeignNamespaceAt(doc, node);
    if (node == html) fixHtmlNamespace(doc, html, xhtml);
    if (kept) fixKeptMarkupAt(doc, node, xml);
    fixLanguageAt(doc, node, xhtml, true);
  }
}

bool addGeneratorMeta(Document* doc) {
  DocNode* head = locateHead(doc);
  if (!head) return false;
  char text[GENERATOR_TEXT_SIZE];
  strFormat(text, sizeof text, "%s for %s (vers %s), see %s", PRODUCT_NAME, PLATFORM_TEXT,
            RELEASE_DATE_TEXT, VEMO_HOME_ADDRESS);

  bool refreshed = false;
  for (DocNode* node = head->firstChild; node; node = node->next) {
    if (!nodeHasTagId(node, TAG_META)) continue;
    NodeAttr* name = findAttributeById(node, ATTR_NAME);
    if (!name || !name->value || strCompareNoCase(name->value, "generator") != 0) continue;
    NodeAttr* content = findAttributeById(node, ATTR_CONTENT);
    if (content && content->value &&
        strCompareNNoCase(content->value, PRODUCT_NAME, strLength(PRODUCT_NAME)) == 0) {
      replaceAttrValue(content, text);
      refreshed = true;
    }
  }
  if (refreshed) return false;
  if (optionGetInt(doc, OPT_ACCESSIBILITY_CHECK) != 0) return false;

  DocNode* meta = newInferredElement(doc, TAG_META);
  createAttribute(doc, meta, "name", "generator");
  createAttribute(doc, meta, "content", text);
  prependChild(head, meta);
  return true;
}

void fixKeptMarkup(Document* doc, bool xml) {
  if (!doc || !doc->scanner) return;
  for (DocNode* node = &doc->root; node; node = nextInDocumentOrder(node, nullptr))
    fixKeptMarkupAt(doc, node, xml);
}
}  // namespace vemo::engine
