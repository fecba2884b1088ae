/*
 * Checks the closing texts of a report word for word: the count line, the doctype lines, the
 * explanation paragraphs and the accessibility notes. A test makes a Capture, sets options and
 * totals or finding bits on its document, calls one of the report functions and compares what
 * cap.text() returns. Reading text() also empties it, so several calls can be checked in turn on
 * one Capture, and a bare cap.text() throws earlier output away. Table-driven tests build a new
 * Capture for each row, so no option or total carries over.
 */
#include "report/summary.h"

#include <gtest/gtest.h>

#include <string>

#include "config/options.h"
#include "dict/elements.h"
#include "report/capture.h"
#include "report/report.h"
#include "support/cases.h"

using namespace vemo::engine;

namespace {

// Counts overlapping matches, since the search resumes one character after the last hit: "\n\n\n"
// holds "\n\n" twice. A stray extra newline between paragraphs therefore changes the count.
size_t countOf(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
  return n;
}

// Asserts that the pieces occur in text in the given order.
void expectInOrder(const std::string& text, std::initializer_list<const char*> pieces) {
  size_t from = 0;
  for (const char* piece : pieces) {
    size_t at = text.find(piece, from);
    // A failed ASSERT leaves only this helper, and the calling test goes on. Leaving here matters
    // because npos + 1 wraps to 0, which would restart the search at the beginning of the text.
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << piece;
    // The next piece must start later than this one but may overlap its tail. The same piece
    // listed twice would need two occurrences.
    from = at + 1;
  }
}

// The second sentence appears when errors exceed the limit (7 against 6, but not 6 against 6),
// when warnings exist but are switched off, or when the limit is 0 and there is something to hide.
// Only a count of exactly 1 takes the singular noun, and the verb stays "were".
TEST(CountSummary, Forms) {
  struct Case {
    uint32_t warnings, errors;
    int showErrors;
    bool showWarnings;
    const char* expected;
  } cases[] = {
      {0, 0, 6, true, "No warnings or errors were found.\n\n"},
      {1, 0, 6, true, "1 warning, 0 errors were found!\n\n"},
      {2, 1, 6, true, "2 warnings, 1 error were found!\n\n"},
      {0, 6, 6, true, "0 warnings, 6 errors were found!\n\n"},
      {0, 7, 6, true, "0 warnings, 7 errors were found! Not all warnings/errors were shown.\n\n"},
      {3, 0, 6, false, "3 warnings, 0 errors were found! Not all warnings/errors were shown.\n\n"},
      // With no warnings, none can have been hidden.
      {0, 2, 6, false, "0 warnings, 2 errors were found!\n\n"},
      {1, 1, 0, true, "1 warning, 1 error were found! Not all warnings/errors were shown.\n\n"},
      // A limit of 0 errors shows no message of any level.
      {2, 0, 0, true, "2 warnings, 0 errors were found! Not all warnings/errors were shown.\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    Capture cap;
    optionSetInt(&cap.doc, OPT_SHOW_ERRORS, c.showErrors);
    optionSetBool(&cap.doc, OPT_SHOW_WARNINGS, c.showWarnings);
    // Setting the totals directly keeps message lines out of the captured text, so the count line
    // can be compared whole.
    cap.doc.warningTotal = c.warnings;
    cap.doc.errorTotal = c.errors;
    reportCountSummary(&cap.doc);
    EXPECT_EQ(cap.text(), c.expected);
  }
}

TEST(CountSummary, CountsFromRealMessages) {
  Capture cap;
  optionSetInt(&cap.doc, OPT_SHOW_ERRORS, 6);
  // The seventh error is over the limit of 6 yet must still be counted, or the line below would
  // say 6.
  for (int i = 0; i < 7; ++i) reportPlain(&cap.doc, LEVEL_ERROR, "e");
  // Drops the message lines, which would otherwise stand in front of the count line in the
  // comparison.
  cap.text();
  reportCountSummary(&cap.doc);
  EXPECT_EQ(cap.text(), "0 warnings, 7 errors were found! Not all warnings/errors were shown.\n\n");
}

TEST(CountSummary, WarningsHiddenAfterTheErrorLimitAreOwned) {
  // Exactly as many errors as the limit: none of them is hidden, but a
  // warning reported after the last one is, and the count line says so.
  Capture cap;
  optionSetInt(&cap.doc, OPT_SHOW_ERRORS, 1);
  // The order matters: this error uses up the limit of 1, so the warning that follows is the one
  // left out.
  reportPlain(&cap.doc, LEVEL_ERROR, "e");
  reportPlain(&cap.doc, LEVEL_WARNING, "w");
  cap.text();
  reportCountSummary(&cap.doc);
  EXPECT_EQ(cap.text(), "1 warning, 1 error were found! Not all warnings/errors were shown.\n\n");
}

TEST(Summaries, QuietSilencesEverythingButTheDoctypeLines) {
  Capture cap;
  optionSetBool(&cap.doc, OPT_QUIET, true);
  optionSetBool(&cap.doc, OPT_INPUT_XML, true);
  // Totals and findings are filled in so that the functions below have something to write. The
  // empty text then shows the effect of quiet and not a lack of findings.
  cap.doc.warningTotal = 1;
  cap.doc.charFindings = CHAR_FINDINGS_ALL;
  cap.doc.formFindings = 1;
  cap.doc.accessFindings = ACCESS_FINDINGS_ALL;
  cap.doc.layoutFindings = LAYOUT_FINDINGS_ALL;
  reportCountSummary(&cap.doc);
  reportNeedsFixing(&cap.doc);
  printExplanations(&cap.doc);
  printClosingInfo(&cap.doc);
  reportAccessHeader(&cap.doc);
  reportHeaderSearchRules(&cap.doc);
  EXPECT_EQ(cap.text(), "");
  char id[] = "-//W3C//DTD HTML 4.01//EN";
  cap.doc.inputPublicId = id;
  reportDoctypeInfo(&cap.doc);
  // id is declared after cap and so is destroyed before it. Clearing the pointer keeps the
  // document from holding a dangling one while cap is torn down.
  cap.doc.inputPublicId = nullptr;
  EXPECT_EQ(cap.text(), "Info: Doctype given is \"-//W3C//DTD HTML 4.01//EN\"\n");
}

// Several version bits can be set at once and one name is printed: with both strict bits set the
// HTML 4.01 name is chosen over the XHTML one, and with all sixteen low bits set the answer is
// HTML 3.2.
TEST(Summaries, DoctypeInfoNamesTheVersionTheContentFits) {
  struct Case {
    uint32_t versions;
    const char* expected;
  } cases[] = {
      {0xFFFF, "Info: Document content looks like HTML 3.2\n"},
      {V_HTML401_STRICT | V_XHTML10_STRICT, "Info: Document content looks like HTML 4.01 Strict\n"},
      {0xE000, "Info: Document content looks like HTML Proprietary\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    Capture cap;
    cap.atScanner(40, 1);  // the lines carry no position
    cap.scanner.versions = c.versions;
    reportDoctypeInfo(&cap.doc);
    EXPECT_EQ(cap.text(), c.expected);
    // Info lines must not raise either total, or they would show up in the count line.
    EXPECT_EQ(cap.doc.warningTotal + cap.doc.errorTotal, 0u);
  }
}

// The text appears although no error was reported on this document, so deciding when it applies is
// left to the caller.
TEST(Summaries, NeedsFixing) {
  Capture cap;
  reportNeedsFixing(&cap.doc);
  EXPECT_EQ(cap.text(),
            "This document has errors that must be fixed before\n"
            "using HTML Vemo to generate a vemoed up version.\n\n");
}

TEST(Explanations, NothingFoundWritesNothing) {
  Capture cap;
  printExplanations(&cap.doc);
  EXPECT_EQ(cap.text(), "");
}

TEST(Explanations, ParagraphsInTheirOrder) {
  Capture cap;
  // Two of the character paragraphs name this encoding, so the pieces expected below depend on it.
  optionSetInt(&cap.doc, OPT_CHAR_ENCODING, ENC_WIN1252);
  cap.doc.charFindings = CHAR_FINDINGS_ALL;
  cap.doc.formFindings = 1;
  cap.doc.accessFindings = ACCESS_FINDINGS_ALL & ~ACCESS_NOFRAMES;  // frames without noframes
  cap.doc.layoutFindings = LAYOUT_FINDINGS_ALL;
  printExplanations(&cap.doc);
  std::string out = cap.text();
  // The twenty pieces come from sixteen paragraphs, four of which give two pieces each. That is
  // where the count of 16 at the end of the test comes from.
  expectInOrder(out, {
                         "It is unlikely that vendor-specific, system-dependent encodings\n",
                         "you should avoid using the \nWindows-1252 character encoding",
                         "Character codes 128 to 159 (U+0080 to U+009F) are not allowed in HTML;\n",
                         "in the \nWindows-1252 encoding and replaced",
                         "Character codes for UTF-8 must be in the range: U+0000 to U+10FFFF.\n",
                         "Character codes for UTF-16 must be in the range: U+0000 to U+10FFFF.\n",
                         "URIs must be properly escaped, they must not contain unescaped\n",
                         "You may need to move one or both of the <form> and </form>\n",
                         "table! Note that one form can't be nested inside another!\n\n",
                         "The table summary attribute should be used to describe\n",
                         "The alt attribute should be used to give a short description\n",
                         "Use client-side image maps in preference to server-side image\n",
                         "For hypertext links defined using a client-side image map, you\n",
                         "Pages designed using frames presents problems for\n",
                         "For further advice on how to make your pages accessible\nsee ",
                         "service for checking URLs for accessibility.\n\n",
                         "The Cascading Style Sheets (CSS) Positioning mechanism\n",
                         "You are recommended to use CSS for controlling white\n",
                         "You are recommended to use CSS to specify the font and\n",
                         "You are recommended to use CSS to control line wrapping.\n",
                     });
  // The colour line closes the block without an empty line after it.
  const std::string last = "\n\nYou are recommended to use CSS to specify page and link colors\n";
  // Without this check a shorter output would make the unsigned subtraction below wrap, and substr
  // would throw instead of reporting a failure.
  ASSERT_GE(out.size(), last.size());
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
  // Every other paragraph ends with an empty line: one per paragraph above.
  EXPECT_EQ(countOf(out, "\n\n"), 16u);
}

// Four encodings are printed under a name of their own, while UTF-8 and ASCII fall back to the
// word "specified".
TEST(Explanations, EncodingWord) {
  struct Case {
    EncodingId encoding;
    const char* word;
  } cases[] = {
      {ENC_WIN1252, "Windows-1252"}, {ENC_MAC, "MacRoman"},   {ENC_IBM858, "ibm858"},
      {ENC_LATIN0, "latin0"},        {ENC_UTF8, "specified"}, {ENC_ASCII, "specified"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    Capture cap;
    optionSetInt(&cap.doc, OPT_CHAR_ENCODING, c.encoding);
    cap.doc.charFindings = 0x1;
    printExplanations(&cap.doc);
    EXPECT_NE(cap.text().find(std::string("using the \n") + c.word + " character encoding"),
              std::string::npos)
        << c.word;
  }
}

// printExplanations changes accessFindings: when 0x20 is set it clears both 0x20 and 0x10 before
// choosing paragraphs. So 0x31 becomes 0x1, and 0x30 becomes 0 and prints nothing, while 0x10
// alone stays and brings the frames paragraph.
TEST(Explanations, FramesAdviceOnlyWithoutNoframes) {
  struct Case {
    uint32_t found;
    bool framesParagraph;
    uint32_t after;
  } cases[] = {
      {0x10, true, 0x10},
      {0x30, false, 0},
      {0x20, false, 0},
      {0x31, false, 0x1},  // other findings stay
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    Capture cap;
    cap.doc.accessFindings = c.found;
    printExplanations(&cap.doc);
    std::string out = cap.text();
    EXPECT_EQ(out.find("Pages designed using frames") != std::string::npos, c.framesParagraph)
        << c.found;
    // The general advice at the end also depends on the remaining bits: once they are 0, not even
    // that is written.
    EXPECT_EQ(out.empty(), c.after == 0) << c.found;
    EXPECT_EQ(cap.doc.accessFindings, c.after) << c.found;
  }
}

TEST(Explanations, AccessibilityCheckingGivesOnlyTheShortAdvice) {
  Capture cap;
  optionSetInt(&cap.doc, OPT_ACCESSIBILITY_CHECK, 1);
  cap.doc.accessFindings = 1;
  printExplanations(&cap.doc);
  std::string out = cap.text();
  // Calling rfind with position 0 can match only at the start, so this is a prefix test. The comma
  // before "see" sets this wording apart from the one used when checking is off.
  EXPECT_EQ(out.rfind("For further advice on how to make your pages accessible, see\n", 0), 0u);
  EXPECT_NE(out.find(ACCESS_GUIDELINES_ADDRESS), std::string::npos);
  EXPECT_NE(out.find(ACCESS_CHECKS_ADDRESS), std::string::npos);
  EXPECT_NE(out.find(std::string("You may also want to try \"") + ACCESS_SERVICE_ADDRESS +
                     "\" which is a free Web-based\nservice for checking URLs for "
                     "accessibility.\n\n"),
            std::string::npos);
  EXPECT_EQ(out.find("The alt attribute"), std::string::npos);

  // Without checking, the paragraphs chosen by the bits come first.
  Capture off;
  // This bit alone selects the image map paragraph, which must open the output, with the general
  // advice following it.
  off.doc.accessFindings = 0x8;
  printExplanations(&off.doc);
  std::string plain = off.text();
  EXPECT_EQ(plain.rfind("Use client-side image maps in preference to server-side image\n", 0), 0u);
  EXPECT_NE(plain.find("For further advice on how to make your pages accessible\nsee "),
            std::string::npos);
  EXPECT_EQ(plain.find(ACCESS_CHECKS_ADDRESS), std::string::npos);
}

TEST(ClosingTexts, ClosingInfoAndAccessibilityTexts) {
  Capture cap;
  printClosingInfo(&cap.doc);
  std::string out = cap.text();
  expectInOrder(out, {"To learn more about HTML Vemo see ", "\nPlease send bug reports to ",
                      "\nHTML and CSS specifications are available from ",
                      "\nLobby your company to join W3C, see "});
  // Three of the pieces above begin with a newline and the text ends with one, which makes four
  // and leaves no room for blank lines.
  EXPECT_EQ(countOf(out, "\n"), 4u);
  EXPECT_EQ(out.back(), '\n');

  reportAccessHeader(&cap.doc);
  EXPECT_EQ(cap.text(), "\nAccessibility Checks: Version 0.1\n\n");

  reportHeaderSearchRules(&cap.doc);
  std::string rules = cap.text();
  // The fifteen lines include the first and the last, which hold a single space each.
  EXPECT_EQ(countOf(rules, "\n"), 15u);
  EXPECT_EQ(rules.rfind(" \n      - First, search left from the cell's position to find row "
                        "header cells.\n",
                        0),
            0u);
  EXPECT_EQ(rules.substr(rules.size() - 3), "\n \n");
}

}  // namespace
