// Token streams of small inputs in each lexical mode, with their messages.

#include <gtest/gtest.h>

#include <string>

#include "config/options.h"
#include "dict/elements.h"
#include "lexer/token_dump.h"

using namespace vemo::engine;

namespace {

struct TokenCase {
  const char* input;
  LexMode mode;
  const char* tokens;
  const char* messages;  // substrings expected in order, separated by '|'; "" means none
};

void expectMessages(const std::string& actual, const char* expected, const char* input) {
  if (!*expected) {
    EXPECT_EQ(actual, "") << "input: " << input;
    return;
  }
  std::string wanted = expected;
  size_t from = 0;
  size_t at = 0;
  while (true) {
    size_t bar = wanted.find('|', from);
    std::string piece =
        wanted.substr(from, bar == std::string::npos ? std::string::npos : bar - from);
    size_t found = actual.find(piece, at);
    EXPECT_NE(found, std::string::npos)
        << "missing \"" << piece << "\" for input: " << input << "\nmessages:\n"
        << actual;
    if (found != std::string::npos) at = found + piece.size();
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
}

void runCases(const TokenCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    std::string messages;
    EXPECT_EQ(tokensOf(cases[i].input, cases[i].mode, &messages), cases[i].tokens)
        << "input: " << cases[i].input;
    expectMessages(messages, cases[i].messages, cases[i].input);
  }
}

TEST(TokenizerText, WhiteSpaceByMode) {
  const TokenCase cases[] = {
      // Leading white space dropped in mode 0, runs collapse to one space.
      {"  hello   world  </p>", LEX_SKIP_SPACE, "T\"hello world \" </p>", ""},
      {"  hello   world  </p>", LEX_TEXT, "T\" hello world \" </p>", ""},
      {"  hello   world  </p>", LEX_PRE, "T\"  hello   world  \" </p>", ""},
      {"a \n b", LEX_TEXT, "T\"a b\"", ""},
      {"a \n b", LEX_PRE, "T\"a \n b\"", ""},
      // A tab arrives as spaces up to the next tab stop.
      {"a\tb", LEX_TEXT, "T\"a b\"", ""},
      // A no-break space becomes a plain space in preformatted text only.
      {"a\xC2\xA0"
       "b",
       LEX_PRE, "T\"a b\"", ""},
      {"a\xC2\xA0"
       "b",
       LEX_TEXT,
       "T\"a\xC2\xA0"
       "b\"",
       ""},
      // Only end tags are markup in mode 3; references stay as written.
      {"<b>x &amp; y</b>", LEX_NO_MARKUP, "T\"<b>x &amp; y\" </b>", ""},
      {"a  <i>", LEX_NO_MARKUP, "T\"a  <i>\"", ""},
      // One trailing space is dropped at the end of input.
      {"abc ", LEX_TEXT, "T\"abc\"", ""},
      {"", LEX_TEXT, "", ""},
      {"   ", LEX_SKIP_SPACE, "", ""},
  };
  runCases(cases, std::size(cases));
}

// Runs of plain text and spaces are taken in one go: what they collapse to,
// where each token starts and where messages point must not depend on it.
TEST(TokenizerText, RunsKeepTextPositionsAndMessages) {
  struct PositionCase {
    const char* input;
    LexMode mode;
    const char* tokens;
    const char* messages;
  };
  const PositionCase cases[] = {
      {"a   b  <i>", LEX_TEXT, "T\"a b \"@1:8 <i>@1:8", ""},
      {"   a b  <i>", LEX_SKIP_SPACE, "T\"a b \"@1:9 <i>@1:9", ""},
      {"  a  b <i>", LEX_PRE, "T\"  a  b \"@1:1 <i>@1:8", ""},
      {"a\n  b\n<i>", LEX_PRE, "T\"a\n  b\n\"@1:1 <i>@3:1", ""},
      {"x  <b>  y", LEX_NO_MARKUP, "T\"x  <b>  y\"@1:1", ""},
      {"ab \t cd\n  ef  &bogus; gh</p>", LEX_TEXT, "T\"ab cd ef &bogus; gh\"@2:7 </p>@2:17",
       "line 2 column 7 - Warning: unescaped & "},
      {"\n  \n  text <b>", LEX_SKIP_SPACE, "T\"text \"@3:3 <b>@3:8", ""},
      {"one&amp;  two <b>", LEX_TEXT, "T\"one& two \"@1:11 <b>@1:15", ""},
      // Each UTF-8 character is one column; some are not kept as written.
      {"\xC3\xA9t\xC3\xA9  \xE2\x82\xAC\n \xF0\x9F\x98\x80<i>", LEX_TEXT,
       "T\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"@2:2 <i>@2:3", ""},
      {"x\xED\xA0\x80y\xEF\xB7\x90z <i>", LEX_TEXT, "T\"x\xEF\xBF\xBDy\xEF\xBF\xBDz \"@1:1 <i>@1:7",
       ""},
      {"a\xC2\x93"
       "b\xC2\xA0 <i>",
       LEX_PRE,
       "T\"a\xE2\x80\x9C"
       "b  \"@1:2 <i>@1:6",
       "line 1 column 2 - Warning: replacing invalid character code 147"},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.input);
    std::string messages;
    EXPECT_EQ(tokensOf(
                  c.input, c.mode, [](Document*) {}, &messages, true),
              c.tokens)
        << "input: " << c.input;
    expectMessages(messages, c.messages, c.input);
  }
}

TEST(TokenizerText, LongRunsGrowTheBuffer) {
  // Far longer than the text buffer's first size, so runs meet its end.
  std::string input;
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    input += i % 7 == 0 ? "word  \t " : "word ";
    expected += "word ";
  }
  int column = 1;  // of the "<" to come, tabs expanded to stops of 8
  for (char ch : input) column += ch == '\t' ? 8 - (column - 1) % 8 : 1;
  input += "<b>";
  TokenizerRun run;
  run.open(input);
  EXPECT_EQ(run.next(LEX_TEXT), "T\"" + expected + "\"");
  EXPECT_EQ(run.next(LEX_TEXT, true), "<b>@1:" + std::to_string(column));
  EXPECT_EQ(run.messages(), "");
}

