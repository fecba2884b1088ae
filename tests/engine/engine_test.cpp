// The Document's operations: status values, failures of the operations
// themselves, the message sink, the save rules and the option cycle.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "report/report.h"
#include "support/cases.h"
#include "support/document.h"
#include "support/files.h"
#include "util/mem.h"

using namespace vemo::engine;

namespace fs = std::filesystem;

namespace {

using vemo_test::readFile;
using vemo_test::writeFile;

// A fresh folder per test, removed afterwards.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / (std::string("vemo-engine-") + info->test_suite_name() + "-" +
                                       info->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    doc = createDocument();
    // Messages go to a file so that tests can read them.
    ASSERT_NE(openErrorFile(doc, path("messages.txt").c_str()), nullptr);
  }
  void TearDown() override {
    releaseDocument(doc);
    fs::remove_all(dir);
  }
  std::string path(const char* name) const { return (dir / name).string(); }
  // Everything written to the sink so far (the sink stays open).
  std::string messages() {
    std::fflush(nullptr);
    return readFile(dir / "messages.txt");
  }
  // Parses text from memory.
  int parseText(const std::string& text) { return vemo_test::parseString(doc, text); }

  fs::path dir;
  Document* doc = nullptr;
};

TEST(EngineNullDocument, OperationsThatCheckReportTheirFailure) {
  EXPECT_EQ(repairDocument(nullptr), E_NULL_DOCUMENT);
  EXPECT_EQ(diagnoseDocument(nullptr), E_NULL_DOCUMENT);
  EXPECT_EQ(applyEncodingName(nullptr, "utf8"), E_NULL_DOCUMENT);
  EXPECT_EQ(openErrorFile(nullptr, "x"), nullptr);
  EXPECT_EQ(getErrorTotal(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(getWarningTotal(nullptr), 0xFFFFFFFFu);
  EXPECT_EQ(getAccessMessageCount(nullptr), 0xFFFFFFFFu);
  releaseDocument(nullptr);  // does nothing
}

TEST(EngineStatus, FollowsTheCounters) {
  struct Case {
    uint32_t errors, warnings, access;
    int status;
  };
  const Case cases[] = {{0, 0, 0, 0}, {0, 3, 0, 1}, {0, 0, 2, 1},
                        {1, 0, 0, 2}, {4, 2, 7, 2}, {0, 1, 1, 1}};
  Document* doc = createDocument();
  for (const Case& c : cases) {
    SCOPED_TRACE(vemo_test::rowOf(cases, c));
    doc->errorTotal = c.errors;
    doc->warningTotal = c.warnings;
    doc->accessMessageCount = c.access;
    EXPECT_EQ(documentStatus(doc), c.status) << c.errors << "/" << c.warnings << "/" << c.access;
  }
  releaseDocument(doc);
}

TEST(EngineCreate, StartsWithDefaultsAndTheSharedSink) {
  Document* fresh = createDocument();
  EXPECT_EQ(fresh->messageSink, standardErrorWriter());
  EXPECT_EQ(optionGetInt(fresh, OPT_WRAP), 68);
  EXPECT_EQ(optionGetInt(fresh, OPT_OUTPUT_ENCODING), ENC_ASCII);
  EXPECT_EQ(fresh->root.firstChild, nullptr);
  EXPECT_EQ(fresh->errorTotal + fresh->warningTotal + fresh->accessMessageCount, 0u);
  releaseDocument(fresh);
}

TEST_F(EngineTest, MissingInputIsOneErrorAndMinusTwo) {
  const std::string missing = path("no-such.html");
  EXPECT_EQ(parseFile(doc, missing.c_str()), E_CANT_OPEN);
  EXPECT_EQ(getErrorTotal(doc), 1u);
  EXPECT_EQ(documentStatus(doc), 2);
  EXPECT_NE(messages().find("Can't open \"" + missing + "\""), std::string::npos) << messages();
}

TEST_F(EngineTest, EachParseStartsTheCountersAgain) {
  EXPECT_EQ(parseFile(doc, path("no-such.html").c_str()), E_CANT_OPEN);
  EXPECT_EQ(getErrorTotal(doc), 1u);
  parseText("");
  EXPECT_EQ(getErrorTotal(doc), 0u);
  EXPECT_EQ(getAccessMessageCount(doc), 0u);
}

TEST_F(EngineTest, ErrorFileThatCannotBeOpenedKeepsTheSink) {
  CharWriter* before = doc->messageSink;
  EXPECT_EQ(openErrorFile(doc, path("no-dir/errs.txt").c_str()), nullptr);
  EXPECT_EQ(doc->messageSink, before);
  EXPECT_EQ(getErrorTotal(doc), 1u);
  EXPECT_NE(messages().find("Can't open"), std::string::npos);
}

TEST_F(EngineTest, ErrorFileReplacesTheSink) {
  FILE* second = openErrorFile(doc, path("second.txt").c_str());
  ASSERT_NE(second, nullptr);
  parseFile(doc, path("no-such.html").c_str());
  std::fflush(nullptr);
  EXPECT_NE(readFile(dir / "second.txt").find("Can't open"), std::string::npos);
  EXPECT_EQ(messages().find("Can't open"), std::string::npos);
}

// The error file is written with the output encoding and newline in force
// when it is opened.
TEST_F(EngineTest, ErrorFileTakesTheOutputEncodingAndNewline) {
  optionSetInt(doc, OPT_OUTPUT_ENCODING, ENC_UTF16LE);
  optionSetInt(doc, OPT_NEWLINE, NL_LF);
  ASSERT_NE(openErrorFile(doc, path("utf16.txt").c_str()), nullptr);
  optionSetInt(doc, OPT_OUTPUT_ENCODING, ENC_ASCII);  // later changes do not matter
  reportPlain(doc, LEVEL_INFO, "\xC3\xA9");           // UTF-8 text reaches it as one character
  std::fflush(nullptr);
  EXPECT_EQ(readFile(dir / "utf16.txt"), std::string("I\0n\0f\0o\0:\0 \0\xE9\0\n\0", 16));
}

TEST_F(EngineTest, EncodingNames) {
  struct Case {
    const char* name;
    int result, input, output;
  };
  const Case cases[] = {
      {"utf8", 0, ENC_UTF8, ENC_UTF8},      {"UTF16LE", 0, ENC_UTF16LE, ENC_UTF16LE},
      {"latin0", 0, ENC_LATIN0, ENC_ASCII}, {"win1252", 0, ENC_WIN1252, ENC_ASCII},
      {"ascii", 0, ENC_LATIN1, ENC_ASCII},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(applyEncodingName(doc, c.name), c.result) << c.name;
    EXPECT_EQ(optionGetInt(doc, OPT_INPUT_ENCODING), c.input) << c.name;
    EXPECT_EQ(optionGetInt(doc, OPT_OUTPUT_ENCODING), c.output) << c.name;
  }
  applyEncodingName(doc, "utf8");
  EXPECT_EQ(applyEncodingName(doc, "klingon"), E_NULL_DOCUMENT);
  EXPECT_EQ(optionGetInt(doc, OPT_CHAR_ENCODING), ENC_UTF8);
  EXPECT_EQ(doc->configMessageCount, 1u);
  EXPECT_NE(messages().find("missing or malformed argument for option: char-encoding"),
            std::string::npos);
}

TEST_F(EngineTest, WriteBackWithErrorsLeavesTheFileAlone) {
  const std::string target = path("page.html");
  writeFile(target, "original");
  parseFile(doc, path("no-such.html").c_str());  // one error
  optionSetBool(doc, OPT_WRITE_BACK, true);
  EXPECT_EQ(saveFile(doc, target.c_str()), 2);
  EXPECT_EQ(readFile(target), "original");

  // Nothing is written, but a change made while the document was processed
  // is undone all the same, so that it cannot reach the next document.
  parseText("<p>x</p>");
  doc->errorTotal = 1;
  optionSetInt(doc, OPT_TAB_SIZE, 3);
  EXPECT_EQ(saveFile(doc, target.c_str()), 2);
  EXPECT_EQ(optionGetInt(doc, OPT_TAB_SIZE), 8);
  EXPECT_EQ(readFile(target), "original");
  parseText("<p>x</p>");
  doc->errorTotal = 1;

  // With force-output the document is written back after all.
  optionSetBool(doc, OPT_FORCE_OUTPUT, true);
  EXPECT_EQ(saveFile(doc, target.c_str()), 2);
  EXPECT_NE(readFile(target).find("<p>x</p>"), std::string::npos);
  EXPECT_EQ(optionGetInt(doc, OPT_TAB_SIZE), 8);
}

TEST_F(EngineTest, SaveThatPrintsNothingTouchesNoFile) {
  // With markup off, or with errors and no force-output, nothing is printed,
  // so neither an existing file nor a new one may be created or emptied.
  const std::string existing = path("existing.html"), absent = path("absent.html");
  writeFile(existing, "keep me");

  optionSetBool(doc, OPT_MARKUP, false);
  parseText("<p>x</p>");
  EXPECT_GE(saveFile(doc, existing.c_str()), 0);
  EXPECT_GE(saveFile(doc, absent.c_str()), 0);

  optionSetBool(doc, OPT_MARKUP, true);
  parseText("<p>x</p>");
  doc->errorTotal = 1;
  EXPECT_EQ(saveFile(doc, existing.c_str()), 2);
  EXPECT_EQ(saveFile(doc, absent.c_str()), 2);

  EXPECT_EQ(readFile(existing), "keep me");
  EXPECT_FALSE(fs::exists(absent));
}

TEST_F(EngineTest, UnwritableOutputIsMinusTwoWithAnError) {
  parseText("");
  const std::string target = path("no-dir/out.html");
  EXPECT_EQ(saveFile(doc, target.c_str()), E_CANT_OPEN);
  EXPECT_EQ(getErrorTotal(doc), 1u);
  EXPECT_NE(messages().find("Can't open \"" + target + "\""), std::string::npos);
}

TEST_F(EngineTest, KeepTimeCarriesTheInputTimesToTheOutput) {
  const std::string input = path("in.html");
  writeFile(input, "<p>x</p>\n");
  struct utimbuf old = {1000000000, 1100000000};
  ASSERT_EQ(utime(input.c_str(), &old), 0);

  optionSetBool(doc, OPT_KEEP_TIME, true);
  optionSetBool(doc, OPT_FORCE_OUTPUT, true);
  parseFile(doc, input.c_str());
  ASSERT_GE(saveFile(doc, input.c_str()), 0);
  struct stat st {};
  ASSERT_EQ(stat(input.c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1100000000);
  EXPECT_EQ(st.st_atime, 1000000000);
  EXPECT_EQ(doc->fileTimes[0], 0);

  // Without keep-time the file gets a fresh modification time.
  optionSetBool(doc, OPT_KEEP_TIME, false);
  ASSERT_EQ(utime(input.c_str(), &old), 0);
  parseFile(doc, input.c_str());
  ASSERT_GE(saveFile(doc, input.c_str()), 0);
  ASSERT_EQ(stat(input.c_str(), &st), 0);
  EXPECT_NE(st.st_mtime, 1100000000);
}

TEST_F(EngineTest, ByteOrderMarkOnOutput) {
  struct Case {
    const char* encoding;
    int outputBom;
    bool inputMark;
    std::string expectedStart;
  };
  const Case cases[] = {
      {"utf8", AUTOBOOL_YES, false, "\xEF\xBB\xBF"},
      {"utf16be", AUTOBOOL_YES, false, "\xFE\xFF"},
      {"utf8", AUTOBOOL_AUTO, true, "\xEF\xBB\xBF"},
      {"utf8", AUTOBOOL_AUTO, false, ""},
      {"utf8", AUTOBOOL_NO, true, ""},
      {"latin1", AUTOBOOL_YES, false, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.encoding);
    std::string input = std::string(c.inputMark ? "\xEF\xBB\xBF" : "") + "<p>x</p>";
    applyEncodingName(doc, c.encoding);
    optionSetInt(doc, OPT_OUTPUT_BOM, c.outputBom);
    optionSetBool(doc, OPT_FORCE_OUTPUT, true);
    parseText(input);
    std::string target = path(("out" + std::to_string(n++)).c_str());
    ASSERT_GE(saveFile(doc, target.c_str()), 0);
    std::string written = readFile(target);
    bool startsWithMark = written.rfind("\xEF\xBB\xBF", 0) == 0 ||
                          written.rfind("\xFE\xFF", 0) == 0 || written.rfind("\xFF\xFE", 0) == 0;
    if (c.expectedStart.empty()) {
      EXPECT_FALSE(startsWithMark) << c.encoding << " " << c.outputBom;
    } else {
      EXPECT_EQ(written.substr(0, c.expectedStart.size()), c.expectedStart) << c.encoding;
    }
  }
}

TEST_F(EngineTest, OptionChangesDuringADocumentEndWithItsSave) {
  optionSetInt(doc, OPT_WRAP, 0);
  optionSetBool(doc, OPT_MARKUP, false);
  parseText("<p>x</p>");
  // The adjustment made at the parse is kept by the snapshot...
  EXPECT_EQ(optionGetInt(doc, OPT_WRAP), INT_MAX);
  // ...while a change made while the document is processed is undone.
  optionSetBool(doc, OPT_OUTPUT_XHTML, true);
  optionSetInt(doc, OPT_TAB_SIZE, 3);
  saveStdout(doc);
  EXPECT_FALSE(optionGetBool(doc, OPT_OUTPUT_XHTML));
  EXPECT_EQ(optionGetInt(doc, OPT_TAB_SIZE), 8);
  EXPECT_EQ(optionGetInt(doc, OPT_WRAP), INT_MAX);
}

TEST_F(EngineTest, EmptyTreeStillGetsTheXmlDeclaration) {
  // An empty XML parse leaves the root without children; repaired as HTML,
  // only the XML declaration step applies to it.
  optionSetBool(doc, OPT_INPUT_XML, true);
  parseText("");
  ASSERT_EQ(doc->root.firstChild, nullptr);
  optionSetBool(doc, OPT_INPUT_XML, false);
  optionSetBool(doc, OPT_OUTPUT_XML, true);
  optionSetBool(doc, OPT_ADD_XML_DECL, true);
  repairDocument(doc);
  ASSERT_NE(doc->root.firstChild, nullptr);
  EXPECT_EQ(doc->root.firstChild->kind, NODE_XMLDECL);
  EXPECT_EQ(doc->root.firstChild->next, nullptr);
  EXPECT_TRUE(checkTreeIntegrity(&doc->root));
}

TEST_F(EngineTest, RepairLeavesXmlInputAlone) {
  optionSetBool(doc, OPT_INPUT_XML, true);
  optionSetBool(doc, OPT_CLEAN, true);
  optionSetBool(doc, OPT_VEMO_MARK, true);
  parseText("<doc><b><b>x</b></b><font color='red'>y</font></doc>");
  DocNode* first = doc->root.firstChild;
  ASSERT_NE(first, nullptr);
  const DocNode* last = doc->root.lastChild;
  const int status = documentStatus(doc);
  EXPECT_EQ(repairDocument(doc), status);
  EXPECT_EQ(doc->root.firstChild, first);
  EXPECT_EQ(doc->root.lastChild, last);
  EXPECT_EQ(first->kind, NODE_START);
  EXPECT_EQ(first->next, nullptr);  // no doctype, declaration or meta added
}

TEST_F(EngineTest, RepeatedParsesReleaseThePreviousDocument) {
  // Leaks or stale nodes show up under the sanitizers.
  for (int i = 0; i < 3; ++i) {
    parseText("<html><head><title>t</title></head><body><p>a<b>b</b></p></body></html>");
    EXPECT_NE(doc->root.firstChild, nullptr);
    EXPECT_TRUE(checkTreeIntegrity(&doc->root));
  }
}

// A damaged tree stops the operation with a fatal error that the caller
// receives; the engine itself never ends the process.
TEST_F(EngineTest, DamagedTreeRaisesAFatalError) {
  parseText("<html><body><p>x</p><p>y</p></body></html>");
  ASSERT_NE(doc->root.firstChild, nullptr);
  doc->root.lastChild = &doc->root;  // no longer the last of the children
  try {
    repairDocument(doc);
    ADD_FAILURE() << "the damaged tree went unnoticed";
  } catch (const FatalError& failure) {
    EXPECT_STREQ(failure.what(), "\nPanic - tree has lost its integrity\n");
  }
  doc->root.lastChild = doc->root.firstChild;
  while (doc->root.lastChild->next) doc->root.lastChild = doc->root.lastChild->next;
}

// A library must leave the process's new-handler to the program.
TEST(EngineProcessState, DocumentsLeaveTheNewHandlerAlone) {
  std::new_handler previous = std::set_new_handler(nullptr);
  Document* fresh = createDocument();
  EXPECT_EQ(std::get_new_handler(), nullptr);
  releaseDocument(fresh);
  std::set_new_handler(previous);
}

}  // namespace
