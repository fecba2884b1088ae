// Option values parsed from text, as after "--name value" on the command line.

#include <string>
#include <vector>

#include "config_support.h"
#include "dict/elements.h"

using namespace vemo::engine;

namespace {

using ParseTest = ConfigTest;

// Parses option values from text, mostly through optionParseNamed, and checks the result, the
// value then stored and the message left behind. badValue builds the message for a refused value,
// which failing cases expect and successful ones must not produce. A refused number or word keeps
// the old value, whereas a tag list without names loses its old value and gives no message. The
// NumberCase, EncodingCase and StringCase rows run on one document, which is reset before each
// row.
const std::string badValue(const char* name) {
  return std::string("Config: missing or malformed argument for option: ") + name + "\n";
}

struct NumberCase {
  const char* name;
  const char* text;
  int result;
  int value;  // expected value afterwards (the old value on failure)
};

// Yes and no values are told by their start, in either case and after blanks, so "nope" is no;
// "auto" works only where the option has that state, so quiet refuses it. Words such as those for
// newline must match whole: "crlf2" and "keep" fail. A number is read up to the first character
// that is not a digit, so "72abc" gives 72, while "-5" has no leading digit and fails. 4294967298
// is 2 to the 32nd plus 2, which leaves 2.
TEST_F(ParseTest, NumbersBooleansAndEnumerations) {
  const NumberCase cases[] = {
      {"indent", "auto", 1, AUTOBOOL_AUTO},
      {"indent", "Yes", 1, AUTOBOOL_YES},
      {"indent", "maybe", 0, AUTOBOOL_NO},
      {"output-bom", "n", 1, AUTOBOOL_NO},
      {"merge-divs", "  A", 1, AUTOBOOL_AUTO},
      {"markup", "nope", 1, 0},
      {"markup", "True", 1, 1},
      {"quiet", "0", 1, 0},
      {"quiet", "", 0, 0},
      {"quiet", "auto", 0, 0},
      {"wrap", "72abc", 1, 72},
      {"wrap", "  15", 1, 15},
      {"wrap", "abc", 0, 68},
      {"wrap", "-5", 0, 68},
      {"wrap", "4294967298", 1, 2},  // accumulated in 32 bits
      {"show-errors", "0", 1, 0},
      {"accessibility-check", "3", 1, 3},
      {"newline", "CRLF", 1, NL_CRLF},
      {"newline", "lf", 1, NL_LF},
      {"newline", "Cr", 1, NL_CR},
      {"newline", "crlf2", 0, NL_LF},
      {"newline", "", 0, NL_LF},
      {"repeated-attributes", "KEEP-FIRST", 1, REPEATED_KEEP_FIRST},
      {"repeated-attributes", "keep-last", 1, REPEATED_KEEP_LAST},
      {"repeated-attributes", "keep", 0, REPEATED_KEEP_LAST},
      {"input-encoding", "UTF16LE", 1, ENC_UTF16LE},
      {"input-encoding", "shiftjis", 1, ENC_SHIFTJIS},
      {"output-encoding", "utf-8", 0, ENC_ASCII},
      {"output-encoding", "raw", 1, ENC_RAW},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Failing rows expect the table default: without the reset, "abc" for wrap would find the 15
    // of the row before instead of 68.
    optionResetAll(doc);
    const OptionId id = optionByName(c.name)->id;
    EXPECT_EQ(optionParseNamed(doc, c.name, c.text), c.result) << c.name << " '" << c.text << "'";
    EXPECT_EQ(number(id), c.value) << c.name << " '" << c.text << "'";
    EXPECT_EQ(takeMessages(), c.result ? "" : badValue(c.name)) << c.name << " '" << c.text << "'";
  }
}

struct EncodingCase {
  const char* name;
  int input;
  int output;
};

// One value sets three options. For ascii the input is read as latin1; latin0, mac, win1252 and
// ibm858 apply to the input only, with ASCII as output; the others serve both directions.
TEST_F(ParseTest, CharEncodingSetsTheInputAndOutputEncodings) {
  const EncodingCase cases[] = {
      {"ascii", ENC_LATIN1, ENC_ASCII},
      {"latin0", ENC_LATIN0, ENC_ASCII},
      {"mac", ENC_MAC, ENC_ASCII},
      {"win1252", ENC_WIN1252, ENC_ASCII},
      {"ibm858", ENC_IBM858, ENC_ASCII},
      {"UTF8", ENC_UTF8, ENC_UTF8},
      {"raw", ENC_RAW, ENC_RAW},
      {"latin1", ENC_LATIN1, ENC_LATIN1},
      {"iso2022", ENC_ISO2022, ENC_ISO2022},
      {"utf16", ENC_UTF16, ENC_UTF16},
      {"big5", ENC_BIG5, ENC_BIG5},
      {"ShiftJIS", ENC_SHIFTJIS, ENC_SHIFTJIS},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    optionResetAll(doc);
    ASSERT_EQ(optionParseNamed(doc, "char-encoding", c.name), 1) << c.name;
    EXPECT_EQ(number(OPT_CHAR_ENCODING), encodingIdFromOptionName(c.name)) << c.name;
    EXPECT_EQ(number(OPT_INPUT_ENCODING), c.input) << c.name;
    EXPECT_EQ(number(OPT_OUTPUT_ENCODING), c.output) << c.name;
  }
  optionResetAll(doc);
  // An id outside the encodings must be refused before anything is stored, so the options keep
  // their defaults.
  EXPECT_FALSE(applyCharEncoding(doc, EncodingId(14)));
  EXPECT_FALSE(applyCharEncoding(doc, EncodingId(-1)));
  EXPECT_EQ(number(OPT_CHAR_ENCODING), ENC_ASCII);
  EXPECT_EQ(number(OPT_INPUT_ENCODING), ENC_LATIN1);
}

struct StringCase {
  const char* name;
  const char* text;
  int result;
  const char* value;  // "<none>" for none
};

// Blanks before a value are dropped, those inside and after it kept. A quoted value ends at the
// matching quote, or at the end of the text if there is none. With tab size 8, the tab after "a"
// becomes 7 blanks. slide-style takes a single word. css-prefix must start like a CSS name, with a
// letter or underscore after an optional hyphen, and gets a hyphen added: "my" becomes "my-".
TEST_F(ParseTest, StringsNamesAndPrefixes) {
  const StringCase cases[] = {
      {"alt-text", "", 1, ""},
      {"alt-text", "   ", 1, ""},
      {"alt-text", "  hello   world ", 1, "hello   world "},
      {"alt-text", "'quoted' rest", 1, "quoted"},
      {"alt-text", "\"a 'b' c\"", 1, "a 'b' c"},
      {"alt-text", "\"unclosed", 1, "unclosed"},
      {"alt-text", "first\nsecond", 1, "first"},
      {"alt-text", "a\tb", 1, "a       b"},  // the tab reaches the next tab stop
      {"error-file", "errs.txt", 1, "errs.txt"},
      // Stored as UTF-8, the engine's text encoding, not cut to bytes.
      {"alt-text", "caf\xE9 au lait", 1, "caf\xC3\xA9 au lait"},
      {"new-inline-tags", "t\xE9", 1, "t\xC3\xA9"},
      {"slide-style", "abc def", 1, "abc"},
      {"slide-style", "", 0, "<none>"},
      {"language", "en", 1, "en"},
      {"css-prefix", "my", 1, "my-"},
      {"css-prefix", "_x9", 1, "_x9-"},
      {"css-prefix", "-ab", 1, "-ab-"},
      {"css-prefix", "1abc", 0, "<none>"},
      {"css-prefix", "-1a", 0, "<none>"},
      {"css-prefix", "a.b", 0, "<none>"},
      {"css-prefix", "", 0, "<none>"},
  };
  for (const StringCase& c : cases) {
    SCOPED_TRACE(c.name);
    optionResetAll(doc);
    const OptionId id = optionByName(c.name)->id;
    EXPECT_EQ(optionParseNamed(doc, c.name, c.text), c.result) << c.name << " '" << c.text << "'";
    EXPECT_EQ(text(id), c.value) << c.name << " '" << c.text << "'";
    EXPECT_EQ(takeMessages(), c.result ? "" : badValue(c.name)) << c.name << " '" << c.text << "'";
  }
}

// Free text keeps at most 8190 characters and a single word 1022. The rest is dropped and the
// parse still succeeds, so 9000 letters exceed both limits.
TEST_F(ParseTest, LongValuesAreCut) {
  const std::string longText(9000, 'a');
  ASSERT_EQ(optionParseNamed(doc, "alt-text", longText.c_str()), 1);
  EXPECT_EQ(text(OPT_ALT_TEXT), std::string(8190, 'a'));
  ASSERT_EQ(optionParseNamed(doc, "language", longText.c_str()), 1);
  EXPECT_EQ(text(OPT_LANGUAGE), std::string(1022, 'a'));
}

TEST_F(ParseTest, Doctype) {
  ASSERT_EQ(optionParseNamed(doc, "doctype", "\"-//W3C//DTD HTML 4.01//EN\""), 1);
  EXPECT_EQ(text(OPT_DOCTYPE), "-//W3C//DTD HTML 4.01//EN");
  EXPECT_EQ(number(OPT_DOCTYPE_MODE), DOCTYPE_USER);

  const struct {
    const char* text;
    int mode;
  } words[] = {{"loose", DOCTYPE_TRANSITIONAL},
               {"Transitional", DOCTYPE_TRANSITIONAL},
               {"STRICT", DOCTYPE_STRICT},
               {"omit", DOCTYPE_OMIT},
               {"auto", DOCTYPE_AUTO}};
  for (const auto& w : words) {
    // Set to another mode before each word; otherwise "Transitional", coming right after "loose",
    // would pass even if it did nothing.
    optionSetInt(doc, OPT_DOCTYPE_MODE, DOCTYPE_USER);
    EXPECT_EQ(optionParseNamed(doc, "doctype", w.text), 1) << w.text;
    EXPECT_EQ(number(OPT_DOCTYPE_MODE), w.mode) << w.text;
    EXPECT_EQ(text(OPT_DOCTYPE), "-//W3C//DTD HTML 4.01//EN") << w.text;  // left as it was
  }
  // Only a quoted text is taken as an identifier. A bare word must be one of the keywords, so this
  // fails and the mode stays at the auto set last.
  EXPECT_EQ(optionParseNamed(doc, "doctype", "html5"), 0);
  EXPECT_EQ(number(OPT_DOCTYPE_MODE), DOCTYPE_AUTO);
  EXPECT_EQ(takeMessages(), badValue("doctype"));
}

TEST_F(ParseTest, TagListsDeclareTagsOfTheirKind) {
  ASSERT_EQ(optionParseNamed(doc, "new-inline-tags", "b1 b2,b3"), 1);
  EXPECT_EQ(text(OPT_NEW_INLINE_TAGS), "b1, b2, b3");
  for (const char* name : {"b1", "b2", "b3"}) {
    const ElementDef* def = lookupTag(doc, name);
    ASSERT_NE(def, nullptr) << name;
    EXPECT_TRUE(def->model & MODEL_INLINE) << name;
  }
  // Blanks, tabs and commas separate names in any number, and empty places between them produce no
  // tag.
  ASSERT_EQ(optionParseNamed(doc, "new-empty-tags", " , e1,,\te2 "), 1);
  EXPECT_EQ(text(OPT_NEW_EMPTY_TAGS), "e1, e2");
  EXPECT_TRUE(lookupTag(doc, "e2")->model & MODEL_EMPTY);

  // A new value replaces the old list and its tags.
  ASSERT_EQ(optionParseNamed(doc, "new-inline-tags", "c1"), 1);
  EXPECT_EQ(text(OPT_NEW_INLINE_TAGS), "c1");
  // Replacing a list removes only its own tags; e1 belongs to new-empty-tags and stays.
  EXPECT_EQ(lookupTag(doc, "b1"), nullptr);
  EXPECT_NE(lookupTag(doc, "e1"), nullptr);

  // A line end followed by white space continues the list; otherwise it ends it.
  ASSERT_EQ(optionParseNamed(doc, "new-blocklevel-tags", "x\n y"), 1);
  EXPECT_EQ(text(OPT_NEW_BLOCKLEVEL_TAGS), "x, y");
  ASSERT_EQ(optionParseNamed(doc, "new-pre-tags", "p1\np2"), 1);
  EXPECT_EQ(text(OPT_NEW_PRE_TAGS), "p1");
  EXPECT_EQ(lookupTag(doc, "p2"), nullptr);

  // No name: the list and its tags are gone, without a message.
  EXPECT_EQ(optionParseNamed(doc, "new-inline-tags", " ,, "), 0);
  EXPECT_EQ(optionGetString(doc, OPT_NEW_INLINE_TAGS), nullptr);
  EXPECT_EQ(lookupTag(doc, "c1"), nullptr);
  EXPECT_EQ(takeMessages(), "");
}

// Calls the parser directly, because parsing alt-text by name would use a different one.
TEST_F(ParseTest, TagListParserRefusesOtherOptions) {
  EXPECT_EQ(parseTagList(doc, optionById(OPT_ALT_TEXT)), 0);
  EXPECT_EQ(takeMessages(), "Config: unknown option: alt-text\n");
}

TEST_F(ParseTest, UnknownNamesAndMissingValues) {
  EXPECT_EQ(optionParseNamed(doc, "no-such-option", "1"), 0);
  EXPECT_EQ(takeMessages(), "Config: unknown option: no-such-option\n");
  EXPECT_EQ(optionParseNamed(doc, "WRAP", nullptr), 0);
  // The message gives the name as the table spells it, not as the caller typed it.
  EXPECT_EQ(takeMessages(), badValue("wrap"));
  EXPECT_EQ(optionParseNamed(doc, "Wrap", "40"), 1);
  EXPECT_EQ(number(OPT_WRAP), 40);
  EXPECT_EQ(optionParseValue(doc, OPT_NONE, "1"), 0);
  EXPECT_NE(takeMessages(), "");
  // Counts the three failures above. The successful parse adds nothing, and taking the messages
  // does not reset the counter.
  EXPECT_EQ(doc->configMessageCount, 3u);
  EXPECT_EQ(optionParseNamed(nullptr, "wrap", "1"), 0);
}

// Both rows refuse text, but with different messages: doctype-mode is a known option that can't
// take the value, while "unknown!" is treated as no option at all.
TEST_F(ParseTest, RowsWithoutParserCannotBeSetFromText) {
  EXPECT_EQ(optionParseNamed(doc, "doctype-mode", "strict"), 0);
  EXPECT_EQ(number(OPT_DOCTYPE_MODE), DOCTYPE_AUTO);
  EXPECT_EQ(takeMessages(), badValue("doctype-mode"));
  EXPECT_EQ(optionParseNamed(doc, "unknown!", "1"), 0);
  EXPECT_EQ(number(OPT_UNKNOWN), 0);
  EXPECT_EQ(takeMessages(), "Config: unknown option: unknown!\n");
}

// The reader serves a single call, so it must be detached on the failing path as well as after
// success.
TEST_F(ParseTest, ParsingLeavesNoReaderBehind) {
  ASSERT_EQ(optionParseNamed(doc, "wrap", "10"), 1);
  EXPECT_EQ(doc->options.configReader, nullptr);
  ASSERT_EQ(optionParseNamed(doc, "wrap", "x"), 0);
  EXPECT_EQ(doc->options.configReader, nullptr);
}

}  // namespace
