/*
 * Answers which elements and attributes current HTML has, checks attribute values and defines
 * custom elements per document. The generated tables are folded once into an Html5Index, so the
 * yes-or-no questions become bit tests. checkHtml5Value finds its rule through html5ValueRule and
 * reports values that do not fit. Custom definitions belong to the document's tag table, from
 * customElementDef until freeCustomElements.
 */
#include "dict/html5.h"

#include <bitset>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "dict/attributes.h"
#include "dict/html5_tables.h"
#include "engine/document.h"
#include "lexer/charclass.h"
#include "lexer/node.h"
#include "lexer/version.h"
#include "parser/parser.h"
#include "report/report.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// data-* takes any name after the prefix; one row stands for all of them.
constexpr AttrDef dataAttrRow = {ATTR_DATA_ANY, "data-*", V_HTML5, nullptr, nullptr};

// The tables answered in constant time: which elements current HTML has
// and which attributes it allows on each. Built once from the generated
// rows; read-only afterwards.
struct Html5Index {
  std::bitset<TAG_ID_LIMIT> hasTag;
  // One bit more than the limit, because ATTR_DATA_ANY equals ATTR_ID_LIMIT; the inner sets of
  // byTag are sized likewise.
  std::bitset<ATTR_ID_LIMIT + 1> global;
  std::vector<std::bitset<ATTR_ID_LIMIT + 1>> byTag;
  std::vector<const Html5ValueRule*> anyTagRule;

  // Both vectors get their full size first, since the loops index them unchecked. The plain lists
  // end at a zero id.
  Html5Index() : byTag(TAG_ID_LIMIT), anyTagRule(ATTR_ID_LIMIT + 1, nullptr) {
    for (const int* id = html5KeptTags; *id != 0; ++id) hasTag.set(size_t(*id));
    for (const ElementDef& row : html5TagRows) hasTag.set(size_t(row.id));
    for (const int* id = html5GlobalAttrs; *id != 0; ++id) global.set(size_t(*id));
    global.set(ATTR_DATA_ANY);
    for (const Html5Allowance* a = html5ElementAttrs; a->tagId != 0; ++a)
      byTag[size_t(a->tagId)].set(size_t(a->attrId));
    // Rules bound to one element are skipped here; html5ValueRule scans for those itself.
    for (const Html5ValueRule* r = html5ValueRules; r->attrId != 0; ++r)
      if (r->tagId == 0) anyTagRule[size_t(r->attrId)] = r;
  }
};

const Html5Index& index() {
  static const Html5Index table;
  return table;
}

bool isAsciiLower(char c) {
  return c >= 'a' && c <= 'z';
}

// The part of a data- name after the prefix: at least one character, no
// ASCII upper case, and characters an XML name allows.
bool isDataSuffix(const char* p) {
  if (*p == '\0') return false;
  for (; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 'A' && c <= 'Z') return false;
    // Bytes from 0x80 up, parts of UTF-8 sequences, pass without being decoded.
    if (c < 0x80 && !isXmlNameChar(c)) return false;
    // XML names may contain a colon, so it needs a test of its own.
    if (c == ':') return false;
  }
  return true;
}

// Checks the form only and converts nothing, so length is no limit. With `sign` set "-5" passes;
// "+5", "-" and "" fail.
bool isAsciiInteger(const char* p, bool sign) {
  if (sign && *p == '-') ++p;
  if (*p == '\0') return false;
  for (; *p; ++p)
    if (!isDigit(static_cast<unsigned char>(*p))) return false;
  return true;
}

// A valid floating-point number: optional minus, digits, optional
// fraction, optional exponent.
bool isFloatNumber(const char* p) {
  if (*p == '-') ++p;
  const char* digits = p;
  while (isDigit(static_cast<unsigned char>(*p))) ++p;
  // Leading digits may be missing if a fraction follows: ".5" passes, while "5.", "-" and "e5"
  // fail.
  bool any = p != digits;
  if (*p == '.') {
    ++p;
    const char* fraction = p;
    while (isDigit(static_cast<unsigned char>(*p))) ++p;
    if (p == fraction) return false;
    any = true;
  }
  if (!any) return false;
  if (*p == 'e' || *p == 'E') {
    ++p;
    if (*p == '-' || *p == '+') ++p;
    const char* exponent = p;
    while (isDigit(static_cast<unsigned char>(*p))) ++p;
    if (p == exponent) return false;
  }
  // Anything left over makes the value invalid, as in "1.5px".
  return *p == '\0';
}

