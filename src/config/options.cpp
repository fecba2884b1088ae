// The per-document option values: reading, setting, resetting, the derived
// options and the snapshot that undoes per-document changes.

#include "config/options.h"

#include <algorithm>
#include <iterator>

#include "config/config_file.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "io/stream.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

constexpr int NO_WRAPPING = 2147483647;

bool validId(int id) {
  return id >= 0 && id < OPTION_COUNT;
}

// A String value is owned unless it is none or the row's own default pointer,
// which is never copied and must never be freed.
bool isOwnedString(const OptionDef& def, const OptionValue& cell) {
  return def.type == OPTTYPE_STRING && cell.text != nullptr && cell.text != def.defaultValue.text;
}

void releaseOwned(const OptionDef& def, OptionValue& cell) {
  if (isOwnedString(def, cell)) memFree(const_cast<char*>(cell.text));
  cell.text = nullptr;
}

// Copies a cell, duplicating an owned string so that the copy owns its own.
OptionValue copyCell(const OptionDef& def, const OptionValue& cell) {
  OptionValue copy = cell;
  if (isOwnedString(def, cell)) copy.text = strDuplicate(cell.text);
  return copy;
}

}  // namespace

int tagKindForOption(int id) {
  switch (id) {
    case OPT_NEW_INLINE_TAGS:
      return TAGKIND_INLINE;
    case OPT_NEW_BLOCKLEVEL_TAGS:
      return TAGKIND_BLOCK;
    case OPT_NEW_EMPTY_TAGS:
      return TAGKIND_EMPTY;
    case OPT_NEW_PRE_TAGS:
      return TAGKIND_PRE;
    default:
      return 0;
  }
}

OptionValue optionGet(const Document* doc, OptionId id) {
  if (doc == nullptr || !validId(id)) return OptionValue{};
  return doc->options.values[id];
}

const char* optionGetString(const Document* doc, OptionId id) {
  return optionGet(doc, id).text;
}

bool optionSetInt(Document* doc, OptionId id, int number) {
  if (doc == nullptr || !validId(id)) return false;
  doc->options.values[id].number = number;
  doc->options.chosen[id] = true;
  return true;
}

bool optionSetBool(Document* doc, OptionId id, bool flag) {
  return optionSetInt(doc, id, flag ? 1 : 0);
}

bool optionSetString(Document* doc, OptionId id, const char* text) {
  if (doc == nullptr || !validId(id)) return false;
  // Only String cells own their text: a copy stored in any other cell would
  // never be freed.
  if (optionTable[id].type != OPTTYPE_STRING) return false;
  // Copy before freeing: the new text may be the current value itself.
  char* copy = strDuplicate(text);
  OptionValue& cell = doc->options.values[id];
  releaseOwned(optionTable[id], cell);
  cell.text = copy;
  doc->options.chosen[id] = true;
  return true;
}

bool optionResetToDefault(Document* doc, OptionId id) {
  if (doc == nullptr || id <= OPT_UNKNOWN || id >= OPTION_COUNT) return false;
  const OptionDef& def = optionTable[id];
  OptionValue& cell = doc->options.values[id];
  releaseOwned(def, cell);
  cell = def.defaultValue;
  doc->options.chosen[id] = false;
  // A tag list back at none must not leave its tags declared.
  if (const int kind = tagKindForOption(id); kind != 0) removeDeclaredTags(doc, kind);
  return true;
}

void optionResetAll(Document* doc) {
  if (doc == nullptr) return;
  for (int id = 0; id < OPTION_COUNT; ++id) {
    const OptionDef& def = optionTable[id];
    OptionValue& cell = doc->options.values[id];
    releaseOwned(def, cell);
    cell = def.defaultValue;
    doc->options.chosen[id] = false;
  }
  removeDeclaredTags(doc, 0);
}

bool optionIsChosen(const Document* doc, OptionId id) {
  return doc != nullptr && validId(id) && doc->options.chosen[id];
}

bool optionSnapshotPending(const Document* doc) {
  return doc != nullptr && doc->options.snapshotPending;
}

const char* optionCurrentPickName(const Document* doc, OptionId id) {
  const OptionDef* def = optionById(id);
  if (def == nullptr || def->pickList == nullptr || def->type == OPTTYPE_STRING) return nullptr;
  const int value = optionGetInt(doc, id);
  if (value < 0) return nullptr;
  for (int i = 0; def->pickList[i] != nullptr; ++i) {
    if (i == value) return def->pickList[i];
  }
  return nullptr;
}

const char* optionEncodingName(const Document* doc, OptionId id) {
  const char* name = encodingOptionName(encodingOption(doc, id));
  return name != nullptr ? name : "unknown";
}

int optionIterStart(const Document*) {
  return 1;
}