TEST(TokenizerText, LessThanThatStartsNoMarkup) {
  const TokenCase cases[] = {
      {"a < b", LEX_TEXT, "T\"a < b\"", ""},
      {"a <  b", LEX_TEXT, "T\"a < b\"", ""},
      {"1<2", LEX_TEXT, "T\"1<2\"", ""},
      // "<" before a reference: the "<" is text, the reference is resolved.
      {"<&amp;", LEX_TEXT, "T\"<&\"", ""},
      {"<&lt;", LEX_TEXT, "T\"<<\"", ""},
      // "</" not followed by a letter is text.
      {"a </ b", LEX_TEXT, "T\"a </ b\"", ""},
      // "<" before a tag: the first "<" is text, the tag still counts.
      {"<<b>", LEX_TEXT, "T\"<\" <b>", ""},
      // A "<" (or "</") at the very end of input stays as text.
      {"abc <", LEX_TEXT, "T\"abc <\"", ""},
      {"abc </", LEX_TEXT, "T\"abc </\"", ""},
  };
  runCases(cases, std::size(cases));
}

TEST(TokenizerTags, StartAndEndTags) {
  const TokenCase cases[] = {
      {"<P CLASS=X>", LEX_TEXT, "<p class=\"X\">", ""},
      {"<H1 Data-A.b:C_9=1>t</H1 >", LEX_TEXT, "<h1 data-a.b:c_9=\"1\"> T\"t\" </h1>", ""},
      {"<svg viewBox=1><B></svg>", LEX_TEXT, "<svg viewBox=\"1\"> <b> </svg>", ""},
      // A line end directly after an open start tag is consumed.
      {"<p>\nx", LEX_TEXT, "<p> T\"x\"", ""},
      {"<pre>\nx", LEX_PRE, "<pre> T\"\nx\"", ""},
      // Outside preformatted text so is one after a br; inside, it is content.
      {"<br>\nx", LEX_TEXT, "<br> T\"x\"", ""},
      {"<br>\nx", LEX_PRE, "<br> T\"\nx\"", ""},
      {"<img src=a>\nx", LEX_TEXT, "<img src=\"a\"> T\" x\"", ""},
      // Anything between an end tag's name and ">" is ignored.
      {"</p junk=\"x\">y", LEX_TEXT, "</p> T\"y\"", ""},
      {"</P\n>", LEX_TEXT, "</p>", ""},
      {"text<b>bold</b>", LEX_TEXT, "T\"text\" <b> T\"bold\" </b>", ""},
      {"<td width=50/>", LEX_TEXT, "<td width=\"50\"/>", ""},
      {"<a href=x/>", LEX_TEXT, "<a href=\"x/\">", ""},
      {"<br/>", LEX_TEXT, "<br/>", ""},
      {"<br />", LEX_TEXT, "<br/>", ""},
      // A "/>" straight after a valueless attribute still ends the tag.
      {"<input checked/>x", LEX_TEXT, "<input checked/> T\"x\"", ""},
      {"<input a/b>", LEX_TEXT, "<input>", "<input> attribute \"a/b\" lacks value"},
      {"<foo>", LEX_TEXT, "<foo>", "line 1 column 1 - Error: <foo> is not recognized!"},
      {"<layer>", LEX_TEXT, "<layer>", "line 1 column 1 - Warning: <layer> is not approved by W3C"},
  };
  runCases(cases, std::size(cases));
}

