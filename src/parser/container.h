#pragma once
// A plain container routine: keeps every token it meets, in order, and
// ends at its own end tag, at an enclosing element's end tag, or (for
// elements whose end tag may be omitted) at the next element of its kind.

struct Document;
struct DocNode;

void parsePlainContainer(Document* doc, DocNode* element, int childMode);
