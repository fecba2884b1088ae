/*
 * Applies the attribute rules of single elements: each element check runs the generic verification
 * over the whole attribute list, then reports a required attribute that is absent or fills in a
 * default. The generic pass may remove attributes, so a check that must judge the tag as written
 * reads its flags before that pass, while the others look at what is left afterwards. Results
 * leave through the report functions, the bits in doc->accessFindings, the narrowed version set
 * and the changed attribute list. A null document or element makes a check do nothing.
 */
#include "dict/attr_checks.h"

#include <cstring>

#include "config/options.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "lexer/node.h"
#include "lexer/version.h"
#include "report/report.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// Tests presence only: an attribute without a value, or with an empty one, still counts.
bool has(const DocNode* element, int attrId) {
  return findAttributeById(element, attrId) != nullptr;
}

bool accessibilityOff(const Document* doc) {
  return optionGetInt(doc, OPT_ACCESSIBILITY_CHECK) == 0;
}

// Both strings must be non-null. "JavaScript1.2" matches the prefix "javascript"; "java" fails on
// length before any comparison.
bool valueStartsWith(const char* value, const char* prefix) {
  size_t n = std::strlen(prefix);
  return std::strlen(value) >= n && strCompareNNoCase(value, prefix, n) == 0;
}

}  // namespace

// Saving the successor covers removal of the current attribute only; verifyAttribute must leave
// the next one in the list.
void checkEveryAttribute(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  for (NodeAttr* attr = element->attrList; attr;) {
    NodeAttr* next = attr->next;  // the check may remove the attribute
    verifyAttribute(doc, element, attr);
    attr = next;
  }
}

void checkImgAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  // Taken before the checks, so a dropped proprietary attribute still counts.
  bool hasAlt = has(element, ATTR_ALT);
  bool hasSrc = has(element, ATTR_SRC);
  bool hasUsemap = has(element, ATTR_USEMAP);
  bool hasIsmap = has(element, ATTR_ISMAP);
  bool hasDatafld = has(element, ATTR_DATAFLD);
  checkEveryAttribute(doc, element);
  // The finding and the report depend on the accessibility level being 0, but a configured
  // alt-text is inserted at any level.
  if (!hasAlt) {
    if (accessibilityOff(doc)) {
      doc->accessFindings |= ACCESS_MISSING_IMAGE_ALT;
      reportAbsentAttribute(doc, element, "alt");
    }
    if (const char* altText = optionGetString(doc, OPT_ALT_TEXT))
      createAttribute(doc, element, "alt", altText);
  }
  // A datafld stands in for src, since the image can then come from bound data.
  if (!hasSrc && !hasDatafld) reportAbsentAttribute(doc, element, "src");
  // ismap alone means a server-side map, which gives no client-side alternative.
  if (accessibilityOff(doc) && hasIsmap && !hasUsemap)
    reportAttributeProblem(doc, element, findAttributeById(element, ATTR_ISMAP),
                           MSG_MISSING_IMAGEMAP);
}

void checkAreaAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  bool hasAlt = has(element, ATTR_ALT);
  bool hasHref = has(element, ATTR_HREF);
  bool hasNohref = has(element, ATTR_NOHREF);
  checkEveryAttribute(doc, element);
  if (!hasAlt && accessibilityOff(doc)) {
    doc->accessFindings |= ACCESS_MISSING_AREA_ALT;
    reportAbsentAttribute(doc, element, "alt");
  }
  // nohref declares the area to have no link, so it excuses the missing href.
  if (!hasHref && !hasNohref) reportAbsentAttribute(doc, element, "href");
}

void checkCaptionAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  checkEveryAttribute(doc, element);
  // Looked up after the generic pass, which may have removed align.
  NodeAttr* align = findAttributeById(element, ATTR_ALIGN);
  if (!align || !align->value) return;
  const char* v = align->value;
  if (strCompareNoCase(v, "left") == 0 || strCompareNoCase(v, "right") == 0)
    narrowVersions(doc, V_HTML40_TRANSITIONAL | V_HTML401_TRANSITIONAL | V_XHTML10_TRANSITIONAL);
  else if (strCompareNoCase(v, "top") == 0 || strCompareNoCase(v, "bottom") == 0)
    narrowVersions(doc, ~uint32_t(V_HTML20 | V_HTML32));
  else
    reportAttributeProblem(doc, element, align, MSG_BAD_ATTRIBUTE_VALUE);
}

void checkTableAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  bool hasSummary = has(element, ATTR_SUMMARY);
  checkEveryAttribute(doc, element);
  // Current HTML dropped the summary attribute; there is nothing to ask for.
  if (!hasSummary && accessibilityOff(doc) && !contentIsHtml5(doc)) {
    doc->accessFindings |= ACCESS_MISSING_SUMMARY;
    reportAbsentAttribute(doc, element, "summary");
  }
  // XML does not allow an attribute without a value, so a bare border becomes border="1"; an empty
  // string is not null and stays.
  if (optionGetBool(doc, OPT_OUTPUT_XML)) {
    NodeAttr* border = findAttributeById(element, ATTR_BORDER);
    if (border && !border->value) border->value = strDuplicate("1");
  }
}

void checkScriptAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  checkEveryAttribute(doc, element);
  // Current HTML takes a script without a type for JavaScript.
  if (has(element, ATTR_TYPE) || contentIsHtml5(doc)) return;
  NodeAttr* language = findAttributeById(element, ATTR_LANGUAGE);
  // Only the first ten characters of the language name count.
  const char* lang = language && language->value ? language->value : "";
  // With the length capped at 10, the test for 8 accepts "vbscript" but not "vbscript1", whereas
  // the JavaScript names match as prefixes. A language without a value gives cut 0, so no type is
  // added.
  size_t cut = std::strlen(lang) < 10 ? std::strlen(lang) : 10;
  if (!language || valueStartsWith(lang, "javascript") || valueStartsWith(lang, "jscript"))
    createAttribute(doc, element, "type", "text/javascript");
  else if (cut == 8 && strCompareNNoCase(lang, "vbscript", 8) == 0)
    createAttribute(doc, element, "type", "text/vbscript");
  // No type existed at the early return, so one found here was just inserted; otherwise the
  // language was not recognised.
  if (NodeAttr* type = findAttributeById(element, ATTR_TYPE))
    reportAttributeProblem(doc, element, type, MSG_INSERTING_ATTRIBUTE);
  else
    reportAbsentAttribute(doc, element, "type");
}

void checkStyleAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  NodeAttr* type = findAttributeById(element, ATTR_TYPE);
  // Kept as a flag because the pointer may not outlive the generic pass.
  bool typeHasValue = type && type->value && type->value[0];
  checkEveryAttribute(doc, element);
  // Current HTML makes text/css the default; nothing needs adding there.
  if (typeHasValue || contentIsHtml5(doc)) return;
  // A type with an empty value also gets here, hence setAttribute and not createAttribute.
  NodeAttr* set = setAttribute(doc, element, "type", "text/css");
  reportAttributeProblem(doc, element, set, MSG_INSERTING_ATTRIBUTE);
}

void checkLinkAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  NodeAttr* rel = findAttributeById(element, ATTR_REL);
  // The whole value must match, so "alternate stylesheet" does not count.
  bool styleSheet = rel && rel->value && strCompareNoCase(rel->value, "stylesheet") == 0;
  checkEveryAttribute(doc, element);
  if (styleSheet && !has(element, ATTR_TYPE) && !contentIsHtml5(doc)) {
    NodeAttr* type = createAttribute(doc, element, "type", "text/css");
    reportAttributeProblem(doc, element, type, MSG_INSERTING_ATTRIBUTE);
  }
}

void checkFormAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  checkEveryAttribute(doc, element);
  if (!has(element, ATTR_ACTION)) reportAbsentAttribute(doc, element, "action");
}

// Either content or charset is enough, whatever the HTML version.
void checkMetaAttributes(Document* doc, DocNode* element) {
  if (!doc || !element) return;
  checkEveryAttribute(doc, element);
  // The character-set declaration of current HTML has no content.
  if (!has(element, ATTR_CONTENT) && !has(element, ATTR_CHARSET))
    reportAbsentAttribute(doc, element, "content");
}
}  // namespace vemo::engine
