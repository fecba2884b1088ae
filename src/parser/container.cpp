// Steps shared by the table, selection and list routines.

#include "parser/container.h"

#include "parser/parser_internal.h"

namespace vemo::engine {

bool isOpenAround(const DocNode* element, const DocNode* token) {
  const ElementDef* def = token->elemDef;
  // Without this test a null definition would equal that of any ancestor lacking one, and the
  // search would report a false match.
  if (!def) return false;
  const bool structure = (def->model & MODEL_HTML) != 0;
  for (const DocNode* p = element->parent; p; p = p->parent) {
    if (p->elemDef == def) return true;
    if (!structure && hasId(p, TAG_BODY)) return false;
  }
  return false;
}

void exileToken(Document* doc, DocNode* element, DocNode* token, bool isolateBlocks) {
  Scanner* sc = scannerOf(doc);
  DocNode* anchor = tableExileAnchor(element);
  if (areaLostBeside(anchor, token)) {
    discardToken(doc, element, token);
    return;
  }
  // The token is linked into the tree before its content is parsed, because ancestor lookups
  // during that parse follow its parent link.
  placeBeforeTable(doc, anchor, token);
  reportTagWarning(doc, element, token, MSG_TAG_NOT_ALLOWED_IN);
  // Moved content may itself hold a table that moves content: the outer
  // setting must survive the inner one.
  const bool wasMoving = sc->parsingMovedContent;
  const bool blocksEnd = sc->blocksEndInferred;
  sc->parsingMovedContent = true;
  if (isolateBlocks) sc->blocksEndInferred = false;
  if (!isText(token)) parseElementContent(token, doc, LEX_SKIP_SPACE);
  sc->parsingMovedContent = wasMoving;
  // Restored only if cleared above; otherwise a change made by the nested parse stays in force.
  if (isolateBlocks) sc->blocksEndInferred = blocksEnd;
}

HandedToken handOver(const DocNode* token) {
  return {token, token->kind, token->line, token->column, token->textStart};
}

void discardIfUnread(Document* doc, DocNode* element, const HandedToken& handed) {
  Scanner* sc = scannerOf(doc);
  DocNode* token = sc->token;
  // The saved pointer is compared, never followed: its node may be freed by now and the address
  // reused, so kind, position and text start must match too.
  if (!sc->tokenPushedBack || token != handed.node || token->kind != handed.kind ||
      token->line != handed.line || token->column != handed.column ||
      token->textStart != handed.textStart)
    return;
  // Cleared first, since discardToken frees the node and a set flag would still mark it as
  // waiting.
  sc->tokenPushedBack = false;
  discardToken(doc, element, token);
}
}  // namespace vemo::engine
