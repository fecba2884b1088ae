#include "lexer/version.h"

#include <iterator>

#include "config/options.h"
#include "dict/attributes.h"
#include "dict/html5.h"
#include "engine/document.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/charclass.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "report/report.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// What a Document without a Scanner is taken to allow: everything, as a
// fresh Scanner does.
uint32_t possibleVersions(const Document* doc) {
  return doc->scanner != nullptr ? doc->scanner->versions : VERSIONS_ALL_START;
}

uint32_t declaredVersion(const Document* doc) {
  return doc->scanner != nullptr ? doc->scanner->declaredVersion : 0;
}

bool xhtmlInput(const Document* doc) {
  return doc->scanner != nullptr && doc->scanner->xhtmlInput;
}

void setChosenVersion(Document* doc, uint32_t version) {
  if (doc->scanner != nullptr) doc->scanner->chosenVersion = version;
}

NodeAttr* attributeNamed(DocNode* node, const char* name) {
  for (NodeAttr* attr = node->attrList; attr != nullptr; attr = attr->next)
    if (attr->attrName != nullptr && strCompare(attr->attrName, name) == 0) return attr;
  return nullptr;
}

// Replaces the value of the first attribute of that name, or appends a new
// double-quoted one. A null value leaves the attribute without one.
void setDoctypeAttribute(Document* doc, DocNode* node, const char* name, const char* value) {
  if (NodeAttr* attr = attributeNamed(node, name)) {
    char* copy = strDuplicate(value);
    memFree(attr->value);
    attr->value = copy;
    return;
  }
  appendAttribute(node, makeAttributeWithValue(doc, name, value, '"'));
}

void setDoctypeIdentifiers(Document* doc, DocNode* doctype, uint32_t version) {
  setDoctypeAttribute(doc, doctype, "PUBLIC", publicIdOfVersion(version));
  setDoctypeAttribute(doc, doctype, "SYSTEM", systemIdOfVersion(version));
}

bool hasSystemIdentifier(DocNode* doctype) {
  NodeAttr* attr = attributeNamed(doctype, "SYSTEM");
  return attr != nullptr && attr->value != nullptr;
}

// The declared doctype stays, completed with a system identifier. A doctype
// made afresh (the declared one was lost during repair) also needs the
// public identifier, or it would name no document type at all.
void keepDeclaredIdentifiers(Document* doc, DocNode* doctype, uint32_t version) {
  NodeAttr* publicId = attributeNamed(doctype, "PUBLIC");
  if (publicId == nullptr || publicId->value == nullptr)
    setDoctypeAttribute(doc, doctype, "PUBLIC", publicIdOfVersion(version));
  if (!hasSystemIdentifier(doctype))
    setDoctypeAttribute(doc, doctype, "SYSTEM", systemIdOfVersion(version));
  setChosenVersion(doc, version);
}

// "<!DOCTYPE html>": the root name lowered, no identifiers.
void writeHtml5Doctype(Document* doc, DocNode* doctype) {
  strLowerInPlace(doctype->tagName);
  if (NodeAttr* publicId = attributeNamed(doctype, "PUBLIC"))
    deleteAttribute(doc, doctype, publicId);
  if (NodeAttr* systemId = attributeNamed(doctype, "SYSTEM"))
    deleteAttribute(doc, doctype, systemId);
  setChosenVersion(doc, V_HTML5);
}

// The XML form of current HTML has no DTD to define named references, so
// the output uses numeric ones (the option is restored after saving).
void writeXhtml5Doctype(Document* doc, DocNode* doctype) {
  writeHtml5Doctype(doc, doctype);
  optionSetBool(doc, OPT_NUMERIC_ENTITIES, true);
}

// The declared doctype is current HTML's; it has no older variant that
// content using obsolete markup could be moved to.
bool keepsDeclaredHtml5(const Document* doc) {
  return declaredVersion(doc) == V_HTML5;
}

bool hasValue(DocNode* doctype, const char* name) {
  NodeAttr* attr = attributeNamed(doctype, name);
  return attr != nullptr && attr->value != nullptr;
}

