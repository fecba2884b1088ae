#pragma once
// Clean-up and repair passes run by the pipeline after parsing, and the
// passes run just before printing. The walks take the first node of a
// sibling chain and visit it, its following siblings and their descendants.

#include <cstddef>
#include <string>

namespace vemo::engine {

struct Document;
struct DocNode;
struct NodeAttr;
class VersionJudge;

// One CSS declaration of a list kept in ascending order of name, with at
// most one entry per name.
struct StyleProperty {
  char* name;   // owned
  char* value;  // owned; null when the declaration had none
  StyleProperty* next;
};

// Adds the declarations of `text` ("name: value; ...") to the list; a name
// already present keeps its value. Returns the new list head.
StyleProperty* parseStyleProperties(StyleProperty* list, const char* text);
// "name: value; name: value", newly allocated.
char* printStyleProperties(const StyleProperty* list);
void freeStyleProperties(StyleProperty* list);
// The generated class for these declarations on this element name, made on
// first use; the text is owned by the Scanner's rule list.
const char* styleClassFor(Document* doc, const char* element, const char* text);

// Presentation-to-style conversion.
void nestedEmphasis(Document* doc, DocNode* node);
void listToBlockquote(Document* doc, DocNode* node);
void blockquoteToDiv(Document* doc, DocNode* node);
// nestedEmphasis and then listToBlockquote in one walk, with the same
// result; answers false only when no inferred blockquote (the only kind
// blockquoteToDiv changes) is left in the tree.
bool unnestEmphasisAndLists(Document* doc, DocNode* node);
// unnestEmphasisAndLists over the whole document, its walk also giving
// every node to `judge` and checking every link as judgeVersionsByTree
// does. The judgement holds (`judged`) only when the walk changed nothing
// and every link agreed; otherwise the tree must be judged again.
struct UnnestJudged {
  bool implicitBlockquote = false;  // unnestEmphasisAndLists's answer
  bool judged = false;
};
UnnestJudged unnestEmphasisAndListsJudging(Document* doc, VersionJudge& judge);
void emphasisToLogical(Document* doc, DocNode* node);
void cleanDocument(Document* doc);
// Adds CSS declarations to the element's style attribute, or gives the
// element a generated class carrying them.
void addStyleProperty(Document* doc, DocNode* element, const char* text);
void addStyleClass(Document* doc, DocNode* element, const char* text);

// Tree utilities shared by the clean-up passes.
void retagElement(DocNode* node, int tagId);
// The node's first child is freed and its children take its place.
void stripOnlyChild(Document* doc, DocNode* node);
// The element leaves the tree and its children take its place; `next`
// receives the first of them, or the element's following sibling.
void discardContainer(Document* doc, DocNode* element, DocNode** next);
void mergeClasses(Document* doc, DocNode* child, DocNode* parent);
void mergeStyles(Document* doc, DocNode* child, DocNode* parent);
// Moves the child's attributes other than style and class to the parent;
// false, moving nothing, when both have an id.
bool copyAttributes(Document* doc, DocNode* child, DocNode* parent);
// An element a repair removes hands its attributes to the element that takes
// its place. Attributes for which `skip` holds are dealt with by the repair
// itself. Whether every other one can go to `to`: `to` lacks it (and may
// carry it) or has it with the same value.
using AttrSkip = bool (*)(const NodeAttr*);
bool canMoveAttributes(const DocNode* from, const DocNode* to, AttrSkip skip = nullptr);
// Moves them (ids and names stay anchors, now of `to`); the repair removes
// `from` only after `canMoveAttributes` said yes.
void moveAttributes(Document* doc, DocNode* from, DocNode* to, AttrSkip skip = nullptr);
// The class and style attributes, which the repairs merge.
bool isClassOrStyle(const NodeAttr* attr);
// The presentation attributes of font that become style properties.
bool isFontPresentation(const NodeAttr* attr);
void addFontStyles(Document* doc, NodeAttr* list, DocNode* element);
const char* fontSizeName(const char* value);
DocNode* cleanTree(Document* doc, DocNode* node);
DocNode* cleanNode(Document* doc, DocNode* node);
void styleToClass(Document* doc, DocNode* element);
void createStyleElement(Document* doc);

// Word 2000 cleanup.
bool isWord2000(Document* doc);
void dropWordSections(Document* doc, DocNode* node);
void cleanWord2000(Document* doc, DocNode* node);
// Removes a conditional section through its matching endif; answers the
// node after the removed range.
DocNode* pruneConditionalSection(Document* doc, DocNode* node);
void purgeWordAttributes(Document* doc, DocNode* element);
// Cleans the element's children, puts them in its place and drops it;
// answers its former next sibling.
DocNode* unwrapElement(Document* doc, DocNode* element);
bool isBlankBlock(Document* doc, DocNode* element);

// Whole-document fixes.
void fixCharsetMeta(Document* doc, DocNode* head);
void fixAnchors(Document* doc, DocNode* node, bool wantName, bool wantId);
void fixXhtmlNamespace(Document* doc, bool wantXmlns);
// Markup kept as written (template, svg, math): balanced, and well-formed
// XML when `xml`; template content is left alone for HTML output.
void fixKeptMarkup(Document* doc, bool xml);
enum KeptMarkupFlags : int { KEPT_XML = 1, KEPT_HTML_VOIDS = 2 };
std::string balanceKeptMarkup(const char* text, size_t length, int flags);
void fixLanguageAttributes(Document* doc, DocNode* node, bool wantXmlLang, bool wantLang);
// The four fixes above over the whole tree in one walk, as the repair runs
// them: anchors with both name and id wanted, the namespaces for XHTML
// output, kept markup (well-formed when `xml`), lang and, for XHTML, xml:lang.
void fixAttributesTree(Document* doc, bool xhtml, bool xml);
bool addGeneratorMeta(Document* doc);

// Pre-output passes.
void cdataToText(Document* doc, DocNode* node);
void dropComments(Document* doc, DocNode* node);
void dropFontElements(Document* doc, DocNode* node);
void wbrToSpace(Document* doc, DocNode* node);
void asciiTypography(Document* doc, DocNode* node);
void nbspToSpace(Document* doc, DocNode* node);
void nbspToSpaceInPre(Document* doc, DocNode* node);
}  // namespace vemo::engine
