// Character classes, the text buffer, and tokenizing hostile input.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lexer/charclass.h"
#include "lexer/scanner.h"
#include "lexer/token_dump.h"
#include "support/cases.h"
#include "util/str.h"

using namespace vemo::engine;

namespace {

// Checks the character classes and case mapping, the scanner's text buffer and starting state, and
// that the tokenizer copes with cut-off, malformed and very large input. The class tests compare
// tables of expected answers, and the buffer tests append straight to a scanner opened on an empty
// string. The hostile-input tests read through TokenizerRun, whose next() frees each token it
// describes. Where a test calls nextToken itself to inspect a node, it must release that node and
// clear scanner->token before going on.
TEST(CharClass, AsciiMembership) {
  struct Row {
    uint32_t c;
    bool digit, letter, name, white, lineEnd, upper;
  };
  // Letters and digits are name characters as well, and each line end, form feed included, is also
  // white space. Codes beyond ASCII belong to none of these classes: 0xE9 fails isLetter here but
  // passes isXmlLetter below.
  const Row rows[] = {
      {'0', true, false, true, false, false, false},
      {'9', true, false, true, false, false, false},
      {'a', false, true, true, false, false, false},
      {'Z', false, true, true, false, false, true},
      {'-', false, false, true, false, false, false},
      {'.', false, false, true, false, false, false},
      {':', false, false, true, false, false, false},
      {'_', false, false, true, false, false, false},
      {' ', false, false, false, true, false, false},
      {'\t', false, false, false, true, false, false},
      {'\n', false, false, false, true, true, false},
      {'\r', false, false, false, true, true, false},
      {'\f', false, false, false, true, true, false},
      {'/', false, false, false, false, false, false},
      {'@', false, false, false, false, false, false},
      {0xE9, false, false, false, false, false, false},
      {0xA0, false, false, false, false, false, false},
  };
  initCharacterClasses();
  initCharacterClasses();  // repeating it changes nothing
  for (const Row& r : rows) {
    SCOPED_TRACE(vemo_test::rowOf(rows, r));
    EXPECT_EQ(isDigit(r.c), r.digit) << r.c;
    EXPECT_EQ(isLetter(r.c), r.letter) << r.c;
    EXPECT_EQ(isNameChar(r.c), r.name) << r.c;
    EXPECT_EQ(isWhite(r.c), r.white) << r.c;
    EXPECT_EQ(isLineEnd(r.c), r.lineEnd) << r.c;
    EXPECT_EQ(isUpper(r.c), r.upper) << r.c;
  }
  EXPECT_EQ(toLower('Q'), uint32_t('q'));
  EXPECT_EQ(toUpper('q'), uint32_t('Q'));
  EXPECT_EQ(toLower(0xC9), 0xC9u);  // only ASCII letters change
  EXPECT_EQ(toUpper(0xE9), 0xE9u);
  // '[' is 0x5B, directly after 'Z' at 0x5A, so an upper-case range one code too wide would change
  // it.
  EXPECT_EQ(toLower('['), uint32_t('['));
}

TEST(CharClass, XmlNameClasses) {
  struct Row {
    uint32_t c;
    bool letter, nameChar;
  };
  // Letters are name characters too, but not the reverse: digits, '-', '_', ':', combining marks
  // and extenders pass only the second check. 0xD7A4 lies one past the last Hangul syllable, and
  // 0x10000 is the first code that needs more than 16 bits.
  const Row rows[] = {
      {'a', true, true},
      {'Z', true, true},
      {'5', false, true},
      {'-', false, true},
      {'_', false, true},
      {':', false, true},
      {' ', false, false},
      {0xE9, true, true},
      {0xD7, false, false},  // multiplication sign
      {0xF7, false, false},
      {0x4E00, true, true},
      {0x3007, true, true},  // ideographic
      {0x0300, false, true},
      {0x0660, false, true},
      {0x00B7, false, true},  // combining, digit,
                              // extender
      {0xAC00, true, true},
      {0xD7A4, false, false},
      {0x10000, false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(vemo_test::rowOf(rows, r));
    EXPECT_EQ(isXmlLetter(r.c), r.letter) << std::hex << r.c;
    EXPECT_EQ(isXmlNameChar(r.c), r.nameChar) << std::hex << r.c;
  }
}

TEST(TextBuffer, GrowsByDoublingAndStaysTerminated) {
  TokenizerRun run;
  run.open("");
  Scanner* s = run.doc->scanner;
  // No memory is taken until the first byte is appended.
  EXPECT_EQ(s->capacity, 0u);
  appendByte(s, 'x');
  EXPECT_EQ(s->capacity, 8192u);
  // Adds 8189 bytes to the first one. The last of them is appended at length 8189, and 8189 + 2 is
  // still below 8192, so the buffer must not grow yet.
  for (uint32_t i = 1; i < 8190; ++i) appendByte(s, 'y');
  EXPECT_EQ(s->length, 8190u);
  EXPECT_EQ(s->capacity, 8192u);
  appendByte(s, 'z');  // length + 2 reaches the capacity
  EXPECT_EQ(s->capacity, 16384u);
  EXPECT_EQ(s->textBuffer[s->length], '\0');
  // The first byte and the newest one show that growing kept the old content and that writing went
  // on at the right place.
  EXPECT_EQ(s->textBuffer[0], 'x');
  EXPECT_EQ(s->textBuffer[8190], 'z');
}

TEST(TextBuffer, CharactersAreStoredAsUtf8) {
  TokenizerRun run;
  run.open("");
  Scanner* s = run.doc->scanner;
  appendChar(s, 'A');
  appendChar(s, 0xE9);
  appendChar(s, 0x20AC);
  appendChar(s, 0x1F600);
  appendChar(s, 0xFFFF);     // refused by the encoder
  appendChar(s, 0x110000);   // beyond Unicode
  appendChar(s, 0xDC00);     // a lone surrogate has no UTF-8 form
  // Each byte is encoded on its own, so 0xE9 becomes C3 A9. Text that is already UTF-8 would be
  // encoded twice by this call.
  appendString(s, "b\xE9");  // bytes taken as characters
  // Each of the three refused codes leaves U+FFFD (EF BF BD) in the buffer rather than nothing.
  // The literal is split before "b" because b is a hex digit and would be read as part of the
  // escape before it.
  EXPECT_EQ(std::string(s->textBuffer, s->length),
            "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
            "b\xC3\xA9");
}

TEST(TextBuffer, NewScannerStartsClean) {
  TokenizerRun run;
  run.open("");
  Scanner* s = run.doc->scanner;
  EXPECT_EQ(s->line, 1);
  EXPECT_EQ(s->column, 1);
  // 0x1FFF for the thirteen plus 0xE000 for the proprietary sets gives 0xFFFF, and 0x20000 adds
  // HTML5. The mask starts wide because reading tags and references only narrows it.
  EXPECT_EQ(s->versions, 0x2FFFFu);  // the thirteen, proprietary and HTML5
  EXPECT_EQ(s->declaredVersion, 0u);
  EXPECT_EQ(s->state, LEXSTATE_CONTENT);
  EXPECT_EQ(s->document, run.doc);
}

// Every mode over inputs built to break things ends with a finite token
// stream (the dump gives up and reports "endless" otherwise).
TEST(HostileInput, EveryInputEndsInEveryMode) {
  // The first input contains NUL bytes, so its length of 8 is given; without it the string would
  // end after "a".
  const std::string inputs[] = {
      std::string("a\0b<p\0>\0", 8),
      "<",
      "</",
      "<!",
      "<!-",
      "<!--",
      "<!---->-->",
      "<!DOCTYPE",
      "<!DOCTYPE html PUBLIC \"x",
      "<![",
      "<![CDATA[",
      "<![CDATA[]]",
      "<?",
      "<?xml ",
      "<?xml version=\"1.0",
      "<?xml ?",
      "<%",
      "<#",
      "<?php",
      "<a",
      "<a ",
      "<a b",
      "<a b=",
      "<a b=\"",
      "<a b='x",
      "<a b=<",
      "<a b=<%",
      "<a b=<x\"",
      "<a <%",
      "<a <?",
      "<a/",
      "<a//////>",
      "<a ======\"\"\"''''>",
      "&",
      "&#",
      "&#x",
      "&#99999999999999999999;",
      "&#xFFFFFFFFFFFF;",
      "&#55296;",
      "<script>",
      "</script",
      "<<<<<<<<",
      ">>>>>>",
      "]]>]]>",
      "\xFF\xFE\xC3",
  };
  const LexMode modes[] = {LEX_SKIP_SPACE, LEX_TEXT, LEX_PRE, LEX_NO_MARKUP, LEX_SCRIPT};
  for (const std::string& input : inputs) {
    for (LexMode mode : modes) {
      TokenizerRun run;
      run.open(input);
      // This node lives on the stack and its name is a string literal, so it must not reach
      // releaseNodes.
      DocNode container;
      container.kind = NODE_START;
      container.tagName = const_cast<char*>("script");
      run.doc->scanner->container = &container;
      // Raw content is asked for once per script element; the rest follows as markup.
      if (mode == LEX_SCRIPT) run.next(LEX_SCRIPT);
      std::string tokens = run.all(mode == LEX_SCRIPT ? LEX_TEXT : mode);
      // The cut-off is 16 tokens per input byte plus 64, so "<a" may give up to 96 tokens before
      // it counts as endless.
      EXPECT_EQ(tokens.find("...(endless)"), std::string::npos) << input << " mode " << mode;
      // `container` is destroyed before `run`, so the scanner must let go of it before the
      // document is released.
      run.doc->scanner->container = nullptr;
    }
  }
}

TEST(HostileInput, HugeValuesAndManyAttributes) {
  // 1,048,576 bytes, far more than the text buffer's first 8192, given once quoted and once
  // unquoted. Both values must arrive whole and in source order.
  std::string value(1 << 20, 'v');
  TokenizerRun run;
  run.open("<p title=\"" + value + "\" class=" + value + ">x");
  DocNode* p = nextToken(run.doc, LEX_TEXT);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->attrList, nullptr);
  EXPECT_EQ(strLength(p->attrList->value), value.size());
  ASSERT_NE(p->attrList->next, nullptr);
  EXPECT_EQ(strLength(p->attrList->next->value), value.size());
  releaseNodes(run.doc, p);
  run.doc->scanner->token = nullptr;
  EXPECT_EQ(run.next(LEX_TEXT), "T\"x\"");

  std::string tag = "<p";
  // The names data-0 to data-4999 all differ, so the count does not depend on how repeated
  // attributes are treated.
  for (int i = 0; i < 5000; ++i) tag += " data-" + std::to_string(i) + "=" + std::to_string(i);
  TokenizerRun many;
  many.open(tag + ">");
  DocNode* node = nextToken(many.doc, LEX_TEXT);
  ASSERT_NE(node, nullptr);
  int count = 0;
  for (NodeAttr* a = node->attrList; a; a = a->next) ++count;
  EXPECT_EQ(count, 5000);
  releaseNodes(many.doc, node);
  many.doc->scanner->token = nullptr;
}

TEST(HostileInput, LongEntityNameStaysLiteral) {
  std::string name(100000, 'q');
  std::string messages;
  EXPECT_EQ(tokensOf("&" + name + ";", LEX_TEXT, &messages), "T\"&" + name + ";\"");
  // Looks for part of the message only, so the test does not settle how much of the long name is
  // printed.
  EXPECT_NE(messages.find("unknown entity"), std::string::npos);
}

}  // namespace