// The doctype as printed names current HTML: root "html", no public
// identifier, no system identifier but the legacy one, no internal subset.
bool printsAsHtml5Doctype(DocNode* doctype) {
  NodeAttr* systemId = attributeNamed(doctype, "SYSTEM");
  const bool legacy = systemId == nullptr || systemId->value == nullptr ||
                      strCompareNoCase(systemId->value, HTML5_LEGACY_COMPAT) == 0;
  return !hasValue(doctype, "PUBLIC") && legacy && doctype->tagName != nullptr &&
         strCompareNoCase(doctype->tagName, "html") == 0 && doctype->firstChild == nullptr;
}

void discardDoctype(Document* doc, DocNode* doctype) {
  if (doctype != nullptr) dropElement(doc, doctype);
}

// The doctype to rewrite: the existing one with its root name lowered, or a
// new one named "html" before the html element (null when there is none).
DocNode* doctypeToRewrite(Document* doc, DocNode* doctype) {
  if (doctype != nullptr) {
    strLowerInPlace(doctype->tagName);
    return doctype;
  }
  doctype = newDoctypeBeforeHtml(doc);
  if (doctype != nullptr) doctype->tagName = strDuplicate("html");
  return doctype;
}

// An HTML document must not name an XHTML DTD. Content narrowed to XHTML
// only by markup that HTML output drops again (xmlns, xml:lang), as in a
// conversion with -ashtml, gets the HTML 4.01 variant of the same kind;
// XHTML 1.1 and Basic are strict in kind.
uint32_t htmlCounterpart(uint32_t version) {
  switch (version) {
    case V_XHTML10_STRICT:
    case V_XHTML11:
    case V_XHTML_BASIC10:
      return V_HTML401_STRICT;
    case V_XHTML10_TRANSITIONAL:
      return V_HTML401_TRANSITIONAL;
    case V_XHTML10_FRAMESET:
      return V_HTML401_FRAMESET;
    default:
      return version;
  }
}

// HTML output in user mode: the public identifier the user gave replaces
// the input's, so that asking for a doctype is never silently ignored. A
// system identifier of the input belongs to another DTD: it becomes the one
// of the named version, or goes when that version is not ours. Without a
// string of the user's the input's doctype stays as it is.
void applyUserDoctype(Document* doc, DocNode* doctype) {
  const char* userId = optionGetString(doc, OPT_DOCTYPE);
  uint32_t version = versionOfPublicId(userId);
  setChosenVersion(doc, version);
  if (userId == nullptr) return;
  if (doctype != nullptr) {
    NodeAttr* publicId = attributeNamed(doctype, "PUBLIC");
    if (publicId != nullptr && publicId->value != nullptr &&
        strCompare(publicId->value, userId) == 0)
      return;
  }
  doctype = doctypeToRewrite(doc, doctype);
  if (doctype == nullptr) return;
  setDoctypeAttribute(doc, doctype, "PUBLIC", userId);
  if (NodeAttr* system = attributeNamed(doctype, "SYSTEM")) {
    const char* known = systemIdOfVersion(version);
    if (known != nullptr)
      setDoctypeAttribute(doc, doctype, "SYSTEM", known);
    else
      deleteAttribute(doc, doctype, system);
  }
}

}  // namespace

void narrowVersions(Document* doc, uint32_t mask) {
  if (doc == nullptr || doc->scanner == nullptr) return;
  doc->scanner->versions &= (mask | VERSIONS_PROPRIETARY);
  doc->scanner->versionsBesideMarkup &= (mask | VERSIONS_PROPRIETARY);
}

void narrowVersionsForMarkup(Document* doc, uint32_t mask) {
  if (doc == nullptr || doc->scanner == nullptr) return;
  doc->scanner->versions &= (mask | VERSIONS_PROPRIETARY);
}

namespace {

bool blankNodeText(const Document* doc, const DocNode* node) {
  const char* text = doc->scanner->textBuffer;
  const uint32_t end = node->textEnd < doc->scanner->length ? node->textEnd : doc->scanner->length;
  for (uint32_t i = node->textStart; i < end; ++i)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
  return true;
}

}  // namespace

VersionJudge::VersionJudge(Document* doc)
    : doc_(doc), versions_(doc->scanner->versionsBesideMarkup) {}

