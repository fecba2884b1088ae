// Tables, forms and selections: inferred rows and cells, content moved out
// of tables, forms misnested with tables, select, optgroup, option and
// textarea content, and very large or deep tables.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dict/elements.h"
#include "parser/parse_support.h"

using namespace vemo::engine;

namespace {

// Each table-driven case pairs a fragment of markup with the printed tree and the message list it
// must give; runCases parses the fragments one by one and compares both. Tests that need the head,
// the form findings or a partial message match build a ParsedDocument themselves. The size tests
// generate huge inputs and walk the resulting tree with shapeOf to count elements and measure
// depth, because a printed tree would be too long to compare.
struct Case {
  const char* name;
  std::string input;                  // body content, starting on line 2
  const char* body;                   // expected children of the body
  std::vector<std::string> messages;  // expected messages, in order
};

void runCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document is built for each case, so no messages or open elements carry over from the
    // case before. The checks below are EXPECT rather than ASSERT: a failing case is reported and
    // the rest of the list still runs.
    ParsedDocument parsed(withPreamble(c.input));
    EXPECT_EQ(parsed.body(), c.body) << c.name;
    // The whole list is compared, so an extra, missing or reordered message fails the case, and an
    // empty list demands silence.
    EXPECT_EQ(parsed.messages(), c.messages) << c.name << "\n" << parsed.allMessages();
    // Moving nodes out of a table relinks them, and a wrong link need not show in the printed
    // tree, so the links are checked on their own.
    EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root)) << c.name;
  }
}

// A table start tag that draws no attribute warning.
const std::string T = "<table summary=\"s\">";

// A star in the expected tree marks an element the parser inferred. The prefix T is 19 characters
// long, so the tag after it stands at column 20, and after a <tr> the next one is at 24. A
// "missing" warning for a row or cell carries the position of the token that forced it: in the
// third case the cell is reported at 24, where the second <tr> starts. The last case has no such
// token, and its row is trimmed.
TEST(TableContent, MissingRowsAndCellsAreInferred) {
  runCases({
      {"cell directly in a table",
       T + "<td>x</td></table>",
       "table(tr*(td(\"x\")))",
       {"line 2 column 20 - Warning: missing <tr>"}},
      {"row with no cell",
       T + "<tr></tr></table>",
       "table(tr(td*))",
       {"line 2 column 24 - Warning: missing <td>"}},
      {"row ended by the next row with no cell",
       T + "<tr><tr><td>x</table>",
       "table(tr(td*) tr(td(\"x\")))",
       {"line 2 column 24 - Warning: missing <td>"}},
      {"cell directly in a row group",
       T + "<tbody><td>x</tbody></table>",
       "table(tbody(tr*(td(\"x\"))))",
       {"line 2 column 27 - Warning: missing <tr>"}},
      {"header cell directly in a table",
       T + "<th>h<td>d</table>",
       "table(tr*(th(\"h\") td(\"d\")))",
       {"line 2 column 20 - Warning: missing <tr>"}},
      {"a row at end of input gets no cell, and is then empty",
       T + "<tr>",
       "table",
       {"line 2 column 1 - Warning: missing </table>",
        "line 2 column 20 - Warning: trimming empty <tr>"}},
  });
}

