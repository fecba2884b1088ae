// Tables, forms and selections: the rigid structure table, row group, row,
// cell and select, option group, option. Missing rows and cells are
// inferred, content that cannot stand inside a table is moved to just before
// it, and what cannot be placed at all is discarded.

#include "parser/container.h"
#include "parser/parser_internal.h"

namespace vemo::engine {

namespace {

bool isStartOf(const DocNode* token, int id) {
  return isStartOrEmptyTag(token) && hasId(token, id);
}

// Block and inline tokens (and text) cannot stand in a table's structure;
// they are the ones moved before the table.
bool isFlowToken(const DocNode* token) {
  return isText(token) || (isStartOrEmptyTag(token) && hasModel(token, MODEL_BLOCK | MODEL_INLINE));
}

bool isHeadOnlyStart(const DocNode* token) {
  return isStartOrEmptyTag(token) && hasModel(token, MODEL_HEAD);
}

// A form end tag where nothing can close it: remembered for the summary,
// and the tag goes.
void discardFormEnd(Document* doc, DocNode* element, DocNode* token) {
  doc->formFindings = true;
  discardToken(doc, element, token);
}

// Appends an inferred row reported as missing, for a cell or other token
// that needs one (pushed back for the row to read).
void inferRow(Document* doc, DocNode* element) {
  pushBackToken(doc);
  DocNode* row = newInferredElement(doc, TAG_TR);
  reportTagWarning(doc, element, row, MSG_MISSING_STARTTAG);
  appendChild(element, row);
  const HandedToken handed = handOver(scannerOf(doc)->token);
  parseElementContent(row, doc, LEX_SKIP_SPACE);
  discardIfUnread(doc, element, handed);
}

}  // namespace

DocNode* tableExileAnchor(DocNode* element) {
  for (DocNode* p = element->parent; p; p = p->parent)
    if (hasId(p, TAG_TABLE) && p->parent) return p;
  if (element->parent && element->parent->parent) return element->parent;
  return element;
}

bool areaLostBeside(const DocNode* anchor, const DocNode* token) {
  const DocNode* parent = anchor->parent;
  return hasId(token, TAG_AREA) && parent && parsedBy(parent, parseBlockContent) &&
         !hasId(parent, TAG_MAP);
}

void placeBeforeTable(Document* doc, DocNode* anchor, DocNode* token) {
  // The body takes an input only in a form: moved there bare, it would get
  // one on the next reading.
  if (!(hasId(token, TAG_INPUT) && isStartOrEmptyTag(token) && anchor->parent &&
        hasId(anchor->parent, TAG_BODY))) {
    insertSiblingBefore(anchor, token);
    return;
  }
  DocNode* form = anchor->prev;
  if (!(form && hasId(form, TAG_FORM) && form->implicit)) {
    form = newInferredElement(doc, TAG_FORM);
    insertSiblingBefore(anchor, form);
    reportTagWarning(doc, anchor->parent, form, MSG_INSERTING_TAG);
  }
  appendChild(form, token);
}

void padEmptyRow(Document* doc, DocNode* row) {
  if (row->firstChild) return;
  DocNode* cell = newInferredElement(doc, TAG_TD);
  appendChild(row, cell);
  reportTagWarning(doc, row, cell, MSG_MISSING_STARTTAG);
}

void parseTableContent(Document* doc, DocNode* table, LexMode /*mode*/) {
  Scanner* sc = scannerOf(doc);
  if (hasModel(table, MODEL_EMPTY)) return;
  // Inline elements open around the table are not re-opened inside it.
  inlineReopenCancel(doc);
  const int savedBase = inlineBase(doc);
  setInlineBase(doc, inlineDepth(doc));
  auto leave = [&]() { setInlineBase(doc, savedBase); };

  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    // a. End of input.
    if (!token) {
      reportTagWarning(doc, table, nullptr, MSG_MISSING_ENDTAG_FOR);
      leave();
      return;
    }
    // b. Its own end tag.
    if (isEndTag(token) && sameDef(token, table)) {
      freeToken(doc, token);
      table->closed = true;
      leave();
      return;
    }
    // c. Comments and the like.
    if (placeIncidentalNode(table, token)) continue;
    // d. No definition.
    if (!isText(token) && !token->elemDef) {
      discardToken(doc, table, token);
      continue;
    }
    // e. Cells and tables need a row.
    if (isStartOf(token, TAG_TD) || isStartOf(token, TAG_TH) || isStartOf(token, TAG_TABLE)) {
      inferRow(doc, table);
      continue;
    }
    // f. Flow content goes before the table.
    if (isFlowToken(token)) {
      if (areaLostBeside(table, token)) {
        discardToken(doc, table, token);
        continue;
      }
      placeBeforeTable(doc, table, token);
      reportTagWarning(doc, table, token, MSG_TAG_NOT_ALLOWED_IN);
      const bool wasMoving = sc->parsingMovedContent;
      sc->parsingMovedContent = true;
      if (!isText(token)) parseElementContent(token, doc, LEX_SKIP_SPACE);
      sc->parsingMovedContent = wasMoving;
      continue;
    }
    // g. Head elements.
    if (isHeadOnlyStart(token)) {
      relocateToHead(doc, table, token);
      continue;
    }
    // h. End tags.
    if (isEndTag(token)) {
      if (hasId(token, TAG_FORM)) {
        discardFormEnd(doc, table, token);
        continue;
      }
      if (hasModel(token, MODEL_ROW | MODEL_TABLE | MODEL_BLOCK | MODEL_INLINE)) {
        discardToken(doc, table, token);
        continue;
      }
      if (isOpenAround(table, token)) {
        reportTagWarning(doc, table, token, MSG_MISSING_ENDTAG_BEFORE);
        pushBackToken(doc);
        leave();
        return;
      }
    }
    // i. What does not belong to a table ends it.
    if (!hasModel(token, MODEL_TABLE)) {
      pushBackToken(doc);
      reportTagWarning(doc, table, token, MSG_TAG_NOT_ALLOWED_IN);
      leave();
      return;
    }
    // j. Captions, columns, row groups and rows.
    appendChild(table, token);
    parseElementContent(token, doc, LEX_SKIP_SPACE);
  }
}

