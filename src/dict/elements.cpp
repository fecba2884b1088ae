/*
 * Maps element names and ids to the definitions that give an element's versions, attributes,
 * content model and routines. The fixed rows are checked and indexed at compile time. A name goes
 * through lookupTag, which asks an index of the fixed rows and current HTML's rows, then turns to
 * the document's declared tags and last to custom elements; resolveTag stores the answer in a
 * node. The state of one document lives in doc->tagTable, so initTagTable has to run before tags
 * are declared or resolved, and nothing may use a declared definition once removeDeclaredTags or
 * freeTagTable has freed it.
 */
#include "dict/elements.h"

#include <array>
#include <functional>
#include <iterator>
#include <string_view>

#include "dict/attr_allowances.h"
#include "dict/attr_checks.h"
#include "dict/attr_table.h"
#include "dict/html5.h"
#include "dict/html5_tables.h"
#include "dict/name_index.h"
#include "engine/document.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/version.h"
#include "parser/parser.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

// Built-in rows, in lookup-scan order.
constexpr ElementDef tagRows[TAG_ROW_COUNT] = {
    {TAG_A, "a", V_ALL_STANDARD, attrsA, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_ABBR, "abbr", V_HTML40_ONWARDS, attrsAbbr, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_ACRONYM, "acronym", V_HTML40_ONWARDS, attrsAcronym, MODEL_INLINE, parseInlineContent,
     nullptr, nullptr},
    {TAG_ADDRESS, "address", V_ALL_STANDARD, attrsAddress, MODEL_BLOCK, parseInlineContent, nullptr,
     nullptr},
    {TAG_APPLET, "applet", V_LOOSE_HTML32_ONWARDS, attrsApplet,
     MODEL_INLINE | MODEL_OBJECT | MODEL_PARAM | MODEL_IMAGE, parseBlockContent, nullptr, nullptr},
    {TAG_AREA, "area", V_HTML32_TO_XHTML11, attrsArea, MODEL_EMPTY | MODEL_BLOCK, parseEmptyElement,
     checkAreaAttributes, nullptr},
    {TAG_B, "b", V_HTML20_TO_XHTML11, attrsB, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_BASE, "base", V_ALL_STANDARD, attrsBase, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement,
     nullptr, nullptr},
    {TAG_BASEFONT, "basefont", V_LOOSE_HTML32_ONWARDS, attrsBasefont, MODEL_EMPTY | MODEL_INLINE,
     parseEmptyElement, nullptr, nullptr},
    {TAG_BDO, "bdo", V_HTML40_TO_XHTML11, attrsBdo, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_BIG, "big", V_HTML32_TO_XHTML11, attrsBig, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_BLOCKQUOTE, "blockquote", V_ALL_STANDARD, attrsBlockquote, MODEL_BLOCK, parseBlockContent,
     nullptr, nullptr},
    {TAG_BODY, "body", V_ALL_STANDARD, attrsBody,
     MODEL_HTML | MODEL_OPTIONAL_END | MODEL_OPTIONAL_START, parseBodyContent, nullptr, nullptr},
    {TAG_BR, "br", V_ALL_STANDARD, attrsBr, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement, nullptr,
     nullptr},
    {TAG_BUTTON, "button", V_HTML40_TO_XHTML11, attrsButton, MODEL_INLINE, parseBlockContent,
     nullptr, nullptr},
    {TAG_CAPTION, "caption", V_HTML32_ONWARDS, attrsCaption, MODEL_TABLE, parseInlineContent,
     checkCaptionAttributes, nullptr},
    {TAG_CENTER, "center", V_LOOSE_HTML32_ONWARDS, attrsCenter, MODEL_BLOCK, parseBlockContent,
     nullptr, nullptr},
    {TAG_CITE, "cite", V_ALL_STANDARD, attrsCite, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_CODE, "code", V_ALL_STANDARD, attrsCode, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_COL, "col", V_HTML40_TO_XHTML11, attrsCol, MODEL_EMPTY | MODEL_TABLE, parseEmptyElement,
     nullptr, nullptr},
    {TAG_COLGROUP, "colgroup", V_HTML40_TO_XHTML11, attrsColgroup, MODEL_TABLE | MODEL_OPTIONAL_END,
     parseColumnGroupContent, nullptr, nullptr},
    {TAG_DD, "dd", V_ALL_STANDARD, attrsDd, MODEL_DEFLIST | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseBlockContent, nullptr, nullptr},
    {TAG_DEL, "del", V_HTML40_TO_XHTML11, attrsDel, MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED,
     parseInlineContent, nullptr, nullptr},
    {TAG_DFN, "dfn", V_HTML32_ONWARDS, attrsDfn, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_DIR, "dir", V_LOOSE_VARIANTS, attrsDir, MODEL_BLOCK | MODEL_OBSOLETE, parseListContent,
     nullptr, nullptr},
    {TAG_DIV, "div", V_HTML32_ONWARDS, attrsDiv, MODEL_BLOCK, parseBlockContent, nullptr, nullptr},
    {TAG_DL, "dl", V_ALL_STANDARD, attrsDl, MODEL_BLOCK, parseDefinitionList, nullptr, nullptr},
    {TAG_DT, "dt", V_ALL_STANDARD, attrsDt, MODEL_DEFLIST | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseInlineContent, nullptr, nullptr},
    {TAG_EM, "em", V_ALL_STANDARD, attrsEm, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_FIELDSET, "fieldset", V_HTML40_TO_XHTML11, attrsFieldset, MODEL_BLOCK, parseBlockContent,
     nullptr, nullptr},
    {TAG_FONT, "font", V_LOOSE_HTML32_ONWARDS, attrsFont, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_FORM, "form", V_ALL_STANDARD, attrsForm, MODEL_BLOCK, parseBlockContent,
     checkFormAttributes, nullptr},
    {TAG_FRAME, "frame", V_FRAMESET_VARIANTS, attrsFrame, MODEL_EMPTY | MODEL_FRAMES,
     parseEmptyElement, nullptr, nullptr},
    {TAG_FRAMESET, "frameset", V_FRAMESET_VARIANTS, attrsFrameset, MODEL_HTML | MODEL_FRAMES,
     parseFramesetContent, nullptr, nullptr},
    {TAG_H1, "h1", V_ALL_STANDARD, attrsH1, MODEL_BLOCK | MODEL_HEADING, parseInlineContent,
     nullptr, nullptr},
    {TAG_H2, "h2", V_ALL_STANDARD, attrsH2, MODEL_BLOCK | MODEL_HEADING, parseInlineContent,
     nullptr, nullptr},
    {TAG_H3, "h3", V_ALL_STANDARD, attrsH3, MODEL_BLOCK | MODEL_HEADING, parseInlineContent,
     nullptr, nullptr},
    {TAG_H4, "h4", V_ALL_STANDARD, attrsH4, MODEL_BLOCK | MODEL_HEADING, parseInlineContent,
     nullptr, nullptr},
    {TAG_H5, "h5", V_ALL_STANDARD, attrsH5, MODEL_BLOCK | MODEL_HEADING, parseInlineContent,
     nullptr, nullptr},
    {TAG_H6, "h6", V_ALL_STANDARD, attrsH6, MODEL_BLOCK | MODEL_HEADING, parseInlineContent,
     nullptr, nullptr},
    {TAG_HEAD, "head", V_ALL_STANDARD, attrsHead,
     MODEL_HTML | MODEL_OPTIONAL_END | MODEL_OPTIONAL_START, parseHeadContent, nullptr, nullptr},
    {TAG_HR, "hr", V_HTML20_TO_XHTML11, attrsHr, MODEL_EMPTY | MODEL_BLOCK, parseEmptyElement,
     nullptr, nullptr},
    {TAG_HTML, "html", V_ALL_STANDARD, attrsHtml,
     MODEL_HTML | MODEL_OPTIONAL_END | MODEL_OPTIONAL_START, parseHtmlContent, nullptr, nullptr},
    {TAG_I, "i", V_HTML20_TO_XHTML11, attrsI, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_IFRAME, "iframe", V_NONSTRICT_VARIANTS, attrsIframe, MODEL_INLINE, parseBlockContent,
     nullptr, nullptr},
    {TAG_IMG, "img", V_ALL_STANDARD, attrsImg, MODEL_EMPTY | MODEL_INLINE | MODEL_IMAGE,
     parseEmptyElement, checkImgAttributes, nullptr},
    {TAG_INPUT, "input", V_ALL_STANDARD, attrsInput, MODEL_EMPTY | MODEL_INLINE | MODEL_IMAGE,
     parseEmptyElement, nullptr, nullptr},
    {TAG_INS, "ins", V_HTML40_TO_XHTML11, attrsIns, MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED,
     parseInlineContent, nullptr, nullptr},
    {TAG_ISINDEX, "isindex", V_LOOSE_VARIANTS, attrsIsindex, MODEL_EMPTY | MODEL_BLOCK,
     parseEmptyElement, nullptr, nullptr},
    {TAG_KBD, "kbd", V_ALL_STANDARD, attrsKbd, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_LABEL, "label", V_HTML40_ONWARDS, attrsLabel, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_LEGEND, "legend", V_HTML40_TO_XHTML11, attrsLegend, MODEL_INLINE, parseInlineContent,
     nullptr, nullptr},
    {TAG_LI, "li", V_ALL_STANDARD, attrsLi, MODEL_LIST | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseBlockContent, nullptr, nullptr},
    {TAG_LINK, "link", V_ALL_STANDARD, attrsLink, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement,
     checkLinkAttributes, nullptr},
    {TAG_LISTING, "listing", V_HTML20_HTML32, attrsListing, MODEL_BLOCK | MODEL_OBSOLETE,
     parsePreContent, nullptr, nullptr},
    {TAG_MAP, "map", V_HTML32_TO_XHTML11, attrsMap, MODEL_INLINE, parseBlockContent, nullptr,
     nullptr},
    {TAG_MENU, "menu", V_LOOSE_VARIANTS, attrsMenu, MODEL_BLOCK | MODEL_OBSOLETE, parseListContent,
     nullptr, nullptr},
    {TAG_META, "meta", V_ALL_STANDARD, attrsMeta, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement,
     checkMetaAttributes, nullptr},
    {TAG_NOFRAMES, "noframes", V_NONSTRICT_VARIANTS, attrsNoframes, MODEL_BLOCK | MODEL_FRAMES,
     parseNoFramesContent, nullptr, nullptr},
    {TAG_NOSCRIPT, "noscript", V_HTML40_TO_XHTML11, attrsNoscript,
     MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED, parseBlockContent, nullptr, nullptr},
    {TAG_OBJECT, "object", V_HTML40_ONWARDS, attrsObject,
     MODEL_HEAD | MODEL_INLINE | MODEL_OBJECT | MODEL_PARAM | MODEL_IMAGE, parseBlockContent,
     nullptr, nullptr},
    {TAG_OL, "ol", V_ALL_STANDARD, attrsOl, MODEL_BLOCK, parseListContent, nullptr, nullptr},
    {TAG_OPTGROUP, "optgroup", V_HTML40_TO_XHTML11, attrsOptgroup, MODEL_FIELD | MODEL_OPTIONAL_END,
     parseOptionGroupContent, nullptr, nullptr},
    {TAG_OPTION, "option", V_ALL_STANDARD, attrsOption, MODEL_FIELD | MODEL_OPTIONAL_END,
     parseTextOnlyContent, nullptr, nullptr},
    {TAG_P, "p", V_ALL_STANDARD, attrsP, MODEL_BLOCK | MODEL_OPTIONAL_END, parseInlineContent,
     nullptr, nullptr},
    {TAG_PARAM, "param", V_HTML32_ONWARDS, attrsParam, MODEL_EMPTY | MODEL_INLINE,
     parseEmptyElement, nullptr, nullptr},
    {TAG_PLAINTEXT, "plaintext", V_HTML20_HTML32, attrsPlaintext, MODEL_BLOCK | MODEL_OBSOLETE,
     parsePreContent, nullptr, nullptr},
    {TAG_PRE, "pre", V_ALL_STANDARD, attrsPre, MODEL_BLOCK, parsePreContent, nullptr, nullptr},
    {TAG_Q, "q", V_HTML40_ONWARDS, attrsQ, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RB, "rb", V_XHTML11, attrsRb, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RBC, "rbc", V_XHTML11, attrsRbc, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RP, "rp", V_XHTML11, attrsRp, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RT, "rt", V_XHTML11, attrsRt, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RTC, "rtc", V_XHTML11, attrsRtc, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_RUBY, "ruby", V_XHTML11, attrsRuby, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_S, "s", V_NONSTRICT_VARIANTS, attrsS, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_SAMP, "samp", V_ALL_STANDARD, attrsSamp, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_SCRIPT, "script", V_HTML32_TO_XHTML11, attrsScript,
     MODEL_HEAD | MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED, parseScriptContent,
     checkScriptAttributes, nullptr},
    {TAG_SELECT, "select", V_ALL_STANDARD, attrsSelect, MODEL_INLINE | MODEL_FIELD,
     parseSelectContent, nullptr, nullptr},
    {TAG_SMALL, "small", V_HTML32_TO_XHTML11, attrsSmall, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_SPAN, "span", V_HTML40_ONWARDS, attrsSpan, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_STRIKE, "strike", V_LOOSE_HTML32_ONWARDS, attrsStrike, MODEL_INLINE, parseInlineContent,
     nullptr, nullptr},
    {TAG_STRONG, "strong", V_ALL_STANDARD, attrsStrong, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_STYLE, "style", V_HTML32_TO_XHTML11, attrsStyle, MODEL_HEAD, parseScriptContent,
     checkStyleAttributes, nullptr},
    {TAG_SUB, "sub", V_HTML32_TO_XHTML11, attrsSub, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_SUP, "sup", V_HTML32_TO_XHTML11, attrsSup, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_TABLE, "table", V_HTML32_ONWARDS, attrsTable, MODEL_BLOCK, parseTableContent,
     checkTableAttributes, nullptr},
    {TAG_TBODY, "tbody", V_HTML40_TO_XHTML11, attrsTbody,
     MODEL_TABLE | MODEL_ROWGROUP | MODEL_OPTIONAL_END, parseRowGroupContent, nullptr, nullptr},
    {TAG_TD, "td", V_HTML32_ONWARDS, attrsTd, MODEL_ROW | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseBlockContent, nullptr, nullptr},
    {TAG_TEXTAREA, "textarea", V_ALL_STANDARD, attrsTextarea, MODEL_INLINE | MODEL_FIELD,
     parseTextOnlyContent, nullptr, nullptr},
    {TAG_TFOOT, "tfoot", V_HTML40_TO_XHTML11, attrsTfoot,
     MODEL_TABLE | MODEL_ROWGROUP | MODEL_OPTIONAL_END, parseRowGroupContent, nullptr, nullptr},
    {TAG_TH, "th", V_HTML32_ONWARDS, attrsTh, MODEL_ROW | MODEL_OPTIONAL_END | MODEL_NO_INDENT,
     parseBlockContent, nullptr, nullptr},
    {TAG_THEAD, "thead", V_HTML40_TO_XHTML11, attrsThead,
     MODEL_TABLE | MODEL_ROWGROUP | MODEL_OPTIONAL_END, parseRowGroupContent, nullptr, nullptr},
    {TAG_TITLE, "title", V_ALL_STANDARD, attrsTitle, MODEL_HEAD, parseTitleContent, nullptr,
     nullptr},
    {TAG_TR, "tr", V_HTML32_ONWARDS, attrsTr, MODEL_TABLE | MODEL_OPTIONAL_END, parseRowContent,
     nullptr, nullptr},
    {TAG_TT, "tt", V_HTML20_TO_XHTML11, attrsTt, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_U, "u", V_LOOSE_HTML32_ONWARDS, attrsU, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_UL, "ul", V_ALL_STANDARD, attrsUl, MODEL_BLOCK, parseListContent, nullptr, nullptr},
    {TAG_VAR, "var", V_ALL_STANDARD, attrsVar, MODEL_INLINE, parseInlineContent, nullptr, nullptr},
    {TAG_XMP, "xmp", V_HTML20_HTML32, attrsXmp, MODEL_BLOCK | MODEL_OBSOLETE, parsePreContent,
     nullptr, nullptr},
    {TAG_NEXTID, "nextid", V_HTML20, attrsNextid, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement,
     nullptr, nullptr},
    {TAG_ALIGN, "align", V_PROPRIETARY_2, nullptr, MODEL_BLOCK, parseBlockContent, nullptr,
     nullptr},
    {TAG_BGSOUND, "bgsound", V_PROPRIETARY_3, nullptr, MODEL_EMPTY | MODEL_HEAD, parseEmptyElement,
     nullptr, nullptr},
    {TAG_BLINK, "blink", V_ALL_PROPRIETARY, nullptr, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_COMMENT, "comment", V_PROPRIETARY_3, nullptr, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_EMBED, "embed", V_PROPRIETARY_2, nullptr, MODEL_EMPTY | MODEL_INLINE | MODEL_IMAGE,
     parseEmptyElement, nullptr, nullptr},
    {TAG_ILAYER, "ilayer", V_PROPRIETARY_2, nullptr, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_KEYGEN, "keygen", V_PROPRIETARY_2, nullptr, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement,
     nullptr, nullptr},
    {TAG_LAYER, "layer", V_PROPRIETARY_2, nullptr, MODEL_BLOCK, parseBlockContent, nullptr,
     nullptr},
    {TAG_MARQUEE, "marquee", V_PROPRIETARY_3, nullptr, MODEL_INLINE | MODEL_OPTIONAL_END,
     parseInlineContent, nullptr, nullptr},
    {TAG_MULTICOL, "multicol", V_PROPRIETARY_2, nullptr, MODEL_BLOCK, parseBlockContent, nullptr,
     nullptr},
    {TAG_NOBR, "nobr", V_ALL_PROPRIETARY, nullptr, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_NOEMBED, "noembed", V_PROPRIETARY_2, nullptr, MODEL_INLINE, parseInlineContent, nullptr,
     nullptr},
    {TAG_NOLAYER, "nolayer", V_PROPRIETARY_2, nullptr, MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED,
     parseBlockContent, nullptr, nullptr},
    {TAG_NOSAVE, "nosave", V_PROPRIETARY_2, nullptr, MODEL_BLOCK, parseBlockContent, nullptr,
     nullptr},
    {TAG_SERVER, "server", V_PROPRIETARY_2, nullptr,
     MODEL_HEAD | MODEL_BLOCK | MODEL_INLINE | MODEL_MIXED, parseScriptContent, nullptr, nullptr},
    {TAG_SERVLET, "servlet", V_PROPRIETARY_1, nullptr,
     MODEL_INLINE | MODEL_OBJECT | MODEL_PARAM | MODEL_IMAGE, parseBlockContent, nullptr, nullptr},
    {TAG_SPACER, "spacer", V_PROPRIETARY_2, nullptr, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement,
     nullptr, nullptr},
    {TAG_WBR, "wbr", V_ALL_PROPRIETARY, nullptr, MODEL_EMPTY | MODEL_INLINE, parseEmptyElement,
     nullptr, nullptr},
};

