// Images, image maps, image buttons and links: alternative text, long
// descriptions, d-links, audio and multimedia targets, link wording.
#include <cstring>

#include "access/access_checks.h"
#include "dict/attributes.h"
#include "dict/elements.h"
#include "engine/document.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

constexpr size_t ALT_TOO_LONG = 150;  // characters
// Sides are compared as bare numbers from integerValue, so "50%" counts as 50.
constexpr long SMALL_SIDE = 30;
constexpr long WIDE_SIDE = 150;
constexpr size_t LINK_TEXT_TOO_SHORT = 6;  // bytes
constexpr size_t LINK_TEXT_TOO_LONG = 60;
// An array of one, because extensionIs takes a list and a count.
constexpr const char* GIF[] = {".gif"};

// Bytes that continue a UTF-8 character are not counted, so accented or non-Latin text is not
// judged longer than it reads.
size_t characterCount(const char* text) {
  size_t count = 0;
  for (const char* p = text; *p; ++p)
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++count;
  return count;
}

bool endsWith(const char* text, const char* tail) {
  // The length comparison keeps the start of the tail from falling before the start of the text.
  // Letter case matters here.
  size_t n = std::strlen(text), m = std::strlen(tail);
  return n >= m && std::memcmp(text + n - m, tail, m) == 0;
}

// A link whose only text is "d" or "D": the conventional pointer to an
// image's long description.
bool isDescriptionLink(AccessRun& run, const DocNode* node) {
  // A null node is allowed, as tagOf gives -1 for it, so callers can pass a next pointer untested.
  // For a link, the call overwrites buffer A.
  if (tagOf(node) != TAG_A) return false;
  const char* text = textOfFirstChild(run, node);
  return std::strcmp(text, "d") == 0 || std::strcmp(text, "D") == 0;
}

// Reports what looks wrong with an alt value; any alt still stands as
// alternative text.
void judgeAltText(AccessRun& run, const DocNode* img, const char* alt) {
  size_t length = characterCount(alt);
  bool placeholder = std::strstr(alt, "image") || std::strstr(alt, "photo");
  bool objectWord = std::strstr(alt, "object") != nullptr;
  bool fileSize = endsWith(alt, "bytes");
  // The alt is read as if it were a path, so "sunset.jpg" counts as a file name.
  bool fileName = hasImageExtension(alt);
  if (length < ALT_TOO_LONG && !placeholder && !objectWord && !fileSize && !fileName) return;
  // One alt gets at most one of these messages, and the order decides which: "photo.jpg" is both a
  // file name and a placeholder word, and is reported as a file name.
  if (length >= ALT_TOO_LONG)
    say(run, img, ACC_IMG_ALT_SUSPICIOUS_TOO_LONG);
  else if (fileName)
    say(run, img, ACC_IMG_ALT_SUSPICIOUS_FILENAME);
  else if (placeholder || objectWord)
    say(run, img, ACC_IMG_ALT_SUSPICIOUS_PLACEHOLDER);
  else
    say(run, img, ACC_IMG_ALT_SUSPICIOUS_FILE_SIZE);
}

// "_new" and "_blank" open windows the reader is not told about.
void checkTarget(AccessRun& run, const DocNode* element, const NodeAttr* attr) {
  if (!attr->value) return;
  if (strCompareNoCase(attr->value, "_new") == 0)
    say(run, element, ACC_NEW_WINDOWS_REQUIRE_WARNING_NEW);
  else if (strCompareNoCase(attr->value, "_blank") == 0)
    say(run, element, ACC_NEW_WINDOWS_REQUIRE_WARNING_BLANK);
}

void gatherAnchorHrefs(AccessRun& run) {
  // Set even if the walk finds no link, so a document without links is not walked again for each
  // area. The set holds views of the attribute values, which must therefore stay unchanged for the
  // rest of the run.
  run.anchorHrefsReady = true;
  walkBelow(&run.doc->root, [&](DocNode* node) {
    if (tagOf(node) != TAG_A) return;
    for (NodeAttr* attr = node->attrList; attr; attr = attr->next)
      if (attrIdOf(attr) == ATTR_HREF && attr->value) run.anchorHrefs.insert(attr->value);
  });
}

}  // namespace

