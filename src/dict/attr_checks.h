/*
 * Declares the checks that judge an element's attributes as a group, each taking the document and
 * one element node; they return nothing, so a caller sees their outcome only through those two
 * objects.
 */
#pragma once

namespace vemo::engine {
// Element-specific attribute checks (AttrCheckRoutine signature).

struct Document;
struct DocNode;

void checkEveryAttribute(Document* doc, DocNode* element);
void checkAreaAttributes(Document* doc, DocNode* element);
void checkCaptionAttributes(Document* doc, DocNode* element);
void checkFormAttributes(Document* doc, DocNode* element);
void checkImgAttributes(Document* doc, DocNode* element);
void checkLinkAttributes(Document* doc, DocNode* element);
void checkMetaAttributes(Document* doc, DocNode* element);
void checkScriptAttributes(Document* doc, DocNode* element);
void checkStyleAttributes(Document* doc, DocNode* element);
void checkTableAttributes(Document* doc, DocNode* element);
}  // namespace vemo::engine