namespace {

// Evaluated only by the compiler, through the assertion below. Ids must lie in 1 to TAG_COUNT and
// may not repeat.
constexpr bool rowIdsAreUnique() {
  bool seen[TAG_COUNT + 1] = {};
  for (const ElementDef& row : tagRows) {
    // The range tests come first because the last test uses the id as an array index. A row left
    // out of tagRows would be filled with zeros, so its id of 0 fails here too.
    if (row.id <= 0 || row.id > TAG_COUNT || seen[row.id]) return false;
    seen[row.id] = true;
  }
  return true;
}
static_assert(std::size(tagRows) == TAG_COUNT);
// With TAG_COUNT rows and no id repeated in 1 to TAG_COUNT, no id can be missing either. RowIndex
// relies on this: each slot from 1 upwards gets a row.
static_assert(rowIdsAreUnique(), "every element id appears exactly once");

// Built-in rows by id, for constant-time access.
struct RowIndex {
  // Indexed directly by id, hence the extra slot: ids start at 1 and slot 0 stays null.
  const ElementDef* byId[TAG_COUNT + 1] = {};
  constexpr RowIndex() {
    // The position of a row in tagRows plays no part here, so rows can be reordered without
    // changing what an id leads to.
    for (const ElementDef& row : tagRows) byId[row.id] = &row;
  }
};
constexpr RowIndex rowIndex;
static_assert(rowIndex.byId[TAG_P]->id == TAG_P);

// A null name matches nothing, not even another null.
bool namesEqual(const char* a, const char* b) {
  return a && b && strCompare(a, b) == 0;
}

// The declared-tag kind tests shared by removal and iteration.
bool declaredTagMatches(const ElementDef* def, int kind) {
  // The kind is worked out from the definition's model bits and parse routine, since the kind it
  // was declared with is not stored. A value outside the four kinds, 0 included, matches nothing.
  switch (kind) {
    case TAGKIND_EMPTY:
      return (def->model & MODEL_EMPTY) != 0;
    case TAGKIND_INLINE:
      return (def->model & MODEL_INLINE) != 0;
    case TAGKIND_BLOCK:
      // Block and pre tags are declared with the same model bits, so only the parse routine tells
      // them apart. Changing the routine declareTag assigns to either kind means changing these
      // tests as well.
      return (def->model & MODEL_BLOCK) && def->parse == parseBlockContent;
    case TAGKIND_PRE:
      return (def->model & MODEL_BLOCK) && def->parse == parsePreContent;
    default:
      return false;
  }
}

// Only for definitions made by declareTag, whose name is a heap copy of their own. Built-in rows
// point at string literals and must not come here. The caller first unlinks the definition from
// the list and drops its cache entry.
void freeDeclaredDef(ElementDef* def) {
  memFree(const_cast<char*>(def->name));
  memFree(def);
}

}  // namespace