void checkImage(AccessRun& run, DocNode* img) {
  if (!runsAt(run, ACC_IMG_MISSING_ALT)) return;
  NodeAttr* src = findAttr(img, ATTR_SRC);
  // The image itself is not opened, so any GIF is reported, animated or not. The query is removed
  // first, so "a.gif?x=1" counts too.
  if (src && src->value && extensionIs(extensionOf(pathOfAddress(src->value)), GIF, 1))
    say(run, img, ACC_REMOVE_FLICKER_ANIMATED_GIF);
  say(run, img, ACC_INFORMATION_NOT_CONVEYED_IMAGE);

  bool hasAlt = false, narrow = false, wide = false, shortSide = false;
  bool longDescription = false, serverMap = false;
  for (NodeAttr* attr = img->attrList; attr; attr = attr->next) {
    switch (attrIdOf(attr)) {
      case ATTR_ALT:
        // An empty alt (which the tree keeps without a value) is the right
        // text for an image that only decorates.
        hasAlt = true;
        if (attr->value) judgeAltText(run, img, attr->value);
        break;
      case ATTR_WIDTH:
        if (hasText(attr->value)) {
          // A width that is not a number reads as 0 and so counts as narrow.
          long width = integerValue(attr->value);
          narrow = narrow || width < SMALL_SIDE;
          wide = wide || width > WIDE_SIDE;
        }
        break;
      case ATTR_HEIGHT:
        if (hasText(attr->value)) shortSide = shortSide || integerValue(attr->value) < SMALL_SIDE;
        break;
      case ATTR_LONGDESC:
        // A single character, such as a lone "#", does not count as a long description.
        if (hasText(attr->value) && std::strlen(attr->value) > 1) longDescription = true;
        break;
      case ATTR_ISMAP:
        serverMap = true;
        break;
      default:
        break;
    }
  }

  // A d-link may follow the image directly, or after one piece of text
  // (or after the first d-link); the findings are placed at the last one.
  bool descriptionLink = false;
  const DocNode* position = img;
  // This marks where the search for a second d-link starts, while position marks where findings
  // are placed. Three orders are recognised: image then d-link, image then text then d-link, and
  // image then d-link then text then d-link.
  const DocNode* after = img;
  if (isDescriptionLink(run, img->next)) {
    descriptionLink = true;
    position = after = img->next;
  }
  const DocNode* between = after->next;
  // The null test is needed because isElement is also false for a null node.
  if (between && !isElement(between) && isDescriptionLink(run, between->next)) {
    descriptionLink = true;
    position = between->next;
  }

  if (!hasAlt) say(run, position, ACC_IMG_MISSING_ALT);
  // A low image needs no long description if it is also very narrow or very wide: 20 high by 20 or
  // by 400 wide is exempt, but 20 by 100 is not.
  bool smallIcon = !longDescription && shortSide && (narrow || wide);
  if (!smallIcon) {
    // With both a longdesc and a d-link nothing is raised; otherwise exactly one of the three
    // messages names what is lacking.
    if (descriptionLink && !longDescription)
      say(run, position, ACC_IMG_MISSING_LONGDESC);
    else if (longDescription && !descriptionLink)
      say(run, position, ACC_IMG_MISSING_DLINK);
    else if (!longDescription && !descriptionLink)
      say(run, position, ACC_IMG_MISSING_LONGDESC_DLINK);
  }
  if (serverMap) {
    say(run, position, ACC_IMAGE_MAP_SERVER_SIDE_REQUIRES_CONVERSION);
    say(run, position, ACC_IMG_MAP_SERVER_REQUIRES_TEXT_LINKS);
  }
}

