// Presentation-to-style conversion: CSS declaration lists, generated
// classes, and the passes that turn presentational markup into style.

#include <cstring>

#include "clean/clean.h"
#include "config/options.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "util/mem.h"
#include "util/str.h"

// ---------------------------------------------------------------------------
// Declaration lists

void freeStyleProperties(StyleProperty* list) {
  while (list) {
    StyleProperty* next = list->next;
    memFree(list->name);
    memFree(list->value);
    memFree(list);
    list = next;
  }
}

namespace {

// Keeps the list sorted by name; a name already present keeps its first value.
StyleProperty* insertProperty(StyleProperty* list, char* name, char* value) {
  StyleProperty** link = &list;
  while (*link) {
    int order = strCompare((*link)->name, name);
    if (order == 0) {
      memFree(name);
      memFree(value);
      return list;
    }
    if (order > 0) break;
    link = &(*link)->next;
  }
  auto* entry = static_cast<StyleProperty*>(memAlloc(sizeof(StyleProperty)));
  entry->name = name;
  entry->value = value;
  entry->next = *link;
  *link = entry;
  return list;
}

}  // namespace

StyleProperty* parseStyleProperties(StyleProperty* list, const char* text) {
  if (!text) return list;
  char* copy = strDuplicate(text);
  char* p = copy;
  while (*p) {
    while (*p == ' ') ++p;
    char* colon = std::strchr(p, ':');
    if (!colon) break;
    char* name = strDuplicateN(p, size_t(colon - p));
    char* value = colon + 1;
    while (*value == ' ') ++value;
    char* semi = std::strchr(value, ';');
    size_t valueLength = semi ? size_t(semi - value) : std::strlen(value);
    list = insertProperty(list, name, strDuplicateN(value, valueLength));
    if (!semi) break;
    p = semi + 1;
  }
  memFree(copy);
  return list;
}

char* printStyleProperties(const StyleProperty* list) {
  size_t length = 1;
  for (const StyleProperty* p = list; p; p = p->next) {
    length += std::strlen(p->name) + 2;
    if (p->value) length += 2 + std::strlen(p->value);
  }
  auto* text = static_cast<char*>(memAlloc(length));
  text[0] = '\0';
  for (const StyleProperty* p = list; p; p = p->next) {
    if (p != list) strAppend(text, "; ");
    strAppend(text, p->name);
    if (p->value) {
      strAppend(text, ": ");
      strAppend(text, p->value);
    }
  }
  return text;
}

namespace {

// The declarations of `first` then `second` as one text; for a property in
// both, `first` wins.
char* mergeDeclarations(const char* first, const char* second) {
  StyleProperty* list = parseStyleProperties(nullptr, first);
  list = parseStyleProperties(list, second);
  char* text = printStyleProperties(list);
  freeStyleProperties(list);
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Style utilities

void addStyleProperty(Document* doc, DocNode* element, const char* text) {
  if (!element || !text) return;
  NodeAttr* style = findAttributeById(element, ATTR_STYLE);
  if (style && style->value) {
    char* merged = mergeDeclarations(style->value, text);
    memFree(style->value);
    style->value = merged;
  } else if (style) {
    style->value = strDuplicate(text);
  } else {
    prependAttribute(element, makeAttributeWithValue(doc, "style", text, '"'));
  }
}

const char* styleClassFor(Document* doc, const char* element, const char* text) {
  Scanner* scanner = doc->scanner;
  if (!scanner) scanner = newScanner(doc);
  if (!element) element = "";
  if (!text) text = "";
  for (StyleRule* rule = scanner->styleList; rule; rule = rule->next)
    if (strCompare(rule->element, element) == 0 && strCompare(rule->properties, text) == 0)
      return rule->className;
  ++doc->styleClassCounter;
  const char* prefix = optionGetString(doc, OPT_CSS_PREFIX);
  if (!prefix || !*prefix) prefix = "c";
  char name[512];
  strFormat(name, sizeof name, "%s%u", prefix, doc->styleClassCounter);
  auto* rule = static_cast<StyleRule*>(memAlloc(sizeof(StyleRule)));
  rule->element = strDuplicate(element);
  rule->className = strDuplicate(name);
  rule->properties = strDuplicate(text);
  rule->next = scanner->styleList;
  scanner->styleList = rule;
  return rule->className;
}

namespace {

void appendClass(NodeAttr* classAttr, const char* name) {
  if (classAttr->value) {
    size_t length = std::strlen(classAttr->value) + 1 + std::strlen(name) + 1;
    auto* joined = static_cast<char*>(memAlloc(length));
    strCopy(joined, classAttr->value);
    strAppend(joined, " ");
    strAppend(joined, name);
    memFree(classAttr->value);
    classAttr->value = joined;
  } else {
    classAttr->value = strDuplicate(name);
  }
}

}  // namespace

void addStyleClass(Document* doc, DocNode* element, const char* text) {
  if (!element) return;
  const char* name = styleClassFor(doc, element->tagName, text);
  if (NodeAttr* classAttr = findAttributeById(element, ATTR_CLASS))
    appendClass(classAttr, name);
  else
    appendAttribute(element, makeAttributeWithValue(doc, "class", name, '"'));
}
