// The accessibility run: order of work and the element walk that hands
// each element to the checks of its kind.
#include "access/access.h"

#include "access/access_checks.h"
#include "config/options.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "report/report.h"
#include "report/summary.h"

namespace vemo::engine {

namespace {

// The lowest level at which the check that emits a message runs; every
// check runs from there up to level 3.
int lowestLevelOf(AccessMessageCode code) {
  // A code that no case names falls to the default branch, so a new message for level 2 or 3 has
  // to be listed here, or it is raised from level 1 on.
  switch (code) {
    case ACC_COLOR_CONTRAST_TEXT:
    case ACC_COLOR_CONTRAST_LINK:
    case ACC_COLOR_CONTRAST_ACTIVE_LINK:
    case ACC_COLOR_CONTRAST_VISITED_LINK:
    case ACC_LANGUAGE_NOT_IDENTIFIED:
    case ACC_LANGUAGE_INVALID:
    case ACC_TABLE_MISSING_SUMMARY:
    case ACC_TABLE_SUMMARY_INVALID_NULL:
    case ACC_TABLE_SUMMARY_INVALID_SPACES:
    case ACC_TABLE_SUMMARY_INVALID_PLACEHOLDER:
    case ACC_TABLE_MAY_REQUIRE_HEADER_ABBR:
    case ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_NULL:
    case ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_SPACES:
      return 3;
    case ACC_ASCII_REQUIRES_DESCRIPTION:
    case ACC_DOCTYPE_MISSING:
    case ACC_HEADERS_IMPROPERLY_NESTED:
    case ACC_POTENTIAL_HEADER_BOLD:
    case ACC_POTENTIAL_HEADER_ITALICS:
    case ACC_POTENTIAL_HEADER_UNDERLINE:
    case ACC_HEADER_USED_FORMAT_TEXT:
    case ACC_LAYOUT_TABLES_LINEARIZE_PROPERLY:
    case ACC_LAYOUT_TABLE_INVALID_MARKUP:
    case ACC_TABLE_MISSING_CAPTION:
    case ACC_REMOVE_BLINK_MARQUEE:
    case ACC_REMOVE_AUTO_REFRESH:
    case ACC_REMOVE_AUTO_REDIRECT:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_DOWN:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_UP:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_CLICK:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OVER:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OUT:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_MOVE:
    case ACC_NEW_WINDOWS_REQUIRE_WARNING_NEW:
    case ACC_NEW_WINDOWS_REQUIRE_WARNING_BLANK:
    case ACC_ASSOCIATE_LABELS_EXPLICITLY:
    case ACC_ASSOCIATE_LABELS_EXPLICITLY_FOR:
    case ACC_ASSOCIATE_LABELS_EXPLICITLY_ID:
    case ACC_LINK_TEXT_NOT_MEANINGFUL:
    case ACC_LINK_TEXT_MISSING:
    case ACC_LINK_TEXT_TOO_LONG:
    case ACC_LINK_TEXT_NOT_MEANINGFUL_CLICK_HERE:
    case ACC_METADATA_MISSING:
    case ACC_METADATA_MISSING_LINK:
    case ACC_METADATA_MISSING_REDIRECT_AUTOREFRESH:
    case ACC_SKIPOVER_ASCII_ART:
      return 2;
    default:
      // The messages for deprecated elements are taken as one range, so the enum must keep them
      // together, with the APPLET code first and the U code last; one placed outside the range
      // would count as level 1.
      if (code >= ACC_REPLACE_DEPRECATED_HTML_APPLET && code <= ACC_REPLACE_DEPRECATED_HTML_U)
        return 2;
      return 1;
  }
}

// The presence of the element is the whole finding, so neither attributes nor content are read;
// say applies the level test.
void checkDeprecated(AccessRun& run, DocNode* element, AccessMessageCode code) {
  say(run, element, code);
}

// The switch uses the tag from tagOf, so a list printed as ul but written as dir or menu reaches
// its deprecated case and not checkListUsage. Elements with no case here, and those without a
// dictionary entry (-1), pass without a finding.
void checkElement(AccessRun& run, DocNode* node) {
  switch (tagOf(node)) {
    case TAG_BODY:
      checkColorContrast(run, node);
      break;
    case TAG_HEAD:
      checkMetadata(run, node);
      break;
    case TAG_A:
      checkLink(run, node);
      break;
    case TAG_IMG:
      checkImage(run, node);
      break;
    case TAG_MAP:
      checkMap(run, node);
      break;
    case TAG_AREA:
      checkArea(run, node);
      break;
    case TAG_APPLET:
      checkApplet(run, node);
      break;
    case TAG_OBJECT:
      checkObject(run, node);
      break;
    case TAG_FRAME:
      checkFrame(run, node);
      break;
    case TAG_IFRAME:
      checkIframe(run, node);
      break;
    case TAG_SCRIPT:
      checkScript(run, node);
      break;
    case TAG_TABLE:
      // The contrast check returns at once below level 3; at level 3 its messages are raised ahead
      // of those from checkTable.
      checkColorContrast(run, node);
      checkTable(run, node);
      break;
    case TAG_PRE:
    case TAG_XMP:
      checkTextArt(run, node);
      break;
    case TAG_LABEL:
      checkLabel(run, node);
      break;
    case TAG_INPUT:
      // Raised for every input whatever its type. checkControl then counts the input towards the
      // label pairs, and checkImageButton acts only when the type is image.
      say(run, node, ACC_INFORMATION_NOT_CONVEYED_INPUT);
      checkControl(run, node);
      checkImageButton(run, node);
      break;
    case TAG_FRAMESET:
      checkFrameset(run, node);
      break;
    case TAG_H1:
    case TAG_H2:
    case TAG_H3:
    case TAG_H4:
    case TAG_H5:
    case TAG_H6:
      checkHeading(run, node);
      break;
    case TAG_P:
      checkPotentialHeader(run, node);
      break;
    case TAG_HTML:
      checkDocumentLanguage(run, node);
      break;
    case TAG_BLINK:
    case TAG_MARQUEE:
      checkBlink(run, node);
      break;
    case TAG_LINK:
      checkStyleLink(run, node);
      break;
    case TAG_STYLE:
      checkColorContrast(run, node);
      say(run, node, ACC_STYLESHEETS_REQUIRE_TESTING_STYLE_ELEMENT);
      break;
    case TAG_EMBED:
      checkEmbed(run, node);
      break;
    case TAG_BASEFONT:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_BASEFONT);
      break;
    case TAG_CENTER:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_CENTER);
      break;
    case TAG_ISINDEX:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_ISINDEX);
      break;
    case TAG_U:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_U);
      break;
    case TAG_FONT:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_FONT);
      break;
    case TAG_DIR:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_DIR);
      break;
    case TAG_S:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_S);
      break;
    case TAG_STRIKE:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_STRIKE);
      break;
    case TAG_MENU:
      checkDeprecated(run, node, ACC_REPLACE_DEPRECATED_HTML_MENU);
      break;
    case TAG_TH:
      checkHeaderAbbreviation(run, node);
      break;
    case TAG_LI:
    case TAG_OL:
    case TAG_UL:
      checkListUsage(run, node);
      break;
    default:
      break;
  }
}

}  // namespace

