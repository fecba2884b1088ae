// Whole-program runs over small broken documents: XML output must be
// well-formed, namespace-well-formed XML whatever the input held; a second
// run over the program's own output must give the same bytes; content whose
// white space matters comes out as it went in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/run_support.h"
#include "support/validate.h"

namespace fs = std::filesystem;

namespace {

// Feeds small documents through the whole program and checks the text that comes out. A Runner
// puts the input into its scratch directory, calls the program with a fixed set of base options
// plus the case's own, and returns output, messages and status together in a Printed. One table of
// rows is searched for expected fragments and then validated as XML; a second table is run again
// over its own output and compared byte for byte. The single tests cover one message and text
// whose spacing must survive.
struct Printed {
  std::string output;
  std::string messages;
  // Starts outside the 0 to 2 range that IsWellFormed accepts, so a result that was never filled
  // in can't pass for a finished run.
  int status = -1;
};

// Output and message files are named after the input file, so two runs in one Runner stay apart
// only when their inputs have different names. SecondPass depends on this with in.html and
// again.html.
class Runner {
 public:
  explicit Runner(const char* tag) : scratch_(tag) {}

  Printed run(const std::vector<std::string>& options, const std::string& document,
              const std::string& name = "in.html") {
    const fs::path in = scratch_ / name;
    writeWholeFile(in, document);
    return runFile(options, in);
  }

  // Takes a file that is already in place, which lets a second pass read what keep() stored. An
  // input in.html leads to in.html.out and in.html.err in the scratch directory.
  Printed runFile(const std::vector<std::string>& options, const fs::path& in) {
    const fs::path out = scratch_ / (in.filename().string() + ".out");
    const fs::path err = scratch_ / (in.filename().string() + ".err");
    // Unwrapped lines and plain line ends unless the case asks otherwise.
    std::vector<std::string> args = {"-q", "--force-output", "yes", "--newline",
                                     "lf", "--wrap",         "0"};
    // The case's options follow the base ones. A row with --wrap 68 thus puts both --wrap 0 and
    // --wrap 68 on the command line and depends on the later value winning.
    args.insert(args.end(), options.begin(), options.end());
    // Messages go to a file of their own, so they can't mix with the document text collected in
    // out. The input path stays last, behind all options.
    args.insert(args.end(), {"-f", err.string(), in.string()});
    Printed r;
    // Must come before the two reads, which need the files of the finished run.
    r.status = runVemo(args, out);
    r.output = readWholeFile(out);
    r.messages = readWholeFile(err);
    return r;
  }

  // Returns the full path, so the result can go straight to runFile() or to the validator.
  fs::path keep(const std::string& name, const std::string& text) {
    const fs::path path = scratch_ / name;
    writeWholeFile(path, text);
    return path;
  }