// The empty message lists matter as much as the trees: omitted end tags for cells, rows, row
// groups and column groups are legal and must be closed without a warning.
TEST(TableContent, WellFormedPartsStayAsWritten) {
  runCases({
      {"caption, columns, head and body",
       T + "<caption>c</caption><colgroup><col><col></colgroup><thead><tr><th>h</th></tr></thead>"
           "<tbody><tr><td>d</td></tr></tbody></table>",
       "table(caption(\"c\") colgroup(col col) thead(tr(th(\"h\"))) tbody(tr(td(\"d\"))))",
       {}},
      {"a second tbody start tag begins a new group",
       T + "<tbody><tr><td>a</td></tr><tbody><tr><td>b</td></tr></table>",
       "table(tbody(tr(td(\"a\"))) tbody(tr(td(\"b\"))))",
       {}},
      {"column group ends at a row",
       T + "<colgroup><col><tr><td>x</td></tr></table>",
       "table(colgroup(col) tr(td(\"x\")))",
       {}},
      {"omitted cell and row end tags",
       T + "<tr><td>a<td>b<tr><td>c</table>",
       "table(tr(td(\"a\") td(\"b\")) tr(td(\"c\")))",
       {}},
      {"comments stay where they are",
       T + "<!--a--><tr><!--b--><td>x</td></tr></table>",
       "table(<!--a--> tr(<!--b--> td(\"x\")))",
       {}},
  });
}

// Moved content lands before the table in source order. The warning gives the position of the
// container that refused it, not of the content: text between rows is reported at column 1 for the
// table, text in a row at 20. Two inputs in one row share a single inferred form. Whether an area
// survives depends on what surrounds the table: the body and a map keep it, while a div or a form
// makes the parser discard it, and that message gives the area's own column.
TEST(TableContent, ContentThatCannotStandInATableMovesBeforeIt) {
  runCases({
      {"text between rows",
       T + "<tr><td>a</td></tr>text<tr><td>b</td></tr></table>",
       "\"text\" table(tr(td(\"a\")) tr(td(\"b\")))",
       {"line 2 column 1 - Warning: plain text isn't allowed in <table> elements"}},
      {"text in a row",
       T + "<tr>text<td>b</td></tr></table>",
       "\"text\" table(tr(td(\"b\")))",
       {"line 2 column 20 - Warning: plain text isn't allowed in <tr> elements"}},
      {"text in a row group",
       T + "<tbody>text<tr><td>b</td></tr></table>",
       "\"text\" table(tbody(tr(td(\"b\"))))",
       {"line 2 column 20 - Warning: plain text isn't allowed in <tbody> elements"}},
      {"text in a column group goes back to the table",
       T + "<colgroup><col>t<tr><td>x</table>",
       "\"t\" table(colgroup(col) tr(td(\"x\")))",
       {"line 2 column 1 - Warning: plain text isn't allowed in <table> elements"}},
      {"inputs moved into the body get the form the body would give them",
       T + "<tr><input><td>a</td><input></tr></table>",
       "form*(input input) table(tr(td(\"a\")))",
       {"line 2 column 24 - Warning: inserting implicit <form>",
        "line 2 column 20 - Warning: <input> isn't allowed in <tr> elements",
        "line 2 column 20 - Warning: <input> isn't allowed in <tr> elements",
        "line 2 column 24 - Warning: <form> lacks \"action\" attribute"}},
      {"a b in a row stops at the row's end tag",
       T + "<tr><td>a</td><b>x</tr></table>",
       "b(\"x\") table(tr(td(\"a\")))",
       {"line 2 column 20 - Warning: <b> isn't allowed in <tr> elements"}},
      {"a div between rows stops at the next row group",
       T + "<tr><td>a</td></tr><div>x</tbody>",
       "div(\"x\") table(tr(td(\"a\")))",
       {"line 2 column 1 - Warning: <div> isn't allowed in <table> elements",
        "line 2 column 45 - Warning: discarding unexpected </tbody>",
        "line 2 column 1 - Warning: missing </table>"}},
      {"moved content stops at the table's end tag",
       T + "<tr><td>a</td></tr><div>x</table><p>after</p>",
       "div(\"x\") table(tr(td(\"a\"))) p(\"after\")",
       {"line 2 column 1 - Warning: <div> isn't allowed in <table> elements"}},
      {"a caption in a row is dropped, its text moved",
       T + "<tr><caption>c</caption><td>x</td></tr></table>",
       "\"c\" table(tr(td(\"x\")))",
       {"line 2 column 20 - Warning: <caption> isn't allowed in <tr> elements",
        "line 2 column 20 - Warning: plain text isn't allowed in <tr> elements",
        "line 2 column 34 - Warning: discarding unexpected </caption>"}},
      {"an area moves before a table in the body",
       T + "<tr><area alt=\"a\" href=\"x\"><td>a</td></tr></table>",
       "area table(tr(td(\"a\")))",
       {"line 2 column 20 - Warning: <area> isn't allowed in <tr> elements"}},
      {"an area is dropped where a block around the table drops it",
       "<div>" + T + "<tr><area alt=\"a\" href=\"x\"><td>a</td></tr></table></div>",
       "div(table(tr(td(\"a\"))))",
       {"line 2 column 29 - Warning: discarding unexpected <area>"}},
      {"and kept where a map holds the table",
       "<map name=\"m\">" + T +
           "<tbody><area alt=\"a\" href=\"x\"><tr><td>a</td></tr></table></map>",
       "map(area table(tbody(tr(td(\"a\")))))",
       {"line 2 column 34 - Warning: <area> isn't allowed in <tbody> elements"}},
      {"also when the area stands directly in the table",
       "<form action=\"f\">" + T + "<area alt=\"a\" href=\"x\"><tr><td>a</td></tr></table></form>",
       "form(table(tr(td(\"a\"))))",
       {"line 2 column 37 - Warning: discarding unexpected <area>"}},
      {"and none inside a block",
       "<div>" + T + "<input name=\"a\"><tr><td>a</td></tr></table></div>",
       "div(input table(tr(td(\"a\"))))",
       {"line 2 column 6 - Warning: <input> isn't allowed in <table> elements"}},
  });
}

