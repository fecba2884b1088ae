// The document skeleton: html, head, title and body placed or inferred,
// head elements moved, frames, content after the body.
#include <gtest/gtest.h>

#include "parser/parse_support.h"

namespace {

// The parser has to build a whole skeleton from nothing. In the expected tree each name carries an
// asterisk, so html, head, title and body are all made up, and the body has no parentheses because
// it has no children.
TEST(DocumentSkeleton, EmptyInputGetsEveryPart) {
  ParsedDocument parsed("");
  EXPECT_EQ(parsed.tree(), "html*(head*(title*) body*)");
  // Comparing the whole vector pins the order and the number of messages, so one extra warning
  // fails too. The DOCTYPE warning carries no line and column prefix, while the title warning
  // does.
  EXPECT_EQ(
      parsed.messages(),
      (std::vector<std::string>{"Warning: missing <!DOCTYPE> declaration",
                                "line 1 column 1 - Warning: inserting missing 'title' element"}));
}

// Inputs without a DOCTYPE, so each expected list opens with the warning about it.
TEST(DocumentSkeleton, HeadElementsAndText) {
  struct Case {
    const char* name;
    const char* input;
    const char* tree;
    // The complete list in the order reported, not a selection.
    std::vector<std::string> messages;
  };
  // In the last case the text x at column 7 ends the head and a body is inferred there. The head
  // end tag stands at column 8 and the title at column 15, yet both are reported at column 7,
  // where that body starts. The title still ends up in the head.
  const Case cases[] = {
      // Messages about misplaced content are placed at the element holding it.
      {"title after body text moves to the head",
       "<p>x</p>\n<title>t</title>",
       "html*(head*(title(\"t\")) body*(p(\"x\")))",
       {"Warning: missing <!DOCTYPE> declaration",
        "line 1 column 1 - Warning: <title> isn't allowed in <body> elements"}},
      {"two titles",
       "<title>a</title><title>b</title>",
       "html*(head*(title(\"a\") title(\"b\")) body*)",
       {"Warning: missing <!DOCTYPE> declaration",
        "line 1 column 17 - Warning: too many title elements in <head>"}},
      {"text in the head ends it",
       "<head>x</head><title>t</title>",
       "html*(head(title(\"t\")) body*(\"x\"))",
       {"Warning: missing <!DOCTYPE> declaration",
        "line 1 column 1 - Warning: plain text isn't allowed in <head> elements",
        "line 1 column 7 - Warning: </head> isn't allowed in <body> elements",
        "line 1 column 7 - Warning: <title> isn't allowed in <body> elements"}},
  };
  for (const Case& c : cases) {
    // The trace adds the case name to a failure raised in this pass of the loop. The EXPECT macros
    // do not stop the test, so the remaining cases still run after a mismatch.
    SCOPED_TRACE(c.name);
    ParsedDocument parsed(c.input);
    EXPECT_EQ(parsed.tree(), c.tree) << c.name;
    EXPECT_EQ(parsed.messages(), c.messages) << c.name << "\n" << parsed.allMessages();
  }
}

TEST(DocumentSkeleton, HeadAndTitleRepairs) {
  struct Case {
    const char* name;
    const char* input;  // after a DOCTYPE of 63 characters
    const char* tree;   // below the DOCTYPE
    std::vector<std::string> messages;
  };
  // Columns count on from 64. In the first case head takes 64 to 69, the first title tag starts at
  // 70 and the text b at 85, where the inferred body begins. In the second base case the head and
  // the title fill 64 to 85 and the first base 86 to 100, which puts the extra one at 101.
  const Case cases[] = {
      {"title start tag inside a title closes it",
       "<head><title>a<title>b</head>",
       "html*(head(title(\"a\")) body*(\"b\"))",
       {"line 1 column 70 - Warning: <title> is probably intended as </title>",
        "line 1 column 64 - Warning: plain text isn't allowed in <head> elements",
        "line 1 column 85 - Warning: </head> isn't allowed in <body> elements"}},
      {"element inside a title ends it",
       "<title>a<b>x</b>",
       "html*(head*(title(\"a\")) body*(b(\"x\")))",
       {"line 1 column 64 - Warning: missing </title> before <b>"}},
      {"title left open",
       "<title>abc",
       "html*(head*(title(\"abc\")) body*)",
       {"line 1 column 64 - Warning: missing </title>"}},
      {"second base element",
       "<head><title>t</title><base href=\"a\"><base href=\"b\"></head>",
       "html*(head(title(\"t\") base base) body*)",
       {"line 1 column 101 - Warning: too many base elements in <head>"}},
      {"style sheet instruction moves before html",
       "<head><?xml-stylesheet href=\"a\"?><title>t</title></head>",
       "?xml-stylesheet html*(head(title(\"t\")) body*)",
       {"line 1 column 64 - Warning: xml-stylesheet isn't allowed in <head> elements"}},
      {"end tag before the document element",
       "</p><title>t</title>",
       "html*(head*(title(\"t\")) body*)",
       {"line 1 column 64 - Warning: discarding unexpected </p>"}},
  };
  const std::string doctype = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedDocument parsed(doctype + c.input);
    // The case trees leave out the DOCTYPE, so it is put back in front here. For the style sheet
    // case this also fixes the order: the instruction lands after the DOCTYPE and before html.
    EXPECT_EQ(parsed.tree(), std::string("!DOCTYPE ") + c.tree) << c.name;
    EXPECT_EQ(parsed.messages(), c.messages) << c.name << "\n" << parsed.allMessages();
  }
}

