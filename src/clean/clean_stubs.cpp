// Placeholders until the clean-up passes land: each leaves the tree as it is.
#include "clean/clean.h"


bool isWord2000(Document*) {
  return false;
}
void dropWordSections(Document*, DocNode*) {}
void cleanWord2000(Document*, DocNode*) {}
