#pragma once
// The attribute dictionary: one row per known attribute with its versions
// and value checker, the per-attribute check run after parsing, repeated
// attribute handling, the value checkers, the anchor list and small
// attribute-list utilities.

#include <cstdint>

#include "dict/attr_ids.h"
#include "dict/attr_table.h"
#include "dict/routines.h"

namespace vemo::engine {

struct Document;
struct DocNode;
struct ElementDef;
struct NodeAttr;

struct AttrDef {
  int id;                     // AttrId
  const char* name;           // lower case
  uint32_t versions;          // V_* bits
  ValueCheckRoutine checker;  // null: no value check
  AttrDef* next;              // hash link; null in the built-in rows
};

constexpr int ATTR_ROW_COUNT = ATTR_COUNT + 1;  // with the "unknown!" row 0

// Indexed by id.
extern const AttrDef attrRows[ATTR_ROW_COUNT];

void initAttrTable(Document* doc);
void freeAttrTable(Document* doc);

const AttrDef* lookupAttribute(Document* doc, const char* name);
// The name of a built-in row, held once for all the attributes of that name
// and never freed; null for any other definition.
const char* sharedAttrName(const AttrDef* def);
// Whether a name is one of those.
bool isSharedAttrName(const char* name);
// A built-in name, which is a valid name (all but the unknown row's are).
bool isValidSharedAttrName(const char* name);
// Row by id (1..161), or null.
const AttrDef* attrDefById(int id);
void attachAttrDef(Document* doc, NodeAttr* attr);

uint32_t versionsForAttribute(const NodeAttr* attr, const DocNode* element);
// Its answers remembered by (element definition, attribute definition),
// which are all it reads: a page uses few pairs. For one walk only.
struct AttrVersionsMemo {
  uint32_t versionsFor(const NodeAttr* attr, const DocNode* element);

 private:
  struct Slot {
    const ElementDef* element = nullptr;
    const AttrDef* attribute = nullptr;
    uint32_t versions = 0;
  };
  Slot slots_[256];
};
uint32_t listedAttributeVersions(const DocNode* element, int attrId);

NodeAttr* findAttributeById(const DocNode* node, int attrId);
NodeAttr* findAttributeByName(const DocNode* node, const char* name);
NodeAttr* createAttribute(Document* doc, DocNode* node, const char* name, const char* value);
NodeAttr* setAttribute(Document* doc, DocNode* node, const char* name, const char* value);
void appendAttributeValue(NodeAttr* attr, const char* text);

const AttrDef* verifyAttribute(Document* doc, DocNode* element, NodeAttr* attr);
void checkRepeatedAttributes(Document* doc, DocNode* element);

bool isEventHandler(const NodeAttr* attr);
bool isUrlAttribute(Document* doc, const char* name);
bool isScriptAttribute(Document* doc, const char* name);
bool isBooleanAttribute(const NodeAttr* attr);
bool canBeAnchorTarget(const DocNode* element);

// Anchor list.
void recordAnchor(Document* doc, const char* name, DocNode* element);
DocNode* findAnchor(Document* doc, const char* name);
void dropAnchor(Document* doc, DocNode* element);
void clearAnchors(Document* doc);

// Name syntax tests (null text fails).
bool isHtmlIdSyntax(const char* text);
bool isXmlIdSyntax(const char* text);
bool isXmlNameText(const char* text);

// Colour table, compared without regard to case; null when not found.
const char* colorNameToValue(const char* name);
const char* colorValueToName(const char* value);

void lowerLiteralCheck(Document* doc, NodeAttr* attr, DocNode* element);

// Value checkers (ValueCheckRoutine).
void checkUrlValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkActionValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkScriptValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkNameValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkIdValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkBooleanValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkValignValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkLengthValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkNumberValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkColorValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkAlignValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkTargetValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkMethodValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkClearValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkShapeValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkScopeValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkValuetypeValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkScrollingValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkDirValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkLangValue(Document* doc, DocNode* element, NodeAttr* attr);
void checkTypeValue(Document* doc, DocNode* element, NodeAttr* attr);
}  // namespace vemo::engine
