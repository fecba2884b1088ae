// Which version a document is taken for, and the doctype it leaves with.

#include <gtest/gtest.h>

#include <string>

#include "html5_support.h"

namespace {

using html5_test::firstLine;
using html5_test::run;

// Checks which HTML version is reported for a document and which doctype the output starts with.
// Each test builds its input with page, with or without a doctype, then reads the version from the
// messages through looksLike and the doctype from the first output line. The two are compared
// separately because they can differ: a center element under the current doctype is reported as
// HTML 3.2, yet the doctype stays. The later tests set the doctype option, which can overrule what
// the content suggests.
std::string page(const std::string& body, const std::string& doctype = "") {
  return doctype + "<html><head><title>t</title></head><body>" + body + "</body></html>";
}

// Returns what follows the key up to the end of that line, from the first such message. Without
// one the result is empty, which fails against any version named in the tables.
std::string looksLike(const std::string& messages) {
  const std::string key = "Document content looks like ";
  size_t at = messages.find(key);
  if (at == std::string::npos) return "";
  // The key is 28 characters long, so with the key at 0 and the line end at 33 the length is 33 -
  // 0 - 28 = 5, enough for "HTML5".
  return messages.substr(at + key.size(), messages.find('\n', at) - at - key.size());
}

// Matched against the whole first line, so case and spacing count. This one and H401 also serve as
// input doctypes.
constexpr const char* HTML5 = "<!DOCTYPE html>";
constexpr const char* H32 = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 3.2//EN\">";
constexpr const char* H401 = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">";

// A plain p is taken for HTML 3.2, a class or an abbr lifts it to HTML 4.01 Strict, and a single
// hidden attribute is enough for HTML5.
TEST(Inference, OlderContentKeepsItsVersionAndOneFeatureOfCurrentHtmlMakesItCurrent) {
  struct Case {
    const char* body;
    const char* version;
    const char* doctype;
  } cases[] = {
      // Content of the classic versions is taken as before.
      {"<p>x</p>", "HTML 3.2", H32},
      {"<p>&eacute; &amp;</p>", "HTML 3.2", H32},
      {"<p><font color=\"red\">x</font></p>", "HTML 3.2", H32},
      {"<p class=\"c\" id=\"i\" lang=\"en\" title=\"t\" dir=\"ltr\">x</p>", "HTML 4.01 Strict",
       H401},
      {"<p><abbr title=\"a\">x</abbr></p>", "HTML 4.01 Strict", H401},
      // One element or attribute of current HTML is enough.
      {"<section><p>x</p></section>", "HTML5", HTML5},
      {"<p><mark>x</mark></p>", "HTML5", HTML5},
      {"<div data-x=\"1\">x</div>", "HTML5", HTML5},
      {"<div role=\"main\" aria-label=\"m\">x</div>", "HTML5", HTML5},
      {"<p hidden>x</p>", "HTML5", HTML5},
      {"<form action=\"a\"><p><input type=\"email\" name=\"e\"></p></form>", "HTML5", HTML5},
      {"<p><img src=\"a.png\" alt=\"\" srcset=\"a.png 2x\" loading=\"lazy\"></p>", "HTML5", HTML5},
      {"<p><a href=\"a.zip\" download>x</a></p>", "HTML5", HTML5},
      {"<p>&eacute;</p><nav>x</nav>", "HTML5", HTML5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // No doctype is passed, so the content alone decides.
    html5_test::Result r = run(page(c.body));
    EXPECT_EQ(looksLike(r.messages), c.version);
    EXPECT_EQ(firstLine(r.output), c.doctype);
  }
}

// The keyword is printed in upper case but the name keeps its own: "doctype HTML" comes out as
// "DOCTYPE HTML".
TEST(Inference, DeclaredDoctypeOfCurrentHtmlIsRecognisedAndKept) {
  struct Case {
    const char* doctype;
    const char* body;
    const char* version;
    // Null leaves the first line unchecked; the version is still compared.
    const char* out;
  } cases[] = {
      {"<!DOCTYPE html>", "<p>x</p>", "HTML5", HTML5},
      {"<!doctype HTML>", "<p>x</p>", "HTML5", "<!DOCTYPE HTML>"},
      {"<!DOCTYPE html SYSTEM \"about:legacy-compat\">", "<p>x</p>", "HTML5",
       "<!DOCTYPE html SYSTEM \"about:legacy-compat\">"},
      // Obsolete markup does not turn a current document into an older one.
      {"<!DOCTYPE html>", "<section><p><a name=\"n\">x</a></p></section>", "HTML5", HTML5},
      {"<!DOCTYPE html>", "<center>x</center>", "HTML 3.2", HTML5},
      // A system identifier of another kind is not current HTML's.
      {"<!DOCTYPE html SYSTEM \"x.dtd\">", "<p>x</p>", "HTML 3.2", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.doctype) + c.body);
    html5_test::Result r = run(page(c.body, c.doctype));
    EXPECT_EQ(looksLike(r.messages), c.version);
    if (c.out) {
      EXPECT_EQ(firstLine(r.output), c.out);
    }
    EXPECT_EQ(r.messages.find("missing <!DOCTYPE>"), std::string::npos);
  }
}

// A declared 4.01 doctype gives way to an article element. Only the strict mode, tested below,
// writes that doctype over current content.
TEST(Inference, HtmlFourDoctypeWithCurrentContentBecomesCurrent) {
  html5_test::Result r = run(page("<article><p>x</p></article>", H401));
  EXPECT_EQ(firstLine(r.output), HTML5);
  EXPECT_EQ(looksLike(r.messages), "HTML5");
}

TEST(DoctypeModes, EachModeWithCurrentAndOlderContent) {
  const std::string current = page("<section><p>x</p></section>");
  const std::string older = page("<p>x</p>");
  const std::string declared = page("<p>x</p>", HTML5);
  struct Case {
    const char* label;
    // Points at one of the three strings above, which several rows share and which must outlive
    // the table.
    const std::string* input;
    const char* mode;
    const char* xhtml;
    // The older XHTML doctypes run over more than one line, so their expected text stops after the
    // public identifier, without a closing bracket.
    const char* doctype;  // first line of the output
  } cases[] = {
      {"auto, current", &current, "auto", "no", HTML5},
      {"auto, older", &older, "auto", "no", H32},
      {"auto, declared current", &declared, "auto", "no", HTML5},
      {"omit, current", &current, "omit", "no", "<html>"},
      // strict and transitional name their DTDs; that is what was asked for.
      {"strict, current", &current, "strict", "no", H401},
      {"transitional, current", &current, "transitional", "no",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"},
      {"user without a string keeps the input's", &declared, "user", "no", HTML5},
      {"auto XHTML, current", &current, "auto", "yes", HTML5},
      {"auto XHTML, declared current", &declared, "auto", "yes", HTML5},
      {"auto XHTML, older", &older, "auto", "yes",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\""},
      {"strict XHTML, current", &current, "strict", "yes",
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Both options are set for every row, so no row leans on a default.
    html5_test::Result r = run(*c.input, {{"doctype", c.mode}, {"output-xhtml", c.xhtml}});
    EXPECT_EQ(firstLine(r.output), c.doctype);
    // Turned into strings so that text is compared, not addresses. Just the two rows with current
    // content or doctype in auto XHTML mode get here, and their html tag must carry the namespace
    // and nothing else.
    if (std::string(c.xhtml) == "yes" && std::string(c.doctype) == HTML5) {
      EXPECT_NE(r.output.find("<html xmlns=\"http://www.w3.org/1999/xhtml\">"), std::string::npos);
    }
  }
}

// The inner quotes are part of the option value and mark it as an identifier instead of a mode
// name. It wins over both the declared doctype and the section element.
TEST(DoctypeModes, UserDoctypeStringReplacesCurrentHtmlDoctype) {
  html5_test::Result r =
      run(page("<section>x</section>", HTML5), {{"doctype", "\"-//W3C//DTD HTML 4.01//EN\""}});
  EXPECT_EQ(firstLine(r.output), H401);
}

}  // namespace
