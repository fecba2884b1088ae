// Programmatic objects (applets, objects, scripts, embedded media), their
// alternative content, and event handlers that need a mouse.
#include <cstring>

#include "access/access_checks.h"
#include "dict/attributes.h"
#include "dict/elements.h"

namespace vemo::engine {

namespace {

// The alternative content an applet or object offers: the text of its
// first child, or of that child's first child.
bool offersText(AccessRun& run, const DocNode* element, bool preferGrandchild) {
  // Only the first child and its own first child are ever examined. Text in a later sibling or
  // deeper down is not found, so "<p><b>Chart</b></p>" offers nothing while "<p>Chart</p>" does.
  const DocNode* child = element->firstChild;
  if (!child) return false;
  const char* text = "";
  if (child->kind == NODE_TEXT) text = textOfFirstChild(run, element);
  // With preferGrandchild false, a text node as first child settles the answer by itself. An
  // element as first child has no text of its own, so its first child is tried in either mode.
  bool useGrandchild = preferGrandchild || child->kind != NODE_TEXT;
  // When this condition fails, text keeps what the direct child gave, or stays empty if that child
  // was no text node.
  if (useGrandchild && child->firstChild && child->firstChild->kind == NODE_TEXT)
    text = textOfFirstChild(run, child);
  return !isOnlyWhite(text);
}

}  // namespace

void checkApplet(AccessRun& run, DocNode* applet) {
  // These six messages go out for each applet, whatever its attributes or content; only the
  // missing alternative below depends on what the applet holds.
  say(run, applet, ACC_REPLACE_DEPRECATED_HTML_APPLET);
  say(run, applet, ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_APPLET);
  say(run, applet, ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_APPLET);
  say(run, applet, ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_APPLET);
  say(run, applet, ACC_REMOVE_FLICKER_APPLET);
  say(run, applet, ACC_INFORMATION_NOT_CONVEYED_APPLET);
  // An empty alt suits an image that only decorates; a program still
  // needs its alternative said.
  NodeAttr* alt = findAttr(applet, ATTR_ALT);
  if (alt && alt->value) return;
  // Passing true lets text one level down replace the direct text; checkObject passes false.
  if (!offersText(run, applet, true)) say(run, applet, ACC_APPLET_MISSING_ALT);
}

void checkObject(AccessRun& run, DocNode* object) {
  // As with applets, these messages do not depend on the content and are sent before the early
  // return below, which would otherwise suppress them.
  say(run, object, ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_OBJECT);
  say(run, object, ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_OBJECT);
  say(run, object, ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_OBJECT);
  say(run, object, ACC_REMOVE_FLICKER_OBJECT);
  say(run, object, ACC_INFORMATION_NOT_CONVEYED_OBJECT);
  const DocNode* first = object->firstChild;
  // An alt attribute on the first child, such as an image, settles the matter by its presence; its
  // value is not read. An alt on a later child is not considered.
  if (isElement(first) && findAttr(first, ATTR_ALT)) return;
  if (!offersText(run, object, false)) say(run, object, ACC_OBJECT_MISSING_ALT);
}

void checkScript(AccessRun& run, DocNode* script) {
  say(run, script, ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_SCRIPT);
  say(run, script, ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_SCRIPT);
  say(run, script, ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_SCRIPT);
  say(run, script, ACC_REMOVE_FLICKER_SCRIPT);
  say(run, script, ACC_INFORMATION_NOT_CONVEYED_SCRIPT);
  // The noscript has to be the very next sibling. Any other node in between, a text node included,
  // leads to the message.
  if (tagOf(script->next) != TAG_NOSCRIPT) say(run, script, ACC_SCRIPT_MISSING_NOSCRIPT);
}

void checkEmbed(AccessRun& run, DocNode* embed) {
  NodeAttr* src = findAttr(embed, ATTR_SRC);
  // Only this message depends on the src. An embed without a src, or with an empty one, skips it
  // and still gets the three below.
  if (src && hasText(src->value) && hasMultimediaExtension(pathOfAddress(src->value)))
    say(run, embed, ACC_MULTIMEDIA_REQUIRES_TEXT);
  say(run, embed, ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_EMBED);
  say(run, embed, ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_EMBED);
  say(run, embed, ACC_REMOVE_FLICKER_EMBED);
}

// A mouse handler needs its keyboard counterpart; over and move have none
// and are always reported. A keyboard handler alone needs no mouse.
void checkEventHandlers(AccessRun& run, DocNode* element) {
  if (!isElement(element) || !element->attrList) return;
  // The handlers are collected first and judged after the loop, because attributes may come in any
  // order: an onkeydown can stand before or after its onmousedown.
  bool down = false, keyDown = false, up = false, keyUp = false, click = false, keyPress = false;
  bool out = false, blur = false, over = false, move = false;
  for (NodeAttr* attr = element->attrList; attr; attr = attr->next) {
    // Presence alone sets a flag; the handler's value is not read, so an empty onkeypress still
    // pairs with onclick.
    switch (attrIdOf(attr)) {
      case ATTR_ONMOUSEDOWN:
        down = true;
        break;
      case ATTR_ONKEYDOWN:
        keyDown = true;
        break;
      case ATTR_ONMOUSEUP:
        up = true;
        break;
      case ATTR_ONKEYUP:
        keyUp = true;
        break;
      case ATTR_ONCLICK:
        click = true;
        break;
      case ATTR_ONKEYPRESS:
        keyPress = true;
        break;
      case ATTR_ONMOUSEOUT:
        out = true;
        break;
      case ATTR_ONBLUR:
        blur = true;
        break;
      case ATTR_ONMOUSEOVER:
        over = true;
        break;
      case ATTR_ONMOUSEMOVE:
        move = true;
        break;
      default:
        break;
    }
  }
  // Each pair is judged separately, so one element can get several messages. With onclick,
  // onmouseover and onkeydown, click lacks its onkeypress and over is always reported, which makes
  // two; onkeydown does not stand in for onkeypress.
  if (down && !keyDown) say(run, element, ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_DOWN);
  if (up && !keyUp) say(run, element, ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_UP);
  if (click && !keyPress) say(run, element, ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_CLICK);
  // Leaving with the mouse is matched by losing focus, so the counterpart here is onblur and not a
  // key handler.
  if (out && !blur) say(run, element, ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OUT);
  if (over) say(run, element, ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OVER);
  if (move) say(run, element, ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_MOVE);
}
}  // namespace vemo::engine
