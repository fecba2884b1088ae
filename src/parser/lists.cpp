// Lists and preformatted content. Lists take only their items and infer
// the items that are missing; preformatted content takes text, inline
// elements and declared tags, turns paragraph breaks into line breaks and
// splits itself around anything else.

#include "clean/clean.h"
#include "dict/attributes.h"
#include "parser/container.h"
#include "parser/parser_internal.h"

namespace vemo::engine {

namespace {

// Whether an ancestor below the nearest body has the token's definition;
// the body and what lies beyond it are not searched.
bool openBelowBody(const DocNode* list, const DocNode* token) {
  return hasAncestorBelowBody(list, token->elemDef);
}

bool hasBodyAncestor(const DocNode* node) {
  return hasAncestorWithId(node, TAG_BODY);
}

// Appends an inferred item for the pushed-back token and parses it.
void appendInferredItem(Document* doc, DocNode* list, DocNode* item) {
  const HandedToken handed = handOver(scannerOf(doc)->token);
  reportTagWarning(doc, list, item, MSG_MISSING_STARTTAG);
  appendChild(list, item);
  parseElementContent(item, doc, LEX_SKIP_SPACE);
  discardIfUnread(doc, list, handed);
}

// Tokens preformatted content keeps: text, paragraphs (which become line
// breaks) and inline or declared elements other than param.
bool allowedInPre(const DocNode* token) {
  if (isText(token) || hasId(token, TAG_P)) return true;
  if (!token->elemDef || hasId(token, TAG_PARAM)) return false;
  return hasModel(token, MODEL_INLINE | MODEL_USER_DEFINED);
}

}  // namespace

void parseListContent(Document* doc, DocNode* list, LexMode /*mode*/) {
  Scanner* sc = scannerOf(doc);
  if (hasModel(list, MODEL_EMPTY)) return;
  inlineReopenCancel(doc);
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    // a. End of input.
    if (!token) {
      reportTagWarning(doc, list, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    // b. Its own end tag.
    if (isEndTag(token) && sameDef(token, list)) {
      freeToken(doc, token);
      list->closed = true;
      return;
    }
    // c. Comments and the like.
    if (placeIncidentalNode(list, token)) continue;
    // d. No definition.
    if (!isText(token) && !token->elemDef) {
      discardToken(doc, list, token);
      continue;
    }
    // e. End tags.
    if (isEndTag(token)) {
      if (hasId(token, TAG_FORM)) {
        doc->formFindings = true;
        discardToken(doc, list, token);
        continue;
      }
      if (hasModel(token, MODEL_INLINE)) {
        reportTagWarning(doc, list, token, MSG_DISCARDING_UNEXPECTED);
        inlineStackPop(doc, token);
        freeToken(doc, token);
        continue;
      }
      if (openBelowBody(list, token)) {
        reportTagWarning(doc, list, token, MSG_MISSING_ENDTAG_BEFORE);
        pushBackToken(doc);
        return;
      }
      discardToken(doc, list, token);
      continue;
    }
    // f. List items.
    if (hasId(token, TAG_LI)) {
      appendChild(list, token);
      parseElementContent(token, doc, LEX_SKIP_SPACE);
      continue;
    }
    // g. Anything else goes into an inferred item, unless a block ends the
    // list that was inferred around stray items.
    pushBackToken(doc);
    if (hasModel(token, MODEL_BLOCK) && sc->blocksEndInferred) {
      reportTagWarning(doc, list, token, MSG_MISSING_ENDTAG_BEFORE);
      return;
    }
    DocNode* item = newInferredElement(doc, TAG_LI);
    addStyleProperty(doc, item, "list-style: none");
    appendInferredItem(doc, list, item);
  }
}

void parseDefinitionList(Document* doc, DocNode* list, LexMode mode) {
  Scanner* sc = scannerOf(doc);
  if (hasModel(list, MODEL_EMPTY)) return;
  inlineReopenCancel(doc);
  for (;;) {
    DocNode* token = nextToken(doc, LEX_SKIP_SPACE);
    // a. End of input.
    if (!token) {
      reportTagWarning(doc, list, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    // b. Its own end tag.
    if (isEndTag(token) && sameDef(token, list)) {
      freeToken(doc, token);
      list->closed = true;
      return;
    }
    // c. Comments and the like.
    if (placeIncidentalNode(list, token)) continue;
    // d. Text is a term.
    if (isText(token)) {
      pushBackToken(doc);
      appendInferredItem(doc, list, newInferredElement(doc, TAG_DT));
      continue;
    }
    // e. No definition.
    if (!token->elemDef) {
      discardToken(doc, list, token);
      continue;
    }
    // f. End tags.
    if (isEndTag(token)) {
      if (hasId(token, TAG_FORM)) {
        doc->formFindings = true;
        discardToken(doc, list, token);
        continue;
      }
      if (openBelowBody(list, token)) {
        reportTagWarning(doc, list, token, MSG_MISSING_ENDTAG_BEFORE);
        pushBackToken(doc);
        return;
      }
      if (hasBodyAncestor(list)) {
        discardToken(doc, list, token);
        continue;
      }
    }
    // g. A center cannot stand in the list: it goes after the list (or
    // before it, while the list is empty) and the list goes on after it.
    if (isStartOrEmptyTag(token) && hasId(token, TAG_CENTER)) {
      if (list->firstChild)
        insertSiblingAfter(list, token);
      else
        insertSiblingBefore(list, token);
      sc->blocksEndInferred = false;
      parseElementContent(token, doc, mode);
      sc->blocksEndInferred = true;
      if (!token->next) {
        DocNode* rest = newInferredElement(doc, TAG_DL);
        insertSiblingAfter(token, rest);
        list = rest;
      }
      continue;
    }
    // h. Anything but a term or a description.
    if (!hasId(token, TAG_DT) && !hasId(token, TAG_DD)) {
      pushBackToken(doc);
      if (!hasModel(token, MODEL_BLOCK | MODEL_INLINE)) {
        reportTagWarning(doc, list, token, MSG_TAG_NOT_ALLOWED_IN);
        return;
      }
      if (hasModel(token, MODEL_BLOCK) && sc->blocksEndInferred) return;
      appendInferredItem(doc, list, newInferredElement(doc, TAG_DD));
      continue;
    }
    // i. Stray end tags of terms and descriptions.
    if (isEndTag(token)) {
      discardToken(doc, list, token);
      continue;
    }
    // j. Terms and descriptions.
    appendChild(list, token);
    parseElementContent(token, doc, LEX_SKIP_SPACE);
  }
}

void parsePreContent(Document* doc, DocNode* element, LexMode /*mode*/) {
  if (hasModel(element, MODEL_EMPTY)) return;
  inlineReopenAll(doc, nullptr);
  for (;;) {
    DocNode* token = nextToken(doc, LEX_PRE);
    // a. End of input.
    if (!token) {
      reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    // b. Its own end tag, or that of an enclosing element.
    if (isEndTag(token) && (sameDef(token, element) || isOpenAround(element, token))) {
      if (hasId(token, TAG_BODY) || hasId(token, TAG_HTML)) {
        discardToken(doc, element, token);
        continue;
      }
      if (sameDef(token, element)) {
        freeToken(doc, token);
      } else {
        reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
        pushBackToken(doc);
      }
      element->closed = true;
      trimBoundarySpace(element, doc);
      return;
    }
    // c. Text, white space and all.
    if (isText(token)) {
      appendChild(element, token);
      continue;
    }
    // d. Comments and the like.
    if (placeIncidentalNode(element, token)) continue;
    // e. No definition.
    if (!token->elemDef) {
      discardToken(doc, element, token);
      continue;
    }
    // f. Content preformatted text may hold.
    if (allowedInPre(token)) {
      if (hasId(token, TAG_P)) {
        if (token->kind != NODE_START) {
          discardToken(doc, element, token);
          continue;
        }
        reportTagWarning(doc, element, token, MSG_USING_BR_INPLACE_OF);
        trimBoundarySpace(element, doc);
        renameElement(doc, token, TAG_BR, false, false);
        // The break stands where the paragraph stood: it keeps the id that
        // links may point at; the rest applied to content it does not hold.
        for (NodeAttr* attr = token->attrList; attr;) {
          NodeAttr* following = attr->next;
          if (!attr->attrDef || attr->attrDef->id != ATTR_ID) deleteAttribute(doc, token, attr);
          attr = following;
        }
        appendChild(element, token);
        continue;
      }
      if (isEndTag(token)) {
        discardToken(doc, element, token);
        continue;
      }
      if (hasId(token, TAG_BR)) trimBoundarySpace(element, doc);
      appendChild(element, token);
      parseElementContent(token, doc, LEX_PRE);
      continue;
    }
    // g. Other end tags.
    if (isEndTag(token)) {
      discardToken(doc, element, token);
      continue;
    }
    // Document structure cannot be nested in the body's content.
    if (hasModel(token, MODEL_HTML)) {
      discardToken(doc, element, token);
      continue;
    }
    // What belongs in the head goes there, as from other body content; left
    // between the two halves of a split block it would go on the next reading.
    if (hasModel(token, MODEL_HEAD) && !hasModel(token, MODEL_BLOCK)) {
      relocateToHead(doc, element, token);
      continue;
    }
    // Parts of a table or list end the block, and whatever holds it places
    // them, as it does when the block's end tag is written.
    if (hasModel(token, MODEL_TABLE) || hasModel(token, MODEL_ROW) || hasModel(token, MODEL_LIST) ||
        hasModel(token, MODEL_DEFLIST)) {
      reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
      pushBackToken(doc);
      trimBoundarySpace(element, doc);
      return;
    }
    // h. Anything else splits the preformatted block: it follows the block,
    // and a new one continues after it.
    if (areaLostBeside(element, token)) {
      discardToken(doc, element, token);
      continue;
    }
    // What stands only in a list, a select, an object or a frameset gets
    // from the holder what it would give it there: between the halves it
    // would get that on the next reading.
    if ((!hasModel(token, MODEL_BLOCK | MODEL_INLINE) && !hasId(token, TAG_AREA)) ||
        hasId(token, TAG_PARAM)) {
      reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
      pushBackToken(doc);
      trimBoundarySpace(element, doc);
      return;
    }
    insertSiblingAfter(element, token);
    reportTagWarning(doc, element, token, MSG_MISSING_ENDTAG_BEFORE);
    parseElementContent(token, doc, LEX_SKIP_SPACE);
    DocNode* rest = newInferredElement(doc, TAG_PRE);
    insertSiblingAfter(token, rest);
    reportTagWarning(doc, element, rest, MSG_INSERTING_TAG);
    element = rest;
  }
}
}  // namespace vemo::engine
