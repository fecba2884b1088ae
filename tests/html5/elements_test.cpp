// The elements of current HTML: how each family is repaired and printed,
// custom elements, and the attributes with their value checks.

#include <gtest/gtest.h>

#include <string>

#include "html5_support.h"

namespace {

using html5_test::bodyOf;
using html5_test::run;

// Feeds small HTML fragments through parsing, repair and printing, and compares what comes out
// with exact text or with parts of the messages. Fragments go into a document with the current
// doctype and a title, so what a case shows stems from its fragment. The family and custom element
// tests put tables of rows through runCases, which checks printed body and messages together; the
// attribute tests look mostly at the messages. The run helper builds and releases a document on
// every call, so no document carries over from one case to the next.
std::string page(const std::string& body) {
  return "<!DOCTYPE html><html><head><title>t</title></head><body>" + body + "</body></html>";
}

// One row of a family table. The fragment is body content only, since page supplies everything
// around it.
struct FamilyCase {
  const char* family;
  const char* body;
  // Compared in full after bodyOf has cut the line feeds at both edges. Line breaks inside the
  // text count, including those that come from wrapping long lines.
  const char* printed;  // the body as printed
  const char* message;  // a message that must be there, or null for none at all
};

// Takes a half-open range, so tables of different lengths share one loop and begin equal to end
// checks nothing. The checks are EXPECT ones, so a row that fails does not keep later rows from
// running.
void runCases(const FamilyCase* begin, const FamilyCase* end) {
  for (const FamilyCase* c = begin; c != end; ++c) {
    // Puts the family and the source fragment on every failure of this pass. The trace ends with
    // the pass, so it never labels the next row.
    SCOPED_TRACE(std::string(c->family) + ": " + c->body);
    // Output is forced by run, so even a document reported with errors yields text to compare.
    html5_test::Result r = run(page(c->body));
    EXPECT_EQ(bodyOf(r.output), c->printed);
    if (c->message) {
      // Only the presence of this text is asked for. Further warnings beside it do not fail the
      // row.
      EXPECT_NE(r.messages.find(c->message), std::string::npos) << r.messages;
    } else {
      // Null rules out both severities, but message lines without these two words still pass.
      EXPECT_EQ(r.messages.find("Warning:"), std::string::npos) << r.messages;
      EXPECT_EQ(r.messages.find("Error:"), std::string::npos) << r.messages;
    }
  }
}

// In the first row the second section start tag ends the open p and nests inside the first
// section. The single end tag closes the inner section, so the outer one is closed at the end of
// the body and reported as missing its end tag.
TEST(ElementFamilies, SectioningAndGroupingActAsBlocks) {
  // Expected line breaks tell blocks from inlines: in the figure row the img stays on the line of
  // the figure tag, while figcaption starts a new line.
  const FamilyCase cases[] = {
      {"unclosed section", "<section><h2>A</h2><p>one<section><p>two</section>",
       "<section>\n<h2>A</h2>\n<p>one</p>\n<section>\n<p>two</p>\n</section>\n</section>",
       "missing </section>"},
      {"nested landmarks",
       "<main><nav><ul><li><a href=\"#a\">a</a></ul></nav><aside>side</aside></main>"
       "<footer>f</footer>",
       "<main>\n<nav>\n<ul>\n<li><a href=\"#a\">a</a></li>\n</ul>\n</nav>\n<aside>side</aside>\n"
       "</main>\n<footer>f</footer>",
       nullptr},
      {"article with header", "<article><header><h1>T</h1></header><p>x</article>",
       "<article>\n<header>\n<h1>T</h1>\n</header>\n<p>x</p>\n</article>", nullptr},
      {"stray end tags", "<p>x</p></article></section><p>y</p>", "<p>x</p>\n<p>y</p>",
       "discarding unexpected </article>"},
      {"figure", "<figure><img src=\"a.png\" alt=\"\"><figcaption>cap</figcaption></figure>",
       "<figure><img src=\"a.png\" alt=\"\">\n<figcaption>cap</figcaption>\n</figure>", nullptr},
      {"details", "<details open><summary>S</summary><p>body</details>",
       "<details open>\n<summary>S</summary>\n<p>body</p>\n</details>", nullptr},
      {"dialog", "<dialog open><p>hi</p></dialog>", "<dialog open>\n<p>hi</p>\n</dialog>", nullptr},
      {"hgroup", "<hgroup><h1>T</h1><p>sub</p></hgroup>",
       "<hgroup>\n<h1>T</h1>\n<p>sub</p>\n</hgroup>", nullptr},
      {"search", "<search><form action=\"s\"><input type=\"search\" name=\"q\"></form></search>",
       "<search>\n<form action=\"s\"><input type=\"search\" name=\"q\"></form>\n</search>",
       nullptr},
      // In current HTML menu is a list again, not an obsolete one.
      {"menu", "<menu><li>one<li>two</menu>", "<menu>\n<li>one</li>\n<li>two</li>\n</menu>",
       nullptr},
      // A dl needs its dd, even an empty one.
      {"empty dd", "<dl><dt>term</dt><dd></dd></dl>", "<dl>\n<dt>term</dt>\n<dd></dd>\n</dl>",
       nullptr},
  };
  // The row count comes from the array itself, so an added row is run without a number to keep in
  // step.
  runCases(std::begin(cases), std::end(cases));
}

// In the misnested row the end tag of mark arrives while b is still open. The b is closed inside
// the mark and opened again after it, so "c" stays bold, and the space before "c" ends up outside
// the new b.
TEST(ElementFamilies, PhrasingElementsActAsInlines) {
  // A break straight after an equals sign is where line wrapping falls, so changing the length of
  // a row can move it. The gauges row shows that meter, progress and output survive without
  // content, because their attributes already say something.
  const FamilyCase cases[] = {
      {"misnested mark", "<p>a <mark><b>b</mark> c</b> d</p>",
       "<p>a <mark><b>b</b></mark> <b>c</b> d</p>", "inserting implicit <b>"},
      {"text-level",
       "<p><time datetime=\"2020-01-01\">then</time> <data value=\"1\">one</data> "
       "<bdi>x</bdi> long<wbr>word</p>",
       "<p><time datetime=\"2020-01-01\">then</time> <data value=\n"
       "\"1\">one</data> <bdi>x</bdi> long<wbr>word</p>",
       nullptr},
      {"ruby", "<p><ruby>\xe6\xbc\xa2<rp>(</rp><rt>kan</rt><rp>)</rp></ruby></p>",
       "<p><ruby>\xe6\xbc\xa2<rp>(</rp><rt>kan</rt><rp>)</rp></ruby></p>", nullptr},
      {"empty gauges stay",
       "<p><meter value=\"0.5\"></meter><progress value=\"1\" max=\"2\"></progress>"
       "<output name=\"o\"></output></p>",
       "<p><meter value=\"0.5\"></meter><progress value=\"1\" max=\n"
       "\"2\"></progress><output name=\"o\"></output></p>",
       nullptr},
  };
  runCases(std::begin(cases), std::end(cases));
}

// source, track and embed have no end tag and must not gain one. An option does get one: the
// second option start tag ends the first, which is printed with its end tag although it is empty.
TEST(ElementFamilies, EmbeddedAndMediaElementsKeepTheirSources) {
  const FamilyCase cases[] = {
      {"video",
       "<p><video controls src=\"v.mp4\"><source src=\"v.webm\" type=\"video/webm\">"
       "<track kind=\"captions\" src=\"c.vtt\" srclang=\"en\">fallback</video></p>",
       "<p><video controls src=\"v.mp4\"><source src=\"v.webm\" type=\n\"video/webm\"><track "
       "kind=\"captions\" src=\"c.vtt\" srclang=\n\"en\">fallback</video></p>",
       nullptr},
      {"picture",
       "<picture><source srcset=\"a.webp\" type=\"image/webp\"><img src=\"a.png\" "
       "alt=\"a\"></picture>",
       "<picture><source srcset=\"a.webp\" type=\"image/webp\"><img src=\"a.png\"\nalt=\"a\">"
       "</picture>",
       nullptr},
      {"empty canvas and audio",
       "<p><canvas width=\"10\"></canvas><audio src=\"a.ogg\"></audio></p>",
       "<p><canvas width=\"10\"></canvas><audio src=\"a.ogg\"></audio></p>", nullptr},
      {"datalist keeps its options",
       "<form action=\"a\"><p><input list=\"m\" name=\"r\"><datalist id=\"m\"><option "
       "value=\"0\"><option value=\"5\">five</option></datalist></p></form>",
       "<form action=\"a\">\n<p><input list=\"m\" name=\"r\"><datalist id=\"m\">\n<option "
       "value=\"0\"></option>\n<option value=\"5\">five</option>\n</datalist></p>\n</form>",
       nullptr},
      {"embed is current HTML's", "<p><embed src=\"a.swf\" type=\"x/y\"></p>",
       "<p><embed src=\"a.swf\" type=\"x/y\"></p>", nullptr},
  };
  runCases(std::begin(cases), std::end(cases));
}

// Template content escapes the usual repair in HTML output. A tr may stand there without a table,
// and in the nested row the unclosed b is left open and brings no warning.
TEST(ElementFamilies, TemplateContentIsKeptAsWritten) {
  const FamilyCase cases[] = {
      {"table rows", "<template id=\"row\"><tr><td>cell</td></tr></template>",
       "<template id=\"row\">\n<tr><td>cell</td></tr>\n</template>", nullptr},
      {"nested", "<template><p>a<template><b>b</template></p></template>",
       "<template>\n<p>a<template><b>b</template></p>\n</template>", nullptr},
      {"in the head stays", "<p>x</p>", "<p>x</p>", nullptr},
  };
  runCases(std::begin(cases), std::end(cases));
  // A template in the head needs a whole document, since page takes body content only and bodyOf
  // would cut the head away.
  html5_test::Result r = run(
      "<!DOCTYPE html><html><head><title>t</title><template id=\"h\"><meta name=\"x\"></template>"
      "</head><body><p>x</p></body></html>");
  // The text searched for runs on to the head's end tag. This proves that the template was not
  // moved to the body and that the meta inside it was not lifted out.
  EXPECT_NE(r.output.find("<title>t</title>\n\n<template id=\"h\">\n<meta name=\"x\">\n"
                          "</template>\n</head>"),
            std::string::npos)
      << r.output;
}

// In the row with another name's end tag, the end tag of x-b closes the open x-a after "a". The
// "b" is then plain text, and the real end tag of x-a finds nothing open and is discarded with a
// message.
TEST(CustomElements, AreInlineElementsOfCurrentHtmlDocuments) {
  // For an unknown name the tags go but the content stays, which is why the last two rows print
  // just the w. A hyphen alone does not make a name valid, as font-face shows.
  const FamilyCase cases[] = {
      {"inline", "<p>a <my-widget data-x=\"1\" label=\"l\">w</my-widget> b</p>",
       "<p>a <my-widget data-x=\"1\" label=\"l\">w</my-widget> b</p>", nullptr},
      {"distinct names nest", "<p><x-a><x-b>in</x-b> out</x-a></p>",
       "<p><x-a><x-b>in</x-b> out</x-a></p>", nullptr},
      // As for any two inline elements: the stray end tag ends the open one.
      {"end tag of another name", "<p><x-a>a</x-b>b</x-a></p>", "<p><x-a>a</x-a>b</p>",
       "discarding unexpected </x-a>"},
      // Not valid custom names: unknown as before.
      {"no hyphen", "<p><mywidget>w</mywidget></p>", "<p>w</p>", "<mywidget> is not recognized!"},
      {"reserved name", "<p><font-face>w</font-face></p>", "<p>w</p>",
       "<font-face> is not recognized!"},
  };
  runCases(std::begin(cases), std::end(cases));
}

TEST(CustomElements, StayUnknownInDocumentsOfOlderVersions) {
  for (const char* doctype : {"", "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">"}) {
    SCOPED_TRACE(doctype);
    // The document is spelled out because page would add the current doctype, under which
    // my-widget is accepted.
    html5_test::Result r = run(std::string(doctype) +
                               "<html><head><title>t</title></head><body><p><my-widget>w"
                               "</my-widget></p></body></html>");
    // The severity is part of the searched text, so the same report given as a warning would fail
    // here.
    EXPECT_NE(r.messages.find("Error: <my-widget> is not recognized!"), std::string::npos)
        << r.messages;
  }
}

// All attributes share one document, so a single unknown one fails the test. The messages are
// printed on failure to show which one it was.
TEST(Attributes, GlobalAndElementAttributesOfCurrentHtmlAreKnown) {
  const char* body =
      "<div data-x=\"1\" data-long-name=\"2\" aria-hidden=\"true\" role=\"note\" hidden "
      "contenteditable=\"true\" draggable=\"false\" spellcheck=\"true\" translate=\"no\" "
      "tabindex=\"-1\" inert popover=\"auto\" nonce=\"n\" itemscope itemtype=\"https://x.org/T\" "
      "itemprop=\"p\" accesskey=\"k\" enterkeyhint=\"go\" inputmode=\"text\">x</div>"
      "<p><a href=\"f.zip\" download ping=\"https://x.org/\">f</a>"
      "<img src=\"a.png\" alt=\"\" srcset=\"a.png 2x\" sizes=\"10px\" loading=\"lazy\" "
      "decoding=\"async\"></p>"
      "<form action=\"a\"><p><input type=\"email\" name=\"e\" placeholder=\"p\" required "
      "autocomplete=\"email\" pattern=\"x\" form=\"f\" list=\"l\" multiple>"
      "<input type=\"number\" name=\"n\" min=\"1\" max=\"5\" step=\"1\">"
      "<input type=\"date\" name=\"d\"><input type=\"color\" name=\"c\">"
      "<button formaction=\"b\" formmethod=\"post\" formnovalidate>b</button></p></form>"
      "<iframe srcdoc=\"&lt;p&gt;x\" sandbox=\"allow-scripts\" allow=\"fullscreen\" "
      "loading=\"lazy\"></iframe>"
      "<p><video src=\"v.mp4\" autoplay muted loop playsinline poster=\"p.png\" "
      "preload=\"none\" controls></video></p>";
  html5_test::Result r = run(page(body));
  // Looked for apart from the severity, so such a report is caught whatever word its line starts
  // with.
  EXPECT_EQ(r.messages.find("proprietary"), std::string::npos) << r.messages;
  EXPECT_EQ(r.messages.find("Warning:"), std::string::npos) << r.messages;
  // The head ones too.
  html5_test::Result head =
      run("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>t</title>"
          "<link rel=\"preload\" href=\"a.css\" as=\"style\" crossorigin=\"anonymous\" "
          "integrity=\"sha384-x\">"
          "<script type=\"module\" src=\"m.js\" async defer crossorigin=\"anonymous\" "
          "integrity=\"sha384-x\"></script></head><body><p>x</p></body></html>");
  EXPECT_EQ(head.messages.find("Warning:"), std::string::npos) << head.messages;
  // Being accepted is not enough: the charset declaration must also reach the output.
  EXPECT_NE(head.output.find("<meta charset=\"utf-8\">"), std::string::npos);
}

// The rows come in pairs that mark the edge of a rule. A tabindex of -1 passes but an aria-level
// of -2 does not; autoplay takes its own name as value but not "yes"; draggable ignores case, so
// "TRUE" passes while "maybe" fails.
TEST(Attributes, ValuesWithADefinedSyntaxAreChecked) {
  struct Case {
    // Goes through page as body content, so an attribute of a form control brings its form along.
    const char* element;
    const char* message;  // null: accepted
  } cases[] = {
      {"<div draggable=\"maybe\">x</div>", "<div> attribute \"draggable\" has invalid value"},
      {"<div draggable=\"TRUE\">x</div>", nullptr},
      {"<p dir=\"auto\">x</p>", nullptr},
      {"<p id=\"1st_\xe7\xab\xa0\">x</p>", nullptr},  // any id without white space
      {"<p id=\"a b\">x</p>", "attribute \"id\" has invalid value"},
      {"<p dir=\"up\">x</p>", "attribute \"dir\" has invalid value"},
      {"<div contenteditable>x</div>", nullptr},
      {"<div aria-hidden=\"perhaps\">x</div>", "attribute \"aria-hidden\" has invalid value"},
      {"<div aria-level=\"-2\">x</div>", "attribute \"aria-level\" has invalid value"},
      {"<p><img src=\"a.png\" alt=\"\" loading=\"soon\"></p>", "attribute \"loading\" has"},
      {"<p><img src=\"a.png\" alt=\"\" loading=\"lazy\"></p>", nullptr},
      {"<div tabindex=\"x1\">x</div>", "attribute \"tabindex\" has invalid value"},
      {"<div tabindex=\"-1\">x</div>", nullptr},
      {"<form action=\"a\"><p><input type=\"range\" name=\"r\" min=\"a\"></p></form>", nullptr},
      {"<form action=\"a\"><p><input type=\"datum\" name=\"r\"></p></form>",
       "attribute \"type\" has invalid value \"datum\""},
      {"<p><a href=\"x\" download=\"name.txt\">x</a></p>", nullptr},
      {"<p><video src=\"v.mp4\" autoplay=\"autoplay\"></video></p>", nullptr},
      {"<p><video src=\"v.mp4\" autoplay=\"yes\"></video></p>", "attribute \"autoplay\" has"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    html5_test::Result r = run(page(c.element));
    // An accepted row only rules out the invalid value report. Other warnings about the fragment
    // do not count here.
    if (c.message)
      EXPECT_NE(r.messages.find(c.message), std::string::npos) << r.messages;
    else
      EXPECT_EQ(r.messages.find("invalid value"), std::string::npos) << r.messages;
  }
}

// One attribute on elements that take it and on elements that do not, in
// turn: each element is judged on its own, however often the pair recurs.
TEST(Attributes, OneAttributeIsJudgedOnEachElement) {
  // The elements alternate as p, img, p, img, td, p. If the verdict on width were remembered by
  // attribute name alone, the first p would decide for the img after it.
  html5_test::Result r =
      run(page("<p width=\"1\">a</p><img src=\"x\" alt=\"y\" width=\"2\"><p width=\"3\">b</p>"
               "<img src=\"x\" alt=\"y\" width=\"4\"><table><tr><td width=\"5\">c</td></tr></table>"
               "<p width=\"6\">d</p>"));
  size_t reports = 0;
  // The search resumes one character after each hit. The phrase cannot overlap itself, so each
  // report counts once.
  for (size_t at = r.messages.find("proprietary attribute"); at != std::string::npos;
       at = r.messages.find("proprietary attribute", at + 1))
    ++reports;
  // The three are the p elements with widths 1, 3 and 6. Fewer would mean that a repeated report
  // was swallowed, more that img or td was judged like p.
  EXPECT_EQ(reports, 3u) << r.messages;
  // The total could also be three with the wrong elements in it, so img and td are ruled out by
  // name.
  EXPECT_EQ(r.messages.find("<img> proprietary"), std::string::npos) << r.messages;
  EXPECT_EQ(r.messages.find("<td> proprietary"), std::string::npos) << r.messages;
}

// Something must follow the hyphen of "data-", and a colon is refused, while further hyphens and
// letters outside ASCII are fine.
TEST(Attributes, OddDataNamesAreNotDataAttributes) {
  struct Case {
    const char* attribute;
    bool known;
  } cases[] = {
      {"data-x", true},
      {"data-x-y-z", true},
      {"data-", false},
      {"data-a:b", false},
      {"data-\xc3\xa9t\xc3\xa9", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    html5_test::Result r =
        run(page(std::string("<section><p ") + c.attribute + "=\"v\">x</p></section>"));
    // Compares two truths, so one line catches both a known name that is reported and an odd one
    // that passes silently.
    EXPECT_EQ(r.messages.find("proprietary attribute") == std::string::npos, c.known) << r.messages;
    EXPECT_NE(r.output.find(c.attribute), std::string::npos);  // kept either way
  }
  // Repeats of one data- name are each kept; different names never merge.
  html5_test::Result r = run(page("<p data-a=\"1\" data-b=\"2\">x</p>"));
  // Both attributes stand in one searched string, so their order and the single space between them
  // are checked too.
  EXPECT_NE(r.output.find("data-a=\"1\" data-b=\"2\""), std::string::npos) << r.output;
}

}  // namespace
