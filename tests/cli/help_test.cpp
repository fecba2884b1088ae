// The help printers live with the command-line program rather than the
// engine library, so the test builds them in.
#include "cli/help.cpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "engine/vemo.h"

using namespace vemo::engine;

namespace {

// Splits on line breaks and drops them. A final break adds no extra entry: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Builds one full table row. Each column is padded and also cut to its width, so a row is 27 + 1 +
// 9 + 2 + 40 = 79 characters plus the line break. Searching for it therefore pins the whole value
// and its padding, not just its beginning.
std::string row3(const char* name, const char* type, const char* value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%-27.27s %-9.9s  %-40.40s\n", name, type, value);
  return buffer;
}

// Like row3, but the mark takes the second of the two blanks before the value. With an empty mark
// that place is a blank, so the value starts at offset 39 in both layouts. The value column is 39
// wide here, which makes the row one character shorter than a row3 row.
std::string currentRow(const char* name, const char* type, const char* mark, const char* value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%-27.27s %-9.9s %-1.1s%-39.39s\n", name, type, mark, value);
  return buffer;
}

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Each test gets its own document, created with the fixture and released with it, so options set
// in one test do not reach another.
struct Listing : ::testing::Test {
  Document* doc = createDocument();
  ~Listing() override { releaseDocument(doc); }

