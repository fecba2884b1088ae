// Content of inline elements (text and inline markup) and of block
// elements (a flow of blocks and text), and the check after empty elements.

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

}  // namespace

void parseInlineContent(Document* doc, DocNode* element, int mode) {
  Scanner* sc = scannerOf(doc);
  if (hasModel(element, MODEL_EMPTY)) return;
  if ((hasModel(element, MODEL_BLOCK) || hasId(element, TAG_DT)) && !hasModel(element, MODEL_MIXED))
    inlineReopenAll(doc, nullptr);
  else if (hasModel(element, MODEL_INLINE))
    inlineStackPush(doc, element);
  if (hasId(element, TAG_NOBR)) doc->layoutFindings |= 4;
  if (hasId(element, TAG_FONT)) doc->layoutFindings |= 8;
  if (mode != LEX_PRE) mode = LEX_TEXT;

  auto end = [&]() {
    if (mode != LEX_PRE) trimBoundarySpace(element, doc);
  };

  for (;;) {
    DocNode* token = nextToken(doc, mode);
    // 1. End of input.
    if (!token) {
      if (!hasModel(element, MODEL_OPTIONAL_END))
        reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    // 2. The element's own end tag.
    if (isEndTag(token) && sameDef(token, element)) {
      if (hasModel(element, MODEL_INLINE)) inlineStackPop(doc, token);
      freeToken(doc, token);
      if (mode != LEX_PRE) trimBoundarySpace(element, doc);
      if (hasId(element, TAG_FONT)) swapFontAndAnchor(element);
      element->closed = 1;
      trimBoundarySpace(element, doc);
      return;
    }
    // 3. Nested emphasis.
    if (token->kind == NODE_START && sameDef(token, element) && hasModel(element, MODEL_INLINE) &&
        inlineStackHas(doc, token) && !token->implicit && !element->implicit &&
        !isOneOf(element,
                 {TAG_A, TAG_FONT, TAG_BIG, TAG_SMALL, TAG_SUB, TAG_SUP, TAG_Q, TAG_SPAN})) {
      if (element->firstChild && !token->attrList) {
        reportElementNote(doc, element, token, MSG_COERCE_TO_ENDTAG_WARN);
        token->kind = NODE_END;
        pushBackToken(doc);
        continue;
      }
      if (!(token->attrList && element->attrList))
        reportElementNote(doc, element, token, MSG_NESTED_EMPHASIS);
    } else if (token->kind == NODE_START && hasId(token, TAG_Q) && inlineStackHas(doc, token)) {
      // 4. Nested quotation.
      reportElementNote(doc, element, token, MSG_NESTED_QUOTATION);
    }
    // 5. Text.
    if (isText(token)) {
      if (token->textEnd > token->textStart)
        appendChild(element, token);
      else
        freeToken(doc, token);
      continue;
    }
    // 6. Comments and the like.
    if (placeIncidentalNode(element, token)) continue;
    // 7. No definition.
    if (!token->elemDef) {
      discardToken(doc, element, token);
      continue;
    }
    // 8. html.
    if (hasId(token, TAG_HTML)) {
      if (isStartOrEmptyTag(token)) {
        passOnStructureAttributes(doc, token);
        discardToken(doc, element, token);
        continue;
      }
      pushBackToken(doc);
      end();
      return;
    }
    // 9. Paragraph where only a line break fits.
    if (token->kind == NODE_START && hasId(token, TAG_P) &&
        (mode == LEX_PRE || elementOrAncestorHasId(element, TAG_DT))) {
      retypeNode(token, TAG_BR, NODE_START);
      trimBoundarySpace(element, doc);
      appendChild(element, token);
      continue;
    }
    // 10. Paragraph inside address.
    if (token->kind == NODE_START && hasId(token, TAG_P) &&
        elementOrAncestorHasId(element, TAG_ADDRESS)) {
      narrowVersions(doc, ~uint32_t(0x124));
      appendChild(element, token);
      runParseRoutine(doc, token, mode);
      continue;
    }
    // 11. param.
    if (hasId(token, TAG_PARAM)) {
      discardToken(doc, element, token);
      continue;
    }
    // 12. End tags.
    if (isEndTag(token)) {
      if (hasId(token, TAG_BR)) {
        token->kind = NODE_START;
      } else if (hasId(token, TAG_P) && hasAncestorWithId(element, TAG_P)) {
        // handled by the rules below
      } else if (hasId(token, TAG_P)) {
        DocNode* br = newInferredElement(doc, TAG_BR);
        reportReplacement(doc, token, br, MSG_REPLACING_ELEMENT);
        releaseNodes(doc, br);
        token->formerDef = token->elemDef;
        retypeNode(token, TAG_BR, NODE_START);
        token->implicit = 1;
        trimBoundarySpace(element, doc);
        appendChild(element, token);
        appendChild(element, newInferredElement(doc, TAG_BR));
        continue;
      } else if (hasModel(token, MODEL_INLINE) && !hasId(token, TAG_A) &&
                 !hasModel(token, MODEL_OBJECT) && hasModel(element, MODEL_INLINE)) {
        if (!hasId(element, TAG_A) && !sameDef(token, element) && inlineStackHas(doc, element) &&
            inlineStackHas(doc, token) && inlineStackSwap(doc, element, token)) {
          reportTagWarning(doc, element, token, MSG_NON_MATCHING_ENDTAG);
          pushBackToken(doc);
          inlineReopenFrom(doc, nullptr, element);
          end();
          return;
        }
        inlineStackPop(doc, element);
        if (hasId(element, TAG_A)) {
          discardToken(doc, element, token);
          continue;
        }
        reportTagWarning(doc, element, token, MSG_NON_MATCHING_ENDTAG);
        freeToken(doc, token);
        end();
        return;
      } else if (sc->parsingMovedContent && endsMovedContent(token)) {
        pushBackToken(doc);
        trimBoundarySpace(element, doc);
        return;
      }
    }
    // 13. Heading inside heading.
    if (hasModel(token, MODEL_HEADING) && hasModel(element, MODEL_HEADING)) {
      if (sameDef(token, element)) {
        reportTagWarning(doc, element, token, MSG_NON_MATCHING_ENDTAG);
        freeToken(doc, token);
      } else {
        reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
        pushBackToken(doc);
      }
      end();
      return;
    }
    // 14. An anchor inside an anchor.
    if (hasId(token, TAG_A) && !token->implicit && elementOrAncestorHasId(element, TAG_A)) {
      if (isEndTag(token) || token->attrList) {
        pushBackToken(doc);
        reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
        end();
        return;
      }
      token->kind = NODE_END;
      reportTagWarning(doc, element, token, MSG_COERCE_TO_ENDTAG);
      pushBackToken(doc);
      continue;
    }
    // 15. Blocks inside a heading.
    if (hasModel(element, MODEL_HEADING)) {
      if (hasId(token, TAG_CENTER) || hasId(token, TAG_DIV)) {
        if (isEndTag(token)) {
          discardToken(doc, element, token);
          continue;
        }
        reportTagWarning(doc, element, token, MSG_TAG_NOT_ALLOWED_IN);
        if (!element->firstChild) {
          wrapInNewParent(token, element);
          continue;
        }
        insertSiblingAfter(element, token);
        if (mode != LEX_PRE) trimBoundarySpace(element, doc);
        DocNode* copy = cloneElement(doc, element);
        appendChild(token, copy);
        openElementReplaced(element, copy);
        element = copy;
        continue;
      }
      if (hasId(token, TAG_HR)) {
        if (isEndTag(token)) {
          discardToken(doc, element, token);
          continue;
        }
        reportTagWarning(doc, element, token, MSG_TAG_NOT_ALLOWED_IN);
        if (!element->firstChild) {
          insertSiblingBefore(element, token);
          continue;
        }
        insertSiblingAfter(element, token);
        if (mode != LEX_PRE) trimBoundarySpace(element, doc);
        DocNode* copy = cloneElement(doc, element);
        insertSiblingAfter(token, copy);
        openElementReplaced(element, copy);
        element = copy;
        continue;
      }
    }
    // 16. A rule inside a definition term.
    if (hasId(token, TAG_HR) && hasId(element, TAG_DT)) {
      if (isEndTag(token)) {
        discardToken(doc, element, token);
        continue;
      }
      reportTagWarning(doc, element, token, MSG_TAG_NOT_ALLOWED_IN);
      DocNode* dd = newInferredElement(doc, TAG_DD);
      if (!element->firstChild) {
        insertSiblingBefore(element, dd);
        appendChild(dd, token);
        continue;
      }
      insertSiblingAfter(element, dd);
      appendChild(dd, token);
      if (mode != LEX_PRE) trimBoundarySpace(element, doc);
      DocNode* copy = cloneElement(doc, element);
      insertSiblingAfter(dd, copy);
      openElementReplaced(element, copy);
      element = copy;
      continue;
    }
    // 17. End tag of an enclosing element.
    if (isEndTag(token) && ancestorHasDef(element, token)) {
      if (!hasModel(element, MODEL_OPTIONAL_END) && !element->implicit)
        reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
      inlineStackPop(doc, element);
      pushBackToken(doc);
      end();
      return;
    }
    // 18. Block content in an inline element.
    if (!hasModel(token, MODEL_INLINE) && !hasModel(element, MODEL_MIXED)) {
      if (isEndTag(token)) {
        discardToken(doc, element, token);
        continue;
      }
      if (!hasModel(element, MODEL_OPTIONAL_END))
        reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
      if (hasModel(token, MODEL_HEAD) && !hasModel(token, MODEL_BLOCK)) {
        relocateToHead(doc, element, token);
        continue;
      }
      if (hasId(element, TAG_A)) {
        if (hasModel(token, MODEL_HEADING)) {
          if (!element->firstChild) {
            // The anchor stays on the inline stack and is re-opened inside
            // the heading; the empty one here goes.
            detachNode(element);
            releaseNodes(doc, element);
            pushBackToken(doc);
            return;
          }
          pushBackToken(doc);
          end();
          return;
        }
        inlineStackPop(doc, element);
        pushBackToken(doc);
        end();
        return;
      }
      pushBackToken(doc);
      end();
      return;
    }
    // 19. Inline content, or anything in a mixed element.
    if (isEndTag(token)) {
      discardToken(doc, element, token);
      continue;
    }
    if (token->implicit) reportTagWarning(doc, element, token, MSG_INSERTING_TAG);
    if (hasId(token, TAG_BR)) trimSpaceBeforeBreak(element, doc);
    appendChild(element, token);
    if (hasModel(token, MODEL_EMPTY)) {
      sc->afterWhiteSpace = 0;
      if (!token->elemDef->parse) continue;
    }
    if (!hasModel(token, MODEL_INLINE)) sc->spaceOwed = 0;
    if (token->kind != NODE_STARTEND) runParseRoutine(doc, token, mode);
  }
}

void parseBlockContent(Document* doc, DocNode* element, int /*mode*/) {
  Scanner* sc = scannerOf(doc);
  if (hasModel(element, MODEL_EMPTY)) return;
  if (hasId(element, TAG_FORM) && hasAncestorWithId(element, TAG_FORM))
    reportTagWarning(doc, element, nullptr, MSG_ILLEGAL_NESTING);
  // An inline frame's content, shown only where frames are not, is no part
  // of the text around it either: the inline elements open there stay out.
  const bool isObject = hasModel(element, MODEL_OBJECT) || hasId(element, TAG_IFRAME);
  int savedBase = 0;
  if (isObject) {
    savedBase = inlineBase(doc);
    setInlineBase(doc, inlineDepth(doc));
  }
  if (!hasModel(element, MODEL_MIXED)) inlineReopenAll(doc, nullptr);
  int mode = LEX_SKIP_SPACE;
  bool firstInline = true;

  // Every way out leaves an object's stack region as it found it.
  auto leaveObject = [&]() {
    if (isObject) {
      popInlineToBase(doc);
      setInlineBase(doc, savedBase);
    }
  };
  auto finish = [&]() {
    leaveObject();
    trimBoundarySpace(element, doc);
  };
  auto finishWith6 = [&]() {
    if (!hasModel(element, MODEL_OPTIONAL_END))
      reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
    finish();
  };

  for (;;) {
    DocNode* token = nextToken(doc, mode);
    // 1. End of input.
    if (!token) {
      finishWith6();
      return;
    }
    // 2. The element's own end tag (or that of what it was before).
    if (isEndTag(token) && token->elemDef &&
        (token->elemDef == element->elemDef || token->elemDef == element->formerDef)) {
      freeToken(doc, token);
      element->closed = 1;
      finish();
      return;
    }
    // 3. body inside the head.
    if (hasId(token, TAG_BODY) && hasAncestorWithId(element, TAG_HEAD)) {
      pushBackToken(doc);
      finishWith6();
      return;
    }
    // 4. Document structure tags.
    if (hasId(token, TAG_HTML) || hasId(token, TAG_HEAD) || hasId(token, TAG_BODY)) {
      if (isStartOrEmptyTag(token)) {
        passOnStructureAttributes(doc, token);
        discardToken(doc, element, token);
      } else {
        freeToken(doc, token);
      }
      continue;
    }
    // 5. End tags.
    if (isEndTag(token)) {
      if (!token->elemDef) {
        discardToken(doc, element, token);
        continue;
      }
      if (hasId(token, TAG_BR)) {
        token->kind = NODE_START;
      } else if (hasId(token, TAG_P)) {
        token->kind = NODE_STARTEND;
        token->implicit = 1;
      } else if (ancestorHasDef(element, token)) {
        pushBackToken(doc);
        finishWith6();
        return;
      } else if (sc->parsingMovedContent && endsMovedContent(token)) {
        pushBackToken(doc);
        leaveObject();
        trimBoundarySpace(element, doc);
        return;
      }
    }
    // 6. Text.
    if (isText(token)) {
      if (firstInline) {
        firstInline = false;
        if (!hasModel(element, MODEL_MIXED) && inlineReopenAll(doc, token) > 0) continue;
      }
      appendChild(element, token);
      mode = LEX_TEXT;
      // Blanks alone are no text there: the line ends a printer puts
      // between elements must not change the version a second run finds.
      if (isOneOf(element, {TAG_BODY, TAG_MAP, TAG_BLOCKQUOTE, TAG_FORM, TAG_NOSCRIPT}) &&
          !blankText(doc, token))
        narrowVersionsForMarkup(doc, ~uint32_t(0x124));
      continue;
    }
    // 7. Comments and the like.
    if (placeIncidentalNode(element, token)) continue;
    // 8. No definition.
    if (!token->elemDef) {
      discardToken(doc, element, token);
      continue;
    }
    // 9. param.
    if (hasId(token, TAG_PARAM)) {
      if (hasModel(element, MODEL_PARAM) && isStartOrEmptyTag(token))
        appendChild(element, token);
      else
        discardToken(doc, element, token);
      continue;
    }
    // 10. area.
    if (hasId(token, TAG_AREA)) {
      if (hasId(element, TAG_MAP) && isStartOrEmptyTag(token))
        appendChild(element, token);
      else
        discardToken(doc, element, token);
      continue;
    }
    bool append = false;
    // 11. Inline tokens go straight to the append step.
    if (hasModel(token, MODEL_INLINE)) append = true;
    // 12. Other end tags.
    if (!append && isEndTag(token)) {
      if (hasId(token, TAG_FORM)) doc->formFindings = 1;
      discardToken(doc, element, token);
      continue;
    }
    // 13. Things a list item cannot hold.
    if (!append && hasId(element, TAG_LI) && isStartOrEmptyTag(token) &&
        isOneOf(token, {TAG_FRAME, TAG_FRAMESET, TAG_OPTGROUP, TAG_OPTION})) {
      discardToken(doc, element, token);
      continue;
    }
    // 14. Table cells.
    if (!append && (hasId(element, TAG_TD) || hasId(element, TAG_TH))) {
      if (hasModel(token, MODEL_HEAD)) {
        relocateToHead(doc, element, token);
        continue;
      }
      if (hasId(token, TAG_LI)) {
        pushBackToken(doc);
        token = newInferredElement(doc, TAG_UL);
        decorateInferredList(doc, token);
        sc->blocksEndInferred = 1;
      } else if (hasId(token, TAG_DT) || hasId(token, TAG_DD)) {
        pushBackToken(doc);
        token = newInferredElement(doc, TAG_DL);
        sc->blocksEndInferred = 1;
      } else if (!hasModel(token, MODEL_BLOCK)) {
        pushBackToken(doc);
        leaveObject();
        trimBoundarySpace(element, doc);
        return;
      }
      append = true;
    }
    // 15. Blocks.
    if (!append && hasModel(token, MODEL_BLOCK)) {
      if (sc->blocksEndInferred) {
        if (!hasModel(element, MODEL_OPTIONAL_END))
          reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
        pushBackToken(doc);
        finish();
        return;
      }
      append = true;
    }
    // 16. Head elements.
    if (!append && hasModel(token, MODEL_HEAD)) {
      relocateToHead(doc, element, token);
      continue;
    }
    // 17. List items, terms, table parts, frames and options.
    if (!append) {
      if (hasId(element, TAG_FORM) && element->parent && hasId(element->parent, TAG_TD) &&
          element->parent->implicit) {
        // The inferred cell stands for the cell tag, and takes its attributes.
        if (hasId(token, TAG_TD)) {
          takeMissingAttributes(token, element->parent);
          discardToken(doc, element, token);
          continue;
        }
        if (hasId(token, TAG_TH)) {
          takeMissingAttributes(token, element->parent);
          discardToken(doc, element, token);
          retypeNode(element->parent, TAG_TH, element->parent->kind);
          continue;
        }
      }
      if (!hasModel(element, MODEL_OPTIONAL_END) && !element->implicit)
        reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
      pushBackToken(doc);
      if (hasModel(token, MODEL_LIST)) {
        if (parsedBy(element->parent, parseListContent)) {
          leaveObject();
          trimBoundarySpace(element, doc);
          return;
        }
        token = newInferredElement(doc, TAG_UL);
        decorateInferredList(doc, token);
      } else if (hasModel(token, MODEL_DEFLIST)) {
        if (hasId(element->parent, TAG_DL)) {
          leaveObject();
          trimBoundarySpace(element, doc);
          return;
        }
        token = newInferredElement(doc, TAG_DL);
      } else if (hasModel(token, MODEL_TABLE | MODEL_ROW)) {
        token = newInferredElement(doc, TAG_TABLE);
      } else {
        finish();
        return;
      }
    }
    // 18. Append.
    if (isEndTag(token)) {
      inlineStackPop(doc, token);
      discardToken(doc, element, token);
      continue;
    }
    if (hasModel(token, MODEL_INLINE)) {
      if (firstInline && !token->implicit) {
        firstInline = false;
        if (!hasModel(element, MODEL_MIXED) && inlineReopenAll(doc, token) > 0) continue;
      }
      mode = LEX_TEXT;
    } else {
      firstInline = true;
      mode = LEX_SKIP_SPACE;
    }
    if (hasId(token, TAG_BR)) trimSpaceBeforeBreak(element, doc);
    appendChild(element, token);
    if (token->implicit) reportTagWarning(doc, element, token, MSG_INSERTING_TAG);
    parseElementContent(token, doc, LEX_SKIP_SPACE);
  }
}

void parseEmptyElement(Document* doc, DocNode* element, int mode) {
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
