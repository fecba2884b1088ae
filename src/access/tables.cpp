// Data tables: summaries, captions, header markup and the analysis of
// whether the first row or the first column holds the headers.
#include <cstring>

#include "access/access_checks.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "report/summary.h"

namespace vemo::engine {

namespace {

// The comparison is strict: 15 bytes pass and 16 need an abbreviation. Text with multi-byte
// characters reaches the limit with fewer letters.
constexpr size_t HEADER_NEEDS_ABBREVIATION = 15;  // bytes

// The text must be the cell's first child. A header written as "<th><b>Name</b></th>" does not
// count as having text.
bool cellHasText(AccessRun& run, const DocNode* cell) {
  return cell && cell->firstChild && cell->firstChild->kind == NODE_TEXT &&
         !isOnlyWhite(textOfNode(run, cell->firstChild));
}

// A missing attribute or one without a value counts as no span, and so does "1"; "2" is the first
// value that passes.
bool spanAboveOne(const DocNode* cell, int attrId) {
  NodeAttr* span = findAttr(cell, attrId);
  return span && span->value && integerValue(span->value) > 1;
}

void checkSummary(AccessRun& run, const DocNode* table, bool* hasSummary) {
  for (NodeAttr* attr = table->attrList; attr; attr = attr->next) {
    if (attrIdOf(attr) != ATTR_SUMMARY) continue;
    *hasSummary = true;
    // The empty case is tested first so that the later tests get a real string. The placeholder
    // test needs both words: "Table summary" is reported, "Sales summary" is not. In all these
    // cases hasSummary is already set, so an invalid summary is not also reported as missing.
    if (!attr->value || !*attr->value)
      say(run, table, ACC_TABLE_SUMMARY_INVALID_NULL);
    else if (isOnlyWhite(attr->value))
      say(run, table, ACC_TABLE_SUMMARY_INVALID_SPACES);
    else if (containsNoCase(attr->value, "summary") && containsNoCase(attr->value, "table"))
      say(run, table, ACC_TABLE_SUMMARY_INVALID_PLACEHOLDER);
  }
}

// Header cells spanning several rows or columns need the header search
// explained.
void checkHeaderSpans(AccessRun& run, const DocNode* table) {
  bool rowSpan = false, colSpan = false;
  const DocNode* firstRow = nullptr;
  for (const DocNode* child = table->firstChild; child; child = child->next) {
    if (tagOf(child) != TAG_TR) continue;
    if (!firstRow) firstRow = child;
    const DocNode* cell = child->firstChild;
    // Row headers are looked for in the first column, so only the first cell of each row is tested
    // for rowspan; colspan is tested below on all cells of the first row.
    if (tagOf(cell) == TAG_TH && spanAboveOne(cell, ATTR_ROWSPAN)) rowSpan = true;
  }
  for (const DocNode* cell = firstRow ? firstRow->firstChild : nullptr; cell; cell = cell->next)
    if (tagOf(cell) == TAG_TH && spanAboveOne(cell, ATTR_COLSPAN)) colSpan = true;
  // The explicit runsAt test also covers the explanation that follows, which would otherwise be
  // requested for a check that is not running.
  if (rowSpan && runsAt(run, ACC_DATA_TABLE_REQUIRE_MARKUP_ROW_HEADERS)) {
    say(run, table, ACC_DATA_TABLE_REQUIRE_MARKUP_ROW_HEADERS);
    reportHeaderSearchRules(run.doc);
  }
  if (colSpan && runsAt(run, ACC_DATA_TABLE_REQUIRE_MARKUP_COLUMN_HEADERS)) {
    say(run, table, ACC_DATA_TABLE_REQUIRE_MARKUP_COLUMN_HEADERS);
    reportHeaderSearchRules(run.doc);
  }
}

void checkCaption(AccessRun& run, const DocNode* table) {
  const DocNode* first = table->firstChild;
  // The caption has to be the table's first child and has to start with text that is not blank.
  bool captioned = tagOf(first) == TAG_CAPTION && first->firstChild &&
                   first->firstChild->kind == NODE_TEXT &&
                   !isOnlyWhite(textOfFirstChild(run, first));
  if (!captioned) say(run, table, ACC_TABLE_MISSING_CAPTION);
}

// The null answer, for a table that starts with anything else, makes checkTable skip both
// analyses. headerAnalyses then stays 0 and reportHeaderAnalysis says nothing.
const DocNode* firstRowOf(const DocNode* table) {
  const DocNode* first = table->firstChild;
  if (tagOf(first) == TAG_TR) return first;
  if (tagOf(first) == TAG_CAPTION && tagOf(first->next) == TAG_TR) return first->next;
  return nullptr;
}

void analyseFirstRow(AccessRun& run, const DocNode* row) {
  AccessState& state = run.state;
  // Counted before the early return, so that a row without a leading header cell still counts as
  // analysed and the total can reach 2.
  ++state.headerAnalyses;
  const DocNode* first = row->firstChild;
  if (tagOf(first) != TAG_TH) return;
  state.thSeen = true;
  int headed = 0;
  bool otherCell = false;
  for (const DocNode* cell = first; cell; cell = cell->next) {
    if (tagOf(cell) != TAG_TH)
      otherCell = true;
    else if (cellHasText(run, cell))
      ++headed;
  }
  // Two header cells with text and nothing else give firstRowHeaders. Two such cells and a td give
  // partialFirstRow. One header cell and a td give neither, since that single cell may just as
  // well head the first column.
  if (!otherCell && headed >= 1) state.firstRowHeaders = true;
  if (otherCell && headed >= 2) state.partialFirstRow = true;
}

void analyseFirstColumn(AccessRun& run, const DocNode* firstRow) {
  AccessState& state = run.state;
  ++state.headerAnalyses;
  int rows = 0, headed = 0;
  for (const DocNode* row = firstRow; row; row = row->next) {
    ++rows;
    const DocNode* cell = row->firstChild;
    if (tagOf(cell) != TAG_TH) continue;
    state.thSeen = true;
    if (cellHasText(run, cell)) ++headed;
  }
  // rows is at least 1 because firstRow is not null, so this cannot hold for want of rows. With
  // four rows, 4 headed sets allRowsHeaded, 2 or 3 set partialRowHeaders, and 0 or 1 set neither.
  if (headed == rows) state.allRowsHeaded = true;
  if (rows >= 2 && headed < rows && headed >= 2 && state.thSeen) state.partialRowHeaders = true;
}

void reportHeaderAnalysis(AccessRun& run, const DocNode* table) {
  const AccessState& state = run.state;
  // The count is 2 only when both analyses ran, and checkTable runs the second only if the first
  // row was not all headers. Tables with a full header row therefore end here without a message.
  if (state.headerAnalyses != 2) return;
  if (!state.allRowsHeaded) {
    if (!state.firstRowHeaders && !state.partialRowHeaders && !state.partialFirstRow)
      say(run, table, ACC_DATA_TABLE_MISSING_HEADERS);
    if (state.partialRowHeaders) say(run, table, ACC_DATA_TABLE_MISSING_HEADERS_ROW);
  }
  // Stands outside the block above, so a table whose rows are all headed can still be told that
  // its first row is only partly marked up.
  if (!state.firstRowHeaders && state.partialFirstRow)
    say(run, table, ACC_DATA_TABLE_MISSING_HEADERS_COLUMN);
}

// The flags live in the run and are shared by all tables. A new analysis field must be reset here
// too. A count left at 2 would rise to 3 or 4 and silence the report for the next table.
void clearHeaderAnalysis(AccessState& state) {
  state.headerAnalyses = 0;
  state.thSeen = false;
  state.firstRowHeaders = false;
  state.partialFirstRow = false;
  state.allRowsHeaded = false;
  state.partialRowHeaders = false;
}

int rowChildren(const DocNode* table) {
  int rows = 0;
  for (const DocNode* child = table->firstChild; child; child = child->next)
    if (tagOf(child) == TAG_TR) ++rows;
  return rows;
}

}  // namespace

void checkTable(AccessRun& run, DocNode* table) {
  // Each table is judged on its own cells: what an earlier table showed
  // says nothing about this one.
  clearHeaderAnalysis(run.state);
  bool hasSummary = false;
  if (run.level >= 3) {
    checkSummary(run, table, &hasSummary);
    // An empty table gets the missing headers message at once and skips the caption, summary and
    // layout checks.
    if (!table->firstChild) {
      say(run, table, ACC_DATA_TABLE_MISSING_HEADERS);
      return;
    }
  }
  checkHeaderSpans(run, table);
  checkCaption(run, table);

  if (const DocNode* firstRow = firstRowOf(table)) {
    analyseFirstRow(run, firstRow);
    // Header cells across the whole first row are enough, so the first column is then not
    // examined.
    if (!run.state.firstRowHeaders) analyseFirstColumn(run, firstRow);
  }

  if (!hasSummary) say(run, table, ACC_TABLE_MISSING_SUMMARY);
  // A single row is laid out, not tabulated; header cells there are
  // markup misused for layout.
  if (run.level >= 2 && rowChildren(table) == 1) {
    say(run, table, ACC_LAYOUT_TABLES_LINEARIZE_PROPERLY);
    // thSeen is filled in by the analyses above, so this test has to come after them.
    if (run.state.thSeen) say(run, table, ACC_LAYOUT_TABLE_INVALID_MARKUP);
  }
  reportHeaderAnalysis(run, table);
}

void checkHeaderAbbreviation(AccessRun& run, DocNode* th) {
  if (run.level < 3) return;
  bool abbreviated = false;
  for (NodeAttr* attr = th->attrList; attr; attr = attr->next) {
    if (attrIdOf(attr) != ATTR_ABBR) continue;
    // Set even for a null or blank abbr, which gets its own message below and must not be reported
    // as absent too.
    abbreviated = true;
    if (!attr->value || !*attr->value)
      say(run, th, ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_NULL);
    else if (isOnlyWhite(attr->value))
      say(run, th, ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_SPACES);
  }
  const char* text = textOfNode(run, th->firstChild);
  if (isOnlyWhite(text)) return;
  // The length compared is the one kept in run.state, not one measured from text.
  if (run.state.textBLength > HEADER_NEEDS_ABBREVIATION && !abbreviated)
    say(run, th, ACC_TABLE_MAY_REQUIRE_HEADER_ABBR);
}
}  // namespace vemo::engine
