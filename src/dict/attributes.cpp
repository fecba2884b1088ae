/*
 * Answers what an attribute name means, where it is allowed and whether its value is acceptable.
 * attachAttrDef ties a parsed attribute to a dictionary row; verifyAttribute then works out the
 * permitted versions, narrows the document's versions and calls the row's checker, which may
 * report or rewrite the value. checkRepeatedAttributes works on a whole element and joins or drops
 * duplicates. The id and name checkers feed a per-document anchor list, whose index finds entries
 * by name and by element; dropAnchor must run before a recorded element is freed. Checkers rely on
 * a definition being attached already.
 */
#include "dict/attributes.h"

#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "config/options.h"
#include "dict/elements.h"
#include "dict/html5.h"
#include "dict/html5_tables.h"
#include "dict/name_index.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/charclass.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "lexer/version.h"
#include "report/report.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

// Indexed by id; row 0 matches no real attribute name.
constexpr AttrDef attrRows[ATTR_ROW_COUNT] = {
    {ATTR_UNKNOWN, "unknown!", V_ALL_PROPRIETARY, nullptr, nullptr},
    {ATTR_ABBR, "abbr", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_ACCEPT, "accept", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_ACCEPT_CHARSET, "accept-charset", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_ACCESSKEY, "accesskey", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_ACTION, "action", V_ALL_STANDARD, checkActionValue, nullptr},
    {ATTR_ADD_DATE, "add_date", V_PROPRIETARY_2, nullptr, nullptr},
    {ATTR_ALIGN, "align", V_ALL_STANDARD, checkAlignValue, nullptr},
    {ATTR_ALINK, "alink", V_LOOSE_VARIANTS, checkColorValue, nullptr},
    {ATTR_ALT, "alt", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_ARCHIVE, "archive", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_AXIS, "axis", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_BACKGROUND, "background", V_LOOSE_VARIANTS, checkUrlValue, nullptr},
    {ATTR_BGCOLOR, "bgcolor", V_LOOSE_VARIANTS, checkColorValue, nullptr},
    {ATTR_BGPROPERTIES, "bgproperties", V_ALL_PROPRIETARY, nullptr, nullptr},
    {ATTR_BORDER, "border", V_ALL_STANDARD, checkBooleanValue, nullptr},
    {ATTR_BORDERCOLOR, "bordercolor", V_PROPRIETARY_3, checkColorValue, nullptr},
    {ATTR_BOTTOMMARGIN, "bottommargin", V_PROPRIETARY_3, checkNumberValue, nullptr},
    {ATTR_CELLPADDING, "cellpadding", V_HTML32_TO_XHTML10, checkLengthValue, nullptr},
    {ATTR_CELLSPACING, "cellspacing", V_HTML32_TO_XHTML10, checkLengthValue, nullptr},
    {ATTR_CHAR, "char", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_CHAROFF, "charoff", V_HTML4_XHTML10, checkLengthValue, nullptr},
    {ATTR_CHARSET, "charset", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_CHECKED, "checked", V_ALL_STANDARD, checkBooleanValue, nullptr},
    {ATTR_CITE, "cite", V_HTML4_XHTML10, checkUrlValue, nullptr},
    {ATTR_CLASS, "class", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_CLASSID, "classid", V_HTML4_XHTML10, checkUrlValue, nullptr},
    {ATTR_CLEAR, "clear", V_LOOSE_VARIANTS, checkClearValue, nullptr},
    {ATTR_CODE, "code", V_LOOSE_VARIANTS, nullptr, nullptr},
    {ATTR_CODEBASE, "codebase", V_HTML4_XHTML10, checkUrlValue, nullptr},
    {ATTR_CODETYPE, "codetype", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_COLOR, "color", V_LOOSE_VARIANTS, checkColorValue, nullptr},
    {ATTR_COLS, "cols", V_NONSTRICT_VARIANTS, nullptr, nullptr},
    {ATTR_COLSPAN, "colspan", V_HTML32_TO_XHTML10, checkNumberValue, nullptr},
    {ATTR_COMPACT, "compact", V_ALL_STANDARD, checkBooleanValue, nullptr},
    {ATTR_CONTENT, "content", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_COORDS, "coords", V_HTML32_TO_XHTML10, nullptr, nullptr},
    {ATTR_DATA, "data", V_HTML4_XHTML10, checkUrlValue, nullptr},
    {ATTR_DATAFLD, "datafld", V_PROPRIETARY_3, nullptr, nullptr},
    {ATTR_DATAFORMATAS, "dataformatas", V_PROPRIETARY_3, nullptr, nullptr},
    {ATTR_DATAPAGESIZE, "datapagesize", V_PROPRIETARY_3, checkNumberValue, nullptr},
    {ATTR_DATASRC, "datasrc", V_PROPRIETARY_3, checkUrlValue, nullptr},
    {ATTR_DATETIME, "datetime", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_DECLARE, "declare", V_HTML4_XHTML10, checkBooleanValue, nullptr},
    {ATTR_DEFER, "defer", V_HTML4_XHTML10, checkBooleanValue, nullptr},
    {ATTR_DIR, "dir", V_HTML4_XHTML10, checkDirValue, nullptr},
    {ATTR_DISABLED, "disabled", V_HTML4_XHTML10, checkBooleanValue, nullptr},
    {ATTR_ENCODING, "encoding", V_XML, nullptr, nullptr},
    {ATTR_ENCTYPE, "enctype", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_FACE, "face", V_LOOSE_VARIANTS, nullptr, nullptr},
    {ATTR_FOR, "for", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_FRAME, "frame", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_FRAMEBORDER, "frameborder", V_FRAMESET_VARIANTS, nullptr, nullptr},
    {ATTR_FRAMESPACING, "framespacing", V_ALL_PROPRIETARY, checkNumberValue, nullptr},
    {ATTR_GRIDX, "gridx", V_ALL_PROPRIETARY, checkNumberValue, nullptr},
    {ATTR_GRIDY, "gridy", V_ALL_PROPRIETARY, checkNumberValue, nullptr},
    {ATTR_HEADERS, "headers", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_HEIGHT, "height", V_ALL_STANDARD, checkLengthValue, nullptr},
    {ATTR_HREF, "href", V_ALL_STANDARD, checkUrlValue, nullptr},
    {ATTR_HREFLANG, "hreflang", V_HTML4_XHTML10, checkLangValue, nullptr},
    {ATTR_HSPACE, "hspace", V_ALL_STANDARD, checkNumberValue, nullptr},
    {ATTR_HTTP_EQUIV, "http-equiv", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_ID, "id", V_HTML4_XHTML10, checkIdValue, nullptr},
    {ATTR_ISMAP, "ismap", V_ALL_STANDARD, checkBooleanValue, nullptr},
    {ATTR_LABEL, "label", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_LANG, "lang", V_HTML4_XHTML10, checkLangValue, nullptr},
    {ATTR_LANGUAGE, "language", V_LOOSE_VARIANTS, nullptr, nullptr},
    {ATTR_LAST_MODIFIED, "last_modified", V_PROPRIETARY_2, nullptr, nullptr},
    {ATTR_LAST_VISIT, "last_visit", V_PROPRIETARY_2, nullptr, nullptr},
    {ATTR_LEFTMARGIN, "leftmargin", V_PROPRIETARY_3, checkNumberValue, nullptr},
    {ATTR_LINK, "link", V_LOOSE_VARIANTS, checkColorValue, nullptr},
    {ATTR_LONGDESC, "longdesc", V_HTML4_XHTML10, checkUrlValue, nullptr},
    {ATTR_LOWSRC, "lowsrc", V_ALL_PROPRIETARY, checkUrlValue, nullptr},
    {ATTR_MARGINHEIGHT, "marginheight", V_NONSTRICT_VARIANTS, checkNumberValue, nullptr},
    {ATTR_MARGINWIDTH, "marginwidth", V_NONSTRICT_VARIANTS, checkNumberValue, nullptr},
    {ATTR_MAXLENGTH, "maxlength", V_ALL_STANDARD, checkNumberValue, nullptr},
    {ATTR_MEDIA, "media", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_METHOD, "method", V_ALL_STANDARD, checkMethodValue, nullptr},
    {ATTR_MULTIPLE, "multiple", V_ALL_STANDARD, checkBooleanValue, nullptr},
    {ATTR_NAME, "name", V_ALL_STANDARD, checkNameValue, nullptr},
    {ATTR_NOHREF, "nohref", V_HTML32_TO_XHTML10, checkBooleanValue, nullptr},
    {ATTR_NORESIZE, "noresize", V_FRAMESET_VARIANTS, checkBooleanValue, nullptr},
    {ATTR_NOSHADE, "noshade", V_LOOSE_VARIANTS, checkBooleanValue, nullptr},
    {ATTR_NOWRAP, "nowrap", V_LOOSE_VARIANTS, checkBooleanValue, nullptr},
    {ATTR_OBJECT, "object", V_TRANSITIONAL_VARIANTS, nullptr, nullptr},
    {ATTR_ONAFTERUPDATE, "onafterupdate", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONBEFOREUNLOAD, "onbeforeunload", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONBEFOREUPDATE, "onbeforeupdate", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONBLUR, "onblur", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONCHANGE, "onchange", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONCLICK, "onclick", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONDATAAVAILABLE, "ondataavailable", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONDATASETCHANGED, "ondatasetchanged", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONDATASETCOMPLETE, "ondatasetcomplete", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONDBLCLICK, "ondblclick", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONERRORUPDATE, "onerrorupdate", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONFOCUS, "onfocus", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONKEYDOWN, "onkeydown", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONKEYPRESS, "onkeypress", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONKEYUP, "onkeyup", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONLOAD, "onload", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONMOUSEDOWN, "onmousedown", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONMOUSEMOVE, "onmousemove", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONMOUSEOUT, "onmouseout", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONMOUSEOVER, "onmouseover", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONMOUSEUP, "onmouseup", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONRESET, "onreset", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONROWENTER, "onrowenter", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONROWEXIT, "onrowexit", V_PROPRIETARY_3, checkScriptValue, nullptr},
    {ATTR_ONSELECT, "onselect", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONSUBMIT, "onsubmit", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_ONUNLOAD, "onunload", V_HTML40_TO_XHTML11, checkScriptValue, nullptr},
    {ATTR_PROFILE, "profile", V_HTML4_XHTML10, checkUrlValue, nullptr},
    {ATTR_PROMPT, "prompt", V_LOOSE_VARIANTS, nullptr, nullptr},
    {ATTR_RBSPAN, "rbspan", V_XHTML11, checkNumberValue, nullptr},
    {ATTR_READONLY, "readonly", V_HTML4_XHTML10, checkBooleanValue, nullptr},
    {ATTR_REL, "rel", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_REV, "rev", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_RIGHTMARGIN, "rightmargin", V_PROPRIETARY_3, checkNumberValue, nullptr},
    {ATTR_ROWS, "rows", V_ALL_STANDARD, checkNumberValue, nullptr},
    {ATTR_ROWSPAN, "rowspan", V_ALL_STANDARD, checkNumberValue, nullptr},
    {ATTR_RULES, "rules", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_SCHEME, "scheme", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_SCOPE, "scope", V_HTML4_XHTML10, checkScopeValue, nullptr},
    {ATTR_SCROLLING, "scrolling", V_NONSTRICT_VARIANTS, checkScrollingValue, nullptr},
    {ATTR_SELECTED, "selected", V_ALL_STANDARD, checkBooleanValue, nullptr},
    {ATTR_SHAPE, "shape", V_HTML32_TO_XHTML10, checkShapeValue, nullptr},
    {ATTR_SHOWGRID, "showgrid", V_ALL_PROPRIETARY, checkBooleanValue, nullptr},
    {ATTR_SHOWGRIDX, "showgridx", V_ALL_PROPRIETARY, checkBooleanValue, nullptr},
    {ATTR_SHOWGRIDY, "showgridy", V_ALL_PROPRIETARY, checkBooleanValue, nullptr},
    {ATTR_SIZE, "size", V_LOOSE_VARIANTS, checkNumberValue, nullptr},
    {ATTR_SPAN, "span", V_HTML4_XHTML10, checkNumberValue, nullptr},
    {ATTR_SRC, "src", V_ALL_STANDARD, checkUrlValue, nullptr},
    {ATTR_STANDBY, "standby", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_START, "start", V_ALL_STANDARD, checkNumberValue, nullptr},
    {ATTR_STYLE, "style", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_SUMMARY, "summary", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_TABINDEX, "tabindex", V_HTML4_XHTML10, checkNumberValue, nullptr},
    {ATTR_TARGET, "target", V_HTML4_XHTML10, checkTargetValue, nullptr},
    {ATTR_TEXT, "text", V_LOOSE_VARIANTS, checkColorValue, nullptr},
    {ATTR_TITLE, "title", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_TOPMARGIN, "topmargin", V_PROPRIETARY_3, checkNumberValue, nullptr},
    {ATTR_TYPE, "type", V_HTML32_TO_XHTML10, checkTypeValue, nullptr},
    {ATTR_USEMAP, "usemap", V_ALL_STANDARD, checkUrlValue, nullptr},
    {ATTR_VALIGN, "valign", V_HTML32_TO_XHTML10, checkValignValue, nullptr},
    {ATTR_VALUE, "value", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_VALUETYPE, "valuetype", V_HTML4_XHTML10, checkValuetypeValue, nullptr},
    {ATTR_VERSION, "version", V_ALL_STANDARD | V_XML, nullptr, nullptr},
    {ATTR_VLINK, "vlink", V_LOOSE_VARIANTS, checkColorValue, nullptr},
    {ATTR_VSPACE, "vspace", V_LOOSE_VARIANTS, checkNumberValue, nullptr},
    {ATTR_WIDTH, "width", V_ALL_STANDARD, checkLengthValue, nullptr},
    {ATTR_WRAP, "wrap", V_PROPRIETARY_2, nullptr, nullptr},
    {ATTR_XML_LANG, "xml:lang", V_XML, checkLangValue, nullptr},
    {ATTR_XML_SPACE, "xml:space", V_XML, nullptr, nullptr},
    {ATTR_XMLNS, "xmlns", V_ALL_STANDARD, nullptr, nullptr},
    {ATTR_EVENT, "event", V_HTML4_XHTML10, nullptr, nullptr},
    {ATTR_METHODS, "methods", V_HTML20, nullptr, nullptr},
    {ATTR_N, "n", V_HTML20, nullptr, nullptr},
    {ATTR_SDAFORM, "sdaform", V_HTML20, nullptr, nullptr},
    {ATTR_SDAPREF, "sdapref", V_HTML20, nullptr, nullptr},
    {ATTR_SDASUFF, "sdasuff", V_HTML20, nullptr, nullptr},
    {ATTR_URN, "urn", V_HTML20, nullptr, nullptr},
};