const OptionDef* optionIterNext(const Document*, int* position) {
  if (position == nullptr) return nullptr;
  const int pos = *position;
  if (pos < 1 || pos >= OPTION_COUNT) {
    *position = 0;
    return nullptr;
  }
  *position = pos + 1 < OPTION_COUNT ? pos + 1 : 0;
  return &optionTable[pos];
}

const ElementDef* declaredTagIterStart(Document* doc) {
  if (doc == nullptr) return nullptr;
  return firstDeclaredTag(doc);
}

const char* declaredTagIterNext(Document* doc, OptionId id, const ElementDef** position) {
  const int kind = tagKindForOption(id);
  if (doc == nullptr || position == nullptr || kind == 0) return nullptr;
  return declaredTagAfter(doc, kind, position);
}

void adjustOptions(Document* doc) {
  if (doc == nullptr) return;
  // What the user set stays marked as set; a value derived here is not a
  // choice of its own.
  bool chosen[OPTION_COUNT + 1];
  std::copy(std::begin(doc->options.chosen), std::end(doc->options.chosen), chosen);
  if (optionGetBool(doc, OPT_ENCLOSE_BLOCK_TEXT)) optionSetBool(doc, OPT_ENCLOSE_TEXT, true);
  // indent-spaces keeps the user's value while indenting is off: the printer
  // indents by nothing then, and the value is there again when indenting is
  // turned on later.
  if (optionGetInt(doc, OPT_WRAP) == 0) optionSetInt(doc, OPT_WRAP, NO_WRAPPING);
  if (optionGetBool(doc, OPT_WORD_2000)) declareTag(doc, TAGKIND_INLINE, "o:p");
  if (optionGetBool(doc, OPT_INPUT_XML)) optionSetBool(doc, OPT_OUTPUT_XHTML, false);
  if (optionGetBool(doc, OPT_OUTPUT_XHTML)) {
    optionSetBool(doc, OPT_OUTPUT_XML, true);
    optionSetBool(doc, OPT_UPPERCASE_TAGS, false);
    optionSetBool(doc, OPT_UPPERCASE_ATTRIBUTES, false);
  }
  if (optionGetBool(doc, OPT_INPUT_XML)) {
    optionSetBool(doc, OPT_OUTPUT_XML, true);
    optionSetBool(doc, OPT_ASSUME_XML_PROCINS, true);
  }
  if (optionGetBool(doc, OPT_OUTPUT_XML)) {
    const EncodingId encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
    const EncodingDef* row = isEncodingId(encoding) ? &encodingTable[encoding] : nullptr;
    const bool utf16 = row && row->family == FAMILY_UTF16;
    // XML readers assume UTF-8 or UTF-16 unless the declaration names the encoding.
    if (!row || !row->xmlReadsUndeclared) optionSetBool(doc, OPT_ADD_XML_DECL, true);
    if (utf16) optionSetInt(doc, OPT_OUTPUT_BOM, AUTOBOOL_YES);
    optionSetBool(doc, OPT_QUOTE_AMPERSAND, true);
    optionSetBool(doc, OPT_HIDE_ENDTAGS, false);
  }
  std::copy(std::begin(chosen), std::end(chosen), doc->options.chosen);
}

void takeOptionSnapshot(Document* doc) {
  if (doc == nullptr) return;
  adjustOptions(doc);
  OptionStore& store = doc->options;
  for (int id = 0; id < OPTION_COUNT; ++id) {
    const OptionDef& def = optionTable[id];
    releaseOwned(def, store.snapshot[id]);
    store.snapshot[id] = copyCell(def, store.values[id]);
    store.chosenSnapshot[id] = store.chosen[id];
  }
  store.snapshotPending = true;
}

void restoreOptionSnapshot(Document* doc) {
  if (doc == nullptr) return;
  OptionStore& store = doc->options;
  for (int id = 0; id < OPTION_COUNT; ++id) {
    const OptionDef& def = optionTable[id];
    releaseOwned(def, store.values[id]);
    store.values[id] = copyCell(def, store.snapshot[id]);
  }
  store.snapshotPending = false;
  removeDeclaredTags(doc, 0);
  // Declared tags are not part of the snapshot: declare them again from the
  // restored lists. The parser clears the value first, hence the copy.
  constexpr OptionId tagLists[] = {OPT_NEW_INLINE_TAGS, OPT_NEW_BLOCKLEVEL_TAGS, OPT_NEW_EMPTY_TAGS,
                                   OPT_NEW_PRE_TAGS};
  for (OptionId id : tagLists) {
    const char* text = store.values[id].text;
    if (text == nullptr) continue;
    char* copy = strDuplicate(text);
    optionParseValue(doc, id, copy);
    memFree(copy);
  }
  std::copy(std::begin(store.chosenSnapshot), std::end(store.chosenSnapshot), store.chosen);
}
}  // namespace vemo::engine