// 0 stands for a null element, one without a definition, and a custom element, whose definition
// has id 0.
int tagIdOf(const DocNode* element) {
  return element && element->elemDef ? element->elemDef->id : 0;
}

}  // namespace

const ElementDef* lookupHtml5Tag(const char* name) {
  if (!name) return nullptr;
  for (const ElementDef& row : html5TagRows)
    if (strCompareNoCase(row.name, name) == 0) return &row;
  return nullptr;
}

const AttrDef* lookupHtml5Attribute(const char* name) {
  if (!name) return nullptr;
  for (const AttrDef& row : html5AttrRows)
    if (strCompare(row.name, name) == 0) return &row;
  return lookupDataAttribute(name);
}

// The prefix must be lower case. "data-id" yields the shared row, whose name is "data-*", not the
// name as written.
const AttrDef* lookupDataAttribute(const char* name) {
  if (name && std::strncmp(name, "data-", 5) == 0 && isDataSuffix(name + 5)) return &dataAttrRow;
  return nullptr;
}

// Rows are reached by subtraction, so the generated rows must stand in id order without gaps.
const AttrDef* html5AttrDefById(int id) {
  if (id >= ATTR_HTML5_FIRST && id < ATTR_HTML5_FIRST + HTML5_ATTR_ROW_COUNT)
    return &html5AttrRows[id - ATTR_HTML5_FIRST];
  if (id == ATTR_DATA_ANY) return &dataAttrRow;
  return nullptr;
}

bool html5HasTag(int tagId) {
  // The ranges are tested here, so the bit sets need not test them again.
  return tagId > 0 && tagId < TAG_ID_LIMIT && index().hasTag[size_t(tagId)];
}

bool html5AllowsAttribute(int tagId, int attrId) {
  // The upper bound is inclusive to let ATTR_DATA_ANY through.
  if (attrId <= 0 || attrId > ATTR_ID_LIMIT) return false;
  const Html5Index& table = index();
  if (table.global[size_t(attrId)]) return true;
  return tagId > 0 && tagId < TAG_ID_LIMIT && table.byTag[size_t(tagId)][size_t(attrId)];
}

uint32_t elementVersions(const ElementDef* def) {
  if (!def) return 0;
  return html5HasTag(def->id) ? (def->versions | V_HTML5) : def->versions;
}

bool isCustomElementName(const char* name) {
  // Also turns away the empty name, whose first character is the terminator.
  if (!name || !isAsciiLower(name[0])) return false;
  static constexpr const char* reserved[] = {"annotation-xml", "color-profile", "font-face",
                                             "font-face-src",  "font-face-uri", "font-face-format",
                                             "font-face-name", "missing-glyph"};
  bool hyphen = false;
  for (const char* p = name; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 'A' && c <= 'Z') return false;
    if (c == '-') hyphen = true;
    if (c < 0x80 && !(isAsciiLower(char(c)) || isDigit(c) || c == '-' || c == '.' || c == '_'))
      return false;
  }
  if (!hyphen) return false;
  // Each reserved name has a hyphen and would otherwise pass the tests above.
  for (const char* r : reserved)
    if (strCompare(r, name) == 0) return false;
  return true;
}

struct CustomTagIndex {
  std::unordered_map<std::string, ElementDef*> byName;
};

const ElementDef* customElementDef(Document* doc, const char* name) {
  if (!doc || !name) return nullptr;
  // A reference to the document's own pointer, so the index created below is stored there.
  CustomTagIndex*& index = doc->tagTable.customTags;
  if (!index) index = new CustomTagIndex;
  // Searches and reserves the entry in one step; the null placeholder is replaced below. The map
  // holds pointers, so definitions stay put when it grows.
  auto [it, added] = index->byName.try_emplace(name, nullptr);
  if (added) {
    auto* def = static_cast<ElementDef*>(memAlloc(sizeof(ElementDef)));
    *def = ElementDef{
        0,      strDuplicate(name), V_HTML5, nullptr, MODEL_INLINE, parseInlineContent, nullptr,
        nullptr};
    it->second = def;
  }
  return it->second;
}

