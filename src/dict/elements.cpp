#include "dict/elements.h"

#include <array>
#include <functional>
#include <string_view>

#include "dict/attr_checks.h"
#include "dict/attr_table.h"
#include "dict/html5.h"
#include "engine/document.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/version.h"
#include "parser/parser.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

// Attribute lists of the standard elements, generated from the DTDs
// (attr_allowances.cpp).
extern const AttrAllowance attrsA[];
extern const AttrAllowance attrsAbbr[];
extern const AttrAllowance attrsAcronym[];
extern const AttrAllowance attrsAddress[];
extern const AttrAllowance attrsApplet[];
extern const AttrAllowance attrsArea[];
extern const AttrAllowance attrsB[];
extern const AttrAllowance attrsBase[];
extern const AttrAllowance attrsBasefont[];
extern const AttrAllowance attrsBdo[];
extern const AttrAllowance attrsBig[];
extern const AttrAllowance attrsBlockquote[];
extern const AttrAllowance attrsBody[];
extern const AttrAllowance attrsBr[];
extern const AttrAllowance attrsButton[];
extern const AttrAllowance attrsCaption[];
extern const AttrAllowance attrsCenter[];
extern const AttrAllowance attrsCite[];
extern const AttrAllowance attrsCode[];
extern const AttrAllowance attrsCol[];
extern const AttrAllowance attrsColgroup[];
extern const AttrAllowance attrsDd[];
extern const AttrAllowance attrsDel[];
extern const AttrAllowance attrsDfn[];
extern const AttrAllowance attrsDir[];
extern const AttrAllowance attrsDiv[];
extern const AttrAllowance attrsDl[];
extern const AttrAllowance attrsDt[];
extern const AttrAllowance attrsEm[];
extern const AttrAllowance attrsFieldset[];
extern const AttrAllowance attrsFont[];
extern const AttrAllowance attrsForm[];
extern const AttrAllowance attrsFrame[];
extern const AttrAllowance attrsFrameset[];
extern const AttrAllowance attrsH1[];
extern const AttrAllowance attrsH2[];
extern const AttrAllowance attrsH3[];
extern const AttrAllowance attrsH4[];
extern const AttrAllowance attrsH5[];
extern const AttrAllowance attrsH6[];
extern const AttrAllowance attrsHead[];
extern const AttrAllowance attrsHr[];
extern const AttrAllowance attrsHtml[];
extern const AttrAllowance attrsI[];
extern const AttrAllowance attrsIframe[];
extern const AttrAllowance attrsImg[];
extern const AttrAllowance attrsInput[];
extern const AttrAllowance attrsIns[];
extern const AttrAllowance attrsIsindex[];
extern const AttrAllowance attrsKbd[];
extern const AttrAllowance attrsLabel[];
extern const AttrAllowance attrsLegend[];
extern const AttrAllowance attrsLi[];
extern const AttrAllowance attrsLink[];
extern const AttrAllowance attrsListing[];
extern const AttrAllowance attrsMap[];
extern const AttrAllowance attrsMenu[];
extern const AttrAllowance attrsMeta[];
extern const AttrAllowance attrsNoframes[];
extern const AttrAllowance attrsNoscript[];
extern const AttrAllowance attrsObject[];
extern const AttrAllowance attrsOl[];
extern const AttrAllowance attrsOptgroup[];
extern const AttrAllowance attrsOption[];
extern const AttrAllowance attrsP[];
extern const AttrAllowance attrsParam[];
extern const AttrAllowance attrsPlaintext[];
extern const AttrAllowance attrsPre[];
extern const AttrAllowance attrsQ[];
extern const AttrAllowance attrsRb[];
extern const AttrAllowance attrsRbc[];
extern const AttrAllowance attrsRp[];
extern const AttrAllowance attrsRt[];
extern const AttrAllowance attrsRtc[];
extern const AttrAllowance attrsRuby[];
extern const AttrAllowance attrsS[];
extern const AttrAllowance attrsSamp[];
extern const AttrAllowance attrsScript[];
extern const AttrAllowance attrsSelect[];
extern const AttrAllowance attrsSmall[];
extern const AttrAllowance attrsSpan[];
extern const AttrAllowance attrsStrike[];
extern const AttrAllowance attrsStrong[];
extern const AttrAllowance attrsStyle[];
extern const AttrAllowance attrsSub[];
extern const AttrAllowance attrsSup[];
extern const AttrAllowance attrsTable[];
extern const AttrAllowance attrsTbody[];
extern const AttrAllowance attrsTd[];
extern const AttrAllowance attrsTextarea[];
extern const AttrAllowance attrsTfoot[];
extern const AttrAllowance attrsTh[];
extern const AttrAllowance attrsThead[];
extern const AttrAllowance attrsTitle[];
extern const AttrAllowance attrsTr[];
extern const AttrAllowance attrsTt[];
extern const AttrAllowance attrsU[];
extern const AttrAllowance attrsUl[];
extern const AttrAllowance attrsVar[];
extern const AttrAllowance attrsXmp[];
extern const AttrAllowance attrsNextid[];