namespace {

// Proves at compile time that a row's position equals its id. attrDefById indexes the table
// directly, so a row inserted out of order would hand out the wrong definition.
constexpr bool rowsAreIndexedById() {
  for (int i = 0; i < ATTR_ROW_COUNT; ++i)
    if (attrRows[i].id != i) return false;
  return true;
}
// Row 0 plus one row for each id from 1 to ATTR_COUNT, which is the range attrDefById accepts for
// this table.
static_assert(std::size(attrRows) == ATTR_COUNT + 1);
static_assert(rowsAreIndexedById(), "attrRows[i].id == i");

// Pairs a colour name with its value, written as '#' and six upper-case hex digits, the same form
// checkColorValue leaves behind.
struct ColorRow {
  const char* name;
  const char* value;
};

// The sixteen colour names of HTML 4. The table is searched in both directions, so names and
// values must each stay unique.
constexpr ColorRow colorRows[] = {
    {"black", "#000000"},  {"green", "#008000"}, {"silver", "#C0C0C0"},  {"lime", "#00FF00"},
    {"gray", "#808080"},   {"olive", "#808000"}, {"white", "#FFFFFF"},   {"yellow", "#FFFF00"},
    {"maroon", "#800000"}, {"navy", "#000080"},  {"red", "#FF0000"},     {"blue", "#0000FF"},
    {"purple", "#800080"}, {"teal", "#008080"},  {"fuchsia", "#FF00FF"}, {"aqua", "#00FFFF"},
};
static_assert(std::size(colorRows) == 16);

// Gives 0 for a null element or one without a definition, so callers can compare against tag
// constants without testing for null first.
int elementId(const DocNode* element) {
  return (element && element->elemDef) ? element->elemDef->id : 0;
}

// Gives 0, the id of the unknown row, when there is no attribute or no definition.
int attrId(const NodeAttr* attr) {
  return (attr && attr->attrDef) ? attr->attrDef->id : 0;
}

// Without a scanner the answer is false. verifyAttribute sets this flag when it meets an XML
// attribute, so value checks that run later in the same document become stricter about case.
bool xhtmlInput(const Document* doc) {
  return doc->scanner && doc->scanner->xhtmlInput;
}

// The list must end with a null pointer, since that is the only stop. Case is ignored, so "GET"
// matches "get"; complaints about case are left to lowerLiteralCheck.
bool inList(const char* value, const char* const* list) {
  for (; *list; ++list)
    if (strCompareNoCase(value, *list) == 0) return true;
  return false;
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads exactly n bytes without looking for the terminator, so the caller must have measured the
// string first, as checkColorValue does.
bool allHex(const char* s, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!isHex(s[i])) return false;
  return true;
}

// Looks at ASCII capitals only; the bytes of a multi-byte UTF-8 character lie outside 'A' to 'Z'
// and do not count.
bool hasUpperAscii(const char* s) {
  for (; *s; ++s)
    if (*s >= 'A' && *s <= 'Z') return true;
  return false;
}

// Takes ownership of the new value and frees the old one. The new value must be a separate
// allocation; it may be built from the old text, because the argument is evaluated before this
// body frees anything.
void replaceValue(NodeAttr* attr, char* value) {
  memFree(attr->value);
  attr->value = value;
}

// Joins two strings with a separator into a new owned string.
char* joinValues(const char* a, const char* separator, const char* b, const char* suffix) {
  size_t na = std::strlen(a), ns = std::strlen(separator), nb = std::strlen(b),
         nx = std::strlen(suffix);
  // The extra byte is for the terminator, which arrives with the last copy because that one takes
  // nx + 1 bytes of the suffix.
  char* out = static_cast<char*>(memAlloc(na + ns + nb + nx + 1));
  std::memcpy(out, a, na);
  std::memcpy(out + na, separator, ns);
  std::memcpy(out + na + ns, b, nb);
  std::memcpy(out + na + ns + nb, suffix, nx + 1);
  return out;
}

// Reports a null value and returns true so that the checker can stop before reading it. An empty
// string counts as a value here, so each checker decides about that itself.
bool lacksValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (attr->value) return false;
  reportAttributeProblem(doc, element, attr, MSG_MISSING_ATTR_VALUE);
  return true;
}