// ----- lookup cache

unsigned hashName(const char* name) {
  // Multiplies by 31 and adds each byte, wrapping at 32 bits. For "td" this gives 116 * 31 + 100 =
  // 3696 before the remainder picks the bucket. Going through signed char gives bytes from 0x80 up
  // the same value whether plain char is signed or not. An empty name hashes to 0.
  uint32_t h = 0;
  for (const char* p = name; *p; ++p) h = h * 31u + uint32_t(int32_t(static_cast<signed char>(*p)));
  return h % LOOKUP_BUCKETS;
}

const void* hashFind(const LookupTable* table, const char* name) {
  // Null means a miss, and a missing table or name counts as one, so callers need no test of their
  // own.
  if (!table || !name) return nullptr;
  for (const LookupEntry* e = table->buckets[hashName(name)]; e; e = e->next)
    if (namesEqual(e->name, name)) return e->def;
  return nullptr;
}

// Stores both pointers as they are, so the name and the definition must outlive the entry. It does
// not look for an entry with the same name: a second insert would put a new entry in front and
// hide the older one, so callers insert only after a miss.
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
  // Holds the address of the pointer that leads to the current entry, be it the bucket head or the
  // previous entry's next. The first entry then needs no special case when it is unlinked.
  LookupEntry** link = &table->buckets[hashName(name)];
  for (LookupEntry* e = *link; e; link = &e->next, e = e->next) {
    if (namesEqual(e->name, name)) {
      *link = e->next;
      // Frees the entry alone; the name and definition belong to someone else. Returning at once
      // matters, because the loop step would read the freed entry. Only the first match goes.
      memFree(e);
      return;
    }
  }
}