// Built-in rows, in lookup-scan order.
constexpr ElementDef tagRows[TAG_ROW_COUNT] = {
    {TAG_A, "a", 0x1FFF, attrsA, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_ABBR, "abbr", 0x1FFC, attrsAbbr, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_ACRONYM, "acronym", 0x1FFC, attrsAcronym, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_ADDRESS, "address", 0x1FFF, attrsAddress, MODEL_BLOCK, parseInlineContent, nullptr,
     nullptr},
    {TAG_APPLET, "applet", 0x06DA, attrsApplet,
     MODEL_INLINE | MODEL_OBJECT | MODEL_PARAM | MODEL_IMAGE, parseBlockContent, nullptr, nullptr},
    {TAG_AREA, "area", 0x0FFE, attrsArea, MODEL_EMPTY | MODEL_BLOCK, parseEmptyElement,
     checkAreaAttributes, nullptr},
    {TAG_B, "b", 0x0FFF, attrsB, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_BASE, "base", 0x1FFF, attrsBase, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement, nullptr,
     nullptr},
    {TAG_BASEFONT, "basefont", 0x06DA, attrsBasefont, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement,
     nullptr, nullptr},
    {TAG_BDO, "bdo", 0x0FFC, attrsBdo, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_BIG, "big", 0x0FFE, attrsBig, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_BLOCKQUOTE, "blockquote", 0x1FFF, attrsBlockquote, MODEL_BLOCK, parseBlockContent, nullptr,
     nullptr},
    {TAG_BODY, "body", 0x1FFF, attrsBody, MODEL_HTML | MODEL_OPTIONAL_END | MODEL_OPTIONAL_START,
     parseBodyContent, nullptr, nullptr},
    {TAG_BR, "br", 0x1FFF, attrsBr, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement, nullptr,
     nullptr},
    {TAG_BUTTON, "button", 0x0FFC, attrsButton, MODEL_INLINE, parseBlockContent, nullptr, nullptr},
    {TAG_CAPTION, "caption", 0x1FFE, attrsCaption, MODEL_TABLE, parseInlineContent,
     checkCaptionAttributes, nullptr},
    {TAG_CENTER, "center", 0x06DA, attrsCenter, MODEL_BLOCK, parseBlockContent, nullptr, nullptr},
    {TAG_CITE, "cite", 0x1FFF, attrsCite, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_CODE, "code", 0x1FFF, attrsCode, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_COL, "col", 0x0FFC, attrsCol, MODEL_EMPTY | MODEL_TABLE, parseEmptyElement, nullptr,
     nullptr},
    {TAG_COLGROUP, "colgroup", 0x0FFC, attrsColgroup, MODEL_TABLE | MODEL_OPTIONAL_END,
     parseColumnGroupContent, nullptr, nullptr},
    {TAG_DD, "dd", 0x1FFF, attrsDd, MODEL_DEFLIST | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseBlockContent, nullptr, nullptr},
    {TAG_DEL, "del", 0x0FFC, attrsDel, MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED, parseInlineContent,
     nullptr, nullptr},
    {TAG_DFN, "dfn", 0x1FFE, attrsDfn, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_DIR, "dir", 0x06DB, attrsDir, MODEL_BLOCK | MODEL_OBSOLETE, parseListContent, nullptr,
     nullptr},
    {TAG_DIV, "div", 0x1FFE, attrsDiv, MODEL_BLOCK, parseBlockContent, nullptr, nullptr},
    {TAG_DL, "dl", 0x1FFF, attrsDl, MODEL_BLOCK, parseDefinitionList, nullptr, nullptr},
    {TAG_DT, "dt", 0x1FFF, attrsDt, MODEL_DEFLIST | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseInlineContent, nullptr, nullptr},
    {TAG_EM, "em", 0x1FFF, attrsEm, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_FIELDSET, "fieldset", 0x0FFC, attrsFieldset, MODEL_BLOCK, parseBlockContent, nullptr,
     nullptr},
    {TAG_FONT, "font", 0x06DA, attrsFont, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_FORM, "form", 0x1FFF, attrsForm, MODEL_BLOCK, parseBlockContent, checkFormAttributes,
     nullptr},
    {TAG_FRAME, "frame", 0x0490, attrsFrame, MODEL_EMPTY | MODEL_FRAMES, parseEmptyElement, nullptr,
     nullptr},
    {TAG_FRAMESET, "frameset", 0x0490, attrsFrameset, MODEL_HTML | MODEL_FRAMES,
     parseFramesetContent, nullptr, nullptr},
    {TAG_H1, "h1", 0x1FFF, attrsH1, MODEL_BLOCK | MODEL_HEADING, parseInlineContent, nullptr,
     nullptr},
    {TAG_H2, "h2", 0x1FFF, attrsH2, MODEL_BLOCK | MODEL_HEADING, parseInlineContent, nullptr,
     nullptr},
    {TAG_H3, "h3", 0x1FFF, attrsH3, MODEL_BLOCK | MODEL_HEADING, parseInlineContent, nullptr,
     nullptr},
    {TAG_H4, "h4", 0x1FFF, attrsH4, MODEL_BLOCK | MODEL_HEADING, parseInlineContent, nullptr,
     nullptr},
    {TAG_H5, "h5", 0x1FFF, attrsH5, MODEL_BLOCK | MODEL_HEADING, parseInlineContent, nullptr,
     nullptr},
    {TAG_H6, "h6", 0x1FFF, attrsH6, MODEL_BLOCK | MODEL_HEADING, parseInlineContent, nullptr,
     nullptr},
    {TAG_HEAD, "head", 0x1FFF, attrsHead, MODEL_HTML | MODEL_OPTIONAL_END | MODEL_OPTIONAL_START,
     parseHeadContent, nullptr, nullptr},
    {TAG_HR, "hr", 0x0FFF, attrsHr, MODEL_EMPTY | MODEL_BLOCK, parseEmptyElement, nullptr, nullptr},
    {TAG_HTML, "html", 0x1FFF, attrsHtml, MODEL_HTML | MODEL_OPTIONAL_END | MODEL_OPTIONAL_START,
     parseHtmlContent, nullptr, nullptr},
    {TAG_I, "i", 0x0FFF, attrsI, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_IFRAME, "iframe", 0x06D8, attrsIframe, MODEL_INLINE, parseBlockContent, nullptr, nullptr},
    {TAG_IMG, "img", 0x1FFF, attrsImg, MODEL_EMPTY | MODEL_INLINE | MODEL_IMAGE, parseEmptyElement,
     checkImgAttributes, nullptr},
    {TAG_INPUT, "input", 0x1FFF, attrsInput, MODEL_EMPTY | MODEL_INLINE | MODEL_IMAGE,
     parseEmptyElement, nullptr, nullptr},
    {TAG_INS, "ins", 0x0FFC, attrsIns, MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED, parseInlineContent,
     nullptr, nullptr},
    {TAG_ISINDEX, "isindex", 0x06DB, attrsIsindex, MODEL_EMPTY | MODEL_BLOCK, parseEmptyElement,
     nullptr, nullptr},
    {TAG_KBD, "kbd", 0x1FFF, attrsKbd, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_LABEL, "label", 0x1FFC, attrsLabel, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_LEGEND, "legend", 0x0FFC, attrsLegend, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_LI, "li", 0x1FFF, attrsLi, MODEL_LIST | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseBlockContent, nullptr, nullptr},
    {TAG_LINK, "link", 0x1FFF, attrsLink, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement,
     checkLinkAttributes, nullptr},
    {TAG_LISTING, "listing", 0x0003, attrsListing, MODEL_BLOCK | MODEL_OBSOLETE, parsePreContent,
     nullptr, nullptr},
    {TAG_MAP, "map", 0x0FFE, attrsMap, MODEL_INLINE, parseBlockContent, nullptr, nullptr},
    {TAG_MENU, "menu", 0x06DB, attrsMenu, MODEL_BLOCK | MODEL_OBSOLETE, parseListContent, nullptr,
     nullptr},
    {TAG_META, "meta", 0x1FFF, attrsMeta, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement,
     checkMetaAttributes, nullptr},
    {TAG_NOFRAMES, "noframes", 0x06D8, attrsNoframes, MODEL_BLOCK | MODEL_FRAMES,
     parseNoFramesContent, nullptr, nullptr},
    {TAG_NOSCRIPT, "noscript", 0x0FFC, attrsNoscript, MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED,
     parseBlockContent, nullptr, nullptr},
    {TAG_OBJECT, "object", 0x1FFC, attrsObject,
     MODEL_HEAD | MODEL_INLINE | MODEL_OBJECT | MODEL_PARAM | MODEL_IMAGE, parseBlockContent,
     nullptr, nullptr},
    {TAG_OL, "ol", 0x1FFF, attrsOl, MODEL_BLOCK, parseListContent, nullptr, nullptr},
    {TAG_OPTGROUP, "optgroup", 0x0FFC, attrsOptgroup, MODEL_FIELD | MODEL_OPTIONAL_END,
     parseOptionGroupContent, nullptr, nullptr},
    {TAG_OPTION, "option", 0x1FFF, attrsOption, MODEL_FIELD | MODEL_OPTIONAL_END,
     parseTextOnlyContent, nullptr, nullptr},
    {TAG_P, "p", 0x1FFF, attrsP, MODEL_BLOCK | MODEL_OPTIONAL_END, parseInlineContent, nullptr,
     nullptr},
    {TAG_PARAM, "param", 0x1FFE, attrsParam, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement, nullptr,
     nullptr},
    {TAG_PLAINTEXT, "plaintext", 0x0003, attrsPlaintext, MODEL_BLOCK | MODEL_OBSOLETE,
     parsePreContent, nullptr, nullptr},
    {TAG_PRE, "pre", 0x1FFF, attrsPre, MODEL_BLOCK, parsePreContent, nullptr, nullptr},
    {TAG_Q, "q", 0x1FFC, attrsQ, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RB, "rb", 0x0800, attrsRb, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RBC, "rbc", 0x0800, attrsRbc, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RP, "rp", 0x0800, attrsRp, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RT, "rt", 0x0800, attrsRt, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RTC, "rtc", 0x0800, attrsRtc, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RUBY, "ruby", 0x0800, attrsRuby, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_S, "s", 0x06D8, attrsS, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_SAMP, "samp", 0x1FFF, attrsSamp, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_SCRIPT, "script", 0x0FFE, attrsScript,
     MODEL_HEAD | MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED, parseScriptContent,
     checkScriptAttributes, nullptr},
    {TAG_SELECT, "select", 0x1FFF, attrsSelect, MODEL_INLINE | MODEL_FIELD, parseSelectContent,
     nullptr, nullptr},
    {TAG_SMALL, "small", 0x0FFE, attrsSmall, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_SPAN, "span", 0x1FFC, attrsSpan, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_STRIKE, "strike", 0x06DA, attrsStrike, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_STRONG, "strong", 0x1FFF, attrsStrong, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_STYLE, "style", 0x0FFE, attrsStyle, MODEL_HEAD, parseScriptContent, checkStyleAttributes,
     nullptr},
    {TAG_SUB, "sub", 0x0FFE, attrsSub, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_SUP, "sup", 0x0FFE, attrsSup, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_TABLE, "table", 0x1FFE, attrsTable, MODEL_BLOCK, parseTableContent, checkTableAttributes,
     nullptr},
    {TAG_TBODY, "tbody", 0x0FFC, attrsTbody, MODEL_TABLE | MODEL_ROWGROUP | MODEL_OPTIONAL_END,
     parseRowGroupContent, nullptr, nullptr},
    {TAG_TD, "td", 0x1FFE, attrsTd, MODEL_ROW | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseBlockContent, nullptr, nullptr},
    {TAG_TEXTAREA, "textarea", 0x1FFF, attrsTextarea, MODEL_INLINE | MODEL_FIELD,
     parseTextOnlyContent, nullptr, nullptr},
    {TAG_TFOOT, "tfoot", 0x0FFC, attrsTfoot, MODEL_TABLE | MODEL_ROWGROUP | MODEL_OPTIONAL_END,
     parseRowGroupContent, nullptr, nullptr},
    {TAG_TH, "th", 0x1FFE, attrsTh, MODEL_ROW | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseBlockContent, nullptr, nullptr},
    {TAG_THEAD, "thead", 0x0FFC, attrsThead, MODEL_TABLE | MODEL_ROWGROUP | MODEL_OPTIONAL_END,
     parseRowGroupContent, nullptr, nullptr},
    {TAG_TITLE, "title", 0x1FFF, attrsTitle, MODEL_HEAD, parseTitleContent, nullptr, nullptr},
    {TAG_TR, "tr", 0x1FFE, attrsTr, MODEL_TABLE | MODEL_OPTIONAL_END, parseRowContent, nullptr,
     nullptr},
    {TAG_TT, "tt", 0x0FFF, attrsTt, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_U, "u", 0x06DA, attrsU, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_UL, "ul", 0x1FFF, attrsUl, MODEL_BLOCK, parseListContent, nullptr, nullptr},
    {TAG_VAR, "var", 0x1FFF, attrsVar, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_XMP, "xmp", 0x0003, attrsXmp, MODEL_BLOCK | MODEL_OBSOLETE, parsePreContent, nullptr,
     nullptr},
    {TAG_NEXTID, "nextid", 0x0001, attrsNextid, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement,
     nullptr, nullptr},
    {TAG_ALIGN, "align", 0x4000, nullptr, MODEL_BLOCK, parseBlockContent, nullptr, nullptr},
    {TAG_BGSOUND, "bgsound", 0x8000, nullptr, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement, nullptr,
     nullptr},
    {TAG_BLINK, "blink", 0xE000, nullptr, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_COMMENT, "comment", 0x8000, nullptr, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_EMBED, "embed", 0x4000, nullptr, MODEL_EMPTY | MODEL_INLINE | MODEL_IMAGE,
     parseEmptyElement, nullptr, nullptr},
    {TAG_ILAYER, "ilayer", 0x4000, nullptr, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_KEYGEN, "keygen", 0x4000, nullptr, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement, nullptr,
     nullptr},
    {TAG_LAYER, "layer", 0x4000, nullptr, MODEL_BLOCK, parseBlockContent, nullptr, nullptr},
    {TAG_MARQUEE, "marquee", 0x8000, nullptr, MODEL_INLINE | MODEL_OPTIONAL_END, parseInlineContent,
     nullptr, nullptr},
    {TAG_MULTICOL, "multicol", 0x4000, nullptr, MODEL_BLOCK, parseBlockContent, nullptr, nullptr},
    {TAG_NOBR, "nobr", 0xE000, nullptr, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_NOEMBED, "noembed", 0x4000, nullptr, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_NOLAYER, "nolayer", 0x4000, nullptr, MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED,
     parseBlockContent, nullptr, nullptr},
    {TAG_NOSAVE, "nosave", 0x4000, nullptr, MODEL_BLOCK, parseBlockContent, nullptr, nullptr},
    {TAG_SERVER, "server", 0x4000, nullptr, MODEL_HEAD | MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED,
     parseScriptContent, nullptr, nullptr},
    {TAG_SERVLET, "servlet", 0x2000, nullptr,
     MODEL_INLINE | MODEL_OBJECT | MODEL_PARAM | MODEL_IMAGE, parseBlockContent, nullptr, nullptr},
    {TAG_SPACER, "spacer", 0x4000, nullptr, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement, nullptr,
     nullptr},
    {TAG_WBR, "wbr", 0xE000, nullptr, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement, nullptr,
     nullptr},
};