void reportInvalid(Document* doc, DocNode* element, NodeAttr* attr) {
  reportAttributeProblem(doc, element, attr, MSG_BAD_ATTRIBUTE_VALUE);
}

// An enumerated value: lower-case rule, then list membership.
void checkEnumeration(Document* doc, DocNode* element, NodeAttr* attr, const char* const* list) {
  // Past this line the value is not null, which inList needs.
  if (lacksValue(doc, element, attr)) return;
  lowerLiteralCheck(doc, attr, element);
  // Lower-casing beforehand cannot change this result, because inList ignores case. A value such
  // as "POST" can therefore draw a complaint about case and still be accepted as a member.
  if (!inList(attr->value, list)) reportInvalid(doc, element, attr);
}

// A fragment name defined by `element`: reported when another element
// already defined it, recorded otherwise.
void defineAnchor(Document* doc, DocNode* element, NodeAttr* attr) {
  // The first element to define a name keeps it: a second element is reported and not recorded.
  // One element may carry the same text in both id and name; it is then its own owner, and both
  // entries are recorded without a report.
  DocNode* owner = findAnchor(doc, attr->value);
  if (owner && owner != element)
    reportAttributeProblem(doc, element, attr, MSG_ANCHOR_NOT_UNIQUE);
  else
    recordAnchor(doc, attr->value, element);
}

// Walks a UTF-8 string; false at a character `test` rejects.
template <typename Test>
bool everyCharacter(const char* text, bool first, Test test) {
  // Unsigned bytes are needed so that the lead bytes of multi-byte characters reach the decoder as
  // values above 0x7F rather than negative numbers.
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    uint32_t c = 0;
    // The decoder returns how many bytes follow the first one, so the step below is 1 for ASCII
    // and 3 for a three-byte character. Empty text never enters the loop and passes.
    int extra = decodeUtf8Char(p, &c);
    if (!test(c, first)) return false;
    first = false;
    p += 1 + extra;
  }
  return true;
}

}  // namespace

// ----- table and lookups

void initAttrTable(Document* doc) {
  // Overwrites the table without freeing anything, so it belongs at the start of a document's
  // life; on a table in use it would lose the anchors. freeAttrTable is the counterpart that
  // releases them.
  if (doc) doc->attrTable = AttrTable{};
}

// The buckets and anchors go first, since the reset that follows forgets the pointers to them. The
// table is then empty again, so a second call finds no anchors to free.
void freeAttrTable(Document* doc) {
  if (!doc) return;
  clearBuckets(&doc->attrTable.hash);
  clearAnchors(doc);
  doc->attrTable = AttrTable{};
}

namespace {

// The built-in rows by name, each as a scan of them finds it: the rows
// first, then current HTML's named rows.
const NameIndex& builtinAttributes() {
  // Built on first use and shared by all documents afterwards. C++ guarantees that this
  // initialisation runs once even when threads arrive together. The index holds pointers to static
  // rows, which outlive it.
  static const NameIndex index = [] {
    NameIndex built(ATTR_ROW_COUNT + HTML5_ATTR_ROW_COUNT);
    for (const AttrDef& row : attrRows) built.add(row.name, &row);
    // Their own lookup takes the first row of a name, as the index does.
    for (const AttrDef& row : html5AttrRows) built.add(row.name, &row);
    return built;
  }();
  return index;
}

}  // namespace

// Built-in names win, and the data- family is tried only when the index has no match. A null
// result means the name is unknown, and such attributes are later compared by name in
// dropRepeatedUnknownAttributes.
const AttrDef* lookupAttribute(Document* doc, const char* name) {
  if (!doc || !name) return nullptr;
  if (const void* row = builtinAttributes().find(name)) return static_cast<const AttrDef*>(row);
  return lookupDataAttribute(name);
}

// Ids above ATTR_COUNT belong to the second table. Zero and negative ids give null, so the unknown
// row cannot be fetched this way.
const AttrDef* attrDefById(int id) {
  if (id > ATTR_COUNT) return html5AttrDefById(id);
  return (id > 0 && id <= ATTR_COUNT) ? &attrRows[id] : nullptr;
}

namespace {

// Sums each name's length plus one for its terminator, which fixes the size of the array in
// SharedNames at compile time.
constexpr size_t sharedNamesSize() {
  size_t size = 0;
  for (const AttrDef& row : attrRows) size += std::string_view(row.name).size() + 1;
  return size;
}

// The built-in rows' names one after another, so that whether a name is one
// of them is a range check.
struct SharedNames {
  // Holds the names back to back, each with its own terminator, so a pointer to a name's first
  // character is an ordinary C string.
  std::array<char, sharedNamesSize()> text{};
  // Where row i's name starts in the text. "unknown!" takes 8 characters and a terminator, so
  // "abbr" in row 1 starts at 9 and "accept" in row 2 at 14.
  std::array<uint16_t, ATTR_ROW_COUNT> offset{};
};

// Visits the rows in the same order and counts the same bytes as sharedNamesSize, so the write
// position ends exactly at the array's size.
constexpr SharedNames makeSharedNames() {
  SharedNames names;
  size_t at = 0;
  for (int i = 0; i < ATTR_ROW_COUNT; ++i) {
    names.offset[i] = static_cast<uint16_t>(at);
    for (const char c : std::string_view(attrRows[i].name)) names.text[at++] = c;
    names.text[at++] = '\0';
  }
  return names;
}

}  // namespace

// The one copy of the text. Its address range identifies a shared name, so a second copy made
// elsewhere would not be recognised by isSharedAttrName.
static constexpr SharedNames sharedAttrNames = makeSharedNames();

namespace {

// Each built-in name but the unknown row's is a letter and then name
// characters, so that such a name is known valid without reading it.
constexpr bool sharedNamesAreValid() {
  // Runs at compile time. A new row whose name starts with something other than a letter, or holds
  // a character outside the name class, stops the build and so keeps isValidSharedAttrName
  // truthful.
  for (const AttrDef& row : attrRows) {
    if (row.id == ATTR_UNKNOWN) continue;
    const std::string_view name(row.name);
    if (name.empty()) return false;
    for (size_t i = 0; i < name.size(); ++i) {
      const auto bits = charclass_detail::charClassTable.bits[static_cast<unsigned char>(name[i])];
      if (!(bits & (i == 0 ? CC_LETTER : CC_NAMECHAR))) return false;
    }
  }
  return true;
}
static_assert(sharedNamesAreValid());

}  // namespace

// Returns null for a definition outside attrRows, such as a row of html5AttrRows. std::less is
// used because the built-in < gives no specified result for pointers into different arrays.
const char* sharedAttrName(const AttrDef* def) {
  const std::less<const AttrDef*> before;
  if (def == nullptr || before(def, attrRows) || !before(def, attrRows + ATTR_ROW_COUNT))
    return nullptr;
  // The distance from the start of the table is the row number, which also selects the offset.
  return sharedAttrNames.text.data() + sharedAttrNames.offset[static_cast<size_t>(def - attrRows)];
}

// Compares addresses, not text: a separately allocated "href" is not shared. Shared text lies in
// constant storage, so a name for which this is true must be neither freed nor modified.
bool isSharedAttrName(const char* name) {
  const std::less<const char*> before;
  return name != nullptr && !before(name, sharedAttrNames.text.data()) &&
         before(name, sharedAttrNames.text.data() + sharedAttrNames.text.size());
}

// The unknown row's name is shared too but is not a valid name, so its address is ruled out. False
// means only that the name is not known to be valid; its characters would still have to be read.
bool isValidSharedAttrName(const char* name) {
  return isSharedAttrName(name) && name != sharedAttrName(&attrRows[ATTR_UNKNOWN]);
}