void parseRowGroupContent(Document* doc, DocNode* group, LexMode /*mode*/) {
  if (hasModel(group, MODEL_EMPTY)) return;
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    // a. End of input.
    if (!token) return;
    // b. Its own tag: the end tag closes it, a start tag begins the next group.
    if (sameDef(token, group)) {
      if (isEndTag(token)) {
        freeToken(doc, token);
        group->closed = true;
      } else {
        pushBackToken(doc);
      }
      return;
    }
    // c. The table's end tag.
    if (isEndTag(token) && hasId(token, TAG_TABLE)) {
      pushBackToken(doc);
      return;
    }
    // d. Comments and the like.
    if (placeIncidentalNode(group, token)) continue;
    // e. No definition.
    if (!isText(token) && !token->elemDef) {
      discardToken(doc, group, token);
      continue;
    }
    // f. Cells need a row.
    if (isStartOf(token, TAG_TD) || isStartOf(token, TAG_TH)) {
      inferRow(doc, group);
      continue;
    }
    // g. Flow content goes before the table.
    if (isFlowToken(token)) {
      exileToken(doc, group, token, false);
      continue;
    }
    // h. Head elements.
    if (isHeadOnlyStart(token)) {
      reportTagWarning(doc, group, token, MSG_TAG_NOT_ALLOWED_IN);
      relocateToHead(doc, group, token);
      continue;
    }
    // i. End tags.
    if (isEndTag(token)) {
      if (hasId(token, TAG_FORM)) {
        discardFormEnd(doc, group, token);
        continue;
      }
      if (hasModel(token, MODEL_BLOCK | MODEL_INLINE) || hasId(token, TAG_TR) ||
          hasId(token, TAG_TD) || hasId(token, TAG_TH)) {
        discardToken(doc, group, token);
        continue;
      }
      if (isOpenAround(group, token)) {
        pushBackToken(doc);
        return;
      }
      discardToken(doc, group, token);
      continue;
    }
    // j. Another row group begins.
    if (hasModel(token, MODEL_ROWGROUP)) {
      pushBackToken(doc);
      return;
    }
    // k. Rows; anything else gets a row of its own.
    if (!hasId(token, TAG_TR)) {
      inferRow(doc, group);
      continue;
    }
    appendChild(group, token);
    parseElementContent(token, doc, LEX_SKIP_SPACE);
  }
}