void VersionJudge::enter(const DocNode* node) {
  if (keptRoot_ != nullptr) return;
  if (node->elemDef != nullptr && keepsContentAsWritten(node)) keptRoot_ = node;
  uint32_t versions = versions_;
  const bool element = node->kind == NODE_START || node->kind == NODE_STARTEND;
  if (element && node->elemDef != nullptr) {
    const ElementSeen& seen = elementSeen(node->elemDef);
    versions &= seen.versions;
    if (!seen.ownVocabulary)
      for (const NodeAttr* attr = node->attrList; attr != nullptr; attr = attr->next)
        if (attr->attrDef != nullptr)
          versions &= attributeVersions(attr, node) | VERSIONS_PROPRIETARY;
  }
  // A body of the document's own, not one in noframes, is no frame document.
  if (element && nodeHasTagId(node, TAG_BODY) && node->parent != nullptr &&
      nodeHasTagId(node->parent, TAG_HTML))
    versions &= ~V_FRAMESET_VARIANTS | VERSIONS_PROPRIETARY;
  // Nor is an inline element directly in the body (an image is, in HTML
  // 2.0).
  if (element && node->elemDef != nullptr && node->parent != nullptr &&
      nodeHasTagId(node->parent, TAG_BODY) && (node->elemDef->model & MODEL_INLINE) != 0 &&
      (node->elemDef->model & MODEL_MIXED) == 0)
    versions &= ~(nodeHasTagId(node, TAG_IMG) ? V_STRICT_VARIANTS : V_STRICT_VARIANTS | V_HTML20) |
                VERSIONS_PROPRIETARY;
  // Text of its own is no Strict content of these (a blank between
  // elements is only layout). The text's bytes are read last: they lie
  // apart from the nodes, and most texts stand in other elements.
  if (node->kind == NODE_TEXT && (versions & V_STRICT_VARIANTS) != 0 && node->parent != nullptr &&
      (nodeHasTagId(node->parent, TAG_BODY) || nodeHasTagId(node->parent, TAG_MAP) ||
       nodeHasTagId(node->parent, TAG_BLOCKQUOTE) || nodeHasTagId(node->parent, TAG_FORM) ||
       nodeHasTagId(node->parent, TAG_NOSCRIPT)) &&
      !blankNodeText(doc_, node))
    versions &= ~V_STRICT_VARIANTS | VERSIONS_PROPRIETARY;
  versions_ = versions;
}

const VersionJudge::ElementSeen& VersionJudge::elementSeen(const ElementDef* def) {
  // The built-in rows stand in one array: consecutive rows, consecutive slots.
  const auto row = reinterpret_cast<uintptr_t>(def) / sizeof(ElementDef);
  ElementSeen& slot = elementsSeen_[row % std::size(elementsSeen_)];
  if (slot.element != def) {
    slot.element = def;
    slot.versions = elementVersions(def) | VERSIONS_PROPRIETARY;
    slot.ownVocabulary = def->id == TAG_SVG || def->id == TAG_MATH || isCustomElementDef(def);
  }
  return slot;
}

uint32_t VersionJudge::attributeVersions(const NodeAttr* attr, const DocNode* element) {
  const auto mix = reinterpret_cast<uintptr_t>(element->elemDef) >> 4 ^
                   reinterpret_cast<uintptr_t>(attr->attrDef) >> 3;
  Remembered& slot = remembered_[mix % std::size(remembered_)];
  if (slot.element != element->elemDef || slot.attribute != attr->attrDef) {
    slot.element = element->elemDef;
    slot.attribute = attr->attrDef;
    slot.versions = versionsForAttribute(attr, element);
  }
  return slot.versions;
}

void VersionJudge::store() const {
  doc_->scanner->versions = versions_;
}

bool judgeVersionsByTree(Document* doc) {
  if (doc == nullptr) return true;
  if (doc->scanner == nullptr) return checkTreeIntegrity(&doc->root);
  // The walk still goes through kept content for the link check. The
  // judgement is a conjunction, so the order of the nodes does not matter.
  VersionJudge judge(doc);
  const bool intact = walkCheckingLinks(
      &doc->root, [&judge](const DocNode* node) { judge.enter(node); },
      [&judge](const DocNode* node) { judge.leave(node); });
  judge.store();
  return intact;
}