// Looks up the definition from the attribute's current name, so it has to run again after a rename
// for attrDef to match.
void attachAttrDef(Document* doc, NodeAttr* attr) {
  if (!attr) return;
  attr->attrDef = lookupAttribute(doc, attr->attrName);
  // A built-in attribute spelt as its row takes the row's shared name.
  const char* shared = sharedAttrName(attr->attrDef);
  // Only an exact match is swapped, so a spelling that differs in case keeps its own text. The
  // pointer test stops a second call from freeing constant storage. A null name gives no
  // definition and therefore no shared name, so strcmp is not reached with null.
  if (shared != nullptr && !isSharedAttrName(attr->attrName) &&
      std::strcmp(shared, attr->attrName) == 0) {
    // The attribute's own copy is released before the shared pointer replaces it, as nothing else
    // here holds on to it.
    memFree(attr->attrName);
    attr->attrName = const_cast<char*>(shared);
  }
}

namespace {

// Current HTML's part: its bit when it allows the attribute on the element.
uint32_t html5Versions(const DocNode* element, int id) {
  // An element without a definition gets no HTML5 bit. Neither does one whose tag is absent from
  // current HTML, unless it is a custom element.
  const ElementDef* def = element ? element->elemDef : nullptr;
  if (!def) return 0;
  // A custom element has no tag row of its own and is asked about as tag 0.
  const int tagId = html5HasTag(def->id) ? def->id : 0;
  if (tagId == 0 && !isCustomElementDef(def)) return 0;
  return html5AllowsAttribute(tagId, id) ? uint32_t(V_HTML5) : 0u;
}

// Where each attribute first stands in each built-in row's list (its place
// plus one; 0: not listed), so that the hot checks find it without a scan.
struct ListedPlaces {
  // One byte per attribute id for each tag row. Storing the position plus one leaves 0 free to
  // mean unlisted, at the cost of limiting a position to 255.
  std::array<std::array<uint8_t, ATTR_ID_LIMIT + 1>, TAG_ROW_COUNT> place{};
  std::array<bool, TAG_ROW_COUNT> indexed{};  // false: a list too long for the table
};

const ListedPlaces& listedPlaces() {
  // Filled once from the static tag lists, so later lookups are plain array reads.
  static const ListedPlaces places = [] {
    ListedPlaces built;
    for (size_t row = 0; row < TAG_ROW_COUNT; ++row) {
      const AttrAllowance* list = tagRows[row].attrList;
      built.indexed[row] = true;
      for (size_t i = 0; list && list[i].attrId != 0; ++i) {
        const int id = list[i].attrId;
        // A position that does not fit in a byte, or an id outside the table, marks the whole row
        // as not indexed. listedAllowance then scans that list instead of trusting a half-filled
        // row.
        if (i + 1 > UINT8_MAX || id < 0 || id > ATTR_ID_LIMIT) {
          built.indexed[row] = false;
          break;
        }
        // Keeps the first entry when an id is listed twice, which matches what the fallback scan
        // would return.
        if (built.place[row][size_t(id)] == 0)
          built.place[row][size_t(id)] = static_cast<uint8_t>(i + 1);
      }
    }
    return built;
  }();
  return places;
}

// The entry for the attribute in the element's own list; null when unlisted.
const AttrAllowance* listedAllowance(const ElementDef* def, int id) {
  // Definitions that are not in tagRows have no row number, so the range test must come before the
  // subtraction that computes it.
  const std::less<const ElementDef*> before;
  if (!before(def, tagRows) && before(def, tagRows + TAG_ROW_COUNT) && id >= 0 &&
      id <= ATTR_ID_LIMIT) {
    const ListedPlaces& places = listedPlaces();
    const size_t row = size_t(def - tagRows);
    if (places.indexed[row]) {
      const uint8_t place = places.place[row][size_t(id)];
      // Undoes the plus one: a stored 3 leads to attrList + 2, the third entry.
      return place != 0 ? def->attrList + (place - 1) : nullptr;
    }
  }
  // The scan for definitions or ids the table does not cover. It reads the list at once, so both
  // callers rule out a null attrList beforehand; an entry with id 0 ends the list.
  for (const AttrAllowance* a = def->attrList; a->attrId != 0; ++a)
    if (a->attrId == id) return a;
  return nullptr;
}

// Gives 0 both for an element without a list and for an attribute missing from it. The null test
// on attrList also protects the scan in listedAllowance.
uint32_t classicListedVersions(const DocNode* element, int id) {
  if (!element || !element->elemDef || !element->elemDef->attrList) return 0;
  const AttrAllowance* listed = listedAllowance(element->elemDef, id);
  return listed ? listed->versions : 0;
}

}  // namespace

// Merges the classic list with current HTML's answer. Unlike versionsForAttribute it ignores the
// attribute's own row, so an unlisted attribute yields 0 even when it is proprietary.
uint32_t listedAttributeVersions(const DocNode* element, int id) {
  return classicListedVersions(element, id) | html5Versions(element, id);
}

// Decides in order: no definition gives 0; an element without a classic list falls back to broader
// rules; a listed attribute takes the versions of its entry; an unlisted one gets the HTML5 bit,
// its own non-standard versions or 0. verifyAttribute reads a result without standard bits as
// proprietary use.
uint32_t versionsForAttribute(const NodeAttr* attr, const DocNode* element) {
  if (!attr || !attr->attrDef) return 0;
  const int id = attr->attrDef->id;
  const uint32_t html5 = html5Versions(element, id);
  if (!element || !element->elemDef || !element->elemDef->attrList) {
    // Rows of current HTML carry no classic list: only its own allowance counts.
    if (element && element->elemDef && html5HasTag(element->elemDef->id))
      return html5 | (attr->attrDef->versions & V_ALL_PROPRIETARY);
    if (element && isCustomElementDef(element->elemDef)) return html5;
    // With no list to consult, for instance when the element is null or has no definition, the
    // attribute's own row decides.
    return attr->attrDef->versions | html5;
  }
  if (const AttrAllowance* listed = listedAllowance(element->elemDef, id))
    return listed->versions | html5;
  // Unlisted: only attributes of no standard version are allowed, as proprietary.
  if (html5) return html5;
  // An attribute that belongs to current HTML but is not allowed on this element gets 0, and so
  // does one of the classic standards on the next line. What remains returns the versions of its
  // row.
  if (attr->attrDef->versions & V_HTML5) return 0;
  return (attr->attrDef->versions & V_ALL_STANDARD) ? 0 : attr->attrDef->versions;
}

// Caches by the pair of definitions rather than by node, which works because versionsForAttribute
// depends on nothing else: a thousand <td align> share one answer. The element must not be null,
// since its definition is read straight away.
uint32_t AttrVersionsMemo::versionsFor(const NodeAttr* attr, const DocNode* element) {
  const ElementDef* def = element->elemDef;
  // The low bits of both addresses carry little information because of alignment, so they are
  // shifted out before the two are combined. Different shifts also keep the two pointers from
  // cancelling each other in a regular pattern.
  const auto mix =
      reinterpret_cast<uintptr_t>(def) >> 4 ^ reinterpret_cast<uintptr_t>(attr->attrDef) >> 3;
  Slot& slot = slots_[mix % std::size(slots_)];
  // Two pairs may land in the same slot. The full comparison detects this and the newer pair
  // replaces the older, so a collision costs a recalculation and not a wrong answer.
  if (slot.element != def || slot.attribute != attr->attrDef) {
    slot.element = def;
    slot.attribute = attr->attrDef;
    slot.versions = versionsForAttribute(attr, element);
  }
  return slot.versions;
}

// ----- attribute-list utilities

NodeAttr* findAttributeById(const DocNode* node, int id) {
  if (!node) return nullptr;
  for (NodeAttr* a = node->attrList; a; a = a->next)
    if (a->attrDef && a->attrDef->id == id) return a;
  return nullptr;
}

NodeAttr* findAttributeByName(const DocNode* node, const char* name) {
  if (!node || !name) return nullptr;
  for (NodeAttr* a = node->attrList; a; a = a->next)
    if (a->attrName && strCompare(a->attrName, name) == 0) return a;
  return nullptr;
}

// Appends without looking for an existing attribute of that name, so it can create a duplicate;
// setAttribute is the variant that replaces. The node's list holds the result, and the returned
// pointer is only a view of it.
NodeAttr* createAttribute(Document* doc, DocNode* node, const char* name, const char* value) {
  if (!node || !name) return nullptr;
  NodeAttr* attr = makeAttributeWithValue(doc, name, value, '"');
  appendAttribute(node, attr);
  return attr;
}

NodeAttr* setAttribute(Document* doc, DocNode* node, const char* name, const char* value) {
  NodeAttr* attr = findAttributeByName(node, name);
  // A null node or name also arrives here, since the search returns null for both, and
  // createAttribute then answers null.
  if (!attr) return createAttribute(doc, node, name, value);
  replaceValue(attr, strDuplicate(value));
  return attr;
}

