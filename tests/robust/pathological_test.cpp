// Inputs at the limits of size, depth and encoding: each must go through the
// whole pipeline within its time allowance, with statuses in range, an
// intact tree, and its content in the output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/stream.h"
#include "robust/process_support.h"
#include "robust/robust_support.h"

using namespace vemo::engine;

namespace {

using robust::Deadline;
using robust::runPipeline;
using robust::RunResult;

void expectSane(const RunResult& r) {
  for (int status : {r.parseStatus, r.repairStatus, r.diagnoseStatus, r.saveStatus}) {
    EXPECT_GE(status, 0);
    EXPECT_LE(status, 2);
  }
  EXPECT_TRUE(r.intactAfterRepair);
  EXPECT_TRUE(r.intactAfterSave);
}

size_t countOf(const std::string& text, const std::string& what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Longest run of one character, to see that a huge text or value came
// through whole rather than cut or split by wrapping.
size_t longestRun(const std::string& text, char c) {
  size_t best = 0, run = 0;
  for (char x : text) {
    run = x == c ? run + 1 : 0;
    if (run > best) best = run;
  }
  return best;
}

TEST(PathologicalSize, MillionNestedElementsKeepEveryLevel) {
  Deadline deadline("million nested elements", 300);
  const size_t depth = 1000000;
  RunResult r = runPipeline(robust::nestedElements(depth), ENC_UTF8, {{"indent", "no"}}, true);
  expectSane(r);
  EXPECT_EQ(countOf(r.output, "<div>"), depth);
  EXPECT_EQ(countOf(r.output, "</div>"), depth);
}

TEST(PathologicalSize, MillionNestedElementsHoldingText) {
  // Every element end has boundary space to move; looking for an enclosing
  // pre at each of them must not cost the depth of the tree.
  Deadline deadline("million nested elements holding text", 300);
  const size_t depth = 1000000;
  RunResult r = runPipeline(robust::nestedTextElements(depth), ENC_UTF8, {}, true);
  expectSane(r);
  EXPECT_EQ(countOf(r.output, "<div>"), depth);
}

TEST(PathologicalSize, MillionNestedInlinesEndedByABlock) {
  // The block start tag is handed up through every level; each level's own
  // checks must not walk the whole tree above it again.
  Deadline deadline("million nested inlines ended by a block", 300);
  const size_t depth = 1000000;
  RunResult r = runPipeline(robust::nestedInlinesEndedByBlock(depth), ENC_UTF8, {}, true);
  expectSane(r);
  // The open span is re-opened inside the paragraph, once.
  EXPECT_EQ(countOf(r.output, "<span>"), depth + 1);
  EXPECT_NE(r.output.find("<p><span>y</span></p>"), std::string::npos);
}

TEST(PathologicalSize, NestedDefinitionListsEndedByTagsNoListTakes) {
  // Each end tag is offered to every open list in turn; asking whether it
  // closes something below the body must not climb the lists above.
  for (const char* endTag : {"</body>", "</dt>", "</html>"}) {
    Deadline deadline(endTag, 300);
    const size_t depth = 200000;
    RunResult r = runPipeline(robust::nestedDefinitionLists(depth, endTag), ENC_UTF8,
                              {{"indent", "no"}}, true);
    expectSane(r);
    EXPECT_EQ(countOf(r.output, "<dl>"), depth) << endTag;
    EXPECT_EQ(countOf(r.output, "<dt>x</dt>"), depth) << endTag;
  }
}

TEST(PathologicalSize, MillionSiblingElements) {
  Deadline deadline("million sibling elements", 300);
  const size_t count = 1000000;
  RunResult r = runPipeline(robust::siblingElements(count), ENC_UTF8, {}, true);
  expectSane(r);
  EXPECT_EQ(countOf(r.output, "<p>"), count);
}

TEST(PathologicalSize, FiftyMegabyteTextNodeComesThroughWhole) {
  Deadline deadline("50 MB text node", 300);
  const size_t bytes = 50u << 20;
  // A single unbroken word cannot be wrapped, so it must appear in one piece.
  RunResult r = runPipeline(robust::singleTextNode(bytes), ENC_UTF8, {}, true);
  expectSane(r);
  EXPECT_EQ(longestRun(r.output, 'a'), bytes);
}

TEST(PathologicalSize, TenMegabyteAttributeValueComesThroughWhole) {
  Deadline deadline("10 MB attribute value", 300);
  const size_t bytes = 10u << 20;
  RunResult r = runPipeline(robust::longAttributeValue(bytes), ENC_UTF8, {}, true);
  expectSane(r);
  EXPECT_EQ(longestRun(r.output, 'v'), bytes);
}

TEST(PathologicalSize, HundredThousandAttributesOnOneTag) {
  Deadline deadline("100,000 attributes", 300);
  const size_t count = 100000;
  RunResult r = runPipeline(robust::manyAttributes(count), ENC_UTF8, {}, true);
  expectSane(r);
  // Unknown attributes are reported but kept, every one of them.
  EXPECT_NE(r.output.find("a0=\"0\""), std::string::npos);
  EXPECT_NE(r.output.find("a99999=\"99999\""), std::string::npos);
  EXPECT_GE(countOf(r.output, "\""), 2 * count);
}

TEST(PathologicalSize, HundredThousandUnclosedInlinesAcrossParagraphs) {
  Deadline deadline("100,000 unclosed inline elements", 300);
  const size_t count = 100000;
  RunResult r = runPipeline(robust::unclosedInlines(count), ENC_UTF8, {}, true);
  expectSane(r);
  EXPECT_GE(countOf(r.output, "<p>"), count);
}

TEST(PathologicalSize, TenMegabyteCommentWithoutItsEnd) {
  Deadline deadline("10 MB unterminated comment", 300);
  RunResult r = runPipeline(robust::unterminatedComment(10u << 20), ENC_UTF8, {}, true);
  expectSane(r);
  EXPECT_NE(r.output.find("before"), std::string::npos);
}

// ---- Every byte value and broken sequences, in every encoding --------------

TEST(PathologicalEncoding, EveryByteValueInEveryEncoding) {
  const std::string input = robust::everyByteValue(64);
  for (int encoding = 0; encoding < ENCODING_COUNT; ++encoding) {
    SCOPED_TRACE(encodingOptionName(EncodingId(encoding)));
    Deadline deadline("every byte value", 60);
    for (const char* mode : {"no", "yes"}) {
      SCOPED_TRACE(mode);
      RunResult r = runPipeline(input, EncodingId(encoding), {{"input-xml", mode}});
      expectSane(r);
      EXPECT_GT(r.outputBytes, 0u);
    }
  }
}

// Each input ends, or is interrupted, in the middle of a multi-byte
// character. Single-byte encodings get the same bytes: there they are just
// characters.
struct Truncation {
  const char* label;
  EncodingId encoding;
  std::string bytes;
};

std::string le16(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

std::string be16(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u >> 8));
    out.push_back(static_cast<char>(u & 0xFF));
  }
  return out;
}