void clearBuckets(LookupTable* table) {
  if (!table) return;
  // Taking each head by reference means the inner loop leaves the bucket itself null, so the table
  // can be used again straight away.
  for (LookupEntry*& head : table->buckets) {
    while (head) {
      // The next pointer has to be read before the entry holding it is freed.
      LookupEntry* next = head->next;
      memFree(head);
      head = next;
    }
  }
}

// ----- the table

void initTagTable(Document* doc) {
  if (!doc) return;
  // Overwrites the table without freeing what it held, so a table already in use must go through
  // freeTagTable first.
  doc->tagTable = TagTable{};
  auto* xml = static_cast<ElementDef*>(memAlloc(sizeof(ElementDef)));
  *xml = ElementDef{0, nullptr, V_XML, nullptr, MODEL_BLOCK, nullptr, nullptr, nullptr};
  // One definition serves all nodes of an XML document. It has no name and is not in the declared
  // list, so a lookup by name does not reach it and removeDeclaredTags leaves it alone.
  doc->tagTable.xmlTags = xml;
}

void freeTagTable(Document* doc) {
  if (!doc) return;
  TagTable& table = doc->tagTable;
  // The cache goes first because its entries point at the names and definitions freed in the loop
  // below.
  clearBuckets(&table.hash);
  while (ElementDef* def = table.declaredTags) {
    // The head moves on before the definition is freed, so the list never starts at freed memory.
    table.declaredTags = def->next;
    freeDeclaredDef(def);
  }
  memFree(table.xmlTags);
  freeCustomElements(doc);
  // Leaves null pointers and empty buckets behind in place of the freed addresses.
  table = TagTable{};
}

