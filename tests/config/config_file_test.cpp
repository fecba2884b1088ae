// Configuration files: entries, comments, continuation lines, messages and
// the "~/" expansion.

#include <cstdlib>
#include <string>

#include "config_support.h"
#include "dict/elements.h"

using namespace vemo::engine;

namespace {

using ConfigFileTest = ConfigTest;

// Loads whole configuration files, some from the test directory and some written on the spot,
// through loadConfigFile, then reads back the document's options and its captured messages. The
// result is 0 for a load without complaint, 1 when bad entries were reported but the rest still
// applied, and -1 when the file can't be opened. Each takeMessages call covers only what was
// written since the previous one, so its place in a test matters.
TEST_F(ConfigFileTest, ReadsEveryKindOfEntry) {
  ASSERT_EQ(loadConfigFile(doc, fixture("basic.cfg").c_str()), 0);
  EXPECT_EQ(takeMessages(), "");
  EXPECT_EQ(number(OPT_WRAP), 72);  // the commented-out values do not count
  EXPECT_EQ(number(OPT_INDENT), AUTOBOOL_AUTO);
  EXPECT_EQ(text(OPT_ALT_TEXT), "");
  EXPECT_EQ(text(OPT_NEW_BLOCKLEVEL_TAGS), "x, y, z, w");
  for (const char* name : {"x", "y", "z", "w"}) {
    const ElementDef* def = lookupTag(doc, name);
    ASSERT_NE(def, nullptr) << name;
    EXPECT_TRUE(def->model & MODEL_BLOCK) << name;
  }
  EXPECT_EQ(text(OPT_NEW_INLINE_TAGS), "b1, b2, b3");
  // A char-encoding of latin0 also sets the input encoding to latin0 but the output encoding to
  // ASCII.
  EXPECT_EQ(number(OPT_CHAR_ENCODING), ENC_LATIN0);
  EXPECT_EQ(number(OPT_INPUT_ENCODING), ENC_LATIN0);
  EXPECT_EQ(number(OPT_OUTPUT_ENCODING), ENC_ASCII);
  EXPECT_EQ(text(OPT_DOCTYPE), "-//W3C//DTD HTML 4.01//EN");
  EXPECT_EQ(number(OPT_DOCTYPE_MODE), DOCTYPE_USER);
  EXPECT_EQ(number(OPT_QUIET), 1);
  EXPECT_EQ(number(OPT_TAB_SIZE), 8);  // an indented line after a plain option is skipped
  EXPECT_EQ(number(OPT_MARKUP), 0);    // the last line has no line end
  // Loading must detach its reader; a pointer left here would refer to a load that is over.
  EXPECT_EQ(doc->options.configReader, nullptr);
}

TEST_F(ConfigFileTest, ReportsBadEntriesAndGoesOn) {
  ASSERT_EQ(loadConfigFile(doc, fixture("errors.cfg").c_str()), 1);
  // Names are matched whole, so the blank makes "wrap " an unknown name and wrap stays at 68. The
  // doctype-mode row exists but has no parser, hence the other message.
  EXPECT_EQ(takeMessages(),
            "Config: unknown option: wrap \n"
            "Config: unknown option: nosuch\n"
            "Config: missing or malformed argument for option: indent\n"
            "Config: missing or malformed argument for option: doctype-mode\n"
            "Config: unknown option: unknown!\n");
  EXPECT_EQ(number(OPT_WRAP), 68);
  EXPECT_EQ(number(OPT_INDENT), AUTOBOOL_NO);
  EXPECT_EQ(number(OPT_DOCTYPE_MODE), DOCTYPE_AUTO);
  EXPECT_EQ(optionGetString(doc, OPT_NEW_PRE_TAGS), nullptr);
  // The entry after the empty tag list is still read.
  EXPECT_EQ(number(OPT_SHOW_WARNINGS), 0);
}

TEST_F(ConfigFileTest, MissingFile) {
  const std::string path = fixture("no-such-file.cfg");
  EXPECT_EQ(loadConfigFile(doc, path.c_str()), -1);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(takeMessages().rfind("Config: Can't open \"" + path + "\"\n", 0), 0u);
  EXPECT_EQ(number(OPT_WRAP), 68);
  EXPECT_EQ(loadConfigFile(nullptr, path.c_str()), -22);
}

struct FileCase {
  const char* what;
  const char* content;
  OptionId id;
  int value;
};

TEST_F(ConfigFileTest, LineLayouts) {
  // The overlong name is skipped without a message, and the next line still sets wrap to 28.
  const std::string longName = std::string(70, 'a') + ": 1\nwrap: 28\n";
  const FileCase cases[] = {
      {"empty file", "", OPT_WRAP, 68},
      {"blank lines only", "\n\n  \n", OPT_WRAP, 68},
      {"leading blanks before the first entry", "   wrap: 20\n", OPT_WRAP, 20},
      {"CRLF line ends", "wrap: 21\r\nindent: yes\r\n", OPT_INDENT, AUTOBOOL_YES},
      {"CR line ends", "indent: yes\rwrap: 22\r", OPT_WRAP, 22},
      {"value after blanks", "wrap:     23", OPT_WRAP, 23},
      {"later entry wins", "wrap: 24\nwrap: 25\n", OPT_WRAP, 25},
      {"comment with colon", "#wrap: 26\n", OPT_WRAP, 68},
      {"uppercase name", "WRAP: 27\n", OPT_WRAP, 27},
      {"name too long for a name", longName.c_str(), OPT_WRAP, 28},
      {"indented continuation of a plain option", "wrap: 29\n  wrap: 30\n", OPT_WRAP, 29},
      {"tag list followed by a comment", "new-inline-tags: a\n  b\n# c\nwrap: 31\n", OPT_WRAP, 31},
      {"tag list at the end of the file", "wrap: 32\nnew-inline-tags: a\n", OPT_WRAP, 32},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the reset the comment case, which expects 68, would still see the 25 of the case
    // before it.
    optionResetAll(doc);
    const std::string path = writeTemp("layout.cfg", c.content);
    EXPECT_EQ(loadConfigFile(doc, path.c_str()), 0) << c.what;
    EXPECT_EQ(number(c.id), c.value) << c.what;
    EXPECT_EQ(takeMessages(), "") << c.what;
  }
}

// CRLF counts as one line end, so the blanks after it continue the list; new-empty-tags starts at
// the margin and ends it.
TEST_F(ConfigFileTest, TagListSpanningCrlfLines) {
  const std::string path =
      writeTemp("crlf.cfg", "new-pre-tags: p1\r\n  p2,p3\r\nnew-empty-tags: e1\r\nwrap: 40\r\n");
  ASSERT_EQ(loadConfigFile(doc, path.c_str()), 0);
  EXPECT_EQ(text(OPT_NEW_PRE_TAGS), "p1, p2, p3");
  EXPECT_EQ(text(OPT_NEW_EMPTY_TAGS), "e1");
  EXPECT_EQ(number(OPT_WRAP), 40);
}

// Loading also derives dependent options: wrap 0 becomes the largest 32-bit int, and
// enclose-block-text turns on enclose-text.
TEST_F(ConfigFileTest, AdjustsOptionsAfterLoading) {
  const std::string path = writeTemp("adjust.cfg", "wrap: 0\nenclose-block-text: yes\n");
  ASSERT_EQ(loadConfigFile(doc, path.c_str()), 0);
  EXPECT_EQ(number(OPT_WRAP), 2147483647);
  EXPECT_EQ(number(OPT_ENCLOSE_TEXT), 1);
}

TEST_F(ConfigFileTest, HomeDirectoryExpansion) {
  const char* oldHome = std::getenv("HOME");
  // Copied, because the setenv call below may invalidate the pointer from getenv.
  const std::string savedHome = oldHome != nullptr ? oldHome : "";

  setenv("HOME", VEMO_TEST_DIR, 1);
  EXPECT_EQ(loadConfigFile(doc, "~/home.cfg"), 0);
  EXPECT_EQ(number(OPT_WRAP), 33);

  // Without HOME the name is taken literally.
  unsetenv("HOME");
  EXPECT_EQ(loadConfigFile(doc, "~/home.cfg"), -1);
  EXPECT_EQ(takeMessages().rfind("Config: Can't open \"~/home.cfg\"\n", 0), 0u);

  // The environment belongs to the whole process, so later tests would see the change. If HOME was
  // unset at the start, unsetenv has already left it that way.
  if (oldHome != nullptr) {
    setenv("HOME", savedHome.c_str(), 1);
  }
}

}  // namespace
