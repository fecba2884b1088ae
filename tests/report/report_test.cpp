/*
 * Fixes, to the byte, what the message functions write and which counters and finding bits they
 * change. A typical test makes a Capture, whose document writes its messages to a temporary file,
 * sets options or a scanner position, calls a reporter and compares cap.text(). As text() returns
 * only what was added since the last call, checks can follow one another on one Capture, while the
 * counters in the document go on growing. Larger groups are tables, either local Case arrays or
 * ReporterCase rows that runCases() plays through with a new Capture for each row.
 */
#include "report/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/options.h"
#include "report/capture.h"
#include "report/message_codes.h"
#include "support/cases.h"

using namespace vemo::engine;

namespace {

// Bare numbers stand beside the MSG_ names, so the numbering itself is held in place: changing the
// order of the codes would break these lines. Codes from 1001 up give accessibility texts through
// the same lookup as the general ones.
TEST(MessageCatalogue, LooksUpGeneralAndAccessibilityTexts) {
  EXPECT_STREQ(messageFormat(MSG_UNEXPECTED_ENDTAG), "unexpected </%s>");
  EXPECT_STREQ(messageFormat(MSG_ENCODING_MISMATCH),
               "specified input encoding (%s) does not match actual input encoding (%s)");
  EXPECT_STREQ(messageFormat(MSG_MISSING_ATTRIBUTE), "%s lacks \"%s\" attribute");
  // Two codes carry the same wording. STREQ compares the characters, so the texts need not share
  // one address.
  EXPECT_STREQ(messageFormat(MSG_COERCE_TO_ENDTAG), messageFormat(MSG_COERCE_TO_ENDTAG_WARN));
  EXPECT_STREQ(messageFormat(87), "%s isn't allowed after the document element");
  EXPECT_STREQ(messageFormat(88), "%s attribute \"%s\" lacks quote marks");
  EXPECT_STREQ(messageFormat(89), "unescaped < which should be written as &lt;");
  EXPECT_STREQ(messageFormat(1001), "[1.1.1.1]: <img> missing 'alt' text.");
  EXPECT_STREQ(messageFormat(1047), "[4.1.1.1]: indicate changes in language.");
  EXPECT_STREQ(messageFormat(1098), "[9.3.1.6]: <script> not keyboard accessible (onMouseMove).");
  EXPECT_STREQ(messageFormat(1115), "[11.2.1.10]: replace deprecated html <u>.");
  EXPECT_STREQ(messageFormat(1131), "[13.10.1.1]: skip over ascii art.");
  // Numbers without a text include gaps inside both ranges, such as 43 and 1006, as well as values
  // beyond their ends. The answer must be a null pointer, not an empty string, and a negative
  // number must be handled too.
  for (int unused : {0, 43, 67, 81, 90, 1000, 1006, 1101, 1126, 1132, -1})
    EXPECT_EQ(messageFormat(unused), nullptr) << unused;
}

TEST(MessageLine, PrefixLabelAndLineEnd) {
  DocNode b = makeNode(NODE_START, "b", 12, 5);
  struct Case {
    ReportLevel level;
    bool gnuEmacs;
    const char* file;
    const char* expected;
  } cases[] = {
      {LEVEL_WARNING, false, nullptr, "line 12 column 5 - Warning: missing </b>\n"},
      {LEVEL_WARNING, true, "page.html", "page.html:12:5: Warning: missing </b>\n"},
      // Standard input has no file name: the plain form is used.
      {LEVEL_WARNING, true, nullptr, "line 12 column 5 - Warning: missing </b>\n"},
      {LEVEL_WARNING, true, "", "line 12 column 5 - Warning: missing </b>\n"},
      // The file name alone does not switch the form.
      {LEVEL_WARNING, false, "page.html", "line 12 column 5 - Warning: missing </b>\n"},
      {LEVEL_INFO, false, nullptr, "line 12 column 5 - Info: missing </b>\n"},
      {LEVEL_CONFIG, false, nullptr, "line 12 column 5 - Config: missing </b>\n"},
      {LEVEL_ACCESS, false, nullptr, "line 12 column 5 - Access: missing </b>\n"},
      {LEVEL_ERROR, false, nullptr, "line 12 column 5 - Error: missing </b>\n"},
  };
  for (const Case& c : cases) {
    // The rows have no name of their own, so the trace tells which one a failure belongs to.
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    // A new document for each row, so that an option set by one row can't reach the next.
    Capture cap;
    optionSetBool(&cap.doc, OPT_GNU_EMACS, c.gnuEmacs);
    // A null file leaves the option at its reset value, which is a different state from setting it
    // to an empty string. The table has a row for each.
    if (c.file) optionSetString(&cap.doc, OPT_GNU_EMACS_FILE, c.file);
    reportAtNode(&cap.doc, c.level, &b, "missing </%s>", "b");
    EXPECT_EQ(cap.text(), c.expected);
  }
}

TEST(MessageLine, PositionNeedsLineAndColumn) {
  Capture cap;
  DocNode zeroColumn = makeNode(NODE_START, "p", 3, 0);
  reportAtNode(&cap.doc, LEVEL_WARNING, &zeroColumn, "x");
  EXPECT_EQ(cap.text(), "Warning: x\n");

  // No node: the Scanner's position; no Scanner: none at all.
  reportAtNode(&cap.doc, LEVEL_WARNING, nullptr, "y");
  EXPECT_EQ(cap.text(), "Warning: y\n");
  // From here on the call with a null node falls back to 7:9. The last of the three calls shows
  // that reportPlain() prints no position even when a scanner is there.
  cap.atScanner(7, 9);
  reportAtNode(&cap.doc, LEVEL_WARNING, nullptr, "y");
  reportAtScanner(&cap.doc, LEVEL_INFO, "z%d", 1);
  reportPlain(&cap.doc, LEVEL_INFO, "plain");
  EXPECT_EQ(cap.text(), "line 7 column 9 - Warning: y\nline 7 column 9 - Info: z1\nInfo: plain\n");
}

// The message is followed by an empty line, hence two line ends for each call. The level passed in
// picks the counter: LEVEL_ERROR adds to errorTotal, LEVEL_CONFIG to configMessageCount.
TEST(MessageLine, CantOpenGivesAnEmptyLineAndCountsAnError) {
  Capture cap;
  cap.atScanner(4, 4);  // ignored: this message has no position
  reportCantOpen(&cap.doc, "missing.html", LEVEL_ERROR);
  reportCantOpen(&cap.doc, "vemo.cfg", LEVEL_CONFIG);
  EXPECT_EQ(cap.text(),
            "Error: Can't open \"missing.html\"\n\nConfig: Can't open \"vemo.cfg\"\n\n");
  EXPECT_EQ(cap.doc.errorTotal, 1u);
  EXPECT_EQ(cap.doc.configMessageCount, 1u);
}

TEST(MessageLine, OptionMessages) {
  Capture cap;
  reportNoSuchOption(&cap.doc, "wrapp");
  reportBadOptionValue(&cap.doc, "char-encoding");
  EXPECT_EQ(cap.text(),
            "Config: unknown option: wrapp\n"
            "Config: missing or malformed argument for option: char-encoding\n");
  EXPECT_EQ(cap.doc.configMessageCount, 2u);
  // Configuration messages must not influence the error and warning totals. Both are unsigned
  // counts, so a sum of 0 covers the two at once.
  EXPECT_EQ(cap.doc.errorTotal + cap.doc.warningTotal, 0u);
}

// The can't-open message suits this test because it ends in two line ends: the one that closes the
// text and the one that makes the empty line must both become CR LF.
TEST(MessageLine, LineEndsFollowTheSinksNewlineMode) {
  Capture cap(ENC_ASCII, NL_CRLF);
  reportCantOpen(&cap.doc, "a", LEVEL_ERROR);
  EXPECT_EQ(cap.text(), "Error: Can't open \"a\"\r\n\r\n");
}

TEST(MessageLine, LongTextIsCutButNeverThePosition) {
  Capture cap;
  std::string longText(3000, 'x');
  cap.atScanner(1, 2);
  // Of the 3000 characters 2047 are printed. The position, the label and the line end are added on
  // top of that limit, so cutting the text can't eat into them.
  reportAtScanner(&cap.doc, LEVEL_INFO, "%s", longText.c_str());
  EXPECT_EQ(cap.text(), "line 1 column 2 - Info: " + std::string(2047, 'x') + "\n");

  // An editor needs the whole file:line:column, however long the path.
  const std::string file =
      "/srv/www/site/a-long-folder-name/another-long-folder-name/yet-another/the-page.html";
  // Setting the options now changes the form of the next message on the same Capture. The path
  // alone is 83 characters long, and it must come out whole together with both numbers.
  optionSetBool(&cap.doc, OPT_GNU_EMACS, true);
  optionSetString(&cap.doc, OPT_GNU_EMACS_FILE, file.c_str());
  cap.atScanner(123456, 78);
  reportAtScanner(&cap.doc, LEVEL_WARNING, "missing </b>");
  EXPECT_EQ(cap.text(), file + ":123456:78: Warning: missing </b>\n");
}

TEST(MessageLine, NonAsciiTextReachesUnicodeSinksAsCharacters) {
  DocNode p = makeNode(NODE_START, "p", 1, 1);
  NodeAttr attr;
  // The casts let the attribute borrow string literals. Nothing may write to them or free them, so
  // this pattern suits only functions that just read the attribute.
  attr.attrName = const_cast<char*>("title");
  // The value is "caf" and the two bytes C3 A9, the UTF-8 form of U+00E9. The literal ends after
  // \xA9, so no later character can be taken for another hex digit.
  attr.value = const_cast<char*>("caf\xC3\xA9");
  const std::string body = "Warning: <p> attribute \"title\" has invalid value \"caf";
  {
    Capture cap(ENC_UTF8);
    reportAttributeProblem(&cap.doc, &p, &attr, MSG_BAD_ATTRIBUTE_VALUE);
    EXPECT_EQ(cap.text(), "line 1 column 1 - " + body + "\xC3\xA9\"\n");
  }
  {
    // A byte sink passes the bytes through unchanged.
    Capture cap(ENC_ASCII);
    reportAttributeProblem(&cap.doc, &p, &attr, MSG_BAD_ATTRIBUTE_VALUE);
    EXPECT_EQ(cap.text(), "line 1 column 1 - " + body + "\xC3\xA9\"\n");
  }
  {
    // Under UTF-16 the two bytes are one character, not two.
    Capture cap(ENC_UTF16LE);
    reportAttributeProblem(&cap.doc, &p, &attr, MSG_BAD_ATTRIBUTE_VALUE);
    std::string out = cap.text();
    // Needed before the subtraction below: with fewer than six bytes the unsigned size would wrap
    // round and substr would throw.
    ASSERT_GE(out.size(), 6u);
    // The last six bytes are U+00E9, the quote mark and the line end as little-endian pairs: E9
    // 00, 22 00, 0A 00. Passing the bytes on one by one would give C3 00 A9 00 instead. The length
    // 6 must be given, since the literal contains zero bytes and would otherwise end at the first
    // of them.
    EXPECT_EQ(out.substr(out.size() - 6), std::string("\xE9\0\"\0\n\0", 6));
  }
}

// With a limit of 6 the sixth error is still printed and the seventh is not. Once the limit is
// reached, warnings, info, access and configuration lines stop as well, while errorTotal still
// goes to 7 and the other counters to 1.
TEST(Counting, ShowErrorsStopsAllLinesButCountsEverything) {
  Capture cap;
  optionSetInt(&cap.doc, OPT_SHOW_ERRORS, 6);
  for (int i = 1; i <= 7; ++i) reportPlain(&cap.doc, LEVEL_ERROR, "e%d", i);
  reportPlain(&cap.doc, LEVEL_WARNING, "w");
  reportPlain(&cap.doc, LEVEL_INFO, "i");
  reportPlain(&cap.doc, LEVEL_ACCESS, "a");
  reportPlain(&cap.doc, LEVEL_CONFIG, "c");
  EXPECT_EQ(cap.text(), "Error: e1\nError: e2\nError: e3\nError: e4\nError: e5\nError: e6\n");
  EXPECT_EQ(cap.doc.errorTotal, 7u);
  EXPECT_EQ(cap.doc.warningTotal, 1u);
  EXPECT_EQ(cap.doc.accessMessageCount, 1u);
  EXPECT_EQ(cap.doc.configMessageCount, 1u);
}

// Zero is a real limit and doesn't mean "no limit": it is reached before the first message, so
// even an info line is held back.
TEST(Counting, ShowErrorsZeroShowsNothing) {
  Capture cap;
  optionSetInt(&cap.doc, OPT_SHOW_ERRORS, 0);
  reportPlain(&cap.doc, LEVEL_INFO, "i");
  reportPlain(&cap.doc, LEVEL_WARNING, "w");
  reportPlain(&cap.doc, LEVEL_ERROR, "e");
  EXPECT_EQ(cap.text(), "");
  EXPECT_EQ(cap.doc.warningTotal, 1u);
  EXPECT_EQ(cap.doc.errorTotal, 1u);
}

// Switching warnings off touches that one level. The info line between the two warnings and the
// error after them still appear, and warningTotal still reaches 2.
TEST(Counting, HiddenWarningsAreStillCounted) {
  Capture cap;
  optionSetBool(&cap.doc, OPT_SHOW_WARNINGS, false);
  reportPlain(&cap.doc, LEVEL_WARNING, "w1");
  reportPlain(&cap.doc, LEVEL_INFO, "i");
  reportPlain(&cap.doc, LEVEL_WARNING, "w2");
  reportPlain(&cap.doc, LEVEL_ERROR, "e");
  EXPECT_EQ(cap.text(), "Info: i\nError: e\n");
  EXPECT_EQ(cap.doc.warningTotal, 2u);
  EXPECT_EQ(cap.doc.errorTotal, 1u);
}

// The count line needs to know whether anything was held back: with exactly
// show-errors errors, later warnings are hidden although no error was.
TEST(Counting, HiddenWarningsAndErrorsAreKeptCount) {
  struct Case {
    const char* what;
    int showErrors;
    bool showWarnings;
    std::vector<ReportLevel> levels;
    // The expected hiddenMessageCount, which grows only for warnings and errors that were not
    // printed.
    uint32_t hidden;
  };
  // In the second row the two errors are printed and use up the limit of 2, so the warning after
  // them is held back and the count is 1. In the last row one error uses up the limit; the info,
  // config and access messages that follow leave the count at 0.
  const Case cases[] = {
      {"all shown", 6, true, {LEVEL_WARNING, LEVEL_ERROR, LEVEL_WARNING}, 0},
      {"warning after exactly the limit", 2, true, {LEVEL_ERROR, LEVEL_ERROR, LEVEL_WARNING}, 1},
      {"error past the limit", 1, true, {LEVEL_ERROR, LEVEL_ERROR}, 1},
      {"warnings switched off", 6, false, {LEVEL_WARNING, LEVEL_ERROR, LEVEL_WARNING}, 2},
      {"info, config and access are not findings",
       1,
       true,
       {LEVEL_ERROR, LEVEL_INFO, LEVEL_CONFIG, LEVEL_ACCESS},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Capture cap;
    optionSetInt(&cap.doc, OPT_SHOW_ERRORS, c.showErrors);
    optionSetBool(&cap.doc, OPT_SHOW_WARNINGS, c.showWarnings);
    // Only the order of the levels matters, because a message is hidden or shown according to the
    // errors that came before it.
    for (ReportLevel level : c.levels) reportPlain(&cap.doc, level, "m");
    EXPECT_EQ(cap.doc.hiddenMessageCount, c.hidden) << c.what;
  }
}

TEST(Counting, InfoIsNeverCounted) {
  Capture cap;
  reportPlain(&cap.doc, LEVEL_INFO, "i");
  // One sum over the four counters is enough, as none of them can be negative.
  EXPECT_EQ(cap.doc.warningTotal + cap.doc.errorTotal + cap.doc.configMessageCount +
                cap.doc.accessMessageCount,
            0u);
}

// printPlain() adds no label, no position and no line end, although the scanner is at 2:2. The
// caller has to supply the "\n", here in a second call.
TEST(PrintPlain, WritesTextAsIsUnlessQuiet) {
  Capture cap;
  cap.atScanner(2, 2);
  printPlain(&cap.doc, "%d %s", 3, "warnings");
  printPlain(&cap.doc, "\n");
  EXPECT_EQ(cap.text(), "3 warnings\n");
  optionSetBool(&cap.doc, OPT_QUIET, true);
  printPlain(&cap.doc, "hidden\n");
  // An empty result here also shows that the earlier text() call took away everything written
  // before it.
  EXPECT_EQ(cap.text(), "");
  // Quiet silences the free text only; messages still appear.
  reportPlain(&cap.doc, LEVEL_WARNING, "w");
  EXPECT_EQ(cap.text(), "Warning: w\n");
  EXPECT_EQ(cap.doc.warningTotal, 1u);
}

// The kind decides what is used. Start and empty-element tags look alike, an end tag gets its
// slash, a doctype ignores its name "html", and a processing instruction gives the bare name. A
// comment gives an empty string.
TEST(DescribeNode, ByKind) {
  struct Case {
    NodeKind kind;
    const char* name;
    const char* expected;
  } cases[] = {
      {NODE_START, "br", "<br>"},
      {NODE_STARTEND, "img", "<img>"},
      {NODE_END, "p", "</p>"},
      {NODE_DOCTYPE, "html", "<!DOCTYPE>"},
      {NODE_TEXT, nullptr, "plain text"},
      {NODE_XMLDECL, "xml", "XML declaration"},
      {NODE_PROCINS, "php", "php"},
      {NODE_COMMENT, nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    DocNode node = makeNode(c.kind, c.name);
    char buffer[64];
    // The filler makes an untouched buffer or a missing end mark visible. Without it the comment
    // row, which expects an empty string, could pass by chance.
    std::memset(buffer, 'z', sizeof buffer);
    describeNode(&node, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.expected) << c.kind;
  }
  // Seven letters and the end mark fill all eight bytes. A null node must still turn this into an
  // empty string, so callers can print the buffer without checking the node first.
  char buffer[8] = "zzzzzzz";
  describeNode(nullptr, buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "");
}

// The size counts the end mark, so four bytes hold three characters. The text is simply cut:
// "<table>" becomes "<ta", with no sign of the loss, and fixed texts are cut the same way.
TEST(DescribeNode, CutToTheBuffer) {
  DocNode table = makeNode(NODE_START, "table");
  char small[4];
  describeNode(&table, small, sizeof small);
  EXPECT_STREQ(small, "<ta");
  DocNode text = makeNode(NODE_TEXT, nullptr);
  describeNode(&text, small, sizeof small);
  EXPECT_STREQ(small, "pla");
}

// One reporter call and the exact line it writes.
struct ReporterCase {
  const char* what;
  // The function receives the document alone. Nodes and attributes used by a row are static in the
  // tests below, so the lambdas can name them without capturing anything.
  std::function<void(Document*)> call;
  // An empty string means that the reporter doesn't deal with this code and must write nothing.
  const char* expected;
};

void runCases(const std::vector<ReporterCase>& cases) {
  for (const ReporterCase& c : cases) {
    SCOPED_TRACE(c.what);
    Capture cap;
    cap.atScanner(9, 1);
    c.call(&cap.doc);
    EXPECT_EQ(cap.text(), c.expected) << c.what;
  }
}

TEST(Reporters, AttributeProblems) {
  static DocNode img = makeNode(NODE_START, "img", 3, 4);
  // Has a name but no value. Rows that print the value expect the word NULL in its place.
  static NodeAttr noValue;
  noValue.attrName = const_cast<char*>("alt");
  static NodeAttr withValue;
  withValue.attrName = const_cast<char*>("align");
  withValue.value = const_cast<char*>("middel");
  // The code decides which parts are printed and in which order: 51 gives name then value, 55
  // value then name, 54 the value alone and 52 neither. Without an element the description is
  // empty, which leaves two blanks after "Warning:". Code 6 belongs to the tag reporters and
  // writes nothing here.
  runCases({
      {"unknown", [](Document* d) { reportAttributeProblem(d, &img, &noValue, MessageCode(48)); },
       "line 3 column 4 - Warning: <img> unknown attribute \"alt\"\n"},
      {"no value prints NULL",
       [](Document* d) { reportAttributeProblem(d, &img, &noValue, MessageCode(51)); },
       "line 3 column 4 - Warning: <img> attribute \"alt\" has invalid value \"NULL\"\n"},
      {"no attribute",
       [](Document* d) { reportAttributeProblem(d, &img, nullptr, MessageCode(72)); },
       "line 3 column 4 - Warning: <img> attribute name \"NULL\" (value=\"NULL\") is invalid\n"},
      {"value before name",
       [](Document* d) { reportAttributeProblem(d, &img, &withValue, MessageCode(55)); },
       "line 3 column 4 - Warning: <img> dropping value \"middel\" for repeated attribute "
       "\"align\"\n"},
      {"value only",
       [](Document* d) { reportAttributeProblem(d, &img, &withValue, MessageCode(54)); },
       "line 3 column 4 - Warning: <img> proprietary attribute value \"middel\"\n"},
      {"node only",
       [](Document* d) { reportAttributeProblem(d, &img, &withValue, MessageCode(52)); },
       "line 3 column 4 - Warning: <img> missing '>' for end of tag\n"},
      {"three arguments",
       [](Document* d) { reportAttributeProblem(d, &img, &withValue, MessageCode(73)); },
       "line 3 column 4 - Warning: <img> attribute \"align\" had invalid value \"middel\" and "
       "has been replaced\n"},
      {"no element: at the scanner",
       [](Document* d) { reportAttributeProblem(d, nullptr, &withValue, MessageCode(53)); },
       "line 9 column 1 - Warning:  proprietary attribute \"align\"\n"},
      {"not an attribute code",
       [](Document* d) { reportAttributeProblem(d, &img, &withValue, MessageCode(6)); }, ""},
      {"missing attribute", [](Document* d) { reportAbsentAttribute(d, &img, "src"); },
       "line 3 column 4 - Warning: <img> lacks \"src\" attribute\n"},
  });
}

// The element's description is limited to 63 characters. For a name of 100 letters that is the "<"
// and 62 letters, and the closing ">" is lost with the rest.
TEST(Reporters, AttributeDescriptionIsShort) {
  std::string name(100, 'n');
  // The node only borrows the string's characters, so name must outlive it and stay unchanged.
  DocNode node = makeNode(NODE_START, name.c_str(), 1, 1);
  Capture cap;
  reportAttributeProblem(&cap.doc, &node, nullptr, MSG_UNEXPECTED_GT);
  EXPECT_EQ(cap.text(), "line 1 column 1 - Warning: <" + std::string(62, 'n') +
                            " missing '>' for end of tag\n");
}

TEST(Reporters, ServerSideImageMapSetsItsFinding) {
  Capture cap;
  DocNode img = makeNode(NODE_START, "img", 1, 1);
  // The comparison case: an ordinary attribute code writes its warning and leaves the findings at
  // 0. Only the image map code below sets 0x8, in addition to writing its own warning.
  reportAttributeProblem(&cap.doc, &img, nullptr, MSG_UNKNOWN_ATTRIBUTE);
  EXPECT_EQ(cap.doc.accessFindings, 0u);
  reportAttributeProblem(&cap.doc, &img, nullptr, MSG_MISSING_IMAGEMAP);
  EXPECT_EQ(cap.doc.accessFindings, 0x8u);
  EXPECT_EQ(cap.text(),
            "line 1 column 1 - Warning: <img> unknown attribute \"NULL\"\n"
            "line 1 column 1 - Warning: <img> should use client-side image map\n");
}

// The tag starts at 1:1 and the scanner is there too, but the message must give the position of
// the active reader. The scanner is moved to that position as well, so later messages placed by it
// start from there.
TEST(Reporters, EndOfFileInAttributesIsPlacedWhereReadingStopped) {
  Capture cap;
  cap.atScanner(1, 1);
  static const unsigned char bytes[] = "<a href=x\n  title=";
  ByteBuffer buffer;
  buffer.bytes = bytes;
  // sizeof counts the literal's closing zero byte, which isn't part of the input.
  buffer.size = sizeof bytes - 1;
  CharReader* reader = makeMemoryReader(&cap.doc, &buffer, ENC_UTF8);
  // The loop has no body; it only moves the reader to the end, so that its position is where the
  // input stopped.
  while (readChar(reader) != END_OF_INPUT) {
  }
  // The reporter finds the reader through the document, so this must be set before the call.
  cap.doc.activeReader = reader;
  DocNode a = makeNode(NODE_START, "a", 1, 1);
  reportAttributeProblem(&cap.doc, &a, nullptr, MSG_UNEXPECTED_END_OF_FILE_ATTR);
  // Copied out now, because the reader is released before the values are compared.
  int line = readerLine(reader), column = readerColumn(reader);
  // Cleared before the release, so that the document doesn't keep a pointer to a reader that is
  // gone.
  cap.doc.activeReader = nullptr;
  releaseReader(reader);
  ASSERT_EQ(line, 2);  // the fixture is only useful past the tag's own line
  EXPECT_EQ(cap.scanner.line, line);
  EXPECT_EQ(cap.scanner.column, column);
  // The column comes from the reader and isn't written out here, so the test doesn't depend on how
  // the reader counts columns.
  EXPECT_EQ(cap.text(), "line 2 column " + std::to_string(column) +
                            " - Warning: <a> end of file while parsing attributes\n");
}

// The flag chooses between "discarding" and "replacing", and the code chooses the wording and the
// bit. Codes 76, 77 and 82 print the value in decimal. Codes 78 and 79 print it in hex with at
// least four digits: 0x1F gives U+001F and 0x110000 gives U+110000.
TEST(Reporters, CharacterProblems) {
  struct Case {
    int code;
    uint32_t value;
    bool discarded;
    uint32_t bit;
    const char* expected;
  } cases[] = {
      {76, 150, true, 0x1, "discarding invalid character code 150"},
      {77, 7, false, 0x2, "replacing invalid character code 7"},
      {78, 0xD800, false, 0x4, "replacing invalid UTF-8 bytes (char. code U+D800)"},
      {78, 0x1F, true, 0x4, "discarding invalid UTF-8 bytes (char. code U+001F)"},
      {79, 0x110000, true, 0x8, "discarding invalid UTF-16 surrogate pair (char. code U+110000)"},
      {82, 131, false, 0x40, "replacing invalid numeric character reference 131"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    Capture cap;
    cap.atScanner(2, 8);
    reportCharacterProblem(&cap.doc, MessageCode(c.code), c.value, c.discarded);
    EXPECT_EQ(cap.text(), std::string("line 2 column 8 - Warning: ") + c.expected + "\n");
    // The document is new for each row, so equality also shows that no other bit was set.
    EXPECT_EQ(cap.doc.charFindings, c.bit) << c.code;
  }
  Capture cap;
  // A code from another group is ignored as a whole: there is no line and no bit.
  reportCharacterProblem(&cap.doc, MSG_UNKNOWN_ENTITY, 65, false);
  EXPECT_EQ(cap.text(), "");
  EXPECT_EQ(cap.doc.charFindings, 0u);
}

// Code 1 quotes the text it is given, and code 3 prints NULL when there is none. Codes 4 and 5
// have fixed wording, so the "&" passed with 4 doesn't show up and the null passed with 5 does no
// harm.
TEST(Reporters, EntityProblems) {
  runCases({
      {"with text", [](Document* d) { reportEntityProblem(d, MessageCode(1), "&amp"); },
       "line 9 column 1 - Warning: entity \"&amp\" doesn't end in ';'\n"},
      {"without text", [](Document* d) { reportEntityProblem(d, MessageCode(3), nullptr); },
       "line 9 column 1 - Warning: unescaped & or unknown entity \"NULL\"\n"},
      {"no argument", [](Document* d) { reportEntityProblem(d, MessageCode(4), "&"); },
       "line 9 column 1 - Warning: unescaped & which should be written as &amp;\n"},
      {"apos", [](Document* d) { reportEntityProblem(d, MessageCode(5), nullptr); },
       "line 9 column 1 - Warning: named entity &apos; only defined in XML/XHTML\n"},
      {"not an entity code", [](Document* d) { reportEntityProblem(d, MessageCode(6), "x"); }, ""},
  });
}

TEST(Reporters, EncodingMismatch) {
  Capture cap;
  cap.atScanner(1, 3);
  // The first name in the message comes from this option, the second from the reporter's argument.
  // With latin1 set and ENC_UTF8 passed, they read iso-8859-1 and utf-8.
  optionSetInt(&cap.doc, OPT_INPUT_ENCODING, ENC_LATIN1);
  reportEncodingMismatch(&cap.doc, MSG_ENCODING_MISMATCH, ENC_UTF8);
  EXPECT_EQ(cap.text(),
            "line 1 column 3 - Warning: specified input encoding (iso-8859-1) does not match "
            "actual input encoding (utf-8)\n");
  EXPECT_EQ(cap.doc.charFindings, 0x10u);
  // This reporter accepts the mismatch code alone. Another code leaves no line, and the total
  // stays at the 1 from the first call.
  reportEncodingMismatch(&cap.doc, MSG_INVALID_UTF8, ENC_UTF8);
  EXPECT_EQ(cap.text(), "");
  EXPECT_EQ(cap.doc.warningTotal, 1u);
}

// In the row labels E is the first node passed and N the second. The code decides which of them
// gives the position: 6, 7 and 11 use E, while 8, 12 and 13 use N. Code 6 turns to N when E is
// null, but code 44 without N goes to the scanner, not to E.
TEST(Reporters, TagWarningsAndErrors) {
  static DocNode ul = makeNode(NODE_START, "ul", 5, 1);
  static DocNode li = makeNode(NODE_START, "li", 6, 3);
  // An end tag, so its description has a slash. Row 8 prints that description as </b>, while row
  // 10 uses the bare name twice, once alone and once inside </%s>.
  static DocNode endB = makeNode(NODE_END, "b", 7, 2);
  // Codes 13 and 47 are accepted by both reporters and give the same text, with only the level
  // changing. Otherwise the sets differ: the error reporter ignores 6, and the warning reporter
  // ignores 48, which is an attribute code.
  runCases({
      {"6 at E", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(6)); },
       "line 5 column 1 - Warning: missing </ul>\n"},
      {"6 at N without E", [](Document* d) { reportTagWarning(d, nullptr, &li, MessageCode(6)); },
       "line 6 column 3 - Warning: missing </>\n"},
      {"7", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(7)); },
       "line 5 column 1 - Warning: missing </ul> before <li>\n"},
      {"8 at N", [](Document* d) { reportTagWarning(d, &ul, &endB, MessageCode(8)); },
       "line 7 column 2 - Warning: discarding unexpected </b>\n"},
      {"10 names N twice", [](Document* d) { reportTagWarning(d, &ul, &endB, MessageCode(10)); },
       "line 5 column 1 - Warning: replacing unexpected b by </b>\n"},
      {"11", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(11)); },
       "line 5 column 1 - Warning: <li> isn't allowed in <ul> elements\n"},
      {"12 at N", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(12)); },
       "line 6 column 3 - Warning: missing <li>\n"},
      {"13 warning", [](Document* d) { reportTagWarning(d, &ul, &endB, MessageCode(13)); },
       "line 7 column 2 - Warning: unexpected </b>\n"},
      {"13 error", [](Document* d) { reportTagError(d, &ul, &endB, MessageCode(13)); },
       "line 7 column 2 - Error: unexpected </b>\n"},
      {"16 error without E", [](Document* d) { reportTagError(d, nullptr, &li, MessageCode(16)); },
       "line 6 column 3 - Error: missing quote mark for attribute value\n"},
      {"22 error", [](Document* d) { reportTagError(d, &ul, &li, MessageCode(22)); },
       "line 6 column 3 - Error: <li> is not recognized!\n"},
      {"23 describes E", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(23)); },
       "line 5 column 1 - Warning: trimming empty <ul>\n"},
      {"25 describes E", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(25)); },
       "line 5 column 1 - Warning: <ul> shouldn't be nested\n"},
      {"27 no argument", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(27)); },
       "line 5 column 1 - Warning: content occurs after end of body\n"},
      {"36 at E", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(36)); },
       "line 5 column 1 - Warning: unexpected end of file <ul>\n"},
      {"44 at N", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(44)); },
       "line 6 column 3 - Warning: missing <!DOCTYPE> declaration\n"},
      {"44 without N: scanner",
       [](Document* d) { reportTagWarning(d, &ul, nullptr, MessageCode(44)); },
       "line 9 column 1 - Warning: missing <!DOCTYPE> declaration\n"},
      {"46", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(46)); },
       "line 6 column 3 - Warning: too many li elements in <ul>\n"},
      {"47 warning", [](Document* d) { reportTagWarning(d, &ul, &endB, MessageCode(47)); },
       "line 7 column 2 - Warning: unexpected </b> in <ul>\n"},
      {"47 error", [](Document* d) { reportTagError(d, &ul, &endB, MessageCode(47)); },
       "line 7 column 2 - Error: unexpected </b> in <ul>\n"},
      {"84", [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(84)); },
       "line 5 column 1 - Warning: replacing unexpected <ul> by <li>\n"},
      {"warning ignores other codes",
       [](Document* d) { reportTagWarning(d, &ul, &li, MessageCode(48)); }, ""},
      {"error ignores warning codes",
       [](Document* d) { reportTagError(d, &ul, &li, MessageCode(6)); }, ""},
  });
}