void parseRowContent(Document* doc, DocNode* row, LexMode /*mode*/) {
  Scanner* sc = scannerOf(doc);
  if (hasModel(row, MODEL_EMPTY)) return;
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    // a. End of input.
    if (!token) return;
    // b. Its own tag: the end tag closes the row, a start tag begins the next.
    if (sameDef(token, row)) {
      if (isEndTag(token)) {
        freeToken(doc, token);
        row->closed = true;
      } else {
        pushBackToken(doc);
      }
      padEmptyRow(doc, row);
      return;
    }
    if (isEndTag(token)) {
      // c. End tags of the document structure and of enclosing table parts.
      if ((hasModel(token, MODEL_HTML | MODEL_TABLE) || hasId(token, TAG_TABLE)) &&
          isOpenAround(row, token)) {
        pushBackToken(doc);
        return;
      }
      // d. Stray end tags of forms, blocks, inlines and cells.
      if (hasId(token, TAG_FORM)) {
        discardFormEnd(doc, row, token);
        continue;
      }
      if (hasModel(token, MODEL_BLOCK | MODEL_INLINE) || hasId(token, TAG_TD) ||
          hasId(token, TAG_TH)) {
        discardToken(doc, row, token);
        continue;
      }
    }
    // e. Comments and the like.
    if (placeIncidentalNode(row, token)) continue;
    // f. No definition.
    if (!isText(token) && !token->elemDef) {
      discardToken(doc, row, token);
      continue;
    }
    // g. A table that is not in a cell.
    if (hasId(token, TAG_TABLE)) {
      discardToken(doc, row, token);
      continue;
    }
    // h. Row groups belong to the table.
    if (hasModel(token, MODEL_ROWGROUP)) {
      pushBackToken(doc);
      return;
    }
    // i. Other end tags.
    if (isEndTag(token)) {
      discardToken(doc, row, token);
      continue;
    }
    // j. A form directly in a row gets a cell of its own.
    if (isStartOf(token, TAG_FORM)) {
      pushBackToken(doc);
      token = newInferredElement(doc, TAG_TD);
      reportTagWarning(doc, row, token, MSG_MISSING_STARTTAG);
    } else if (isFlowToken(token)) {
      // k. Flow content goes before the table.
      exileToken(doc, row, token, true);
      continue;
    } else if (isHeadOnlyStart(token)) {
      // l. Head elements.
      reportTagWarning(doc, row, token, MSG_TAG_NOT_ALLOWED_IN);
      relocateToHead(doc, row, token);
      continue;
    }
    // m. Cells. Inline elements left open in one cell stop at its end.
    if (isStartOf(token, TAG_TD) || isStartOf(token, TAG_TH)) {
      const bool inferred = token->implicit;
      const HandedToken handed = handOver(sc->token);
      appendChild(row, token);
      const bool blocksEnd = sc->blocksEndInferred;
      sc->blocksEndInferred = false;
      parseElementContent(token, doc, LEX_SKIP_SPACE);
      sc->blocksEndInferred = blocksEnd;
      popInlineToBase(doc);
      if (inferred) discardIfUnread(doc, row, handed);
      continue;
    }
    // n. Anything else (captions, columns, list items, ...).
    reportTagWarning(doc, row, token, MSG_TAG_NOT_ALLOWED_IN);
    freeToken(doc, token);
  }
}

void parseColumnGroupContent(Document* doc, DocNode* colgroup, LexMode /*mode*/) {
  if (hasModel(colgroup, MODEL_EMPTY)) return;
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    // a. End of input.
    if (!token) return;
    // b. Its own end tag.
    if (isEndTag(token) && sameDef(token, colgroup)) {
      freeToken(doc, token);
      colgroup->closed = true;
      return;
    }
    // c. End tags of forms and of enclosing elements.
    if (isEndTag(token)) {
      if (hasId(token, TAG_FORM)) {
        discardFormEnd(doc, colgroup, token);
        continue;
      }
      if (isOpenAround(colgroup, token)) {
        pushBackToken(doc);
        return;
      }
    }
    // d. Text belongs to the table.
    if (isText(token)) {
      pushBackToken(doc);
      return;
    }
    // e. Comments and the like.
    if (placeIncidentalNode(colgroup, token)) continue;
    // f. No definition.
    if (!token->elemDef) {
      discardToken(doc, colgroup, token);
      continue;
    }
    // g. Only columns stay.
    if (!hasId(token, TAG_COL)) {
      pushBackToken(doc);
      return;
    }
    // h. Columns.
    if (isEndTag(token)) {
      discardToken(doc, colgroup, token);
      continue;
    }
    appendChild(colgroup, token);
    parseElementContent(token, doc, LEX_SKIP_SPACE);
  }
}