bool contentIsHtml5(const Document* doc) {
  if (doc == nullptr) return false;
  if (declaredVersion(doc) == V_HTML5) return true;
  const uint32_t versions = possibleVersions(doc);
  return (versions & V_HTML5) != 0 && (versions & V_ALL_STANDARD) == 0;
}

uint32_t inferredVersion(Document* doc) {
  if (doc == nullptr) return 0;
  bool xhtmlWanted = (optionGetBool(doc, OPT_OUTPUT_XML) || xhtmlInput(doc)) &&
                     !optionGetBool(doc, OPT_OUTPUT_HTML);
  int mode = optionGetInt(doc, OPT_DOCTYPE_MODE);
  bool html4Wanted = mode == DOCTYPE_STRICT || mode == DOCTYPE_TRANSITIONAL ||
                     (declaredVersion(doc) & V_HTML40_ONWARDS) != 0;
  uint32_t versions = possibleVersions(doc);
  const DoctypeDef* best = nullptr;
  for (int i = 0; i < DOCTYPE_COUNT; ++i) {
    const DoctypeDef& row = doctypeTable[i];
    if ((row.version & versions) == 0) continue;
    // Current HTML has an XML form, so it stays a candidate for XHTML output.
    if (xhtmlWanted && (row.version & (V_ALL_XHTML | V_HTML5)) == 0) continue;
    if (html4Wanted && (row.version & V_HTML40_ONWARDS) == 0) continue;
    if (best == nullptr || row.score < best->score) best = &row;
  }
  if (best == nullptr && (versions & V_HTML5) != 0) return V_HTML5;
  return best != nullptr ? best->version : 0;
}

uint32_t reportedVersion(Document* doc) {
  if (doc == nullptr) return 0;
  uint32_t declared = declaredVersion(doc);
  if ((declared == V_XHTML11 || declared == V_XHTML_BASIC10 || declared == V_HTML5) &&
      (declared & possibleVersions(doc)) != 0)
    return declared;
  // Declared current HTML with obsolete markup beside its own: closer to
  // current HTML than to nothing at all.
  uint32_t inferred = inferredVersion(doc);
  if (declared == V_HTML5 && inferred == 0) return V_HTML5;
  return inferred;
}

// ---------------------------------------------------------------------------
// Reading the declaration

namespace {

enum DoctypeScanState { DT_NAME, DT_BETWEEN, DT_KEYWORD, DT_QUOTED, DT_SUBSET };

void dropLastByte(Scanner* scanner) {
  if (scanner->length > 0) scanner->textBuffer[--scanner->length] = '\0';
}

char* copyText(const Scanner* scanner, uint32_t start, uint32_t end) {
  if (end <= start) return nullptr;
  return strDuplicateN(scanner->textBuffer + start, end - start);
}

}  // namespace

