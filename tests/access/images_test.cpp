// Images and alternative text, image maps, image buttons.
#include <gtest/gtest.h>

#include <string>

#include "access/access_support.h"

namespace {

// Checks findings on images, image maps and links through tables of small pages. Each row gives a
// name, the markup, the level and the expected findings as line:column and code, and expectFamily
// runs the table for the code prefixes listed with it. An empty list means that no finding of
// those families may appear, while findings of other families are left to other tests. Columns
// count from 1 in the markup as written, so editing a page moves the expected positions after the
// edit.
const std::string LONG_ALT(160, 'a');
const std::string ALT_150(150, 'a');
const std::string ALT_149(149, 'a');

TEST(AccessImages, AltTextAndLongDescriptions) {
  // Small sizes keep the long-description findings out unless a case is
  // about them.
  const std::string small = " width=\"10\" height=\"20\"";
  // Kept in named strings because the table takes c_str() pointers from them, which must stay
  // valid until expectFamily has run.
  const std::string alt160 = "<p><img src=\"a.png\"" + small + " alt=\"" + LONG_ALT + "\"></p>";
  const std::string alt150 = "<p><img src=\"a.png\"" + small + " alt=\"" + ALT_150 + "\"></p>";
  const std::string alt149 = "<p><img src=\"a.png\"" + small + " alt=\"" + ALT_149 + "\"></p>";
  // Several rows are pairs that pin one condition. The word match is case-sensitive ("photo" is
  // suspicious, "Photo" is not), while file endings match in any case ("cat.GIF"). On size, 10 by
  // 20 and 400 by 2 need no long description, but 40 by 20 does. A d-link is a link whose text is
  // the single letter d or D: "dd" does not count, and white space between image and link does not
  // break the pair. Its finding stands at the link, for example column 29, after 3 characters of
  // <p> and 25 of <img>.
  std::vector<AccessCase> cases = {
      {"no alt", "<p><img src=\"a.png\"></p>", 1, {"1:4 [1.1.1.1]", "1:4 [1.1.2.1]"}},
      {"plain alt on an icon",
       "<p><img src=\"a.png\" alt=\"A cat\" width=\"10\" height=\"20\"></p>",
       1,
       {}},
      {"empty alt on an icon",
       "<p><img src=\"a.png\" alt=\"\" width=\"10\" height=\"20\"></p>",
       1,
       {}},
      {"photo in alt",
       "<p><img src=\"a.png\" alt=\"photo of a cat\" width=\"10\" height=\"20\"></p>",
       1,
       {"1:4 [1.1.1.4]"}},
      {"image in alt",
       "<p><img src=\"a.png\" alt=\"image\" width=\"10\" height=\"20\"></p>",
       1,
       {"1:4 [1.1.1.4]"}},
      {"Photo is not the word",
       "<p><img src=\"a.png\" alt=\"Photo\" width=\"10\" height=\"20\"></p>",
       1,
       {}},
      {"object in alt",
       "<p><img src=\"a.png\" alt=\"object\" width=\"10\" height=\"20\"></p>",
       1,
       {"1:4 [1.1.1.4]"}},
      {"file name in alt",
       "<p><img src=\"a.png\" alt=\"cat.GIF\" width=\"10\" height=\"20\"></p>",
       1,
       {"1:4 [1.1.1.2]"}},
      {"file size in alt",
       "<p><img src=\"a.png\" alt=\"2048 bytes\" width=\"10\" height=\"20\"></p>",
       1,
       {"1:4 [1.1.1.3]"}},
      {"160 characters", alt160.c_str(), 1, {"1:4 [1.1.1.10]"}},
      {"150 characters", alt150.c_str(), 1, {"1:4 [1.1.1.10]"}},
      {"149 characters", alt149.c_str(), 1, {}},
      {"alt without value", "<p><img src=\"a.png\" alt width=\"10\" height=\"20\"></p>", 1, {}},
      {"big image without longdesc",
       "<p><img src=\"a.png\" alt=\"x\" width=\"200\" height=\"200\"></p>",
       1,
       {"1:4 [1.1.2.1]"}},
      {"short but neither narrow nor wide",
       "<p><img src=\"a.png\" alt=\"x\" width=\"40\" height=\"20\"></p>",
       1,
       {"1:4 [1.1.2.1]"}},
      {"short and wide rule",
       "<p><img src=\"a.png\" alt=\"x\" width=\"400\" height=\"2\"></p>",
       1,
       {}},
      {"longdesc without d-link",
       "<p><img src=\"a.png\" alt=\"x\" longdesc=\"d.html\"></p>",
       1,
       {"1:4 [1.1.2.2]"}},
      {"one-character longdesc",
       "<p><img src=\"a.png\" alt=\"x\" longdesc=\"d\"></p>",
       1,
       {"1:4 [1.1.2.1]"}},
      {"d-link without longdesc",
       "<p><img src=\"a.png\" alt=\"x\"><a href=\"d.html\">d</a></p>",
       1,
       {"1:29 [1.1.2.3]"}},
      {"no alt, d-link as last child",
       "<p><img src=\"a.png\"><a href=\"d.html\">D</a></p>",
       1,
       {"1:21 [1.1.1.1]", "1:21 [1.1.2.3]"}},
      {"d-link after text",
       "<p><img src=\"a.png\" alt=\"x\"> <a href=\"d.html\">d</a></p>",
       1,
       {"1:30 [1.1.2.3]"}},
      {"longdesc and d-link",
       "<p><img src=\"a.png\" alt=\"x\" longdesc=\"d.html\"><a href=\"d.html\">d</a></p>",
       1,
       {}},
      {"link that is not a d-link",
       "<p><img src=\"a.png\" alt=\"x\"><a href=\"d.html\">dd</a></p>",
       1,
       {"1:4 [1.1.2.1]"}},
      {"server-side map",
       "<p><a href=\"m.cgi\"><img src=\"a.png\" alt=\"x\" ismap></a></p>",
       1,
       {"1:20 [1.1.2.1]", "1:20 [9.1.1.1]", "1:20 [1.2.1.1]"}},
      {"animated gif",
       "<p><img src=\"a.GIF\" alt=\"x\" width=\"10\" height=\"20\"></p>",
       1,
       {"1:4 [7.1.1.5]"}},
      {"animated gif with a query",
       "<p><img src=\"a.gif?v=2\" alt=\"x\" width=\"10\" height=\"20\"></p>",
       1,
       {"1:4 [7.1.1.5]"}},
      {"image button without alt",
       "<form action=\"x\"><p><input type=\"IMAGE\" src=\"b.png\"></p></form>",
       1,
       {"1:21 [1.1.3.1]"}},
      {"image button with blank alt",
       "<form action=\"x\"><p><input type=\"image\" src=\"b.png\" alt=\" \"></p></form>",
       1,
       {"1:21 [1.1.3.1]"}},
      {"image button with alt",
       "<form action=\"x\"><p><input type=\"image\" src=\"b.png\" alt=\"Go\"></p></form>",
       1,
       {}},
      {"text input", "<form action=\"x\"><p><input type=\"text\"></p></form>", 1, {}},
  };
  expectFamily(cases, {"[1.1.1.", "[1.1.2.", "[1.1.3.", "[1.2.", "[9.1.", "[7.1.1.5"});
}

TEST(AccessImages, MapsAndAreas) {
  // An area's address must also appear in an ordinary link, before or after the map, and the
  // comparison is case-sensitive: B.html does not answer b.html. The finding is placed at the map
  // and comes once per area, so two unmatched areas give 1:1 twice. Findings about an area's own
  // alt or target stand at the area, as at column 15, just past the 14 characters of the map tag.
  // Window names match in any case, but only from level 2.
  std::vector<AccessCase> cases = {
      {"area link found elsewhere",
       "<p><a href=\"b.html\">B</a></p><map name=\"m\"><area href=\"b.html\" alt=\"B\"></map>",
       1,
       {}},
      {"area link found later",
       "<map name=\"m\"><area href=\"b.html\" alt=\"B\"></map><p><a href=\"b.html\">B</a></p>",
       1,
       {}},
      {"area links missing",
       "<map name=\"m\"><area href=\"b.html\" alt=\"B\"><area href=\"c.html\" alt=\"C\"></map>",
       1,
       {"1:1 [1.5.1.1]", "1:1 [1.5.1.1]"}},
      {"link differs in case",
       "<p><a href=\"B.html\">B</a></p><map name=\"m\"><area href=\"b.html\" alt=\"B\"></map>",
       1,
       {"1:30 [1.5.1.1]"}},
      {"area without href", "<map name=\"m\"><area nohref alt=\"B\"></map>", 1, {}},
      {"area without alt", "<map name=\"m\"><area nohref></map>", 1, {"1:15 [1.1.9.1]"}},
      {"area with empty alt", "<map name=\"m\"><area nohref alt=\"\"></map>", 1, {}},
      {"link area with empty alt",
       "<p><a href=\"b.html\">B</a></p><map name=\"m\"><area href=\"b.html\" alt=\"\"></map>",
       1,
       {"1:44 [1.1.9.1]"}},
      {"area opening a window, level 1",
       "<map name=\"m\"><area nohref alt=\"B\" target=\"_blank\"></map>",
       1,
       {}},
      {"area opening a window, level 2",
       "<map name=\"m\"><area nohref alt=\"B\" target=\"_BLANK\"></map>",
       2,
       {"1:15 [10.1.1.2]"}},
  };
  // Both address and alt findings are kept, so a row about one of them must also satisfy the
  // other. That is why the alt rows use nohref or add a matching link.
  expectFamily(cases, {"[1.1.9.", "[1.5.", "[10.1."});
}

TEST(AccessImages, LinkTextAndNewWindows) {
  std::string accented;
  // Each turn adds one character of two bytes, giving 100 characters in 200 bytes. That is past
  // the 127 bytes a text buffer holds, so the length finding must still come out for a text that
  // cannot be kept whole.
  for (int i = 0; i < 100; ++i) accented += "\xC3\xA9";  // 200 bytes of e-acute
  const std::string longAccented = "<p><a href=\"x.html\">" + accented + "</a></p>";
  const std::string text61 = "<p><a href=\"x.html\">" + std::string(61, 'w') + "</a></p>";
  const std::string text60 = "<p><a href=\"x.html\">" + std::string(60, 'w') + "</a></p>";
  std::vector<AccessCase> cases = {
      {"click here, level 1", "<p><a href=\"x.html\">click here</a></p>", 1, {}},
      {"click here, level 2", "<p><a href=\"x.html\">click here</a></p>", 2, {"1:4 [13.1.1.4]"}},
      {"more", "<p><a href=\"x.html\">more</a></p>", 2, {}},
      {"go", "<p><a href=\"x.html\">go</a></p>", 2, {"1:4 [13.1.1.1]"}},
      {"six bytes", "<p><a href=\"x.html\">go now</a></p>", 2, {}},
      {"61 bytes", text61.c_str(), 2, {"1:4 [13.1.1.3]"}},
      {"60 bytes", text60.c_str(), 2, {}},
      {"200 bytes of two-byte characters", longAccented.c_str(), 2, {"1:4 [13.1.1.3]"}},
      {"image as link text",
       "<p><a href=\"x.html\"><img src=\"a.png\" alt=\"Home\"></a></p>",
       2,
       {}},
      {"empty link", "<p><a href=\"x.html\"></a>x</p>", 2, {"1:4 [13.1.1.2]"}},
      {"named anchor", "<p><a name=\"top\"></a>x</p>", 2, {}},
      {"new window",
       "<p><a href=\"x.html\" target=\"_new\">the page</a></p>",
       2,
       {"1:4 [10.1.1.1]"}},
      {"blank window",
       "<p><a href=\"x.html\" target=\"_Blank\">the page</a></p>",
       2,
       {"1:4 [10.1.1.2]"}},
      {"same window", "<p><a href=\"x.html\" target=\"_self\">the page</a></p>", 2, {}},
      {"new window, level 1", "<p><a href=\"x.html\" target=\"_blank\">the page</a></p>", 1, {}},
  };
  // Link text and window findings are compared together, so the window rows carry the harmless
  // text "the page" to keep [13.1. findings out of their lists.
  expectFamily(cases, {"[13.1.", "[10.1."});
}

}  // namespace
