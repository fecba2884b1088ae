// The fixed option table, its pick lists and the table lookups.

#include <iterator>

#include "config/config_file.h"
#include "config/options.h"
#include "io/encodings.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// Defines the constant table that describes each option and the functions that search and read it.
// A row's index equals its id, so optionById indexes directly, while optionByName scans the names.
// Each row links a name and default to a parser and, for options with named values, a pick list in
// which a name's position is its number. The accessors accept a null OptionDef, so a failed lookup
// can be passed straight on to them. pickIterStart and pickIterNext walk a pick list through a
// position held by the caller. Checks at compile time guard the order and defaults these functions
// rely on.
constexpr const char* yesNoList[] = {"no", "yes", nullptr};
// The position is the value: no is 0, yes is 1 and auto is 2. Hence the default 0 of indent means
// no, and the default 2 of output-bom and merge-divs means auto. The first two places agree with
// yesNoList.
constexpr const char* autoBoolList[] = {"no", "yes", "auto", nullptr};
// The default 1 of repeated-attributes selects keep-last.
constexpr const char* repeatedAttrList[] = {"keep-first", "keep-last", nullptr};
// The place of each label equals the level it starts with, so level 2 is found at index 2. The
// option itself is read by parseInteger, not by matching these labels.
constexpr const char* accessLevelList[] = {"0 (Vemo Classic)", "1 (Priority 1 Checks)",
                                           "2 (Priority 2 Checks)", "3 (Priority 3 Checks)",
                                           nullptr};
// Held in a named constant because encodingList points into it. Calling data() on the temporary
// result would leave a pointer to storage that no longer exists.
constexpr auto encodingNames = encodingPickNames();
constexpr PickList encodingList = encodingNames.data();
// PLATFORM_NEWLINE is a position in this list, 1 for CRLF and 0 for LF, so reordering the names
// would change the default line end. CR is at 2 and is no platform's default here.
constexpr const char* newlineList[] = {"LF", "CRLF", "CR", nullptr};
// Shared by doctype-mode and doctype. The default 1 of doctype-mode means auto, while doctype is a
// string option, so its default is not a position in this list.
constexpr const char* doctypeModeList[] = {"omit",         "auto", "strict",
                                           "transitional", "user", nullptr};

// optionCategoryName uses the category value as the index, so the names have to follow the order
// of the enum, and a new category needs a name here and a wider range test there.
constexpr const char* categoryNames[] = {"markup", "diagnostics", "print", "encoding", "misc"};

// pickIterNext can hand out at most this many names of one list.
constexpr int PICK_LIST_LIMIT = 15;

// Short names for the table's columns.
constexpr OptionCategory MARKUP = CATEGORY_MARKUP;
constexpr OptionCategory DIAGNOSTICS = CATEGORY_DIAGNOSTICS;
constexpr OptionCategory PRINT = CATEGORY_PRINT;
constexpr OptionCategory ENCODING = CATEGORY_ENCODING;
constexpr OptionCategory MISC = CATEGORY_MISC;
constexpr OptionType STRING = OPTTYPE_STRING;
constexpr OptionType INTEGER = OPTTYPE_INTEGER;
constexpr OptionType BOOLEAN = OPTTYPE_BOOLEAN;

// Line ends follow the platform's text files: CR LF on Windows, LF elsewhere.
#ifdef _WIN32
constexpr int PLATFORM_NEWLINE = 1;  // CRLF
#else
constexpr int PLATFORM_NEWLINE = 0;  // LF
#endif

}  // namespace