TEST(TokenizerTags, TruncatedTagsAtEndOfInput) {
  const TokenCase cases[] = {
      // An end tag cut off by the end of input is dropped.
      {"x</p", LEX_TEXT, "T\"x\"", ""},
      {"x</p  ", LEX_TEXT, "T\"x\"", ""},
      // A start tag cut off is still returned with the attributes read.
      {"<a href=\"x", LEX_TEXT, "<a href=\"x\">", "end of file while parsing attributes"},
      {"<a title=x =", LEX_TEXT, "<a title=\"x\">",
       "<a> unexpected '=', expected attribute name|<a> end of file while parsing attributes"},
      // Reported once, whether the input ends in a name, after it, or
      // between attributes.
      {"<a", LEX_TEXT, "<a>",
       "line 1 column 3 - Warning: <a> end of file while parsing attributes"},
      {"<a b", LEX_TEXT, "<a b>", "line 1 column 5 - Warning: <a> end of file"},
      {"<a b=\"x\" ", LEX_TEXT, "<a b=\"x\">", "<a> end of file while parsing attributes"},
      {"<a <%x", LEX_TEXT, "<a %\"x\">", "<a> end of file while parsing attributes"},
      {"<!-- abc", LEX_TEXT, "C\" abc\"", "adjacent hyphens within comment"},
      // Other constructs cut off keep their text too, with a warning.
      {"<?pi abc", LEX_TEXT, "?pi\" abc\"", "line 1 column 1 - Warning: unexpected end of file"},
      {"x<![CDATA[abc", LEX_TEXT, "T\"x\" CD\"abc\"", "unexpected end of file"},
      {"<![if x", LEX_TEXT, "S\"if x\"", "unexpected end of file"},
      {"<%abc", LEX_TEXT, "%\"abc\"", "unexpected end of file"},
      {"<#abc#", LEX_TEXT, "#\"abc#\"", "unexpected end of file"},
      {"<?php x", LEX_TEXT, "P\"php x\"", "unexpected end of file"},
      {"<?xml version=\"1.0\"", LEX_TEXT, "X(version=\"1.0\")", "unexpected end of file"},
  };
  runCases(cases, std::size(cases));
}

TEST(TokenizerTags, PositionsAreThoseOfTheTagStart) {
  TokenizerRun run;
  run.open("ab<b>x</b>\n  <i class=z>");
  EXPECT_EQ(run.all(LEX_TEXT, true),
            "T\"ab\"@1:1 <b>@1:3 T\"x\"@1:6 </b>@1:7 T\" \"@2:3 <i class=\"z\">@2:3");
}

TEST(TokenizerTags, TagsWithNoTextBeforeThemKeepTheirPositions) {
  TokenizerRun run;
  run.open("<b><i>x</i></b></p junk>\n<foo><br>");
  EXPECT_EQ(run.all(LEX_TEXT, true),
            "<b>@1:1 <i>@1:4 T\"x\"@1:7 </i>@1:8 </b>@1:12 </p>@1:16 T\" \"@1:25 <foo>@2:1 "
            "<br>@2:6");
  EXPECT_EQ(run.messages(), "line 2 column 1 - Error: <foo> is not recognized!\n");
}

