// Colour contrast between the background and the text and link colours
// given on body, table and style elements.
#include <cstdlib>
#include <cstring>

#include "access/access_checks.h"
#include "dict/attributes.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

struct Rgb {
  int r, g, b;
};

struct NamedColour {
  const char* name;
  Rgb rgb;
};

constexpr NamedColour COLOURS[] = {
    {"black", {0, 0, 0}},       {"silver", {192, 192, 192}}, {"grey", {128, 128, 128}},
    {"white", {255, 255, 255}}, {"maroon", {128, 0, 0}},     {"red", {255, 0, 0}},
    {"purple", {128, 0, 128}},  {"fuchsia", {255, 0, 255}},  {"green", {0, 128, 0}},
    {"lime", {0, 255, 0}},      {"olive", {128, 128, 0}},    {"yellow", {255, 255, 0}},
    {"navy", {0, 0, 128}},      {"blue", {0, 0, 255}},       {"teal", {0, 128, 128}},
    {"aqua", {0, 255, 255}}};

// A pair of colours has to exceed both limits; a gap equal to a limit is not enough.
constexpr int BRIGHTNESS_DIFFERENCE = 180;
constexpr int COLOUR_DIFFERENCE = 500;

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A colour name (any case) or "#rrggbb"; anything else is not a colour.
bool readColour(const char* value, Rgb* out) {
  for (const NamedColour& colour : COLOURS) {
    if (strCompareNoCase(colour.name, value) == 0) {
      *out = colour.rgb;
      return true;
    }
  }
  // The length test comes first, so the six digits read below all lie within the string. "#0080FF"
  // gives 0, 128 and 255.
  if (std::strlen(value) != 7 || value[0] != '#') return false;
  int digits[6];
  for (int i = 0; i < 6; ++i) {
    digits[i] = hexDigit(value[i + 1]);
    if (digits[i] < 0) return false;
  }
  *out = {digits[0] * 16 + digits[1], digits[2] * 16 + digits[3], digits[4] * 16 + digits[5]};
  return true;
}

// The weights add up to 1000, so the result stays between 0 and 255, rounded down: pure red gives
// 76 and pure blue gives 29.
int brightness(const Rgb& c) {
  return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// Blue on white passes, with a brightness gap of 255 - 29 = 226 and a colour gap of 510. Red on
// white has the same colour gap but a brightness gap of only 179, so it fails.
bool contrastSuffices(const Rgb& a, const Rgb& b) {
  int brightnessGap = std::abs(brightness(a) - brightness(b));
  int colourGap = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  return brightnessGap > BRIGHTNESS_DIFFERENCE && colourGap > COLOUR_DIFFERENCE;
}

AccessMessageCode contrastMessageFor(int attrId) {
  switch (attrId) {
    case ATTR_TEXT:
      return ACC_COLOR_CONTRAST_TEXT;
    case ATTR_LINK:
      return ACC_COLOR_CONTRAST_LINK;
    case ATTR_ALINK:
      return ACC_COLOR_CONTRAST_ACTIVE_LINK;
    case ATTR_VLINK:
      return ACC_COLOR_CONTRAST_VISITED_LINK;
    default:
      return ACC_NONE;
  }
}

}  // namespace

void checkColorContrast(AccessRun& run, DocNode* element) {
  // The text code stands in for all four contrast codes, which share level 3.
  if (!runsAt(run, ACC_COLOR_CONTRAST_TEXT)) return;
  Rgb background = {255, 255, 255};
  NodeAttr* bgcolor = findAttr(element, ATTR_BGCOLOR);
  // A missing or blank bgcolor leaves the white default, but one that cannot be read ends the
  // check, since there is nothing to compare with.
  if (bgcolor && hasText(bgcolor->value) && !readColour(bgcolor->value, &background)) return;
  for (NodeAttr* attr = element->attrList; attr; attr = attr->next) {
    AccessMessageCode code = contrastMessageFor(attrIdOf(attr));
    Rgb foreground;
    // Other attributes yield ACC_NONE, which is zero and is skipped here. The hasText test also
    // keeps null values away from readColour.
    if (!code || !hasText(attr->value) || !readColour(attr->value, &foreground)) continue;
    if (!contrastSuffices(background, foreground)) say(run, element, code);
  }
}
}  // namespace vemo::engine
