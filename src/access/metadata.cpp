// The document as a whole: doctype, language, style sheets and style
// attributes, and the metadata of the head.
#include <cstring>
#include <string>

#include "access/access_checks.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// A substring match that ignores case, so a rel of "alternate stylesheet" passes here, while
// isStyleSheetUse accepts only a rel that is "stylesheet" as a whole.
bool relIsStylesheet(const DocNode* element) {
  NodeAttr* rel = findAttr(element, ATTR_REL);
  return rel && containsNoCase(rel->value, "stylesheet");
}

// Whether one node of the head counts as metadata; reports refreshes and
// redirects on the way.
bool isMetadata(AccessRun& run, const DocNode* node) {
  switch (tagOf(node)) {
    case TAG_META: {
      bool found = false, refresh = false, redirect = false;
      NodeAttr* equiv = findAttr(node, ATTR_HTTP_EQUIV);
      NodeAttr* content = findAttr(node, ATTR_CONTENT);
      if (equiv && hasText(equiv->value)) {
        found = true;
        refresh = strCompareNoCase(equiv->value, "refresh") == 0;
      }
      if (content && hasText(content->value)) {
        found = true;
        redirect = std::strncmp(content->value, "http:", 5) == 0;
      }
      if (refresh) say(run, node, ACC_REMOVE_AUTO_REFRESH);
      if (redirect) say(run, node, ACC_REMOVE_AUTO_REDIRECT);
      // Sent once even when both flags are set, and in addition to the specific messages above.
      if (refresh || redirect) say(run, node, ACC_METADATA_MISSING_REDIRECT_AUTOREFRESH);
      // A meta counts through a non-empty http-equiv or content alone; one that carries just a
      // name does not.
      return found;
    }
    case TAG_ADDRESS:
      // The link has to be the very first child: an address that opens with text is not counted.
      return tagOf(node->firstChild) == TAG_A;
    case TAG_TITLE:
      return node->firstChild && node->firstChild->kind == NODE_TEXT &&
             !isOnlyWhite(textOfFirstChild(run, node));
    case TAG_LINK:
      // The message is a side effect for style sheet links only; a link with any other rel still
      // counts as metadata.
      if (relIsStylesheet(node)) say(run, node, ACC_METADATA_MISSING_LINK);
      return true;
    default:
      return false;
  }
}

// Presentational markup counts as well as real style sheets: font and basefont, and the text and
// link colour attributes. A link element counts whatever its rel says.
bool isStyleSheetUse(const DocNode* node) {
  switch (tagOf(node)) {
    case TAG_LINK:
    case TAG_STYLE:
    case TAG_FONT:
    case TAG_BASEFONT:
      return true;
    default:
      break;
  }
  if (!isElement(node)) return false;
  for (NodeAttr* attr = node->attrList; attr; attr = attr->next) {
    switch (attrIdOf(attr)) {
      case ATTR_STYLE:
      case ATTR_TEXT:
      case ATTR_VLINK:
      case ATTR_ALINK:
      case ATTR_LINK:
        return true;
      // Link elements were accepted by tag above, so this case decides only for a rel on some
      // other element.
      case ATTR_REL:
        if (attr->value && strCompareNoCase(attr->value, "stylesheet") == 0) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

void checkMetadata(AccessRun& run, DocNode* head) {
  // Leaving here skips the whole walk, and with it the refresh, redirect and style sheet link
  // messages that isMetadata sends.
  if (!runsAt(run, ACC_METADATA_MISSING)) return;
  bool found = false;
  // isMetadata stands to the left of || so that it runs for every node. With the operands swapped,
  // the first hit would silence the messages for all later nodes.
  walkBelow(head, [&](DocNode* node) { found = isMetadata(run, node) || found; });
  if (!found) say(run, head, ACC_METADATA_MISSING);
}

// A missing lang and a blank one get different messages, and never both.
void checkDocumentLanguage(AccessRun& run, DocNode* html) {
  NodeAttr* lang = findAttr(html, ATTR_LANG);
  if (!lang)
    say(run, html, ACC_LANGUAGE_NOT_IDENTIFIED);
  else if (isBlank(lang->value))
    say(run, html, ACC_LANGUAGE_INVALID);
}

void checkStyleLink(AccessRun& run, DocNode* link) {
  NodeAttr* type = findAttr(link, ATTR_TYPE);
  // A style sheet link without a type, or with an empty one, is passed over in silence.
  if (relIsStylesheet(link) && type && hasText(type->value))
    say(run, link, ACC_STYLESHEETS_REQUIRE_TESTING_LINK);
}

// The tree keeps a doctype as its name with the identifiers as attributes;
// its text is rebuilt from those, as it is printed, for the test.
void checkDoctype(AccessRun& run) {
  if (!runsAt(run, ACC_DOCTYPE_MISSING)) return;
  for (DocNode* node = run.doc->root.firstChild; node; node = node->next) {
    // Only direct children of the root are looked at, and the search goes on past a doctype that
    // does not match.
    if (node->kind != NODE_DOCTYPE) continue;
    const NodeAttr* publicId = findAttributeByName(node, "PUBLIC");
    std::string text = node->tagName ? node->tagName : "";
    if (publicId && publicId->value) text += " PUBLIC";
    // A name of "html" with a public identifier gives "html PUBLIC" and passes; without one the
    // text stays "html" and the message follows. Only these two spellings match, so a name in
    // mixed case does not.
    if (text.find("HTML PUBLIC") != std::string::npos ||
        text.find("html PUBLIC") != std::string::npos)
      return;
  }
  say(run, &run.doc->root, ACC_DOCTYPE_MISSING);
}

void checkStyleSheetUse(AccessRun& run) {
  bool used = false;
  DocNode* root = &run.doc->root;
  // Once used is true the remaining nodes are no longer tested. That loses nothing, because
  // isStyleSheetUse sends no messages, unlike isMetadata in checkMetadata.
  walkBelow(root, [&](DocNode* node) { used = used || isStyleSheetUse(node); });
  if (!used) say(run, root, ACC_STYLE_SHEET_CONTROL_PRESENTATION);
}

void checkStyleAttributes(AccessRun& run) {
  walkBelow(&run.doc->root, [&](DocNode* node) {
    if (!isElement(node)) return;
    NodeAttr* style = findAttr(node, ATTR_STYLE);
    // Sent for each element with a non-empty style, not once per document.
    if (style && hasText(style->value)) say(run, node, ACC_STYLESHEETS_REQUIRE_TESTING_STYLE_ATTR);
  });
}
}  // namespace vemo::engine