TEST(TokenizerTags, TagsAfterTextKeepTheirPositions) {
  struct Case {
    LexMode mode;
    const char* input;
    const char* tokens;
    const char* messages;
  };
  const Case cases[] = {
      {LEX_TEXT, "ab<b>cd</b>e</x>\n f<foo>",
       "T\"ab\"@1:1 <b>@1:3 T\"cd\"@1:6 </b>@1:8 T\"e\"@1:12 </x>@1:13 T\" f\"@2:2 <foo>@2:3",
       "line 2 column 3 - Error: <foo> is not recognized!\n"},
      {LEX_TEXT, "a\t<i>b\t\t</i>", "T\"a \"@1:9 <i>@1:9 T\"b \"@1:25 </i>@1:25", ""},
      {LEX_PRE, "a \n<i>b</i>", "T\"a \n\"@1:1 <i>@2:1 T\"b\"@2:4 </i>@2:5", ""},
      {LEX_NO_MARKUP, "a<i>b</i>c", "T\"a<i>b\"@1:1 </i>@1:6 T\"c\"@1:10", ""},
      {LEX_TEXT, "<a href=\"h\" id=x name = 'n'>t</a><b\tclass=c>",
       "<a href=\"h\" id=\"x\" name='n'>@1:1 T\"t\"@1:29 </a>@1:30 <b class=\"c\">@1:34", ""},
      // Not tags: "<" is text, read again with what follows it.
      {LEX_TEXT, "a< b</ c<1</", "T\"a< b</ c<1</\"@1:1", ""},
  };
  for (const Case& c : cases) {
    TokenizerRun run;
    run.open(c.input);
    EXPECT_EQ(run.all(c.mode, true), c.tokens) << c.input;
    EXPECT_EQ(run.messages(), c.messages) << c.input;
  }
}

TEST(TokenizerTags, TagsAfterRawContentTakeTheColumnsTheReaderGives) {
  // The end tag comes back from the reader's pushback; the tags after it,
  // read on at once, get the columns they stand at.
  TokenizerRun run;
  run.open("<style>x</style></b><i><b>y");
  DocNode* style = nextToken(run.doc, LEX_TEXT);
  ASSERT_NE(style, nullptr);
  run.doc->scanner->container = style;
  EXPECT_EQ(run.next(LEX_SCRIPT), "T\"x\"");
  run.doc->scanner->container = nullptr;
  EXPECT_EQ(run.all(LEX_TEXT, true), "</style>@1:9 </b>@1:17 <i>@1:21 <b>@1:24 T\"y\"@1:27");
  releaseNodes(run.doc, style);
}