void parseSelectContent(Document* doc, DocNode* select, LexMode /*mode*/) {
  if (hasModel(select, MODEL_EMPTY)) return;
  inlineReopenCancel(doc);
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    if (!token) {
      reportTagWarning(doc, select, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    if (isEndTag(token) && sameDef(token, select)) {
      freeToken(doc, token);
      select->closed = true;
      trimBoundarySpace(select, doc);
      return;
    }
    if (placeIncidentalNode(select, token)) continue;
    if (isStartOf(token, TAG_OPTION) || isStartOf(token, TAG_OPTGROUP) ||
        isStartOf(token, TAG_SCRIPT)) {
      appendChild(select, token);
      parseElementContent(token, doc, LEX_SKIP_SPACE);
      continue;
    }
    // A select left open would otherwise swallow the rest of the document:
    // the end of an element around it closes it.
    if (isEndTag(token) && isOpenAround(select, token)) {
      reportTagWarning(doc, select, token, MSG_MISSING_ENDTAG_BEFORE);
      pushBackToken(doc);
      trimBoundarySpace(select, doc);
      return;
    }
    discardToken(doc, select, token);
  }
}

void parseOptionGroupContent(Document* doc, DocNode* optgroup, LexMode /*mode*/) {
  if (hasModel(optgroup, MODEL_EMPTY)) return;
  inlineReopenCancel(doc);
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    if (!token) return;
    if (isEndTag(token) && sameDef(token, optgroup)) {
      freeToken(doc, token);
      optgroup->closed = true;
      trimBoundarySpace(optgroup, doc);
      return;
    }
    if (placeIncidentalNode(optgroup, token)) continue;
    if (isStartOf(token, TAG_OPTION) || isStartOf(token, TAG_OPTGROUP)) {
      if (hasId(token, TAG_OPTGROUP)) reportTagWarning(doc, optgroup, token, MSG_CANT_BE_NESTED);
      appendChild(optgroup, token);
      parseElementContent(token, doc, LEX_TEXT);
      continue;
    }
    // The group's end tag may be left out: the end of the select (or of
    // anything around it) closes the group rather than being lost.
    if (isEndTag(token) && isOpenAround(optgroup, token)) {
      pushBackToken(doc);
      trimBoundarySpace(optgroup, doc);
      return;
    }
    discardToken(doc, optgroup, token);
  }
}

void parseTextOnlyContent(Document* doc, DocNode* element, LexMode /*mode*/) {
  if (hasModel(element, MODEL_EMPTY)) return;
  inlineReopenCancel(doc);
  // A textarea's content is the value it submits: its spaces are kept.
  const bool textarea = hasId(element, TAG_TEXTAREA);
  const LexMode mode = textarea ? LEX_PRE : LEX_TEXT;
  const bool optionalEnd = hasModel(element, MODEL_OPTIONAL_END);
  for (;;) {
    DocNode* token = nextToken(doc, mode);
    // a. End of input.
    if (!token) {
      if (!optionalEnd) reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    // b. Its own end tag.
    if (isEndTag(token) && sameDef(token, element)) {
      freeToken(doc, token);
      element->closed = true;
      if (!textarea) trimBoundarySpace(element, doc);
      return;
    }
    // c. Comments and the like.
    if (placeIncidentalNode(element, token)) continue;
    // d. Text.
    if (isText(token)) {
      if (token->textEnd > token->textStart)
        appendChild(element, token);
      else
        freeToken(doc, token);
      continue;
    }
    // e. Markup inside the text is dropped.
    if ((isStartOrEmptyTag(token) || isEndTag(token)) && hasModel(token, MODEL_INLINE) &&
        !hasModel(token, MODEL_FIELD)) {
      discardToken(doc, element, token);
      continue;
    }
    // f. Anything else ends the element.
    if (!optionalEnd) reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
    pushBackToken(doc);
    if (!textarea) trimBoundarySpace(element, doc);
    return;
  }
}
}  // namespace vemo::engine
