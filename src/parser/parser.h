#pragma once
// The error-correcting tree builder: one content routine per kind of
// element (named by the element dictionary rows) and the two document entries.

struct Document;
struct DocNode;

// Document entries.
void buildHtmlTree(Document* doc);
void buildXmlTree(Document* doc);

// Content routines (ParseRoutine signature).
void parseBlockContent(Document* doc, DocNode* element, int mode);
void parseBodyContent(Document* doc, DocNode* element, int mode);
void parseColumnGroupContent(Document* doc, DocNode* element, int mode);
void parseDefinitionList(Document* doc, DocNode* element, int mode);
void parseEmptyElement(Document* doc, DocNode* element, int mode);
void parseFramesetContent(Document* doc, DocNode* element, int mode);
void parseHeadContent(Document* doc, DocNode* element, int mode);
void parseHtmlContent(Document* doc, DocNode* element, int mode);
void parseInlineContent(Document* doc, DocNode* element, int mode);
void parseListContent(Document* doc, DocNode* element, int mode);
void parseNoFramesContent(Document* doc, DocNode* element, int mode);
void parseOptionGroupContent(Document* doc, DocNode* element, int mode);
void parsePreContent(Document* doc, DocNode* element, int mode);
void parseRowContent(Document* doc, DocNode* element, int mode);
void parseRowGroupContent(Document* doc, DocNode* element, int mode);
void parseScriptContent(Document* doc, DocNode* element, int mode);
void parseSelectContent(Document* doc, DocNode* element, int mode);
void parseTableContent(Document* doc, DocNode* element, int mode);
void parseTextOnlyContent(Document* doc, DocNode* element, int mode);
void parseTitleContent(Document* doc, DocNode* element, int mode);