void appendAttributeValue(NodeAttr* attr, const char* text) {
  if (!attr || !text) return;
  // An attribute without a value takes a copy of the text; otherwise the two are joined by one
  // space, so "a" and "b" become "a b".
  replaceValue(attr, attr->value ? joinValues(attr->value, " ", text, "") : strDuplicate(text));
}

// ----- the per-attribute check

const AttrDef* verifyAttribute(Document* doc, DocNode* element, NodeAttr* attr) {
  if (!doc || !attr) return nullptr;
  const AttrDef* def = attr->attrDef;
  // The roots of foreign content and custom elements take attributes of
  // their own vocabularies, which are none of ours to judge.
  if (isForeignRoot(element) || (element && isCustomElementDef(element->elemDef))) {
    narrowVersions(doc, V_HTML5);
    return def;
  }
  // The value checks leave the attribute's and the element's definitions
  // as they are, so the versions found here hold after them too.
  const uint32_t allowed = doc->attrVersions && def && element
                               ? doc->attrVersions->versionsFor(attr, element)
                               : versionsForAttribute(attr, element);
  if (def) {
    // An attribute such as xml:lang, whose row carries V_XML, shows that the input is XHTML.
    // Unless HTML output was asked for, the output switches to XHTML and XML as well. This happens
    // before the checker runs, so the checker already sees the new settings.
    if (def->versions & V_XML) {
      if (doc->scanner) doc->scanner->xhtmlInput = true;
      if (!optionGetBool(doc, OPT_OUTPUT_HTML)) {
        optionSetBool(doc, OPT_OUTPUT_XHTML, true);
        optionSetBool(doc, OPT_OUTPUT_XML, true);
      }
    }
    narrowVersionsForMarkup(doc, allowed);
    // The checker may replace attr->value, so text read from it earlier must not be kept across
    // this call.
    if (def->checker) def->checker(doc, element, attr);
  }
  constexpr uint32_t standard = V_ALL_STANDARD | V_HTML5;
  // Reported only when the element itself belongs to some standard. On a proprietary element the
  // attribute is not singled out.
  if (!(allowed & standard) && element && element->elemDef &&
      (elementVersions(element->elemDef) & standard)) {
    reportAttributeProblem(doc, element, attr, MSG_PROPRIETARY_ATTRIBUTE);
    // Comes after the report, which still needs the attribute, and is the last use of it here.
    if (optionGetBool(doc, OPT_DROP_PROPRIETARY_ATTRIBUTES)) deleteAttribute(doc, element, attr);
  }
  return def;
}

namespace {

// Attributes the dictionary does not know, and the data- attributes it
// knows only as a family, repeat by name.
bool byName(const NodeAttr* attr) {
  // Attributes holding ASP or PHP blocks are left out of the comparison.
  return attr->attrName && !attr->aspBlock && !attr->phpBlock &&
         (!attr->attrDef || attr->attrDef->id == ATTR_DATA_ANY);
}

// Attributes that repeat by name: one of them is kept, by the same rule as
// for known ones.
void dropRepeatedUnknownAttributes(Document* doc, DocNode* element) {
  size_t unknown = 0;
  for (const NodeAttr* attr = element->attrList; attr; attr = attr->next)
    if (byName(attr)) ++unknown;
  // Fewer than two candidates cannot repeat, so the containers below are not built for ordinary
  // tags.
  if (unknown < 2) return;
  const bool keepLast = optionGetInt(doc, OPT_REPEATED_ATTRIBUTES) != 0;
  // The keys are views of the attributes' own names, not copies. Nothing may therefore be released
  // until the map is no longer searched, which is why the victims are first collected in a list.
  std::unordered_map<std::string_view, NodeAttr*> kept;
  std::vector<NodeAttr*> dropped;
  for (NodeAttr* attr = element->attrList; attr; attr = attr->next) {
    if (!byName(attr)) continue;
    auto [at, fresh] = kept.try_emplace(attr->attrName, attr);
    if (fresh) continue;
    if (keepLast) {
      // Under keep-last the attribute held so far loses its place to the newcomer. For x=1 x=2 x=3
      // the dropped ones are 1 and then 2, and 3 stays; under keep-first they are 2 and 3.
      dropped.push_back(at->second);
      at->second = attr;
    } else {
      dropped.push_back(attr);
    }
  }
  if (dropped.empty()) return;
  std::unordered_set<const NodeAttr*> gone(dropped.begin(), dropped.end());
  // Reports first, while the element's list is still whole and the dropped attributes are still
  // allocated.
  for (NodeAttr* attr : dropped) reportAttributeProblem(doc, element, attr, MSG_REPEATED_ATTRIBUTE);
  // One pass over the list, so that many repeats stay linear.
  for (NodeAttr** link = &element->attrList; *link;) {
    NodeAttr* attr = *link;
    if (!gone.count(attr)) {
      link = &attr->next;
      continue;
    }
    *link = attr->next;
    // Detached before release so that the rest of the list is no longer reachable from it.
    attr->next = nullptr;
    releaseAttribute(doc, attr);
  }
}

}  // namespace

// Works in stages: repeats by name go first, then a cheap test looks for any repeated id, and only
// if one exists are values joined or attributes dropped. The element's list changes in place, so
// pointers to its attributes may be dangling after the call.
void checkRepeatedAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  // Nearly every tag has at most one attribute: nothing can repeat there.
  if (!element->attrList || !element->attrList->next) return;
  dropRepeatedUnknownAttributes(doc, element);
  // data-* attributes share one row, so they are told apart by name only.
  auto comparable = [](const NodeAttr* attr) {
    return attr->attrDef && attr->attrDef->id != ATTR_DATA_ANY && !attr->aspBlock &&
           !attr->phpBlock;
  };
  // A short list is searched pair by pair, which needs no table to clear.
  constexpr int kShortList = 8;
  int length = 0;
  bool anyRepeated = false;
  // Stops after nine attributes: with exactly eight, length ends at 8 and the pairwise result is
  // final; with nine or more it ends at 9 and the counting pass below takes over.
  for (const NodeAttr* a = element->attrList; a && length <= kShortList; a = a->next, ++length) {
    if (!comparable(a)) continue;
    // Comparing only with the attributes before a covers each pair once.
    for (const NodeAttr* b = element->attrList; b != a; b = b->next)
      if (comparable(b) && b->attrDef->id == a->attrDef->id) anyRepeated = true;
  }
  if (length <= kShortList && !anyRepeated) return;
  // Only known attributes can repeat, and most tags repeat none: counting the
  // occurrences of each id first keeps a tag with thousands of attributes
  // linear instead of comparing every pair.
  uint32_t occurrences[ATTR_ID_LIMIT + 1] = {};
  // The short pass may have set this from the first few attributes only, so the full count decides
  // afresh.
  anyRepeated = false;
  for (NodeAttr* attr = element->attrList; attr; attr = attr->next)
    if (comparable(attr) && ++occurrences[attr->attrDef->id] > 1) anyRepeated = true;
  if (!anyRepeated) return;
  // Removal through the link that points at the attribute: unlinking from
  // the head each time would make long tags quadratic again.
  auto dropAttr = [&](NodeAttr** link) {
    NodeAttr* attr = *link;
    // Keeps the count equal to what is still in the list. Once it falls to 1, the outer loop
    // passes the survivor without searching the rest for a partner.
    --occurrences[attr->attrDef->id];
    *link = attr->next;
    attr->next = nullptr;
    // Anchors of this element are dropped along with a repeated id or name. It stands before the
    // release because it still reads the attribute's definition.
    if (attr->attrDef->id == ATTR_ID || attr->attrDef->id == ATTR_NAME) dropAnchor(doc, element);
    releaseAttribute(doc, attr);
  };
  // Holds the address of the pointer that leads to the current attribute, beginning with the list
  // head, so removing the first attribute needs no special case.
  NodeAttr** linkA = &element->attrList;
  while (NodeAttr* a = *linkA) {
    // An attribute that cannot be compared, or whose id occurs once, is skipped. The order of
    // these tests matters, because attrDef may be null until comparable has accepted the
    // attribute.
    if (!comparable(a) || occurrences[a->attrDef->id] < 2) {
      linkA = &a->next;
      continue;
    }
    bool droppedA = false;
    // Joined values grow in one buffer and are written back once, so that
    // many repeats of one attribute cost time in proportion to their length.
    std::string joined;
    bool joining = false;
    // Writes the joined text back to the attribute that stays. It does nothing unless a join has
    // begun, so it can be called on each way out.
    auto flushJoined = [&] {
      if (joining) replaceValue(a, strDuplicate(joined.c_str()));
      joining = false;
    };
    NodeAttr** linkB = &a->next;
    // When b is removed, linkB stays where it is, because it now leads to b's successor; it moves
    // on only past attributes that remain.
    while (NodeAttr* b = *linkB) {
      bool same = comparable(b) && b->attrDef->id == a->attrDef->id;
      if (!same) {
        linkB = &b->next;
        continue;
      }
      int id = a->attrDef->id;
      // A missing value cannot be joined, so such a pair falls through to the keep-first or
      // keep-last rule.
      bool bothValues = a->value && b->value;
      bool joinClass = id == ATTR_CLASS && bothValues && optionGetBool(doc, OPT_JOIN_CLASSES);
      bool joinStyle = id == ATTR_STYLE && bothValues && optionGetBool(doc, OPT_JOIN_STYLES);
      if (joinClass || joinStyle) {
        if (!joining) {
          joined = a->value;
          joining = true;
        }
        // The separator depends on how the styles collected so far end. "color:red" and "top:0"
        // give "color:red; top:0"; after "color:red;" a space is enough; "{color:red}" gives
        // "{color:red} { top:0 }". Classes are simply spaced: "a" and "b" give "a b".
        const char* separator = "; ";
        const char* suffix = "";
        if (joinClass) {
          separator = " ";
        } else if (joined.empty()) {
          separator = "";  // nothing to separate from
        } else if (joined.back() == ';') {
          separator = " ";
        } else if (joined.back() == '}') {
          separator = " { ";
          suffix = " }";
        }
        joined += separator;
        joined += b->value;
        joined += suffix;
        // Reported before the drop, because the report needs b.
        reportAttributeProblem(doc, element, b, MSG_JOINING_ATTRIBUTE);
        dropAttr(linkB);
      } else if (optionGetInt(doc, OPT_REPEATED_ATTRIBUTES) != 0) {  // keep-last
        // Text joined so far is written to the attribute before the report, so the report does not
        // see a stale value.
        flushJoined();
        reportAttributeProblem(doc, element, a, MSG_REPEATED_ATTRIBUTE);
        dropAttr(linkA);  // A's successor now stands at linkA
        droppedA = true;
        // The inner search ends because its starting attribute is gone; the outer loop resumes
        // with the successor, which may itself be dropped in favour of a later repeat.
        break;
      } else {  // keep-first
        reportAttributeProblem(doc, element, b, MSG_REPEATED_ATTRIBUTE);
        dropAttr(linkB);
      }
    }
    // After a drop, a points at released memory and linkA already leads to the next attribute, so
    // neither the write-back nor the step forward may happen.
    if (!droppedA) {
      flushJoined();
      linkA = &a->next;
    }
  }
}