// clang-format off
constexpr OptionDef optionTable[OPTION_COUNT + 1] = {
    {OPT_UNKNOWN,                     MISC,        "unknown!",                    INTEGER, {0},  nullptr,                 nullptr},
    {OPT_INDENT_SPACES,               PRINT,       "indent-spaces",               INTEGER, {2},  parseInteger,            nullptr},
    {OPT_WRAP,                        PRINT,       "wrap",                        INTEGER, {68}, parseInteger,            nullptr},
    {OPT_TAB_SIZE,                    PRINT,       "tab-size",                    INTEGER, {8},  parseInteger,            nullptr},
    {OPT_CHAR_ENCODING,               ENCODING,    "char-encoding",               INTEGER, {1},  parseEncoding,           encodingList},
    {OPT_INPUT_ENCODING,              ENCODING,    "input-encoding",              INTEGER, {3},  parseEncoding,           encodingList},
    {OPT_OUTPUT_ENCODING,             ENCODING,    "output-encoding",             INTEGER, {1},  parseEncoding,           encodingList},
    {OPT_NEWLINE,                     ENCODING,    "newline",                     INTEGER, {PLATFORM_NEWLINE}, parseNewline, newlineList},
    {OPT_DOCTYPE_MODE,                MARKUP,      "doctype-mode",                INTEGER, {1},  nullptr,                 doctypeModeList},
    {OPT_DOCTYPE,                     MARKUP,      "doctype",                     STRING,  {0},  parseDoctype,            doctypeModeList},
    {OPT_REPEATED_ATTRIBUTES,         MARKUP,      "repeated-attributes",         INTEGER, {1},  parseRepeatedAttributes, repeatedAttrList},
    {OPT_ALT_TEXT,                    MARKUP,      "alt-text",                    STRING,  {0},  parseString,             nullptr},
    {OPT_SLIDE_STYLE,                 MISC,        "slide-style",                 STRING,  {0},  parseName,               nullptr},
    {OPT_ERROR_FILE,                  MISC,        "error-file",                  STRING,  {0},  parseString,             nullptr},
    {OPT_OUTPUT_FILE,                 MISC,        "output-file",                 STRING,  {0},  parseString,             nullptr},
    {OPT_WRITE_BACK,                  MISC,        "write-back",                  BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_MARKUP,                      PRINT,       "markup",                      BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_SHOW_WARNINGS,               DIAGNOSTICS, "show-warnings",               BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_QUIET,                       MISC,        "quiet",                       BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_INDENT,                      PRINT,       "indent",                      INTEGER, {0},  parseAutoBoolean,        autoBoolList},
    {OPT_HIDE_ENDTAGS,                MARKUP,      "hide-endtags",                BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_INPUT_XML,                   MARKUP,      "input-xml",                   BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_OUTPUT_XML,                  MARKUP,      "output-xml",                  BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_OUTPUT_XHTML,                MARKUP,      "output-xhtml",                BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_OUTPUT_HTML,                 MARKUP,      "output-html",                 BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_ADD_XML_DECL,                MARKUP,      "add-xml-decl",                BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_UPPERCASE_TAGS,              MARKUP,      "uppercase-tags",              BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_UPPERCASE_ATTRIBUTES,        MARKUP,      "uppercase-attributes",        BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_BARE,                        MARKUP,      "bare",                        BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_CLEAN,                       MARKUP,      "clean",                       BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_LOGICAL_EMPHASIS,            MARKUP,      "logical-emphasis",            BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_DROP_PROPRIETARY_ATTRIBUTES, MARKUP,      "drop-proprietary-attributes", BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_DROP_FONT_TAGS,              MARKUP,      "drop-font-tags",              BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_DROP_EMPTY_PARAS,            MARKUP,      "drop-empty-paras",            BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_FIX_BAD_COMMENTS,            MARKUP,      "fix-bad-comments",            BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_BREAK_BEFORE_BR,             PRINT,       "break-before-br",             BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_SPLIT,                       PRINT,       "split",                       BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_NUMERIC_ENTITIES,            MARKUP,      "numeric-entities",            BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_QUOTE_MARKS,                 MARKUP,      "quote-marks",                 BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_QUOTE_NBSP,                  MARKUP,      "quote-nbsp",                  BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_QUOTE_AMPERSAND,             MARKUP,      "quote-ampersand",             BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_WRAP_ATTRIBUTES,             PRINT,       "wrap-attributes",             BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_WRAP_SCRIPT_LITERALS,        PRINT,       "wrap-script-literals",        BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_WRAP_SECTIONS,               PRINT,       "wrap-sections",               BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_WRAP_ASP,                    PRINT,       "wrap-asp",                    BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_WRAP_JSTE,                   PRINT,       "wrap-jste",                   BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_WRAP_PHP,                    PRINT,       "wrap-php",                    BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_FIX_BACKSLASH,               MARKUP,      "fix-backslash",               BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_INDENT_ATTRIBUTES,           PRINT,       "indent-attributes",           BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_ASSUME_XML_PROCINS,          MARKUP,      "assume-xml-procins",          BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_ADD_XML_SPACE,               MARKUP,      "add-xml-space",               BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_ENCLOSE_TEXT,                MARKUP,      "enclose-text",                BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_ENCLOSE_BLOCK_TEXT,          MARKUP,      "enclose-block-text",          BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_KEEP_TIME,                   MISC,        "keep-time",                   BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_WORD_2000,                   MARKUP,      "word-2000",                   BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_VEMO_MARK,                   MISC,        "vemo-mark",                   BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_GNU_EMACS,                   MISC,        "gnu-emacs",                   BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_GNU_EMACS_FILE,              MISC,        "gnu-emacs-file",              STRING,  {0},  parseString,             nullptr},
    {OPT_LITERAL_ATTRIBUTES,          MARKUP,      "literal-attributes",          BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_SHOW_BODY_ONLY,              MARKUP,      "show-body-only",              BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_FIX_URI,                     MARKUP,      "fix-uri",                     BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_LOWER_LITERALS,              MARKUP,      "lower-literals",              BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_HIDE_COMMENTS,               MARKUP,      "hide-comments",               BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_INDENT_CDATA,                MARKUP,      "indent-cdata",                BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_FORCE_OUTPUT,                MISC,        "force-output",                BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_SHOW_ERRORS,                 DIAGNOSTICS, "show-errors",                 INTEGER, {6},  parseInteger,            nullptr},
    {OPT_ASCII_CHARS,                 ENCODING,    "ascii-chars",                 BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_JOIN_CLASSES,                MARKUP,      "join-classes",                BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_JOIN_STYLES,                 MARKUP,      "join-styles",                 BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_ESCAPE_CDATA,                MARKUP,      "escape-cdata",                BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_LANGUAGE,                    ENCODING,    "language",                    STRING,  {0},  parseName,               nullptr},
    {OPT_NCR,                         MARKUP,      "ncr",                         BOOLEAN, {1},  parseBoolean,            yesNoList},
    {OPT_OUTPUT_BOM,                  ENCODING,    "output-bom",                  INTEGER, {2},  parseAutoBoolean,        autoBoolList},
    {OPT_REPLACE_COLOR,               MARKUP,      "replace-color",               BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_CSS_PREFIX,                  MARKUP,      "css-prefix",                  STRING,  {0},  parseCssPrefix,          nullptr},
    {OPT_NEW_INLINE_TAGS,             MARKUP,      "new-inline-tags",             STRING,  {0},  parseTagList,            nullptr},
    {OPT_NEW_BLOCKLEVEL_TAGS,         MARKUP,      "new-blocklevel-tags",         STRING,  {0},  parseTagList,            nullptr},
    {OPT_NEW_EMPTY_TAGS,              MARKUP,      "new-empty-tags",              STRING,  {0},  parseTagList,            nullptr},
    {OPT_NEW_PRE_TAGS,                MARKUP,      "new-pre-tags",                STRING,  {0},  parseTagList,            nullptr},
    {OPT_ACCESSIBILITY_CHECK,         DIAGNOSTICS, "accessibility-check",         INTEGER, {0},  parseInteger,            accessLevelList},
    {OPT_VERTICAL_SPACE,              PRINT,       "vertical-space",              BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_PUNCTUATION_WRAP,            PRINT,       "punctuation-wrap",            BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_MERGE_DIVS,                  MARKUP,      "merge-divs",                  INTEGER, {2},  parseAutoBoolean,        autoBoolList},
    {OPT_DECORATE_INFERRED_UL,        MARKUP,      "decorate-inferred-ul",        BOOLEAN, {0},  parseBoolean,            yesNoList},
    {OPT_NONE, CATEGORY_NONE, nullptr, OPTTYPE_NONE, {0}, nullptr, nullptr},
};
// clang-format on

