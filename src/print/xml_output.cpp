// What XML output may contain. A repaired tree can still hold things an XML
// reader rejects: characters XML forbids, prefixes nobody declared, text or
// a second element beside the root element, repeated attribute names. Before
// a tree is printed as XML this file settles them, so that whatever was
// forced out of broken input is still a well-formed, namespace-well-formed
// document.

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/options.h"
#include "dict/attributes.h"
#include "dict/doctypes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "io/charsets.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "print/print.h"
#include "print/print_internal.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

bool isElement(const DocNode* node) {
  return node->kind == NODE_START || node->kind == NODE_STARTEND;
}

bool isBlankText(const Document* doc, const DocNode* node) {
  if (node->kind != NODE_TEXT) return false;
  if (!doc->scanner) return true;
  const char* text = doc->scanner->textBuffer;
  const uint32_t end = node->textEnd < doc->scanner->length ? node->textEnd : doc->scanner->length;
  for (uint32_t i = node->textStart; i < end; ++i)
    if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
  return true;
}

// What may stand beside the root element: the declaration, the doctype,
// comments, processing instructions and blank text.
bool belongsOutsideRoot(const Document* doc, const DocNode* node) {
  switch (node->kind) {
    case NODE_XMLDECL:
    case NODE_DOCTYPE:
    case NODE_COMMENT:
    case NODE_PROCINS:
      return true;
    case NODE_TEXT:
      return isBlankText(doc, node);
    default:
      return false;
  }
}

// Text, CDATA sections or further elements beside the root element go into
// it, in their order, so that nothing is lost and one root remains.
DocNode* gatherIntoRoot(Document* doc, DocNode* top) {
  DocNode* rootElement = nullptr;
  for (DocNode* c = top->firstChild; c && !rootElement; c = c->next)
    if (isElement(c) && xmlPrintsTags(doc, c)) rootElement = c;
  if (!rootElement) return nullptr;
  if (rootElement->kind == NODE_STARTEND) {
    bool strays = false;
    for (DocNode* c = top->firstChild; c; c = c->next)
      if (c != rootElement && !belongsOutsideRoot(doc, c)) strays = true;
    if (!strays) return rootElement;
    rootElement->kind = NODE_START;
  }
  DocNode* before = rootElement->firstChild;
  for (DocNode* c = top->firstChild; c != rootElement;) {
    DocNode* next = c->next;
    if (!belongsOutsideRoot(doc, c)) {
      detachNode(c);
      if (before)
        insertSiblingBefore(before, c);
      else
        appendChild(rootElement, c);
    }
    c = next;
  }
  for (DocNode* c = rootElement->next; c;) {
    DocNode* next = c->next;
    if (!belongsOutsideRoot(doc, c)) {
      detachNode(c);
      appendChild(rootElement, c);
    }
    c = next;
  }
  return rootElement;
}

struct KnownNamespace {
  const char* prefix;
  const char* uri;
};

constexpr KnownNamespace knownNamespaces[] = {
    {"xlink", "http://www.w3.org/1999/xlink"},
    {"svg", "http://www.w3.org/2000/svg"},
    {"math", "http://www.w3.org/1998/Math/MathML"},
    {"m", "http://www.w3.org/1998/Math/MathML"},
    {"mml", "http://www.w3.org/1998/Math/MathML"},
    {"mathml", "http://www.w3.org/1998/Math/MathML"},
    {"html", "http://www.w3.org/1999/xhtml"},
    {"xhtml", "http://www.w3.org/1999/xhtml"},
    {"h", "http://www.w3.org/1999/xhtml"},
    {"xsl", "http://www.w3.org/1999/XSL/Transform"},
    {"xs", "http://www.w3.org/2001/XMLSchema"},
    {"xsd", "http://www.w3.org/2001/XMLSchema"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"rdf", "http://www.w3.org/1999/02/22-rdf-syntax-ns#"},
    {"rdfs", "http://www.w3.org/2000/01/rdf-schema#"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"foaf", "http://xmlns.com/foaf/0.1/"},
    {"og", "http://ogp.me/ns#"},
    {"fb", "http://ogp.me/ns/fb#"},
    {"epub", "http://www.idpf.org/2007/ops"},
    {"xi", "http://www.w3.org/2001/XInclude"},
    {"fo", "http://www.w3.org/1999/XSL/Format"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"w", "urn:schemas-microsoft-com:office:word"},
    {"x", "urn:schemas-microsoft-com:office:excel"},
    {"st1", "urn:schemas-microsoft-com:office:smarttags"},
};