// Recognises the values customElementDef fills in; MODEL_USER_DEFINED rules out definitions
// carrying that flag.
bool isCustomElementDef(const ElementDef* def) {
  return def && def->id == 0 && def->versions == V_HTML5 && def->parse == parseInlineContent &&
         !(def->model & MODEL_USER_DEFINED);
}

// Ends the life of all definitions customElementDef returned for this document, so no node may use
// one afterwards. Clearing the pointer makes a second call harmless.
void freeCustomElements(Document* doc) {
  if (!doc || !doc->tagTable.customTags) return;
  for (auto& [name, def] : doc->tagTable.customTags->byName) {
    // The definition owns this copy of the name; the map's key is a separate string, so the
    // iteration is unaffected.
    memFree(const_cast<char*>(def->name));
    memFree(def);
  }
  delete doc->tagTable.customTags;
  doc->tagTable.customTags = nullptr;
}

bool html5KeepsEmpty(Document* doc, const DocNode* element) {
  switch (tagIdOf(element)) {
    case TAG_SVG:
    case TAG_MATH:
    case TAG_TEMPLATE:
    case TAG_CANVAS:
    case TAG_VIDEO:
    case TAG_AUDIO:
    case TAG_SLOT:
    case TAG_PROGRESS:
    case TAG_METER:
    case TAG_OUTPUT:
    case TAG_DATALIST:
    case TAG_PICTURE:
      return true;
    case TAG_DD:
      return contentIsHtml5(doc);
    case TAG_OPTION:  // a suggestion of a datalist is its value alone
      // The element cannot be null here, as tagIdOf would have given 0.
      return element->parent && tagIdOf(element->parent) == TAG_DATALIST;
    default:
      return false;
  }
}

// A rule for this very element wins over one for any element. Tag id 0 gets just the latter.
const Html5ValueRule* html5ValueRule(int tagId, int attrId) {
  if (attrId <= 0 || attrId > ATTR_ID_LIMIT) return nullptr;
  for (const Html5ValueRule* r = html5ValueRules; r->attrId != 0; ++r)
    if (r->tagId != 0 && r->tagId == tagId && r->attrId == attrId) return r;
  return index().anyTagRule[size_t(attrId)];
}

void checkHtml5Value(Document* doc, DocNode* element, NodeAttr* attr) {
  if (!attr || !attr->attrDef) return;
  const Html5ValueRule* rule = html5ValueRule(tagIdOf(element), attr->attrDef->id);
  if (!rule) return;
  const char* value = attr->value;
  if (rule->kind == HV_BOOLEAN) {
    // For a boolean attribute, a missing value, an empty one and the attribute's own name are all
    // accepted.
    if (value && *value && strCompareNoCase(value, attr->attrDef->name) != 0)
      reportAttributeProblem(doc, element, attr, MSG_BAD_ATTRIBUTE_VALUE);
    return;
  }
  if (rule->kind == HV_URL) {
    checkUrlValue(doc, element, attr);
    return;
  }
  // The checks further down read the value, so a missing one is settled here.
  if (!value) {
    // A keyword list holding the empty string takes the bare name (hidden).
    bool bareAllowed = false;
    for (const char* const* v = rule->values; rule->kind == HV_ENUM && v && *v; ++v)
      if (**v == '\0') bareAllowed = true;
    if (!bareAllowed) reportAttributeProblem(doc, element, attr, MSG_MISSING_ATTR_VALUE);
    return;
  }
  bool valid = true;
  switch (rule->kind) {
    case HV_ENUM: {
      valid = false;
      for (const char* const* v = rule->values; v && *v; ++v)
        if (strCompareNoCase(*v, value) == 0) valid = true;
      break;
    }
    case HV_INTEGER:
      valid = isAsciiInteger(value, true);
      break;
    case HV_NONNEGATIVE:
      valid = isAsciiInteger(value, false);
      break;
    case HV_FLOAT:
      valid = isFloatNumber(value);
      break;
    // Kinds without a syntax test leave `valid` true and report nothing.
    default:
      break;
  }
  if (!valid) reportAttributeProblem(doc, element, attr, MSG_BAD_ATTRIBUTE_VALUE);
}
}  // namespace vemo::engine