namespace {

// Counts the names before the closing null pointer, so yesNoList gives 2. A null list counts as 0.
// The pointer is tested before it is read, and constexpr lets the checks below use the function.
constexpr int pickListLength(PickList list) {
  int n = 0;
  while (list != nullptr && list[n] != nullptr) ++n;
  return n;
}

// Verifies at compile time what the lookups take for granted, returning false at the first row
// that breaks a rule. The terminator is judged by its own rule, since it has no name and no
// category.
constexpr bool tableIsConsistent() {
  // The bound is inclusive because the array has OPTION_COUNT + 1 rows, with the terminator at
  // index 84.
  for (int i = 0; i <= OPTION_COUNT; ++i) {
    const OptionDef& row = optionTable[i];
    // Keeps direct indexing by id correct. If two rows were swapped, optionById would return the
    // wrong option without any sign of trouble.
    if (row.id != i) return false;
    // The last row has to be empty. This returns from the function, so success is normally
    // reported here.
    if (i == OPTION_COUNT)
      return row.name == nullptr && row.type == OPTTYPE_NONE && row.category == CATEGORY_NONE;
    // optionByName compares each name below the terminator without a null test, so a missing name
    // has to be caught here. The category range is the one that optionCategoryName can translate.
    if (row.name == nullptr || row.category < CATEGORY_MARKUP || row.category > CATEGORY_MISC)
      return false;
    // A row without a pick list is free of the limits below. This covers numbers such as wrap,
    // with its default of 68.
    if (row.pickList != nullptr) {
      const int n = pickListLength(row.pickList);
      // pickIterNext stops after position 15, so a name further on could be in the list and yet
      // never be shown.
      if (n > PICK_LIST_LIMIT) return false;
      // The default of an enumerated option names one of its values.
      if (row.type != OPTTYPE_STRING &&
          (row.defaultValue.number < 0 || row.defaultValue.number >= n))
        return false;
    }
    // Compares the pointers, not the names, so a second list with the same words would fail. With
    // the range test above, this also limits a boolean's default to 0 or 1.
    if (row.type == OPTTYPE_BOOLEAN && row.pickList != yesNoList) return false;
    // An integer or boolean row gives its default as a number only and must leave the text pointer
    // null.
    if (row.type != OPTTYPE_STRING && row.defaultValue.text != nullptr) return false;
  }
  return true;
}

// The array is declared with this size, so leaving out a row doesn't change it. The rows after the
// gap move up instead and fail the id test in tableIsConsistent.
static_assert(std::size(optionTable) == OPTION_COUNT + 1);
static_assert(tableIsConsistent(), "option table rows out of order or malformed");
// Each encoding needs exactly one name, because encodingOption turns the stored position into an
// EncodingId with a plain cast.
static_assert(pickListLength(encodingList) == ENCODING_COUNT);
// Fixes the default by number, so a change in the table row has to be made here as well.
// input-encoding starts at 3 and not at 1, so the untouched defaults are not all the same
// encoding.
static_assert(optionTable[OPT_CHAR_ENCODING].defaultValue.number == 1);
static_assert(optionTable[OPT_INPUT_ENCODING].defaultValue.number == 3);
static_assert(optionTable[OPT_NEWLINE].defaultValue.number == PLATFORM_NEWLINE);
// A null parser is what makes optionIsReadOnly answer true, and these two rows depend on it.
static_assert(optionTable[OPT_UNKNOWN].parser == nullptr &&
              optionTable[OPT_DOCTYPE_MODE].parser == nullptr);

}  // namespace

