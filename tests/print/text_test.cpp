// Character output: escaping, references per output encoding, non-breaking
// spaces, break points, and attribute values with their delimiters.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lexer/version.h"
#include "print/print_support.h"

namespace {

using Setup = std::function<void(Document*)>;

// Drives emitChar and emitAttrValue directly on a PrintFixture, and uses whole saves where layout
// or the document's version matters. A test parses a small page, sets its options, emits, and then
// compares. Text still being composed is read with line(), while endLine, or a line feed inside a
// value, moves it to the fixture's out string, which the wrapping tests inspect. The case tables
// pair options and input with the exact expected text, and each case gets a fresh fixture, so
// neither options nor line contents carry over to the next.
struct CharCase {
  const char* name;
  // The output encoding, handed to the fixture's constructor. The input encoding is a separate
  // option, which a case changes through its setup.
  EncodingId encoding;
  Setup setup;
  // Not always a Unicode code point: with Shift JIS or Big5 as the input encoding it can be a byte
  // pair such as 0x82A0, and REFERENCE_MARK is added to a character that a reference stood for.
  uint32_t c;
  uint32_t mode;
  // The line holds UTF-8 whatever the output encoding is, so a Latin-1 0xE9 is expected as C3 A9,
  // and the byte pair 0x82A0 as the three bytes E8 8A A0.
  const char* expected;  // UTF-8
};

// Stands in where a case needs no options. The loops call setup without testing it, and calling an
// empty std::function would throw.
void none(Document*) {}

// The document was read in this encoding.
Setup input(int encoding) {
  // The encoding is captured by value because the returned function runs after this call has
  // ended.
  return [encoding](Document* d) { optionSetInt(d, OPT_INPUT_ENCODING, encoding); };
}

// A document in HTML 4.01, where every named entity is valid.
const char* const HTML401 =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><title>t</title><p>x</p>";

// Each case emits one character into an empty line, so the whole line is the result for that
// character. Together the cases fix the choice between writing the character, a named reference, a
// numeric one, or nothing, as for the control 0x01 in ASCII.
TEST(EmitChar, EscapesAndReferencesByModeEncodingAndOptions) {
  const CharCase cases[] = {
      {"lt", ENC_UTF8, none, '<', 0, "&lt;"},
      {"gt", ENC_UTF8, none, '>', 0, "&gt;"},
      {"lt in attribute value", ENC_UTF8, none, '<', PM_ATTR_VALUE, "&lt;"},
      {"amp quoted", ENC_UTF8, [](Document* d) { optionSetBool(d, OPT_QUOTE_AMPERSAND, true); },
       '&', 0, "&amp;"},
      {"amp unquoted", ENC_UTF8, [](Document* d) { optionSetBool(d, OPT_QUOTE_AMPERSAND, false); },
       '&', 0, "&"},
      {"quote unquoted", ENC_UTF8, [](Document* d) { optionSetBool(d, OPT_QUOTE_MARKS, false); },
       '"', 0, "\""},
      {"quote quoted", ENC_UTF8, [](Document* d) { optionSetBool(d, OPT_QUOTE_MARKS, true); }, '"',
       0, "&quot;"},
      {"apostrophe quoted", ENC_UTF8, [](Document* d) { optionSetBool(d, OPT_QUOTE_MARKS, true); },
       '\'', 0, "&#39;"},
      {"comment keeps markup", ENC_UTF8, none, '<', PM_COMMENT, "<"},
      {"raw keeps markup", ENC_UTF8, none, '&', PM_RAW, "&"},
      {"raw keeps nbsp", ENC_UTF8, [](Document* d) { optionSetBool(d, OPT_QUOTE_NBSP, true); },
       0xA0, PM_RAW, "\xC2\xA0"},
      {"nbsp named", ENC_UTF8, [](Document* d) { optionSetBool(d, OPT_QUOTE_NBSP, true); }, 0xA0, 0,
       "&nbsp;"},
      {"nbsp numeric", ENC_UTF8,
       [](Document* d) {
         // The two options do different work: quote-nbsp asks for a reference at all, and
         // numeric-entities changes its form from the name to the decimal number, 0xA0 being 160.
         optionSetBool(d, OPT_QUOTE_NBSP, true);
         optionSetBool(d, OPT_NUMERIC_ENTITIES, true);
       },
       0xA0, 0, "&#160;"},
      {"nbsp under input-xml", ENC_UTF8,
       [](Document* d) {
         // XML input alone is enough to turn the name into a number here; numeric-entities stays
         // unset.
         optionSetBool(d, OPT_QUOTE_NBSP, true);
         optionSetBool(d, OPT_INPUT_XML, true);
       },
       0xA0, 0, "&#160;"},
      {"nbsp unquoted", ENC_UTF8, [](Document* d) { optionSetBool(d, OPT_QUOTE_NBSP, false); },
       0xA0, 0, "\xC2\xA0"},
      {"nbsp unquoted in ascii", ENC_ASCII,
       [](Document* d) { optionSetBool(d, OPT_QUOTE_NBSP, false); }, 0xA0, 0, "&nbsp;"},
      {"nbsp unquoted in latin1", ENC_LATIN1,
       [](Document* d) { optionSetBool(d, OPT_QUOTE_NBSP, false); }, 0xA0, 0, "\xC2\xA0"},
      {"nbsp in raw encoding", ENC_RAW, [](Document* d) { optionSetBool(d, OPT_QUOTE_NBSP, true); },
       0xA0, 0, "\xC2\xA0"},
      {"space without wrapping", ENC_UTF8, none, ' ', PM_NO_WRAP, "&nbsp;"},
      {"space without wrapping, numeric", ENC_UTF8,
       [](Document* d) { optionSetBool(d, OPT_NUMERIC_ENTITIES, true); }, ' ', PM_NO_WRAP,
       "&#160;"},
      {"space in pre without wrapping", ENC_UTF8, none, ' ', PM_PRE | PM_NO_WRAP, " "},
      {"ascii named", ENC_ASCII, none, 0xE9, 0, "&eacute;"},
      {"ascii numeric", ENC_ASCII,
       [](Document* d) { optionSetBool(d, OPT_NUMERIC_ENTITIES, true); }, 0xE9, 0, "&#233;"},
      {"ascii input-xml", ENC_ASCII, [](Document* d) { optionSetBool(d, OPT_INPUT_XML, true); },
       0xE9, 0, "&#233;"},
      {"ascii delete", ENC_ASCII, none, 0x7F, 0, "&#127;"},
      {"ascii control, which no reference may stand for", ENC_ASCII, none, 0x01, 0, ""},
      {"ascii tab", ENC_ASCII, none, '\t', 0, "\t"},
      {"ascii tilde", ENC_ASCII, none, '~', 0, "~"},
      {"latin1 C1 control", ENC_LATIN1, none, 0x85, 0, "&#133;"},
      {"latin1 in range", ENC_LATIN1, none, 0xE9, 0, "\xC3\xA9"},
      {"latin1 beyond", ENC_LATIN1, none, 0x20AC, 0, "&euro;"},
      {"latin1 beyond, no entity", ENC_LATIN1, none, 0x4E00, 0, "&#19968;"},
      {"win1252 passes", ENC_WIN1252, none, 0xE9, 0, "\xC3\xA9"},
      {"mac passes beyond", ENC_MAC, none, 0x20AC, 0, "\xE2\x82\xAC"},
      {"utf8 passes", ENC_UTF8, none, 0x20AC, 0, "\xE2\x82\xAC"},
      {"shiftjis byte pair passes", ENC_SHIFTJIS, input(ENC_SHIFTJIS), 0x82A0, 0, "\xE8\x8A\xA0"},
      {"shiftjis katakana byte passes", ENC_SHIFTJIS, input(ENC_SHIFTJIS), 0xB1, 0, "\xC2\xB1"},
      // Characters the output encoding has no byte for would be left out or
      // written as a different character: they become references.
      {"shiftjis from a reference", ENC_SHIFTJIS, none, 0x3042, 0, "&#12354;"},
      {"big5 byte pair passes", ENC_BIG5, input(ENC_BIG5), 0xA4A1, 0, "\xEA\x92\xA1"},
      {"big5 from a reference", ENC_BIG5, none, 0xE9, 0, "&eacute;"},
      {"big5 nbsp unquoted", ENC_BIG5, [](Document* d) { optionSetBool(d, OPT_QUOTE_NBSP, false); },
       0xA0, 0, "&nbsp;"},
      {"iso2022 marked byte passes", ENC_ISO2022, input(ENC_ISO2022), 0xB0, 0, "\xC2\xB0"},
      {"iso2022 beyond a byte", ENC_ISO2022, input(ENC_ISO2022), 0x20AC, 0, "&euro;"},
      {"raw passes bytes", ENC_RAW, input(ENC_RAW), 0xE9, 0, "\xC3\xA9"},
      {"raw passes Latin-1 input", ENC_RAW, none, 0xE9, 0, "\xC3\xA9"},
      {"raw beyond a byte", ENC_RAW, input(ENC_RAW), 0x20AC, 0, "&euro;"},
      // A byte encoding has no byte for a character decoded from another
      // encoding, nor for one that a reference stood for.
      {"shiftjis katakana range from UTF-8 input", ENC_SHIFTJIS, input(ENC_UTF8), 0xA9, 0,
       "&copy;"},
      {"shiftjis katakana range from a reference", ENC_SHIFTJIS, input(ENC_SHIFTJIS),
       REFERENCE_MARK + 0xA5, 0, "&yen;"},
      {"big5 pair range from UTF-8 input", ENC_BIG5, input(ENC_UTF8), 0x9AD8, 0, "&#39640;"},
      {"iso2022 from Latin-1 input", ENC_ISO2022, none, 0xE9, 0, "&eacute;"},
      {"iso2022 from a reference", ENC_ISO2022, input(ENC_ISO2022), REFERENCE_MARK + 0xE9, 0,
       "&eacute;"},
      {"raw from UTF-8 input", ENC_RAW, input(ENC_UTF8), 0xE9, 0, "&eacute;"},
      {"raw from a reference", ENC_RAW, input(ENC_RAW), REFERENCE_MARK + 0xE9, 0, "&eacute;"},
      {"raw reference under input-xml", ENC_RAW,
       [](Document* d) {
         // This case needs two options, so input() alone won't do. Raw input with a marked
         // character forces a reference, and input-xml makes it numeric: 0xE9 is 233.
         optionSetInt(d, OPT_INPUT_ENCODING, ENC_RAW);
         optionSetBool(d, OPT_INPUT_XML, true);
       },
       REFERENCE_MARK + 0xE9, 0, "&#233;"},
      // Any other output writes the character the reference stood for.
      {"utf8 from a reference under raw input", ENC_UTF8, input(ENC_RAW), REFERENCE_MARK + 0xE9, 0,
       "\xC3\xA9"},
      {"ascii from a reference under raw input", ENC_ASCII, input(ENC_RAW), REFERENCE_MARK + 0xE9,
       0, "&eacute;"},
      {"latin0 euro passes", ENC_LATIN0, none, 0x20AC, 0, "\xE2\x82\xAC"},
      {"latin0 replaced latin1 character", ENC_LATIN0, none, 0xA4, 0, "&curren;"},
      {"latin0 beyond", ENC_LATIN0, none, 0x141, 0, "&#321;"},
      {"win1252 beyond", ENC_WIN1252, none, 0x141, 0, "&#321;"},
      {"win1252 beyond under input-xml", ENC_WIN1252,
       [](Document* d) { optionSetBool(d, OPT_INPUT_XML, true); }, 0x141, 0, "&#321;"},
      {"win1252 table character passes", ENC_WIN1252, none, 0x2122, 0, "\xE2\x84\xA2"},
      {"mac beyond", ENC_MAC, none, 0xFE, 0, "&thorn;"},
      {"ibm858 euro passes", ENC_IBM858, none, 0x20AC, 0, "\xE2\x82\xAC"},
      {"ibm858 beyond", ENC_IBM858, none, 0x2122, 0, "&trade;"},
  };
  for (const CharCase& k : cases) {
    SCOPED_TRACE(k.name);
    PrintFixture f(k.encoding);
    f.parse(HTML401);
    // Options are set after the parse on purpose. Set earlier, input-xml or a different input
    // encoding would also affect how the page is read, and the document might not be the HTML 4.01
    // one that the named references rely on.
    k.setup(f.doc);
    emitChar(f.doc, k.c, k.mode);
    EXPECT_EQ(f.line(), k.expected) << k.name;
  }
}

TEST(EmitChar, NamedReferenceOnlyWhenValidInTheDocumentsVersion) {
  // HTML 3.2 has no euro entity; eacute it has.
  PrintFixture f(ENC_ASCII);
  f.parse("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\"><title>t</title><p>x</p>");
  emitChar(f.doc, 0x20AC, 0);
  emitChar(f.doc, 0xE9, 0);
  // Both characters land on the same line in the order emitted. 0x20AC is 8364 in decimal, the
  // form used when the version lacks the name.
  EXPECT_EQ(f.line(), "&#8364;&eacute;");
}

TEST(EmitChar, BreakPointsAtSpacesAndPunctuation) {
  PrintFixture f(ENC_UTF8);
  f.parse("<p>x</p>");
  // Puts two bytes on the line, so that a break recorded before the next character is 2 and can be
  // told from the 0 that means none was set.
  f.append("ab");
  emitChar(f.doc, ' ', 0);
  EXPECT_EQ(f.doc->printer.breakAt, 2u);  // before the space
  // Cleared by hand, so that a break point left by the plain space can't hide whether the next
  // three calls set one of their own.
  f.doc->printer.breakAt = 0;
  emitChar(f.doc, ' ', PM_COMMENT);
  emitChar(f.doc, ' ', PM_RAW);
  emitChar(f.doc, ' ', PM_ATTR_VALUE);
  EXPECT_EQ(f.doc->printer.breakAt, 0u);

  // Punctuation only under punctuation-wrap, and never in preformatted text.
  const uint32_t length = f.doc->printer.length;
  // Emitted while punctuation-wrap is still off, so it sets no break point, but it does take three
  // bytes of the line, which the positions below count on.
  emitChar(f.doc, 0x3001, 0);
  EXPECT_EQ(f.doc->printer.breakAt, 0u);
  optionSetBool(f.doc, OPT_PUNCTUATION_WRAP, true);
  // The line now holds the first comma at length to length + 3, so the bracket starts at length +
  // 3. A break before it keeps an opening bracket with the text it opens.
  emitChar(f.doc, 0x300C, 0);
  // Positions in the line count bytes: each of these takes three.
  EXPECT_EQ(f.doc->printer.breakAt, length + 3);  // before the bracket
  // The bracket ends at length + 6 and this comma at length + 9. The break falls behind the comma,
  // so that it can't begin a line.
  emitChar(f.doc, 0x3001, 0);
  EXPECT_EQ(f.doc->printer.breakAt, length + 9);  // after the comma
  f.doc->printer.breakAt = 0;
  // The figure space gives no break point even with punctuation-wrap on, and the comma after it
  // gives none because of the preformatted mode.
  emitChar(f.doc, 0x2007, 0);
  emitChar(f.doc, 0x3001, PM_PRE);
  EXPECT_EQ(f.doc->printer.breakAt, 0u);
}

// Preformatted text keeps every space where it stands and is never broken,
// however far past the wrap column it runs, under every way of writing it.
TEST(EmitText, PreformattedSpacesStayPastTheWrapColumn) {
  // Only ASCII is used, so that the same text is expected under all four encodings. The markup is
  // written as references already, because that is how it is printed: input and output can then be
  // compared directly.
  std::string text = "  a  b";
  // Every fifth round adds 13 characters and the others 7, which with the opening 6 makes 334, far
  // beyond the wrap column of 20 set below.
  for (int i = 0; i < 40; ++i) text += (i % 5 == 0 ? "   &lt;x&gt; " : " word  ");
  for (EncodingId encoding : {ENC_UTF8, ENC_ASCII, ENC_LATIN1, ENC_ISO2022}) {
    SCOPED_TRACE(encoding);
    PrintFixture f(encoding);
    const std::string out = f.run("<title>t</title><pre>" + text + "</pre>", [](Document* d) {
      optionSetInt(d, OPT_WRAP, 20);
      optionSetBool(d, OPT_INDENT, true);
    });
    // The line feeds next to the tags come from the printer; everything between them must match
    // exactly, including the two spaces that end the last word. Indentation is on, so an indent
    // added to the content would show up here too.
    EXPECT_NE(out.find("<pre>\n" + text + "\n</pre>"), std::string::npos) << out;
  }
}

TEST(EmitChar, PunctuationBreaksNeedAUnicodeOrBig5Encoding) {
  PrintFixture f(ENC_LATIN1);
  f.parse("<p>x</p>");
  optionSetBool(f.doc, OPT_PUNCTUATION_WRAP, true);
  // Punctuation-wrap is on, so only the Latin-1 output can be what keeps the break point at 0.
  emitChar(f.doc, 0x3001, 0);
  EXPECT_EQ(f.doc->printer.breakAt, 0u);
  PrintFixture g(ENC_BIG5);
  g.parse("<p>x</p>");
  optionSetBool(g.doc, OPT_PUNCTUATION_WRAP, true);
  // Set after the parse, so that the value emitted below is taken as a Big5 byte pair and not as a
  // Unicode character.
  optionSetInt(g.doc, OPT_INPUT_ENCODING, ENC_BIG5);
  g.append("ab");
  emitChar(g.doc, 0xA15D, 0);
  // Position 2 is the length of the text appended before, so the break lies in front of the
  // character.
  EXPECT_EQ(g.doc->printer.breakAt, 2u);
}

// The version that decides named references is judged once per printed
// tree: a document saved again after an option that changes its version
// gets the names of the new one.
TEST(EmitChar, NamedReferencesFollowTheVersionOfEachSave) {
  PrintFixture f(ENC_ASCII);
  // The two characters are U+03B1 and U+2014, 945 and 8212 in decimal. The page has no doctype of
  // its own, which leaves the version to the doctype option.
  f.parse("<title>t</title><p>\xCE\xB1 \xE2\x80\x94</p>");
  repairDocument(f.doc);
  EXPECT_NE(f.save().find("<p>&#945; &#8212;</p>"), std::string::npos) << f.out;
  // Only the option changes between saves; the tree is neither parsed nor repaired again. A
  // version remembered from the first save would still give numbers here.
  optionSetInt(f.doc, OPT_DOCTYPE_MODE, DOCTYPE_STRICT);
  EXPECT_NE(f.save().find("<p>&alpha; &mdash;</p>"), std::string::npos) << f.out;
  // Going back checks the other direction: the names allowed by the strict save must not linger.
  optionSetInt(f.doc, OPT_DOCTYPE_MODE, DOCTYPE_AUTO);
  EXPECT_NE(f.save().find("<p>&#945; &#8212;</p>"), std::string::npos) << f.out;
}

struct ValueCase {
  const char* name;
  Setup setup;
  // May be null, which prints as an empty value in quotes and not as a bare attribute name.
  const char* value;
  // Zero asks for the default, a double quote. Otherwise this is the quote written on both sides,
  // and the same character inside the value is escaped even without quote-marks.
  uint32_t delimiter;
  const char* expected;
};

TEST(EmitAttrValue, DelimitersEscapesAndServerCode) {
  auto quoteMarks = [](Document* d) { optionSetBool(d, OPT_QUOTE_MARKS, true); };
  // The last case guards the decoding of the value. Its five bytes are three characters; if the
  // bytes were emitted one at a time, C3 alone would come out as C3 83.
  const ValueCase cases[] = {
      {"default delimiter", none, "x", 0, "=\"x\""},
      {"no value", none, nullptr, 0, "=\"\""},
      {"own double quote always escaped", none, "a\"b", '"', "=\"a&quot;b\""},
      {"own apostrophe always escaped", none, "it's", '\'', "='it&#39;s'"},
      {"other quote kept", none, "it's", '"', "=\"it's\""},
      {"other quote under quote-marks", quoteMarks, "it's", '"', "=\"it&#39;s\""},
      {"markup escaped", none, "a<b>&c", '"', "=\"a&lt;b&gt;&amp;c\""},
      {"asp value raw", none, "<%= a < b & c %>", '"', "=\"<%= a < b & c %>\""},
      {"jsp value raw", none, "<@ a<b @>", '"', "=\"<@ a<b @>\""},
      {"php value raw", none, "<?php echo $a<1 ?>", '"', "=\"<?php echo $a<1 ?>\""},
      {"php needs exact case", none, "<?PHP a<1", '"', "=\"&lt;?PHP a&lt;1\""},
      {"utf8 decoded", none, "\xC3\xA9t\xC3\xA9", '"', "=\"\xC3\xA9t\xC3\xA9\""},
  };
  for (const ValueCase& k : cases) {
    SCOPED_TRACE(k.name);
    PrintFixture f(ENC_UTF8);
    f.parse("<p>x</p>");
    k.setup(f.doc);
    // The values are short and wrapping is off, so nothing has been written out yet and line()
    // still holds the complete result.
    emitAttrValue(f.doc, 0, k.value, k.delimiter, false, false);
    EXPECT_EQ(f.line(), k.expected) << k.name;
  }
}

// A value's spaces are its own: none is dropped where a line feed inside
// the value ends the line, nor where the line is written after it.
TEST(EmitAttrValue, SpacesOfAValueStayAtLineEndsInsideIt) {
  // Breaking at spaces is allowed in one round and not in the other, and the spaces must survive
  // in both.
  for (const bool wrappable : {false, true}) {
    SCOPED_TRACE(wrappable);
    PrintFixture f(ENC_UTF8);
    f.parse("<p>x</p>");
    emitAttrValue(f.doc, 0, "a  \n  b ", '"', wrappable, false);
    // The line feed in the value has already sent the first line out with its two trailing spaces.
    // The rest, from the two leading spaces to the closing quote, is still being composed.
    EXPECT_EQ(f.out, "=\"a  \n");
    // Goes onto the same unfinished line, so the final text has the end of the first value
    // directly followed by the second.
    emitAttrValue(f.doc, 0, "c  ", '"', wrappable, false);
    endLine(f.doc, 0);
    EXPECT_EQ(f.out, "=\"a  \n  b \"=\"c  \"\n");
  }
}

// Lines of the output with the continuation marks taken out again.
std::string joinContinued(std::string text, const std::string& mark) {
  // Searches again from the start after each removal and ends when no mark is left. The mark must
  // not be empty, as an empty one is found every time and the loop would never end. Marks that
  // belong to the value itself would be removed too, so the test values contain none.
  for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, mark.size());
  return text;
}