namespace {

constexpr bool rowIdsAreUnique() {
  bool seen[TAG_COUNT + 1] = {};
  for (const ElementDef& row : tagRows) {
    if (row.id <= 0 || row.id > TAG_COUNT || seen[row.id]) return false;
    seen[row.id] = true;
  }
  return true;
}
static_assert(sizeof(tagRows) / sizeof(tagRows[0]) == TAG_COUNT);
static_assert(rowIdsAreUnique(), "every element id appears exactly once");

// Built-in rows by id, for constant-time access.
struct RowIndex {
  const ElementDef* byId[TAG_COUNT + 1] = {};
  constexpr RowIndex() {
    for (const ElementDef& row : tagRows) byId[row.id] = &row;
  }
};
constexpr RowIndex rowIndex;
static_assert(rowIndex.byId[TAG_P]->id == TAG_P);

bool namesEqual(const char* a, const char* b) {
  return a && b && strCompare(a, b) == 0;
}

// The declared-tag kind tests shared by removal and iteration.
bool declaredTagMatches(const ElementDef* def, int kind) {
  switch (kind) {
    case TAGKIND_EMPTY:
      return (def->model & MODEL_EMPTY) != 0;
    case TAGKIND_INLINE:
      return (def->model & MODEL_INLINE) != 0;
    case TAGKIND_BLOCK:
      return (def->model & MODEL_BLOCK) && def->parse == parseBlockContent;
    case TAGKIND_PRE:
      return (def->model & MODEL_BLOCK) && def->parse == parsePreContent;
    default:
      return false;
  }
}

void freeDeclaredDef(ElementDef* def) {
  memFree(const_cast<char*>(def->name));
  memFree(def);
}

}  // namespace

