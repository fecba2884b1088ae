#pragma once
// Bits of the Document's findings fields. Each records that something was
// found which the closing advice at the end of a run explains; the fields
// accumulate over every document processed with one Document.

#include <cstdint>

namespace vemo::engine {

// Document::accessFindings, recorded only while accessibility-check is 0.
enum AccessFinding : uint32_t {
  ACCESS_MISSING_IMAGE_ALT = 0x1,  // an img without alt
  ACCESS_MISSING_AREA_ALT = 0x2,   // an image-map area without alt
  ACCESS_MISSING_SUMMARY = 0x4,    // a table without summary
  ACCESS_SERVER_IMAGE_MAP = 0x8,   // a server-side image map (message 56)
  ACCESS_FRAMES = 0x10,            // a frameset was parsed
  ACCESS_NOFRAMES = 0x20,          // a noframes section was parsed
};
// Every bit of the field (a new finding joins it here).
constexpr uint32_t ACCESS_FINDINGS_ALL = ACCESS_MISSING_IMAGE_ALT | ACCESS_MISSING_AREA_ALT |
                                         ACCESS_MISSING_SUMMARY | ACCESS_SERVER_IMAGE_MAP |
                                         ACCESS_FRAMES | ACCESS_NOFRAMES;

// What the accessibility checker stores in accessFindings: the whole set,
// not a bit, since its advice does not depend on what it found.
constexpr uint32_t ACCESS_CHECKER_FINDINGS = 1;

// Document::layoutFindings: proprietary or presentational layout markup.
enum LayoutFinding : uint32_t {
  LAYOUT_SPACER = 0x1,         // spacer element
  LAYOUT_LAYER = 0x2,          // layer element
  LAYOUT_NOBR = 0x4,           // nobr element
  LAYOUT_FONT = 0x8,           // font element
  LAYOUT_BODY_COLOURS = 0x10,  // colour or background attributes on body
};
constexpr uint32_t LAYOUT_FINDINGS_ALL =
    LAYOUT_SPACER | LAYOUT_LAYER | LAYOUT_NOBR | LAYOUT_FONT | LAYOUT_BODY_COLOURS;

// Document::charFindings: character-encoding and URI problems.
enum CharFinding : uint32_t {
  CHAR_INVALID_SGML_CHARS = 0x1,  // invalid character code (message 76)
  CHAR_INVALID_XML_CHARS = 0x2,   // invalid character code (message 77)
  CHAR_INVALID_UTF8 = 0x4,        // invalid UTF-8 (message 78)
  CHAR_INVALID_UTF16 = 0x8,       // invalid UTF-16 (message 79)
  CHAR_ENCODING_MISMATCH = 0x10,  // input encoding mismatch (message 80)
  CHAR_ILLEGAL_URI = 0x20,        // a URI needed escaping
  CHAR_INVALID_NCR = 0x40,        // invalid numeric character reference (message 82)
};
constexpr uint32_t CHAR_FINDINGS_ALL = CHAR_INVALID_SGML_CHARS | CHAR_INVALID_XML_CHARS |
                                       CHAR_INVALID_UTF8 | CHAR_INVALID_UTF16 |
                                       CHAR_ENCODING_MISMATCH | CHAR_ILLEGAL_URI | CHAR_INVALID_NCR;

}  // namespace vemo::engine
