#pragma once
// Option values of a Document and their snapshot. Readers use the accessors;
// the cells are laid out here only because the Document embeds the store.

#include "config/option_ids.h"

struct Document;
struct CharReader;

// One value cell: a number for Integer and Boolean options, a string for
// String options. A string is owned unless it is the row's default pointer.
struct OptionValue {
  int number = 0;
  const char* text = nullptr;
};

struct OptionStore {
  OptionValue values[OPTION_COUNT + 1];
  OptionValue snapshot[OPTION_COUNT + 1];
  int lookahead = 0;               // configuration reader's current character
  CharReader* configReader = nullptr;
};

int optionGetInt(const Document* doc, OptionId id);
bool optionGetBool(const Document* doc, OptionId id);
const char* optionGetString(const Document* doc, OptionId id);
bool optionSetInt(Document* doc, OptionId id, int number);
bool optionSetBool(Document* doc, OptionId id, bool flag);
bool optionSetString(Document* doc, OptionId id, const char* text);