namespace {

// Looks at the letters A to Z only, independent of locale; bytes of non-ASCII characters do not
// count as capitals.
bool hasAsciiUpper(const char* name) {
  for (const char* p = name; *p; ++p)
    if (*p >= 'A' && *p <= 'Z') return true;
  return false;
}

// The built-in rows by name, each as a scan of them finds it: the rows
// spelt byte for byte first, then current HTML's rows, whose own lookup
// also takes other cases of letters.
struct BuiltinTags {
  // Sized for the rows of both tables together.
  NameIndex byName{TAG_ROW_COUNT + HTML5_TAG_ROW_COUNT};
  // Current HTML's names are in lower case, so a name without capitals that
  // the index lacks is none of them in any case.
  bool html5Lower = true;
};

const BuiltinTags& builtinTags() {
  // Built on the first call and kept for the life of the program. Initialisation of a local static
  // runs once even if several threads arrive together, and the index is only read afterwards.
  static const BuiltinTags tags = [] {
    BuiltinTags built;
    for (const ElementDef& row : tagRows) built.byName.add(row.name, &row);
    for (const ElementDef& row : html5TagRows) {
      // Stores what lookupHtml5Tag answers for the name, not the address of the row at hand, so
      // that the index and the direct lookup agree on the definition.
      built.byName.add(row.name, lookupHtml5Tag(row.name));
      // A single capital in the table switches off the shortcut in lookupTagBeyondIndex, since a
      // lower-case name could then match a row that the index holds under another spelling.
      if (hasAsciiUpper(row.name)) built.html5Lower = false;
    }
    return built;
  }();
  return tags;
}

}  // namespace