TEST(TableContent, HeadElementsInsideATableGoToTheHead) {
  // The style stands inside a row, so this covers the path through the row as well as the move to
  // the head. Its text goes with it, and the cell that follows must still join the same row.
  ParsedDocument row(
      withPreamble(T + "<tr><style type=\"text/css\">p{}</style><td>x</td></tr></table>"));
  EXPECT_EQ(row.body(), "table(tr(td(\"x\")))");
  // The title comes from the preamble, so the moved element is appended after what the head
  // already holds.
  EXPECT_EQ(row.head(), "title(\"t\") style(\"p{}\")");
  // The row reports the tag, then the move to the head reports it again.
  EXPECT_EQ(row.messages(),
            (std::vector<std::string>{
                "line 2 column 20 - Warning: <style> isn't allowed in <tr> elements",
                "line 2 column 20 - Warning: <style> isn't allowed in <tr> elements"}));

  // Directly in the table, the same kind of move gives one message instead of two, at the table's
  // column 1. The open cell and row are closed by </table> silently.
  ParsedDocument table(withPreamble(T + "<meta name=\"k\" content=\"v\"><tr><td>x</table>"));
  EXPECT_EQ(table.body(), "table(tr(td(\"x\")))");
  EXPECT_EQ(table.head(), "title(\"t\") meta");
  EXPECT_EQ(table.messages(),
            (std::vector<std::string>{"line 2 column 1 - Warning: <meta> isn't allowed in "
                                      "<table> elements"}));
}

