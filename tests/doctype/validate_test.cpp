// HTML 4.01 Strict, Transitional and Frameset documents written out again
// must validate against the DTD their new doctype names: as HTML, as XHTML
// after -asxhtml, and as HTML again after that XHTML is converted back with
// -ashtml.

#include <gtest/gtest.h>

#include "doctype/validate_util.h"

namespace {

using namespace doctype_test;

struct ValidationCase {
  const char* input;  // in cases/
  const char* htmlPublicId;
  const char* xhtmlPublicId;
};

const ValidationCase kCases[] = {
    {"valid-strict.html", "-//W3C//DTD HTML 4.01//EN", "-//W3C//DTD XHTML 1.0 Strict//EN"},
    {"valid-transitional.html", "-//W3C//DTD HTML 4.01 Transitional//EN",
     "-//W3C//DTD XHTML 1.0 Transitional//EN"},
    {"valid-frameset.html", "-//W3C//DTD HTML 4.01 Frameset//EN",
     "-//W3C//DTD XHTML 1.0 Frameset//EN"},
};

void PrintTo(const ValidationCase& c, std::ostream* os) {
  *os << c.input;
}

class ConvertedOutput : public testing::TestWithParam<ValidationCase> {
 protected:
  // Writes `input` with the switches; the output must be there (no errors).
  fs::path convert(const fs::path& input, std::vector<std::string> args, const char* outName) {
    args.insert(args.begin(), {"--newline", "LF", "-q"});
    args.push_back(input.string());
    const fs::path out = work.path() / outName;
    int status = runVemo(args, out);
    EXPECT_TRUE(status == 0 || status == 1) << "exit status " << status;
    EXPECT_FALSE(readFile(out).empty()) << "nothing written for " << input;
    return out;
  }

  static void expectDoctype(const fs::path& file, const char* publicId) {
    std::string text = readFile(file);
    EXPECT_EQ(text.rfind("<!DOCTYPE ", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find(std::string(" PUBLIC \"") + publicId + "\""), std::string::npos)
        << text.substr(0, 200);
  }

  static void expectValid(const Validation& result, const fs::path& file) {
    if (!result.available) GTEST_SKIP() << "cannot validate: " << result.messages;
    EXPECT_TRUE(result.valid) << result.messages << "--- " << file.filename() << ":\n"
                              << readFile(file);
  }

  WorkDir work{"valid"};
};

TEST_P(ConvertedOutput, HtmlOutputIsValidHtml) {
  const ValidationCase& c = GetParam();
  fs::path out = convert(casesDir() / c.input, {}, "out.html");
  expectDoctype(out, c.htmlPublicId);
  expectValid(validateHtml(out), out);
}

TEST_P(ConvertedOutput, XhtmlOutputIsValidXhtml) {
  const ValidationCase& c = GetParam();
  fs::path out = convert(casesDir() / c.input, {"-asxhtml"}, "out.xhtml");
  expectDoctype(out, c.xhtmlPublicId);
  expectValid(validateXhtml(out), out);
}

TEST_P(ConvertedOutput, XhtmlConvertedBackIsValidHtml) {
  const ValidationCase& c = GetParam();
  fs::path xhtml = convert(casesDir() / c.input, {"-asxhtml"}, "out.xhtml");
  fs::path html = convert(xhtml, {"-ashtml"}, "back.html");
  expectDoctype(html, c.htmlPublicId);
  expectValid(validateHtml(html), html);
}

INSTANTIATE_TEST_SUITE_P(Html401, ConvertedOutput, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ValidationCase>& row) {
                           std::string id = row.param.input;
                           id = id.substr(6, id.find('.') - 6);  // after "valid-"
                           return id;
                         });

// The validators themselves must tell a broken document from a good one, or
// the checks above would prove nothing.
TEST(Validators, RejectInvalidDocuments) {
  WorkDir work("broken");
  const fs::path html = work.path() / "broken.html";
  writeFile(html,
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n"
            "<html><head><title>t</title></head><body><p><center>x</center></p></body></html>\n");
  Validation sgml = validateHtml(html);
  const fs::path xhtml = work.path() / "broken.xhtml";
  writeFile(xhtml,
            "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
            "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
            "<html><head><title>t</title></head><body><p>x</p></body></html>\n");
  Validation xml = validateXhtml(xhtml);  // valid, but no xmlns of its own
  if (!sgml.available || !xml.available)
    GTEST_SKIP() << "cannot validate: " << sgml.messages << xml.messages;
  EXPECT_FALSE(sgml.valid) << sgml.messages;
  EXPECT_FALSE(xml.valid) << xml.messages;
}

}  // namespace