TEST(TokenizerTags, PositionsAfterRawContentAreExact) {
  struct Case {
    const char* input;
    const char* tokens;  // the raw content, then every token after it
  };
  const Case cases[] = {
      {"<style>x</style></b><i>", "T\"x\"@1:8 </style>@1:9 </b>@1:17 <i>@1:21"},
      {"<script>a<b</script> <i>", "T\"a<b\"@1:9 </script>@1:12 T\" \"@1:21 <i>@1:22"},
      {"<style>x</style>\n</b><i>", "T\"x\"@1:8 </style>@1:9 T\" \"@1:17 </b>@2:1 <i>@2:5"},
      {"<style>\nx\n</style><b>", "T\"x\n\"@2:1 </style>@3:1 <b>@3:9"},
      {"<style>x</style\n><i>", "T\"x\"@1:8 </style>@1:9 <i>@2:2"},
      {"<style>\tx</style>\t</b>", "T\" x\"@1:8 </style>@1:10 T\" \"@1:25 </b>@1:25"},
      {"<style>x</style>\r\n<i>\r\n</b>", "T\"x\"@1:8 </style>@1:9 T\" \"@1:17 <i>@2:1 </b>@3:1"},
      {"<style>\xC3\xA9</style>\xC3\xBC<b>",
       "T\"\xC3\xA9\"@1:8 </style>@1:9 T\"\xC3\xBC\"@1:17 <b>@1:18"},
      {"<style>a</p>b</style><i>", "T\"a<\\/p>b\"@1:8 </style>@1:14 <i>@1:22"},
      {"<script src=\"s\"> <b>", "<b>@1:18"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TokenizerRun run;
    run.open(c.input);
    DocNode* container = nextToken(run.doc, LEX_TEXT);
    ASSERT_NE(container, nullptr);
    run.doc->scanner->container = container;
    std::string got = run.next(LEX_SCRIPT, true);
    run.doc->scanner->container = nullptr;
    const std::string rest = run.all(LEX_TEXT, true);
    got += (got.empty() ? "" : " ") + rest;
    EXPECT_EQ(got, c.tokens);
    releaseNodes(run.doc, container);
  }
}

TEST(TokenizerTags, ProprietaryElementsNarrowVersionsAndRecordFindings) {
  TokenizerRun run;
  run.open("<p><font>x</font><layer>");
  run.all(LEX_TEXT);
  // font rules out the Strict variants and XHTML 1.1; layer leaves only vendor sets.
  EXPECT_EQ(run.doc->scanner->versions & 0x1FFF, 0u);
  EXPECT_NE(run.doc->scanner->versions & 0xE000, 0u);
  EXPECT_EQ(run.doc->layoutFindings & 0x2, 0x2u);

  TokenizerRun font;
  font.open("<font>");
  font.all(LEX_TEXT);
  EXPECT_EQ(font.doc->scanner->versions & (V_HTML401_STRICT | V_XHTML11), 0u);
  EXPECT_NE(font.doc->scanner->versions & V_HTML401_TRANSITIONAL, 0u);
}

TEST(TokenizerTags, NobrIsExcusedUnderClean) {
  std::string messages;
  tokensOf("<nobr>", LEX_TEXT, &messages);
  EXPECT_NE(messages.find("<nobr> is not approved by W3C"), std::string::npos);
  tokensOf(
      "<nobr>", LEX_TEXT, [](Document* doc) { optionSetBool(doc, OPT_CLEAN, true); }, &messages);
  EXPECT_EQ(messages, "");
}

TEST(TokenizerTags, XmlInputKeepsCaseAndSkipsHtmlChecks) {
  auto xml = [](Document* doc) { optionSetBool(doc, OPT_INPUT_XML, true); };
  std::string messages;
  EXPECT_EQ(tokensOf("<Doc Lang=\"x\"><sub:Item/></Doc>", LEX_TEXT, xml, &messages),
            "<Doc Lang=\"x\"> <sub:Item/> </Doc>");
  EXPECT_EQ(messages, "");
  EXPECT_EQ(tokensOf("<na\xC3\xAFve>", LEX_TEXT, xml), "<na\xC3\xAFve>");
}

TEST(TokenizerComments, HyphensInsideComments) {
  auto fixOff = [](Document* doc) { optionSetBool(doc, OPT_FIX_BAD_COMMENTS, false); };
  auto fixOn = [](Document* doc) { optionSetBool(doc, OPT_FIX_BAD_COMMENTS, true); };
  std::string messages;
  EXPECT_EQ(tokensOf("<!--a--b-->", LEX_TEXT, fixOn, &messages), "C\"a==b\"");
  EXPECT_EQ(messages, "line 1 column 6 - Warning: adjacent hyphens within comment\n");
  EXPECT_EQ(tokensOf("<!--a--b-->", LEX_TEXT, fixOff, &messages), "C\"a-=b\"");
  EXPECT_NE(messages.find("adjacent hyphens"), std::string::npos);
  EXPECT_EQ(tokensOf("<!--a---b-->", LEX_TEXT, fixOn), "C\"a===b\"");
  EXPECT_EQ(tokensOf("<!--a--->", LEX_TEXT, fixOff), "C\"a-\"");
  // Several runs give one message.
  tokensOf("<!--a--b--c-->", LEX_TEXT, fixOn, &messages);
  EXPECT_EQ(messages, "line 1 column 6 - Warning: adjacent hyphens within comment\n");
  EXPECT_EQ(tokensOf("<!-- ok - fine -->", LEX_TEXT, &messages), "C\" ok - fine \"");
  EXPECT_EQ(messages, "");
}

TEST(TokenizerComments, OtherDeclarationsAndLineEnds) {
  const TokenCase cases[] = {
      // "<!-" without the second hyphen drops the construct.
      {"a<!-x>b", LEX_TEXT, "T\"ab\"", "adjacent hyphens within comment"},
      // Other "<!" constructs are dropped silently.
      {"a<!ELEMENT x>b", LEX_TEXT, "T\"ab\"", ""},
      {"x<!--c-->y", LEX_TEXT, "T\"x\" C\"c\" T\"y\"", ""},
  };
  runCases(cases, std::size(cases));

  TokenizerRun run;
  run.open("<!--c-->\nx<!--d-->y");
  DocNode* first = nextToken(run.doc, LEX_TEXT);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->breakAfter, 1);
  releaseNodes(run.doc, first);
  EXPECT_EQ(run.next(LEX_TEXT), "T\"x\"");
  DocNode* second = nextToken(run.doc, LEX_TEXT);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->breakAfter, 0);
  releaseNodes(run.doc, second);
  EXPECT_EQ(run.next(LEX_TEXT), "T\"y\"");
}