// ----- lookup cache

unsigned hashName(const char* name) {
  uint32_t h = 0;
  for (const char* p = name; *p; ++p) h = h * 31u + uint32_t(int32_t(static_cast<signed char>(*p)));
  return h % LOOKUP_BUCKETS;
}

const void* hashFind(const LookupTable* table, const char* name) {
  if (!table || !name) return nullptr;
  for (const LookupEntry* e = table->buckets[hashName(name)]; e; e = e->next)
    if (namesEqual(e->name, name)) return e->def;
  return nullptr;
}

void hashInsert(LookupTable* table, const char* name, const void* def) {
  if (!table || !name) return;
  auto* entry = static_cast<LookupEntry*>(memAlloc(sizeof(LookupEntry)));
  unsigned bucket = hashName(name);
  entry->def = def;
  entry->name = name;
  entry->next = table->buckets[bucket];
  table->buckets[bucket] = entry;
}

void unhashName(LookupTable* table, const char* name) {
  if (!table || !name) return;
  LookupEntry** link = &table->buckets[hashName(name)];
  for (LookupEntry* e = *link; e; link = &e->next, e = e->next) {
    if (namesEqual(e->name, name)) {
      *link = e->next;
      memFree(e);
      return;
    }
  }
}

void clearBuckets(LookupTable* table) {
  if (!table) return;
  for (LookupEntry*& head : table->buckets) {
    while (head) {
      LookupEntry* next = head->next;
      memFree(head);
      head = next;
    }
  }
}