// Also with a word longer than the line's first capacity, which stays whole
// from the start of a line, and words right up to the wrap column.
TEST(EmitAttrValue, WrappedValueBreaksAtSpacesWithATrailingSpace) {
  const std::string longWord(600, 'w');
  // The third value fills its first line closely: the 10 columns up to the opening quote and a
  // word of 13 make 23, one short of the wrap column.
  const std::vector<std::string> values = {"one two three four five six seven eight",
                                           "one two " + longWord + " three four",
                                           "abcdefghijklm nopqrstuvwxyz0 123456789abcd"};
  for (const std::string& value : values) {
    PrintFixture f(ENC_UTF8);
    f.parse("<p>x</p>");
    optionSetInt(f.doc, OPT_WRAP, 24);
    // These 8 columns are part of the line being composed, so they count towards the wrap column
    // just as the value does.
    f.append("<img alt");
    emitAttrValue(f.doc, 0, value.c_str(), '"', true, false);
    endLine(f.doc, 0);
    // Proves that a break took place. Without it the next check would also pass for a value left
    // on one line.
    EXPECT_NE(f.out.find(" \n"), std::string::npos) << f.out;
    // A break adds a space and a line feed, and the value's own space begins the next line. Taking
    // out the added pair must therefore give back the exact value, with no space lost or doubled.
    EXPECT_EQ(joinContinued(f.out, " \n"), "<img alt=\"" + value + "\"\n") << f.out;
    for (size_t start = 0, end; (end = f.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
      const std::string line = f.out.substr(start, end - start);
      // The 600-character word can't fit in 24 columns and is never split, so its line is left out
      // of the length check.
      if (line.find(longWord) == std::string::npos) {
        // One more than the wrap column of 24, for the space added in front of the line feed.
        EXPECT_LE(line.size(), 25u) << f.out;
      }
    }
    if (value.find(longWord) != std::string::npos) {
      // The space after the line feed is the value's own, so the long word is the first word on
      // its line and doesn't run on after shorter ones.
      EXPECT_NE(f.out.find("\n " + longWord), std::string::npos) << f.out;
    }
  }
}

TEST(EmitAttrValue, ScriptLiteralBrokenWithABackslash) {
  PrintFixture f(ENC_UTF8);
  f.parse("<p>x</p>");
  optionSetInt(f.doc, OPT_WRAP, 30);
  // The option and the last argument of emitAttrValue are both turned on for this test; the
  // wrapped values above have neither.
  optionSetBool(f.doc, OPT_WRAP_SCRIPT_LITERALS, true);
  f.append("<a onclick");
  const std::string value = "alert('one two three four five six seven')";
  emitAttrValue(f.doc, 0, value.c_str(), '"', true, true);
  endLine(f.doc, 0);
  EXPECT_NE(f.out.find("\\\n"), std::string::npos) << f.out;
  // In a script string, a backslash before a line feed continues the literal and adds no
  // character. Removing just these two must restore the value, so no extra space may be written at
  // the break as there is for ordinary values.
  EXPECT_EQ(joinContinued(f.out, "\\\n"), "<a onclick=\"" + value + "\"\n") << f.out;
}

TEST(EmitAttrValue, XmlOutputNeverBreaksAfterTheEqualsSign) {
  for (bool xml : {false, true}) {
    PrintFixture f(ENC_UTF8);
    f.parse("<p>x</p>");
    optionSetInt(f.doc, OPT_WRAP, 10);
    optionSetBool(f.doc, OPT_OUTPUT_XML, xml);
    // Takes 8 columns; with the equals sign it is 9, within the limit of 10, but the quoted value
    // brings the line to 12.
    f.append("<ab name");
    // Clears any earlier break point, so that the only one in play is what emitAttrValue sets.
    f.doc->printer.breakAt = 0;
    emitAttrValue(f.doc, 0, "v", '"', false, false);
    endLine(f.doc, 0);
    // XML output keeps all 12 columns on one line and lets it run past the limit, while HTML
    // output moves the quoted value to the next line.
    if (xml)
      EXPECT_EQ(f.out, "<ab name=\"v\"\n");
    else
      EXPECT_EQ(f.out, "<ab name=\n\"v\"\n");
  }
}

}  // namespace
