// Shapes at the limits of size and depth, and values that are not what
// they claim to be, through the whole pipeline at every accessibility
// level: each must finish with sane statuses and an intact tree.
#include <gtest/gtest.h>

#include <string>

#include "io/stream.h"
#include "robust/robust_support.h"

using namespace vemo::engine;

namespace {

using robust::Deadline;
using robust::repeat;
using robust::runPipeline;
using robust::RunResult;

// Pushes very large, very deep and malformed pages through parsing, repair, diagnosis and saving,
// and asks only that the run ends well, not which findings it gives. Each test builds its input,
// runs it with atLevel and passes the result here. The four statuses must lie between 0 and 2, the
// tree must be whole after repair and again after saving, and some output must have been written.
void expectSane(const RunResult& r) {
  for (int status : {r.parseStatus, r.repairStatus, r.diagnoseStatus, r.saveStatus}) {
    EXPECT_GE(status, 0);
    EXPECT_LE(status, 2);
  }
  EXPECT_TRUE(r.intactAfterRepair);
  EXPECT_TRUE(r.intactAfterSave);
  EXPECT_GT(r.outputBytes, 0u);
}

RunResult atLevel(const std::string& input, const char* level) {
  return runPipeline(input, ENC_UTF8, {{"accessibility-check", level}, {"indent", "no"}});
}

TEST(AccessPathological, MillionNestedElements) {
  // Declared first, so that building the input counts against the limit too. Work that called
  // itself once per level would need a million stack frames here.
  Deadline deadline("million nested elements at level 3", 300);
  expectSane(atLevel(robust::nestedElements(1000000), "3"));
}

TEST(AccessPathological, HundredThousandCellsInOneRow) {
  Deadline deadline("100,000 cells in a row", 300);
  // 50,000 header cells followed by 50,000 data cells. A check that rescanned the row for each
  // cell would take about ten thousand million steps, and the three levels share one deadline.
  const std::string row = "<table><tr>" + repeat("<th>header cell</th>", 50000) +
                          repeat("<td>data</td>", 50000) + "</tr><tr><td>x</td></tr></table>";
  for (const char* level : {"1", "2", "3"}) expectSane(atLevel(row, level));
}

TEST(AccessPathological, TenThousandNestedTables) {
  Deadline deadline("10,000 nested tables", 300);
  // Each table sits in the data cell of the one around it, and all 10,000 are closed again, so the
  // depth comes from the markup and not from repair.
  const std::string tables = repeat("<table summary=\"s\"><tr><th>h</th><td>", 10000) + "x" +
                             repeat("</td></tr></table>", 10000);
  for (const char* level : {"1", "3"}) expectSane(atLevel(tables, level));
}

TEST(AccessPathological, FramesetNestedTenThousandDeep) {
  Deadline deadline("frameset nested 10,000 deep", 300);
  const std::string framesets = repeat("<frameset rows=\"50%,50%\"><frame src=\"a.gif\">", 10000) +
                                repeat("</frameset>", 10000);
  for (const char* level : {"1", "3"}) expectSane(atLevel(framesets, level));
}

TEST(AccessPathological, ThousandsOfHeadingsAndImages) {
  Deadline deadline("headings and images", 300);
  std::string page;
  // Heading levels run from 1 to 6 and start again, so i = 5 gives h6 and i = 6 gives h1.
  for (int i = 0; i < 20000; ++i)
    page += "<h" + std::to_string(i % 6 + 1) + ">heading</h" + std::to_string(i % 6 + 1) +
            "><p><img src=\"a" + std::to_string(i) + ".gif\"><a href=\"d.html\">d</a></p>";
  // No link on the page leads to nowhere.html, so looking for a match for any of the 20,000 areas
  // can never stop early.
  page += "<map name=\"m\">" + repeat("<area href=\"nowhere.html\" alt=\"x\">", 20000) + "</map>";
  expectSane(atLevel(page, "3"));
}

TEST(AccessPathological, ValuesThatAreNotWhatTheyClaim) {
  // Attributes without values, colours of the wrong length or with wrong digits, bytes that are
  // not UTF-8, and a rowspan of twenty nines, which is more than 64 bits can hold.
  const std::string odd[] = {
      "<body bgcolor=\"#\" text=\"#1234567\" link=\"\" alink=\"#GGGGGG\" "
      "vlink=\"\xff\xfe\">x</body>",
      "<body bgcolor text link alink vlink>x</body>",
      "<table bgcolor=\"########\" summary><tr><th abbr rowspan=\"99999999999999999999\" "
      "colspan=\"-5\">x</th></tr></table>",
      "<p><img alt src width=\"-99999999999999999\" height=\"1e9\" longdesc ismap></p>",
      "<p><img src=\".\" alt=\".gif\"><img src=\"/.gif/\" alt=\"\\\\.\"></p>",
      "<p><a href=\".\">x</a><a href=\"...........................................wav\">y</a>"
      "<a href target>z</a></p>",
      "<frameset><frame src title longdesc><frame><frame title></frameset>",
      "<html lang><head><meta http-equiv content><link rel></head><body><h1></h1><h6>"
      "</h6><pre></pre><pre>x</pre></body></html>",
      "<form><label for><input id type></label><input type=\"IMAGE\" alt></form>",
  };
  // Nine inputs at four levels make 36 runs. Level 0 is included, so that the parser meets these
  // values with the checker off as well.
  for (const std::string& input : odd)
    for (const char* level : {"0", "1", "2", "3"}) {
      RunResult r = atLevel(input, level);
      expectSane(r);
    }
}

}  // namespace
