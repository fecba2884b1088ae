// Attribute names and values of start tags, with every quoting case.

#include <gtest/gtest.h>

#include <string>

#include "config/options.h"
#include "dict/attributes.h"
#include "lexer/token_dump.h"

using namespace vemo::engine;

namespace {

struct AttrCase {
  const char* input;
  const char* tokens;
  const char* messages;  // whole message output
};

void runAttrCases(const AttrCase* cases, size_t count, void (*setup)(Document*)) {
  for (size_t i = 0; i < count; ++i) {
    std::string messages;
    EXPECT_EQ(tokensOf(cases[i].input, LEX_TEXT, setup, &messages), cases[i].tokens)
        << "input: " << cases[i].input;
    EXPECT_EQ(messages, cases[i].messages) << "input: " << cases[i].input;
  }
}

void defaults(Document*) {}
void literal(Document* doc) {
  optionSetBool(doc, OPT_LITERAL_ATTRIBUTES, true);
}

TEST(AttrScan, NamesAndValues) {
  const AttrCase cases[] = {
      {"<p ID=A Class='b c' title=\"t\">", "<p id=\"A\" class='b c' title=\"t\">", ""},
      {"<input checked disabled>", "<input checked disabled>", ""},
      {"<p class = x >", "<p class=\"x\">", ""},
      // Edge spaces: kept for title, alt, value, prompt; dropped otherwise.
      {"<p title=\"  t  \" class=\"  c  \">", "<p title=\" t \" class=\"c\">", ""},
      {"<img alt=\"\">", "<img alt>", ""},
      {"<input value=\" v \" prompt=\" p \" alt=\" a \">",
       "<input value=\" v \" prompt=\" p \" alt=\" a \">", ""},
      {"<p titles=\" t \" alts=\" a \" promptx=\" p \" val=\" v \">",
       "<p titles=\"t\" alts=\"a\" promptx=\"p\" val=\"v\">", ""},
      {"<svg Title=\" t \" VALUE=\" v \" Class=\" c \">",
       "<svg Title=\" t \" VALUE=\" v \" Class=\"c\">", ""},
      {"<p class=\"a\n   b\">", "<p class=\"a b\">", ""},
      {"<p class=\"a&amp;b&lt;\">", "<p class=\"a&b<\">", ""},
      {"<p title='x  \"y\"   z' class=\"A  b's\">", "<p title='x \"y\" z' class=\"A b's\">", ""},
      // A reference to a line end collapses like one written as such.
      {"<p class=\"a&#10;b\">", "<p class=\"a b\">", ""},
      {"<p class=\"a\\\nb\">", "<p class=\"a b\">", ""},
      {"<p class=a\\b>", "<p class=\"a\\b\">", ""},
      // The row kept for unknown attributes names no valid attribute.
      {"<p unknown!=\"x\" class=\"c\">", "<p class=\"c\">",
       "line 1 column 1 - Warning: <p> attribute name \"unknown!\" (value=\"x\") is invalid\n"},
      // A quote mark straight after a "-" ends the name.
      {"<p data-\"x\">", "<p data=\"x\"\">",
       "line 1 column 1 - Warning: <p> unexpected or duplicate quote mark\n"},
  };
  runAttrCases(cases, std::size(cases), defaults);
}

TEST(AttrScan, LiteralAttributesKeepWhiteSpace) {
  const AttrCase cases[] = {
      {"<p class=\"a\n   b\">", "<p class=\"a\n   b\">", ""},
      {"<p class=\"  c  \">", "<p class=\"  c  \">", ""},
      {"<p class=\"a   b c  \">", "<p class=\"a   b c  \">", ""},
  };
  runAttrCases(cases, std::size(cases), literal);
}

TEST(AttrScan, LongValuesKeepPositions) {
  // Far longer than the text buffer's first size, so the value meets its end.
  std::string input = "<p title=\"";
  std::string value;
  for (int i = 0; i < 5000; ++i) {
    input += i % 3 == 0 ? "Ab  cd " : "Ab cd ";
    value += "Ab cd ";
  }
  value.pop_back();
  input += " \">\n  <b 1x=y>";
  std::string messages;
  EXPECT_EQ(tokensOf(input, LEX_TEXT, defaults, &messages, true),
            "<p title=\"" + value + " \">@1:1 T\" \"@2:3 <b>@2:3");
  EXPECT_EQ(messages,
            "line 2 column 3 - Warning: <b> attribute name \"1x\" (value=\"y\") is invalid\n");
}

TEST(AttrScan, SlashesAndUrlValues) {
  const AttrCase cases[] = {
      {"<td width=50/>", "<td width=\"50\"/>", ""},
      {"<a href=foo/>", "<a href=\"foo/\">", ""},
      {"<a href=a/b>", "<a href=\"a/b\">", ""},
      {"<img src=x.png />", "<img src=\"x.png\"/>", ""},
      // A line end inside a quoted URL is dropped.
      {"<a href=\"a\nb\">", "<a href=\"ab\">",
       "line 1 column 1 - Warning: <a> discarding newline in URI reference\n"},
  };
  runAttrCases(cases, std::size(cases), defaults);
}

TEST(AttrScan, MalformedAttributes) {
  const AttrCase cases[] = {
      {"<p = class=x>", "<p class=\"x\">",
       "line 1 column 1 - Warning: <p> unexpected '=', expected attribute name\n"},
      {"<p \"class=x>", "<p class=\"x\">",
       "line 1 column 1 - Warning: <p> unexpected or duplicate quote mark\n"},
      // A quote mark inside an unquoted value.
      {"<p class=a\"b>", "<p class=\"a\"b\">",
       "line 1 column 1 - Warning: <p> unexpected or duplicate quote mark\n"},
      {"<p class=ab\">", "<p class=\"ab\"\">",
       "line 1 column 1 - Warning: <p> unexpected or duplicate quote mark\n"},
      // Invalid names are dropped with the message that fits.
      {"<p 1x=y>", "<p>",
       "line 1 column 1 - Warning: <p> attribute name \"1x\" (value=\"y\") is invalid\n"},
      {"<p 1x>", "<p>", "line 1 column 1 - Warning: <p> attribute \"1x\" lacks value\n"},
      {"<p x\">", "<p>",
       "line 1 column 1 - Warning: <p> attribute with missing trailing quote mark\n"},
      // A "<" inside a tag ends it and starts the next token.
      {"<p class=x<b>", "<p class=\"x\"> <b>",
       "line 1 column 1 - Warning: <p> missing '>' for end of tag\n"},
      {"<p <b>", "<p> <b>", "line 1 column 1 - Warning: <p> missing '>' for end of tag\n"},
  };
  runAttrCases(cases, std::size(cases), defaults);
}

TEST(AttrScan, MissingClosingQuoteHeuristic) {
  std::string input = "<p class=\"x>";
  for (int i = 0; i < 12; ++i) input += "\nline <b>";
  std::string messages;
  tokensOf(input, LEX_TEXT, &messages);
  EXPECT_NE(messages.find("Error: missing quote mark for attribute value"), std::string::npos)
      << messages;
  // The same run inside a script attribute is taken as intended.
  std::string script = "<p onclick=\"x>";
  for (int i = 0; i < 12; ++i) script += "\nline <b>";
  script += "\"";
  tokensOf(script, LEX_TEXT, &messages);
  EXPECT_EQ(messages.find("missing quote mark"), std::string::npos) << messages;
  // Nor in a script URL or an XML data island.
  for (const char* start : {"<a href=\"javascript:x>", "<p title=\"<xml id=x>"}) {
    std::string value = start;
    for (int i = 0; i < 12; ++i) value += "\n<b>";
    tokensOf(value + "\">", LEX_TEXT, &messages);
    EXPECT_EQ(messages.find("missing quote mark"), std::string::npos) << start << messages;
  }
  // Few line ends: no report.
  tokensOf("<p class=\"x>\n<b>\n\">", LEX_TEXT, &messages);
  EXPECT_EQ(messages, "");
}

TEST(AttrScan, ServerScriptInTags) {
  const AttrCase cases[] = {
      {"<p <% if x %> class=y>", "<p %\" if x \" class=\"y\">", ""},
      {"<p <?php echo 1 ?>>", "<p P\"php echo 1 \">", ""},
      {"<a href=<%=url%>>", "<a href=\"<%=url%>\">", ""},
      {"<a href=<x\"y z\">", "<a href='<x\"y z\"'>", ""},
      {"<a href=<%a b%> title=t>", "<a href=\"<%a b%>\" title=\"t\">", ""},
      // A quoted run inside such a value may not cross ">" or the end of input.
      {"<a href=<x\"y>z", "<a href=\"<x\"y\"> T\"z\"",
       "line 1 column 1 - Warning: <a> missing '>' for end of tag\n"},
      {"<a href=<x\"y", "<a href=\"<x\"y\">",
       "line 1 column 13 - Warning: <a> end of file while parsing attributes\n"},
  };
  runAttrCases(cases, std::size(cases), defaults);
}

TEST(AttrScan, EmptyValuesAndEndOfInput) {
  const AttrCase cases[] = {
      {"<p class=\"\">", "<p class>", ""},
      {"<p class=>", "<p class>", ""},
      {"<p class=\"abc", "<p class=\"abc\">",
       "line 1 column 14 - Warning: <p> end of file while parsing attributes\n"},
  };
  runAttrCases(cases, std::size(cases), defaults);
}

// Each attribute gets the definition its name has, and a built-in name
// spelt as its row is the row's shared name; any other is the node's own.
TEST(AttrScan, NamesTakeTheirDefinitions) {
  struct Case {
    const char* input;
    bool xml;
    const char* name;
    const char* rowName;  // null: no definition
    bool shared;
  } cases[] = {
      {"<a HREF=x>", false, "href", "href", true},
      {"<p aria-atomic=x>", false, "aria-atomic", "aria-atomic", false},
      {"<p data-Long-name=x>", false, "data-long-name", "data-*", false},
      {"<p frobnicate=x>", false, "frobnicate", nullptr, false},
      {"<svg viewBox=\"0 0 1 1\">", false, "viewBox", nullptr, false},
      {"<p HREF=x>", true, "HREF", nullptr, false},
      {"<p title=x>", true, "title", "title", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    TokenizerRun run;
    optionSetBool(run.doc, OPT_INPUT_XML, c.xml);
    run.open(c.input);
    DocNode* tag = nextToken(run.doc, LEX_TEXT);
    ASSERT_NE(tag, nullptr);
    ASSERT_NE(tag->attrList, nullptr);
    const NodeAttr* attr = tag->attrList;
    EXPECT_STREQ(attr->attrName, c.name);
    if (c.rowName) {
      ASSERT_NE(attr->attrDef, nullptr);
      EXPECT_STREQ(attr->attrDef->name, c.rowName);
    } else {
      EXPECT_EQ(attr->attrDef, nullptr);
    }
    EXPECT_EQ(isSharedAttrName(attr->attrName), c.shared);
    EXPECT_EQ(attr->attrDef, lookupAttribute(run.doc, attr->attrName));
    releaseNodes(run.doc, tag);
  }
}

// Names that are dropped as invalid may still be a row's own (the row for
// unknown attributes is named so that no valid name matches it).
TEST(AttrScan, InvalidNamesAreDroppedWhateverTheirRow) {
  const AttrCase cases[] = {
      {"<p unknown!=y class=z>", "<p class=\"z\">",
       "line 1 column 1 - Warning: <p> attribute name \"unknown!\" (value=\"y\") is invalid\n"},
      {"<p unknown!>", "<p>",
       "line 1 column 1 - Warning: <p> attribute \"unknown!\" lacks value\n"},
  };
  runAttrCases(cases, std::size(cases), defaults);
}

TEST(AttrScan, ValidNames) {
  TokenizerRun run;
  EXPECT_TRUE(isValidAttributeName(run.doc, "data-x.y:z_1"));
  EXPECT_FALSE(isValidAttributeName(run.doc, "1a"));
  EXPECT_FALSE(isValidAttributeName(run.doc, "_a"));
  EXPECT_FALSE(isValidAttributeName(run.doc, "\xC3\xA9t\xC3\xA9"));
  EXPECT_FALSE(isValidAttributeName(run.doc, ""));
  optionSetBool(run.doc, OPT_INPUT_XML, true);
  EXPECT_TRUE(isValidAttributeName(run.doc, "_a"));
  EXPECT_TRUE(isValidAttributeName(run.doc, "\xC3\xA9t\xC3\xA9"));
  EXPECT_FALSE(isValidAttributeName(run.doc, "-a"));
  EXPECT_TRUE(isValidXmlName("html"));
  EXPECT_FALSE(isValidXmlName("1html"));
  EXPECT_FALSE(isValidXmlName("a b"));
}

}  // namespace