// ----- the table

void initTagTable(Document* doc) {
  if (!doc) return;
  doc->tagTable = TagTable{};
  auto* xml = static_cast<ElementDef*>(memAlloc(sizeof(ElementDef)));
  *xml = ElementDef{0, nullptr, V_XML, nullptr, MODEL_BLOCK, nullptr, nullptr, nullptr};
  doc->tagTable.xmlTags = xml;
}

void freeTagTable(Document* doc) {
  if (!doc) return;
  TagTable& table = doc->tagTable;
  clearBuckets(&table.hash);
  while (ElementDef* def = table.declaredTags) {
    table.declaredTags = def->next;
    freeDeclaredDef(def);
  }
  memFree(table.xmlTags);
  freeCustomElements(doc);
  table = TagTable{};
}

const ElementDef* lookupTag(Document* doc, const char* name) {
  if (!doc || !name) return nullptr;
  LookupTable* hash = &doc->tagTable.hash;
  if (const void* hit = hashFind(hash, name)) return static_cast<const ElementDef*>(hit);
  for (const ElementDef& row : tagRows) {
    if (namesEqual(row.name, name)) {
      hashInsert(hash, row.name, &row);
      return &row;
    }
  }
  if (const ElementDef* row = lookupHtml5Tag(name)) {
    hashInsert(hash, row->name, row);
    return row;
  }
  for (const ElementDef* def = doc->tagTable.declaredTags; def; def = def->next) {
    if (namesEqual(def->name, name)) {
      hashInsert(hash, def->name, def);
      return def;
    }
  }
  // A custom element is current HTML's own; a document declaring an older
  // version keeps reporting the name as unknown. Not cached: the shared
  // definition has no name of its own, and the check is cheap.
  if (contentIsHtml5(doc) && isCustomElementName(name)) return customElementDef(doc, name);
  return nullptr;
}

