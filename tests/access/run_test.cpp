// The accessibility run as a whole: where its report stands, what it
// counts, what level 0 leaves alone, that the printed document does not
// change, the message filters, and the fixed text buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "access/access_checks.h"
#include "access/access_support.h"
#include "engine/document.h"
#include "lexer/node.h"
#include "lexer/tree.h"
#include "support/cases.h"

using namespace vemo::engine;

namespace {

// Something for nearly every family of checks.
const char* const RICH_PAGE =
    "<html><head><title>T</title><meta http-equiv=\"refresh\" content=\"9\"></head>\n"
    "<body bgcolor=\"white\" text=\"yellow\" onclick=\"f()\">\n"
    "<h1>Top</h1><h3>Deep</h3>\n"
    "<p><img src=\"a.gif\"><a href=\"d.html\">d</a> <a href=\"s.wav\">go</a></p>\n"
    "<map name=\"m\"><area href=\"b.html\"></map>\n"
    "<table><tr><th>a</th><td>b</td></tr></table>\n"
    "<pre>x=====x</pre>\n"
    "<form action=\"x\"><p><label>N</label><input type=\"image\" src=\"b.png\"></p></form>\n"
    "<p><strong>Bold</strong></p><center>c</center><ol><!-- c --><li>x</li></ol>\n"
    "<p style=\"color: red\"><marquee>m</marquee><object data=\"a.swf\"></object></p>\n"
    "<script type=\"text/javascript\">f()</script>\n"
    "</body></html>\n";

// Moves on by one byte after each match, so overlapping matches count: "aa" occurs twice in "aaa".
size_t countOf(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

TEST(AccessRun, LevelZeroReportsNothing) {
  // The lines, the counter and the heading are checked separately, since a run could print a
  // heading without any finding.
  AccessRunResult r = runAtLevel(RICH_PAGE, 0);
  EXPECT_TRUE(r.access.empty());
  EXPECT_EQ(r.accessCount, 0u);
  EXPECT_EQ(r.messages.find("Accessibility Checks"), std::string::npos);
}

TEST(AccessRun, ReportFollowsTheCountLineAndRaisesTheStatus) {
  for (int level = 1; level <= 3; ++level) {
    AccessRunResult r = runAtLevel(RICH_PAGE, level);
    size_t count = r.messages.find(" were found!");
    size_t header = r.messages.find("\nAccessibility Checks: Version 0.1\n\n");
    // Both positions must be real before they are compared: npos is the largest value, so a
    // missing heading would otherwise pass as standing after the count line.
    ASSERT_NE(count, std::string::npos) << level;
    ASSERT_NE(header, std::string::npos) << level;
    EXPECT_LT(count, header);
    EXPECT_LT(header, r.messages.find("Access: ")) << level;
    // Findings counted and findings shown agree only while the page stays below the error limit;
    // past it they are counted but not shown, as MessageFilters checks. Keep that in mind when
    // adding to RICH_PAGE.
    EXPECT_EQ(r.accessCount, r.access.size()) << level;
    EXPECT_EQ(countOf(r.messages, "Access: "), r.access.size());
  }
  // Each level adds checks to the one below.
  EXPECT_LT(runAtLevel(RICH_PAGE, 1).access.size(), runAtLevel(RICH_PAGE, 2).access.size());
  // Strictly less, so RICH_PAGE must keep at least one finding that belongs to level 2 and one
  // that belongs to level 3.
  EXPECT_LT(runAtLevel(RICH_PAGE, 2).access.size(), runAtLevel(RICH_PAGE, 3).access.size());

  // A document clean but for its accessibility has status 1.
  const char* clean =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html><head><title>T</title></head>"
      "<body><p><img src=\"a.png\"></p></body></html>\n";
  EXPECT_EQ(runAtLevel(clean, 1).status, 1);
}

TEST(AccessRun, FullTextsAndPositions) {
  AccessRunResult r = runAtLevel("<p>\n  <img src=\"a.png\" alt=\"photo\"></p>", 1);
  EXPECT_NE(std::find(r.access.begin(), r.access.end(),
                      "line 2 column 3 - Access: [1.1.1.4]: suspicious 'alt' text (placeholder)."),
            r.access.end())
      << describeLines(r.access);
}

TEST(AccessRun, PrintedDocumentIsTheSameAtEveryLevel) {
  const char* pages[] = {RICH_PAGE,
                         "<frameset cols=\"50%,50%\"><frame src=\"a.gif\"><noframes><p>Your browser"
                         "</p></noframes></frameset>",
                         "<p><img src=\"a.png\"></p><table><tr><td>x</td></tr></table>"};
  // Switches the program's own mark off for the base run and the compared runs alike.
  auto noMark = [](Document* doc) { optionParseNamed(doc, "vemo-mark", "no"); };
  for (const char* page : pages) {
    // Level 0, where the checks do not run, gives the output that levels 1 to 3 must reproduce.
    const std::string base = runAtLevel(page, 0, noMark).output;
    // Without this, a run that printed nothing at all would match itself at each level.
    ASSERT_FALSE(base.empty());
    for (int level = 1; level <= 3; ++level)
      EXPECT_EQ(runAtLevel(page, level, noMark).output, base) << page << " at level " << level;
  }
}

TEST(AccessRun, AttributeChecksGiveWayToTheChecker) {
  const char* page =
      "<p><img src=\"a.png\"></p><map name=\"m\"><area nohref></map>"
      "<table><tr><td>x</td></tr></table>";
  AccessRunResult off = runAtLevel(page, 0);
  // Two, because both the image and the area lack alt; the table adds the single summary warning
  // below.
  EXPECT_EQ(countOf(off.messages, "lacks \"alt\" attribute"), 2u) << off.messages;
  EXPECT_EQ(countOf(off.messages, "lacks \"summary\" attribute"), 1u) << off.messages;
  AccessRunResult on = runAtLevel(page, 1);
  // Matches the opening of either warning, so at level 1 neither the alt nor the summary form may
  // remain.
  EXPECT_EQ(countOf(on.messages, "lacks \""), 0u) << on.messages;
  // The alt-text option still supplies the text at any level.
  auto altText = [](Document* doc) { optionParseNamed(doc, "alt-text", "picture"); };
  EXPECT_NE(runAtLevel(page, 3, altText).output.find("alt=\"picture\""), std::string::npos);
}

TEST(AccessRun, MessageFilters) {
  const char* page = "<p><img src=\"a.png\"></p>";
  // The GNU Emacs form of the position.
  AccessRunResult r = runAtLevel(page, 1, [](Document* doc) {
    optionParseNamed(doc, "gnu-emacs", "yes");
    // The page is given as a string and has no file name of its own, so the name expected in front
    // of the position is supplied here.
    optionParseNamed(doc, "gnu-emacs-file", "page.html");
  });
  EXPECT_NE(r.messages.find("page.html:1:4: Access: [1.1.1.1]: <img> missing 'alt' text.\n"),
            std::string::npos)
      << r.messages;
  // Hidden warnings do not hide accessibility findings.
  r = runAtLevel(page, 1, [](Document* doc) { optionParseNamed(doc, "show-warnings", "no"); });
  EXPECT_FALSE(r.access.empty());
  // Past the error limit nothing is shown, but everything is counted.
  r = runAtLevel("<p><img src=\"a.png\"></p><foo>", 1,
                 [](Document* doc) { optionParseNamed(doc, "show-errors", "1"); });
  // The unknown tag <foo> uses up the limit of one error before the accessibility report begins.
  EXPECT_TRUE(r.access.empty()) << r.messages;
  EXPECT_GT(r.accessCount, 0u);
}

// The two text buffers hold at most 127 bytes and never end inside a
// character.
TEST(AccessRun, TextBuffersCutOnCharacterBoundaries) {
  // The expected length is the largest whole number of characters within 127 bytes. With 125
  // letters a two-byte character ends exactly at 127 and stays, but a three-byte one would end at
  // 128 and is dropped whole, leaving 125. The letter after it must not move up into the gap.
  struct Case {
    std::string text;
    size_t expectedLength;
  } cases[] = {
      {std::string(127, 'a'), 127},
      {std::string(200, 'a'), 127},
      {std::string(126, 'a') + "\xC3\xA9", 126},            // two-byte character across the limit
      {std::string(125, 'a') + "\xC3\xA9", 127},            // fits exactly
      {std::string(125, 'a') + "\xE6\x97\xA5" + "b", 125},  // three-byte character across
      {std::string(124, 'a') + "\xF0\x9F\x98\x80", 124},    // four-byte character across
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    Document* doc = createDocument();
    // Set before the parse, so that the multi-byte sequences are read as single characters.
    optionParseNamed(doc, "input-encoding", "utf8");
    openErrorFile(doc, "/dev/null");
    vemo_test::parseString(doc, "<p>" + c.text + "</p>");
    DocNode* body = locateBody(doc);
    ASSERT_TRUE(body && body->firstChild);
    // Built directly and not through runAccessibilityChecks, so that the two text functions can be
    // called by themselves.
    AccessRun run(doc, doc->access, 3);
    // Takes the paragraph and reads the text of its first child, while textOfNode below is given
    // the text node itself. Both must cut at the same place.
    const char* a = textOfFirstChild(run, body->firstChild);
    EXPECT_EQ(std::strlen(a), c.expectedLength);
    // The recorded length must agree with the terminator that strlen finds, or code relying on one
    // of them would see a different text from code relying on the other.
    EXPECT_EQ(run.state.textALength, c.expectedLength);
    EXPECT_EQ(std::string(a), c.text.substr(0, c.expectedLength));
    const char* b = textOfNode(run, body->firstChild->firstChild);
    EXPECT_EQ(std::string(b), c.text.substr(0, c.expectedLength));
    releaseDocument(doc);
  }
}

}  // namespace
