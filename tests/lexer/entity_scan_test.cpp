// Character references in text: what they become and what is reported.

#include <gtest/gtest.h>

#include <string>

#include "config/options.h"
#include "dict/elements.h"
#include "io/stream.h"
#include "lexer/token_dump.h"

using namespace vemo::engine;

namespace {

struct EntityCase {
  const char* input;
  const char* text;     // the text token
  const char* message;  // the whole message output
};

void runEntityCases(const EntityCase* cases, size_t count, void (*setup)(Document*), LexMode mode) {
  for (size_t i = 0; i < count; ++i) {
    std::string messages;
    EXPECT_EQ(tokensOf(cases[i].input, mode, setup, &messages), cases[i].text)
        << "input: " << cases[i].input;
    EXPECT_EQ(messages, cases[i].message) << "input: " << cases[i].input;
  }
}

void htmlDefaults(Document* doc) {
  optionSetBool(doc, OPT_QUOTE_AMPERSAND, true);
}

TEST(EntityScan, NamedAndNumericReferences) {
  const EntityCase cases[] = {
      {"&copy;", "T\"\xC2\xA9\"", ""},
      {"x &copy y", "T\"x \xC2\xA9 y\"",
       "line 1 column 3 - Warning: entity \"&copy\" doesn't end in ';'\n"},
      // Above U+00FF a missing ";" keeps the reference as written.
      {"&hellip x", "T\"&hellip x\"",
       "line 1 column 1 - Warning: unescaped & or unknown entity \"&hellip\"\n"},
      {"&hellip;", "T\"\xE2\x80\xA6\"", ""},
      {"&#65 x", "T\"A x\"", "line 1 column 1 - Warning: entity \"&#65\" doesn't end in ';'\n"},
      {"&#8364 x", "T\"&#8364 x\"",
       "line 1 column 1 - Warning: unescaped & or unknown entity \"&#8364\"\n"},
      {"&#8364;", "T\"\xE2\x82\xAC\"", ""},
      // Code points without a character become the replacement character.
      {"&#xD800;&#1114112;", "T\"\xEF\xBF\xBD\xEF\xBF\xBD\"", ""},
      {"&#x41;&#X41;", "T\"AA\"", ""},
      // Windows-1252 codes.
      {"&#150;", "T\"\xE2\x80\x93\"",
       "line 1 column 1 - Warning: replacing invalid numeric character reference 150\n"},
      {"a&#129;b", "T\"ab\"",
       "line 1 column 2 - Warning: discarding invalid numeric character reference 129\n"},
      {"&#150 ", "T\"\xE2\x80\x93\"",
       "line 1 column 1 - Warning: numeric character reference \"&#150\" doesn't end in ';'\n"
       "line 1 column 1 - Warning: replacing invalid numeric character reference 150\n"},
      // Bare and unknown ampersands.
      {"a & b", "T\"a & b\"",
       "line 1 column 3 - Warning: unescaped & which should be written as &amp;\n"},
      {"&bogus; x", "T\"&bogus; x\"",
       "line 1 column 1 - Warning: unescaped & or unknown entity \"&bogus\"\n"},
      // Names are case-sensitive.
      {"&COPY;", "T\"&COPY;\"",
       "line 1 column 1 - Warning: unescaped & or unknown entity \"&COPY\"\n"},
      // A reference without digits stays as written rather than becoming a NUL.
      {"&#;x", "T\"&#;x\"", "line 1 column 1 - Warning: unescaped & or unknown entity \"&#\"\n"},
      {"&#0;", "T\"&#0;\"", "line 1 column 1 - Warning: unescaped & or unknown entity \"&#0\"\n"},
      {"&apos;", "T\"'\"",
       "line 1 column 1 - Warning: named entity &apos; only defined in XML/XHTML\n"},
      // References that resolve to white space do not eat the space after them.
      {"a &amp; b", "T\"a & b\"", ""},
      {"a &#32; b", "T\"a  b\"", ""},
      // A tab or line end given by a reference reads as one written out: a
      // space that collapses, as the printed character does when read again.
      {"a&#10;b", "T\"a b\"", ""},
      {"a &#9; b", "T\"a b\"", ""},
  };
  runEntityCases(cases, std::size(cases), htmlDefaults, LEX_TEXT);
}

TEST(EntityScan, AmpersandKeptAsReferenceWithoutQuoteAmpersand) {
  auto off = [](Document* doc) { optionSetBool(doc, OPT_QUOTE_AMPERSAND, false); };
  EXPECT_EQ(tokensOf("a &amp; b", LEX_TEXT, off), "T\"a &amp; b\"");
  EXPECT_EQ(tokensOf("a &amp; b", LEX_TEXT, htmlDefaults), "T\"a & b\"");
}

TEST(EntityScan, OptionsAndModesThatChangeTheResult) {
  std::string messages;
  auto ncrOff = [](Document* doc) { optionSetBool(doc, OPT_NCR, false); };
  EXPECT_EQ(tokensOf("&#65;", LEX_TEXT, ncrOff, &messages), "T\"&#65;\"");
  EXPECT_EQ(messages, "");
  auto big5 = [](Document* doc) { optionSetInt(doc, OPT_INPUT_ENCODING, ENC_BIG5); };
  EXPECT_EQ(tokensOf("&#65;", LEX_TEXT, big5, &messages), "T\"&#65;\"");
  EXPECT_EQ(messages, "");
  // Under XML input an upper-case X does not start a hexadecimal reference.
  auto xml = [](Document* doc) { optionSetBool(doc, OPT_INPUT_XML, true); };
  EXPECT_EQ(tokensOf("&#x41;&#X41;", LEX_TEXT, xml, &messages), "T\"A&#X41;\"");
  auto xhtml = [](Document* doc) { optionSetBool(doc, OPT_OUTPUT_XHTML, true); };
  EXPECT_EQ(tokensOf("&apos;", LEX_TEXT, xhtml, &messages), "T\"'\"");
  EXPECT_EQ(messages, "");
  // A no-break space reference becomes a space in preformatted text.
  EXPECT_EQ(tokensOf("a&nbsp;b", LEX_PRE), "T\"a b\"");
  EXPECT_EQ(tokensOf("a&nbsp;b", LEX_TEXT),
            "T\"a\xC2\xA0"
            "b\"");
}

TEST(EntityScan, ReferencesNarrowTheVersions) {
  TokenizerRun run;
  run.open("&euro;");
  run.all(LEX_TEXT);
  EXPECT_EQ(run.doc->scanner->versions & (V_HTML20 | V_HTML32), 0u);
  EXPECT_NE(run.doc->scanner->versions & V_HTML401_STRICT, 0u);

  TokenizerRun latin;
  latin.open("&eacute;");
  latin.all(LEX_TEXT);
  EXPECT_NE(latin.doc->scanner->versions & V_HTML32, 0u);
}

}  // namespace