// Both bounds matter: level 2 admits the codes of levels 1 and 2, level 3 admits them all, and
// level 0 or anything above 3 admits none.
bool runsAt(const AccessRun& run, AccessMessageCode code) {
  return run.level >= lowestLevelOf(code) && run.level <= 3;
}

// A check may raise any code without testing the level first; those that call runsAt themselves do
// it to skip work. The cast is needed because checks often hold a const node while it is passed on
// here as a mutable one.
void say(AccessRun& run, const DocNode* node, AccessMessageCode code) {
  if (runsAt(run, code)) reportAccess(run.doc, const_cast<DocNode*>(node), code);
}

void runAccessibilityChecks(Document* doc) {
  if (!doc) return;
  // The reset comes before the level test, so a run that ends early still drops the counts and
  // flags of the run before it. It also sets the level back to 0, which is why the option is read
  // afterwards.
  doc->access = AccessState{};
  doc->access.level = optionGetInt(doc, OPT_ACCESSIBILITY_CHECK);
  AccessRun run{doc, doc->access, doc->access.level};
  // Leaving here, ahead of the header, means that a level outside 1 to 3 adds nothing to the
  // report.
  if (run.level < 1 || run.level > 3) return;

  reportAccessHeader(doc);
  DocNode* root = &doc->root;
  // Event handlers get a walk of their own, so their findings come before those of the element
  // checks. The visitor does not filter, so checkEventHandlers is also handed text and other nodes
  // that are not elements.
  if (run.level >= 2) walkBelow(root, [&](DocNode* node) { checkEventHandlers(run, node); });
  checkStyleAttributes(run);
  checkDoctype(run);
  checkStyleSheetUse(run);
  // Frame counts and label pairs build up from one element to the next, so their results depend on
  // this walk going through the tree once in document order.
  walkBelow(root, [&](DocNode* node) {
    if (isElement(node)) checkElement(run, node);
  });
}
}  // namespace vemo::engine