TEST(TokenizerSections, CdataAndMarkedSections) {
  const TokenCase cases[] = {
      {"<![CDATA[x]]]>", LEX_TEXT, "CD\"x]\"", ""},
      {"<![CDATA[x]]y]]>", LEX_TEXT, "CD\"x]]y\"", ""},
      {"<![CDATA[a<b>&amp;]]>z", LEX_TEXT, "CD\"a<b>&amp;\" T\"z\"", ""},
      {"<![if !IE]>x<![endif]>", LEX_TEXT, "S\"if !IE\" T\"x\" S\"endif\"", ""},
      {"<![cdata[x]>", LEX_TEXT, "S\"cdata[x\"", ""},
      {"t<![CDATA[x]]>", LEX_TEXT, "T\"t\" CD\"x\"", ""},
  };
  runCases(cases, std::size(cases));
}

TEST(TokenizerSections, ProcessingInstructionsAndServerBlocks) {
  const TokenCase cases[] = {
      {"<?xml-stylesheet href=\"a.css\"?>", LEX_TEXT, "?xml-stylesheet\" href=\"a.css\"\"!", ""},
      {"<?pi data>", LEX_TEXT, "?pi\" data\"", ""},
      {"<?php echo 1; ?>x", LEX_TEXT, "P\"php echo 1; \" T\"x\"", ""},
      {"<?php if (a > b) ?>", LEX_TEXT, "P\"php if (a > b) \"", ""},
      {"<% a %> b %>", LEX_TEXT, "%\" a \" T\" b %>\"", ""},
      {"<%= 5 % 2 %>", LEX_TEXT, "%\"= 5 % 2 \"", ""},
      {"<# x #>", LEX_TEXT, "#\" x \"", ""},
      {"a<%x%>", LEX_TEXT, "T\"a\" %\"x\"", ""},
  };
  runCases(cases, std::size(cases));
}

TEST(TokenizerSections, XmlStyleProcessingInstructionsEndAtQuestionMark) {
  auto xmlProcIns = [](Document* doc) { optionSetBool(doc, OPT_ASSUME_XML_PROCINS, true); };
  std::string messages;
  EXPECT_EQ(tokensOf("<?pi a > b?\?>x", LEX_TEXT, xmlProcIns, &messages), "?pi\" a > b?\"! T\"x\"");
  EXPECT_EQ(messages, "");
  // Cut off after the "?": kept, not closed, reported once.
  EXPECT_EQ(tokensOf("<?pi a?", LEX_TEXT, xmlProcIns, &messages), "?pi\" a?\"");
  EXPECT_EQ(messages, "line 1 column 1 - Warning: unexpected end of file \n");
}

TEST(TokenizerSections, XmlDeclarationCarriesLoweredPseudoAttributes) {
  EXPECT_EQ(tokensOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>", LEX_TEXT),
            "X(version=\"1.0\" encoding=\"utf-8\") <a>");
  EXPECT_EQ(tokensOf("<?xml version='1.0' standalone='yes' ?>x", LEX_TEXT),
            "X(version='1.0' standalone='yes') T\"x\"");
}

TEST(TokenizerDoctype, DeclarationsAndTheDeclaredVersion) {
  TokenizerRun run;
  run.open("<!doctype html public \"-//w3c//dtd html 4.01 transitional//en\">x");
  EXPECT_EQ(run.next(LEX_TEXT), "D(html PUBLIC=\"-//W3C//DTD HTML 4.01 Transitional//EN\")");
  EXPECT_EQ(run.doc->scanner->declaredVersion, static_cast<uint32_t>(V_HTML401_TRANSITIONAL));
  EXPECT_EQ(run.next(LEX_TEXT), "T\"x\"");
}

TEST(TokenizerDoctype, MalformedDeclarationDoesNotEndTheDocument) {
  std::string messages;
  EXPECT_EQ(tokensOf("<!DOCTYPE><p>x", LEX_TEXT, &messages), "<p> T\"x\"");
  EXPECT_NE(messages.find("discarding malformed <!DOCTYPE>"), std::string::npos);
}