// In the second case the inner <table> at column 20 first forces a row and is then discarded. The
// <tr> at 27 ends that row, which gets an inferred cell because it is still empty. The first
// </table> closes the outer table, which leaves the one at 54 with nothing to close. In the last
// case </dd> closes the caption and then the table, so the messages run from the innermost element
// outwards.
TEST(TableContent, StrayTablesAndEndTags) {
  runCases({
      {"a table start tag in a row is dropped",
       T + "<tr><table><td>x</td></tr></table>",
       "table(tr(td(\"x\")))",
       {"line 2 column 24 - Warning: discarding unexpected <table>"}},
      {"a table directly in a table: its rows join the outer one",
       T + "<table><tr><td>x</td></tr></table></table>",
       "table(tr*(td*) tr(td(\"x\")))",
       {"line 2 column 20 - Warning: missing <tr>",
        "line 2 column 20 - Warning: discarding unexpected <table>",
        "line 2 column 27 - Warning: missing <td>",
        "line 2 column 54 - Warning: discarding unexpected </table>"}},
      {"stray cell end tag in a row",
       T + "<tr></td><td>x</td></tr></table>",
       "table(tr(td(\"x\")))",
       {"line 2 column 24 - Warning: discarding unexpected </td>"}},
      {"stray block and inline end tags",
       T + "</div><tr></b><td>x</td></tr></table>",
       "table(tr(td(\"x\")))",
       {"line 2 column 20 - Warning: discarding unexpected </div>",
        "line 2 column 30 - Warning: discarding unexpected </b>"}},
      {"unknown tags are dropped",
       T + "<blah><tr><td>x</td></tr></table>",
       "table(tr(td(\"x\")))",
       {"line 2 column 20 - Error: <blah> is not recognized!",
        "line 2 column 20 - Warning: discarding unexpected <blah>"}},
      {"the end tag of an enclosing element ends the table",
       "<dl><dd>" + T + "<caption>c</dd></dl>",
       "dl(dd(table(caption(\"c\"))))",
       {"line 2 column 28 - Warning: missing </caption> before </dd>",
        "line 2 column 9 - Warning: missing </table> before </dd>"}},
  });
}

// An inline element left open must end with its cell, or it would be opened again in the next one;
// it must likewise end before a table that starts inside it. In both cases the warning is placed
// at the <b>, at column 28 and column 1.
TEST(TableContent, InlineElementsDoNotSpillAcrossCells) {
  runCases({
      {"b left open in a cell",
       T + "<tr><td><b>a</td><td>b</td></tr></table>",
       "table(tr(td(b(\"a\")) td(\"b\")))",
       {"line 2 column 28 - Warning: missing </b> before </td>"}},
      {"b open around a table is not re-opened inside it",
       "<b>a" + T + "<tr><td>x</td></tr></table>",
       "b(\"a\") table(tr(td(\"x\")))",
       {"line 2 column 1 - Warning: missing </b> before <table>"}},
  });
}

TEST(FormsAndTables, MisnestedFormsAreRepairedAndRemembered) {
  // A form directly in a row gets a cell; the cell's start tag inside it
  // is dropped, and its end tag outside the cell is an error.
  ParsedDocument row(withPreamble(T + "<tr><form action=\"a\"><td>x</td></form></tr></table>"));
  EXPECT_EQ(row.body(), "table(tr(td*(form(\"x\"))))");
  // The </td> at column 46 closes the inferred cell and with it the form, which explains the
  // missing </form> reported at 24. The </form> at 51 then finds no open form and is the error.
  EXPECT_EQ(row.messages(),
            (std::vector<std::string>{"line 2 column 24 - Warning: missing <td>",
                                      "line 2 column 41 - Warning: discarding unexpected <td>",
                                      "line 2 column 24 - Warning: missing </form>",
                                      "line 2 column 51 - Error: discarding unexpected </form>"}));
  // Two of the messages above concern the form, yet the expected value is 1, the same as for a
  // single stray </form> further down.
  EXPECT_EQ(row.doc->formFindings, 1u);

  // A header cell inside such a form turns the inferred cell into a th.
  ParsedDocument header(withPreamble(T + "<tr><form action=\"a\"><th>x</th></form></tr></table>"));
  EXPECT_EQ(header.body(), "table(tr(th*(form(\"x\"))))");

  // A form directly in a table is moved before it, and what follows is
  // parsed inside it.
  ParsedDocument table(withPreamble(T + "<form action=\"a\"><tr><td>x</td></tr></form></table>"));
  // The form takes the rows with it, so they get an inferred table inside the form, and the
  // original table is left behind without children.
  EXPECT_EQ(table.body(), "form(table*(tr(td(\"x\")))) table") << table.allMessages();
  EXPECT_TRUE(
      table.hasMessage("line 2 column 1 - Warning: <form> isn't allowed in <table> elements"))
      << table.allMessages();
  EXPECT_EQ(table.doc->formFindings, 1u);

  // One stray </form> in each place that handles it: between the rows, in a row group and in a
  // column group. Because T is a std::string, the list elements are strings too, and they live
  // until the loop ends.
  for (const std::string& input :
       {T + "<tr><td>x</td></tr></form></table>", T + "<tbody></form><tr><td>x</td></tr></table>",
        T + "<colgroup></form></colgroup><tr><td>x</td></tr></table>"}) {
    ParsedDocument stray(withPreamble(input));
    EXPECT_EQ(stray.doc->formFindings, 1u) << input;
    // The text is searched without a position because the end tag stands at a different column in
    // each input: 39, 27 and 30.
    EXPECT_NE(stray.allMessages().find("Error: discarding unexpected </form>"), std::string::npos)
        << input << "\n"
        << stray.allMessages();
  }

  // The counterpart to the cases above: a form that wholly encloses its table must leave the
  // findings at 0 and give no messages.
  ParsedDocument fine(
      withPreamble("<form action=\"a\">" + T + "<tr><td>x</td></tr></table></form>"));
  EXPECT_EQ(fine.body(), "form(table(tr(td(\"x\"))))");
  EXPECT_EQ(fine.doc->formFindings, 0u);
  EXPECT_EQ(fine.messages(), std::vector<std::string>{});
}