  template <typename Print>
  std::string capture(Print print) {
    ::testing::internal::CaptureStdout();
    print();
    // stdout is buffered, so what print wrote is pushed out before the captured text is read back.
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
};

// wrapPiece copies the first piece into the buffer and returns where the next one starts, or null
// at the end. For "ab cd efgh" and width 7 the last usable space is at offset 5, so the piece is
// "ab cd" and the rest starts at offset 6; the space itself is dropped. In " abcdefg" a cut at
// offset 0 would give an empty piece, so five characters are taken instead.
TEST(WrapPiece, Cuts) {
  struct Case {
    const char* text;
    int width;
    const char* piece;
    const char* rest;  // null: nothing left
  } cases[] = {
      {nullptr, 5, "", nullptr},
      {"", 5, "", nullptr},
      {"abc", 5, "abc", nullptr},
      {"abcde", 5, "abcde", nullptr},
      {"hello world", 5, "hello", "world"},  // space just past the width
      {"ab cdefgh", 5, "ab", "cdefgh"},
      {"ab cd efgh", 7, "ab cd", "efgh"},  // the last space within reach
      {"abcdefgh", 5, "abcde", "fgh"},     // no space: a hard cut
      {" abcdefg", 5, " abcd", "efg"},     // a space at 0 does not count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char piece[16];
    const char* rest = wrapPiece(c.text, c.width, piece);
    EXPECT_STREQ(piece, c.piece) << (c.text ? c.text : "(none)");
    // The end is checked as a null pointer, so returning an empty string there fails.
    if (c.rest)
      EXPECT_STREQ(rest, c.rest) << c.text;
    else
      EXPECT_EQ(rest, nullptr) << (c.text ? c.text : "(none)");
  }
}

TEST_F(Listing, HelpListsTheSwitchesByCategory) {
  std::string out = capture([&] { printHelp(doc, "vemo"); });
  // Searching backwards from position 0 can only match at the very start, so a result of 0 means
  // "begins with". The other tests use the same idiom.
  EXPECT_EQ(out.rfind("vemo [option...] [file...] [option...] [file...]\n"
                      "Utility to clean up and pretty print HTML/XHTML/XML\n",
                      0),
            0u);
  // The platform name and the date are part of the expected text, so a change to either in the
  // program has to be made here as well.
  EXPECT_NE(out.find("\n\nOptions for HTML Vemo for Windows released on 3 February 2006:\n\n"),
            std::string::npos);
  size_t file = out.find("File manipulation\n-----------------\n");
  size_t process = out.find("Processing directives\n---------------------\n");
  size_t charset = out.find("Character encodings\n-------------------\n");
  size_t misc = out.find("Miscellaneous\n-------------\n");
  // Only the last heading needs its own check. A missing one gives npos, the largest size_t, and
  // for the other three that already fails one of the "less than" checks below.
  ASSERT_NE(misc, std::string::npos);
  EXPECT_LT(file, process);
  EXPECT_LT(process, charset);
  EXPECT_LT(charset, misc);

  char line[128];
  // A switch row is a blank, 19 characters of names, a blank and 58 of description, 79 in all. The
  // wrapping test below cuts its lines at these same offsets.
  std::snprintf(line, sizeof line, " %-19.19s %-58.58s\n", "-output <file>, -o",
                "write output to the specified <file>");
  size_t output = out.find(line);
  EXPECT_GT(output, file);
  EXPECT_LT(output, process);
  std::snprintf(line, sizeof line, " %-19.19s %-58.58s\n", "-help, -h, -?",
                "list the command line options");
  EXPECT_GT(out.find(line), misc);

  const std::string end =
      "Use --blah blarg for any configuration option \"blah\" with argument \"blarg\"\n\n"
      "Input/Output default to stdin/stdout respectively\n"
      "Single letter options apart from -f may be combined\n"
      "as in:  vemo -f errs.txt -imu foo.html\n"
      "For further info on HTML see ";
  // The closing text is matched after a blank line and only as far as "see "; what follows is left
  // open, except that the output must end with an empty line.
  EXPECT_NE(out.find("\n\n" + end), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2), "\n\n");
}

// Collects the rows of one switch, glues each column back together and compares it with the
// unwrapped text. The 27 characters of names need two rows and the 158 of description at least
// three, so the later rows have an empty name column.
TEST_F(Listing, HelpWrapsLongColumnsIndependently) {
  std::vector<std::string> lines = linesOf(capture([&] { printHelp(doc, "vemo"); }));
  size_t first = 0;
  while (first < lines.size() && lines[first].rfind(" -wrap <column>", 0) != 0) ++first;
  // Fatal on purpose, because lines[first] is read further down.
  ASSERT_LT(first, lines.size());
  // Both columns wrap at a space; the row ends when the longer one does.
  std::string names, description;
  size_t i = first;
  for (; i < lines.size() && lines[i].size() == 1 + 19 + 1 + 58; ++i) {
    // The next switch's row is just as wide, so the width alone would not end the loop; the name
    // of the switch that follows does.
    if (i > first && lines[i].substr(1, 19) != std::string(19, ' ') &&
        lines[i].rfind(" -upper", 0) == 0)
      break;
    std::string left = trimRight(lines[i].substr(1, 19));
    std::string right = trimRight(lines[i].substr(21));
    // The single blank put between pieces replaces the one dropped at the cut. This restores the
    // text only because every cut here falls on a space; a hard cut would gain a blank.
    if (!left.empty()) names += (names.empty() ? "" : " ") + left;
    if (!right.empty()) description += (description.empty() ? "" : " ") + right;
  }
  EXPECT_GE(i - first, 3u);
  // The full text is "-wrap <column>, -w <column>". Offset 18 is a space within reach of the
  // 19-wide column, so the first row keeps 18 characters and "<column>" moves to the second.
  EXPECT_EQ(trimRight(lines[first].substr(1, 19)), "-wrap <column>, -w");
  EXPECT_EQ(names, "-wrap <column>, -w <column>");
  EXPECT_EQ(description,
            "wrap text at the specified <column>. 0 is assumed if <column> is missing. When "
            "this option is omitted, the default of the configuration option \"wrap\" applies.");
  EXPECT_EQ(lines[i].rfind(" -upper, -u", 0), 0u);
}

TEST_F(Listing, SwitchesInXml) {
  std::string out = capture([&] { printSwitchesXml(doc, "vemo"); });
  // The first two entries cover both forms of eqconfig: filled when a configuration option matches
  // the switch, an empty element when none does. Each spelling of a switch has its own name
  // element and repeats the argument, with angle brackets escaped.
  EXPECT_EQ(out.rfind(" <option class=\"file-manip\">\n"
                      "  <name>-output &lt;file&gt;</name>\n"
                      "  <name>-o &lt;file&gt;</name>\n"
                      "  <description>write output to the specified &lt;file&gt;</description>\n"
                      "  <eqconfig>output-file: &lt;file&gt;</eqconfig>\n"
                      " </option>\n"
                      " <option class=\"file-manip\">\n"
                      "  <name>-config &lt;file&gt;</name>\n"
                      "  <description>set configuration options from the specified "
                      "&lt;file&gt;</description>\n"
                      "  <eqconfig />\n"
                      " </option>\n",
                      0),
            0u);
  EXPECT_NE(out.find("configuration option &quot;wrap&quot; applies."), std::string::npos);
  EXPECT_NE(out.find(" <option class=\"misc\">\n"
                     "  <name>-help</name>\n  <name>-h</name>\n  <name>-?</name>\n"),
            std::string::npos);
  EXPECT_NE(out.find("<name>-bare</name>\n  <name>-b</name>\n  <description>strip out smart "
                     "quotes and em dashes, etc.</description>"),
            std::string::npos);
  const std::string last =
      "  <description>list the current configuration settings</description>\n"
      "  <eqconfig />\n </option>\n";
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
  size_t rows = 0;
  for (size_t at = out.find(" <option class="); at != std::string::npos;
       at = out.find(" <option class=", at + 1))
    ++rows;
  // An exact count, so adding or removing a switch means changing this number.
  EXPECT_EQ(rows, 38u);
  EXPECT_EQ(out.find('\r'), std::string::npos);
}

TEST_F(Listing, ConfigHelpTable) {
  std::string out = capture([&] { printConfigHelp(doc, "vemo"); });
  EXPECT_EQ(out.rfind("\nHTML Vemo Configuration Settings\n\nWithin a file, use the form:\n\n"
                      "wrap: 72\nindent: no\n\nWhen specified on the command line, use the "
                      "form:\n\n--wrap 72 --indent no\n\n" +
                          row3("Name", "Type", "Allowable values") + row3(EQUALS, EQUALS, EQUALS),
                      0),
            0u);
  // The same type can show different values: wrap spells out what 0 means, while tab-size has the
  // plain integer list.
  EXPECT_NE(out.find(row3("wrap", "Integer", "0 (no wrapping), 1, 2, ...")), std::string::npos);
  EXPECT_NE(out.find(row3("tab-size", "Integer", "0, 1, 2, ...")), std::string::npos);
  EXPECT_NE(out.find(row3("indent", "AutoBool", "auto, y/n, yes/no, t/f, true/false, 1/0")),
            std::string::npos);
  EXPECT_NE(out.find(row3("quiet", "Boolean", "y/n, yes/no, t/f, true/false, 1/0")),
            std::string::npos);
  EXPECT_NE(out.find(row3("alt-text", "String", "-")), std::string::npos);
  EXPECT_NE(out.find(row3("new-pre-tags", "Tag names", "tagX, tagY, ...")), std::string::npos);
  EXPECT_NE(out.find(row3("repeated-attributes", "enum", "keep-first, keep-last")),
            std::string::npos);
  // A long pick list continues under an empty name and type.
  EXPECT_NE(out.find(row3("char-encoding", "Encoding", "raw, ascii, latin0, latin1, utf8,") +
                     row3("", "", "iso2022, mac, win1252, ibm858, utf16le,") +
                     row3("", "", "utf16be, utf16, big5, shiftjis")),
            std::string::npos);
  EXPECT_EQ(out.find("doctype-mode"), std::string::npos);  // read-only
  // Sorted by name.
  EXPECT_LT(out.find("\naccessibility-check "), out.find("\nadd-xml-decl "));
  // The line break in front and the blank behind pin a whole name, so "\nwrap " cannot match the
  // wrap-asp row.
  EXPECT_LT(out.find("\nwrap "), out.find("\nwrap-asp "));
  EXPECT_LT(out.find("\nvemo-mark "), out.find("\nvertical-space "));
}

TEST_F(Listing, ConfigXml) {
  ::testing::internal::CaptureStderr();
  // capture redirects stdout only. The stderr capture is opened before it and read after it, so a
  // message printed during the listing is caught and fails the test.
  std::string out = capture([&] { printConfigXml(doc, "vemo"); });
  std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors, "");
  EXPECT_EQ(out.find("doctype-mode"), std::string::npos);
  // The first entry is indent-spaces, so unlike the table this listing is not sorted by name.
  EXPECT_EQ(out.rfind(" <option class=\"print\">\n  <name>indent-spaces</name>\n"
                      "  <type>Integer</type>\n  <default>2</default>\n"
                      "  <example>0, 1, 2, ...</example>\n  <description>",
                      0),
            0u);
  // An option with no default and no example gets empty elements, where the table prints "-".
  EXPECT_NE(out.find("  <name>alt-text</name>\n  <type>String</type>\n  <default />\n"
                     "  <example />\n"),
            std::string::npos);
  EXPECT_NE(out.find("  <name>char-encoding</name>\n  <type>Encoding</type>\n"
                     "  <default>ascii</default>\n  <example>raw, ascii, latin0, latin1, utf8, "
                     "iso2022, mac, win1252, ibm858, utf16le, utf16be, utf16, big5, "
                     "shiftjis</example>\n"),
            std::string::npos);
  // The default is described instead of given as a value, and its em tags are real markup, not
  // escaped text.
  EXPECT_NE(out.find("  <name>newline</name>\n  <type>enum</type>\n"
                     "  <default><em>Platform dependent</em></default>\n"
                     "  <example>LF, CRLF, CR</example>\n"),
            std::string::npos);
  EXPECT_NE(out.find("  <name>doctype</name>\n  <type>DocType</type>\n"
                     "  <default>auto</default>\n  <example>omit, auto, strict, transitional, "
                     "user</example>\n"),
            std::string::npos);
  EXPECT_NE(out.find("  <seealso>"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 11), " </option>\n");
}

