// Content of inline elements (text and inline markup) and of block
// elements (a flow of blocks and text), and the check after empty elements.

#include <algorithm>
#include <initializer_list>

#include "lexer/version.h"
#include "parser/parser_internal.h"
#include "util/mem.h"

namespace vemo::engine {

namespace {

bool blankText(Document* doc, const DocNode* text) {
  const char* bytes = textBytes(doc);
  for (uint32_t i = text->textStart; i < text->textEnd; ++i)
    if (bytes[i] != ' ' && bytes[i] != '\t' && bytes[i] != '\n' && bytes[i] != '\r') return false;
  return true;
}

}  // namespace

namespace {

bool isOneOf(const DocNode* node, std::initializer_list<int> ids) {
  for (int id : ids)
    if (hasId(node, id)) return true;
  return false;
}

// Some ancestor's definition is the token's.
bool ancestorHasDef(const DocNode* element, const DocNode* token) {
  return hasAncestorWithDef(element, token->elemDef);
}

bool elementOrAncestorHasId(const DocNode* element, int id) {
  return hasId(element, id) || hasAncestorWithId(element, id);
}

// Content moved out of a table stops at the end tag of a table part, and
// at the table's own end tag, so that the table routines regain control.
bool endsMovedContent(const DocNode* token) {
  return hasModel(token, MODEL_TABLE) || hasId(token, TAG_TABLE);
}

}  // namespace

void swapFontAndAnchor(DocNode* font) {
  DocNode* a = font->firstChild;
  if (!a || a != font->lastChild || !isStartOrEmptyTag(a) || !hasId(a, TAG_A)) return;
  detachNode(a);
  while (DocNode* child = a->firstChild) {
    detachNode(child);
    appendChild(font, child);
  }
  wrapInNewParent(a, font);
}

namespace {

// One run of parseInlineContent, as its steps share it.
struct InlineContent {
  Document* doc;
  Scanner* sc;
  DocNode* element;  // a block that splits the element goes on in a copy
  LexMode mode;
  DocNode* token = nullptr;
  int ownDepth = 0;  // the inline stack's depth once the element is on it
};

// The element ends before the token.
StepOutcome endInline(InlineContent& c) {
  if (c.mode != LEX_PRE) trimBoundarySpace(c.element, c.doc);
  // As at its own end tag: read again, that is where the font ends.
  if (hasId(c.element, TAG_FONT)) swapFontAndAnchor(c.element);
  return STEP_RETURN;
}

StepOutcome inlineEndOfInput(InlineContent& c) {
  if (c.token) return STEP_NEXT;
  if (!hasModel(c.element, MODEL_OPTIONAL_END))
    reportTagWarning(c.doc, c.element, nullptr, MSG_MISSING_ENDTAG_FOR);
  // The end tag printed for it moves edge spaces out when read again.
  return endInline(c);
}

StepOutcome inlineOwnEndTag(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (!(isEndTag(token) && sameDef(token, element))) return STEP_NEXT;
  if (hasModel(element, MODEL_INLINE)) inlineStackPop(doc, token);
  freeToken(doc, token);
  if (c.mode != LEX_PRE) trimBoundarySpace(element, doc);
  if (hasId(element, TAG_FONT)) swapFontAndAnchor(element);
  element->closed = true;
  trimBoundarySpace(element, doc);
  return STEP_RETURN;
}

// The same emphasis opened again inside itself, or a quotation inside a
// quotation.
StepOutcome inlineNestedEmphasis(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  // An element opened again by the parser is judged as written too: printed,
  // it is written, and the next reading would judge it so. Bold and italic
  // nested in their own kind are merged after the parse instead.
  if (token->kind == NODE_START && sameDef(token, element) && hasModel(element, MODEL_INLINE) &&
      inlineStackHas(doc, token) && !token->implicit &&
      !(element->implicit && isOneOf(element, {TAG_B, TAG_I})) &&
      !isOneOf(element, {TAG_A, TAG_FONT, TAG_BIG, TAG_SMALL, TAG_SUB, TAG_SUP, TAG_Q, TAG_SPAN})) {
    if (element->firstChild && !token->attrList) {
      reportElementNote(doc, element, token, MSG_COERCE_TO_ENDTAG_WARN);
      token->kind = NODE_END;
      pushBackToken(doc);
      return STEP_CONTINUE;
    }
    if (!(token->attrList && element->attrList))
      reportElementNote(doc, element, token, MSG_NESTED_EMPHASIS);
  } else if (token->kind == NODE_START && hasId(token, TAG_Q) && inlineStackHas(doc, token)) {
    reportElementNote(doc, element, token, MSG_NESTED_QUOTATION);
  }
  return STEP_NEXT;
}

StepOutcome inlineText(InlineContent& c) {
  DocNode* token = c.token;
  if (!isText(token)) return STEP_NEXT;
  if (token->textEnd > token->textStart)
    appendChild(c.element, token);
  else
    freeToken(c.doc, token);
  return STEP_CONTINUE;
}

// Comments and the like.
StepOutcome inlineIncidental(InlineContent& c) {
  return placeIncidentalNode(c.element, c.token) ? STEP_CONTINUE : STEP_NEXT;
}

StepOutcome inlineUndefinedTag(InlineContent& c) {
  if (c.token->elemDef) return STEP_NEXT;
  discardToken(c.doc, c.element, c.token);
  return STEP_CONTINUE;
}

StepOutcome inlineHtmlTag(InlineContent& c) {
  DocNode* token = c.token;
  if (!hasId(token, TAG_HTML)) return STEP_NEXT;
  if (isStartOrEmptyTag(token)) {
    passOnStructureAttributes(c.doc, token);
    discardToken(c.doc, c.element, token);
    return STEP_CONTINUE;
  }
  pushBackToken(c.doc);
  return endInline(c);
}

// A paragraph where only a line break fits (preformatted text, a term).
StepOutcome inlineParagraphAsBreak(InlineContent& c) {
  DocNode* token = c.token;
  if (!(token->kind == NODE_START && hasId(token, TAG_P) &&
        (c.mode == LEX_PRE || elementOrAncestorHasId(c.element, TAG_DT))))
    return STEP_NEXT;
  retypeNode(token, TAG_BR, NODE_START);
  trimBoundarySpace(c.element, c.doc);
  appendChild(c.element, token);
  return STEP_CONTINUE;
}

StepOutcome inlineParagraphInAddress(InlineContent& c) {
  DocNode* token = c.token;
  if (!(token->kind == NODE_START && hasId(token, TAG_P) &&
        elementOrAncestorHasId(c.element, TAG_ADDRESS)))
    return STEP_NEXT;
  narrowVersions(c.doc, ~V_STRICT_VARIANTS);
  appendChild(c.element, token);
  runParseRoutine(c.doc, token, c.mode);
  return STEP_CONTINUE;
}

StepOutcome inlineParam(InlineContent& c) {
  if (!hasId(c.token, TAG_PARAM)) return STEP_NEXT;
  discardToken(c.doc, c.element, c.token);
  return STEP_CONTINUE;
}

// End tags of a line break, a paragraph, another inline element, or a
// table part that ends content moved out of a table.
StepOutcome inlineEndTag(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (!isEndTag(token)) return STEP_NEXT;
  if (hasId(token, TAG_BR)) {
    token->kind = NODE_START;
  } else if (hasId(token, TAG_P) && hasAncestorWithId(element, TAG_P)) {
    // handled by the steps below
  } else if (hasId(token, TAG_P)) {
    DocNode* br = newInferredElement(doc, TAG_BR);
    reportReplacement(doc, token, br, MSG_REPLACING_ELEMENT);
    releaseNodes(doc, br);
    rememberFormerDef(token);
    retypeNode(token, TAG_BR, NODE_START);
    token->implicit = true;
    trimBoundarySpace(element, doc);
    appendChild(element, token);
    appendChild(element, newInferredElement(doc, TAG_BR));
    return STEP_CONTINUE;
  } else if (hasModel(token, MODEL_INLINE) && !hasId(token, TAG_A) &&
             !hasModel(token, MODEL_OBJECT) && hasModel(element, MODEL_INLINE) &&
             !(parsedBy(token, parseBlockContent) && ancestorHasDef(element, token))) {
    // (An open inline frame, button or map holding this element is ended
    // by its end tag, as an object is: see the container step below.)
    if (!hasId(element, TAG_A) && !sameDef(token, element) && inlineStackHas(doc, element) &&
        inlineStackHas(doc, token) && inlineStackSwap(doc, element, token)) {
      reportTagWarning(doc, element, token, MSG_NON_MATCHING_ENDTAG);
      pushBackToken(doc);
      inlineReopenFrom(doc, nullptr, element);
      return endInline(c);
    }
    inlineStackPop(doc, element);
    if (hasId(element, TAG_A)) {
      discardToken(doc, element, token);
      return STEP_CONTINUE;
    }
    reportTagWarning(doc, element, token, MSG_NON_MATCHING_ENDTAG);
    freeToken(doc, token);
    return endInline(c);
  } else if (c.sc->parsingMovedContent && endsMovedContent(token)) {
    pushBackToken(doc);
    trimBoundarySpace(element, doc);
    return STEP_RETURN;
  }
  return STEP_NEXT;
}

StepOutcome inlineHeadingInHeading(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (!(hasModel(token, MODEL_HEADING) && hasModel(element, MODEL_HEADING))) return STEP_NEXT;
  if (sameDef(token, element)) {
    reportTagWarning(doc, element, token, MSG_NON_MATCHING_ENDTAG);
    freeToken(doc, token);
  } else {
    reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
    pushBackToken(doc);
  }
  return endInline(c);
}

StepOutcome inlineAnchorInAnchor(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (!(hasId(token, TAG_A) && !token->implicit && elementOrAncestorHasId(element, TAG_A)))
    return STEP_NEXT;
  if (isEndTag(token) || token->attrList) {
    pushBackToken(doc);
    reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
    return endInline(c);
  }
  token->kind = NODE_END;
  reportTagWarning(doc, element, token, MSG_COERCE_TO_ENDTAG);
  pushBackToken(doc);
  return STEP_CONTINUE;
}

// center, div or hr inside a heading: the heading is split around it.
StepOutcome inlineBlockInHeading(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (!hasModel(element, MODEL_HEADING)) return STEP_NEXT;
  if (hasId(token, TAG_CENTER) || hasId(token, TAG_DIV)) {
    if (isEndTag(token)) {
      discardToken(doc, element, token);
      return STEP_CONTINUE;
    }
    reportTagWarning(doc, element, token, MSG_TAG_NOT_ALLOWED_IN);
    if (!element->firstChild) {
      wrapInNewParent(token, element);
      return STEP_CONTINUE;
    }
    insertSiblingAfter(element, token);
    if (c.mode != LEX_PRE) trimBoundarySpace(element, doc);
    DocNode* copy = cloneElement(doc, element);
    appendChild(token, copy);
    openElementReplaced(element, copy);
    c.element = copy;
    return STEP_CONTINUE;
  }
  if (hasId(token, TAG_HR)) {
    if (isEndTag(token)) {
      discardToken(doc, element, token);
      return STEP_CONTINUE;
    }
    reportTagWarning(doc, element, token, MSG_TAG_NOT_ALLOWED_IN);
    if (!element->firstChild) {
      insertSiblingBefore(element, token);
      return STEP_CONTINUE;
    }
    insertSiblingAfter(element, token);
    if (c.mode != LEX_PRE) trimBoundarySpace(element, doc);
    DocNode* copy = cloneElement(doc, element);
    insertSiblingAfter(token, copy);
    openElementReplaced(element, copy);
    c.element = copy;
    return STEP_CONTINUE;
  }
  return STEP_NEXT;
}

// A rule inside a definition term goes into a definition after it.
StepOutcome inlineRuleInTerm(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (!(hasId(token, TAG_HR) && hasId(element, TAG_DT))) return STEP_NEXT;
  if (isEndTag(token)) {
    discardToken(doc, element, token);
    return STEP_CONTINUE;
  }
  reportTagWarning(doc, element, token, MSG_TAG_NOT_ALLOWED_IN);
  DocNode* dd = newInferredElement(doc, TAG_DD);
  if (!element->firstChild) {
    insertSiblingBefore(element, dd);
    appendChild(dd, token);
    return STEP_CONTINUE;
  }
  insertSiblingAfter(element, dd);
  appendChild(dd, token);
  if (c.mode != LEX_PRE) trimBoundarySpace(element, doc);
  DocNode* copy = cloneElement(doc, element);
  insertSiblingAfter(dd, copy);
  openElementReplaced(element, copy);
  c.element = copy;
  return STEP_CONTINUE;
}

StepOutcome inlineEndTagOfContainer(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (!(isEndTag(token) && ancestorHasDef(element, token))) return STEP_NEXT;
  if (!hasModel(element, MODEL_OPTIONAL_END) && !element->implicit)
    reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
  inlineStackPop(doc, element);
  pushBackToken(doc);
  return endInline(c);
}

// Block content in an inline element ends the element.
StepOutcome inlineBlockInInline(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (hasModel(token, MODEL_INLINE) || hasModel(element, MODEL_MIXED)) return STEP_NEXT;
  if (isEndTag(token)) {
    discardToken(doc, element, token);
    return STEP_CONTINUE;
  }
  if (!hasModel(element, MODEL_OPTIONAL_END))
    reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
  if (hasModel(token, MODEL_HEAD) && !hasModel(token, MODEL_BLOCK)) {
    relocateToHead(doc, element, token);
    return STEP_CONTINUE;
  }
  if (hasId(element, TAG_A)) {
    if (hasModel(token, MODEL_HEADING)) {
      if (!element->firstChild) {
        // The anchor stays on the inline stack and is re-opened inside
        // the heading; the empty one here goes.
        detachNode(element);
        releaseNodes(doc, element);
        pushBackToken(doc);
        return STEP_RETURN;
      }
      pushBackToken(doc);
      return endInline(c);
    }
    inlineStackPop(doc, element);
    pushBackToken(doc);
    return endInline(c);
  }
  pushBackToken(doc);
  return endInline(c);
}

// Inline content, or anything in a mixed element, is appended and parsed.
StepOutcome inlineAppend(InlineContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (isEndTag(token)) {
    discardToken(doc, element, token);
    return STEP_CONTINUE;
  }
  if (token->implicit) reportTagWarning(doc, element, token, MSG_INSERTING_TAG);
  if (hasId(token, TAG_BR)) trimSpaceBeforeBreak(element, doc);
  appendChild(element, token);
  if (hasModel(token, MODEL_EMPTY)) {
    c.sc->afterWhiteSpace = false;
    if (!token->elemDef->parse) return STEP_CONTINUE;
  }
  if (!hasModel(token, MODEL_INLINE)) c.sc->spaceOwed = false;
  if (token->kind == NODE_STARTEND) return STEP_CONTINUE;
  if (hasModel(element, MODEL_MIXED) && !hasModel(token, MODEL_INLINE)) {
    // A block in ins or del: the inline elements open now, the ins among
    // them, are open around it, and are not opened again inside.
    // Those opened inside the ins and ended by a block still are.
    const int savedBase = inlineBase(doc);
    setInlineBase(doc, std::max(savedBase, c.ownDepth));
    runParseRoutine(doc, token, c.mode);
    setInlineBase(doc, savedBase);
    return STEP_CONTINUE;
  }
  runParseRoutine(doc, token, c.mode);
  return STEP_CONTINUE;
}

}  // namespace

void parseInlineContent(Document* doc, DocNode* element, LexMode mode) {
  if (hasModel(element, MODEL_EMPTY)) return;
  if ((hasModel(element, MODEL_BLOCK) || hasId(element, TAG_DT)) && !hasModel(element, MODEL_MIXED))
    inlineReopenAll(doc, nullptr);
  else if (hasModel(element, MODEL_INLINE))
    inlineStackPush(doc, element);
  if (hasId(element, TAG_NOBR)) doc->layoutFindings |= LAYOUT_NOBR;
  if (hasId(element, TAG_FONT)) doc->layoutFindings |= LAYOUT_FONT;
  if (mode != LEX_PRE) mode = LEX_TEXT;

  InlineContent c{doc, scannerOf(doc), element, mode};
  c.ownDepth = inlineDepth(doc);
  for (;;) {
    c.token = nextToken(doc, c.mode);
    const StepOutcome outcome =
        runSteps<inlineEndOfInput, inlineOwnEndTag, inlineNestedEmphasis, inlineText,
                 inlineIncidental, inlineUndefinedTag, inlineHtmlTag, inlineParagraphAsBreak,
                 inlineParagraphInAddress, inlineParam, inlineEndTag, inlineHeadingInHeading,
                 inlineAnchorInAnchor, inlineBlockInHeading, inlineRuleInTerm,
                 inlineEndTagOfContainer, inlineBlockInInline, inlineAppend>(c);
    if (outcome == STEP_RETURN) return;
  }
}

namespace {

// One run of parseBlockContent, as its steps share it.
struct BlockContent {
  Document* doc;
  Scanner* sc;
  DocNode* element;
  bool isObject;
  int savedBase;  // the inline stack's base outside an object
  LexMode mode = LEX_SKIP_SPACE;
  bool firstInline = true;
  DocNode* token = nullptr;  // an inferred container may stand for it
  bool append = false;       // the token goes straight to the append step
};

// Every way out leaves an object's stack region as it found it.
void leaveObject(BlockContent& c) {
  if (c.isObject) {
    popInlineToBase(c.doc);
    setInlineBase(c.doc, c.savedBase);
  }
}

StepOutcome finishBlock(BlockContent& c) {
  leaveObject(c);
  trimBoundarySpace(c.element, c.doc);
  return STEP_RETURN;
}

// The element ends without its end tag.
StepOutcome finishBlockUnclosed(BlockContent& c) {
  if (!hasModel(c.element, MODEL_OPTIONAL_END))
    reportTagWarning(c.doc, c.element, nullptr, MSG_MISSING_ENDTAG_FOR);
  return finishBlock(c);
}

// The token is pushed back for the enclosing routine.
StepOutcome handBackToken(BlockContent& c) {
  pushBackToken(c.doc);
  leaveObject(c);
  trimBoundarySpace(c.element, c.doc);
  return STEP_RETURN;
}

StepOutcome blockEndOfInput(BlockContent& c) {
  if (c.token) return STEP_NEXT;
  return finishBlockUnclosed(c);
}

// The element's own end tag (or that of what it was before).
StepOutcome blockOwnEndTag(BlockContent& c) {
  DocNode* token = c.token;
  DocNode* element = c.element;
  if (!(isEndTag(token) && token->elemDef &&
        (token->elemDef == element->elemDef || token->elemDef == formerDefOf(element))))
    return STEP_NEXT;
  freeToken(c.doc, token);
  element->closed = true;
  return finishBlock(c);
}

StepOutcome blockBodyInHead(BlockContent& c) {
  if (!(hasId(c.token, TAG_BODY) && hasAncestorWithId(c.element, TAG_HEAD))) return STEP_NEXT;
  pushBackToken(c.doc);
  return finishBlockUnclosed(c);
}

// html, head and body tags go; their attributes are passed on.
StepOutcome blockStructureTag(BlockContent& c) {
  DocNode* token = c.token;
  if (!(hasId(token, TAG_HTML) || hasId(token, TAG_HEAD) || hasId(token, TAG_BODY)))
    return STEP_NEXT;
  if (isStartOrEmptyTag(token)) {
    passOnStructureAttributes(c.doc, token);
    discardToken(c.doc, c.element, token);
  } else {
    freeToken(c.doc, token);
  }
  return STEP_CONTINUE;
}

// End tags of nothing known, of a line break or paragraph, of an enclosing
// element, or of a table part that ends content moved out of a table.
StepOutcome blockEndTag(BlockContent& c) {
  DocNode* token = c.token;
  if (!isEndTag(token)) return STEP_NEXT;
  if (!token->elemDef) {
    discardToken(c.doc, c.element, token);
    return STEP_CONTINUE;
  }
  if (hasId(token, TAG_BR)) {
    token->kind = NODE_START;
  } else if (hasId(token, TAG_P)) {
    token->kind = NODE_STARTEND;
    token->implicit = true;
  } else if (ancestorHasDef(c.element, token)) {
    pushBackToken(c.doc);
    return finishBlockUnclosed(c);
  } else if (c.sc->parsingMovedContent && endsMovedContent(token)) {
    return handBackToken(c);
  }
  return STEP_NEXT;
}

StepOutcome blockText(BlockContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (!isText(token)) return STEP_NEXT;
  // White space collapsed away: an empty text left last would keep the
  // trailing space before it from being trimmed at the element's end.
  if (token->textEnd <= token->textStart) {
    freeToken(doc, token);
    return STEP_CONTINUE;
  }
  if (c.firstInline) {
    c.firstInline = false;
    if (!hasModel(element, MODEL_MIXED) && inlineReopenAll(doc, token) > 0) return STEP_CONTINUE;
  }
  appendChild(element, token);
  c.mode = LEX_TEXT;
  // Blanks alone are no text there: the line ends a printer puts
  // between elements must not change the version a second run finds.
  if (isOneOf(element, {TAG_BODY, TAG_MAP, TAG_BLOCKQUOTE, TAG_FORM, TAG_NOSCRIPT}) &&
      !blankText(doc, token))
    narrowVersionsForMarkup(doc, ~V_STRICT_VARIANTS);
  return STEP_CONTINUE;
}

// Comments and the like.
StepOutcome blockIncidental(BlockContent& c) {
  return placeIncidentalNode(c.element, c.token) ? STEP_CONTINUE : STEP_NEXT;
}

StepOutcome blockUndefinedTag(BlockContent& c) {
  if (c.token->elemDef) return STEP_NEXT;
  discardToken(c.doc, c.element, c.token);
  return STEP_CONTINUE;
}

StepOutcome blockParam(BlockContent& c) {
  DocNode* token = c.token;
  if (!hasId(token, TAG_PARAM)) return STEP_NEXT;
  if (hasModel(c.element, MODEL_PARAM) && isStartOrEmptyTag(token))
    appendChild(c.element, token);
  else
    discardToken(c.doc, c.element, token);
  return STEP_CONTINUE;
}

StepOutcome blockArea(BlockContent& c) {
  DocNode* token = c.token;
  if (!hasId(token, TAG_AREA)) return STEP_NEXT;
  if (hasId(c.element, TAG_MAP) && isStartOrEmptyTag(token))
    appendChild(c.element, token);
  else
    discardToken(c.doc, c.element, token);
  return STEP_CONTINUE;
}

// Inline tokens go straight to the append step.
StepOutcome blockInlineToAppend(BlockContent& c) {
  c.append = hasModel(c.token, MODEL_INLINE);
  return STEP_NEXT;
}

StepOutcome blockOtherEndTag(BlockContent& c) {
  if (c.append || !isEndTag(c.token)) return STEP_NEXT;
  if (hasId(c.token, TAG_FORM)) c.doc->formFindings = true;
  discardToken(c.doc, c.element, c.token);
  return STEP_CONTINUE;
}

// Things a list item cannot hold.
StepOutcome blockNotInListItem(BlockContent& c) {
  DocNode* token = c.token;
  if (c.append || !(hasId(c.element, TAG_LI) && isStartOrEmptyTag(token) &&
                    isOneOf(token, {TAG_FRAME, TAG_FRAMESET, TAG_OPTGROUP, TAG_OPTION})))
    return STEP_NEXT;
  discardToken(c.doc, c.element, token);
  return STEP_CONTINUE;
}

// A table cell infers the list a list item or term needs, and ends before
// other content that is no block.
StepOutcome blockInTableCell(BlockContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (c.append || !(hasId(element, TAG_TD) || hasId(element, TAG_TH))) return STEP_NEXT;
  if (hasModel(token, MODEL_HEAD)) {
    relocateToHead(doc, element, token);
    return STEP_CONTINUE;
  }
  if (hasId(token, TAG_LI)) {
    pushBackToken(doc);
    c.token = newInferredElement(doc, TAG_UL);
    decorateInferredList(doc, c.token);
    c.sc->blocksEndInferred = true;
  } else if (hasId(token, TAG_DT) || hasId(token, TAG_DD)) {
    pushBackToken(doc);
    c.token = newInferredElement(doc, TAG_DL);
    c.sc->blocksEndInferred = true;
  } else if (!hasModel(token, MODEL_BLOCK)) {
    return handBackToken(c);
  }
  c.append = true;
  return STEP_NEXT;
}

// A block is appended, unless an inferred container is to end first.
StepOutcome blockNestedBlock(BlockContent& c) {
  if (c.append || !hasModel(c.token, MODEL_BLOCK)) return STEP_NEXT;
  if (c.sc->blocksEndInferred) {
    if (!hasModel(c.element, MODEL_OPTIONAL_END))
      reportTagWarning(c.doc, c.element, c.token, MSG_MISSING_ENDTAG_BEFORE);
    pushBackToken(c.doc);
    return finishBlock(c);
  }
  c.append = true;
  return STEP_NEXT;
}

StepOutcome blockHeadElement(BlockContent& c) {
  if (c.append || !hasModel(c.token, MODEL_HEAD)) return STEP_NEXT;
  relocateToHead(c.doc, c.element, c.token);
  return STEP_CONTINUE;
}

// List items, terms, table parts, frames and options: the element ends,
// or the container they need is inferred.
StepOutcome blockInferContainer(BlockContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (c.append) return STEP_NEXT;
  if (hasId(element, TAG_FORM) && element->parent && hasId(element->parent, TAG_TD) &&
      element->parent->implicit) {
    // The inferred cell stands for the cell tag, and takes its attributes.
    if (hasId(token, TAG_TD)) {
      takeMissingAttributes(token, element->parent);
      discardToken(doc, element, token);
      return STEP_CONTINUE;
    }
    if (hasId(token, TAG_TH)) {
      takeMissingAttributes(token, element->parent);
      discardToken(doc, element, token);
      retypeNode(element->parent, TAG_TH, element->parent->kind);
      return STEP_CONTINUE;
    }
  }
  if (!hasModel(element, MODEL_OPTIONAL_END) && !element->implicit)
    reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
  pushBackToken(doc);
  if (hasModel(token, MODEL_LIST)) {
    if (parsedBy(element->parent, parseListContent)) {
      leaveObject(c);
      trimBoundarySpace(element, doc);
      return STEP_RETURN;
    }
    c.token = newInferredElement(doc, TAG_UL);
    decorateInferredList(doc, c.token);
  } else if (hasModel(token, MODEL_DEFLIST)) {
    if (hasId(element->parent, TAG_DL)) {
      leaveObject(c);
      trimBoundarySpace(element, doc);
      return STEP_RETURN;
    }
    c.token = newInferredElement(doc, TAG_DL);
  } else if (hasModel(token, MODEL_TABLE | MODEL_ROW)) {
    c.token = newInferredElement(doc, TAG_TABLE);
  } else {
    return finishBlock(c);
  }
  return STEP_NEXT;
}

StepOutcome blockAppend(BlockContent& c) {
  Document* doc = c.doc;
  DocNode* element = c.element;
  DocNode* token = c.token;
  if (isEndTag(token)) {
    inlineStackPop(doc, token);
    discardToken(doc, element, token);
    return STEP_CONTINUE;
  }
  if (hasModel(token, MODEL_INLINE)) {
    // An element re-opened here begins the inline run too: the next tag of
    // the run must not re-open the same ones again.
    if (c.firstInline) {
      c.firstInline = false;
      if (!token->implicit && !hasModel(element, MODEL_MIXED) && inlineReopenAll(doc, token) > 0)
        return STEP_CONTINUE;
    }
    c.mode = LEX_TEXT;
  } else {
    c.firstInline = true;
    c.mode = LEX_SKIP_SPACE;
  }
  if (hasId(token, TAG_BR)) trimSpaceBeforeBreak(element, doc);
  appendChild(element, token);
  if (token->implicit) reportTagWarning(doc, element, token, MSG_INSERTING_TAG);
  parseElementContent(token, doc, LEX_SKIP_SPACE);
  return STEP_CONTINUE;
}

}  // namespace

void parseBlockContent(Document* doc, DocNode* element, LexMode /*mode*/) {
  if (hasModel(element, MODEL_EMPTY)) return;
  if (hasId(element, TAG_FORM) && hasAncestorWithId(element, TAG_FORM))
    reportTagWarning(doc, element, nullptr, MSG_ILLEGAL_NESTING);
  // An inline frame's content, shown only where frames are not, is no part
  // of the text around it either: the inline elements open there stay out.
  // So do those around a button, a control of its own, around an image
  // map, whose areas and blocks are no text, and around a noscript (or
  // nolayer) within inline content, which holds it.
  const bool isObject = hasModel(element, MODEL_OBJECT) || hasId(element, TAG_IFRAME) ||
                        hasId(element, TAG_BUTTON) || hasId(element, TAG_MAP) ||
                        (hasModel(element, MODEL_MIXED) && element->parent &&
                         hasModel(element->parent, MODEL_INLINE));
  int savedBase = 0;
  if (isObject) {
    savedBase = inlineBase(doc);
    setInlineBase(doc, inlineDepth(doc));
  }
  if (!hasModel(element, MODEL_MIXED)) inlineReopenAll(doc, nullptr);

  BlockContent c{doc, scannerOf(doc), element, isObject, savedBase};
  for (;;) {
    c.token = nextToken(doc, c.mode);
    const StepOutcome outcome =
        runSteps<blockEndOfInput, blockOwnEndTag, blockBodyInHead, blockStructureTag, blockEndTag,
                 blockText, blockIncidental, blockUndefinedTag, blockParam, blockArea,
                 blockInlineToAppend, blockOtherEndTag, blockNotInListItem, blockInTableCell,
                 blockNestedBlock, blockHeadElement, blockInferContainer, blockAppend>(c);
    if (outcome == STEP_RETURN) return;
  }
}

void parseEmptyElement(Document* doc, DocNode* element, LexMode mode) {
  if (!scannerOf(doc)->xhtmlInput) return;
  DocNode* token = nextToken(doc, mode);
  if (token && isEndTag(token) && sameDef(token, element)) {
    freeToken(doc, token);
    return;
  }
  reportTagWarning(doc, element, token, MSG_ELEMENT_NOT_EMPTY);
  if (token) pushBackToken(doc);
}
}  // namespace vemo::engine