// Inline tags in an option are discarded without ending it, so its text remains as three separate
// pieces. A div does end the option, silently; its text then stands directly in the select, where
// plain text is discarded, so the "b" is lost there but kept in the case before.
TEST(SelectContent, OptionsGroupsAndStrayContent) {
  runCases({
      {"text directly in a select is dropped",
       "<select name=\"s\">text<option>a</option></select>",
       "select(option(\"a\"))",
       {"line 2 column 18 - Warning: discarding unexpected plain text"}},
      {"nested option group stays nested",
       "<select name=\"s\"><optgroup label=\"a\"><optgroup label=\"b\"><option>x</optgroup>"
       "</optgroup></select>",
       "select(optgroup(optgroup(option(\"x\"))))",
       {"line 2 column 38 - Warning: <optgroup> can't be nested"}},
      {"markup inside an option is dropped, its text kept",
       "<select name=\"s\"><option>a<b>b</b>c</select>",
       "select(option(\"a\" \"b\" \"c\"))",
       {"line 2 column 27 - Warning: discarding unexpected <b>",
        "line 2 column 31 - Warning: discarding unexpected </b>"}},
      {"a div ends an option silently",
       "<select name=\"s\"><option>a<div>b</div></select>",
       "select(option(\"a\"))",
       {"line 2 column 27 - Warning: discarding unexpected <div>",
        "line 2 column 32 - Warning: discarding unexpected plain text",
        "line 2 column 33 - Warning: discarding unexpected </div>"}},
      {"options end at the next option",
       "<select name=\"s\"><option>a<option>b</select>",
       "select(option(\"a\") option(\"b\"))",
       {}},
      {"a missing select end tag",
       "<select name=\"s\"><option>a",
       "select(option(\"a\"))",
       {"line 2 column 1 - Warning: missing </select>"}},
  });
}