// ----- attribute predicates

bool isEventHandler(const NodeAttr* attr) {
  // Relies on the event rows lying together in the table, from onafterupdate to onunload. An event
  // attribute added elsewhere would be missed, and another kind of row placed between them would
  // be taken for a handler.
  int id = attrId(attr);
  return id >= ATTR_ONAFTERUPDATE && id <= ATTR_ONUNLOAD;
}

// Recognises a URL attribute by the checker in its row, so "href" qualifies, while "action" does
// not, having a checker of its own. Giving a row a different checker changes this answer too.
bool isUrlAttribute(Document* doc, const char* name) {
  const AttrDef* def = lookupAttribute(doc, name);
  return def && def->checker == checkUrlValue;
}

bool isScriptAttribute(Document* doc, const char* name) {
  const AttrDef* def = lookupAttribute(doc, name);
  return def && def->checker == checkScriptValue;
}

bool isBooleanAttribute(const NodeAttr* attr) {
  if (!attr || !attr->attrDef) return false;
  // Classic rows are recognised by their checker. Rows that use checkHtml5Value share it among
  // several kinds of value, so for them the rule's kind has to decide.
  if (attr->attrDef->checker == checkBooleanValue) return true;
  const Html5ValueRule* rule = html5ValueRule(0, attr->attrDef->id);
  return attr->attrDef->checker == checkHtml5Value && rule && rule->kind == HV_BOOLEAN;
}

// Elements whose name attribute defines a fragment target. On others, such as an input field, name
// serves another purpose and checkNameValue records nothing.
bool canBeAnchorTarget(const DocNode* element) {
  switch (elementId(element)) {
    case TAG_A:
    case TAG_APPLET:
    case TAG_FORM:
    case TAG_FRAME:
    case TAG_IFRAME:
    case TAG_IMG:
    case TAG_MAP:
      return true;
    default:
      return false;
  }
}

// ----- anchors

// Entries sharing a name, or an element, in the order they were recorded.
struct AnchorChain {
  Anchor* first = nullptr;
  Anchor* last = nullptr;
};

// Lookups of the anchor list by lower-cased name and by element. The list
// itself keeps the order; the index only finds entries in it.
struct AnchorIndex {
  std::unordered_map<std::string, AnchorChain> byName;
  std::unordered_map<const DocNode*, AnchorChain> byElement;
};

namespace {

// Must fold case the same way as strLowerInPlace in recordAnchor, or stored names would not be
// found again.
std::string lowerCopy(const char* name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(toLower(static_cast<unsigned char>(c)));
  return key;
}

// The index lives in standard containers; running out of memory there ends
// the program the same way as everywhere else.
template <typename Work>
void withIndex(Document* doc, Work work) {
  try {
    // Created on first need, so a document without anchors has none; findAnchor and dropAnchor use
    // its absence as a quick way out.
    if (!doc->attrTable.anchorIndex) doc->attrTable.anchorIndex = new AnchorIndex;
    work(*doc->attrTable.anchorIndex);
  } catch (const std::bad_alloc&) {
    fatalError("Out of memory!");
  }
}

void unlinkFromName(AnchorIndex& index, Anchor* a) {
  // The lookup reads a->name, so this has to run before the name is freed.
  auto it = index.byName.find(a->name);
  if (it == index.byName.end()) return;
  AnchorChain& chain = it->second;
  if (a->prevSameName) a->prevSameName->nextSameName = a->nextSameName;
  if (a->nextSameName) a->nextSameName->prevSameName = a->prevSameName;
  if (chain.first == a) chain.first = a->nextSameName;
  if (chain.last == a) chain.last = a->prevSameName;
  // An empty chain is removed at once. findAnchor depends on this, since it reads the first entry
  // of a chain it finds without testing it for null.
  if (!chain.first) index.byName.erase(it);
}

// Repairs the head or the tail when the entry has no neighbour on that side, so removing a sole
// entry leaves both null.
void unlinkFromList(AttrTable& table, Anchor* a) {
  if (a->prev)
    a->prev->next = a->next;
  else
    table.anchorList = a->next;
  if (a->next)
    a->next->prev = a->prev;
  else
    table.anchorTail = a->prev;
}

}  // namespace

// Copies the name but only borrows the element, which is why dropAnchor has to be called before
// the element goes away. Duplicates are not checked here; defineAnchor does that beforehand.
void recordAnchor(Document* doc, const char* name, DocNode* element) {
  if (!doc || !name) return;
  auto* entry = static_cast<Anchor*>(memAlloc(sizeof(Anchor)));
  *entry = Anchor{};
  entry->element = element;
  entry->name = strLowerInPlace(strDuplicate(name));
  AttrTable& table = doc->attrTable;
  withIndex(doc, [&](AnchorIndex& index) {
    // Both references stay valid while the other is obtained, since they come from separate maps.
    // The entry joins the end of each chain, so the first in a chain remains the oldest.
    AnchorChain& byName = index.byName[entry->name];
    AnchorChain& byElement = index.byElement[element];
    entry->prevSameName = byName.last;
    if (byName.last) byName.last->nextSameName = entry;
    if (!byName.first) byName.first = entry;
    byName.last = entry;
    entry->prevSameElement = byElement.last;
    if (byElement.last) byElement.last->nextSameElement = entry;
    if (!byElement.first) byElement.first = entry;
    byElement.last = entry;
  });
  // Joins the document-wide list at the tail, which preserves the order of recording without a
  // walk through the list.
  entry->prev = table.anchorTail;
  if (table.anchorTail)
    table.anchorTail->next = entry;
  else
    table.anchorList = entry;
  table.anchorTail = entry;
}

// The search ignores case, so "Top" finds an anchor recorded as "top". When several entries share
// a name, the oldest supplies the element.
DocNode* findAnchor(Document* doc, const char* name) {
  if (!doc || !name || !doc->attrTable.anchorIndex) return nullptr;
  DocNode* found = nullptr;
  withIndex(doc, [&](AnchorIndex& index) {
    auto it = index.byName.find(lowerCopy(name));
    if (it != index.byName.end()) found = it->second.first->element;
  });
  return found;
}

