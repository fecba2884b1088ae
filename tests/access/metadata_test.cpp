// The document as a whole: doctype, language, metadata of the head, style
// sheets, refreshes and redirects.
#include <gtest/gtest.h>

#include "access/access_support.h"

namespace {

// Checks findings about the document as a whole: title and metadata, refreshes, doctype, language
// and style sheets. Most tests feed a table of pages, levels and expected findings to
// expectFamily. The doctype test instead sets an option through runAtLevel and filters the result
// with accessLines, because there the finding depends on what will be printed and not on the
// markup.
TEST(AccessMetadata, HeadMetadataRefreshAndRedirect) {
  std::vector<AccessCase> cases = {
      {"title with text", "<html><head><title>T</title></head><body><p>x</p></body></html>", 2, {}},
      {"inferred empty title",
       "<html><head></head><body><p>x</p></body></html>",
       2,
       {"1:7 [13.2.1.1]"}},
      {"title but level 1", "<html><head></head><body><p>x</p></body></html>", 1, {}},
      {"meta with content",
       "<html><head><title></title><meta name=\"author\" content=\"Me\"></head><body><p>x</p>"
       "</body></html>",
       2,
       {}},
      {"meta without content",
       "<html><head><title></title><meta name=\"author\"></head><body><p>x</p></body></html>",
       2,
       {"1:7 [13.2.1.1]"}},
      {"refresh in capitals",
       "<html><head><title>T</title><meta http-equiv=\"REFRESH\" content=\"5\"></head><body><p>x"
       "</p></body></html>",
       2,
       {"1:29 [7.4.1.1]", "1:29 [13.2.1.3]"}},
      {"refresh, level 1",
       "<html><head><title>T</title><meta http-equiv=\"refresh\" content=\"http://x/\"></head>"
       "<body><p>x</p></body></html>",
       1,
       {}},
      {"redirect",
       "<html><head><title>T</title><meta http-equiv=\"refresh\" "
       "content=\"http://example.org/\"></head><body><p>x</p></body></html>",
       2,
       {"1:29 [7.4.1.1]", "1:29 [7.5.1.1]", "1:29 [13.2.1.3]"}},
      {"style sheet link",
       "<html><head><title></title><link rel=\"StyleSheet\" href=\"s.css\"></head><body><p>x</p>"
       "</body></html>",
       2,
       {"1:28 [13.2.1.2]"}},
      {"other link",
       "<html><head><title></title><link rel=\"next\" href=\"n.html\"></head><body><p>x</p>"
       "</body></html>",
       2,
       {}},
  };
  expectFamily(cases, {"[13.2.", "[7.4.", "[7.5."});
}

TEST(AccessMetadata, DoctypeAndLanguage) {
  // Language is judged only at level 3. The pages without a doctype expect no [3.2. finding, even
  // at level 2, so a missing doctype in the source is not what that family reports.
  std::vector<AccessCase> cases = {
      {"no lang",
       "<html><head><title>T</title></head><body><p>x</p></body></html>",
       3,
       {"1:1 [4.3.1.1]"}},
      {"lang",
       "<html lang=\"en\"><head><title>T</title></head><body><p>x</p></body></html>",
       3,
       {}},
      {"blank lang",
       "<html lang=\"\"><head><title>T</title></head><body><p>x</p></body></html>",
       3,
       {"1:1 [4.3.1.2]"}},
      {"no lang, level 2",
       "<html><head><title>T</title></head><body><p>x</p></body></html>",
       2,
       {}},
      {"public doctype",
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<html lang=\"en\"><head><title>T"
       "</title></head><body><p>x</p></body></html>",
       2,
       {}},
  };
  expectFamily(cases, {"[3.2.", "[4."});
}

TEST(AccessMetadata, DoctypeLeftOutOfTheOutput) {
  // The page has no doctype either way; the finding comes from the option that leaves it out of
  // the output. Options are set in the function passed in, before the result is gathered.
  AccessRunResult r =
      runAtLevel("<p>x</p>", 2, [](Document* doc) { optionParseNamed(doc, "doctype", "omit"); });
  EXPECT_EQ(accessLines(r, {"[3.2."}), std::vector<std::string>{"1:1 [3.2.1.1]"});
  // The same option one level lower must give nothing, which pins the check to level 2.
  r = runAtLevel("<p>x</p>", 1, [](Document* doc) { optionParseNamed(doc, "doctype", "omit"); });
  EXPECT_EQ(accessLines(r, {"[3.2."}), std::vector<std::string>{});
}

TEST(AccessMetadata, StyleSheets) {
  std::vector<AccessCase> cases = {
      {"no style at all", "<p>x</p>", 1, {"1:1 [3.3.1.1]"}},
      {"style attribute", "<p>x</p><p style=\"color: red\">y</p>", 1, {"1:9 [6.1.1.3]"}},
      {"blank style attribute", "<p style=\" \">y</p>", 1, {}},
      {"style sheet link with type",
       "<html><head><title>T</title><link rel=\"stylesheet\" type=\"text/css\" "
       "href=\"s.css\"></head><body><p>x</p></body></html>",
       1,
       {"1:29 [6.1.1.1]"}},
      {"style sheet link without type",
       "<html><head><title>T</title><link rel=\"stylesheet\" href=\"s.css\"></head><body><p>x</p>"
       "</body></html>",
       1,
       {"1:29 [6.1.1.1]"}},
      {"style element",
       "<html><head><title>T</title><style type=\"text/css\">p { }</style></head><body><p>x</p>"
       "</body></html>",
       1,
       {"1:29 [6.1.1.2]"}},
      {"font", "<p><font size=\"2\">x</font></p>", 1, {}},
      {"body text colour", "<body text=\"black\"><p>x</p></body>", 1, {}},
      {"style attributes come before the element checks",
       "<p><img src=\"a.png\" alt=\"x\" width=\"9\" height=\"9\"></p><p style=\"color: red\">y</p>",
       1,
       {"1:54 [6.1.1.3]", "1:4 [2.1.1.1]"}},
  };
  expectFamily(cases, {"[3.3.", "[6.1.", "[2.1.1.1]"});
}

}  // namespace
