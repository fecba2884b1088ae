#pragma once

#include "lexer/lex_mode.h"

namespace vemo::engine {
// The error-correcting tree builder: one content routine per kind of
// element (named by the element dictionary rows) and the two document entries.

struct Document;
struct DocNode;

// Document entries.
// Answers whether every link of the finished tree agrees (see
// checkTreeIntegrity); the last pass's walk checks them.
bool buildHtmlTree(Document* doc);
void buildXmlTree(Document* doc);

// Content routines (ParseRoutine signature).
void parseBlockContent(Document* doc, DocNode* element, LexMode mode);
void parseBodyContent(Document* doc, DocNode* element, LexMode mode);
void parseColumnGroupContent(Document* doc, DocNode* element, LexMode mode);
void parseDefinitionList(Document* doc, DocNode* element, LexMode mode);
void parseEmptyElement(Document* doc, DocNode* element, LexMode mode);
void parseFramesetContent(Document* doc, DocNode* element, LexMode mode);
void parseHeadContent(Document* doc, DocNode* element, LexMode mode);
void parseHtmlContent(Document* doc, DocNode* element, LexMode mode);
void parseInlineContent(Document* doc, DocNode* element, LexMode mode);
void parseListContent(Document* doc, DocNode* element, LexMode mode);
void parseNoFramesContent(Document* doc, DocNode* element, LexMode mode);
void parseOptionGroupContent(Document* doc, DocNode* element, LexMode mode);
void parsePreContent(Document* doc, DocNode* element, LexMode mode);
void parseRowContent(Document* doc, DocNode* element, LexMode mode);
void parseRowGroupContent(Document* doc, DocNode* element, LexMode mode);
void parseScriptContent(Document* doc, DocNode* element, LexMode mode);
void parseSelectContent(Document* doc, DocNode* element, LexMode mode);
void parseTableContent(Document* doc, DocNode* element, LexMode mode);
void parseTextOnlyContent(Document* doc, DocNode* element, LexMode mode);
void parseTitleContent(Document* doc, DocNode* element, LexMode mode);

// ---------------------------------------------------------------------------
// Shared steps of the content routines.

struct Scanner;

// Runs the parse routine of a freshly appended element.
void parseElementContent(DocNode* element, Document* doc, LexMode mode);
// Moves the leading and trailing space of the element's text out of it.
void trimBoundarySpace(DocNode* element, Document* doc);
// The same before a line break is added: a space that ends the text before
// it is dropped, not moved out of an inline element, where it would stand
// after the element's end tag.
void trimSpaceBeforeBreak(DocNode* element, Document* doc);
void moveLeadingSpaceOut(Document* doc, DocNode* element, DocNode* text);
void moveTrailingSpaceOut(Document* doc, DocNode* text, DocNode* element);
// A text node that is empty or is one space.
bool isBlankText(const Scanner* scanner, const DocNode* node);
bool isInsidePreformatted(const DocNode* node);
bool hasAncestorWithId(const DocNode* node, int tagId);
// Places comments, processing instructions, the XML declaration, declared
// empty tags and the like wherever they stand; true when it took the token.
bool placeIncidentalNode(DocNode* element, DocNode* token);
// Turns the node into an implicit start tag of another element.
void renameElement(Document* doc, DocNode* node, int tagId, bool obsolete, bool unexpected);
void relocateToHead(Document* doc, DocNode* element, DocNode* token);
void relocateDoctype(DocNode* element, Document* doc, DocNode* doctype);
void relocateToBody(Document* doc, DocNode* node);
void decorateInferredList(Document* doc, DocNode* list);
bool isPrunable(const DocNode* element, Document* doc);
// A font holding only a link goes inside it, as at the font's end tag.
void swapFontAndAnchor(DocNode* font);
// Drops the element when prunable; returns the node that followed it.
DocNode* pruneIfEmpty(Document* doc, DocNode* element);
// Drops empty elements in the node, its following siblings and below.
void pruneEmptyElements(Document* doc, DocNode* node);

// Document structure helpers.
bool isJsScript(const DocNode* element);
void moveObjectsFromHead(Document* doc, DocNode* html);

// XML content and the passes run after an HTML parse.
void parseXmlContent(Document* doc, DocNode* element, LexMode mode);
bool isXmlPreserve(Document* doc, const DocNode* element);
// Checks the attributes of every element; returns whether the walk met an
// element that upgradeObsoleteElements renames, which needs that pass then.
bool checkAttributesTree(Document* doc, DocNode* node);
void upgradeObsoleteElements(Document* doc, DocNode* node);
// Answers whether every link of the tree it leaves agrees, as
// checkTreeIntegrity would; its walk stops at the first that does not.
bool trimSpaceAroundBlocks(Document* doc, DocNode* node);
void wrapBodyText(Document* doc);
void wrapBlockText(Document* doc, DocNode* node);

// Table and list steps shared with the block routines.
// Where content moved out of a table part goes: before this node.
DocNode* tableExileAnchor(DocNode* element);
// A block element other than a map discards an image-map area as content;
// one moved there out of a table would go on the next reading, so it goes
// at once.
bool areaLostBeside(const DocNode* anchor, const DocNode* token);
// Puts content moved out of a table before the anchor, as the next reading
// would place it there.
void placeBeforeTable(Document* doc, DocNode* anchor, DocNode* token);
void padEmptyRow(Document* doc, DocNode* row);
}  // namespace vemo::engine