// Accepts 0 to 83. OPT_UNKNOWN is a real row and gives the "unknown!" entry, whereas OPT_NONE, at
// 84, gives null although the array holds a row there. The result points into the constant table,
// and callers don't own it.
const OptionDef* optionById(int id) {
  if (id < 0 || id >= OPTION_COUNT) return nullptr;
  return &optionTable[id];
}

// Scans the rows in id order and returns the first whose name matches without regard to case, so
// "WRAP" finds wrap at index 2. A null or unknown name gives null.
const OptionDef* optionByName(const char* name) {
  if (name == nullptr) return nullptr;
  // Stops before the terminator, whose name is null and can't be compared.
  for (int i = 0; i < OPTION_COUNT; ++i) {
    if (strCompareNoCase(optionTable[i].name, name) == 0) return &optionTable[i];
  }
  return nullptr;
}

// This and the three accessors after it answer a null def with the values of the terminator row:
// OPT_NONE, a null name, OPTTYPE_NONE and CATEGORY_NONE.
int optionDefId(const OptionDef* def) {
  return def != nullptr ? def->id : OPT_NONE;
}
const char* optionDefName(const OptionDef* def) {
  return def != nullptr ? def->name : nullptr;
}
OptionType optionDefType(const OptionDef* def) {
  return def != nullptr ? def->type : OPTTYPE_NONE;
}
OptionCategory optionDefCategory(const OptionDef* def) {
  return def != nullptr ? def->category : CATEGORY_NONE;
}

