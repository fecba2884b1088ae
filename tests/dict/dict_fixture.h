#pragma once
// A Document with its dictionaries, a Scanner for the version and XHTML
// state, and a message sink that tests can read back.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "config/options.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/charclass.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "support/document.h"
#include "util/str.h"

using namespace vemo::engine;

struct AttrSpec {
  const char* name;
  const char* value;  // null: written without a value
};

struct DictDoc {
  Document doc;
  Scanner scanner;
  std::vector<DocNode*> nodes;

  DictDoc() {
    optionResetAll(&doc);
    initCharacterClasses();
    initTagTable(&doc);
    initAttrTable(&doc);
    capture = std::make_unique<vemo_test::MessageCapture>(&doc, ENC_UTF8, NL_LF);
    doc.scanner = &scanner;
  }
  ~DictDoc() {
    for (DocNode* node : nodes) releaseNodes(&doc, node);
    freeAttrTable(&doc);
    freeTagTable(&doc);
    releaseWriter(doc.messageSink);  // closes the file
    doc.messageSink = nullptr;
    doc.scanner = nullptr;
    optionResetAll(&doc);
  }
  DictDoc(const DictDoc&) = delete;
  DictDoc& operator=(const DictDoc&) = delete;

  // A start tag with its definition and attributes, freed with the fixture.
  DocNode* element(const char* tag, const std::vector<AttrSpec>& attrs = {}) {
    DocNode* node = makeNode(&doc);
    node->kind = NODE_START;
    node->tagName = strDuplicate(tag);
    node->line = 1;
    node->column = 1;
    node->elemDef = lookupTag(&doc, tag);
    for (const AttrSpec& a : attrs)
      appendAttribute(node, makeAttributeWithValue(&doc, a.name, a.value, '"'));
    nodes.push_back(node);
    return node;
  }

  // Everything reported since the last call.
  std::string messages() { return capture->take(); }

 private:
  std::unique_ptr<vemo_test::MessageCapture> capture;
};

inline const char* valueOf(const DocNode* node, const char* name) {
  NodeAttr* attr = findAttributeByName(node, name);
  return attr ? attr->value : nullptr;
}

inline int attributeCount(const DocNode* node) {
  int n = 0;
  for (const NodeAttr* a = node->attrList; a; a = a->next) ++n;
  return n;
}