void dropAnchor(Document* doc, DocNode* element) {
  if (!doc || !doc->attrTable.anchorIndex) return;
  // Every entry of the element goes: an entry left behind would name a freed node.
  AttrTable& table = doc->attrTable;
  withIndex(doc, [&](AnchorIndex& index) {
    auto it = index.byElement.find(element);
    if (it == index.byElement.end()) return;
    // The element's chain vanishes as a whole, so its head is saved before the erase and the links
    // within it need no repair; only the name chains and the main list do.
    Anchor* a = it->second.first;
    index.byElement.erase(it);
    while (a) {
      // Read before the entry is freed, because the link lives inside it.
      Anchor* next = a->nextSameElement;
      unlinkFromName(index, a);
      unlinkFromList(table, a);
      memFree(a->name);
      memFree(a);
      a = next;
    }
  });
}

void clearAnchors(Document* doc) {
  if (!doc) return;
  AttrTable& table = doc->attrTable;
  // The list owns the entries and the index merely points at them, so one walk along the list
  // frees everything and the index is deleted afterwards without being searched.
  while (Anchor* a = table.anchorList) {
    table.anchorList = a->next;
    memFree(a->name);
    memFree(a);
  }
  table.anchorTail = nullptr;
  delete table.anchorIndex;
  table.anchorIndex = nullptr;
}

// ----- name syntax

bool isHtmlIdSyntax(const char* text) {
  // The first character must be a letter and the rest name characters: "a1" passes, "1a" and empty
  // text do not.
  if (!text || !isLetter(static_cast<unsigned char>(text[0]))) return false;
  for (const char* p = text + 1; *p; ++p)
    if (!isNameChar(static_cast<unsigned char>(*p))) return false;
  return true;
}

bool isXmlIdSyntax(const char* text) {
  // Empty text is refused here because everyCharacter would accept it.
  if (!text || !*text) return false;
  return everyCharacter(text, true, [](uint32_t c, bool first) {
    return first ? (isXmlLetter(c) || c == '_' || c == ':') : isXmlNameChar(c);
  });
}

bool isXmlNameText(const char* text) {
  if (!text) return false;
  // No character is treated as the first, so the rule for starting characters does not apply, and
  // empty text passes as well.
  return everyCharacter(text, false, [](uint32_t c, bool) { return isXmlNameChar(c); });
}

// ----- colours

const char* colorNameToValue(const char* name) {
  if (!name) return nullptr;
  for (const ColorRow& row : colorRows)
    if (strCompareNoCase(row.name, name) == 0) return row.value;
  return nullptr;
}

// The reverse lookup needs the '#': "#ff0000" gives "red", but "ff0000" gives null.
// checkColorValue adds a missing '#' before asking.
const char* colorValueToName(const char* value) {
  if (!value) return nullptr;
  for (const ColorRow& row : colorRows)
    if (strCompareNoCase(row.value, value) == 0) return row.name;
  return nullptr;
}

// ----- value checkers

void lowerLiteralCheck(Document* doc, NodeAttr* attr, DocNode* element) {
  // Values without capitals leave at once, which spares most attributes the option lookup.
  if (!doc || !attr || !attr->value || !hasUpperAscii(attr->value)) return;
  bool xhtml = xhtmlInput(doc);
  if (xhtml) reportAttributeProblem(doc, element, attr, MSG_ATTR_VALUE_NOT_LCASE);
  // In XHTML input a value such as "GET" is reported and always lowered; in HTML it is lowered
  // only on request and without a report. The change is made in place, since the length stays the
  // same.
  if (xhtml || optionGetBool(doc, OPT_LOWER_LITERALS)) strLowerInPlace(attr->value);
}

namespace {

// Per byte of a URL: 1 for a backslash, 2 for a byte that must be escaped.
constexpr std::array<uint8_t, 256> urlByteClasses = [] {
  // Worked out at compile time. The two kinds do not overlap, so checkUrlValue can count each with
  // one mask or shift instead of a branch per byte.
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c)
    classes[size_t(c)] = static_cast<uint8_t>(
        (c == '\\' ? 1 : 0) + (c <= 0x20 || c >= 0x7F || c == '<' || c == '>' ? 2 : 0));
  return classes;
}();

}  // namespace

void checkUrlValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (lacksValue(doc, element, attr)) return;
  size_t backslashes = 0, toEscape = 0;
  const unsigned char* const start = reinterpret_cast<const unsigned char*>(attr->value);
  const unsigned char* end = start;
  // One pass counts both kinds and finds the end, so clean URLs need no second pass and the size
  // of the escaped copy is known in advance.
  for (; *end; ++end) {
    const unsigned kind = urlByteClasses[*end];
    backslashes += kind & 1u;
    toEscape += kind >> 1;
  }
  const size_t length = size_t(end - start);
  bool fixBackslash = optionGetBool(doc, OPT_FIX_BACKSLASH);
  bool fixUri = optionGetBool(doc, OPT_FIX_URI);
  // Runs before escaping so that the escaped copy picks up the slashes. The swap keeps the length,
  // so the count taken above still holds.
  if (fixBackslash && backslashes) {
    for (char* p = attr->value; *p; ++p)
      if (*p == '\\') *p = '/';
  }
  if (fixUri && toEscape) {
    static constexpr char hex[] = "0123456789ABCDEF";
    // Each escaped byte grows from one to three, hence two more apiece. "a b" has length 3 and one
    // such byte, so 3 + 2 + 1 = 6 bytes hold "a%20b" and its terminator.
    char* out = static_cast<char*>(memAlloc(length + 2 * toEscape + 1));
    char* q = out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(attr->value); *p; ++p) {
      // This condition must agree with the class 2 bytes in urlByteClasses; a byte escaped here
      // but not counted there would overrun the buffer.
      if (*p <= 0x20 || *p >= 0x7F || *p == '<' || *p == '>') {
        *q++ = '%';
        *q++ = hex[*p >> 4];
        *q++ = hex[*p & 0xF];
      } else {
        *q++ = char(*p);
      }
    }
    *q = '\0';
    replaceValue(attr, out);
  }
  if (backslashes)
    reportAttributeProblem(doc, element, attr,
                           fixBackslash ? MSG_FIXED_BACKSLASH : MSG_BACKSLASH_IN_URI);
  if (toEscape) {
    reportAttributeProblem(doc, element, attr,
                           fixUri ? MSG_ESCAPED_ILLEGAL_URI : MSG_ILLEGAL_URI_REFERENCE);
    // Set whether or not the URL was repaired, as it records what the input contained.
    doc->charFindings |= CHAR_ILLEGAL_URI;
  }
}

// A missing value is accepted silently here, whereas checkUrlValue would report it.
void checkActionValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (attr && attr->value) checkUrlValue(doc, element, attr);
}

// Accepts anything. It still has a use as a marker, since isScriptAttribute recognises script
// attributes by this function's address.
void checkScriptValue(Document*, DocNode*, NodeAttr*) {}

void checkNameValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (lacksValue(doc, element, attr)) return;
  if (!canBeAnchorTarget(element)) return;
  if (optionGetBool(doc, OPT_OUTPUT_XML) && !isXmlNameText(attr->value))
    reportInvalid(doc, element, attr);
  // Records the name even after a syntax complaint, so later duplicates of it are still noticed.
  defineAnchor(doc, element, attr);
}

namespace {

// Current HTML takes any identifier without white space.
bool isHtml5IdSyntax(const char* text) {
  // Rejects only empty text and white space, so "1a" passes here although isHtmlIdSyntax refuses
  // it.
  if (!text || !*text) return false;
  for (const char* p = text; *p; ++p)
    if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f') return false;
  return true;
}

}  // namespace

void checkIdValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (lacksValue(doc, element, attr)) return;
  const bool html5 = contentIsHtml5(doc);
  if (html5 ? !isHtml5IdSyntax(attr->value) : !isHtmlIdSyntax(attr->value)) {
    // An id that breaks the HTML rule but is good XML, such as "_a" in XHTML input, gets its own
    // message instead of the general one.
    if (xhtmlInput(doc) && isXmlIdSyntax(attr->value))
      reportAttributeProblem(doc, element, attr, MSG_XML_ID_SYNTAX);
    else
      reportInvalid(doc, element, attr);
  }
  defineAnchor(doc, element, attr);
}

// The value is optional and is not compared with the attribute's name; only its case is looked at.
void checkBooleanValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (attr && attr->value) lowerLiteralCheck(doc, attr, element);
}

void checkMethodValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* list[] = {"get", "post", nullptr};
  checkEnumeration(doc, element, attr, list);
}

void checkShapeValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* list[] = {"rect", "default", "circle", "poly", nullptr};
  checkEnumeration(doc, element, attr, list);
}

void checkScopeValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* list[] = {"row", "rowgroup", "col", "colgroup", nullptr};
  checkEnumeration(doc, element, attr, list);
}

void checkValuetypeValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* list[] = {"data", "object", "ref", nullptr};
  checkEnumeration(doc, element, attr, list);
}

void checkScrollingValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* list[] = {"no", "auto", "yes", nullptr};
  checkEnumeration(doc, element, attr, list);
}