 private:
  ScratchDir scratch_;
};

// The two fragments are searched as plain substrings, so they must match spacing, quotes and
// escapes exactly. A nullptr skips that one check; the validator runs for the row either way.
struct XmlCase {
  const char* name;
  // The first option also picks the input's file name: only when it is -xml does the document
  // become in.xml, so -xml has to stand first in its row.
  std::vector<std::string> options;
  const char* input;
  const char* present;  // must be in the output (or null)
  const char* absent;   // must not be in the output (or null)
};

// Each row was not well-formed before: the named part shows how it is now.
const XmlCase XML_CASES[] = {
    {"named reference without a declaring doctype",
     {"--output-xml", "yes"},
     "<p>a&nbsp;b &eacute;</p>",
     "a&#160;b",
     "&nbsp;"},
    {"xlink prefix on an element that declares none",
     {"-asxhtml"},
     "<p><a xlink:href=\"#x\" href=\"#x\">y</a></p>",
     "xmlns:xlink=\"http://www.w3.org/1999/xlink\"",
     nullptr},
    {"a prefix nobody names a namespace for",
     {"--output-xml", "yes"},
     "<p foo:bar=\"1\">x</p>",
     "xmlns:foo=",
     nullptr},
    {"prefix declared only inside, used outside",
     {"-asxhtml"},
     "<p><span v:shape=\"a\">x</span><span xmlns:v=\"urn:v\" v:x=\"b\">y</span></p>",
     "xmlns:v=\"urn:v\"",
     nullptr},
    {"references to control characters",
     {"-asxml"},
     "<p>a&#1;b&#27;c&#x1f;d</p>",
     "<p>abcd</p>",
     "&#1;"},
    {"repeated attribute the dictionary does not know",
     {"-asxhtml"},
     "<p data-x=\"1\" data-x=\"2\">z</p>",
     "<p data-x=\"2\">",
     "data-x=\"1\""},
    {"script text holding the end of its CDATA wrapper",
     {"-asxhtml"},
     "<script type=\"text/javascript\">if (a[b[0]]>c) x();</script><p>t</p>",
     "a[b[0]]]]><![CDATA[>c",
     nullptr},
    {"script with a CDATA section of its own and markup outside it",
     {"-asxhtml"},
     "<script type=\"text/javascript\">if (a < b) f();<![CDATA[ g(1 < 2) ]]></script><p>t</p>",
     "a &lt; b",
     nullptr},
    {"script guarded by a comment around its own CDATA section",
     {"-asxhtml"},
     "<script><!--//--><![CDATA[//><!--\nif (a < b) f();\n//--><!]]></script><p>t</p>",
     "<!--//--><![CDATA[//><!--\nif (a < b) f();",
     "&lt;!--"},
    {"XML declaration with an empty version",
     {"-asxml"},
     "<?xml version=\"\"?>\n<html><head><title>t</title></head><body><p>x</p></body></html>",
     "<?xml version=\"1.0\"",
     "version=\"\""},
    {"XML declaration naming an encoding that does not exist",
     {"-xml"},
     "<?xml version=\"1.0\" encoding=\"utf-9\"?><r>x</r>",
     nullptr,
     "utf-9"},
    {"text and a CDATA section before the root element",
     {"-xml"},
     "stray<![CDATA[raw]]><r>x</r>",
     "<r>\n<![CDATA[raw]]>",
     nullptr},
    {"a second root element", {"-xml"}, "<a>1</a><b>2</b>", "<b>2</b></a>", nullptr},
    {"public identifier without a system identifier",
     {"--output-xml", "yes"},
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n<title>t</title><p>x</p>",
     "\"http://www.w3.org/TR/html4/strict.dtd\"",
     nullptr},
    {"unknown public identifier without a system identifier",
     {"--output-xml", "yes"},
     "<!DOCTYPE HTML PUBLIC \"-//Example//DTD Nothing//EN\">\n<title>t</title><p>x</p>",
     nullptr,
     "-//Example//DTD Nothing//EN"},
    {"malformed internal subset",
     {"-xml"},
     "<!DOCTYPE r [<!ENTITY e ><!ELEMENT r (a,|b)>]><r>x</r>",
     "<!DOCTYPE r>",
     "<!ENTITY"},
    {"well-formed internal subset is kept",
     {"-xml"},
     "<!DOCTYPE r [<!ELEMENT r (#PCDATA|a)*><!ATTLIST r k CDATA #IMPLIED "
     "t (x|y) \"x\"><!ENTITY e \"v\"><!-- c -->]><r>x</r>",
     "<!ATTLIST r k CDATA #IMPLIED t (x|y) \"x\">",
     nullptr},
    {"server-side code and marked sections",
     {"-asxhtml"},
     "<p><% a -- b %> <?php echo 1; ?> <![if !x]>y<![endif]></p>",
     "<!--% a - - b %-->",
     "<%"},
    {"processing instruction named xml in the content",
     {"-xml"},
     "<r><?xml version=\"1.0\"?><?XML x?>t</r>",
     "<r>t</r>",
     "<?XML"},
    {"server-side code in an attribute value",
     {"-asxhtml"},
     "<p><a href=\"<%= u %>\" title=\"<%= t %>\">x</a></p>",
     "title=\"&lt;%= t %&gt;\"",
     nullptr},
};

class XmlOutput : public testing::TestWithParam<XmlCase> {};

// Checks the run itself, then the two fragments, then the output as a whole. The ASSERT lines stop
// a row where the later checks would have nothing useful to look at; the EXPECT lines let one row
// show several mismatches at once.
TEST_P(XmlOutput, IsWellFormed) {
  const XmlCase& c = GetParam();
  Runner runner("xmlout");
  const Printed r = runner.run(c.options, c.input,
                               !c.options.empty() && c.options[0] == "-xml" ? "in.xml" : "in.html");
  // The inputs are broken, so 0, 1 and 2 all count as a completed run. A negative or higher status
  // ends the test before the output is looked at.
  ASSERT_GE(r.status, 0);
  ASSERT_LE(r.status, 2);
  // An empty output would meet the absent check without proving anything.
  ASSERT_FALSE(r.output.empty());
  // In the first row &nbsp; has to come out as &#160;, because XML without a declaring DTD knows
  // just amp, lt, gt, apos and quot by name.
  if (c.present) {
    EXPECT_NE(r.output.find(c.present), std::string::npos) << r.output;
  }
  // In the repeated attribute row data-x="1" must be gone while data-x="2" is there, which shows
  // that the last of the two values is kept.
  if (c.absent) {
    EXPECT_EQ(r.output.find(c.absent), std::string::npos) << r.output;
  }
  // The fragments prove only the named part. The validator reads the full text and so also notices
  // a fault elsewhere in it; it wants a path, hence the extra file.
  VALIDATE_WELL_FORMED(runner.keep("out.xml", r.output).string());
}

// The prefix, the suite and the row name make up the full test name, for example
// Faults/XmlOutput.IsWellFormed/a_second_root_element.
INSTANTIATE_TEST_SUITE_P(Faults, XmlOutput, testing::ValuesIn(XML_CASES),
                         [](const testing::TestParamInfo<XmlCase>& row) {
                           // googletest takes only letters, digits and underscores here and wants
                           // each name to be unique, so rows whose names differ in punctuation
                           // alone would collide.
                           std::string id = row.param.name;
                           // The cast to unsigned char keeps isalnum defined for bytes above 127
                           // on platforms where char is signed.
                           for (char& ch : id)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return id;
                         });

// A plain TEST under the fixture's name: the table rows run as Faults/XmlOutput, so this one forms
// a suite of its own and has no parameter.
TEST(XmlOutput, DroppedControlReferencesAreReported) {
  Runner runner("xmlout");
  const Printed r = runner.run({"-asxml"}, "<p>a&#1;b</p>");
  // The table already shows that the reference disappears from the output. Here the loss must also
  // be announced, with the character's number in decimal, and that text is in messages, not in
  // output.
  EXPECT_NE(r.messages.find("Warning: discarding invalid numeric character reference 1"),
            std::string::npos)
      << r.messages;
}

// A row has no expected text, since the first run's output serves as the expectation for the
// second.
struct PassCase {
  const char* name;
  std::vector<std::string> options;
  const char* input;
};

// Each row changed when the program ran over its own output.
const PassCase PASS_CASES[] = {
    {"space before a tag at a broken line",
     {"--wrap", "68"},
     "<p>x</p><a href=\"<%=u%>\">x</a><!--[if IE]>cond<![endif]--><![ section ]>"
     "<!-- bad -- comment -->"},
    {"line ends around a textarea in a form",
     {},
     "<form action=x><input type=text name=a><select name=s><option>1<option selected>2"
     "</select><textarea>t</textarea><button>b</button><label>l</label></form>"},
    {"textarea after a full line",
     {"--indent", "yes", "--wrap", "12"},
     "<form><select><option>1</select><textarea>\nt</textarea><button>b</button></form>"},
    {"obsolete elements",
     {"-asxhtml"},
     "<ul><li>a</ul><dir><li>d</dir><xmp><b></xmp><listing>l</listing>"},
    {"object moved out of the head", {}, "<object data=x><param name=a value=b>text</object>"},
    {"non-breaking spaces made plain", {"-b"}, "<p>a&nbsp; b&nbsp;&nbsp;c</p>"},
    {"non-breaking spaces made plain at inline edges",
     {"-b"},
     "<p>x <a href=\"da\">&nbsp;da&nbsp;</a> | <a href=\"de\">\u00A0de\u00A0</a><br>\n "
     "<code>&nbsp;&nbsp;&#160; c</code></p><p>&nbsp;</p>"},
    {"doctype of markup replaced by style rules",
     {"-c"},
     "<title>t</title><center>x</center><p align=center>y<font color=red>r</font></p>"},
    {"XHTML doctype of markup replaced by style rules",
     {"-c"},
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"
     "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head>"
     "<body><center><img src=\"a.png\" alt=\"\" /></center></body></html>"},
    {"C1 control characters in UTF-8", {}, "<p>a\u0093q\u0094 \u0085</p>"},
    {"table parts inside preformatted text",
     {},
     "<table><tr><td><pre>x<tfoot><tr><td>y</table><pre>a<tr><td>b</table>"},
    {"space before a line break in an inline element",
     {"--indent", "auto", "--wrap", "20"},
     "<title>x</title>doing<br>\n<code><br>\n<br>\n</code>then change it to<br>"
     "<p><code>a <br></code>b</p>"},
    {"inline frame and noscript inside a link",
     {},
     "<p><a href=\"m\">x<iframe src=\"f.html\"></iframe>y</a> <b>x<iframe src=\"f.html\">"
     "</iframe>y</b></p><p><a href=\"m\">x <noscript><p>none</p></noscript>y</a></p>"},
    {"narrow wrap after a comment",
     {"--wrap", "20"},
     "<p>x\n<!-- c --> <a name=\"constructor_summary\"><!-- --></a>\n<!-- d -->\n\n"
     "<a name=\"method_summary\">y</a></p>"},
    {"noframes in a document without frames",
     {},
     "<title>f</title><noframes><p>a</p><noframes><p>b</p></noframes></noframes>"},
    {"script ended inside another end tag", {}, "<p>x<script>a</x"},
    {"script ended inside its own end tag", {}, "<p>x<script>a</script"},
    {"comment first in the body without its start tag",
     {"--hide-endtags", "yes"},
     "<html><body><!-- c --><p>x</p></body></html>"},
    {"XML element content",
     {"--output-xml", "yes", "--indent", "yes"},
     "<form><input name=a><select name=s><option>1</select><textarea>t</textarea></form>"},
    {"style text in XML output of HTML",
     {"--output-xml", "yes"},
     "<style>p { content: \"<\" }</style><script>if (a < b && c) f();</script><p>x</p>"},
    {"preserved content with a long line",
     {"-xml", "--indent", "yes"},
     "<r><x xml:space=\"preserve\"> a <?pi data?><!-- c --><![CDATA[ <raw> ]]> b "
     "and a line long enough to want a break somewhere </x></r>"},
    {"server code in XML output",
     {"-xml"},
     "<r><%= asp %> <?php echo 1; ?> <# jste #><a href=\"<%=u%>\">x</a><![ s ]></r>"},
    {"line ends after a br in preformatted text", {}, "<pre>a<br>\n\n\n  b<br>c</pre>"},
    {"an element with content written as an empty-element tag",
     {},
     "<h3><a name=\"x\"/>Title ()</h3><p><b/>bold?</p><table><tr><td>a</td><td/></tr></table>"},
    {"a long empty-element link before a style in the head",
     {"--wrap", "68"},
     "<!DOCTYPE html><html><head><title></title><link rel=\"canonical\" href=\"https://"
     "docs.example.org/reference/library/distutils/_setuptools_disclaimer.html\" />"
     "<style>p{}</style></head><body><p>x</p></body></html>"},
    {"narrow wrap before a CDATA section",
     {"--indent", "yes", "--wrap", "12"},
     "<body>\n    t&amp;e;\n<![CDATA[ <raw> ]]>\n</body>"},
};

class SecondPass : public testing::TestWithParam<PassCase> {};

TEST_P(SecondPass, GivesTheSameBytes) {
  const PassCase& c = GetParam();
  Runner runner("pass");
  // Decided once for both passes, so that the second input has the same file extension as the
  // first.
  const bool xml = !c.options.empty() && c.options[0] == "-xml";
  const Printed first = runner.run(c.options, c.input, xml ? "in.xml" : "in.html");
  // Two empty outputs would compare equal, so an empty first result has to stop the test.
  ASSERT_FALSE(first.output.empty());
  // The same options are used again. Storing the text under a new name keeps the second run's
  // files from replacing the first run's.
  const Printed second =
      runner.runFile(c.options, runner.keep(xml ? "again.xml" : "again.html", first.output));
  // Whole strings are compared, so one added blank or moved line end is enough to fail.
  EXPECT_EQ(second.output, first.output);
}

// The prefix Faults is used again without a clash, because the suite name is part of the full test
// name.
INSTANTIATE_TEST_SUITE_P(Faults, SecondPass, testing::ValuesIn(PASS_CASES),
                         [](const testing::TestParamInfo<PassCase>& row) {
                           std::string id = row.param.name;
                           for (char& ch : id)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return id;
                         });

TEST(WhiteSpaceThatMatters, TextareaValueIsPrintedExactly) {
  Runner runner("space");
  const Printed r =
      runner.run({}, "<form><p><textarea name=t>  two\n lines </textarea></p></form>");
  // The line break after the start tag is added by the printer. HTML parsers drop one newline
  // directly after a textarea start tag, so the value still begins with its two blanks.
  EXPECT_NE(r.output.find("<textarea name=\"t\">\n  two\n lines </textarea>"), std::string::npos)
      << r.output;
}

// With --indent yes in force, xml:space="preserve" must keep added breaks and blanks out of x and
// also out of the nested y, which inherits the setting without an attribute of its own.
TEST(WhiteSpaceThatMatters, PreservedXmlContentKeepsItsBytes) {
  Runner runner("space");
  const Printed r = runner.run({"-xml", "--indent", "yes"},
                               "<r><x xml:space=\"preserve\">  a\n<y> b </y>\n</x></r>", "in.xml");
  EXPECT_NE(r.output.find("<x xml:space=\"preserve\">  a\n<y> b </y>\n</x>"), std::string::npos)
      << r.output;
}

TEST(WhiteSpaceThatMatters, ScriptIsNeverWrappedInXmlOutput) {
  Runner runner("space");
  // More than twice as long as the 30 columns set below. A break inside the quoted string would
  // turn it into a JavaScript syntax error.
  const std::string line =
      "var message = \"a string long enough to pass the wrap column twice over\" + more;";
  const Printed r = runner.run({"--output-xml", "yes", "--wrap", "30"},
                               "<script>" + line +
                                   "</script><style>p { margin: 0 0 0 0; "
                                   "padding: 0 0 0 0; border: none }</style><p>x</p>");
  EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
  // This rule is also wider than 30 columns and must stay on one line, so style content is held to
  // the same demand as script content.
  EXPECT_NE(r.output.find("p { margin: 0 0 0 0; padding: 0 0 0 0; border: none }"),
            std::string::npos)
      << r.output;
}

}  // namespace