// Returns null for a value outside the named range. The test has to come before the array is
// indexed, as the enum type alone doesn't keep a value in range.
const char* optionCategoryName(OptionCategory category) {
  if (category < CATEGORY_MARKUP || category > CATEGORY_MISC) return nullptr;
  return categoryNames[category];
}

// A null def counts as read-only, so a caller that tests this first also turns away an option that
// was not found.
bool optionIsReadOnly(const OptionDef* def) {
  return def == nullptr || def->parser == nullptr;
}

// Positions count from 1 so that 0 can mean that nothing is left. The result is 1 when there is a
// list, 0 when the option has none and -1 when def is null. Only a positive result is worth
// passing to pickIterNext.
int pickIterStart(const OptionDef* def) {
  if (def == nullptr) return -1;
  return def->pickList != nullptr ? 1 : 0;
}

// Returns the name at the position and sets the position for the next call. For yesNoList,
// position 1 gives "no" and becomes 2, then 2 gives "yes" and becomes 0. The position must come
// from pickIterStart or an earlier call for the same option, since the list's length is not
// checked here.
const char* pickIterNext(const OptionDef* def, int* position) {
  if (position == nullptr) return nullptr;
  const int pos = *position;
  // The range test comes before the list is read, so 0 and -1 end the walk without touching it.
  if (def == nullptr || def->pickList == nullptr || pos < 1 || pos > PICK_LIST_LIMIT ||
      def->pickList[pos - 1] == nullptr) {
    *position = 0;
    // The position has been set to 0 by now, so calling again after the end gives null again.
    return nullptr;
  }
  // The next line looks one entry ahead, so the position is already 0 when the last name is
  // returned and a loop can stop on it without another call. At position 15 the limit is tested
  // first, and the entry after it is not read.
  const char* name = def->pickList[pos - 1];
  *position = (pos < PICK_LIST_LIMIT && def->pickList[pos] != nullptr) ? pos + 1 : 0;
  return name;
}
}  // namespace vemo::engine