// The html start tag is 43 characters long, so column 44 is the head, the element that could not
// hold the paragraph, and not the paragraph itself. Other messages of this parse are not checked.
TEST(DocumentSkeleton, XhtmlHeadReportsWhatEndsIt) {
  ParsedDocument parsed(
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title><p>x</p>");
  EXPECT_EQ(parsed.tree(), "html(head(title(\"t\")) body*(p(\"x\")))");
  EXPECT_TRUE(parsed.hasMessage("line 1 column 44 - Warning: <p> isn't allowed in <head> elements"))
      << parsed.allMessages();
}

TEST(DocumentSkeleton, ContentAfterTheBodyEnd) {
  // The paragraph's own end tag closes it, so only its start tag is late; the
  // first html end tag is dropped silently, the second one is not.
  ParsedDocument parsed(withPreamble("<p>a</p></body>\n<p>b</p></html></html>"));
  // The late paragraph joins the same body as a sibling of the first, so nothing written after the
  // body end tag is lost.
  EXPECT_EQ(parsed.body(), "p(\"a\") p(\"b\")");
  EXPECT_EQ(parsed.messages(), (std::vector<std::string>{
                                   "line 1 column 80 - Warning: content occurs after end of body",
                                   "line 3 column 16 - Warning: discarding unexpected </html>"}))
      << parsed.allMessages();
}

TEST(DocumentSkeleton, StrayElementsInTheBodyGetTheirContainers) {
  struct Case {
    const char* input;
    // Children of the body in dump notation, where the asterisk tells an inferred container from
    // the element that was written.
    const char* body;
  };
  // A cell needs two containers, a table and a row, while an input or a list item needs one. The
  // option gets none: its tags are dropped and its text stays, as a text node separate from the y
  // after it.
  const Case cases[] = {
      {"<input name=\"q\">", "form*(input)"},
      {"<li>x", "ul*(li(\"x\"))"},
      {"<td>x", "table*(tr*(td(\"x\")))"},
      {"<option>x</option>y", "\"x\" \"y\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ParsedDocument parsed(withPreamble(c.input));
    EXPECT_EQ(parsed.body(), c.body) << c.input << "\n" << parsed.allMessages();
  }
  ParsedDocument input(withPreamble("<input name=\"q\">"));
  EXPECT_EQ(input.messages(),
            (std::vector<std::string>{
                "line 1 column 80 - Warning: <input> isn't allowed in <body> elements",
                "line 2 column 1 - Warning: inserting implicit <form>",
                "line 2 column 1 - Warning: missing </form>",
                "line 2 column 1 - Warning: <form> lacks \"action\" attribute"}))
      << input.allMessages();
}

// An anchor open around a body (through a noframes or a mixed element) makes
// every re-opened anchor hand a new anchor tag back unread; the body must
// then take the tag itself instead of re-opening the elements forever.
TEST(DocumentSkeleton, ReopenedElementsThatHandTheTagBackDoNotLoop) {
  struct Case {
    const char* input;
    const char* body;
  };
  // The inner anchor must end up inside the innermost noframes or body although an outer anchor is
  // still open. A parse that kept re-opening elements would not return, so reaching the checks is
  // part of the test.
  const Case cases[] = {
      {"<ins><a href='#'><nolayer><noframes><a href='#'>x", "ins(a(nolayer(noframes(a(\"x\")))))"},
      {"<a href='#'><servlet><ins><body><a href='#'>x", "a(servlet(ins(body(a(\"x\")))))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ParsedDocument parsed(c.input);
    EXPECT_EQ(parsed.tree(), std::string("html*(head*(title*) body*(") + c.body + "))") << c.input;
    // A matching dump shows children and next links alone, so the tree is also put through the
    // integrity check.
    EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root)) << c.input;
  }
}

TEST(DocumentSkeleton, DoctypesInsideTheDocument) {
  // A DOCTYPE met after content, with none before it, is kept and moved in front of html. It
  // stands at column 9, but the message names column 1. When there is already one, as in the next
  // document, the late one is discarded and reported at its own place.
  ParsedDocument none("<p>x</p><!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">");
  EXPECT_EQ(none.tree(), "!DOCTYPE html*(head*(title*) body*(p(\"x\")))");
  EXPECT_TRUE(none.hasMessage("line 1 column 1 - Warning: <!DOCTYPE> isn't allowed after elements"))
      << none.allMessages();

  ParsedDocument two(withPreamble("<p>x</p><!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\">"));
  EXPECT_EQ(two.body(), "p(\"x\")");
  EXPECT_TRUE(two.hasMessage("line 2 column 9 - Warning: discarding unexpected <!DOCTYPE>"))
      << two.allMessages();

  // The discarded one declares no version: the first, kept as written when
  // unknown, is all the next reading sees.
  ParsedDocument unknownFirst(
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.012//EN\">"
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><p>x</p>");
  // The second DOCTYPE names a version that is known elsewhere in these tests, so a value other
  // than zero here would mean that the discarded declaration had still been recorded.
  EXPECT_EQ(unknownFirst.doc->scanner->declaredVersion, 0u);
}

TEST(DocumentSkeleton, ObjectsInTheHeadMoveWhenTheyHoldContent) {
  ParsedDocument parsed(
      "<head><title>t</title><object data=\"a\"><param name=\"p\"></object>"
      "<object data=\"b\"><span>z</span></object><object data=\"c\">x</object></head>"
      "<body><p>y</p>");
  // The object holding nothing but a param stays in the head; those holding text or a span move to
  // the body.
  EXPECT_EQ(parsed.head(), "title(\"t\") object(param)");
  // The moved objects come out in reverse order, c before b, and both before the content the body
  // already had. A change in how they are inserted shows up here.
  EXPECT_EQ(parsed.body(), "object(\"x\") object(span(\"z\")) p(\"y\")");
}

TEST(DocumentSkeleton, ScriptWithSourceAndFollowingTag) {
  // The script has a source and no end tag. The paragraph after it must be parsed as an element of
  // the body and not swallowed as script text.
  ParsedDocument parsed(withPreamble("<script src=\"a.js\"><p>x</p>"));
  EXPECT_EQ(parsed.body(), "script p(\"x\")");
  EXPECT_TRUE(parsed.hasMessage("line 2 column 1 - Warning: missing </script>"))
      << parsed.allMessages();
}

// A repeated body or html tag is dropped, but the attributes its element
// lacks (an onload, a language) go on to that element.
TEST(DocumentSkeleton, RepeatedBodyAndHtmlTagsHandOnTheirAttributes) {
  // Lists the attributes in the order of the node's list, each as name=value with a space after
  // it, hence the trailing space in the expected strings. A null node gives an empty string, so an
  // element that was not found fails the comparison instead of crashing.
  auto attrs = [](const DocNode* node) {
    std::string out;
    for (const NodeAttr* a = node ? node->attrList : nullptr; a; a = a->next)
      out += std::string(a->attrName) + "=" + (a->value ? a->value : "") + " ";
    return out;
  };
  ParsedDocument body(withPreamble("<p>x</p><body onload=\"f()\" class=\"b\"><p>y</p>"));
  // The body tag of the preamble has no attributes, so both are handed on, in the order written.
  EXPECT_EQ(attrs(locateBody(body.doc)), "onload=f() class=b ");
  ParsedDocument both(
      "<title>t</title><body class=\"a\"><p>x</p><body onload=\"f()\" class=\"b\">");
  // An attribute the body already has keeps its value: class stays a, and onload is added behind
  // it.
  EXPECT_EQ(attrs(locateBody(both.doc)), "class=a onload=f() ");
  // Met inside other content, in block and inline routines alike.
  for (const char* inside :
       {"<div>x<body onload=\"f()\">y</div>", "<table><tr><td>x<body onload=\"f()\">y</table>"}) {
    ParsedDocument nested(withPreamble(inside));
    EXPECT_EQ(attrs(locateBody(nested.doc)), "onload=f() ") << inside;
  }
  ParsedDocument inlineHtml(withPreamble("<p>x<html lang=\"en\">y</p>"));
  EXPECT_EQ(attrs(locateHtml(inlineHtml.doc)), "lang=en ");
  ParsedDocument html(withPreamble("<p>x</p><html lang=\"en\"><p>y</p>"));
  EXPECT_EQ(attrs(locateHtml(html.doc)), "lang=en ");
  EXPECT_TRUE(html.hasMessage("line 2 column 9 - Warning: discarding unexpected <html>"))
      << html.allMessages();
}

TEST(Frames, FramesetContentAndNoframes) {
  const std::string frameset =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"><title>t</title>\n";
  ParsedDocument text(frameset + "<frameset><frame src=\"a\"></frameset>x<p>y</p>");
  EXPECT_EQ(text.tree(),
            "!DOCTYPE html*(head*(title(\"t\")) frameset(frame noframes*(body*(\"x\" p(\"y\")))))");
  // Looks at the low 13 bits of versions and requires all of them except bits 4, 7 and 10 (0x490)
  // to be clear. Higher bits are masked out, and the check does not demand that any of the three
  // be set.
  EXPECT_EQ(text.doc->scanner->versions & 0x1FFFu & ~0x490u, 0u);

  ParsedDocument twice(frameset + "<frameset><frame></frameset><frameset><frame></frameset>");
  EXPECT_EQ(twice.tree(), "!DOCTYPE html*(head*(title(\"t\")) frameset(frame) frameset(frame))");
  EXPECT_TRUE(twice.hasMessage("line 1 column 60 - Error: repeated FRAMESET element"))
      << twice.allMessages();
}

TEST(Frames, BodyAfterFramesetDependsOnAccessibilityChecks) {
  const std::string input =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"><title>t</title>\n"
      "<frameset><frame src=\"a\"></frameset><body><p>x</p></body>";
  ParsedDocument plain(input);
  EXPECT_EQ(plain.tree(),
            "!DOCTYPE html*(head*(title(\"t\")) frameset(frame noframes*(body(p(\"x\")))))");
  EXPECT_TRUE(plain.hasMessage("line 2 column 37 - Warning: inserting implicit <noframes>"))
      << plain.allMessages();
  // The option must be set through the setup function, which runs before the text is parsed. With
  // it the body stays beside the frameset as a child of html; without it a noframes is inferred
  // inside the frameset to hold the body.
  ParsedDocument checked(input, [](Document* d) { optionSetInt(d, OPT_ACCESSIBILITY_CHECK, 1); });
  EXPECT_EQ(checked.tree(), "!DOCTYPE html*(head*(title(\"t\")) frameset(frame) body(p(\"x\")))");
}

TEST(Frames, ContentBesideTheFramesetAndAfterTheNoframesBody) {
  struct Case {
    const char* name;
    const char* input;  // after the frameset preamble of 75 characters
    // Dump of the frameset alone; the fixed part of the tree before it is added in the loop.
    const char* frameset;
    std::vector<std::string> messages;
  };
  // The preamble has no line break, so inputs start at column 76. In the first case the noframes
  // starts at 104 and b at 126. The text goes back into the closed noframes, in the body already
  // there, which is why that noframes is reported as missing its end tag despite having one.
  const Case cases[] = {
      {"text after a closed noframes",
       "<frameset><frame></frameset><noframes>a</noframes>b",
       "frameset(frame noframes(body*(\"a\" \"b\")))",
       {"line 1 column 126 - Warning: plain text not inside 'noframes' element",
        "line 1 column 104 - Warning: missing </noframes>"}},
      {"a second body in a noframes joins the first as a div",
       "<frameset><noframes><body>a</body><body>b</body></noframes></frameset>",
       "frameset(noframes(body(\"a\" div*(\"b\"))))",
       {"line 1 column 110 - Warning: content occurs after end of body",
        "line 1 column 110 - Warning: replacing <body> by <div>"}},
      {"text after the noframes body ends goes into a paragraph",
       "<frameset><noframes><body>a</body>b</noframes></frameset>",
       "frameset(noframes(body(\"a\" p*(\"b\"))))",
       {"line 1 column 86 - Warning: content occurs after end of body"}},
      {"a body tag of any kind in a frameset gets a noframes",
       "<frameset><body>x",
       "frameset(noframes*(body(\"x\")))",
       {"line 1 column 86 - Warning: inserting implicit <noframes>",
        "line 1 column 86 - Warning: missing </noframes>",
        "line 1 column 76 - Warning: missing </frameset>"}},
  };
  const std::string frameset =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"><title>t</title>";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedDocument parsed(frameset + c.input);
    EXPECT_EQ(parsed.tree(), std::string("!DOCTYPE html*(head*(title(\"t\")) ") + c.frameset + ")")
        << c.name;
    EXPECT_EQ(parsed.messages(), c.messages) << c.name << "\n" << parsed.allMessages();
  }
  // The body inferred in a noframes is reported only for XML output.
  ParsedDocument xml(frameset + "<frameset><noframes>x",
                     [](Document* d) { optionSetBool(d, OPT_OUTPUT_XML, true); });
  // The position is that of the text x, at column 96 after 75 characters of preamble and two tags
  // of 10, since the inferred body starts with it.
  EXPECT_TRUE(xml.hasMessage("line 1 column 96 - Warning: inserting implicit <body>"))
      << xml.allMessages();
}

TEST(Frames, FrameTagsAfterTheFramesetAreDropped) {
  // Each stray frame, in either form, is dropped once, and the text around
  // it still reaches the noframes, in the one body there.
  const std::string frameset =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\"><title>t</title>\n";
  for (const char* frame : {"<frame/>", "<frame>"}) {
    ParsedDocument parsed(frameset + "<frameset><frame></frameset>x" + frame + "y");
    // The x and y stay two text nodes in one inferred body. A second body or noframes for the y
    // would change this string.
    EXPECT_EQ(parsed.tree(),
              "!DOCTYPE html*(head*(title(\"t\")) frameset(frame noframes*(body*(\"x\" "
              "\"y\"))))")
        << frame;
    EXPECT_TRUE(parsed.hasMessage("line 2 column 30 - Warning: discarding unexpected <frame>"))
        << frame << "\n"
        << parsed.allMessages();
  }
}

TEST(Frames, StrayFrameInTheBodyKeepsTheRestOfTheDocument) {
  ParsedDocument parsed(withPreamble("<p>a</p><frame src=\"x\"><p>b</p><frame>c"));
  // Unlike frames after a frameset, these stand in an ordinary body, and no frameset or noframes
  // may be inferred for them. The text c after the last one must survive as well.
  EXPECT_EQ(parsed.body(), "p(\"a\") p(\"b\") \"c\"");
  // Each frame is reported once as misplaced and once as dropped.
  EXPECT_EQ(parsed.messages(),
            (std::vector<std::string>{
                "line 1 column 80 - Warning: <frame> isn't allowed in <body> elements",
                "line 2 column 9 - Warning: discarding unexpected <frame>",
                "line 1 column 80 - Warning: <frame> isn't allowed in <body> elements",
                "line 2 column 32 - Warning: discarding unexpected <frame>"}))
      << parsed.allMessages();
}

}  // namespace

namespace {

// Documents that once sent content back and forth between a body nested
// deep in other content and the containers inferred for it.
TEST(DocumentSkeleton, StructureTagsInsideTablesEnd) {
  // A body start tag sits inside a row or a list item, directly or through a noframes, while the
  // body of the preamble is still open.
  const char* inputs[] = {
      "<table><tr><body><td>x</td></tr></table>",
      "<table><tr><noframes><body></tr>x</table>",
      "<ul><li><noframes><body></li>y</ul>",
  };
  for (const char* input : inputs) {
    ParsedDocument parsed(withPreamble(input));
    EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root)) << input;
    // The dump puts text in double quotes, so finding one proves that some text was kept in the
    // body. The exact shape of the tree is left open; what counts is that the parse ends, the
    // links are sound and the text is not lost.
    EXPECT_NE(parsed.body().find('"'), std::string::npos) << input << ": " << parsed.body();
  }
}

}  // namespace
