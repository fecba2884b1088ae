// Headings, paragraphs that look like headings, text art, lists, and
// deprecated, blinking and moving elements.
#include <gtest/gtest.h>

#include <string>

#include "access/access_support.h"

namespace {

// Joins count copies of word with single spaces and no space at either end, so words(2, "w") is "w
// w" and a count of 0 gives an empty string.
std::string words(int count, const char* word) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::string(i ? " " : "") + word;
  return text;
}

TEST(AccessStructure, HeadingOrderAndLength) {
  const std::string twentyOne = "<h2>" + words(21, "w") + "</h2>";
  const std::string twenty = "<h2>" + words(20, "w") + "</h2>";
  // Twenty-one words of 10 bytes plus 20 spaces make 230 bytes. Byte 127 falls inside the twelfth
  // word, so the limit is passed only if the count goes on beyond it.
  const std::string longWords = "<h2>" + words(21, "wordy-word") + "</h2>";
  // A finding sits at the earlier heading, not at the one that skips a level: in h1, h2, h4 the h2
  // at column 11 is reported. In h2, h1, h4 both earlier headings are, since the h2 looks past the
  // h1 to the h4.
  std::vector<AccessCase> cases = {
      {"h1 then h3", "<h1>a</h1><p>x</p><h3>b</h3>", 2, {"1:1 [3.5.1.1]"}},
      {"h1 then h2 then h4", "<h1>a</h1><h2>b</h2><h4>c</h4>", 2, {"1:11 [3.5.1.1]"}},
      {"a higher heading passes over",
       "<h2>a</h2><h1>b</h1><h4>c</h4>",
       2,
       {"1:1 [3.5.1.1]", "1:11 [3.5.1.1]"}},
      {"the first deeper heading decides",
       "<h1>a</h1><h2>b</h2><h3>c</h3><h6>d</h6>",
       2,
       {"1:21 [3.5.1.1]"}},
      {"headings in separate containers", "<div><h1>a</h1></div><div><h3>b</h3></div>", 2, {}},
      {"level 1", "<h1>a</h1><h3>b</h3>", 1, {}},
      {"21 words", twentyOne.c_str(), 2, {"1:1 [3.5.3.1]"}},
      {"20 words", twenty.c_str(), 2, {}},
      {"21 words past the first 127 bytes", longWords.c_str(), 2, {"1:1 [3.5.3.1]"}},
  };
  expectFamily(cases, {"[3.5.1.", "[3.5.3."});
}

TEST(AccessStructure, ParagraphsThatLookLikeHeadings) {
  // Text on either side of the strong element clears the paragraph. A second element does not, and
  // the first one then picks the rule.
  std::vector<AccessCase> cases = {
      {"strong", "<p><strong>Title</strong></p>", 2, {"1:1 [3.5.2.1]"}},
      {"em", "<p><em>Title</em></p>", 2, {"1:1 [3.5.2.2]"}},
      {"u", "<p><u>Title</u></p>", 2, {"1:1 [3.5.2.3]"}},
      {"strong then text", "<p><strong>Title</strong> and more</p>", 2, {}},
      {"text then strong", "<p>More <strong>Title</strong></p>", 2, {}},
      {"two elements", "<p><strong>Title</strong><em>x</em></p>", 2, {"1:1 [3.5.2.1]"}},
      {"level 1", "<p><strong>Title</strong></p>", 1, {}},
  };
  expectFamily(cases, {"[3.5.2."});
}

TEST(AccessStructure, TextArt) {
  const char* seven = "<pre>x\n1\n2\n3\n4\n5\n6\n7</pre>";
  // The limits lie between six and seven line ends and between four and five equal bytes. A skip
  // link whose target exists removes the 13.10 finding but leaves 1.1.12; with another anchor
  // name, or no anchor, both stay.
  std::vector<AccessCase> cases = {
      {"seven line ends, level 2", seven, 2, {"1:1 [1.1.12.1]", "1:1 [13.10.1.1]"}},
      {"seven line ends, level 1", seven, 1, {}},
      {"six line ends", "<pre>x\n1\n2\n3\n4\n5\n6</pre>", 2, {}},
      {"five equal bytes", "<pre>x=====x</pre>", 2, {"1:1 [1.1.12.1]", "1:1 [13.10.1.1]"}},
      {"four equal bytes", "<pre>x====x</pre>", 2, {}},
      {"with a skip link and its target",
       "<body><a href=\"#after\">skip</a> art:\n<pre>x=====x</pre><a name=\"after\"></a></body>",
       2,
       {"2:1 [1.1.12.1]"}},
      {"with a skip link to elsewhere",
       "<body><a href=\"#after\">skip</a> art:\n<pre>x=====x</pre><a name=\"other\"></a></body>",
       2,
       {"2:1 [1.1.12.1]", "2:1 [13.10.1.1]"}},
      {"skip link without target",
       "<p><a href=\"#after\">skip</a></p> <pre>x=====x</pre>",
       2,
       {"1:34 [1.1.12.1]", "1:34 [13.10.1.1]"}},
  };
  expectFamily(cases, {"[1.1.12.", "[13.10."});
}

TEST(AccessStructure, Lists) {
  // An ol must begin with its li, so a leading comment is reported, while a ul that begins with
  // text is not.
  std::vector<AccessCase> cases = {
      {"proper lists", "<ul><li>a</li></ul><ol><li>b</li></ol>", 1, {}},
      {"ordered list starting with a comment",
       "<ol><!-- c --><li>b</li></ol>",
       1,
       {"1:1 [3.6.1.2]"}},
      {"list starting with text", "<ul>text<li>b</li></ul>", 1, {}},
      {"items of obsolete lists",
       "<dir><li>a</li></dir><menu><li>b</li></menu>",
       1,
       {"1:6 [3.6.1.4]", "1:28 [3.6.1.4]"}},
  };
  expectFamily(cases, {"[3.6."});
}

TEST(AccessStructure, DeprecatedBlinkingAndMoving) {
  // Findings come in document order, not rule order: center fills columns 1 to 18 and the p tag 19
  // to 21, so font is at 22. A blink whose child is an element rather than text gives no finding.
  std::vector<AccessCase> cases = {
      {"deprecated elements, level 2",
       "<center>c</center><p><font color=\"red\">f</font><u>u</u><s>s</s><strike>k</strike></p>"
       "<isindex><basefont size=\"3\">",
       2,
       {"1:1 [11.2.1.3]", "1:22 [11.2.1.5]", "1:48 [11.2.1.10]", "1:56 [11.2.1.8]",
        "1:64 [11.2.1.9]", "1:86 [11.2.1.6]", "1:95 [11.2.1.2]"}},
      {"obsolete lists printed as ul",
       "<dir><li>a</li></dir><menu><li>b</li></menu>",
       2,
       {"1:1 [11.2.1.4]", "1:22 [11.2.1.7]"}},
      {"deprecated elements, level 1", "<center>c</center>", 1, {}},
      {"marquee with text", "<p><marquee>news</marquee></p>", 2, {"1:4 [7.2.1.1]"}},
      {"marquee with text, level 1", "<p><marquee>news</marquee></p>", 1, {}},
      {"blink holding an element", "<p><blink><b>news</b></blink></p>", 2, {}},
  };
  expectFamily(cases, {"[11.2.", "[7.2."});
}

}  // namespace
