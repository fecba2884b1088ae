// Placeholders until the clean-up passes land: each leaves the tree as it is.
#include "clean/clean.h"

void nestedEmphasis(Document*, DocNode*) {}
void listToBlockquote(Document*, DocNode*) {}
void blockquoteToDiv(Document*, DocNode*) {}
void emphasisToLogical(Document*, DocNode*) {}
void cleanDocument(Document*) {}

bool isWord2000(Document*) {
  return false;
}
void dropWordSections(Document*, DocNode*) {}
void cleanWord2000(Document*, DocNode*) {}