void checkLink(AccessRun& run, DocNode* a) {
  bool transcript = false;
  bool isLink = false;
  for (NodeAttr* attr = a->attrList; attr; attr = attr->next) {
    if (attrIdOf(attr) != ATTR_HREF) continue;
    // Set before the value is tested, so a link with an empty href still has its text judged
    // below.
    isLink = true;
    if (!hasText(attr->value)) continue;
    std::string_view path = pathOfAddress(attr->value);
    std::string_view extension = extensionOf(path);
    if (hasMultimediaExtension(path)) say(run, a, ACC_MULTIMEDIA_REQUIRES_TEXT);
    // The longest audio extension listed, ".aiff", has five bytes, so anything longer cannot
    // match.
    if (extension.size() > 5) continue;
    AccessMessageCode audio = audioMessageFor(extension);
    if (!audio) continue;
    const DocNode* next = a->next;
    // Text directly after the link is taken as the transcript of the sound and suppresses the
    // audio message.
    if (next && !isElement(next) && !isOnlyWhite(textOfNode(run, next))) transcript = true;
    if (!transcript) say(run, a, audio);
  }
  // The messages on new windows and link text all start at level 2, so level 1 has nothing more to
  // do.
  if (run.level < 2) return;
  for (NodeAttr* attr = a->attrList; attr; attr = attr->next)
    if (attrIdOf(attr) == ATTR_TARGET) checkTarget(run, a, attr);

  // An anchor without href only marks a place; it has no link text to judge.
  if (!isLink) return;
  if (!a->firstChild) {
    say(run, a, ACC_LINK_TEXT_MISSING);
    return;
  }
  // A link that starts with an element, such as an image, is not judged by its wording.
  if (a->firstChild->kind != NODE_TEXT) return;
  const char* text = textOfFirstChild(run, a);
  if (isOnlyWhite(text)) return;
  // The length belongs to the text just read into buffer A. It is capped at 127, which is still
  // enough for the comparison with 60.
  size_t length = run.state.textALength;
  if (std::strcmp(text, "click here") == 0) say(run, a, ACC_LINK_TEXT_NOT_MEANINGFUL_CLICK_HERE);
  // "here" has 4 bytes and is reported, while "more" is let through. "click here" has 10 bytes, so
  // it gets only its own message above.
  if (std::strcmp(text, "more") != 0 && length < LINK_TEXT_TOO_SHORT)
    say(run, a, ACC_LINK_TEXT_NOT_MEANINGFUL);
  if (length > LINK_TEXT_TOO_LONG) say(run, a, ACC_LINK_TEXT_TOO_LONG);
}

void checkArea(AccessRun& run, DocNode* area) {
  bool hasAlt = false, emptyAlt = false;
  for (NodeAttr* attr = area->attrList; attr; attr = attr->next) {
    int id = attrIdOf(attr);
    if (id == ATTR_ALT && attr->value) hasAlt = true;
    if (id == ATTR_ALT && !attr->value) emptyAlt = true;
    if (id == ATTR_TARGET && run.level >= 2) checkTarget(run, area, attr);
  }
  // An empty alt suits a region that leads nowhere; a link needs its text.
  NodeAttr* href = findAttr(area, ATTR_HREF);
  // This waits until the loop is over because alt and href may come in either order.
  if (emptyAlt && !(href && hasText(href->value))) hasAlt = true;
  if (!hasAlt) say(run, area, ACC_AREA_MISSING_ALT);
}

void checkMap(AccessRun& run, DocNode* map) {
  if (!runsAt(run, ACC_IMG_MAP_CLIENT_MISSING_TEXT_LINKS)) return;
  for (DocNode* child = map->firstChild; child; child = child->next) {
    if (tagOf(child) != TAG_AREA) continue;
    NodeAttr* href = findAttr(child, ATTR_HREF);
    if (!href || !hasText(href->value)) continue;
    // The links are gathered only when the first area with an address needs them, and all later
    // maps share the set.
    if (!run.anchorHrefsReady) gatherAnchorHrefs(run);
    // Addresses are compared as written, so "page.html" and "./page.html" differ. Each area
    // without a matching link adds one message, placed at the map.
    if (!run.anchorHrefs.count(href->value)) say(run, map, ACC_IMG_MAP_CLIENT_MISSING_TEXT_LINKS);
  }
}

void checkImageButton(AccessRun& run, DocNode* input) {
  NodeAttr* type = findAttr(input, ATTR_TYPE);
  if (!type || !type->value || strCompareNoCase(type->value, "image") != 0) return;
  NodeAttr* alt = findAttr(input, ATTR_ALT);
  // A blank alt counts as missing here, unlike in checkImage, because a button always needs a
  // name.
  if (!alt || !hasText(alt->value)) say(run, input, ACC_IMG_BUTTON_MISSING_ALT);
}
}  // namespace vemo::engine