namespace {

constexpr size_t sharedNamesSize() {
  size_t size = 0;
  for (const ElementDef& row : tagRows) size += std::string_view(row.name).size() + 1;
  return size;
}

// The built-in rows' names one after another, so that whether a name is one
// of them is a range check.
struct SharedNames {
  std::array<char, sharedNamesSize()> text{};
  std::array<uint16_t, TAG_ROW_COUNT> offset{};
};

constexpr SharedNames makeSharedNames() {
  SharedNames names;
  size_t at = 0;
  for (int i = 0; i < TAG_ROW_COUNT; ++i) {
    names.offset[i] = static_cast<uint16_t>(at);
    for (const char c : std::string_view(tagRows[i].name)) names.text[at++] = c;
    names.text[at++] = '\0';
  }
  return names;
}

}  // namespace

static constexpr SharedNames sharedNames = makeSharedNames();

const char* sharedTagName(const ElementDef* def) {
  const std::less<const ElementDef*> before;
  if (def == nullptr || before(def, tagRows) || !before(def, tagRows + TAG_ROW_COUNT))
    return nullptr;
  return sharedNames.text.data() + sharedNames.offset[static_cast<size_t>(def - tagRows)];
}

bool isSharedTagName(const char* name) {
  const std::less<const char*> before;
  return name != nullptr && !before(name, sharedNames.text.data()) &&
         before(name, sharedNames.text.data() + sharedNames.text.size());
}