std::vector<Truncation> truncations() {
  std::vector<Truncation> cases = {
      {"utf8 lead byte at the end", ENC_UTF8, "<p>x\xC3"},
      {"utf8 two of three bytes at the end", ENC_UTF8, "<p>x\xE2\x82"},
      {"utf8 three of four bytes at the end", ENC_UTF8, "<p>x\xF0\x9F\x98"},
      {"utf8 cut before a tag", ENC_UTF8, "<p>\xF0\x9F<b>x</b>\xE2</p>"},
      {"utf8 cut inside an attribute", ENC_UTF8, "<p title=\"\xE2\x82\">x</p>"},
      {"utf8 cut inside a tag name", ENC_UTF8, "<\xC3"},
      {"utf8 lone continuation bytes", ENC_UTF8, "<p>\x80\xBF\x80</p>"},
      {"utf16le odd byte at the end", ENC_UTF16LE, le16(u"<p>x") + "\x41"},
      {"utf16le high surrogate at the end", ENC_UTF16LE, le16(u"<p>x\xD83D")},
      {"utf16le high surrogate before a tag", ENC_UTF16LE, le16(u"<p>\xD83D<b>x</b></p>")},
      {"utf16le lone low surrogate", ENC_UTF16LE, le16(u"<p>\xDE00</p>")},
      {"utf16be odd byte at the end", ENC_UTF16BE, be16(u"<p>x") + "\x00"},
      {"utf16be high surrogate at the end", ENC_UTF16BE, be16(u"<p>x\xD83D")},
      {"utf16be high surrogate inside a value", ENC_UTF16BE, be16(u"<p a=\"\xD83D\">x</p>")},
      {"utf16 byte-order mark then odd byte", ENC_UTF16, "\xFE\xFF" + be16(u"<p>") + "\x00"},
      {"utf16 byte-order mark only, cut", ENC_UTF16, "\xFF"},
      {"shiftjis lead byte at the end", ENC_SHIFTJIS, "<p>x\x81"},
      {"shiftjis lead byte before a tag", ENC_SHIFTJIS, "<p>\x88<b>x</b></p>"},
      {"big5 lead byte at the end", ENC_BIG5, "<p>x\xA4"},
      {"big5 lead byte before a tag", ENC_BIG5, "<p>\xA4<b>x</b></p>"},
      {"iso2022 escape at the end", ENC_ISO2022, "<p>x\x1B"},
      {"iso2022 escape dollar at the end", ENC_ISO2022, "<p>x\x1B$"},
      {"iso2022 two-byte mode, one byte", ENC_ISO2022, "<p>x\x1B$B\x30"},
      {"iso2022 two-byte mode never left", ENC_ISO2022, "<p>\x1B$B\x30\x21<b>x</b></p>"},
  };
  // The multi-byte cases again under every other encoding.
  const size_t count = cases.size();
  for (size_t i = 0; i < count; ++i)
    for (int encoding = 0; encoding < ENCODING_COUNT; ++encoding)
      if (encoding != cases[i].encoding)
        cases.push_back({cases[i].label, EncodingId(encoding), cases[i].bytes});
  return cases;
}