std::string_view prefixOf(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

bool isDeclaration(std::string_view name) {
  return name.size() > 6 && name.substr(0, 6) == "xmlns:";
}

// Prefixes that need no declaration.
bool isReservedPrefix(std::string_view prefix) {
  return prefix == "xml" || prefix == "xmlns";
}

// Walks the elements in document order with the prefixes declared on the
// way down, and collects every prefix used outside the reach of a
// declaration, with the namespace a declaration elsewhere gives it.
void findUndeclaredPrefixes(Document* doc, DocNode* rootElement) {
  PrintState& ps = doc->printer;
  std::vector<std::string_view> declared;                           // prefixes in scope
  std::vector<std::pair<std::string_view, std::string_view>> seen;  // any declaration
  std::vector<std::string_view> missing;
  auto use = [&](std::string_view prefix) {
    if (prefix.empty() || isReservedPrefix(prefix)) return;
    for (std::string_view p : declared)
      if (p == prefix) return;
    for (std::string_view p : missing)
      if (p == prefix) return;
    missing.push_back(prefix);
  };
  auto enter = [&](DocNode* node) {
    // An element printed without its tags prints none of its attributes:
    // it declares nothing and uses no prefix.
    if (!xmlPrintsTags(doc, node)) return;
    for (const NodeAttr* a = node->attrList; a; a = a->next) {
      if (!a->attrName || !isDeclaration(a->attrName)) continue;
      const std::string_view prefix = std::string_view(a->attrName).substr(6);
      if (a->value && a->value[0]) {
        declared.push_back(prefix);
        seen.emplace_back(prefix, a->value);
      }
    }
    if (node->tagName) use(prefixOf(node->tagName));
    // An attribute whose name the output cannot carry is left out, and so
    // is its prefix.
    for (const NodeAttr* a = node->attrList; a; a = a->next)
      if (a->attrName && !isDeclaration(a->attrName) && outputCarriesName(doc, a->attrName))
        use(prefixOf(a->attrName));
  };
  // An explicit walk, as deep documents would exhaust the machine stack:
  // each level keeps the next child to enter and where its declarations began.
  struct Level {
    DocNode* next;
    size_t declaredMark;
  };
  std::vector<Level> walk;
  auto open = [&](DocNode* node) {
    const size_t mark = declared.size();
    enter(node);
    walk.push_back({node->firstChild, mark});
  };
  open(rootElement);
  while (!walk.empty()) {
    Level& level = walk.back();
    DocNode* c = level.next;
    if (!c) {
      declared.resize(level.declaredMark);
      walk.pop_back();
      continue;
    }
    level.next = c->next;
    if (isElement(c)) open(c);
  }

  ps.namespaceDeclarations.clear();
  for (std::string_view prefix : missing) {
    std::string uri;
    for (const auto& [p, value] : seen)
      if (p == prefix) {
        uri = value;
        break;
      }
    for (const KnownNamespace& k : knownNamespaces)
      if (uri.empty() && prefix == k.prefix) uri = k.uri;
    // A prefix nobody names a namespace for still gets one of its own, so
    // that the name keeps its meaning as written. Bytes a URI cannot hold
    // as they are (any of a non-ASCII prefix) are written %XX.
    if (uri.empty()) {
      uri = "urn:x-prefix:";
      for (const unsigned char c : prefix) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_') {
          uri += static_cast<char>(c);
        } else {
          static constexpr char hex[] = "0123456789ABCDEF";
          uri += '%';
          uri += hex[c >> 4];
          uri += hex[c & 15];
        }
      }
    }
    ps.namespaceDeclarations.emplace_back("xmlns:" + std::string(prefix), uri);
  }
}

bool declaresHtmlEntities(const DocNode* doctype) {
  const NodeAttr* publicId = findAttributeByName(doctype, "PUBLIC");
  if (!publicId || !publicId->value) return false;
  const uint32_t version = versionOfPublicId(publicId->value);
  return (version & (V_XHTML10_STRICT | V_XHTML10_TRANSITIONAL | V_XHTML10_FRAMESET | V_XHTML11 |
                     V_XHTML_BASIC10)) != 0;
}

}  // namespace

