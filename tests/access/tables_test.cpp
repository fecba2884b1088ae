// Data tables: headers, summaries, captions and header abbreviations; and
// colour contrast, which body and table share.
#include <gtest/gtest.h>

#include "access/access_support.h"

namespace {

TEST(AccessTables, HeadersSummariesAndCaptions) {
  std::vector<AccessCase> cases = {
      {"one row of data cells, level 1",
       "<table><tr><td>a</td><td>b</td></tr></table>",
       1,
       {"1:1 [5.1.2.1]"}},
      {"one row of data cells, level 2",
       "<table><tr><td>a</td><td>b</td></tr></table>",
       2,
       {"1:1 [5.5.2.1]", "1:1 [5.3.1.1]", "1:1 [5.1.2.1]"}},
      {"one row of data cells, level 3",
       "<table><tr><td>a</td><td>b</td></tr></table>",
       3,
       {"1:1 [5.5.2.1]", "1:1 [5.5.1.1]", "1:1 [5.3.1.1]", "1:1 [5.1.2.1]"}},
      {"first row of headers",
       "<table><tr><th>a</th><th>b</th></tr><tr><td>1</td><td>2</td></tr></table>",
       1,
       {}},
      {"first row of empty headers",
       "<table><tr><th></th><th> </th></tr><tr><td>1</td><td>2</td></tr></table>",
       1,
       {"1:1 [5.1.2.1]"}},
      {"first row half headers",
       "<table><tr><th>a</th><th>b</th><td>c</td></tr><tr><td>1</td><td>2</td><td>3</td></tr>"
       "</table>",
       1,
       {"1:1 [5.1.2.2]"}},
      {"some rows headed",
       "<table><tr><th>a</th><td>1</td></tr><tr><th>b</th><td>2</td></tr><tr><td>c</td><td>3</td>"
       "</tr></table>",
       1,
       {"1:1 [5.1.2.3]"}},
      {"every row headed",
       "<table><tr><th>a</th><td>1</td></tr><tr><th>b</th><td>2</td></tr></table>",
       1,
       {}},
      {"caption before the first row",
       "<table><caption>Prices</caption><tr><th>a</th><th>b</th></tr><tr><td>1</td><td>2</td>"
       "</tr></table>",
       2,
       {}},
      {"blank caption",
       "<table><caption> </caption><tr><th>a</th><th>b</th></tr><tr><td>1</td><td>2</td></tr>"
       "</table>",
       2,
       {"1:1 [5.5.2.1]"}},
      {"header rows spanning",
       "<table><tr><th rowspan=\"2\">a</th><th colspan=\"2\">b</th></tr><tr><td>1</td><td>2</td>"
       "</tr></table>",
       1,
       {"1:1 [5.2.1.2]", "1:1 [5.2.1.1]"}},
      {"spans of one",
       "<table><tr><th rowspan=\"1\">a</th><th colspan=\"1\">b</th></tr></table>",
       1,
       {}},
      {"summaries",
       "<table summary=\"Prices by year\"><tr><th>a</th></tr><tr><td>1</td></tr></table>"
       "<table summary=\"\"><tr><th>a</th></tr><tr><td>1</td></tr></table>"
       "<table summary=\"This table is a summary\"><tr><th>a</th></tr><tr><td>1</td></tr></table>",
       3,
       {"1:1 [5.5.2.1]", "1:79 [5.5.1.2]", "1:79 [5.5.2.1]", "1:143 [5.5.1.6]", "1:143 [5.5.2.1]"}},
      {"each table judged on its own",
       "<table><tr><th>a</th></tr></table><table><tr><td>a</td></tr><tr><td>b</td></tr></table>"
       "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>",
       2,
       {"1:1 [5.5.2.1]", "1:1 [5.3.1.1]", "1:1 [5.4.1.1]", "1:35 [5.5.2.1]", "1:35 [5.1.2.1]",
        "1:88 [5.5.2.1]", "1:88 [5.1.2.1]"}},
      {"rows in a row group are not looked into",
       "<table><tbody><tr><td>a</td></tr></tbody></table>",
       2,
       {"1:1 [5.5.2.1]"}},
  };
  // The bare chapter prefix takes in summary, caption, span and header rules together, so a row
  // lists every finding of chapter 5 it expects.
  expectFamily(cases, {"[5."});
}

TEST(AccessTables, HeaderSearchRulesFollowTheSpanFindings) {
  AccessRunResult r = runAtLevel(
      "<table><tr><th rowspan=\"2\">a</th><th>b</th></tr><tr><td>1</td></tr></table>", 1);
  const std::string& m = r.messages;
  // The search rule has to follow its finding directly, parted by a line holding one space.
  // Matching the three lines as one string checks that nothing comes between them.
  const std::string finding =
      "Access: [5.2.1.2]: data <table> may require markup (row headers).\n"
      " \n"
      "      - First, search left from the cell's position to find row header cells.\n";
  EXPECT_NE(m.find(finding), std::string::npos) << m;
  EXPECT_EQ(m.find("[5.2.1.1]"), std::string::npos) << m;
}

TEST(AccessTables, HeaderAbbreviations) {
  std::vector<AccessCase> cases = {
      {"long header",
       "<table><tr><th>Three words here now</th></tr><tr><td>1</td></tr></table>",
       3,
       {"1:12 [5.6.1.1]"}},
      {"long header, level 2",
       "<table><tr><th>Three words here now</th></tr><tr><td>1</td></tr></table>",
       2,
       {}},
      {"fifteen bytes",
       "<table><tr><th>fifteen bytes!!</th></tr><tr><td>1</td></tr></table>",
       3,
       {}},
      {"abbreviated",
       "<table><tr><th abbr=\"Words\">Three words here now</th></tr><tr><td>1</td></tr></table>",
       3,
       {}},
      {"empty abbreviation",
       "<table><tr><th abbr=\"\">Three words here now</th></tr><tr><td>1</td></tr></table>",
       3,
       {"1:12 [5.6.1.2]"}},
  };
  expectFamily(cases, {"[5.6."});
}

TEST(AccessColour, ContrastOfTextAndLinks) {
  // With no bgcolor, yellow text is judged as it is on white. A background that is present but not
  // read as a colour does not fall back to that default: "#zzzzzz" gives no finding, and neither
  // does the short form "#fff". In the links row blue and black fail on the dark blue background
  // while yellow passes, so vlink adds nothing. Names match in any case, a table is judged on its
  // own background, and level 2 reports no contrast at all.
  std::vector<AccessCase> cases = {
      {"yellow on white",
       "<body bgcolor=\"white\" text=\"yellow\"><p>x</p></body>",
       3,
       {"1:1 [2.2.1.1]"}},
      {"black on white", "<body bgcolor=\"white\" text=\"black\"><p>x</p></body>", 3, {}},
      {"yellow on the default background",
       "<body text=\"yellow\"><p>x</p></body>",
       3,
       {"1:1 [2.2.1.1]"}},
      {"short hex background", "<body bgcolor=\"#fff\" text=\"yellow\"><p>x</p></body>", 3, {}},
      {"hex colours of the links",
       "<body bgcolor=\"#000080\" link=\"#0000FF\" alink=\"#000000\" vlink=\"#ffff00\"><p>x</p>"
       "</body>",
       3,
       {"1:1 [2.2.1.2]", "1:1 [2.2.1.3]"}},
      {"names in capitals",
       "<body bgcolor=\"White\" text=\"YELLOW\"><p>x</p></body>",
       3,
       {"1:1 [2.2.1.1]"}},
      {"not colours", "<body bgcolor=\"#zzzzzz\" text=\"yellow\"><p>x</p></body>", 3, {}},
      {"text colour that is no colour",
       "<body text=\"#12345g\" link=\"wheat\"><p>x</p></body>",
       3,
       {}},
      {"table on its own background",
       "<table bgcolor=\"black\" text=\"navy\"><tr><td>a</td></tr></table>",
       3,
       {"1:1 [2.2.1.1]"}},
      {"level 2", "<body bgcolor=\"white\" text=\"yellow\"><p>x</p></body>", 2, {}},
  };
  // The last digit tells the attributes apart: 1 for text, 2 for link and 3 for alink.
  expectFamily(cases, {"[2.2."});
}

}  // namespace