// The same call is made twice, and only formFindings changes in between. That alone raises the
// level from warning to error, so each total ends at 1.
TEST(Reporters, DiscardingUnexpectedIsAnErrorOnceFormsAreMisnested) {
  Capture cap;
  DocNode form = makeNode(NODE_END, "form", 2, 2);
  reportTagWarning(&cap.doc, nullptr, &form, MSG_DISCARDING_UNEXPECTED);
  cap.doc.formFindings = 1;
  reportTagWarning(&cap.doc, nullptr, &form, MSG_DISCARDING_UNEXPECTED);
  EXPECT_EQ(cap.text(),
            "line 2 column 2 - Warning: discarding unexpected </form>\n"
            "line 2 column 2 - Error: discarding unexpected </form>\n");
  EXPECT_EQ(cap.doc.warningTotal, 1u);
  EXPECT_EQ(cap.doc.errorTotal, 1u);
}

// Here A is the first node and B the second. The position comes from A and falls back to B when A
// is null. Code 85 prints B's name twice and code 40 prints neither node. Code 83 works in
// reportReplacement() alone; with A missing, its description is empty and leaves two blanks before
// "by".
TEST(Reporters, ElementNotesAndReplacements) {
  static DocNode font = makeNode(NODE_START, "font", 2, 1);
  static DocNode span = makeNode(NODE_START, "span", 4, 6);
  static DocNode em = makeNode(NODE_START, "em", 3, 3);
  runCases({
      {"9 describes B at A", [](Document* d) { reportElementNote(d, &span, &em, MessageCode(9)); },
       "line 4 column 6 - Warning: nested emphasis <em>\n"},
      {"9 at B without A", [](Document* d) { reportElementNote(d, nullptr, &em, MessageCode(9)); },
       "line 3 column 3 - Warning: nested emphasis <em>\n"},
      {"20", [](Document* d) { reportElementNote(d, &font, &span, MessageCode(20)); },
       "line 2 column 1 - Warning: replacing obsolete element <font> by <span>\n"},
      {"40", [](Document* d) { reportElementNote(d, &em, &em, MessageCode(40)); },
       "line 3 column 3 - Warning: nested q elements, possible typo.\n"},
      {"85 names B twice", [](Document* d) { reportElementNote(d, &font, &em, MessageCode(85)); },
       "line 2 column 1 - Warning: <em> is probably intended as </em>\n"},
      {"23 replacement", [](Document* d) { reportReplacement(d, &span, &font, MessageCode(23)); },
       "line 4 column 6 - Warning: trimming empty <span>\n"},
      {"83 at B without A",
       [](Document* d) { reportReplacement(d, nullptr, &font, MessageCode(83)); },
       "line 2 column 1 - Warning: replacing  by <font>\n"},
      {"83", [](Document* d) { reportReplacement(d, &font, &span, MessageCode(83)); },
       "line 2 column 1 - Warning: replacing <font> by <span>\n"},
      {"note ignores other codes",
       [](Document* d) { reportElementNote(d, &font, &em, MessageCode(83)); }, ""},
  });
}

TEST(Reporters, AccessibilityFindings) {
  Capture cap;
  DocNode img = makeNode(NODE_START, "img", 8, 2);
  // Filled in beforehand to show that the reporter replaces the value: 6 becomes 1, where adding a
  // bit would have given 7.
  cap.doc.accessFindings = 0x6;
  reportAccess(&cap.doc, &img, AccessMessageCode(1001));
  EXPECT_EQ(cap.text(), "line 8 column 2 - Access: [1.1.1.1]: <img> missing 'alt' text.\n");
  EXPECT_EQ(cap.doc.accessFindings, 1u);  // the whole set, not a bit
  EXPECT_EQ(cap.doc.accessMessageCount, 1u);
  // Access messages have a counter of their own and must leave the warning and error totals at 0.
  EXPECT_EQ(cap.doc.warningTotal + cap.doc.errorTotal, 0u);
  // A general message code forced into the access type is ignored, so nothing is written.
  reportAccess(&cap.doc, &img, AccessMessageCode(MSG_MISSING_ENDTAG_FOR));
  EXPECT_EQ(cap.text(), "");
}

}  // namespace
