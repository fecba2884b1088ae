#pragma once
// The element dictionary: one fixed row per known element (versions,
// accepted attributes, content model, routines), the tags a document
// declares through options, and the per-document name lookup.

#include <cstdint>

#include "dict/routines.h"
#include "dict/tag_ids.h"
#include "dict/tag_table.h"
#include "lexer/node.h"

namespace vemo::engine {

struct Document;
struct DocNode;

// Versions of HTML/XHTML a definition belongs to (one bit each).
enum VersionBits : uint32_t {
  V_HTML20 = 0x1,                  // HTML 2.0
  V_HTML32 = 0x2,                  // HTML 3.2
  V_HTML40_STRICT = 0x4,           // HTML 4.0 Strict
  V_HTML40_TRANSITIONAL = 0x8,     // HTML 4.0 Transitional
  V_HTML40_FRAMESET = 0x10,        // HTML 4.0 Frameset
  V_HTML401_STRICT = 0x20,         // HTML 4.01 Strict
  V_HTML401_TRANSITIONAL = 0x40,   // HTML 4.01 Transitional
  V_HTML401_FRAMESET = 0x80,       // HTML 4.01 Frameset
  V_XHTML10_STRICT = 0x100,        // XHTML 1.0 Strict
  V_XHTML10_TRANSITIONAL = 0x200,  // XHTML 1.0 Transitional
  V_XHTML10_FRAMESET = 0x400,      // XHTML 1.0 Frameset
  V_XHTML11 = 0x800,               // XHTML 1.1
  V_XHTML_BASIC10 = 0x1000,        // XHTML Basic 1.0
  V_PROPRIETARY_1 = 0x2000,        // first proprietary extension set
  V_PROPRIETARY_2 = 0x4000,        // second proprietary extension set
  V_PROPRIETARY_3 = 0x8000,        // third proprietary extension set
  V_XML = 0x10000,                 // XML only (the XML tag definition, xml:* attributes)
  V_HTML5 = 0x20000,               // current HTML (doctype "html", no public identifier)
};

// Groups of versions, as the element and attribute rows use them. The
// generated attribute lists name these too (tools/gen_attr_allowances.py
// reads them from here), so a group is defined once, by its bits.
constexpr uint32_t V_ALL_STANDARD = 0x1FFF;     // any of the thirteen standard versions
constexpr uint32_t V_ALL_PROPRIETARY = 0xE000;  // any proprietary extension set
constexpr uint32_t V_ALL_XHTML = 0x1F00;        // the XHTML versions

// Every variant of one edition.
constexpr uint32_t V_HTML40_ANY = V_HTML40_STRICT | V_HTML40_TRANSITIONAL | V_HTML40_FRAMESET;
constexpr uint32_t V_HTML401_ANY = V_HTML401_STRICT | V_HTML401_TRANSITIONAL | V_HTML401_FRAMESET;
constexpr uint32_t V_XHTML10_ANY = V_XHTML10_STRICT | V_XHTML10_TRANSITIONAL | V_XHTML10_FRAMESET;

// One variant of HTML 4.0, HTML 4.01 and XHTML 1.0.
constexpr uint32_t V_STRICT_VARIANTS = V_HTML40_STRICT | V_HTML401_STRICT | V_XHTML10_STRICT;
constexpr uint32_t V_TRANSITIONAL_VARIANTS =
    V_HTML40_TRANSITIONAL | V_HTML401_TRANSITIONAL | V_XHTML10_TRANSITIONAL;
constexpr uint32_t V_FRAMESET_VARIANTS =
    V_HTML40_FRAMESET | V_HTML401_FRAMESET | V_XHTML10_FRAMESET;
constexpr uint32_t V_NONSTRICT_VARIANTS = V_TRANSITIONAL_VARIANTS | V_FRAMESET_VARIANTS;
// The loose versions: the non-strict variants and the editions before them.
constexpr uint32_t V_LOOSE_HTML32_ONWARDS = V_HTML32 | V_NONSTRICT_VARIANTS;
constexpr uint32_t V_LOOSE_VARIANTS = V_HTML20 | V_LOOSE_HTML32_ONWARDS;

// Runs of editions in the order they were published.
constexpr uint32_t V_HTML20_HTML32 = V_HTML20 | V_HTML32;
constexpr uint32_t V_HTML4_XHTML10 = V_HTML40_ANY | V_HTML401_ANY | V_XHTML10_ANY;
constexpr uint32_t V_HTML32_TO_XHTML10 = V_HTML32 | V_HTML4_XHTML10;
constexpr uint32_t V_HTML20_TO_XHTML10 = V_HTML20 | V_HTML32_TO_XHTML10;
constexpr uint32_t V_HTML40_TO_XHTML11 = V_HTML4_XHTML10 | V_XHTML11;
constexpr uint32_t V_HTML32_TO_XHTML11 = V_HTML32 | V_HTML40_TO_XHTML11;
constexpr uint32_t V_HTML20_TO_XHTML11 = V_HTML20 | V_HTML32_TO_XHTML11;
constexpr uint32_t V_HTML40_ONWARDS = V_HTML40_TO_XHTML11 | V_XHTML_BASIC10;
constexpr uint32_t V_HTML32_ONWARDS = V_HTML32 | V_HTML40_ONWARDS;
constexpr uint32_t V_XHTML10_XHTML11 = V_XHTML10_ANY | V_XHTML11;
constexpr uint32_t V_MODULAR_XHTML = V_XHTML11 | V_XHTML_BASIC10;  // built from modules

static_assert(V_HTML32_ONWARDS == (V_ALL_STANDARD & ~uint32_t(V_HTML20)));
static_assert(V_HTML20_TO_XHTML11 == (V_ALL_STANDARD & ~uint32_t(V_XHTML_BASIC10)));
static_assert(V_ALL_XHTML == (V_XHTML10_XHTML11 | V_XHTML_BASIC10));
static_assert(V_ALL_PROPRIETARY == (V_PROPRIETARY_1 | V_PROPRIETARY_2 | V_PROPRIETARY_3));

// Content-model bits of a definition.
enum ModelBits : uint32_t {
  MODEL_EMPTY = 0x1,              // takes no content and has no end tag
  MODEL_HTML = 0x2,               // document structure: html, head, body, frameset
  MODEL_HEAD = 0x4,               // may appear in the head; moved there from the body
  MODEL_BLOCK = 0x8,              // block-level element
  MODEL_INLINE = 0x10,            // inline element; goes on the inline stack unless MODEL_OBJECT
  MODEL_LIST = 0x20,              // list item (li)
  MODEL_DEFLIST = 0x40,           // definition-list item (dt, dd)
  MODEL_TABLE = 0x80,             // belongs inside a table (caption, col, colgroup, row groups, tr)
  MODEL_ROWGROUP = 0x100,         // row group (thead, tbody, tfoot)
  MODEL_ROW = 0x200,              // belongs inside a row (td, th)
  MODEL_FIELD = 0x400,            // form field content; edge spaces are dropped, not moved out
  MODEL_OBJECT = 0x800,           // object-like: not on the inline stack, no re-opening inside
  MODEL_PARAM = 0x1000,           // may contain param elements
  MODEL_FRAMES = 0x2000,          // frame-related (frame, frameset, noframes)
  MODEL_HEADING = 0x4000,         // h1 to h6
  MODEL_OPTIONAL_END = 0x8000,    // end tag may be omitted without a report
  MODEL_IMAGE = 0x10000,          // image-like (img, input, applet, object, embed, servlet)
  MODEL_MIXED = 0x20000,          // may hold both block and inline content
  MODEL_NO_INDENT = 0x40000,      // not indented by indent: auto unless it holds blocks
  MODEL_OBSOLETE = 0x80000,       // obsolete; rewritten after parsing
  MODEL_USER_DEFINED = 0x100000,  // declared through a tag-declaring option
  MODEL_OPTIONAL_START = 0x200000,  // start tag may be omitted (html, head, body)
};

// Kinds of declared tag, one per tag-declaring option.
enum TagKind : int {
  TAGKIND_EMPTY = 1,   // new-empty-tags
  TAGKIND_INLINE = 2,  // new-inline-tags
  TAGKIND_BLOCK = 4,   // new-blocklevel-tags
  TAGKIND_PRE = 8,     // new-pre-tags
};

// An attribute an element accepts, and in which versions. Lists end with {0, 0}.
struct AttrAllowance {
  int attrId;
  uint32_t versions;
};

struct ElementDef {
  int id;                         // TagId; 0 for declared tags and the XML definition
  const char* name;               // owned copy for declared tags; null for the XML definition
  uint32_t versions;              // V_* bits
  const AttrAllowance* attrList;  // null for proprietary, declared and XML definitions
  uint32_t model;                 // MODEL_* bits
  ParseRoutine parse;             // null: takes no content
  AttrCheckRoutine attrCheck;     // null: checkEveryAttribute
  ElementDef* next;               // declared-tag list link; null in built-in rows
};

constexpr int TAG_ROW_COUNT = TAG_COUNT;  // one row per built-in id

// The built-in rows in lookup-scan order.
extern const ElementDef tagRows[TAG_ROW_COUNT];

void initTagTable(Document* doc);
void freeTagTable(Document* doc);

const ElementDef* lookupTag(Document* doc, const char* name);
bool resolveTag(Document* doc, DocNode* node);
// The name of a built-in row, held once for all the nodes of that name and
// never freed; null for any other definition.
const char* sharedTagName(const ElementDef* def);
// Whether a name is one of those.
bool isSharedTagName(const char* name);
const ElementDef* lookupTagById(int id);
// Constant-time form of lookupTagById.
const ElementDef* tagDefById(int id);
ParseRoutine lookupParseRoutine(Document* doc, const DocNode* node);

void declareTag(Document* doc, int kind, const char* name);
void removeDeclaredTags(Document* doc, int kind);
// `iterator` is the next definition to examine; start it at firstDeclaredTag.
const char* declaredTagAfter(Document* doc, int kind, const ElementDef** iterator);
const ElementDef* firstDeclaredTag(Document* doc);

// Lookup cache shared with the attribute dictionary.
unsigned hashName(const char* name);
const void* hashFind(const LookupTable* table, const char* name);
void hashInsert(LookupTable* table, const char* name, const void* def);
void unhashName(LookupTable* table, const char* name);
void clearBuckets(LookupTable* table);

// Node predicates; all false for an absent node. The passes ask the first
// ones for nearly every node, so they are inline.
inline bool isTextNode(const DocNode* node) {
  return node && node->kind == NODE_TEXT;
}
inline bool isElementNode(const DocNode* node) {
  return node && (node->kind == NODE_START || node->kind == NODE_STARTEND);
}
inline bool hasModelBits(const DocNode* node, uint32_t bits) {
  return node && node->elemDef && (node->elemDef->model & bits) != 0;
}
inline bool isInlineNode(const DocNode* node) {
  return hasModelBits(node, MODEL_INLINE);
}
bool isEmptyNode(const DocNode* node);
bool isHeadingNode(const DocNode* node);
int headingLevel(const DocNode* node);
bool nodeLacksBuiltinDefinition(const DocNode* node);
// The node's definition is the built-in row with this id.
inline bool nodeHasTagId(const DocNode* node, int id) {
  return node && node->elemDef && id != 0 && node->elemDef->id == id;
}
// Before a node is given another definition, keeps the one it had. Only
// built-in elements are ever renamed, and their rows are known by id.
inline void rememberFormerDef(DocNode* node) {
  node->formerTag = node->elemDef ? static_cast<uint16_t>(node->elemDef->id) : 0;
}
// The definition the node had before a rename; null when never renamed.
inline const ElementDef* formerDefOf(const DocNode* node) {
  return node->formerTag != 0 ? tagDefById(node->formerTag) : nullptr;
}
}  // namespace vemo::engine
