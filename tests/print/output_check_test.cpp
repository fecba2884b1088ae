// Real output checks on valid documents: what the program writes under its
// default options validates against the DTD its doctype names, its XHTML
// output is well-formed XML, and running it again on its own output changes
// nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/run_support.h"
#include "support/validate.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program over a fixed set of documents and judges the files it writes. Each INPUTS
// entry becomes one instance of every ValidInput test, and its xhtml flag picks the validator for
// the default output. The tests go through print, which adds the quiet flag and the input path to
// the options, sends standard output to a named file in the fixture's scratch folder and returns
// that path. The second-run test passes the first run's file back in as the input and compares the
// two results byte for byte.
struct Input {
  const char* file;
  bool xhtml;  // validated as XHTML rather than SGML
};

const Input INPUTS[] = {
    {"strict.html", false}, {"transitional.html", false}, {"xhtml-strict.html", true},
    {"tables.html", false}, {"lists-forms.html", false},  {"pre-entities.html", true},
};

fs::path validDir() {
  return fs::path(VEMO_TEST_DIR) / "valid";
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so
// xhtml-strict.html becomes xhtml_strict_html. Names must also be unique: two files differing only
// in hyphens and dots would collide.
std::string nameOf(const testing::TestParamInfo<Input>& info) {
  std::string id = info.param.file;
  for (char& c : id)
    if (c == '-' || c == '.') c = '_';
  return id;
}

class ValidInput : public testing::TestWithParam<Input> {
 protected:
  // Prints the input under the given options into the scratch folder.
  fs::path print(const std::vector<std::string>& options, const std::string& outName,
                 const fs::path& input) {
    std::vector<std::string> args = options;
    args.push_back("-q");
    args.push_back(input.string());
    const fs::path out = scratch_ / outName;
    const int status = runVemo(args, out);
    // Statuses 0 and 1 pass, 2 and above count as errors, and the -1 of an abnormal exit fails
    // here. These checks don't stop the test, so the path is returned either way.
    EXPECT_GE(status, 0);
    EXPECT_LT(status, 2) << "errors in " << input;
    return out;
  }
  fs::path input() const { return validDir() / GetParam().file; }

  ScratchDir scratch_{"outcheck"};
};

TEST_P(ValidInput, DefaultOutputValidates) {
  const fs::path out = print({}, "default.html", input());
  ASSERT_FALSE(readWholeFile(out).empty());
  if (GetParam().xhtml)
    VALIDATE_XHTML(out.string());
  else
    VALIDATE_HTML(out.string());
}

TEST_P(ValidInput, XhtmlOutputIsWellFormed) {
  const fs::path out = print({"-asxhtml"}, "xhtml.html", input());
  ASSERT_FALSE(readWholeFile(out).empty());
  VALIDATE_WELL_FORMED(out.string());
}

TEST_P(ValidInput, SecondRunChangesNothing) {
  const std::vector<std::vector<std::string>> optionSets = {
      {},
      {"--indent", "auto"},
      {"--indent", "yes", "--indent-spaces", "4"},
      {"--wrap", "30", "--wrap-attributes", "yes"},
      {"-asxhtml"},
      {"-asxhtml", "--indent", "auto"},
      {"--uppercase-tags", "yes", "--vertical-space", "yes"},
      {"--indent", "yes", "--indent-attributes", "yes", "--wrap", "40"},
      {"--wrap", "20", "--break-before-br", "yes"},
      {"--wrap", "0"},
      {"-utf8", "--punctuation-wrap", "yes"},
      {"-latin1", "--numeric-entities", "yes", "--quote-marks", "yes"},
      {"-asxhtml", "--wrap", "25", "--wrap-script-literals", "yes"},
      {"-clean"},
  };
  int serial = 0;
  for (const std::vector<std::string>& options : optionSets) {
    std::string label;
    for (const std::string& o : options) label += o + " ";
    // Gives each option set its own pair of files: the third set writes first3.html and
    // second3.html.
    const std::string tag = std::to_string(++serial);
    const fs::path first = print(options, "first" + tag + ".html", input());
    const fs::path second = print(options, "second" + tag + ".html", first);
    EXPECT_EQ(readWholeFile(second), readWholeFile(first)) << "options: " << label;
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, ValidInput, testing::ValuesIn(INPUTS), nameOf);

}  // namespace
