// Lists and preformatted content. For now list and preformatted elements
// keep their content as written, in order; missing items are not inferred.

#include "parser/container.h"
#include "parser/parser_internal.h"

void parseListContent(Document* doc, DocNode* list, int /*mode*/) {
  inlineReopenCancel(doc);
  parsePlainContainer(doc, list, LEX_SKIP_SPACE);
}

void parseDefinitionList(Document* doc, DocNode* list, int /*mode*/) {
  inlineReopenCancel(doc);
  parsePlainContainer(doc, list, LEX_SKIP_SPACE);
}

void parsePreContent(Document* doc, DocNode* element, int /*mode*/) {
  parsePlainContainer(doc, element, LEX_PRE);
}