TEST(TokenizerRawContent, ScriptContentUpToItsEndTag) {
  TokenizerRun run;
  run.open("<script>if (a<b) x = '</b>';</script>after");
  DocNode* script = nextToken(run.doc, LEX_TEXT);
  ASSERT_NE(script, nullptr);
  run.doc->scanner->container = script;
  EXPECT_EQ(run.next(LEX_SCRIPT), "T\"if (a<b) x = '<\\/b>';\"");
  EXPECT_NE(run.messages().find("'<' + '/' + letter not allowed here"), std::string::npos);
  run.doc->scanner->container = nullptr;
  EXPECT_EQ(run.next(LEX_TEXT), "</script>");
  EXPECT_EQ(run.next(LEX_TEXT), "T\"after\"");
  releaseNodes(run.doc, script);
}

struct RawCase {
  const char* input;  // starts with the container's start tag
  const char* content;
  const char* rest;  // tokens after the content, in mode 1
  const char* message;
};

TEST(TokenizerRawContent, Cases) {
  const RawCase cases[] = {
      // Non-JavaScript content gets the message but no backslash.
      {"<script type=\"text/vbscript\">a</b>c</script>", "T\"a</b>c\"", "</script>",
       "not allowed here"},
      {"<script language=\"JavaScript1.2\">a</b>c</script>", "T\"a<\\/b>c\"", "</script>",
       "not allowed here"},
      // An escaped "<\/" is left alone and reported nothing.
      {"<script>a<\\/b>c</script>", "T\"a<\\/b>c\"", "</script>", ""},
      // Nested start tags of the same name need their own end tags.
      {"<script>a<script>b</script>c</script>", "T\"a<script>b</script>c\"", "</script>", ""},
      // White-space-only content is dropped; another end tag then ends it.
      {"<style>\n  </style>", "T\"\"", "</style>", ""},
      {"<style>  </p>", "T\"\"", "</p>", ""},
      {"<STYLE>p{}</Style>", "T\"p{}\"", "</style>", ""},
      // A script with src holds nothing when markup follows at once.
      {"<script src=\"a.js\"><p>", "", "<p>", ""},
      {"<script src=\"a.js\">x</script>", "T\"x\"", "</script>", ""},
      // End of input inside the content.
      {"<script>abc", "T\"abc\"", "", "missing </script>"},
  };
  for (const RawCase& c : cases) {
    SCOPED_TRACE(c.input);
    TokenizerRun run;
    run.open(c.input);
    DocNode* container = nextToken(run.doc, LEX_TEXT);
    ASSERT_NE(container, nullptr) << c.input;
    run.messages();
    run.doc->scanner->container = container;
    EXPECT_EQ(run.next(LEX_SCRIPT), c.content) << c.input;
    run.doc->scanner->container = nullptr;
    EXPECT_EQ(run.all(LEX_TEXT), c.rest) << c.input;
    std::string messages = run.messages();
    if (*c.message) {
      EXPECT_NE(messages.find(c.message), std::string::npos) << c.input << "\n" << messages;
    } else {
      EXPECT_EQ(messages, "") << c.input;
    }
    releaseNodes(run.doc, container);
  }
}

TEST(TokenizerStream, PushBackReturnsTheSameToken) {
  TokenizerRun run;
  run.open("<b>x");
  DocNode* first = nextToken(run.doc, LEX_TEXT);
  ASSERT_NE(first, nullptr);
  pushBackToken(run.doc);
  EXPECT_EQ(nextToken(run.doc, LEX_TEXT), first);
  releaseNodes(run.doc, first);
  run.doc->scanner->token = nullptr;
  EXPECT_EQ(run.next(LEX_TEXT), "T\"x\"");
  EXPECT_EQ(run.next(LEX_TEXT), "");
}

TEST(TokenizerStream, SpaceOwedComesBeforeTheNextCharacter) {
  TokenizerRun run;
  run.open("<i>x");
  EXPECT_EQ(run.next(LEX_TEXT), "<i>");
  run.doc->scanner->spaceOwed = true;
  EXPECT_EQ(run.next(LEX_TEXT), "T\" x\"");
  EXPECT_FALSE(run.doc->scanner->spaceOwed);
}

TEST(TokenizerStream, ReleasingTheScannerFreesAPushedBackToken) {
  // Checked by the leak detector: the pushed-back token belongs to the Scanner.
  TokenizerRun run;
  run.open("<b class=x>");
  ASSERT_NE(nextToken(run.doc, LEX_TEXT), nullptr);
  pushBackToken(run.doc);
  releaseScanner(run.doc);
  EXPECT_EQ(run.doc->scanner, nullptr);
}

}  // namespace