bool resolveTag(Document* doc, DocNode* node) {
  if (!doc || !node) return false;
  if (optionGetBool(doc, OPT_INPUT_XML)) {
    node->elemDef = doc->tagTable.xmlTags;
    return true;
  }
  if (!node->tagName) return false;
  const ElementDef* def = lookupTag(doc, node->tagName);
  if (!def) return false;
  node->elemDef = def;
  return true;
}

const ElementDef* lookupTagById(int id) {
  for (const ElementDef& row : tagRows)
    if (row.id == id) return &row;
  for (const ElementDef& row : html5TagRows)
    if (row.id == id) return &row;
  return nullptr;
}

const ElementDef* tagDefById(int id) {
  if (id >= TAG_HTML5_FIRST && id < TAG_HTML5_FIRST + HTML5_TAG_ROW_COUNT)
    return &html5TagRows[id - TAG_HTML5_FIRST];
  return (id > 0 && id <= TAG_COUNT) ? rowIndex.byId[id] : nullptr;
}

ParseRoutine lookupParseRoutine(Document* doc, const DocNode* node) {
  if (!node) return nullptr;
  const ElementDef* def = lookupTag(doc, node->tagName);
  return def ? def->parse : nullptr;
}

// ----- declared tags

void declareTag(Document* doc, int kind, const char* name) {
  uint32_t model;
  ParseRoutine parse;
  switch (kind) {
    case TAGKIND_EMPTY:
      model = MODEL_EMPTY | MODEL_NO_INDENT | MODEL_USER_DEFINED;
      parse = parseBlockContent;
      break;
    case TAGKIND_INLINE:
      model = MODEL_INLINE | MODEL_NO_INDENT | MODEL_USER_DEFINED;
      parse = parseInlineContent;
      break;
    case TAGKIND_BLOCK:
      model = MODEL_BLOCK | MODEL_NO_INDENT | MODEL_USER_DEFINED;
      parse = parseBlockContent;
      break;
    case TAGKIND_PRE:
      model = MODEL_BLOCK | MODEL_NO_INDENT | MODEL_USER_DEFINED;
      parse = parsePreContent;
      break;
    default:
      return;
  }
  if (!doc || !name) return;
  ElementDef* def = const_cast<ElementDef*>(lookupTag(doc, name));
  if (isCustomElementDef(def)) def = nullptr;  // a declaration outranks current HTML's rule
  if (!def) {
    def = static_cast<ElementDef*>(memAlloc(sizeof(ElementDef)));
    *def = ElementDef{0, strDuplicate(name), 0, nullptr, 0, nullptr, nullptr, nullptr};
    def->next = doc->tagTable.declaredTags;
    doc->tagTable.declaredTags = def;
  }
  // Built-in elements are never redefined; the cast above is safe because
  // only declared definitions (id 0) are written.
  if (def->id != 0) return;
  def->versions = V_ALL_PROPRIETARY;
  def->model |= model;
  def->parse = parse;
  def->attrCheck = nullptr;
  def->attrList = nullptr;
}