DocNode* scanDoctypeDeclaration(Document* doc) {
  if (doc == nullptr || doc->scanner == nullptr || doc->activeReader == nullptr) return nullptr;
  Scanner* scanner = doc->scanner;
  CharReader* reader = doc->activeReader;

  DocNode* doctype = makeNodeOfKind(doc, NODE_DOCTYPE);
  doctype->textStart = scanner->length;
  scanner->afterWhiteSpace = false;

  DoctypeScanState state = DT_NAME;
  uint32_t partStart = scanner->length;  // start of the name, keyword, string or subset
  uint32_t quote = 0;
  bool systemKeyword = false;  // the last keyword was SYSTEM
  bool stringSeen = false;     // a quoted string has been read already
  bool complete = false;

  for (;;) {
    uint32_t c = readChar(reader);
    if (c == END_OF_INPUT) break;

    // Collapse white space; the internal subset keeps its line ends.
    bool appended = true;
    if (isWhite(c)) {
      if (state != DT_SUBSET && isLineEnd(c)) c = ' ';
      if (scanner->afterWhiteSpace) {
        appended = false;
      } else {
        appendChar(scanner, c);
        scanner->afterWhiteSpace = true;
      }
    } else {
      appendChar(scanner, c);
      scanner->afterWhiteSpace = false;
    }
    // End of the text read so far, without the character just read.
    uint32_t before = appended ? scanner->length - 1 : scanner->length;

    if (state == DT_NAME) {
      if (isWhite(c) || c == '>' || c == '[') {
        doctype->tagName = copyText(scanner, partStart, before);
        if (c == '>' || c == '[') {
          dropLastByte(scanner);
          ungetChar(c, reader);
        }
        state = DT_BETWEEN;
      }
    } else if (state == DT_BETWEEN) {
      if (c == 'P' || c == 'p' || c == 'S' || c == 's') {
        partStart = before;
        state = DT_KEYWORD;
      } else if (c == '"' || c == '\'') {
        quote = c;
        partStart = scanner->length;
        state = DT_QUOTED;
      } else if (c == '[') {
        partStart = scanner->length;
        state = DT_SUBSET;
      } else if (c == '>') {
        dropLastByte(scanner);
        complete = true;
        break;
      }
    } else if (state == DT_KEYWORD) {
      if (isWhite(c) || c == '>') {
        uint32_t length = before - partStart;
        systemKeyword =
            length == 6 && strCompareNNoCase(scanner->textBuffer + partStart, "SYSTEM", 6) == 0;
        if (c == '>') {
          dropLastByte(scanner);
          ungetChar(c, reader);
        }
        state = DT_BETWEEN;
      }
    } else if (state == DT_QUOTED) {
      // In HTML a ">" ends the declaration even inside an identifier, so
      // that a missing closing quote cannot swallow the document after it.
      const bool cut = c == '>' && !optionGetBool(doc, OPT_INPUT_XML);
      if (c == quote || cut) {
        char* value = copyText(scanner, partStart, before);
        const char* name = (stringSeen || systemKeyword) ? "SYSTEM" : "PUBLIC";
        NodeAttr* attr = makeAttributeWithValue(doc, name, nullptr, int(quote));
        attr->value = value;
        appendAttribute(doctype, attr);
        stringSeen = true;
        state = DT_BETWEEN;
        if (cut) {
          reportAttributeProblem(doc, doctype, attr, MSG_MISSING_QUOTEMARK_END);
          dropLastByte(scanner);
          complete = true;
          break;
        }
      }
    } else if (state == DT_SUBSET) {
      if (c == ']') {
        DocNode* subset = makeNode(doc);
        subset->textStart = partStart;
        subset->textEnd = before;
        appendChild(doctype, subset);
        state = DT_BETWEEN;
      }
    }
  }

  if (complete) {
    doctype->textEnd = scanner->length;
    for (NodeAttr* attr = doctype->attrList; attr != nullptr; attr = attr->next)
      if (strCompare(attr->attrName, "SYSTEM") == 0) checkUrlValue(doc, doctype, attr);
    if (doctype->tagName != nullptr && isValidXmlName(doctype->tagName)) return doctype;
  }
  reportTagWarning(doc, nullptr, doctype, MSG_MALFORMED_DOCTYPE);
  releaseNodes(doc, doctype);
  return nullptr;
}

uint32_t declaredVersionOfDoctype(Document* doc, DocNode* doctype) {
  if (doc == nullptr || doctype == nullptr) return 0;
  NodeAttr* publicId = attributeNamed(doctype, "PUBLIC");
  if (publicId == nullptr || publicId->value == nullptr) {
    // "<!DOCTYPE html>", with the legacy system identifier or none.
    NodeAttr* systemId = attributeNamed(doctype, "SYSTEM");
    bool legacy = systemId == nullptr ||
                  (systemId->value && strCompareNoCase(systemId->value, HTML5_LEGACY_COMPAT) == 0);
    if (publicId == nullptr && legacy && doctype->tagName &&
        strCompareNoCase(doctype->tagName, "html") == 0 && doctype->firstChild == nullptr)
      return V_HTML5;
    return 0;
  }
  uint32_t version = versionOfPublicId(publicId->value);
  if ((version & V_ALL_XHTML) != 0) {
    // XHTML in, XHTML out, unless HTML output was asked for: then the
    // document is converted, as for an html element in the XHTML namespace.
    const bool xhtmlOutput = !optionGetBool(doc, OPT_OUTPUT_HTML);
    optionSetBool(doc, OPT_OUTPUT_XML, xhtmlOutput);
    optionSetBool(doc, OPT_OUTPUT_XHTML, xhtmlOutput);
    if (doc->scanner != nullptr) doc->scanner->xhtmlInput = true;
  }
  // Known identifiers take their canonical letter case. An identifier we do
  // not know is kept as written: it is the user's, and a doctype left in
  // place must still name it.
  if (version != 0) {
    char* canonical = strDuplicate(publicIdOfVersion(version));
    memFree(publicId->value);
    publicId->value = canonical;
  }
  return version;
}