TEST(SelectContent, AnOpenSelectEndsWithTheElementAroundIt) {
  // An option group's end tag may be omitted: the select's end tag must not
  // be swallowed by it, or the rest of the document would be discarded.
  ParsedDocument group(
      withPreamble("<form action=\"a\"><select name=\"s\"><optgroup label=\"g\"><option>x</select>"
                   "<p>rest</p></form>"));
  // The paragraph inside the form shows that the select was closed by its own end tag, with the
  // option and the group ended silently on the way.
  EXPECT_EQ(group.body(), "form(select(optgroup(option(\"x\"))) p(\"rest\"))");
  EXPECT_EQ(group.messages(), std::vector<std::string>{});

  // Nor may an unclosed select take everything after its form.
  ParsedDocument select(
      withPreamble("<form action=\"a\"><select name=\"s\"><option>x</form><p>rest</p>"));
  // Here the paragraph must come after the form: </form> ends the open select first and then the
  // form itself.
  EXPECT_EQ(select.body(), "form(select(option(\"x\"))) p(\"rest\")");
  EXPECT_EQ(
      select.messages(),
      (std::vector<std::string>{"line 2 column 18 - Warning: missing </select> before </form>"}));
}

TEST(TextOnlyContent, TextAreasKeepTheirWhiteSpace) {
  // The content is the value the control submits: every space stays.
  ParsedDocument area(
      withPreamble("<p>x <textarea name=\"t\" rows=\"1\" cols=\"1\">  a\n  b  </textarea></p>"));
  // Both the spaces at the ends and the line break must survive, as must the space between "x" and
  // the control.
  EXPECT_EQ(area.body(), "p(\"x \" textarea(\"  a\n  b  \"))");
  EXPECT_EQ(area.messages(), std::vector<std::string>{});

  ParsedDocument markup(
      withPreamble("<textarea name=\"t\" rows=\"1\" cols=\"1\">a <b>b</b> c</textarea>"));
  // Tags inside a textarea are dropped but their text is kept, with the spaces on either side of
  // each tag.
  EXPECT_EQ(markup.body(), "textarea(\"a \" \"b\" \" c\")");

  ParsedDocument open(withPreamble("<textarea name=\"t\" rows=\"1\" cols=\"1\">x"));
  EXPECT_EQ(open.body(), "textarea(\"x\")");
  EXPECT_EQ(open.messages(),
            (std::vector<std::string>{"line 2 column 1 - Warning: missing </textarea>"}));

  ParsedDocument block(withPreamble("<p><textarea name=\"t\" rows=\"1\" cols=\"1\">x<div>y</div>"));
  // The div ends the textarea and the paragraph around it, so it becomes a sibling of the
  // paragraph. The message column is 4 because <p> takes the first three.
  EXPECT_EQ(block.body(), "p(textarea(\"x\")) div(\"y\")");
  EXPECT_TRUE(block.hasMessage("line 2 column 4 - Warning: missing </textarea> before <div>"))
      << block.allMessages();
}

// A body nested in noframes inside a cell takes every end tag that reaches
// it: the routines inside must not hand one back to the table beyond it, or
// the body and the containers it infers would pass it round for ever.
TEST(TableContent, BodiesNestedInCellsKeepTheirTokens) {
  const char* inputs[] = {
      "<table><tr><td><noframes><body></tr>x</td></table>y",
      "<table><tr><td><noframes><body><table><tr></td></tr>x</table>y",
      "<table><tbody><tr><td><noframes><body><table><tbody></li></tbody>x</table>y",
      "<ul><li><noframes><body><table><caption></li>x</table>y",
      "<dl><dd><noframes><body><pre></dd>x</pre>y",
      "<table><tr><td><noframes><body><select><option></td></select>x</td></table>y",
  };
  for (const char* input : inputs) {
    // Returning from this constructor is part of the test, since a token passed round without end
    // would hang here.
    ParsedDocument parsed(withPreamble(input));
    EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root)) << input;
    const std::string tree = parsed.tree();
    // The quotes make the search match a whole text node rather than a letter in a tag name. Where
    // x and y end up is not checked, just that neither was lost with the end tags around it.
    EXPECT_NE(tree.find("\"x\""), std::string::npos) << input << ": " << tree;
    EXPECT_NE(tree.find("\"y\""), std::string::npos) << input << ": " << tree;
  }
}

// ---- Size and depth ----------------------------------------------------

