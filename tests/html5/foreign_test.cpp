// svg and math subtrees, and template content under XML output: kept as
// written, balanced, and well-formed where the output is XML.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "clean/clean.h"
#include "html5_support.h"
#include "support/files.h"
#include "support/process.h"

using namespace vemo::engine;

namespace {

using html5_test::bodyOf;
using html5_test::run;

// Checks that svg, math and template content is kept as written, with elements closed where
// needed, and that it becomes well-formed XML when XHTML is asked for. Whole documents go through
// the run helper in the first and last tests, while the table in between calls balanceKeptMarkup
// directly to show what its flags change. Output is also fed back in and must come out the same.
// The last test hands its result to xmllint where that command is available.
std::string page(const std::string& body) {
  return "<!DOCTYPE html><html><head><title>t</title></head><body>" + body + "</body></html>";
}

// The root tag and its content are treated differently. An upper-case SVG root is printed in lower
// case, yet its ViewBox and the Path inside keep their case; a self-closing root gets a space
// before the slash, inner tags do not. In the foreignObject row the open p is closed before its
// parent's end tag, and path gets an end tag before that of svg.
TEST(ForeignContent, IsKeptAsWrittenWithItsCaseAndSelfClosingTags) {
  struct Case {
    const char* label;
    const char* body;
    const char* printed;
    const char* message;  // null: no warning or error at all
  } cases[] = {
      {"case and self-closing",
       "<p>a <svg viewBox=\"0 0 1 1\"><clipPath id=\"c\"><rect width=\"1\" height=\"1\"/>"
       "</clipPath><path d=\"M0 0\"/></svg> b</p>",
       "<p>a <svg viewBox=\"0 0 1 1\">\n<clipPath id=\"c\"><rect width=\"1\" height=\"1\"/>"
       "</clipPath><path d=\"M0 0\"/>\n</svg> b</p>",
       nullptr},
      {"self-closing root", "<svg width=\"1\"/><p>after</p>", "<svg width=\"1\" />\n<p>after</p>",
       nullptr},
      {"nested svg", "<div><svg><g><svg><circle r=\"1\"/></svg></g></svg></div>",
       "<div><svg>\n<g><svg><circle r=\"1\"/></svg></g>\n</svg></div>", nullptr},
      {"math", "<math display=\"block\"><mi>x</mi><msup><mi>y</mi><mn>2</mn></msup></math>",
       "<math display=\"block\">\n<mi>x</mi><msup><mi>y</mi><mn>2</mn></msup>\n</math>", nullptr},
      {"upper-case root", "<p><SVG ViewBox=\"0 0 1 1\"><Path D=\"x\"/></SVG></p>",
       "<p><svg ViewBox=\"0 0 1 1\">\n<Path D=\"x\"/>\n</svg></p>", nullptr},
      // Balanced: unclosed elements are closed, stray end tags go.
      {"unclosed inside", "<p><svg><foreignObject><p>x</foreignObject><path></svg></p>",
       "<p><svg>\n<foreignObject><p>x</p></foreignObject><path></path>\n</svg></p>", nullptr},
      // Tags inside a comment open nothing.
      {"comment inside", "<p><svg><!-- <svg> </g> --><g/></svg>after</p>",
       "<p><svg>\n<!-- <svg> </g> --><g/>\n</svg>after</p>", nullptr},
      {"stray end tag inside", "<p><svg><g>x</q></g></svg></p>", "<p><svg>\n<g>x</g>\n</svg></p>",
       nullptr},
      {"unclosed svg", "<p><svg><g><text>unclosed",
       "<p><svg>\n<g><text>unclosed</text></g>\n</svg></p>", "missing </svg>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    html5_test::Result r = run(page(c.body));
    EXPECT_EQ(bodyOf(r.output), c.printed);
    if (c.message) {
      EXPECT_NE(r.messages.find(c.message), std::string::npos) << r.messages;
    } else {
      EXPECT_EQ(r.messages.find("Warning:"), std::string::npos) << r.messages;
      EXPECT_EQ(r.messages.find("Error:"), std::string::npos) << r.messages;
    }
    // Asked of every row, even one that expects a message: names such as clipPath are not HTML's
    // and must still not be reported.
    EXPECT_EQ(r.messages.find("not recognized"), std::string::npos) << r.messages;
    // A second pass changes nothing.
    EXPECT_EQ(run(r.output).output, r.output);
  }
}

// An end tag with nothing open, like the first one in the third row, is dropped. With KEPT_XML the
// td row keeps the first of two a attributes, so a is 1, and quotes it; &nbsp; turns into &#160;,
// and the unknown &bogus; has its ampersand escaped.
TEST(ForeignContent, BalancingTable) {
  struct Case {
    const char* in;
    // Bits that can be joined. With 0 only the balance of the tags is mended, so a bare ampersand
    // and single quotes stay as they are.
    int flags;
    const char* out;
  } cases[] = {
      {"<g><path d='x'></g>", 0, "<g><path d='x'></path></g>"},
      {"<a><b></a>", 0, "<a><b></b></a>"},
      {"</x><a/>text", 0, "<a/>text"},
      {"<!-- <b> --><![CDATA[<i>]]>", KEPT_XML, "<!-- <b> --><![CDATA[<i>]]>"},
      {"a < b & c", 0, "a < b & c"},
      {"a < b & c", KEPT_XML, "a &lt; b &amp; c"},
      {"&nbsp;&amp;&#160;&bogus;", KEPT_XML, "&#160;&amp;&#160;&amp;bogus;"},
      {"<p class=x hidden>a<br>b", KEPT_XML | KEPT_HTML_VOIDS,
       "<p class=\"x\" hidden=\"hidden\">a<br />b</p>"},
      {"<td a=1 a=2 b=\"q&quot;\">", KEPT_XML, "<td a=\"1\" b=\"q&quot;\"></td>"},
      {"<img src=a>", KEPT_HTML_VOIDS, "<img src=a/>"},
      {"<g", 0, "<g"},  // an unfinished tag is text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // The length is passed apart from the pointer and leaves out the terminating zero.
    EXPECT_EQ(balanceKeptMarkup(c.in, std::string(c.in).size(), c.flags), c.out);
  }
}

TEST(ForeignContent, XhtmlOutputNamesTheNamespacesAndIsWellFormed) {
  // Each oddity here serves a check below: the unclosed path, br and input without a slash,
  // disabled without a value, and named references both in the body and inside the template.
  const std::string input = page(
      "<p><svg viewBox=\"0 0 1 1\"><path d=\"M0 0\"></svg> and <math><mi>x</math> "
      "non&nbsp;breaking &eacute;</p>"
      "<template><p>a<br>b&nbsp;c<input disabled></template>");
  html5_test::Result r = run(input, {{"output-xhtml", "yes"}});
  // Refers into r, so r must stay alive and unchanged for the rest of the test.
  const std::string& out = r.output;
  EXPECT_EQ(html5_test::firstLine(out), "<!DOCTYPE html>");
  EXPECT_NE(out.find("<svg viewBox=\"0 0 1 1\" xmlns=\"http://www.w3.org/2000/svg\">"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("<math xmlns=\"http://www.w3.org/1998/Math/MathML\">"), std::string::npos);
  EXPECT_NE(out.find("<path d=\"M0 0\"></path>"), std::string::npos);
  // Template content must be valid XML as well: p gains its end tag, br and input close
  // themselves, and disabled repeats its name as its value.
  EXPECT_NE(out.find("<p>a<br />b&#160;c<input disabled=\"disabled\" /></p>"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("CDATA"), std::string::npos);
  // Without a DTD an XML reader knows no named references but the five.
  EXPECT_NE(out.find("non&#160;breaking"), std::string::npos) << out;
  EXPECT_EQ(out.find("&nbsp;"), std::string::npos) << out;
  // The same input without the option keeps the named reference, so the change to a number belongs
  // to XML output alone.
  EXPECT_NE(run(input).output.find("non&nbsp;breaking"), std::string::npos);
  // Stable, and well-formed for an XML reader when one is installed.
  EXPECT_EQ(run(out, {{"output-xhtml", "yes"}}).output, out);
  // Skipping leaves the test here, after the checks that need no tool have run, so their failures
  // still count.
  if (!vemo_test::haveCommand("xmllint"))
    GTEST_SKIP() << "xmllint (package libxml2-utils) not installed: well-formedness not checked";
  const std::string path = html5_test::tempPath("xhtml");
  vemo_test::writeFile(path, out);
  std::string ignored;
  // The error text is thrown away, so only the exit status tells the outcome. The --nonet option
  // keeps xmllint from fetching anything over the network.
  const std::string command =
      "xmllint --noout --nonet " + vemo_test::shellQuoted(path) + " 2>/dev/null";
  // An EXPECT rather than an ASSERT, so the temporary file is removed even when this fails.
  EXPECT_EQ(vemo_test::runShellCommand(command, &ignored), 0) << out;
  std::remove(path.c_str());
}

}  // namespace
