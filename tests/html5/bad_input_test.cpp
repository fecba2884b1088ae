// Hostile current-HTML input: many custom names, very deep foreign and
// template nesting, unclosed kept content. Nothing crashes and nothing of
// the content is lost; the time such inputs take is shown by html5_bench.

#include <gtest/gtest.h>

#include <string>

#include "html5_support.h"

namespace {

using html5_test::countOf;
using html5_test::run;

const std::string HEAD = "<!DOCTYPE html><html><head><title>t</title></head><body>";

TEST(BadInput, ThousandsOfDistinctCustomElementsAreAllKept) {
  constexpr int count = 20000;
  std::string body = "<p>";
  for (int i = 0; i < count; ++i)
    body += "<x-e" + std::to_string(i) + ">" + "t</x-e" + std::to_string(i) + ">";
  html5_test::Result r = run(HEAD + body + "</p></body></html>");
  EXPECT_EQ(countOf(r.output, "<x-e"), size_t(count));
  EXPECT_EQ(countOf(r.output, "</x-e"), size_t(count));
  EXPECT_EQ(r.messages.find("not recognized"), std::string::npos);
}

TEST(BadInput, DeeplyNestedSvgAndTemplateAreKeptWhole) {
  constexpr int depth = 100000;
  for (const char* name : {"svg", "template"}) {
    SCOPED_TRACE(name);
    std::string open = std::string("<") + name + ">";
    std::string close = std::string("</") + name + ">";
    std::string body;
    for (int i = 0; i < depth; ++i) body += open;
    body += "core";
    for (int i = 0; i < depth; ++i) body += close;
    html5_test::Result r = run(HEAD + "<div>" + body + "</div><p>after</p></body></html>");
    EXPECT_EQ(countOf(r.output, open), size_t(depth));
    EXPECT_EQ(countOf(r.output, close), size_t(depth));
    EXPECT_NE(r.output.find("core"), std::string::npos);
    EXPECT_NE(r.output.find("<p>after</p>"), std::string::npos);
  }
}

TEST(BadInput, UnclosedKeptContentRunsToTheEndAndIsClosed) {
  struct Case {
    const char* body;
    const char* kept;     // must be in the output
    const char* closing;  // printed at the end
  } cases[] = {
      {"<template><p>one<p>two", "<p>one<p>two", "</template>"},
      {"<p><svg><g><path d=\"M0 0\">", "<g><path d=\"M0 0\"></path></g>", "</svg>"},
      {"<math><mi>x", "<mi>x</mi>", "</math>"},
      {"<svg><svg><svg>deep", "<svg><svg>deep</svg></svg>", "</svg>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    html5_test::Result r = run(HEAD + c.body);
    EXPECT_NE(r.output.find(c.kept), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.closing), std::string::npos) << r.output;
    EXPECT_NE(r.messages.find("missing </"), std::string::npos) << r.messages;
    // Also as XHTML, where the kept content must balance.
    html5_test::Result x = run(HEAD + c.body, {{"output-xhtml", "yes"}});
    EXPECT_NE(x.output.find("</html>"), std::string::npos);
  }
}

TEST(BadInput, OddDataNamesAndSelfClosingNestedRootsNeverEscapeTheirElement) {
  // A self-closed svg inside an svg opens nothing; the outer end tag ends it.
  html5_test::Result r = run(HEAD + "<p><svg><svg/><g/></svg>after</p></body></html>");
  EXPECT_NE(r.output.find("<svg>\n<svg/><g/>\n</svg>after</p>"), std::string::npos) << r.output;
  // Attribute names that merely start like data attributes.
  html5_test::Result d =
      run(HEAD + "<p data-=\"1\" data--=\"2\" data-\xf0\x9f\x98\x80=\"3\" DATA-X=\"4\">x</p>");
  EXPECT_NE(d.output.find("data--=\"2\""), std::string::npos) << d.output;
  EXPECT_NE(d.output.find("data-x=\"4\""), std::string::npos) << d.output;
}

}  // namespace
