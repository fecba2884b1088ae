// Multimedia, scripts, programmatic objects and event handlers.
#include <gtest/gtest.h>

#include "access/access_support.h"

namespace {

// Checks findings on sound and film targets, scripts, embedded objects, mouse handlers, frames and
// form labels. Each test gives expectFamily a table of pages with the level and the expected
// findings, plus the code prefixes to compare. Lists follow the order in which the run reports,
// which is neither numeric nor always the order of the page.
TEST(AccessMultimedia, AudioAndVideoTargets) {
  std::vector<AccessCase> cases = {
      {"wav", "<p><a href=\"talk.wav\">the talk</a></p>", 1, {"1:4 [1.1.6.1]"}},
      {"au", "<p><a href=\"talk.AU\">the talk</a></p>", 1, {"1:4 [1.1.6.2]"}},
      {"aiff", "<p><a href=\"talk.aiff\">the talk</a></p>", 1, {"1:4 [1.1.6.3]"}},
      {"snd", "<p><a href=\"talk.snd\">the talk</a></p>", 1, {"1:4 [1.1.6.4]"}},
      {"ra", "<p><a href=\"talk.ra\">the talk</a></p>", 1, {"1:4 [1.1.6.5]"}},
      {"rm", "<p><a href=\"talk.rm\">the talk</a></p>", 1, {"1:4 [1.1.6.6]"}},
      {"wav with transcript after it",
       "<p><a href=\"talk.wav\">the talk</a> says hello</p>",
       1,
       {}},
      {"wav with only space after it",
       "<p><a href=\"talk.wav\">the talk</a> <b>x</b></p>",
       1,
       {"1:4 [1.1.6.1]"}},
      {"wav in a folder with a dot", "<p><a href=\"a.wav/talk\">the talk</a></p>", 1, {}},
      {"page whose fragment ends like a sound",
       "<p><a href=\"aifc.html#aifc.aiff\">aifc.aiff</a></p>",
       1,
       {}},
      {"script whose query names a sound", "<p><a href=\"get.cgi?f=a.wav\">talk</a></p>", 1, {}},
      {"wav with a fragment",
       "<p><a href=\"talk.wav#t=10\">the talk</a></p>",
       1,
       {"1:4 [1.1.6.1]"}},
      {"mpeg film", "<p><a href=\"film.mpeg\">the film</a></p>", 1, {"1:4 [1.4.1.1]"}},
      {"smil", "<p><a href=\"show.smil\">the show</a></p>", 1, {"1:4 [1.4.1.1]"}},
      {"web page", "<p><a href=\"page.html\">the page</a></p>", 1, {}},
      {"embedded film", "<p><embed src=\"film.mov\"></p>", 1, {"1:4 [1.4.1.1]"}},
      {"embedded page", "<p><embed src=\"page.html\"></p>", 1, {}},
      {"embedded film with a query",
       "<p><embed src=\"film.swf?play=1\"></p>",
       1,
       {"1:4 [1.4.1.1]"}},
      {"embedded page whose query names a film",
       "<p><embed src=\"show.cgi?f=film.mov\"></p>",
       1,
       {}},
  };
  expectFamily(cases, {"[1.1.6.", "[1.4."});
}

TEST(AccessObjects, ScriptsObjectsAppletsAndEmbeds) {
  std::vector<AccessCase> cases = {
      {"script without noscript",
       "<p>x</p><script type=\"text/javascript\">f()</script>",
       1,
       {"1:9 [6.2.2.2]", "1:9 [6.3.1.1]", "1:9 [8.1.1.1]", "1:9 [7.1.1.1]", "1:9 [2.1.1.4]",
        "1:9 [1.1.10.1]"}},
      {"script with noscript",
       "<p>x</p><script type=\"text/javascript\">f()</script><noscript><p>y</p></noscript>",
       1,
       {"1:9 [6.2.2.2]", "1:9 [6.3.1.1]", "1:9 [8.1.1.1]", "1:9 [7.1.1.1]", "1:9 [2.1.1.4]"}},
      {"object with text",
       "<p><object data=\"a.swf\">A film</object></p>",
       1,
       {"1:4 [6.3.1.2]", "1:4 [6.2.2.3]", "1:4 [8.1.1.2]", "1:4 [7.1.1.2]", "1:4 [2.1.1.3]"}},
      {"object with text in an element",
       "<p><object data=\"a.swf\"><b>A film</b></object></p>",
       1,
       {"1:4 [6.3.1.2]", "1:4 [6.2.2.3]", "1:4 [8.1.1.2]", "1:4 [7.1.1.2]", "1:4 [2.1.1.3]"}},
      {"object holding an image with alt",
       "<p><object data=\"a.swf\"><img src=\"a.png\" alt=\"A\"></object></p>",
       1,
       {"1:4 [6.3.1.2]", "1:4 [6.2.2.3]", "1:4 [8.1.1.2]", "1:4 [7.1.1.2]", "1:4 [2.1.1.3]",
        "1:25 [2.1.1.1]"}},
      {"empty object",
       "<p><object data=\"a.swf\"></object></p>",
       1,
       {"1:4 [6.3.1.2]", "1:4 [6.2.2.3]", "1:4 [8.1.1.2]", "1:4 [7.1.1.2]", "1:4 [2.1.1.3]",
        "1:4 [1.1.5.1]"}},
      {"applet at level 1",
       "<p><applet code=\"A.class\" width=\"9\" height=\"9\"></applet></p>",
       1,
       {"1:4 [6.3.1.4]", "1:4 [6.2.2.1]", "1:4 [8.1.1.3]", "1:4 [7.1.1.4]", "1:4 [2.1.1.2]",
        "1:4 [1.1.4.1]"}},
      {"applet at level 2",
       "<p><applet code=\"A.class\" width=\"9\" height=\"9\"></applet></p>",
       2,
       {"1:4 [11.2.1.1]", "1:4 [6.3.1.4]", "1:4 [6.2.2.1]", "1:4 [8.1.1.3]", "1:4 [7.1.1.4]",
        "1:4 [2.1.1.2]", "1:4 [1.1.4.1]"}},
      {"applet with alt",
       "<p><applet code=\"A.class\" alt=\"A game\" width=\"9\" height=\"9\"></applet></p>",
       1,
       {"1:4 [6.3.1.4]", "1:4 [6.2.2.1]", "1:4 [8.1.1.3]", "1:4 [7.1.1.4]", "1:4 [2.1.1.2]"}},
      {"applet with empty alt",
       "<p><applet code=\"A.class\" alt=\"\" width=\"9\" height=\"9\"></applet></p>",
       1,
       {"1:4 [6.3.1.4]", "1:4 [6.2.2.1]", "1:4 [8.1.1.3]", "1:4 [7.1.1.4]", "1:4 [2.1.1.2]",
        "1:4 [1.1.4.1]"}},
      {"applet with text",
       "<p><applet code=\"A.class\" width=\"9\" height=\"9\">A game</applet></p>",
       1,
       {"1:4 [6.3.1.4]", "1:4 [6.2.2.1]", "1:4 [8.1.1.3]", "1:4 [7.1.1.4]", "1:4 [2.1.1.2]"}},
      {"embed",
       "<p><embed src=\"a.swf\"></p>",
       1,
       {"1:4 [6.3.1.3]", "1:4 [8.1.1.4]", "1:4 [7.1.1.3]"}},
  };
  expectFamily(cases, {"[1.1.4.", "[1.1.5.", "[1.1.10.", "[2.1.1.", "[6.2.2.", "[6.3.1.", "[7.1.1.",
                       "[8.1.1.", "[11.2.1.1]"});
}

TEST(AccessObjects, MouseHandlersNeedKeyboardOnes) {
  std::vector<AccessCase> cases = {
      {"mouse down alone", "<p onmousedown=\"f()\">x</p>", 2, {"1:1 [9.3.1.1]"}},
      {"mouse down with key down", "<p onmousedown=\"f()\" onkeydown=\"f()\">x</p>", 2, {}},
      {"key down alone", "<p onkeydown=\"f()\">x</p>", 2, {}},
      {"click without key press", "<p onclick=\"f()\" onkeyup=\"f()\">x</p>", 2, {"1:1 [9.3.1.3]"}},
      {"mouse over next to focus",
       "<p onmouseover=\"f()\" onfocus=\"f()\">x</p>",
       2,
       {"1:1 [9.3.1.4]"}},
      {"all six, reported in a fixed order",
       "<p onmousemove=\"f()\" onmouseover=\"f()\" onmouseout=\"f()\" onclick=\"f()\" "
       "onmouseup=\"f()\" onmousedown=\"f()\">x</p>",
       2,
       {"1:1 [9.3.1.1]", "1:1 [9.3.1.2]", "1:1 [9.3.1.3]", "1:1 [9.3.1.5]", "1:1 [9.3.1.4]",
        "1:1 [9.3.1.6]"}},
      {"out with blur", "<p onmouseout=\"f()\" onblur=\"f()\">x</p>", 2, {}},
      {"level 1", "<p onmousedown=\"f()\">x</p>", 1, {}},
      {"handlers come before the element checks",
       "<p><img src=\"a.png\" alt=\"x\" width=\"9\" height=\"9\"></p><p onclick=\"f()\">x</p>",
       2,
       {"1:54 [9.3.1.3]", "1:4 [2.1.1.1]"}},
  };
  expectFamily(cases, {"[9.3.", "[2.1.1.1]"});
}

TEST(AccessFrames, FramesAndNoframes) {
  std::vector<AccessCase> cases = {
      {"frameset without noframes",
       "<frameset cols=\"50%,50%\"><frame src=\"a.html\" title=\"A\"><frame src=\"b.html\" "
       "title=\"B\"></frameset>",
       1,
       {"1:1 [6.5.1.1]"}},
      {"noframes that only points at the browser",
       "<frameset cols=\"50%,50%\"><frame src=\"a.html\" title=\"A\"><noframes><body><p>Your "
       "browser cannot show frames</p></body></noframes></frameset>",
       1,
       {"1:72 [6.5.1.3]"}},
      {"noframes with content",
       "<frameset cols=\"50%,50%\"><frame src=\"a.html\" title=\"A\"><noframes><body><p>See <a "
       "href=\"a.html\">the page</a></p></body></noframes></frameset>",
       1,
       {}},
      {"frame titles and sources",
       "<frameset cols=\"50%,50%\"><frame src=\"a.gif\"><frame src=\"b.htm\" title=\"\"><frame "
       "src=\"c.asp\" title=\" \"></frameset>",
       1,
       {"1:1 [6.5.1.1]", "1:26 [6.2.1.1]", "1:26 [12.1.1.1]", "1:45 [12.1.1.2]", "1:73 [12.1.1.3]",
        "1:73 [1.1.8.1]"}},
      {"three frames with long descriptions",
       "<frameset cols=\"50%,50%\"><frame src=\"a.html\" title=\"A\" longdesc=\"a-d.html\"><frame "
       "src=\"b.html\" title=\"B\" longdesc=\"b-d.html\"><frame src=\"c.html\" title=\"C\" "
       "longdesc=\"c-d.html\"></frameset>",
       1,
       {"1:1 [6.5.1.1]"}},
      {"inline frames",
       "<p><iframe src=\"a.png\">x</iframe><iframe src=\"b.html\">y</iframe><iframe "
       "src=\"c\">z</iframe></p>",
       1,
       {"1:4 [6.2.1.1]", "1:65 [6.2.1.1]"}},
      {"sources with fragments and queries",
       "<p><iframe src=\"a.html#top\">x</iframe><iframe src=\"b.cgi?page=2\">y</iframe><iframe "
       "src=\"c.png#x.html\">z</iframe></p>",
       1,
       {"1:76 [6.2.1.1]"}},
  };
  // Title, source, long description and noframes findings are compared together, so the rows about
  // one of them give the frames whatever the others ask for.
  expectFamily(cases, {"[1.1.8.", "[6.2.1.", "[6.5.", "[12.1."});
}

TEST(AccessForms, LabelsAndControls) {
  std::vector<AccessCase> cases = {
      {"only the first label has for",
       "<form action=\"x\"><p><label for=\"a\">A</label><input "
       "type=\"text\"><label>B</label><input "
       "type=\"text\"></p></form>",
       2,
       {"1:45 [12.4.1.3]", "1:80 [12.4.1.3]"}},
      {"for and id",
       "<form action=\"x\"><p><label for=\"a\">A</label><input id=\"a\"></p></form>",
       2,
       {}},
      {"id only",
       "<form action=\"x\"><p><label>A</label><input id=\"a\"></p></form>",
       2,
       {"1:37 [12.4.1.2]"}},
      {"neither",
       "<form action=\"x\"><p><label>A</label><input></p></form>",
       2,
       {"1:37 [12.4.1.1]"}},
      {"blank for",
       "<form action=\"x\"><p><label for=\"\">A</label><input></p></form>",
       2,
       {"1:44 [12.4.1.1]"}},
      {"level 1", "<form action=\"x\"><p><label>A</label><input></p></form>", 1, {}},
  };
  // Only label findings are compared, and they start at level 2; the last row repeats the page
  // with neither half at level 1 and expects nothing.
  expectFamily(cases, {"[12.4."});
}

}  // namespace