TEST_F(Listing, CurrentConfig) {
  // Options are changed before the listing is taken, so the rows below show values set here beside
  // untouched ones.
  ASSERT_EQ(optionParseNamed(doc, "new-inline-tags", "foo,bar"), 1);
  optionSetInt(doc, OPT_WRAP, 72);
  std::string out = capture([&] { printCurrentConfig(doc, "vemo"); });
  EXPECT_EQ(out.rfind("\nConfiguration File Settings:\n\n" + row3("Name", "Type", "Current Value") +
                          row3(EQUALS, EQUALS, EQUALS),
                      0),
            0u);
  // Tag names are listed one to a row without the comma. The first uses the marked layout, and the
  // following ones are row3 rows with empty name and type.
  EXPECT_NE(out.find(currentRow("new-inline-tags", "Tag names", "", "foo") + row3("", "", "bar")),
            std::string::npos);
  EXPECT_NE(out.find(currentRow("new-empty-tags", "Tag names", "", "")), std::string::npos);
  // The help table and the XML leave doctype-mode out, but here it is listed, with the asterisk
  // that the closing note explains.
  EXPECT_NE(out.find(currentRow("doctype-mode", "Integer", "*", "1")), std::string::npos);
  EXPECT_NE(out.find(currentRow("newline", "enum", "", "LF")), std::string::npos);
  EXPECT_NE(out.find(currentRow("wrap", "Integer", "", "72")), std::string::npos);
  EXPECT_NE(out.find(currentRow("char-encoding", "Encoding", "", "ascii")), std::string::npos);
  EXPECT_NE(out.find(currentRow("alt-text", "String", "", "")), std::string::npos);
  EXPECT_NE(out.find(currentRow("accessibility-check", "enum", "", "0 (Vemo Classic)")),
            std::string::npos);
  const std::string last =
      "\n\nValues marked with an *asterisk are calculated \ninternally by HTML Vemo\n\n";
  // Comparing the tail, not searching for it, also proves that nothing is printed after the note.
  EXPECT_EQ(out.substr(out.size() - last.size()), last);
}

}  // namespace
