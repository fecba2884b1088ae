#pragma once
// Current HTML: the elements and attributes the classic rows lack, which
// classic rows and attributes it keeps, the value syntax of its attributes,
// custom elements and the roots of foreign content. The tables are
// generated (html5_tables.h declares them); this is their lookup.

#include <cstdint>

#include "dict/attributes.h"
#include "dict/elements.h"
#include "dict/html5_ids.h"

namespace vemo::engine {

// The one row of every data-* attribute: the id after the generated ones.
constexpr int ATTR_DATA_ANY = ATTR_ID_LIMIT;

// How the value of an attribute of current HTML is checked.
enum Html5ValueKind : int {
  HV_NONE = 0,
  HV_BOOLEAN,      // empty or the attribute's own name
  HV_ENUM,         // one of a list of keywords, any ASCII case
  HV_URL,          // a URL
  HV_INTEGER,      // a signed integer
  HV_NONNEGATIVE,  // digits only
  HV_FLOAT,        // a decimal number
};

struct Html5Allowance {
  int tagId;
  int attrId;
};

struct Html5ValueRule {
  int tagId;  // 0: any element
  int attrId;
  int kind;                   // Html5ValueKind
  const char* const* values;  // HV_ENUM: null-terminated list
};

// The new element of that name, or null.
const ElementDef* lookupHtml5Tag(const char* name);
// The new attribute of that name (data-* included), or null.
const AttrDef* lookupHtml5Attribute(const char* name);
// The row every data-* name shares, for such a name; null otherwise.
const AttrDef* lookupDataAttribute(const char* name);
const AttrDef* html5AttrDefById(int id);

// Whether current HTML has this element (classic or new).
bool html5HasTag(int tagId);
// Whether current HTML allows the attribute on the element (tag id 0: an
// element of no built-in row, which takes the global attributes only).
bool html5AllowsAttribute(int tagId, int attrId);
// The versions an element's start tag allows: its row's, with HTML5 when
// current HTML keeps it.
uint32_t elementVersions(const ElementDef* def);

// A valid custom element name: an ASCII lower-case letter first, a hyphen
// somewhere, no upper-case letters, and not one of the reserved names.
bool isCustomElementName(const char* name);
// The document's definition of a custom element name (made on first use):
// inline, current HTML only. Each name has its own, so that end tags and
// nesting tell custom elements apart.
const ElementDef* customElementDef(Document* doc, const char* name);
bool isCustomElementDef(const ElementDef* def);
void freeCustomElements(Document* doc);

// svg and math: their subtrees are kept as written. Asked of every node by
// several walks, so it is inline.
inline bool isForeignRoot(const DocNode* node) {
  const int id = node && node->elemDef ? node->elemDef->id : 0;
  return id == TAG_SVG || id == TAG_MATH;
}
// template, svg and math: content read and printed as written.
inline bool keepsContentAsWritten(const DocNode* node) {
  const int id = node && node->elemDef ? node->elemDef->id : 0;
  return id == TAG_SVG || id == TAG_MATH || id == TAG_TEMPLATE;
}

// Elements that stay even when empty: embedded and scripted ones, template
// and foreign roots, the options of a datalist, and, in current HTML, a dd
// that its dl needs.
bool html5KeepsEmpty(Document* doc, const DocNode* element);

// ValueCheckRoutine of the new attributes.
void checkHtml5Value(Document* doc, DocNode* element, NodeAttr* attr);
// The value rule of an attribute on an element, or null.
const Html5ValueRule* html5ValueRule(int tagId, int attrId);
}  // namespace vemo::engine
