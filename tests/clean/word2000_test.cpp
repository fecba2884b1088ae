// Word 2000 cleanup: recognising Word output, dropping its conditional
// sections and wrappers, and rebuilding its lists and preformatted text.

#include <gtest/gtest.h>

#include <string>

#include "clean/clean.h"
#include "print/print_support.h"

using namespace vemo::engine;

namespace {

// The cleanup tests build a page from this head plus a body, run it through the printer and
// compare the text between the body tags with the expected markup. The xmlns:o attribute makes the
// page count as Word output; the first Recognition row shows that it is enough by itself. The
// style element and the File-List link are there so that runWordCases can check that both are gone
// from the output. The body is left open, so the caller appends the content.
const char* const WORD_HEAD =
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\">"
    "<head><title>t</title><style>p {}</style><link rel=File-List href=\"x.xml\"></head><body>";

// Cuts out what follows the body tag and its newline, 7 characters in all, up to the closing tag.
// If either marker is missing, the whole output comes back behind a label, so the comparison fails
// and shows what was printed.
std::string bodyOf(const std::string& out) {
  const size_t start = out.find("<body>\n");
  const size_t end = out.find("</body>");
  if (start == std::string::npos || end == std::string::npos) return "<no body>: " + out;
  return out.substr(start + 7, end - start - 7);
}

// Returns a setter that holds its flag by value, so it stays usable after this call ends. Fixing
// encodings and wrap keeps the expected strings independent of the defaults; only the Word switch
// varies.
auto options(bool word2000) {
  return [word2000](Document* doc) {
    optionSetBool(doc, OPT_VEMO_MARK, false);
    optionSetInt(doc, OPT_INPUT_ENCODING, ENC_UTF8);
    optionSetInt(doc, OPT_OUTPUT_ENCODING, ENC_UTF8);
    optionSetInt(doc, OPT_WRAP, 0);
    optionSetBool(doc, OPT_WORD_2000, word2000);
  };
}

// The Word option is on in all rows, so the answer must come from the document. A namespace prefix
// with a made-up value is enough, and the generator name matches in any letter case, while another
// generator or no mark at all does not count.
TEST(Word2000, Recognition) {
  struct Case {
    const char* input;
    bool word;
  } cases[] = {
      {"<html xmlns:o=\"urn:x\"><head><title>t</title></head><body>x</body></html>", true},
      {"<html><head><meta name=Generator content=\"MICROSOFT Word\"><title>t</title></head>"
       "<body>x</body></html>",
       true},
      {"<html><head><meta name=generator content=\"Other\"><title>t</title></head>"
       "<body>x</body></html>",
       false},
      {"<p>x</p>", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    PrintFixture f;
    f.parse(c.input, options(true));
    EXPECT_EQ(isWord2000(f.doc), c.word) << c.input;
  }
}

struct WordCase {
  const char* what;
  const char* body;
  const char* expected;
};

// Each row gets a fresh fixture, so no document state carries over. The tree is checked as well as
// the text, because moved nodes can print correctly while their links are wrong.
void runWordCases(const WordCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const WordCase& c = cases[i];
    PrintFixture f;
    const std::string out =
        f.run(std::string(WORD_HEAD) + c.body + "</body></html>", options(true));
    EXPECT_EQ(bodyOf(out), c.expected) << c.what << "\n" << out;
    EXPECT_EQ(out.find("<style"), std::string::npos) << c.what;
    EXPECT_EQ(out.find("<link"), std::string::npos) << c.what;
    EXPECT_TRUE(checkTreeIntegrity(&f.doc->root)) << c.what;
  }
}

// In the nested section row, x and z both vanish and the second endif goes with them, which leaves
// "ab". The vml row differs in its condition alone, and there the content k is kept.
TEST(Word2000, CleansWordMarkup) {
  const WordCase cases[] = {
      {"wrappers and o:p go, content stays",
       "<p class=MsoNormal>a <span style='color:red'>b</span><font>c</font><o:p>d</o:p></p>",
       "<p>a bcd</p>\n"},
      {"bullets gather into one list, numbers start another",
       "<p class=MsoListBullet>1</p><p class=MsoListBullet>2</p><p class=MsoListBullet>3</p>"
       "<p class=MsoListNumber>4</p>",
       "<ul>\n<li>1</li>\n<li>2</li>\n<li>3</li>\n</ul>\n<ol>\n<li>4</li>\n</ol>\n"},
      {"zero-margin paragraphs make one pre",
       "<p style=\"margin-top: 0; margin-bottom: 0\">a</p>"
       "<p style=\"margin-top: 0; margin-bottom: 0\">b</p><p>c</p>",
       "<pre>\na\nb\n</pre>\n<p>c</p>\n"},
      {"code paragraphs in order", "<p class=Code>a</p><p class=Code>b</p>",
       "<pre>\na\nb\n</pre>\n"},
      {"conditional sections go through their endif, nested too",
       "<p>a<![if !supportLists]>x<![if y]>z<![endif]><![endif]>b</p>", "<p>ab</p>\n"},
      {"vml content stays", "<p>a<![if !vml]>k<![endif]>b</p>", "<p>akb</p>\n"},
      {"a blank paragraph becomes its text", "<p>a</p><p class=x>&nbsp;</p>", "<p>a</p>\n&nbsp;\n"},
      {"Mso classes, styles and x: attributes go; others stay",
       "<p class=MsoNormal lang=en>a</p><p class=Code2>b</p><div class=Code x:num=1>c</div>",
       "<p>a</p>\n<p class=\"Code2\">b</p>\n<div class=\"Code\">c</div>\n"},
  };
  runWordCases(cases, sizeof cases / sizeof cases[0]);
}

// Wrappers go with the attributes the cleanup drops anyway; one that carries
// another attribute (an id that a link targets) stays.
TEST(Word2000, WrappersWithTheirOwnAttributesStay) {
  // An id keeps a span but not its style or lang, while a title keeps a font together with its
  // face. For code paragraphs, the pre takes the first id, c1; c2 needs a span of its own inside
  // it, and the third paragraph adds plain text.
  const WordCase cases[] = {
      {"a span with an id stays, its Word attributes go",
       "<p>a <span id=s style='color:red' lang=en>b</span> c</p>",
       "<p>a <span id=\"s\">b</span> c</p>\n"},
      {"a font with a title stays, its face does not count",
       "<p>a <font face=Arial title=t>b</font><font face=Arial>c</font></p>",
       "<p>a <font face=\"Arial\" title=\"t\">b</font>c</p>\n"},
      {"a span with Word's own classes still goes", "<p>a <span class=SpellE>b</span></p>",
       "<p>a b</p>\n"},
      {"a blank paragraph with an id stays", "<p>a</p><p id=k>&nbsp;</p>",
       "<p>a</p>\n<p id=\"k\">&nbsp;</p>\n"},
      {"code paragraphs hand an id to their pre, or stay in it as a span",
       "<p class=Code id=c1>a</p><p class=Code id=c2>b</p><p class=Code>c</p>",
       "<pre id=\"c1\">\na\n<span id=\"c2\">b</span>\nc\n</pre>\n"},
  };
  runWordCases(cases, sizeof cases / sizeof cases[0]);
}

// The section is all that the cell holds, so dropping it would leave the cell empty; a
// non-breaking space is expected instead. The width attribute must be gone too, since the searched
// tag has no attributes.
TEST(Word2000, EmptyParagraphSectionInACellLeavesASpace) {
  PrintFixture f;
  const std::string out = f.run(std::string(WORD_HEAD) +
                                    "<table summary=s><tr><td width=5><![if !supportEmptyParas]>"
                                    "x<![endif]></td></tr></table></body></html>",
                                options(true));
  EXPECT_NE(out.find("<td>&nbsp;</td>"), std::string::npos) << out;
}

TEST(Word2000, ReportsEachConversion) {
  PrintFixture f;
  f.run(std::string(WORD_HEAD) +
            "<p class=MsoListBullet>1</p>\n<p style=\"margin-top: 0; margin-bottom: 0\">a</p>"
            "</body></html>",
        options(true));
  const std::string messages = f.messages();
  EXPECT_NE(messages.find("Warning: replacing unexpected <p> by <li>"), std::string::npos)
      << messages;
  EXPECT_NE(messages.find("Warning: replacing unexpected <p> by <pre>"), std::string::npos)
      << messages;
}

TEST(Word2000, OffLeavesWordMarkup) {
  PrintFixture f;
  const std::string out =
      f.run(std::string(WORD_HEAD) + "<p class=MsoNormal><span>a</span></p></body></html>",
            options(false));
  EXPECT_NE(out.find("<p class=\"MsoNormal\"><span>a</span></p>"), std::string::npos) << out;
}

TEST(Word2000, DeepWrappersAreWalkedWithoutRecursion) {
  // A walk that called itself once per level could run out of stack at this depth. The spans are
  // left unclosed, so the parser has to end them.
  constexpr int DEPTH = 200000;
  std::string input = WORD_HEAD;
  for (int i = 0; i < DEPTH; ++i) input += "<span>";
  input += "x";
  PrintFixture f;
  // The setter from options is called at once, so that quiet can be added to the same settings.
  const std::string out = f.run(input, [](Document* d) {
    options(true)(d);
    optionSetBool(d, OPT_QUIET, true);
  });
  EXPECT_EQ(bodyOf(out), "x\n");
}

}  // namespace
