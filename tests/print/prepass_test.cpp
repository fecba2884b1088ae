// The passes run just before printing, seen through the printed output, and
// printing of trees far deeper than the machine stack would allow to recurse.

#include <gtest/gtest.h>

#include <string>

#include "clean/clean.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "print/print_support.h"

using namespace vemo::engine;

namespace {

const char* const DOCTYPE = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

// The lines between the body's tags.
std::string bodyOf(const std::string& out) {
  const size_t start = out.find("<body>\n");
  const size_t end = out.find("</body>");
  if (start == std::string::npos || end == std::string::npos) return "<no body>: " + out;
  return out.substr(start + 7, end - start - 7);
}

auto options(std::initializer_list<std::pair<OptionId, int>> values) {
  return [values](Document* doc) {
    optionSetBool(doc, OPT_VEMO_MARK, false);
    optionSetInt(doc, OPT_INPUT_ENCODING, ENC_UTF8);
    optionSetInt(doc, OPT_OUTPUT_ENCODING, ENC_UTF8);
    for (const auto& [id, value] : values) optionSetInt(doc, id, value);
  };
}

TEST(PrePasses, HideCommentsDropsEveryComment) {
  PrintFixture f;
  const std::string out = f.run(std::string("<!-- before -->") + DOCTYPE +
                                    "<title>t</title><p>a<!-- inside -->b</p>"
                                    "<div><p><!-- deep --></p></div><!-- after -->",
                                options({{OPT_HIDE_COMMENTS, 1}}));
  EXPECT_EQ(out.find("<!--"), std::string::npos) << out;
  EXPECT_NE(out.find("<p>ab</p>"), std::string::npos) << out;
}

TEST(PrePasses, NonBreakingSpacesBecomeSpacesOnlyInPreUnlessBare) {
  const std::string input = std::string(DOCTYPE) +
                            "<title>t</title><p>a\xC2\xA0"
                            "b</p><pre>c\xC2\xA0"
                            "d</pre>";
  {
    PrintFixture f;
    EXPECT_EQ(bodyOf(f.run(input, options({}))), "<p>a&nbsp;b</p>\n<pre>\nc d\n</pre>\n");
  }
  {
    PrintFixture f;
    EXPECT_EQ(bodyOf(f.run(input, options({{OPT_BARE, 1}}))), "<p>a b</p>\n<pre>\nc d\n</pre>\n");
  }
}

TEST(PrePasses, NonBreakingSpacesAddedAfterParsingAreFoundToo) {
  // The page itself holds none; texts made later (from Latin-1) hold them.
  PrintFixture f;
  f.parse(std::string(DOCTYPE) + "<title>t</title><pre>a</pre><p>b</p>", options({}));
  DocNode* pre = locateBody(f.doc)->firstChild;
  ASSERT_NE(pre, nullptr);
  appendChild(pre, makeTextNodeFromString(f.doc,
                                          "c\xA0"
                                          "d"));
  appendChild(pre->next, makeTextNodeFromString(f.doc,
                                                "e\xA0"
                                                "f"));
  nbspToSpaceInPre(f.doc, &f.doc->root);
  const auto textOf = [&f](const DocNode* text) {
    return std::string(f.doc->scanner->textBuffer + text->textStart,
                       text->textEnd - text->textStart);
  };
  EXPECT_EQ(textOf(pre->lastChild), "c d");
  EXPECT_EQ(textOf(pre->next->lastChild),
            "e\xC2\xA0"
            "f");
}

TEST(PrePasses, TypographyBecomesAsciiUnderBareOrCleanWithAsciiChars) {
  // en and em dash, single quotes (with the low one), double quotes (with the
  // low one); the reversed quotes U+201B and U+201F stay.
  const std::string text =
      "\xE2\x80\x93\xE2\x80\x94 \xE2\x80\x98q\xE2\x80\x99\xE2\x80\x9A "
      "\xE2\x80\x9C"
      "d\xE2\x80\x9D\xE2\x80\x9E \xE2\x80\x9B\xE2\x80\x9F";
  const std::string input = std::string(DOCTYPE) + "<title>t</title><p>" + text + "</p>";
  const std::string ascii = "<p>-- 'q'' \"d\"\" \xE2\x80\x9B\xE2\x80\x9F</p>\n";
  {
    PrintFixture f;
    EXPECT_EQ(bodyOf(f.run(input, options({{OPT_BARE, 1}}))), ascii);
  }
  {
    PrintFixture f;
    EXPECT_EQ(bodyOf(f.run(input, options({{OPT_CLEAN, 1}, {OPT_ASCII_CHARS, 1}}))), ascii);
  }
  {
    PrintFixture f;
    EXPECT_EQ(bodyOf(f.run(input, options({{OPT_CLEAN, 1}}))), "<p>" + text + "</p>\n");
  }
}

TEST(PrePasses, RewritingTextNeverSpillsIntoTheNextNode) {
  // A malformed sequence decodes to U+FFFD, whose UTF-8 form is longer than
  // the stray byte: written back as such it would run over the text that
  // follows in the buffer. It stays as it is, and the neighbour is intact.
  PrintFixture f;
  f.parse(std::string(DOCTYPE) + "<title>t</title><p>ab\xE2\x80\x93<b>cd</b></p>", options({}));
  DocNode* p = locateBody(f.doc)->firstChild;
  ASSERT_NE(p, nullptr);
  DocNode* text = p->firstChild;
  ASSERT_EQ(text->kind, NODE_TEXT);
  char* buffer = f.doc->scanner->textBuffer;
  buffer[text->textStart] = '\xFF';
  buffer[text->textStart + 1] = '\xC3';
  const DocNode* neighbour = text->next->firstChild;
  const std::string before(buffer + neighbour->textStart,
                           neighbour->textEnd - neighbour->textStart);

  asciiTypography(f.doc, &f.doc->root);
  nbspToSpace(f.doc, &f.doc->root);
  EXPECT_EQ(std::string(buffer + text->textStart, text->textEnd - text->textStart), "\xFF\xC3-");
  EXPECT_EQ(std::string(buffer + neighbour->textStart, neighbour->textEnd - neighbour->textStart),
            before);
}

TEST(PrePasses, CleanDropsFontElementsAndTurnsWbrIntoSpaces) {
  // Saved without the repair step, whose style conversion would already
  // have turned the fonts into classed spans.
  PrintFixture f;
  f.parse(std::string(DOCTYPE) +
              "<title>t</title><p><font color=red>a<font size=2>b</font>c</font>"
              "long<wbr>word</p><p><font></font>x</p>",
          options({{OPT_CLEAN, 1}}));
  const std::string out = f.save();
  EXPECT_EQ(bodyOf(out), "<p>abclong word</p>\n<p>x</p>\n") << out;
  EXPECT_TRUE(checkTreeIntegrity(&f.doc->root));
}

TEST(PrePasses, EscapeCdataPrintsTheSectionAsText) {
  PrintFixture f;
  const std::string out = f.run("<doc><![CDATA[a < b & c]]></doc>",
                                options({{OPT_INPUT_XML, 1}, {OPT_ESCAPE_CDATA, 1}}));
  EXPECT_EQ(out, "<doc>a &lt; b &amp; c</doc>\n");
}

TEST(PrePasses, WalksFollowTheChainAndStopAtItsEnd) {
  // Called on one node of a sibling chain, a pass visits it, what follows
  // it and everything below, but nothing before it or above it.
  PrintFixture f;
  f.parse(std::string(DOCTYPE) + "<title>t</title><p>a<!--1-->b</p><p>c<!--2-->d</p>", options({}));
  DocNode* body = locateBody(f.doc);
  ASSERT_NE(body, nullptr);
  DocNode* second = body->firstChild->next;
  ASSERT_NE(second, nullptr);
  dropComments(f.doc, second);
  EXPECT_EQ(body->firstChild->firstChild->next->kind, NODE_COMMENT);
  EXPECT_NE(second->firstChild->next->kind, NODE_COMMENT);
  EXPECT_TRUE(checkTreeIntegrity(&f.doc->root));
}

std::string nested(const std::string& open, const std::string& close, int depth,
                   const std::string& inner) {
  std::string text;
  text.reserve((open.size() + close.size()) * depth + inner.size());
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(DeepTrees, MillionLevelsPrintWithoutRecursion) {
  constexpr int DEPTH = 1000000;
  // Blocks, each on its own line, and inline elements, all on one line; the
  // pre-output passes walk the same depth.
  struct Case {
    const char* open;
    const char* close;
  } cases[] = {{"<div>", "</div>"}, {"<span>", "</span>"}};  // b in b would be folded
  for (const Case& k : cases) {
    SCOPED_TRACE(k.open);
    PrintFixture f;
    const std::string input = std::string(DOCTYPE) + "<title>t</title><p>" +
                              nested(k.open, k.close, DEPTH, "x<!--c-->&#160;y") + "</p>";
    const std::string out =
        f.run(input, options({{OPT_HIDE_COMMENTS, 1}, {OPT_BARE, 1}, {OPT_QUIET, 1}}));
    // The non-breaking space became a space, where the line may break.
    EXPECT_TRUE(out.find("x y") != std::string::npos || out.find("x\ny") != std::string::npos)
        << k.open;
    EXPECT_EQ(out.find("<!--"), std::string::npos) << k.open;
    size_t opens = 0;
    for (size_t at = 0; (at = out.find(k.open, at)) != std::string::npos; at += 1) ++opens;
    EXPECT_EQ(opens, size_t(DEPTH)) << k.open;
    EXPECT_NE(out.find("</html>\n"), std::string::npos);
  }
}

}  // namespace
