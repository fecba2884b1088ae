#pragma once
// The pretty printer's entry points used by the save operation. The
// printer writes through the Document's activeWriter.

struct Document;
struct DocNode;

// The printer state lives as long as its Document.
void initPrintState(Document* doc);
void freePrintState(Document* doc);

void emitTree(Document* doc, int mode, int indent, DocNode* node);
void emitXmlTree(Document* doc, int mode, int indent, DocNode* node);
void emitBodyOnly(Document* doc);

// Writes the pending line and a line feed; indent is the next line's width.
void endLine(Document* doc, int indent);