DocNode* newDoctypeBeforeHtml(Document* doc) {
  DocNode* html = locateHtml(doc);
  if (html == nullptr) return nullptr;
  DocNode* doctype = makeNode(doc);
  doctype->kind = NODE_DOCTYPE;
  insertSiblingBefore(html, doctype);
  return doctype;
}

// ---------------------------------------------------------------------------
// Writing the doctype for the output

void repairHtmlDoctype(Document* doc) {
  if (doc == nullptr) return;
  DocNode* doctype = locateDoctype(doc);
  int mode = optionGetInt(doc, OPT_DOCTYPE_MODE);
  uint32_t declared = declaredVersion(doc);
  uint32_t versions = possibleVersions(doc);

  // Current HTML has no older variant to fall back to: a declared
  // "<!DOCTYPE html>" stays, even where the content uses obsolete markup.
  if (mode == DOCTYPE_AUTO && declared == V_HTML5 && doctype != nullptr) {
    setChosenVersion(doc, V_HTML5);
    return;
  }
  if (mode == DOCTYPE_AUTO && (declared & versions) != 0 &&
      ((declared & V_ALL_XHTML) == 0 || xhtmlInput(doc)) && doctype != nullptr) {
    setChosenVersion(doc, declared);
    return;
  }
  if (mode == DOCTYPE_OMIT) {
    discardDoctype(doc, doctype);
    setChosenVersion(doc, reportedVersion(doc));
    return;
  }
  if (optionGetBool(doc, OPT_OUTPUT_XML)) return;

  bool hadSystem = doctype != nullptr && attributeNamed(doctype, "SYSTEM") != nullptr;
  if (mode == DOCTYPE_STRICT || mode == DOCTYPE_TRANSITIONAL) {
    discardDoctype(doc, doctype);
    doctype = nullptr;
  }

  if (mode == DOCTYPE_USER) {
    applyUserDoctype(doc, doctype);
    return;
  }

  uint32_t chosen = 0;
  if (mode == DOCTYPE_AUTO)
    chosen = keepsDeclaredHtml5(doc) ? V_HTML5 : htmlCounterpart(inferredVersion(doc));
  else if (mode == DOCTYPE_STRICT)
    chosen = V_HTML401_STRICT;
  else if (mode == DOCTYPE_TRANSITIONAL)
    chosen = V_HTML401_TRANSITIONAL;
  setChosenVersion(doc, chosen);
  if (chosen == 0) {
    // The doctype stays as written, but identifiers without a value are not
    // printed: what is left may read back as "<!DOCTYPE html>", and then the
    // repairs must follow current HTML already, as the next reading will.
    if (doctype != nullptr && printsAsHtml5Doctype(doctype)) setChosenVersion(doc, V_HTML5);
    return;
  }

  doctype = doctypeToRewrite(doc, doctype);
  if (doctype == nullptr) return;
  if (chosen == V_HTML5) {
    writeHtml5Doctype(doc, doctype);
    return;
  }
  setDoctypeAttribute(doc, doctype, "PUBLIC", publicIdOfVersion(chosen));
  if (hadSystem) setDoctypeAttribute(doc, doctype, "SYSTEM", systemIdOfVersion(chosen));
}