struct Shape {
  size_t elements = 0;
  // The root's children are at depth 1, and nodes without a tag name, such as text, count here
  // although they do not count as elements.
  size_t maxDepth = 0;
  // A tag that never occurred gives 0. Using find instead of the index operator keeps the method
  // const and adds no entry for the name asked about.
  size_t count(const char* name) const {
    auto it = byName.find(name);
    return it == byName.end() ? 0 : it->second;
  }
  std::map<std::string, size_t> byName;
};

// Walks the tree without recursion: the trees here are very deep.
Shape shapeOf(const DocNode* root) {
  Shape shape;
  // Starting at the first child leaves the root itself out of the counts, and an empty tree gives
  // an all-zero Shape.
  const DocNode* node = root->firstChild;
  size_t depth = 1;
  while (node) {
    if (node->tagName) {
      ++shape.elements;
      ++shape.byName[node->tagName];
    }
    if (depth > shape.maxDepth) shape.maxDepth = depth;
    if (node->firstChild) {
      node = node->firstChild;
      ++depth;
      continue;
    }
    // After a leaf, climb until a node has a next sibling. Reaching the root sets node to null,
    // which ends both loops and keeps the walk from following the root's own siblings. For table,
    // tr, td and a text directly under the root, the depth goes from 4 back to 0. The walk relies
    // on correct parent and next links.
    while (node && !node->next) {
      node = node->parent;
      --depth;
      if (node == root) node = nullptr;
    }
    if (node) node = node->next;
  }
  return shape;
}

std::string repeat(const std::string& text, size_t times) {
  std::string out;
  // The final size is known, so one allocation is enough for the megabytes of markup built here;
  // zero times gives an empty string.
  out.reserve(text.size() * times);
  for (size_t i = 0; i < times; ++i) out += text;
  return out;
}

TEST(TableLimits, DeeplyNestedTablesKeepEveryLevel) {
  // At three elements a level this builds 300000 nested elements with no end tags. Code that used
  // a stack frame per level, in the parser or the integrity check, could overflow the stack at
  // this depth.
  const size_t depth = 100000;
  ParsedDocument parsed(withPreamble(repeat("<table><tr><td>x ", depth)));
  Shape shape = shapeOf(&parsed.doc->root);
  EXPECT_EQ(shape.count("table"), depth);
  EXPECT_EQ(shape.count("tr"), depth);
  EXPECT_EQ(shape.count("td"), depth);
  // A lower bound, since the elements around the outermost table and the innermost text add levels
  // of their own.
  EXPECT_GE(shape.maxDepth, 3 * depth);
  EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root));
}

TEST(TableLimits, MisnestedTablesAtDepth) {
  // Tables directly in tables and stray content between rows at every level.
  const size_t depth = 20000;
  ParsedDocument parsed(withPreamble(repeat("<table>t<tr>u<table><td><b>v", depth)));
  Shape shape = shapeOf(&parsed.doc->root);
  // Each repetition holds one <td>, so the count shows that no cell was lost or inferred in
  // addition, even though text and tables are misplaced at every level. The exact tree is left
  // open.
  EXPECT_EQ(shape.count("td"), depth);
  EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root));
}

TEST(TableLimits, RowWithManyCells) {
  const size_t cells = 100000;
  ParsedDocument parsed(withPreamble(T + "<tr>" + repeat("<td><b>x", cells)));
  Shape shape = shapeOf(&parsed.doc->root);
  EXPECT_EQ(shape.count("td"), cells);
  EXPECT_EQ(shape.count("tr"), 1u);
  // The b left open in each cell is closed with it, never nested further.
  EXPECT_EQ(shape.count("b"), cells);
  // With html and body above them, table, tr, td, b and the text reach depth 7. If an open b were
  // carried into the next cell, the depth would grow with the number of cells and pass this limit
  // almost at once.
  EXPECT_LE(shape.maxDepth, 8u);
  EXPECT_TRUE(checkTreeIntegrity(&parsed.doc->root));
}

}  // namespace