void checkDirValue(Document* doc, DocNode* element, NodeAttr* attr) {
  // Current HTML lets the text decide.
  if (attr && attr->value && strCompareNoCase(attr->value, "auto") == 0) {
    lowerLiteralCheck(doc, attr, element);
    narrowVersions(doc, V_HTML5);
    return;
  }
  static constexpr const char* list[] = {"rtl", "ltr", nullptr};
  checkEnumeration(doc, element, attr, list);
}

void checkClearValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* list[] = {"none", "left", "right", "all", nullptr};
  if (!attr->value) {
    reportAttributeProblem(doc, element, attr, MSG_MISSING_ATTR_VALUE);
    // The attribute owns its value, so the default is a fresh copy and not the literal. It is
    // already valid, hence the return without a further check.
    attr->value = strDuplicate("none");
    return;
  }
  checkEnumeration(doc, element, attr, list);
}

void checkTargetValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* list[] = {"_blank", "_self", "_parent", "_top", nullptr};
  if (lacksValue(doc, element, attr)) return;
  // A value that does not begin with a letter has to be one of the four reserved names, so "_new"
  // is reported, and so is an empty value.
  if (isLetter(static_cast<unsigned char>(attr->value[0]))) return;  // a frame name
  if (!inList(attr->value, list)) reportInvalid(doc, element, attr);
}

void checkValignValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* plain[] = {"top", "middle", "bottom", "baseline", nullptr};
  static constexpr const char* sides[] = {"left", "right", nullptr};
  static constexpr const char* proprietary[] = {"texttop", "absmiddle", "absbottom", "textbottom",
                                                nullptr};
  if (lacksValue(doc, element, attr)) return;
  lowerLiteralCheck(doc, attr, element);
  if (inList(attr->value, plain)) return;
  // Side values are meant for image-like elements and usually arrive here through checkAlignValue;
  // elsewhere "left" goes on to the report.
  if (inList(attr->value, sides) && hasModelBits(element, MODEL_IMAGE)) return;
  if (inList(attr->value, proprietary)) {
    // These values are tolerated but reported, and they leave the document only proprietary
    // versions.
    narrowVersions(doc, V_ALL_PROPRIETARY);
    reportAttributeProblem(doc, element, attr, MSG_PROPRIETARY_ATTR_VALUE);
    return;
  }
  reportInvalid(doc, element, attr);
}

void checkAlignValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* list[] = {"left", "right", "center", "justify", nullptr};
  // On image-like elements align also takes vertical positions such as "top", so the other
  // checker, which knows both sets, judges it.
  if (hasModelBits(element, MODEL_IMAGE)) {
    checkValignValue(doc, element, attr);
    return;
  }
  if (lacksValue(doc, element, attr)) return;
  lowerLiteralCheck(doc, attr, element);
  if (elementId(element) == TAG_CAPTION) return;  // its own check judges the value
  if (inList(attr->value, list)) return;
  // "char" is accepted only in table parts and rows, so it is kept out of the general list.
  if (strCompareNoCase(attr->value, "char") == 0 && hasModelBits(element, MODEL_TABLE | MODEL_ROW))
    return;
  reportInvalid(doc, element, attr);
}

void checkLengthValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (lacksValue(doc, element, attr)) return;
  int tag = elementId(element);
  // Column widths may also be relative, such as "2*", which the digit test below would refuse.
  if (attrId(attr) == ATTR_WIDTH && (tag == TAG_COL || tag == TAG_COLGROUP)) return;
  const char* p = attr->value;
  // The value must start with a digit; after that digits and percent signs are accepted. "50%"
  // passes, while "-5", "%50" and an empty value are reported.
  bool ok = isDigit(static_cast<unsigned char>(*p));
  if (ok) {
    for (++p; *p; ++p)
      if (!isDigit(static_cast<unsigned char>(*p)) && *p != '%') ok = false;
  }
  if (!ok) reportInvalid(doc, element, attr);
}

void checkNumberValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (lacksValue(doc, element, attr)) return;
  int tag = elementId(element);
  int id = attrId(attr);
  // Framesets take lists of lengths such as "50%,*" here, not a single number.
  if (tag == TAG_FRAMESET && (id == ATTR_COLS || id == ATTR_ROWS)) return;
  const char* p = attr->value;
  // A font size may be relative to the current one, so a single sign is skipped: "+1" is then
  // judged as "1".
  if (tag == TAG_FONT && (*p == '+' || *p == '-')) ++p;
  // Current HTML takes a negative tab index out of the tab order.
  if (id == ATTR_TABINDEX && *p == '-' && p[1] != '\0' && contentIsHtml5(doc)) ++p;
  for (; *p; ++p) {
    if (!isDigit(static_cast<unsigned char>(*p))) {
      reportInvalid(doc, element, attr);
      return;
    }
  }
}

void checkColorValue(Document* doc, DocNode* element, NodeAttr* attr) {
  if (lacksValue(doc, element, attr)) return;
  size_t n = std::strlen(attr->value);
  bool hexValue = false;
  // The length is tested first, so allHex stays inside the string.
  if (n == 7 && attr->value[0] == '#' && allHex(attr->value + 1, 6)) {
    hexValue = true;
  } else if (n == 6 && allHex(attr->value, 6)) {
    reportAttributeProblem(doc, element, attr, MSG_BAD_ATTRIBUTE_VALUE_REPLACED);
    // Six bare digits gain the missing '#', so "ff0000" becomes "#ff0000". The report above runs
    // first and so still sees the value as written.
    replaceValue(attr, joinValues("#", "", attr->value, ""));
    hexValue = true;
  } else if (!colorNameToValue(attr->value)) {
    reportInvalid(doc, element, attr);
    // An invalid value is kept, and only its case is unified when it was evidently meant as a
    // number. The return skips the lower-casing meant for names.
    if (attr->value[0] == '#') strUpperInPlace(attr->value);
    return;
  }
  // "#FF0000" becomes "red" when the option asks for it. Clearing hexValue sends the name to the
  // lower-case branch; a value without a name stays a number and is upper-cased.
  if (hexValue && optionGetBool(doc, OPT_REPLACE_COLOR)) {
    if (const char* name = colorValueToName(attr->value)) {
      replaceValue(attr, strDuplicate(name));
      hexValue = false;
    }
  }
  if (hexValue)
    strUpperInPlace(attr->value);
  else
    strLowerInPlace(attr->value);
}

void checkLangValue(Document* doc, DocNode* element, NodeAttr* attr) {
  // Only a missing value matters, the language code itself is not judged, and xml:lang is exempt
  // even from that.
  if (attr->value || attrId(attr) == ATTR_XML_LANG) return;
  // Stays quiet when accessibility checking is on.
  if (optionGetInt(doc, OPT_ACCESSIBILITY_CHECK) == 0)
    reportAttributeProblem(doc, element, attr, MSG_MISSING_ATTR_VALUE);
}

void checkTypeValue(Document* doc, DocNode* element, NodeAttr* attr) {
  static constexpr const char* inputTypes[] = {"text",   "password", "checkbox", "radio",
                                               "submit", "reset",    "file",     "hidden",
                                               "image",  "button",   nullptr};
  static constexpr const char* buttonTypes[] = {"button", "submit", "reset", nullptr};
  static constexpr const char* bullets[] = {"disc", "square", "circle", nullptr};
  static constexpr const char* numbering[] = {"1", "a", "i", nullptr};
  switch (elementId(element)) {
    case TAG_INPUT:
      // Only a value outside the classic list is tried against current HTML's list. One found in
      // neither falls to the enumeration check, which reports it.
      if (attr->value && !inList(attr->value, inputTypes)) {
        // The types current HTML added make the document current HTML.
        const Html5ValueRule* rule = html5ValueRule(TAG_INPUT, ATTR_TYPE);
        if (rule && rule->values && inList(attr->value, rule->values)) {
          lowerLiteralCheck(doc, attr, element);
          narrowVersions(doc, V_HTML5);
          break;
        }
      }
      checkEnumeration(doc, element, attr, inputTypes);
      break;
    case TAG_BUTTON:
      checkEnumeration(doc, element, attr, buttonTypes);
      break;
    case TAG_UL:
      checkEnumeration(doc, element, attr, bullets);
      break;
    case TAG_OL:
      if (lacksValue(doc, element, attr)) return;
      // Case is ignored for the match, so "A" and "I" pass. It is deliberately not lowered,
      // because "A" and "a" number a list differently.
      if (!inList(attr->value, numbering)) reportInvalid(doc, element, attr);
      break;
    case TAG_LI:
      if (lacksValue(doc, element, attr)) return;
      // Bullet names may be lowered, but numbering styles may not, since their case carries
      // meaning; a list item can use either kind.
      if (inList(attr->value, bullets))
        lowerLiteralCheck(doc, attr, element);
      else if (!inList(attr->value, numbering))
        reportInvalid(doc, element, attr);
      break;
    default:
      break;
  }
}
}  // namespace vemo::engine
