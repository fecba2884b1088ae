// Placeholders until the printer lands: nothing is printed.
#include "print/print.h"

void initPrintState(Document*) {}
void freePrintState(Document*) {}
void emitTree(Document*, int, int, DocNode*) {}
void emitXmlTree(Document*, int, int, DocNode*) {}
void emitBodyOnly(Document*) {}
void endLine(Document*, int) {}
