#pragma once
// Option values of a Document and their snapshot. Readers use the accessors;
// the cells are laid out here only because the Document embeds the store.
//
// The option table itself is fixed, read-only data shared by every Document;
// each Document keeps only the current values and the snapshot that undoes
// per-document changes when the document is saved.

#include "config/option_ids.h"
#include "io/encodings.h"

namespace vemo::engine {

struct Document;
struct CharReader;
struct ElementDef;

// One value cell: a number for Integer and Boolean options, a string for
// String options. A string is owned unless it is the row's default pointer.
struct OptionValue {
  int number = 0;
  const char* text = nullptr;
};

struct OptionStore {
  OptionValue values[OPTION_COUNT + 1];
  OptionValue snapshot[OPTION_COUNT + 1];
  // Whether a value was chosen (set through the option interface, a switch,
  // a configuration file or a two-dash pair) rather than left at its default
  // or derived; kept and restored with the values.
  bool chosen[OPTION_COUNT + 1] = {};
  bool chosenSnapshot[OPTION_COUNT + 1] = {};
  bool snapshotPending = false;  // taken at a parse and not yet restored
  int lookahead = 0;             // configuration reader's current character
  CharReader* configReader = nullptr;
};

enum OptionCategory : int {
  CATEGORY_NONE = -1,  // the terminator row; no option
  CATEGORY_MARKUP = 0,
  CATEGORY_DIAGNOSTICS = 1,
  CATEGORY_PRINT = 2,
  CATEGORY_ENCODING = 3,
  CATEGORY_MISC = 4,
};

// Integer also covers enumerated and auto-boolean options.
enum OptionType : int {
  OPTTYPE_NONE = -1,  // the terminator row; no option
  OPTTYPE_STRING = 0,
  OPTTYPE_INTEGER = 1,
  OPTTYPE_BOOLEAN = 2,
};

// Auto-boolean values (indent, output-bom, merge-divs).
enum AutoBool : int { AUTOBOOL_NO = 0, AUTOBOOL_YES = 1, AUTOBOOL_AUTO = 2 };

// doctype-mode values: DoctypeMode, DOCTYPE_* (lexer/version.h).

// repeated-attributes values.
enum RepeatedAttrMode : int { REPEATED_KEEP_FIRST = 0, REPEATED_KEEP_LAST = 1 };

// Names of an enumerated option's values in value order, ended by null.
using PickList = const char* const*;

struct OptionDef;

// Parses the value that starts at the store's lookahead character and stores
// it; false when the value is refused (the parser reports its own message).
using OptionParser = bool (*)(Document* doc, const OptionDef* def);

struct OptionDef {
  OptionId id;
  OptionCategory category;
  const char* name;
  OptionType type;
  OptionValue defaultValue;
  OptionParser parser;
  PickList pickList;
};

// One row of the documentation table; seeAlso ends with OPT_UNKNOWN.
struct OptionDoc {
  OptionId id;
  const char* description;
  const OptionId* seeAlso;
};

// The table, one row per option plus the terminator row (id OPT_NONE).
extern const OptionDef optionTable[OPTION_COUNT + 1];

// Table access (no Document needed).
const OptionDef* optionById(int id);  // none from OPTION_COUNT on
const OptionDef* optionByName(const char* name);
int optionDefId(const OptionDef* def);  // OPT_NONE for none
const char* optionDefName(const OptionDef* def);
OptionType optionDefType(const OptionDef* def);           // OPTTYPE_NONE for none
OptionCategory optionDefCategory(const OptionDef* def);   // CATEGORY_NONE for none
const char* optionCategoryName(OptionCategory category);  // null for CATEGORY_NONE
bool optionIsReadOnly(const OptionDef* def);
int pickIterStart(const OptionDef* def);
const char* pickIterNext(const OptionDef* def, int* position);
const OptionDoc* optionDocLookup(int id);
const char* optionDescription(const OptionDef* def);
const OptionId* optionSeeAlsoStart(const OptionDef* def);
const OptionDef* optionSeeAlsoNext(const OptionId** position);

// Value access.
OptionValue optionGet(const Document* doc, OptionId id);
// Read per character and token, so defined inline (config/option_get.h);
// 0 or false for no document and for an id outside the table.
inline int optionGetInt(const Document* doc, OptionId id);
inline bool optionGetBool(const Document* doc, OptionId id);
inline EncodingId encodingOption(const Document* doc, OptionId id);  // an encoding option
const char* optionGetString(const Document* doc, OptionId id);
bool optionSetInt(Document* doc, OptionId id, int number);
bool optionSetBool(Document* doc, OptionId id, bool flag);
bool optionSetString(Document* doc, OptionId id, const char* text);
bool optionResetToDefault(Document* doc, OptionId id);
void optionResetAll(Document* doc);
const char* optionCurrentPickName(const Document* doc, OptionId id);
const char* optionEncodingName(const Document* doc, OptionId id);

// Iteration for the listings: every row but unknown!, in id order.
int optionIterStart(const Document* doc);
const OptionDef* optionIterNext(const Document* doc, int* position);

// Declared tags of the kind that belongs to a tag-list option.
const ElementDef* declaredTagIterStart(Document* doc);
const char* declaredTagIterNext(Document* doc, OptionId id, const ElementDef** position);

// Derived options, and the per-document undo of option changes.
void adjustOptions(Document* doc);
void takeOptionSnapshot(Document* doc);
void restoreOptionSnapshot(Document* doc);
// True between the snapshot of a parse and its restore: the document's own
// option changes are still in force.
bool optionSnapshotPending(const Document* doc);

// Whether the option's value was chosen rather than left at its default.
bool optionIsChosen(const Document* doc, OptionId id);

// The declared-tag kind that a tag-list option declares; 0 for other options.
int tagKindForOption(int id);

// The inline getters need the whole Document.
}  // namespace vemo::engine
#include "engine/document.h"
namespace vemo::engine {}  // namespace vemo::engine
