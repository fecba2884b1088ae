// A content routine that loses nothing; the table, form-field and list
// routines build on it.

#include "parser/container.h"

#include "parser/parser_internal.h"

void parsePlainContainer(Document* doc, DocNode* element, int childMode) {
  if (hasModel(element, MODEL_EMPTY)) return;
  for (;;) {
    DocNode* token = nextToken(doc, childMode);
    if (!token) {
      if (!hasModel(element, MODEL_OPTIONAL_END))
        reportTagWarning(doc, element, nullptr, MSG_MISSING_ENDTAG_FOR);
      return;
    }
    if (isEndTag(token) && sameDef(token, element)) {
      freeToken(doc, token);
      element->closed = 1;
      if (childMode != LEX_PRE) trimBoundarySpace(element, doc);
      return;
    }
    if (placeIncidentalNode(element, token)) continue;
    if (isText(token)) {
      appendChild(element, token);
      continue;
    }
    if (!token->elemDef) {
      discardToken(doc, element, token);
      continue;
    }
    // Document structure never nests inside these elements.
    if (hasModel(token, MODEL_HTML)) {
      discardToken(doc, element, token);
      continue;
    }
    if (isEndTag(token)) {
      // The search stops at the body: a body can stand inside noframes deep
      // in other content, and what lies outside it is not this content's.
      for (DocNode* p = element->parent; p && !hasId(p, TAG_BODY); p = p->parent) {
        if (p->elemDef == token->elemDef) {
          pushBackToken(doc);
          return;
        }
      }
      discardToken(doc, element, token);
      continue;
    }
    if (token->kind == NODE_START && sameDef(token, element) &&
        hasModel(element, MODEL_OPTIONAL_END)) {
      pushBackToken(doc);
      return;
    }
    appendChild(element, token);
    parseElementContent(token, doc, childMode);
  }
}
