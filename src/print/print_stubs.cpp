// Placeholders until the printer lands: nothing is printed.
#include "print/print.h"

void initPrintState(Document*) {}
void freePrintState(Document*) {}
void emitTree(Document*, uint32_t, uint32_t, DocNode*) {}
void emitXmlTree(Document*, uint32_t, uint32_t, DocNode*) {}
void emitBodyOnly(Document*) {}
void endLine(Document*, uint32_t) {}