void removeDeclaredTags(Document* doc, int kind) {
  if (!doc) return;
  ElementDef** link = &doc->tagTable.declaredTags;
  while (ElementDef* def = *link) {
    if (kind == 0 || declaredTagMatches(def, kind)) {
      *link = def->next;
      unhashName(&doc->tagTable.hash, def->name);
      freeDeclaredDef(def);
    } else {
      link = &def->next;
    }
  }
}

const char* declaredTagAfter(Document* doc, int kind, const ElementDef** iterator) {
  (void)doc;
  if (!iterator) return nullptr;
  for (const ElementDef* def = *iterator; def; def = def->next) {
    if (declaredTagMatches(def, kind)) {
      *iterator = def->next;
      return def->name;
    }
  }
  *iterator = nullptr;
  return nullptr;
}

const ElementDef* firstDeclaredTag(Document* doc) {
  return doc ? doc->tagTable.declaredTags : nullptr;
}

// ----- node predicates

bool isTextNode(const DocNode* node) {
  return node && node->kind == NODE_TEXT;
}

bool isElementNode(const DocNode* node) {
  return node && (node->kind == NODE_START || node->kind == NODE_STARTEND);
}

bool hasModelBits(const DocNode* node, uint32_t bits) {
  return node && node->elemDef && (node->elemDef->model & bits) != 0;
}

bool isInlineNode(const DocNode* node) {
  return hasModelBits(node, MODEL_INLINE);
}

bool isEmptyNode(const DocNode* node) {
  return hasModelBits(node, MODEL_EMPTY);
}

bool isHeadingNode(const DocNode* node) {
  return headingLevel(node) != 0;
}

int headingLevel(const DocNode* node) {
  if (!node || !node->elemDef) return 0;
  int id = node->elemDef->id;
  return (id >= TAG_H1 && id <= TAG_H6) ? id - TAG_H1 + 1 : 0;
}

bool nodeLacksBuiltinDefinition(const DocNode* node) {
  if (!node || !node->elemDef) return true;
  return (node->elemDef->model & MODEL_USER_DEFINED) != 0;
}

bool nodeHasTagId(const DocNode* node, int id) {
  return node && node->elemDef && id != 0 && node->elemDef->id == id;
}
}  // namespace vemo::engine
