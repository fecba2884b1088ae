// Tables, forms and selections. For now these keep the content of tables,
// row groups, rows, column groups and selection lists in place as written,
// in order; nothing is moved or inferred yet.

#include "parser/container.h"
#include "parser/parser_internal.h"

void hoistBeforeTable(DocNode* element, DocNode* token) {
  for (DocNode* p = element->parent; p; p = p->parent) {
    if (hasId(p, TAG_TABLE) && p->parent) {
      insertSiblingBefore(p, token);
      return;
    }
  }
  if (element->parent && element->parent->parent)
    insertSiblingBefore(element->parent, token);
  else
    insertSiblingBefore(element, token);
}

void padEmptyRow(Document* doc, DocNode* row) {
  if (row->firstChild) return;
  DocNode* cell = newInferredElement(doc, TAG_TD);
  appendChild(row, cell);
  reportTagWarning(doc, row, cell, MSG_MISSING_STARTTAG);
}

void parseTableContent(Document* doc, DocNode* table, int /*mode*/) {
  inlineReopenCancel(doc);
  int saved = inlineBase(doc);
  setInlineBase(doc, inlineDepth(doc));
  parsePlainContainer(doc, table, LEX_SKIP_SPACE);
  setInlineBase(doc, saved);
}

void parseRowGroupContent(Document* doc, DocNode* group, int /*mode*/) {
  parsePlainContainer(doc, group, LEX_SKIP_SPACE);
}

void parseRowContent(Document* doc, DocNode* row, int /*mode*/) {
  parsePlainContainer(doc, row, LEX_SKIP_SPACE);
}

void parseColumnGroupContent(Document* doc, DocNode* colgroup, int /*mode*/) {
  parsePlainContainer(doc, colgroup, LEX_SKIP_SPACE);
}

void parseSelectContent(Document* doc, DocNode* select, int /*mode*/) {
  inlineReopenCancel(doc);
  parsePlainContainer(doc, select, LEX_SKIP_SPACE);
}

void parseOptionGroupContent(Document* doc, DocNode* optgroup, int /*mode*/) {
  inlineReopenCancel(doc);
  parsePlainContainer(doc, optgroup, LEX_SKIP_SPACE);
}

void parseTextOnlyContent(Document* doc, DocNode* element, int /*mode*/) {
  inlineReopenCancel(doc);
  parsePlainContainer(doc, element, hasId(element, TAG_TEXTAREA) ? LEX_PRE : LEX_TEXT);
}
