#pragma once
// Tracking which document versions the markup allows, reading the
// document type declaration, and writing the doctype (and XML declaration)
// the output should carry.

#include <cstdint>

#include "dict/doctypes.h"
#include "io/encodings.h"

namespace vemo::engine {

struct AttrDef;
struct Document;
struct DocNode;
struct ElementDef;
struct NodeAttr;

// Values of the doctype-mode option.
enum DoctypeMode : int {
  DOCTYPE_OMIT = 0,
  DOCTYPE_AUTO = 1,
  DOCTYPE_STRICT = 2,
  DOCTYPE_TRANSITIONAL = 3,
  DOCTYPE_USER = 4,
};

// versions := versions AND (mask OR proprietary bits). No-op without a Scanner.
void narrowVersions(Document* doc, uint32_t mask);
// The same for what an element's attribute allows, which the tree can tell
// again after a repair (see judgeVersionsByTree).
void narrowVersionsForMarkup(Document* doc, uint32_t mask);
// After the repairs: the versions become what the elements and attributes
// the tree holds allow, narrowed by what the rest of the document
// (references, content in context) allowed while parsing, as a parse of the
// printed output finds them. Markup the parser discarded or cleaning
// replaced no longer counts. The walk checks every link of the tree as
// checkTreeIntegrity does and answers whether all agreed (with a broken
// link the judgement is incomplete).
bool judgeVersionsByTree(Document* doc);

// That judgement taken node by node, for a walk that visits the whole tree
// in document order from the root and calls enter before a node's children
// and leave after them, and that changes nothing in the tree on its way.
// The document must have a Scanner; store() gives the Scanner the versions
// found.
class VersionJudge {
 public:
  explicit VersionJudge(Document* doc);
  void enter(const DocNode* node);
  void leave(const DocNode* node) {
    if (node == keptRoot_) keptRoot_ = nullptr;
  }
  void store() const;

 private:
  uint32_t attributeVersions(const NodeAttr* attr, const DocNode* element);

  Document* doc_;
  uint32_t versions_;
  // What content kept as written holds is not judged.
  const DocNode* keptRoot_ = nullptr;
  // An attribute's versions depend on its definition and its element's
  // only, and a page uses few pairs of them: the last ones found, by pair.
  struct Remembered {
    const ElementDef* element = nullptr;
    const AttrDef* attribute = nullptr;
    uint32_t versions = 0;
  };
  Remembered remembered_[256];
  // What an element's definition alone tells, by definition: the versions
  // its start tag allows (with the proprietary bits) and whether its
  // attributes belong to a vocabulary of their own.
  struct ElementSeen {
    const ElementDef* element = nullptr;
    uint32_t versions = 0;
    bool ownVocabulary = false;
  };
  const ElementSeen& elementSeen(const ElementDef* def);
  ElementSeen elementsSeen_[64];
};

// The document is current HTML: declared so, or its content fits it and
// nothing older.
bool contentIsHtml5(const Document* doc);

// The version the content looks like, or 0.
uint32_t inferredVersion(Document* doc);
// The declared version when it is XHTML 1.1 or Basic and still possible,
// else inferredVersion.
uint32_t reportedVersion(Document* doc);

// Reads the rest of a "<!DOCTYPE" declaration (keyword and following white
// space already consumed); null, with a message, when it is malformed.
DocNode* scanDoctypeDeclaration(Document* doc);
// The version named by the doctype's public identifier, 0 when it names
// none. A known identifier is rewritten in its canonical letter case, an
// unknown one is kept as written; an XHTML version marks the input as XHTML
// and turns XHTML output on, or off when HTML output is asked for.
uint32_t declaredVersionOfDoctype(Document* doc, DocNode* doctype);
DocNode* newDoctypeBeforeHtml(Document* doc);

// In user mode HTML output carries the public identifier of the doctype
// option when there is one (with the matching system identifier, if the
// input's doctype had one and the identifier is ours); without a string the
// input's doctype stays as it is.
// In auto mode HTML output never names an XHTML DTD: content that fits only
// XHTML gets the HTML 4.01 variant of the same kind.
void repairHtmlDoctype(Document* doc);
void repairXhtmlDoctype(Document* doc);
void ensureXmlDeclaration(Document* doc);
// The name an XML declaration gives the output encoding; none for raw.
const char* xmlDeclarationEncodingName(EncodingId encoding);
// Before printing: an XML declaration names the encoding actually written,
// and HTML output has none.
void fixXmlDeclaration(Document* doc);
}  // namespace vemo::engine
