// The output line: growth, break points, the spaces after a break, breaks
// inside attribute values and script literals, line ends, wrap suspension
// and the punctuation break classes.

#include <gtest/gtest.h>

#include "print/print_support.h"

namespace {

// A writer to a file takes whole pieces of a line where they are printable
// ASCII, through its own block; what reaches the file must be what a writer
// over a string sink gets: long lines past the piece size, kept spaces, indentation
// and characters that need the encoder, in each kind of encoding, also
// past the size of the writer's block.
TEST(LineBuffer, FileWriterGetsWhatACharacterSinkGets) {
  std::string pre(1500, 'x');
  pre.replace(300, 2, "  ");
  pre.replace(700, 2, "\xC3\xA9");
  pre.replace(1100, 3, "\xE2\x82\xAC");
  std::string words;
  for (int i = 0; i < 120; ++i) words += (i % 7 == 0 ? "caf\xC3\xA9 " : "word ");
  std::string manyWords;  // longer than the writer's block
  for (int i = 0; i < 80; ++i) manyWords += "<p>" + words + "</p>";
  const std::string pages[] = {
      "<title>t</title><pre>" + pre + "</pre>",
      "<title>t</title><div><div><p>" + words + "</p><!-- a  kept   comment --></div></div>",
      "<title>t</title><div>" + manyWords + "<pre>" + pre + "</pre></div>",
  };
  for (EncodingId encoding : {ENC_UTF8, ENC_LATIN1, ENC_ASCII, ENC_UTF16LE}) {
    for (const std::string& page : pages) {
      for (const int newline : {NL_LF, NL_CRLF, NL_CR}) {
        SCOPED_TRACE(encoding);
        SCOPED_TRACE(newline);
        const auto setup = [encoding, newline](Document* d) {
          optionSetInt(d, OPT_OUTPUT_ENCODING, encoding);
          optionSetInt(d, OPT_NEWLINE, newline);
          optionSetBool(d, OPT_INDENT, true);
        };
        PrintFixture bySink(encoding);
        const std::string expected = bySink.run(page, setup);

        PrintFixture byFile(encoding);
        byFile.parse(page, setup);
        repairDocument(byFile.doc);
        FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        CharWriter* writer = makeFileWriter(file, encoding, newline);
        saveToWriter(byFile.doc, writer);
        flushWriter(writer);
        std::rewind(file);
        std::string got;
        for (int c; (c = std::fgetc(file)) != EOF;) got += static_cast<char>(c);
        releaseWriter(writer);
        EXPECT_GT(expected.size(), 1000u);
        EXPECT_EQ(got, expected);
      }
    }
  }
}

// The line holds code points in bytes of its own; each must reach the
// encoder as the code point it was, of every length the line stores (also
// past U+10FFFF, which some encoders refuse and others cut to a byte), and
// the wrap column must count code points, not bytes.
TEST(LineBuffer, EveryCodePointReachesTheEncoderAsItWas) {
  const uint32_t points[] = {'a',       '\t',      27,         127,         KEPT_SPACE,  0x80,
                             0xE9,      0x7FF,     0x800,      0x20AC,      0xFFFD,      0xFFFF,
                             0x10000,   0x1F600,   0x10FFFF,   0x110000,    0x1FFFFF,    0x200000,
                             0x3FFFFFF, 0x4000000, 0x7FFFFFFF, 0x80000041u, 0xFFFFFFFFu, 'z'};
  for (EncodingId encoding : {ENC_UTF8, ENC_RAW, ENC_UTF16BE, ENC_LATIN1, ENC_BIG5, ENC_ISO2022}) {
    SCOPED_TRACE(encoding);
    PrintFixture f(encoding);
    for (const uint32_t c : points) lineAppend(f.doc, c);
    EXPECT_EQ(linePoints(f.doc->printer), std::size(points));
    endLine(f.doc, 0);

    std::string expected;
    CharWriter direct;
    direct.encoding = encoding;
    direct.newlineMode = NL_LF;
    direct.sink.data = &expected;
    direct.sink.putByte = [](uint32_t byte, void* data) {
      static_cast<std::string*>(data)->push_back(static_cast<char>(byte & 0xFF));
    };
    for (const uint32_t c : points) writeChar(c == KEPT_SPACE ? ' ' : c, &direct);
    writeChar('\n', &direct);
    EXPECT_EQ(f.out, expected);
  }

  // Ten three-byte characters and a break point: broken where ten ASCII
  // characters would be.
  PrintFixture g;
  optionSetInt(g.doc, OPT_WRAP, 12);
  g.append("ab");
  noteBreak(g.doc, 0);
  for (int i = 0; i < 9; ++i) lineAppend(g.doc, 0x20AC);
  EXPECT_FALSE(wrapIfFull(g.doc, 0));  // 11 code points
  lineAppend(g.doc, 0x20AC);
  EXPECT_TRUE(wrapIfFull(g.doc, 0));
  EXPECT_EQ(g.out, "ab\n");
  EXPECT_EQ(linePoints(g.doc->printer), 10u);
  EXPECT_EQ(g.doc->printer.length, 30u);
}

TEST(LineBuffer, GrowsByDoublingFrom256AndKeepsAFreeSlot) {
  PrintFixture f;
  EXPECT_EQ(f.doc->printer.capacity, 0u);
  lineAppend(f.doc, 'a');
  EXPECT_EQ(f.doc->printer.capacity, 256u);
  for (int i = 1; i < 255; ++i) lineAppend(f.doc, 'a');
  EXPECT_EQ(f.doc->printer.capacity, 256u);
  lineAppend(f.doc, 'a');  // the 256th code point needs the free slot
  EXPECT_EQ(f.doc->printer.capacity, 512u);
  for (int i = 256; i < 300; ++i) lineAppend(f.doc, 'a');
  EXPECT_EQ(f.doc->printer.capacity, 512u);
  EXPECT_EQ(f.doc->printer.length, 300u);
  // A long text appended at once grows past several doublings.
  std::string text(3000, 'b');
  f.doc->printer.length = lineAppendText(f.doc, text.c_str(), f.doc->printer.length);
  EXPECT_EQ(f.doc->printer.length, 3300u);
  EXPECT_EQ(f.doc->printer.capacity, 4096u);
  EXPECT_EQ(f.doc->printer.line[3299], 'b');
  EXPECT_EQ(linePoints(f.doc->printer), 3300u);
}

TEST(LineBuffer, LineWithoutBreakPointIsNeverBroken) {
  PrintFixture f;
  optionSetInt(f.doc, OPT_WRAP, 10);
  for (char c : std::string(40, 'x')) {
    wrapIfFull(f.doc, 0);
    lineAppend(f.doc, uint32_t(c));
  }
  endLine(f.doc, 0);
  EXPECT_EQ(f.out, std::string(40, 'x') + "\n");
}

TEST(LineBuffer, BreaksAtTheBreakPointOnceIndentPlusLengthReachesWrap) {
  PrintFixture f;
  optionSetInt(f.doc, OPT_WRAP, 20);
  endLineIfAny(f.doc, 4);  // nothing written; no width yet either
  EXPECT_EQ(f.out, "");
  f.doc->printer.records[0].width = 4;
  f.append("aaaa bbbbbbb");
  f.doc->printer.breakAt = 4;
  EXPECT_FALSE(wrapIfFull(f.doc, 4));  // 12 + 4 < 20
  f.append("cccc");
  EXPECT_TRUE(wrapIfFull(f.doc, 4));  // 16 + 4 reaches 20
  // Exactly the part before the break point, then the spaces after it are
  // dropped from the next line.
  EXPECT_EQ(f.out, "    aaaa\n");
  EXPECT_EQ(f.line(), "bbbbbbbcccc");
  endLine(f.doc, 0);
  EXPECT_EQ(f.out, "    aaaa\n    bbbbbbbcccc\n");
}

TEST(LineBuffer, EndLineWritesEmptyLinesEndLineIfAnyDoesNot) {
  PrintFixture f;
  endLine(f.doc, 0);
  endLineIfAny(f.doc, 0);
  EXPECT_EQ(f.out, "\n");
  f.append("x");
  endLineIfAny(f.doc, 2);
  EXPECT_EQ(f.out, "\nx\n");
  EXPECT_EQ(f.doc->printer.records[0].width, 2);
  f.append("y");
  endLine(f.doc, 0);
  EXPECT_EQ(f.out, "\nx\n  y\n");
}

TEST(LineBuffer, NoteBreakPastTheWrapColumnSetsTheNextLinesIndent) {
  PrintFixture f;
  optionSetInt(f.doc, OPT_WRAP, 10);
  f.append("abc");
  EXPECT_TRUE(noteBreak(f.doc, 2));
  EXPECT_EQ(f.doc->printer.breakAt, 3u);
  EXPECT_EQ(f.doc->printer.records[0].width, 2);
  f.append(" defghijk");
  EXPECT_FALSE(noteBreak(f.doc, 6));
  EXPECT_EQ(f.doc->printer.current, 1u);
  EXPECT_EQ(f.doc->printer.records[1].width, 6);
  EXPECT_FALSE(noteBreak(f.doc, 8));  // a pending break keeps its indent
  EXPECT_EQ(f.doc->printer.records[1].width, 6);
  breakLine(f.doc);
  EXPECT_EQ(f.out, "  abc\n");
  EXPECT_EQ(f.doc->printer.records[0].width, 6);
  EXPECT_EQ(f.doc->printer.current, 0u);
  EXPECT_EQ(f.line(), "defghijk");
}

TEST(LineBuffer, BreakInsideAValueKeepsItsSpacesAndEndsWithASpace) {
  PrintFixture f;
  optionSetInt(f.doc, OPT_WRAP, 16);
  f.append("<a title=\"one");
  const int32_t valueMark = 10;
  f.doc->printer.records[0].valueStart = valueMark;
  EXPECT_TRUE(noteBreakInValue(f.doc, 0, valueMark, -1));
  f.append("  two");
  breakLineInValue(f.doc);
  EXPECT_EQ(f.out, "<a title=\"one \n");
  EXPECT_EQ(f.line(), "  two");
}

TEST(LineBuffer, ToggleLiteralOpensAtTheLengthAndCloses) {
  PrintFixture f;
  f.append("abc");
  EXPECT_EQ(toggleLiteral(f.doc), 3);
  EXPECT_EQ(f.doc->printer.records[0].literalStart, 3);
  EXPECT_EQ(toggleLiteral(f.doc), -1);
  EXPECT_EQ(f.doc->printer.records[0].literalStart, -1);
}

TEST(LineBuffer, SuspendedWrappingBreaksNothingAndComesBack) {
  PrintFixture f;
  optionSetInt(f.doc, OPT_WRAP, 10);
  const uint32_t saved = suspendWrapping(f.doc);
  EXPECT_EQ(saved, 10u);
  for (int i = 0; i < 30; ++i) {
    lineAppend(f.doc, 'a');
    noteBreak(f.doc, 0);
    lineAppend(f.doc, ' ');
    wrapIfFull(f.doc, 0);
  }
  EXPECT_EQ(f.out, "");
  resumeWrapping(f.doc, saved);
  EXPECT_EQ(optionGetInt(f.doc, OPT_WRAP), 10);
  EXPECT_TRUE(wrapIfFull(f.doc, 0));
  EXPECT_FALSE(f.out.empty());
}

TEST(LineBuffer, ReleasingTheDocumentFreesTheLine) {
  PrintFixture f;
  lineAppend(f.doc, 'a');
  freePrintState(f.doc);
  EXPECT_EQ(f.doc->printer.line, nullptr);
  EXPECT_EQ(f.doc->printer.capacity, 0u);
  EXPECT_EQ(f.doc->printer.records[1].literalStart, -1);
}

TEST(PunctuationClasses, UnicodeTable) {
  struct Case {
    uint32_t c;
    int cls;
  } cases[] = {
      {'a', 0},    {',', 0},    {0x1FFF, 0},  {0x2000, 2},  {0x2007, 0},  {0x2011, 0}, {0x2010, 2},
      {0x2018, 1}, {0x2019, 2}, {0x201A, 1},  {0x201B, 1},  {0x202F, 0},  {0x2045, 1}, {0x2046, 2},
      {0x3001, 2}, {0x300C, 1}, {0x300D, 2},  {0x30FB, 2},  {0xFF08, 1},  {0xFF09, 2}, {0xFF62, 1},
      {0xFF65, 2}, {0xFF66, 0}, {0x10100, 2}, {0x1039F, 2}, {0x103A0, 0}, {0x2029, 2}, {0x2044, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(punctuationClass(k.c), k.cls) << std::hex << k.c;
}

TEST(PunctuationClasses, Big5BracketRow) {
  EXPECT_EQ(big5PunctuationClass(0xA15D), 1);  // odd trail inside the bracket range
  EXPECT_EQ(big5PunctuationClass(0xA15E), 2);
  EXPECT_EQ(big5PunctuationClass(0xA15C), 2);
  EXPECT_EQ(big5PunctuationClass(0xA1AD), 2);
  EXPECT_EQ(big5PunctuationClass(0xA1AB), 1);
  EXPECT_EQ(big5PunctuationClass(0xA241), 0);
  EXPECT_EQ(big5PunctuationClass('a'), 0);
}

}  // namespace