namespace {

// lookupTag for a name the built-in index lacks; apart, so that the common
// case stays a short call.
[[gnu::noinline]] const ElementDef* lookupTagBeyondIndex(Document* doc, const char* name) {
  // Reached from lookupTag only, which has already ruled out a null document and a null name.
  const BuiltinTags& builtin = builtinTags();
  // With an all lower-case table, "foo" skips this lookup, because the index would have held it,
  // while "Foo" still needs it to match without regard to case. It runs before the declared tags,
  // so current HTML's elements win over a declaration.
  if (!builtin.html5Lower || hasAsciiUpper(name))
    if (const ElementDef* row = lookupHtml5Tag(name)) return row;
  // Declared tags are cached as they are found.
  LookupTable* hash = &doc->tagTable.hash;
  // Saves walking the declared list again for a tag that occurs often. An entry must not outlast
  // its definition, which is why removeDeclaredTags drops it first.
  if (const void* hit = hashFind(hash, name)) return static_cast<const ElementDef*>(hit);
  for (const ElementDef* def = doc->tagTable.declaredTags; def; def = def->next) {
    if (namesEqual(def->name, name)) {
      // The key is the definition's own copy of the name, not the caller's string, which may be
      // gone before the cache is. Inserting only after a miss keeps it to one entry for a
      // definition.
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

}  // namespace

const ElementDef* lookupTag(Document* doc, const char* name) {
  if (!doc || !name) return nullptr;
  // Names in the index are answered here without touching the document, so a declared tag cannot
  // hide them.
  if (const void* row = builtinTags().byName.find(name)) return static_cast<const ElementDef*>(row);
  return lookupTagBeyondIndex(doc, name);
}

namespace {

constexpr size_t sharedNamesSize() {
  size_t size = 0;
  // Adds one byte a name for its terminator: "a" takes 2 and "abbr" 5.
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
    // All the names together come to far less than 65,536 bytes, so an offset fits in 16 bits. The
    // first three rows, "a", "abbr" and "acronym", start at 0, 2 and 7.
    names.offset[i] = static_cast<uint16_t>(at);
    for (const char c : std::string_view(tagRows[i].name)) names.text[at++] = c;
    // The terminator lets a pointer to the start of a name serve as an ordinary C string.
    names.text[at++] = '\0';
  }
  return names;
}

}  // namespace

// A single object with a fixed address for the whole run, which the address comparisons in
// isSharedTagName depend on.
static constexpr SharedNames sharedNames = makeSharedNames();

const char* sharedTagName(const ElementDef* def) {
  // The definition may lie outside tagRows, and comparing unrelated pointers with < gives no
  // specified result; std::less guarantees a consistent order.
  const std::less<const ElementDef*> before;
  if (def == nullptr || before(def, tagRows) || !before(def, tagRows + TAG_ROW_COUNT))
    return nullptr;
  // The subtraction is defined only inside the array, so it has to follow the range check. For the
  // second row it yields 1, whose offset 2 leads to "abbr".
  return sharedNames.text.data() + sharedNames.offset[static_cast<size_t>(def - tagRows)];
}

// Judges the address, not the spelling: a separate copy of "div" gives false. Code that releases
// node names can use this to tell the shared ones, which must not be freed.
bool isSharedTagName(const char* name) {
  const std::less<const char*> before;
  return name != nullptr && !before(name, sharedNames.text.data()) &&
         before(name, sharedNames.text.data() + sharedNames.text.size());
}

bool resolveTag(Document* doc, DocNode* node) {
  if (!doc || !node) return false;
  // In XML mode the name is not consulted, so even a node without one gets a definition and the
  // call succeeds.
  if (optionGetBool(doc, OPT_INPUT_XML)) {
    node->elemDef = doc->tagTable.xmlTags;
    return true;
  }
  if (!node->tagName) return false;
  const ElementDef* def = lookupTag(doc, node->tagName);
  // On failure elemDef stays as it was, possibly holding an earlier definition, so callers should
  // go by the return value.
  if (!def) return false;
  node->elemDef = def;
  return true;
}

const ElementDef* lookupTagById(int id) {
  // Compares the ids stored in the rows of both tables, one by one, and so does not depend on
  // their order.
  for (const ElementDef& row : tagRows)
    if (row.id == id) return &row;
  for (const ElementDef& row : html5TagRows)
    if (row.id == id) return &row;
  return nullptr;
}

// A node keeps the id of the element a rename replaced in 16 bits.
static_assert(TAG_COUNT < 0x10000 && TAG_HTML5_FIRST + HTML5_TAG_ROW_COUNT < 0x10000);

const ElementDef* tagDefById(int id) {
  // Takes the row straight from its position, which requires html5TagRows to be in id order
  // without gaps from TAG_HTML5_FIRST: that id plus 2 must be row 2.
  if (id >= TAG_HTML5_FIRST && id < TAG_HTML5_FIRST + HTML5_TAG_ROW_COUNT)
    return &html5TagRows[id - TAG_HTML5_FIRST];
  // The bounds keep the index within byId; 0, negative ids and ids between the two ranges give
  // null.
  return (id > 0 && id <= TAG_COUNT) ? rowIndex.byId[id] : nullptr;
}

ParseRoutine lookupParseRoutine(Document* doc, const DocNode* node) {
  if (!node) return nullptr;
  // Goes by the node's name and ignores both its elemDef and the XML option. A null result can
  // mean an unknown name or a definition whose parse routine is null.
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
      // Leaves before model and parse, which no case has set, could be read. An unknown kind
      // therefore declares nothing.
      return;
  }
  if (!doc || !name) return;
  // Looking the name up first means a repeated declaration updates the existing definition and
  // does not add a second one to the list.
  ElementDef* def = const_cast<ElementDef*>(lookupTag(doc, name));
  if (isCustomElementDef(def)) def = nullptr;  // a declaration outranks current HTML's rule
  if (!def) {
    // Starts with a model of 0, so the merge below yields just the bits of the declared kind. The
    // name is copied, and the definition owns that copy.
    def = static_cast<ElementDef*>(memAlloc(sizeof(ElementDef)));
    *def = ElementDef{0, strDuplicate(name), 0, nullptr, 0, nullptr, nullptr, nullptr};
    // New definitions go to the front, so declaring x and then y makes iteration return y first.
    def->next = doc->tagTable.declaredTags;
    doc->tagTable.declaredTags = def;
  }
  // Built-in elements are never redefined; the cast above is safe because
  // only declared definitions (id 0) are written.
  if (def->id != 0) return;
  // These bits, 0xE000, share none with V_ALL_STANDARD, 0x1FFF, so a declared tag belongs to no
  // standard version.
  def->versions = V_ALL_PROPRIETARY;
  // Bits add up over repeated declarations while the parse routine is replaced. A tag declared
  // inline and then block goes from 0x140010 to 0x140018 and ends with parseBlockContent, so
  // declaredTagMatches accepts it for both kinds.
  def->model |= model;
  def->parse = parse;
  def->attrCheck = nullptr;
  def->attrList = nullptr;
}

void removeDeclaredTags(Document* doc, int kind) {
  if (!doc) return;
  // Points at whichever pointer leads to the current definition, the list head included, so
  // unlinking is one assignment.
  ElementDef** link = &doc->tagTable.declaredTags;
  while (ElementDef* def = *link) {
    // Kind 0 removes all declared tags; it is handled here because declaredTagMatches rejects it.
    if (kind == 0 || declaredTagMatches(def, kind)) {
      *link = def->next;
      // Must come before the free: it reads the name, and a cache entry left behind would hand out
      // freed memory at the next lookup.
      unhashName(&doc->tagTable.hash, def->name);
      freeDeclaredDef(def);
    } else {
      // Advances only when the definition is kept. After a removal the same link already leads to
      // the next candidate.
      link = &def->next;
    }
  }
}

const char* declaredTagAfter(Document* doc, int kind, const ElementDef** iterator) {
  (void)doc;
  if (!iterator) return nullptr;
  // The iterator is the only position kept, and it points into the live list, so removing tags
  // between calls can leave it pointing at a freed definition.
  for (const ElementDef* def = *iterator; def; def = def->next) {
    // Kind 0 finds nothing here, whereas removeDeclaredTags takes it to mean all kinds.
    if (declaredTagMatches(def, kind)) {
      *iterator = def->next;
      // The name still belongs to the definition; the caller must not free it or keep it past the
      // tag's removal.
      return def->name;
    }
  }
  *iterator = nullptr;
  // The iterator is null by now, so further calls keep returning null until it is started again.
  return nullptr;
}

const ElementDef* firstDeclaredTag(Document* doc) {
  return doc ? doc->tagTable.declaredTags : nullptr;
}

// ----- node predicates

bool isEmptyNode(const DocNode* node) {
  // Tells whether the element's definition forbids content, not whether this node happens to have
  // any.
  return hasModelBits(node, MODEL_EMPTY);
}

bool isHeadingNode(const DocNode* node) {
  return headingLevel(node) != 0;
}

int headingLevel(const DocNode* node) {
  if (!node || !node->elemDef) return 0;
  int id = node->elemDef->id;
  // Relies on the ids TAG_H1 to TAG_H6 being consecutive and ascending. An h3 gives 3 - 1 + 1 = 3,
  // and any other element gives 0, which isHeadingNode reads as no heading.
  return (id >= TAG_H1 && id <= TAG_H6) ? id - TAG_H1 + 1 : 0;
}

bool nodeLacksBuiltinDefinition(const DocNode* node) {
  // A null node, or one that was never resolved, counts as lacking a definition and gives true.
  if (!node || !node->elemDef) return true;
  // Tests the declared-tag bit and not the id, so the shared XML definition gives false although
  // its id is 0 as well.
  return (node->elemDef->model & MODEL_USER_DEFINED) != 0;
}
}  // namespace vemo::engine