void repairXhtmlDoctype(Document* doc) {
  if (doc == nullptr) return;
  DocNode* doctype = locateDoctype(doc);
  int mode = optionGetInt(doc, OPT_DOCTYPE_MODE);

  setChosenVersion(doc, reportedVersion(doc));
  if (mode == DOCTYPE_OMIT) {
    discardDoctype(doc, doctype);
    return;
  }
  const char* userPublicId = optionGetString(doc, OPT_DOCTYPE);
  if (mode == DOCTYPE_USER && userPublicId == nullptr) return;

  doctype = doctypeToRewrite(doc, doctype);
  if (doctype == nullptr) return;

  if (mode == DOCTYPE_STRICT) {
    setDoctypeIdentifiers(doc, doctype, V_XHTML10_STRICT);
    setChosenVersion(doc, V_XHTML10_STRICT);
    return;
  }
  if (mode == DOCTYPE_TRANSITIONAL) {
    setDoctypeIdentifiers(doc, doctype, V_XHTML10_TRANSITIONAL);
    setChosenVersion(doc, V_XHTML10_TRANSITIONAL);
    return;
  }
  if (mode == DOCTYPE_USER) {
    setDoctypeAttribute(doc, doctype, "PUBLIC", userPublicId);
    setDoctypeAttribute(doc, doctype, "SYSTEM", "");
    return;
  }

  uint32_t versions = possibleVersions(doc);
  uint32_t declared = declaredVersion(doc);
  uint32_t chosen = 0;
  if ((versions & V_XHTML11) != 0 && declared == V_XHTML11) {
    keepDeclaredIdentifiers(doc, doctype, V_XHTML11);
    return;
  }
  if (keepsDeclaredHtml5(doc)) {
    writeXhtml5Doctype(doc, doctype);
    return;
  }
  if ((versions & V_XHTML11) != 0 && (versions & V_HTML4_XHTML10) == 0) {
    chosen = V_XHTML11;
  } else if ((versions & V_XHTML_BASIC10) != 0 && declared == V_XHTML_BASIC10) {
    keepDeclaredIdentifiers(doc, doctype, V_XHTML_BASIC10);
    return;
  } else if ((versions & V_STRICT_VARIANTS) != 0) {
    chosen = V_XHTML10_STRICT;
  } else if ((versions & V_FRAMESET_VARIANTS) != 0) {
    chosen = V_XHTML10_FRAMESET;
  } else if ((versions & V_LOOSE_VARIANTS) != 0) {
    chosen = V_XHTML10_TRANSITIONAL;
  } else if ((versions & V_HTML5) != 0) {
    writeXhtml5Doctype(doc, doctype);
    return;
  } else {
    discardDoctype(doc, doctype);
    return;
  }
  setDoctypeIdentifiers(doc, doctype, chosen);
  setChosenVersion(doc, chosen);
}

void ensureXmlDeclaration(Document* doc) {
  if (doc == nullptr) return;
  DocNode* root = &doc->root;
  DocNode* decl = root->firstChild;
  if (decl == nullptr || decl->kind != NODE_XMLDECL) {
    decl = makeNode(doc);
    decl->kind = NODE_XMLDECL;
    if (root->firstChild != nullptr)
      insertSiblingBefore(root->firstChild, decl);
    else
      prependChild(root, decl);
  }
  if (attributeNamed(decl, "encoding") == nullptr) {
    EncodingId encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
    const char* charset = xmlDeclarationEncodingName(encoding);
    if (encoding != ENC_UTF8 && charset != nullptr)
      appendAttribute(decl, makeAttributeWithValue(doc, "encoding", charset, '"'));
  }
  if (attributeNamed(decl, "version") == nullptr)
    appendAttribute(decl, makeAttributeWithValue(doc, "version", "1.0", '"'));
}

const char* xmlDeclarationEncodingName(EncodingId encoding) {
  // ISO-2022 has no charset name of its own for metas, but an XML reader
  // needs the name to read the escapes.
  if (encoding == ENC_ISO2022) return "iso-2022-jp";
  return encodingCharsetName(encoding);
}

void fixXmlDeclaration(Document* doc) {
  if (doc == nullptr) return;
  DocNode* root = &doc->root;
  if (!optionGetBool(doc, OPT_OUTPUT_XML)) {
    // HTML output has no XML declaration.
    for (DocNode* node = root->firstChild; node != nullptr;) {
      DocNode* next = node->next;
      if (node->kind == NODE_XMLDECL) {
        detachNode(node);
        releaseNodes(doc, node);
      }
      node = next;
    }
    return;
  }
  DocNode* decl = root->firstChild;
  if (decl == nullptr || decl->kind != NODE_XMLDECL) return;
  // Raw output writes the input's own bytes, which its declaration names.
  const char* charset = xmlDeclarationEncodingName(encodingOption(doc, OPT_OUTPUT_ENCODING));
  if (charset != nullptr && attributeNamed(decl, "encoding") != nullptr)
    setDoctypeAttribute(doc, decl, "encoding", charset);
}
}  // namespace vemo::engine