TEST(PathologicalEncoding, TruncatedSequencesInEveryEncoding) {
  Deadline deadline("truncated sequences", 300);
  for (const Truncation& t : truncations()) {
    SCOPED_TRACE(std::string(t.label) + " under " + encodingOptionName(t.encoding));
    for (const char* mode : {"no", "yes"}) {
      RunResult r = runPipeline(t.bytes, t.encoding, {{"input-xml", mode}}, true);
      expectSane(r);
    }
  }
}

// The same inputs through the command line: the exit code stays 0 to 2 and
// the output file is written whole.
TEST(PathologicalCommandLine, ExitCodesStaySane) {
  namespace fs = std::filesystem;
  struct Case {
    const char* label;
    std::string input;
    const char* encoding;
    const char* expected;  // text the output must hold
  };
  const Case cases[] = {
      {"million nested elements", robust::nestedElements(1000000), "utf8", "<div>"},
      {"50 MB text node", robust::singleTextNode(50u << 20), "utf8", "aaaaaaaa"},
      {"10 MB unterminated comment", robust::unterminatedComment(10u << 20), "utf8", "before"},
      {"every byte value", robust::everyByteValue(64), "latin1", "<body>"},
      {"every byte value as utf16", robust::everyByteValue(64), "utf16", "<body>"},
      {"truncated shiftjis", "<p>x\x81", "shiftjis", "<p>"},
  };
  const fs::path folder =
      fs::temp_directory_path() / ("vemo-pathological-" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Deadline deadline(c.label, 300);
    robust::writeWholeFile(folder / "in.html", c.input);
    // Read under the encoding, written as UTF-8 so the check can read it.
    robust::ProcessResult r =
        robust::runVemo({"-q", "--input-encoding", c.encoding, "--output-encoding", "utf8",
                         "--force-output", "yes", "-o", "out.html", "in.html"},
                        folder);
    EXPECT_TRUE(r.exited) << "ended by signal " << r.code;
    EXPECT_GE(r.code, 0);
    EXPECT_LE(r.code, 2);
    const std::string out = robust::readWholeFile(folder / "out.html");
    EXPECT_NE(out.find(c.expected), std::string::npos);
  }
  fs::remove_all(folder);
}

}  // namespace