std::string internalSubsetFor(const Document* doc, const DocNode* doctype, bool* entityDropped) {
  *entityDropped = false;
  const DocNode* text = doctype->firstChild;
  if (!text || !doc->scanner || text->kind != NODE_TEXT || text->textEnd > doc->scanner->length ||
      text->textStart > text->textEnd)
    return std::string();
  return usableInternalSubset(doc->scanner->textBuffer + text->textStart,
                              text->textEnd - text->textStart, entityDropped, doc);
}

bool xmlStandsAtTop(const Document* doc, const DocNode* node) {
  if (!doc->printer.xmlOutput || node->parent != &doc->root) return true;
  if (doc->printer.rootElement) return true;
  // Without an element to hold them, text and sections are no XML at all.
  return belongsOutsideRoot(doc, node);
}

bool xmlPrintsTags(const Document* doc, const DocNode* node) {
  return isXmlQualifiedName(node->tagName) && std::strncmp(node->tagName, "xmlns:", 6) != 0 &&
         outputCarriesName(doc, node->tagName);
}

bool isXmlNameStart(uint32_t c) {
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

bool isXmlNamePart(uint32_t c) {
  return isXmlNameStart(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool isXmlQualifiedName(const char* name) {
  if (!name || !name[0]) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(name);
  int colons = 0;
  bool atStart = true;
  for (size_t i = 0; bytes[i] != 0; ++i) {
    uint32_t c = bytes[i];
    if (c > 127) i += static_cast<size_t>(decodeUtf8Char(bytes + i, &c));
    if (c == ':') {
      if (atStart || ++colons > 1) return false;
      atStart = true;
      continue;
    }
    if (atStart ? !isXmlNameStart(c) : !isXmlNamePart(c)) return false;
    atStart = false;
  }
  return !atStart;
}

bool isXmlCharacter(const Document* doc, uint32_t c) {
  const EncodingId encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
  if (c < 32) return c == 9 || c == 10 || c == 13 || (c == 27 && encoding == ENC_ISO2022);
  // The byte-carrying encodings hold bytes and byte pairs, not code points.
  if (isEncodingId(encoding) && encodingTable[encoding].byteCarrying) return true;
  if (c >= 0xD800 && c <= 0xDFFF) return false;
  return c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

void prepareOutput(Document* doc, DocNode* top) {
  PrintState& ps = doc->printer;
  ps.versionMemoOn = true;
  ps.versionKnown = false;
  ps.xmlOutput = optionGetBool(doc, OPT_OUTPUT_XML);
  ps.namedReferences = true;
  ps.rootElement = nullptr;
  ps.namespaceDeclarations.clear();
  // References kept as written need the subset that declares them: they
  // stay references once the doctype has printed it (see emitDoctype).
  ps.keptReferences = false;
  if (!ps.xmlOutput || !top) return;
  ps.namedReferences = false;
  if (top->kind != NODE_ROOT) return;  // a fragment: no doctype declares anything
  // The doctype XML output prints: the first, before any element.
  for (DocNode* c = top->firstChild; c && !isElement(c); c = c->next) {
    if (c->kind != NODE_DOCTYPE) continue;
    ps.namedReferences = declaresHtmlEntities(c);
    break;
  }
  DocNode* rootElement = gatherIntoRoot(doc, top);
  ps.rootElement = rootElement;
  if (rootElement) findUndeclaredPrefixes(doc, rootElement);
}

void finishOutput(Document* doc) {
  PrintState& ps = doc->printer;
  ps.versionMemoOn = false;
  ps.versionKnown = false;
  ps.xmlOutput = false;
  ps.namedReferences = true;
  ps.keptReferences = true;
  ps.rootElement = nullptr;
  ps.namespaceDeclarations.clear();
}

namespace {

// Reads an internal subset the way an XML reader would, far enough to know
// it would take it: markup declarations of the four kinds with their
// grammar, comments, processing instructions and white space. Parameter
// entity references are refused, as are entity and attribute values that
// hold markup or references, since what they would expand to is not known.
class SubsetReader {
 public:
  // With a document, names must also be written whole in its output
  // encoding: one it cannot carry would come out as another character.
  SubsetReader(const char* text, size_t length, const Document* doc)
      : text_(text), end_(length), doc_(doc) {}

  // Copies the items an XML reader takes into *kept and leaves the others
  // out, each declaration on its own; *entityDropped tells whether an entity
  // declaration was among those left out.
  void filter(std::string* kept, bool* entityDropped) {
    *entityDropped = false;
    while (at_ < end_) {
      const size_t start = at_;
      bool ok = false;
      bool isEntity = false;
      if (blank()) {
        ++at_;
        ok = true;
      } else if (word("<!--")) {
        ok = skipComment();
      } else if (word("<?")) {
        ok = skipInstruction();
      } else if (word("<!ENTITY")) {
        isEntity = true;
        ok = entity();
      } else if (word("<!ELEMENT")) {
        ok = element();
      } else if (word("<!ATTLIST")) {
        ok = attributeList();
      } else if (word("<!NOTATION")) {
        ok = notation();
      } else {
        ++at_;
      }
      if (ok) {
        kept->append(text_ + start, at_ - start);
        continue;
      }
      if (isEntity) *entityDropped = true;
      at_ = start + 1;
      resync();
      // The rest of its line goes with it, so that no empty line is left.
      while (at_ < end_ && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r')) ++at_;
      if (at_ < end_ && text_[at_] == '\n') ++at_;
    }
  }

 private:
  // After an item that could not be read: on past its end, the next ">"
  // outside quotes, or to the next "<" when there is none.
  void resync() {
    char quote = 0;
    for (; at_ < end_; ++at_) {
      const char c = text_[at_];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        ++at_;
        return;
      } else if (c == '<') {
        return;
      }
    }
  }
  bool blank() const {
    const char c = text_[at_];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
  }
  // Consumes the word when the text continues with it.
  bool word(const char* w) {
    const size_t n = std::strlen(w);
    if (at_ + n > end_ || std::strncmp(text_ + at_, w, n) != 0) return false;
    at_ += n;
    return true;
  }
  bool spaces() {
    const size_t start = at_;
    while (at_ < end_ && blank()) ++at_;
    return at_ > start;
  }
  uint32_t peekChar(size_t* width) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text_ + at_);
    uint32_t c = bytes[0];
    *width = 1;
    if (c > 127) *width += static_cast<size_t>(decodeUtf8Char(bytes, &c));
    if (at_ + *width > end_) return 0;
    return c;
  }
  bool name(bool token = false) {
    size_t width = 0;
    bool first = true;
    while (at_ < end_) {
      const uint32_t c = peekChar(&width);
      if (!(first && !token ? isXmlNameStart(c) : isXmlNamePart(c))) break;
      if (c > 127 && doc_ && !outputCarriesChar(doc_, c)) break;
      at_ += width;
      first = false;
    }
    return !first;
  }
  // Entity and notation names take no colon in namespace-aware XML.
  bool nameWithoutColon() {
    const size_t start = at_;
    return name() && std::memchr(text_ + start, ':', at_ - start) == nullptr;
  }
  bool quoted(bool plainOnly) {
    if (at_ >= end_ || (text_[at_] != '"' && text_[at_] != '\'')) return false;
    const char quote = text_[at_++];
    while (at_ < end_ && text_[at_] != quote) {
      const char c = text_[at_];
      if (plainOnly && (c == '%' || c == '&' || c == '<')) return false;
      size_t width = 0;
      const uint32_t ch = peekChar(&width);
      if (ch == 0 || (ch < 32 && ch != 9 && ch != 10 && ch != 13) || ch == 0xFFFE || ch == 0xFFFF)
        return false;
      at_ += width;
    }
    if (at_ >= end_) return false;
    ++at_;
    return true;
  }
  bool publicLiteral() {
    if (at_ >= end_ || (text_[at_] != '"' && text_[at_] != '\'')) return false;
    const char quote = text_[at_++];
    const char* allowed = " \r\n-'()+,./:=?;!*#@$_%";
    while (at_ < end_ && text_[at_] != quote) {
      const char c = text_[at_];
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::strchr(allowed, c)))
        return false;
      ++at_;
    }
    if (at_ >= end_) return false;
    ++at_;
    return true;
  }
  bool externalId(bool publicAlone) {
    if (word("SYSTEM")) return spaces() && quoted(false);
    if (!word("PUBLIC") || !spaces() || !publicLiteral()) return false;
    const size_t before = at_;
    if (spaces() && at_ < end_ && (text_[at_] == '"' || text_[at_] == '\'')) return quoted(false);
    at_ = before;
    return publicAlone;
  }
  bool close() {
    spaces();
    return word(">");
  }
  bool skipComment() {
    for (; at_ + 1 < end_; ++at_) {
      if (text_[at_] == '-' && text_[at_ + 1] == '-') {
        if (at_ + 2 < end_ && text_[at_ + 2] == '>') {
          at_ += 3;
          return true;
        }
        return false;
      }
    }
    return false;
  }
  bool skipInstruction() {
    const size_t target = at_;
    if (!name()) return false;
    const std::string_view t(text_ + target, at_ - target);
    if (t.size() == 3 && (t[0] | 32) == 'x' && (t[1] | 32) == 'm' && (t[2] | 32) == 'l')
      return false;
    if (at_ < end_ && !blank() && !word("?>")) return false;
    if (text_[at_ - 1] == '>' && text_[at_ - 2] == '?') return true;
    for (; at_ + 1 < end_; ++at_)
      if (text_[at_] == '?' && text_[at_ + 1] == '>') {
        at_ += 2;
        return true;
      }
    return false;
  }
  bool entity() {
    if (!spaces()) return false;
    bool parameter = false;
    if (at_ < end_ && text_[at_] == '%') {
      ++at_;
      if (!spaces()) return false;
      parameter = true;
    }
    if (!nameWithoutColon() || !spaces()) return false;
    if (at_ < end_ && (text_[at_] == '"' || text_[at_] == '\'')) return quoted(true) && close();
    if (!externalId(false)) return false;
    const size_t before = at_;
    if (!parameter && spaces() && word("NDATA")) return spaces() && nameWithoutColon() && close();
    at_ = before;
    return close();
  }
  bool notation() {
    return spaces() && nameWithoutColon() && spaces() && externalId(true) && close();
  }
  bool repeat() {
    if (at_ < end_ && (text_[at_] == '?' || text_[at_] == '*' || text_[at_] == '+')) ++at_;
    return true;
  }
  // A parenthesised group of content particles, after its "(".
  bool group(int depth) {
    if (depth > 64) return false;
    char separator = 0;
    for (;;) {
      spaces();
      if (word("(")) {
        if (!group(depth + 1)) return false;
      } else if (!name()) {
        return false;
      }
      repeat();
      spaces();
      if (word(")")) return repeat();
      if (at_ >= end_ || (text_[at_] != ',' && text_[at_] != '|')) return false;
      if (separator && text_[at_] != separator) return false;
      separator = text_[at_++];
    }
  }
  bool element() {
    if (!spaces() || !name() || !spaces()) return false;
    if (word("EMPTY") || word("ANY")) return close();
    if (!word("(")) return false;
    spaces();
    if (word("#PCDATA")) {
      spaces();
      if (word(")")) {
        word("*");
        return close();
      }
      while (word("|")) {
        spaces();
        if (!name()) return false;
        spaces();
      }
      return word(")*") && close();
    }
    // The first particle follows the "(" already read.
    return group(0) && close();
  }
  bool attributeList() {
    if (!spaces() || !name()) return false;
    for (;;) {
      const bool spaced = spaces();
      if (word(">")) return true;
      if (!spaced || !name() || !spaces()) return false;
      if (word("NOTATION")) {
        if (!spaces() || !word("(")) return false;
        if (!names(false)) return false;
      } else if (word("(")) {
        if (!names(true)) return false;
      } else if (!(word("CDATA") || word("IDREFS") || word("IDREF") || word("ID") ||
                   word("ENTITY") || word("ENTITIES") || word("NMTOKENS") || word("NMTOKEN"))) {
        return false;
      }
      if (!spaces()) return false;
      if (word("#REQUIRED") || word("#IMPLIED")) continue;
      if (word("#FIXED") && !spaces()) return false;
      if (!quoted(true)) return false;
    }
  }
  // "a | b | c)" after the "(" of an enumeration.
  bool names(bool tokens) {
    for (;;) {
      spaces();
      if (!name(tokens)) return false;
      spaces();
      if (word(")")) return true;
      if (!word("|")) return false;
    }
  }

  const char* text_;
  size_t end_;
  size_t at_ = 0;
  const Document* doc_;
};

}  // namespace

std::string usableInternalSubset(const char* text, size_t length, bool* entityDropped,
                                 const Document* doc) {
  std::string kept;
  SubsetReader(text, length, doc).filter(&kept, entityDropped);
  return kept;
}
}  // namespace vemo::engine
