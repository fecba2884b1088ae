// The option table, the value store, the derived options and the snapshot.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "config_support.h"
#include "dict/elements.h"

using namespace vemo::engine;

namespace {

using OptionsTest = ConfigTest;

// Checks the option table and the value store each document keeps for it, from defaults, lookups
// and setters to derived options, snapshots and the documentation of the rows. Values go in
// through the typed setters or optionParseNamed and are read back by id, and tag list options are
// also checked through lookupTag, since setting them declares tags. Derived options are right only
// after adjustOptions has run, and takeOptionSnapshot stores values that are already adjusted. The
// iterators keep their state in a position owned by the caller and return null at the end.
TEST_F(OptionsTest, ResetAllGivesTheTableDefaults) {
  // Changes a number and a string first, so that the reset has something to undo.
  optionSetInt(doc, OPT_WRAP, 5);
  optionSetString(doc, OPT_ALT_TEXT, "x");
  optionSetInt(doc, OPT_NEWLINE, NL_LF);
  optionResetAll(doc);
  const struct {
    OptionId id;
    int value;
  } defaults[] = {
      {OPT_WRAP, 68},
      {OPT_INDENT_SPACES, 2},
      {OPT_TAB_SIZE, 8},
      {OPT_SHOW_ERRORS, 6},
      {OPT_CHAR_ENCODING, ENC_ASCII},
      {OPT_INPUT_ENCODING, ENC_LATIN1},
      {OPT_OUTPUT_ENCODING, ENC_ASCII},
      {OPT_NEWLINE, NL_LF},  // the platform's line end
      {OPT_DOCTYPE_MODE, DOCTYPE_AUTO},
      {OPT_REPEATED_ATTRIBUTES, REPEATED_KEEP_LAST},
      {OPT_OUTPUT_BOM, AUTOBOOL_AUTO},
      {OPT_MERGE_DIVS, AUTOBOOL_AUTO},
      {OPT_INDENT, AUTOBOOL_NO},
      {OPT_MARKUP, 1},
      {OPT_QUOTE_NBSP, 1},
      {OPT_VEMO_MARK, 1},
      {OPT_WRITE_BACK, 0},
      {OPT_ACCESSIBILITY_CHECK, 0},
  };
  for (const auto& d : defaults) EXPECT_EQ(number(d.id), d.value) << optionById(d.id)->name;
  // String options default to null, not to an empty text, which keeps "never set" apart from "set
  // to nothing".
  for (int id = 0; id < OPTION_COUNT; ++id) {
    if (optionById(id)->type == OPTTYPE_STRING) {
      EXPECT_EQ(optionGetString(doc, OptionId(id)), nullptr) << optionById(id)->name;
    }
  }
}

TEST_F(OptionsTest, LookupByIdAndByName) {
  EXPECT_EQ(optionById(OPT_WRAP)->id, OPT_WRAP);
  EXPECT_EQ(optionById(OPT_NONE), nullptr);
  EXPECT_EQ(optionById(-1), nullptr);
  for (const char* name : {"wrap", "WRAP", "Wrap"}) {
    ASSERT_NE(optionByName(name), nullptr) << name;
    EXPECT_EQ(optionByName(name)->id, OPT_WRAP);
  }
  // Case is ignored but blanks are not: a trailing blank makes another name.
  EXPECT_EQ(optionByName("wrap "), nullptr);
  EXPECT_EQ(optionByName(nullptr), nullptr);
  EXPECT_EQ(optionByName("decorate-inferred-ul")->id, OPT_DECORATE_INFERRED_UL);

  // Each accessor takes a null row and answers with its own "no value": OPT_NONE, null or -1.
  EXPECT_EQ(optionDefId(nullptr), OPT_NONE);
  EXPECT_EQ(optionDefName(nullptr), nullptr);
  EXPECT_EQ(optionDefType(nullptr), -1);
  EXPECT_EQ(optionDefCategory(nullptr), -1);
  EXPECT_STREQ(optionCategoryName(optionDefCategory(optionById(OPT_SHOW_ERRORS))), "diagnostics");
  EXPECT_EQ(optionCategoryName(OptionCategory(5)), nullptr);
  EXPECT_EQ(optionDefType(optionById(OPT_ALT_TEXT)), OPTTYPE_STRING);
}

// Read-only means that text can't set the option. The mode in doctype-mode still changes, through
// optionSetInt or as a side effect of parsing doctype.
TEST_F(OptionsTest, OnlyTheTwoRowsWithoutParserAreReadOnly) {
  std::vector<int> readOnly;
  for (int id = 0; id < OPTION_COUNT; ++id) {
    if (optionIsReadOnly(optionById(id))) readOnly.push_back(id);
  }
  EXPECT_EQ(readOnly, (std::vector<int>{OPT_UNKNOWN, OPT_DOCTYPE_MODE}));
  EXPECT_TRUE(optionIsReadOnly(nullptr));
}

TEST_F(OptionsTest, IterationSkipsUnknownAndEndsAfterTheLastRow) {
  int position = optionIterStart(doc);
  std::vector<const OptionDef*> rows;
  while (const OptionDef* def = optionIterNext(doc, &position)) rows.push_back(def);
  // The unknown row is not counted. Adding an option changes this number and, if it goes at the
  // end, the last name below.
  ASSERT_EQ(rows.size(), 83u);
  EXPECT_STREQ(rows.front()->name, "indent-spaces");
  EXPECT_STREQ(rows.back()->name, "decorate-inferred-ul");
  EXPECT_EQ(position, 0);
  // 84 lies just past the 83 rows. A position outside the range yields nothing and is set to 0, so
  // a finished or damaged position stays finished instead of running off the table.
  for (int bad : {0, 84, -3}) {
    position = bad;
    EXPECT_EQ(optionIterNext(doc, &position), nullptr);
    EXPECT_EQ(position, 0);
  }
}

TEST_F(OptionsTest, PickListIteration) {
  const OptionDef* encoding = optionById(OPT_OUTPUT_ENCODING);
  int position = pickIterStart(encoding);
  // Positions in a pick list count from 1, which leaves 0 to mean the end.
  ASSERT_EQ(position, 1);
  std::string names;
  while (const char* name = pickIterNext(encoding, &position)) names += std::string(name) + " ";
  EXPECT_EQ(names,
            "raw ascii latin0 latin1 utf8 iso2022 mac win1252 ibm858 utf16le utf16be "
            "utf16 big5 shiftjis ");
  EXPECT_EQ(position, 0);

  // A row without a pick list starts at 0, the end position, while a null row gives -1.
  EXPECT_EQ(pickIterStart(optionById(OPT_WRAP)), 0);
  EXPECT_EQ(pickIterStart(nullptr), -1);
  // The list has 14 names, so 16 is beyond even the first position past the end.
  position = 16;
  EXPECT_EQ(pickIterNext(encoding, &position), nullptr);
  EXPECT_EQ(position, 0);
  // Positions count from 1 but the values from 0, so position 3 gives the label of value 2.
  position = 3;
  EXPECT_STREQ(pickIterNext(optionById(OPT_ACCESSIBILITY_CHECK), &position),
               "2 (Priority 2 Checks)");
}

TEST_F(OptionsTest, CurrentPickNameAndEncodingName) {
  EXPECT_STREQ(optionCurrentPickName(doc, OPT_NEWLINE), "LF");
  EXPECT_STREQ(optionCurrentPickName(doc, OPT_DOCTYPE_MODE), "auto");
  // A boolean has a pick list too, so 1 shows as "yes"; a plain number such as wrap has none and
  // gives null.
  EXPECT_STREQ(optionCurrentPickName(doc, OPT_MARKUP), "yes");
  EXPECT_STREQ(optionCurrentPickName(doc, OPT_REPEATED_ATTRIBUTES), "keep-last");
  EXPECT_EQ(optionCurrentPickName(doc, OPT_WRAP), nullptr);
  optionSetInt(doc, OPT_NEWLINE, 3);  // past the end of the list
  EXPECT_EQ(optionCurrentPickName(doc, OPT_NEWLINE), nullptr);
  optionSetInt(doc, OPT_NEWLINE, -1);
  EXPECT_EQ(optionCurrentPickName(doc, OPT_NEWLINE), nullptr);

  EXPECT_STREQ(optionEncodingName(doc, OPT_INPUT_ENCODING), "latin1");
  // 14 is the first id without an encoding. Here the answer is the text "unknown", where
  // optionCurrentPickName would give null.
  optionSetInt(doc, OPT_INPUT_ENCODING, 14);
  EXPECT_STREQ(optionEncodingName(doc, OPT_INPUT_ENCODING), "unknown");
}

TEST_F(OptionsTest, SettersRefuseIdentifiersOutsideTheTable) {
  EXPECT_FALSE(optionSetInt(doc, OPT_NONE, 1));
  EXPECT_FALSE(optionSetString(doc, OPT_NONE, "x"));
  EXPECT_FALSE(optionResetToDefault(doc, OPT_NONE));
  // The unknown row is in the table, yet it is refused like an id outside it.
  EXPECT_FALSE(optionResetToDefault(doc, OPT_UNKNOWN));
  // The text parser refuses "-5", but the setter stores any int, so callers must check ranges
  // themselves.
  EXPECT_TRUE(optionSetInt(doc, OPT_WRAP, -5));  // no range check
  EXPECT_EQ(number(OPT_WRAP), -5);
  EXPECT_TRUE(optionResetToDefault(doc, OPT_WRAP));
  EXPECT_EQ(number(OPT_WRAP), 68);
  EXPECT_FALSE(optionSetInt(nullptr, OPT_WRAP, 1));
  EXPECT_EQ(optionGetInt(nullptr, OPT_WRAP), 0);
  EXPECT_FALSE(optionGetBool(doc, OPT_NONE));
  // A text stored in a number cell would never be freed (a leak under the
  // sanitizers), so only String options take one.
  EXPECT_FALSE(optionSetString(doc, OPT_WRAP, "72"));
  EXPECT_FALSE(optionSetString(doc, OPT_MARKUP, "no"));
  // Reading a number option as text gives null; the 68 in its cell must not be taken for a
  // pointer.
  EXPECT_EQ(optionGetString(doc, OPT_WRAP), nullptr);
  EXPECT_EQ(number(OPT_WRAP), 68);
}

TEST_F(OptionsTest, StringValuesAreCopiedAndReplacedSafely) {
  // A writable array, so the source can change after the call. If the store kept the pointer, the
  // value would read "Xlpha".
  char buffer[] = "alpha";
  ASSERT_TRUE(optionSetString(doc, OPT_ALT_TEXT, buffer));
  buffer[0] = 'X';
  EXPECT_EQ(text(OPT_ALT_TEXT), "alpha");
  // Setting a value to itself must not read the freed old copy.
  ASSERT_TRUE(optionSetString(doc, OPT_ALT_TEXT, optionGetString(doc, OPT_ALT_TEXT)));
  EXPECT_EQ(text(OPT_ALT_TEXT), "alpha");
  ASSERT_TRUE(optionSetString(doc, OPT_ALT_TEXT, nullptr));
  EXPECT_EQ(optionGetString(doc, OPT_ALT_TEXT), nullptr);
  optionSetString(doc, OPT_CSS_PREFIX, "p-");
  EXPECT_TRUE(optionResetToDefault(doc, OPT_CSS_PREFIX));
  EXPECT_EQ(optionGetString(doc, OPT_CSS_PREFIX), nullptr);
}

// Resetting one list removes only the tags that list declared: foo goes, while bar from
// new-pre-tags stays until everything is reset.
TEST_F(OptionsTest, ResettingATagListForgetsItsDeclaredTags) {
  ASSERT_EQ(optionParseNamed(doc, "new-inline-tags", "foo"), 1);
  ASSERT_EQ(optionParseNamed(doc, "new-pre-tags", "bar"), 1);
  ASSERT_NE(lookupTag(doc, "foo"), nullptr);
  EXPECT_TRUE(optionResetToDefault(doc, OPT_NEW_INLINE_TAGS));
  EXPECT_EQ(lookupTag(doc, "foo"), nullptr);
  EXPECT_NE(lookupTag(doc, "bar"), nullptr);
  optionResetAll(doc);
  EXPECT_EQ(lookupTag(doc, "bar"), nullptr);
  EXPECT_EQ(optionGetString(doc, OPT_NEW_PRE_TAGS), nullptr);
}

TEST_F(OptionsTest, DeclaredTagIterationFollowsTheOptionsKind) {
  ASSERT_EQ(optionParseNamed(doc, "new-inline-tags", "i1 i2"), 1);
  ASSERT_EQ(optionParseNamed(doc, "new-blocklevel-tags", "b1"), 1);
  auto names = [&](OptionId id) {
    std::vector<std::string> out;
    // The start does not depend on an option; the id given to each following call selects the kind
    // of tag.
    const ElementDef* position = declaredTagIterStart(doc);
    while (const char* name = declaredTagIterNext(doc, id, &position)) out.push_back(name);
    return out;
  };
  std::vector<std::string> inl = names(OPT_NEW_INLINE_TAGS);
  // Sorted because this test does not fix the order in which declared tags come back.
  std::sort(inl.begin(), inl.end());
  EXPECT_EQ(inl, (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(names(OPT_NEW_BLOCKLEVEL_TAGS), (std::vector<std::string>{"b1"}));
  EXPECT_TRUE(names(OPT_NEW_EMPTY_TAGS).empty());
  // An option that is not a tag list matches no declared tag.
  EXPECT_TRUE(names(OPT_WRAP).empty());
}

// adjustOptions: each case sets some options and checks the derived ones.
struct Setting {
  OptionId id;
  int value;
};
// Only the options named in expect are checked, so a case that wants an option left alone must
// list it there with its unchanged value.
struct AdjustCase {
  const char* what;
  std::vector<Setting> set;
  std::vector<Setting> expect;
};

// For XML output the encoding decides what is added: latin1 needs the declaration, utf16 gets a
// byte-order mark, utf8 neither. XHTML output also forces lower-case names, end tags and quoted
// ampersands. XML input overrides XHTML output, and those XHTML rules must then not apply, which
// is why upper-case tags survive in that case.
TEST_F(OptionsTest, AdjustDerivesDependentOptions) {
  const AdjustCase cases[] = {
      {"enclose-block-text implies enclose-text",
       {{OPT_ENCLOSE_BLOCK_TEXT, 1}},
       {{OPT_ENCLOSE_TEXT, 1}}},
      {"indent no keeps the user's indent-spaces",
       {{OPT_INDENT, 0}, {OPT_INDENT_SPACES, 4}},
       {{OPT_INDENT_SPACES, 4}}},
      {"indent auto keeps indent-spaces", {{OPT_INDENT, 2}}, {{OPT_INDENT_SPACES, 2}}},
      {"wrap 0 means no wrapping", {{OPT_WRAP, 0}}, {{OPT_WRAP, 2147483647}}},
      {"xhtml output in latin1 needs the declaration",
       {{OPT_OUTPUT_XHTML, 1},
        {OPT_OUTPUT_ENCODING, ENC_LATIN1},
        {OPT_HIDE_ENDTAGS, 1},
        {OPT_QUOTE_AMPERSAND, 0},
        {OPT_UPPERCASE_TAGS, 1},
        {OPT_UPPERCASE_ATTRIBUTES, 1}},
       {{OPT_OUTPUT_XML, 1},
        {OPT_ADD_XML_DECL, 1},
        {OPT_HIDE_ENDTAGS, 0},
        {OPT_QUOTE_AMPERSAND, 1},
        {OPT_UPPERCASE_TAGS, 0},
        {OPT_UPPERCASE_ATTRIBUTES, 0},
        {OPT_OUTPUT_BOM, AUTOBOOL_AUTO}}},
      {"xhtml output in utf16 gets a byte-order mark instead",
       {{OPT_OUTPUT_XHTML, 1}, {OPT_OUTPUT_ENCODING, ENC_UTF16}},
       {{OPT_OUTPUT_XML, 1}, {OPT_ADD_XML_DECL, 0}, {OPT_OUTPUT_BOM, AUTOBOOL_YES}}},
      {"xml output in utf8 needs nothing",
       {{OPT_OUTPUT_XML, 1}, {OPT_OUTPUT_ENCODING, ENC_UTF8}, {OPT_OUTPUT_BOM, AUTOBOOL_NO}},
       {{OPT_ADD_XML_DECL, 0}, {OPT_OUTPUT_BOM, AUTOBOOL_NO}}},
      {"xml input turns xhtml output off",
       {{OPT_INPUT_XML, 1}, {OPT_OUTPUT_XHTML, 1}, {OPT_UPPERCASE_TAGS, 1}},
       {{OPT_OUTPUT_XHTML, 0},
        {OPT_OUTPUT_XML, 1},
        {OPT_ASSUME_XML_PROCINS, 1},
        {OPT_UPPERCASE_TAGS, 1}}},
      {"html output is left alone",
       {{OPT_UPPERCASE_TAGS, 1}, {OPT_HIDE_ENDTAGS, 1}},
       {{OPT_UPPERCASE_TAGS, 1}, {OPT_HIDE_ENDTAGS, 1}, {OPT_OUTPUT_XML, 0}}},
  };
  for (const AdjustCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one document, and adjusting overwrites options, so leftovers of one case
    // would change what the next one derives.
    optionResetAll(doc);
    // All settings are stored before the single adjustOptions call, so their order within a case
    // does not matter.
    for (const Setting& s : c.set) optionSetInt(doc, s.id, s.value);
    adjustOptions(doc);
    for (const Setting& e : c.expect) {
      EXPECT_EQ(number(e.id), e.value) << c.what << ": " << optionById(e.id)->name;
    }
  }
}

TEST_F(OptionsTest, AdjustDeclaresTheWordParagraphTag) {
  // The tag must be absent at first, or finding it later would not show that adjusting declared
  // it.
  EXPECT_EQ(lookupTag(doc, "o:p"), nullptr);
  optionSetBool(doc, OPT_WORD_2000, true);
  adjustOptions(doc);
  const ElementDef* def = lookupTag(doc, "o:p");
  ASSERT_NE(def, nullptr);
  EXPECT_TRUE(def->model & MODEL_INLINE);
}

TEST_F(OptionsTest, RestoreUndoesChangesMadeAfterTheSnapshot) {
  optionSetString(doc, OPT_ALT_TEXT, "before");
  // Wrap 0 is chosen because adjusting turns it into 2147483647, which shows whether the snapshot
  // was taken before or after that step.
  optionSetInt(doc, OPT_WRAP, 0);
  optionSetInt(doc, OPT_INDENT, AUTOBOOL_NO);
  takeOptionSnapshot(doc);
  // The snapshot holds the adjusted values.
  EXPECT_EQ(number(OPT_WRAP), 2147483647);
  EXPECT_EQ(number(OPT_INDENT_SPACES), 2);

  optionSetString(doc, OPT_ALT_TEXT, "during");
  optionSetInt(doc, OPT_INPUT_ENCODING, ENC_UTF8);
  optionSetBool(doc, OPT_OUTPUT_XHTML, true);
  restoreOptionSnapshot(doc);
  EXPECT_EQ(text(OPT_ALT_TEXT), "before");
  EXPECT_EQ(number(OPT_INPUT_ENCODING), ENC_LATIN1);
  EXPECT_EQ(number(OPT_OUTPUT_XHTML), 0);
  EXPECT_EQ(number(OPT_WRAP), 2147483647);

  // Value and snapshot own separate copies: changing one leaves the other.
  optionSetString(doc, OPT_ALT_TEXT, "after");
  // Restoring does not use the snapshot up, so it can be restored again.
  restoreOptionSnapshot(doc);
  EXPECT_EQ(text(OPT_ALT_TEXT), "before");
  // A second snapshot replaces the first one's strings.
  optionSetString(doc, OPT_ALT_TEXT, "second");
  takeOptionSnapshot(doc);
  // Cleared before restoring, so that "second" can only come from the new snapshot.
  optionSetString(doc, OPT_ALT_TEXT, nullptr);
  restoreOptionSnapshot(doc);
  EXPECT_EQ(text(OPT_ALT_TEXT), "second");
}

// A tag list is more than its text: restoring must also drop the tags declared since the snapshot
// and declare the saved ones again. The saved "foo,bar" comes back as text and as two tags, while
// baz and qux disappear.
TEST_F(OptionsTest, RestoreDeclaresTheTagListsAgain) {
  ASSERT_EQ(optionParseNamed(doc, "new-inline-tags", "foo,bar"), 1);
  takeOptionSnapshot(doc);
  ASSERT_EQ(optionParseNamed(doc, "new-inline-tags", "baz"), 1);
  ASSERT_EQ(optionParseNamed(doc, "new-empty-tags", "qux"), 1);
  restoreOptionSnapshot(doc);
  EXPECT_EQ(text(OPT_NEW_INLINE_TAGS), "foo, bar");
  EXPECT_EQ(optionGetString(doc, OPT_NEW_EMPTY_TAGS), nullptr);
  EXPECT_NE(lookupTag(doc, "foo"), nullptr);
  EXPECT_NE(lookupTag(doc, "bar"), nullptr);
  EXPECT_EQ(lookupTag(doc, "baz"), nullptr);
  EXPECT_EQ(lookupTag(doc, "qux"), nullptr);
  // Declaring the saved tags again must not add messages to the user's output.
  EXPECT_EQ(takeMessages(), "");
}

TEST_F(OptionsTest, DocumentationTable) {
  for (int id = 0; id < OPTION_COUNT; ++id) {
    const bool undocumented = id == OPT_UNKNOWN || id == OPT_DOCTYPE_MODE;
    // Compares two truth values, so it fails both for a documented row that loses its text and for
    // one of the two exceptions that gains one.
    EXPECT_EQ(optionDescription(optionById(id)) == nullptr, undocumented) << optionById(id)->name;
    EXPECT_EQ(optionDocLookup(id) == nullptr, undocumented);
  }
  EXPECT_EQ(optionDocLookup(OPT_NONE), nullptr);
  EXPECT_EQ(optionDescription(nullptr), nullptr);

  // The texts are compared exactly, down to the closing blank and the double blank for
  // slide-style, so an edit to a quoted description must be repeated here.
  const struct {
    OptionId id;
    const char* text;
  } quoted[] = {
      {OPT_WRAP,
       "This option specifies the right margin Vemo uses for line wrapping. Vemo tries to wrap "
       "lines so that they do not exceed this length. Set wrap to zero if you want to disable "
       "line wrapping. "},
      {OPT_SHOW_ERRORS,
       "This option specifies the number Vemo uses to determine if further errors should be "
       "shown. If set to 0, then no errors are shown. "},
      {OPT_GNU_EMACS_FILE, "Used internally. "},
      {OPT_SPLIT, "Currently not used. Vemo Classic only. "},
      {OPT_SLIDE_STYLE, "Currently not used.  Vemo Classic only. "},
      {OPT_LANGUAGE,
       "Currently not used, but this option specifies the language Vemo uses (for instance "
       "\"en\"). "},
      {OPT_NEWLINE,
       "The default is appropriate to the current platform: CRLF on PC-DOS, MS-Windows and "
       "OS/2, CR on Classic Mac OS, and LF everywhere else (Unix and Linux). "},
  };
  for (const auto& q : quoted) {
    EXPECT_STREQ(optionDescription(optionById(q.id)), q.text) << optionById(q.id)->name;
  }
  // Descriptions go into XML unescaped, so no raw markup characters.
  for (int id = 1; id < OPTION_COUNT; ++id) {
    const char* d = optionDescription(optionById(id));
    // The undocumented doctype-mode row has no text to scan.
    if (d == nullptr) continue;
    for (const char* p = d; *p != '\0'; ++p) {
      EXPECT_NE(*p, '<') << optionById(id)->name;
      EXPECT_NE(*p, '>') << optionById(id)->name;
      if (*p == '&') {
        EXPECT_NE(std::strchr(p, ';'), nullptr) << optionById(id)->name;
      }
    }
  }
}

TEST_F(OptionsTest, SeeAlsoLists) {
  // The position points into the row's list and each call moves it on. It is null for
  // doctype-mode, which the counting loop below also visits, so optionSeeAlsoNext must accept a
  // null position and end at once.
  auto seeAlso = [](OptionId id) {
    std::vector<std::string> out;
    const OptionId* position = optionSeeAlsoStart(optionById(id));
    while (const OptionDef* def = optionSeeAlsoNext(&position)) out.push_back(def->name);
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(seeAlso(OPT_CHAR_ENCODING), (V{"input-encoding", "output-encoding"}));
  EXPECT_EQ(seeAlso(OPT_NEW_PRE_TAGS),
            (V{"new-blocklevel-tags", "new-empty-tags", "new-inline-tags"}));
  EXPECT_EQ(seeAlso(OPT_ERROR_FILE), (V{"output-file"}));
  EXPECT_EQ(seeAlso(OPT_NUMERIC_ENTITIES), (V{"doctype"}));
  EXPECT_TRUE(seeAlso(OPT_WRAP).empty());
  EXPECT_EQ(optionSeeAlsoStart(optionById(OPT_DOCTYPE_MODE)), nullptr);
  // Counts the rows that have a list, each adding 0 or 1, so a list gained or lost on a row not
  // checked above still shows up.
  int withList = 0;
  for (int id = 1; id < OPTION_COUNT; ++id) withList += !seeAlso(OptionId(id)).empty();
  EXPECT_EQ(withList, 20);
}

}  // namespace
