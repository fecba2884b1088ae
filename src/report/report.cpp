// The message catalogue and the reporters. Every message is counted in the
// Document whether or not it is shown, then filtered by show-errors and
// show-warnings, and written character by character to the message sink.
#include "report/report.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "engine/document.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// One catalogue entry. The pointer in format also serves as the message's identity: findFormat
// hands it out, the reporters pass it on to emitV, and codeOfFormat turns that same pointer back
// into a code for the hook.
struct MessageFormatRow {
  int code;
  // A printf-style text. Its %s placeholders are filled in the order in which a reporter passes
  // its arguments, so changing their number or order here means changing the matching case in the
  // reporter as well.
  const char* format;
};

// General messages come first, then the accessibility messages, whose texts hold no placeholders
// and so need no arguments. Some texts bring their own angle brackets: "missing </%s>" expects a
// bare name such as p, while "discarding unexpected %s" expects a finished description such as
// <p>. No text ends in a newline, because emitV ends the line itself.
constexpr MessageFormatRow messageTable[] = {
    {MSG_ENTITY_MISSING_SEMICOLON, "entity \"%s\" doesn't end in ';'"},
    {MSG_NCR_MISSING_SEMICOLON, "numeric character reference \"%s\" doesn't end in ';'"},
    {MSG_UNKNOWN_ENTITY, "unescaped & or unknown entity \"%s\""},
    {MSG_UNESCAPED_AMPERSAND, "unescaped & which should be written as &amp;"},
    {MSG_APOS_UNDEFINED, "named entity &apos; only defined in XML/XHTML"},
    {MSG_MISSING_ENDTAG_FOR, "missing </%s>"},
    {MSG_MISSING_ENDTAG_BEFORE, "missing </%s> before %s"},
    {MSG_DISCARDING_UNEXPECTED, "discarding unexpected %s"},
    {MSG_NESTED_EMPHASIS, "nested emphasis %s"},
    {MSG_NON_MATCHING_ENDTAG, "replacing unexpected %s by </%s>"},
    {MSG_TAG_NOT_ALLOWED_IN, "%s isn't allowed in <%s> elements"},
    {MSG_MISSING_STARTTAG, "missing <%s>"},
    {MSG_UNEXPECTED_ENDTAG, "unexpected </%s>"},
    {MSG_USING_BR_INPLACE_OF, "using <br> in place of %s"},
    {MSG_INSERTING_TAG, "inserting implicit <%s>"},
    {MSG_MISSING_QUOTEMARK, "missing quote mark for attribute value"},
    {MSG_MISSING_TITLE_ELEMENT, "inserting missing 'title' element"},
    {MSG_DUPLICATE_FRAMESET, "repeated FRAMESET element"},
    {MSG_CANT_BE_NESTED, "%s can't be nested"},
    {MSG_OBSOLETE_ELEMENT, "replacing obsolete element %s by %s"},
    {MSG_PROPRIETARY_ELEMENT, "%s is not approved by W3C"},
    {MSG_UNKNOWN_ELEMENT, "%s is not recognized!"},
    {MSG_TRIM_EMPTY_ELEMENT, "trimming empty %s"},
    {MSG_COERCE_TO_ENDTAG, "<%s> is probably intended as </%s>"},
    {MSG_ILLEGAL_NESTING, "%s shouldn't be nested"},
    {MSG_NOFRAMES_CONTENT, "%s not inside 'noframes' element"},
    {MSG_CONTENT_AFTER_BODY, "content occurs after end of body"},
    {MSG_INCONSISTENT_VERSION, "HTML DOCTYPE doesn't match content"},
    {MSG_MALFORMED_COMMENT, "adjacent hyphens within comment"},
    {MSG_BAD_COMMENT_CHARS, "expecting -- or >"},
    {MSG_BAD_XML_COMMENT, "XML comments can't contain --"},
    {MSG_BAD_CDATA_CONTENT, "'<' + '/' + letter not allowed here"},
    {MSG_INCONSISTENT_NAMESPACE, "HTML namespace doesn't match content"},
    {MSG_DOCTYPE_AFTER_TAGS, "<!DOCTYPE> isn't allowed after elements"},
    {MSG_MALFORMED_DOCTYPE, "discarding malformed <!DOCTYPE>"},
    {MSG_UNEXPECTED_END_OF_FILE, "unexpected end of file %s"},
    {MSG_DTYPE_NOT_UPPER_CASE, "SYSTEM, PUBLIC, W3C, DTD, EN must be upper case"},
    {MSG_TOO_MANY_ELEMENTS, "too many %s elements"},
    {MSG_UNESCAPED_ELEMENT, "unescaped %s in pre content"},
    {MSG_NESTED_QUOTATION, "nested q elements, possible typo."},
    {MSG_ELEMENT_NOT_EMPTY, "%s element not empty or not closed"},
    {MSG_ENCODING_IO_CONFLICT, "Output encoding does not work with standard output"},
    {MSG_MISSING_DOCTYPE, "missing <!DOCTYPE> declaration"},
    {MSG_SPACE_PRECEDING_XMLDECL, "removing whitespace preceding XML Declaration"},
    {MSG_TOO_MANY_ELEMENTS_IN, "too many %s elements in <%s>"},
    {MSG_UNEXPECTED_ENDTAG_IN, "unexpected </%s> in <%s>"},
    {MSG_UNKNOWN_ATTRIBUTE, "%s unknown attribute \"%s\""},
    {MSG_INSERTING_ATTRIBUTE, "%s inserting \"%s\" attribute"},
    {MSG_MISSING_ATTR_VALUE, "%s attribute \"%s\" lacks value"},
    {MSG_BAD_ATTRIBUTE_VALUE, "%s attribute \"%s\" has invalid value \"%s\""},
    {MSG_UNEXPECTED_GT, "%s missing '>' for end of tag"},
    {MSG_PROPRIETARY_ATTRIBUTE, "%s proprietary attribute \"%s\""},
    {MSG_PROPRIETARY_ATTR_VALUE, "%s proprietary attribute value \"%s\""},
    {MSG_REPEATED_ATTRIBUTE, "%s dropping value \"%s\" for repeated attribute \"%s\""},
    {MSG_MISSING_IMAGEMAP, "%s should use client-side image map"},
    {MSG_XML_ATTRIBUTE_VALUE, "%s has XML attribute \"%s\""},
    {MSG_UNEXPECTED_QUOTEMARK, "%s unexpected or duplicate quote mark"},
    {MSG_MISSING_QUOTEMARK_END, "%s attribute with missing trailing quote mark"},
    {MSG_ID_NAME_MISMATCH, "%s id and name attribute value mismatch"},
    {MSG_BACKSLASH_IN_URI, "%s URI reference contains backslash. Typo?"},
    {MSG_FIXED_BACKSLASH, "%s converting backslash in URI to slash"},
    {MSG_ILLEGAL_URI_REFERENCE, "%s improperly escaped URI reference"},
    {MSG_ESCAPED_ILLEGAL_URI, "%s escaping malformed URI reference"},
    {MSG_NEWLINE_IN_URI, "%s discarding newline in URI reference"},
    {MSG_ANCHOR_NOT_UNIQUE, "%s anchor \"%s\" already defined"},
    {MSG_JOINING_ATTRIBUTE, "%s joining values of repeated attribute \"%s\""},
    {MSG_UNEXPECTED_EQUALSIGN, "%s unexpected '=', expected attribute name"},
    {MSG_ATTR_VALUE_NOT_LCASE, "%s attribute value \"%s\" must be lower case for XHTML"},
    {MSG_XML_ID_SYNTAX, "%s ID \"%s\" uses XML ID syntax"},
    {MSG_INVALID_ATTRIBUTE, "%s attribute name \"%s\" (value=\"%s\") is invalid"},
    {MSG_BAD_ATTRIBUTE_VALUE_REPLACED,
     "%s attribute \"%s\" had invalid value \"%s\" and has been replaced"},
    {MSG_INVALID_XML_ID, "%s cannot copy name attribute to id"},
    {MSG_UNEXPECTED_END_OF_FILE_ATTR, "%s end of file while parsing attributes"},
    {MSG_INVALID_SGML_CHARS, "%s invalid character code %s"},
    {MSG_INVALID_XML_CHARS, "%s invalid character code %s"},
    {MSG_INVALID_UTF8, "%s invalid UTF-8 bytes (char. code %s)"},
    {MSG_INVALID_UTF16, "%s invalid UTF-16 surrogate pair (char. code %s)"},
    {MSG_ENCODING_MISMATCH,
     "specified input encoding (%s) does not match actual input encoding (%s)"},
    {MSG_INVALID_NCR, "%s invalid numeric character reference %s"},
    {MSG_REPLACING_ELEMENT, "replacing %s by %s"},
    {MSG_REPLACING_UNEXPECTED, "replacing unexpected %s by %s"},
    {MSG_COERCE_TO_ENDTAG_WARN, "<%s> is probably intended as </%s>"},
    {MSG_MISSING_ATTRIBUTE, "%s lacks \"%s\" attribute"},
    {MSG_AFTER_DOCUMENT_ELEMENT, "%s isn't allowed after the document element"},
    {MSG_UNQUOTED_ATTR_VALUE, "%s attribute \"%s\" lacks quote marks"},
    {MSG_UNESCAPED_LT, "unescaped < which should be written as &lt;"},
    {ACC_IMG_MISSING_ALT, "[1.1.1.1]: <img> missing 'alt' text."},
    {ACC_IMG_ALT_SUSPICIOUS_FILENAME, "[1.1.1.2]: suspicious 'alt' text (filename)."},
    {ACC_IMG_ALT_SUSPICIOUS_FILE_SIZE, "[1.1.1.3]: suspicious 'alt' text (file size)."},
    {ACC_IMG_ALT_SUSPICIOUS_PLACEHOLDER, "[1.1.1.4]: suspicious 'alt' text (placeholder)."},
    {ACC_IMG_ALT_SUSPICIOUS_TOO_LONG, "[1.1.1.10]: suspicious 'alt' text (too long)."},
    {ACC_IMG_MISSING_LONGDESC_DLINK, "[1.1.2.1]: <img> missing 'longdesc' and d-link."},
    {ACC_IMG_MISSING_DLINK, "[1.1.2.2]: <img> missing d-link."},
    {ACC_IMG_MISSING_LONGDESC, "[1.1.2.3]: <img> missing 'longdesc'."},
    {ACC_IMG_BUTTON_MISSING_ALT, "[1.1.3.1]: <img> (button) missing 'alt' text."},
    {ACC_APPLET_MISSING_ALT, "[1.1.4.1]: <applet> missing alternate content."},
    {ACC_OBJECT_MISSING_ALT, "[1.1.5.1]: <object> missing alternate content."},
    {ACC_AUDIO_MISSING_TEXT_WAV, "[1.1.6.1]: audio missing text transcript (wav)."},
    {ACC_AUDIO_MISSING_TEXT_AU, "[1.1.6.2]: audio missing text transcript (au)."},
    {ACC_AUDIO_MISSING_TEXT_AIFF, "[1.1.6.3]: audio missing text transcript (aiff)."},
    {ACC_AUDIO_MISSING_TEXT_SND, "[1.1.6.4]: audio missing text transcript (snd)."},
    {ACC_AUDIO_MISSING_TEXT_RA, "[1.1.6.5]: audio missing text transcript (ra)."},
    {ACC_AUDIO_MISSING_TEXT_RM, "[1.1.6.6]: audio missing text transcript (rm)."},
    {ACC_FRAME_MISSING_LONGDESC, "[1.1.8.1]: <frame> may require 'longdesc'."},
    {ACC_AREA_MISSING_ALT, "[1.1.9.1]: <area> missing 'alt' text."},
    {ACC_SCRIPT_MISSING_NOSCRIPT, "[1.1.10.1]: <script> missing <noscript> section."},
    {ACC_ASCII_REQUIRES_DESCRIPTION, "[1.1.12.1]: ascii art requires description."},
    {ACC_IMG_MAP_SERVER_REQUIRES_TEXT_LINKS,
     "[1.2.1.1]: image map (server-side) requires text links."},
    {ACC_MULTIMEDIA_REQUIRES_TEXT, "[1.4.1.1]: multimedia requires synchronized text equivalents."},
    {ACC_IMG_MAP_CLIENT_MISSING_TEXT_LINKS,
     "[1.5.1.1]: image map (client-side) missing text links."},
    {ACC_INFORMATION_NOT_CONVEYED_IMAGE,
     "[2.1.1.1]: ensure information not conveyed through color alone (image)."},
    {ACC_INFORMATION_NOT_CONVEYED_APPLET,
     "[2.1.1.2]: ensure information not conveyed through color alone (applet)."},
    {ACC_INFORMATION_NOT_CONVEYED_OBJECT,
     "[2.1.1.3]: ensure information not conveyed through color alone (object)."},
    {ACC_INFORMATION_NOT_CONVEYED_SCRIPT,
     "[2.1.1.4]: ensure information not conveyed through color alone (script)."},
    {ACC_INFORMATION_NOT_CONVEYED_INPUT,
     "[2.1.1.5]: ensure information not conveyed through color alone (input)."},
    {ACC_COLOR_CONTRAST_TEXT, "[2.2.1.1]: poor color contrast (text)."},
    {ACC_COLOR_CONTRAST_LINK, "[2.2.1.2]: poor color contrast (link)."},
    {ACC_COLOR_CONTRAST_ACTIVE_LINK, "[2.2.1.3]: poor color contrast (active link)."},
    {ACC_COLOR_CONTRAST_VISITED_LINK, "[2.2.1.4]: poor color contrast (visited link)."},
    {ACC_DOCTYPE_MISSING, "[3.2.1.1]: <doctype> missing."},
    {ACC_STYLE_SHEET_CONTROL_PRESENTATION, "[3.3.1.1]: use style sheets to control presentation."},
    {ACC_HEADERS_IMPROPERLY_NESTED, "[3.5.1.1]: headers improperly nested."},
    {ACC_POTENTIAL_HEADER_BOLD, "[3.5.2.1]: potential header (bold)."},
    {ACC_POTENTIAL_HEADER_ITALICS, "[3.5.2.2]: potential header (italics)."},
    {ACC_POTENTIAL_HEADER_UNDERLINE, "[3.5.2.3]: potential header (underline)."},
    {ACC_HEADER_USED_FORMAT_TEXT, "[3.5.3.1]: header used to format text."},
    {ACC_LIST_USAGE_INVALID_UL, "[3.6.1.1]: list usage invalid <ul>."},
    {ACC_LIST_USAGE_INVALID_OL, "[3.6.1.2]: list usage invalid <ol>."},
    {ACC_LIST_USAGE_INVALID_LI, "[3.6.1.4]: list usage invalid <li>."},
    {ACC_INDICATE_CHANGES_IN_LANGUAGE, "[4.1.1.1]: indicate changes in language."},
    {ACC_LANGUAGE_NOT_IDENTIFIED, "[4.3.1.1]: language not identified."},
    {ACC_LANGUAGE_INVALID, "[4.3.1.2]: language attribute invalid."},
    {ACC_DATA_TABLE_MISSING_HEADERS, "[5.1.2.1]: data <table> missing row/column headers (all)."},
    {ACC_DATA_TABLE_MISSING_HEADERS_COLUMN,
     "[5.1.2.2]: data <table> missing row/column headers (1 col)."},
    {ACC_DATA_TABLE_MISSING_HEADERS_ROW,
     "[5.1.2.3]: data <table> missing row/column headers (1 row)."},
    {ACC_DATA_TABLE_REQUIRE_MARKUP_COLUMN_HEADERS,
     "[5.2.1.1]: data <table> may require markup (column headers)."},
    {ACC_DATA_TABLE_REQUIRE_MARKUP_ROW_HEADERS,
     "[5.2.1.2]: data <table> may require markup (row headers)."},
    {ACC_LAYOUT_TABLES_LINEARIZE_PROPERLY, "[5.3.1.1]: verify layout tables linearize properly."},
    {ACC_LAYOUT_TABLE_INVALID_MARKUP, "[5.4.1.1]: invalid markup used in layout <table>."},
    {ACC_TABLE_MISSING_SUMMARY, "[5.5.1.1]: <table> missing summary."},
    {ACC_TABLE_SUMMARY_INVALID_NULL, "[5.5.1.2]: <table> summary invalid (null)."},
    {ACC_TABLE_SUMMARY_INVALID_SPACES, "[5.5.1.3]: <table> summary invalid (spaces)."},
    {ACC_TABLE_SUMMARY_INVALID_PLACEHOLDER,
     "[5.5.1.6]: <table> summary invalid (placeholder text)."},
    {ACC_TABLE_MISSING_CAPTION, "[5.5.2.1]: <table> missing <caption>."},
    {ACC_TABLE_MAY_REQUIRE_HEADER_ABBR, "[5.6.1.1]: <table> may require header abbreviations."},
    {ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_NULL,
     "[5.6.1.2]: <table> header abbreviations invalid (null)."},
    {ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_SPACES,
     "[5.6.1.3]: <table> header abbreviations invalid (spaces)."},
    {ACC_STYLESHEETS_REQUIRE_TESTING_LINK, "[6.1.1.1]: style sheets require testing (link)."},
    {ACC_STYLESHEETS_REQUIRE_TESTING_STYLE_ELEMENT,
     "[6.1.1.2]: style sheets require testing (style element)."},
    {ACC_STYLESHEETS_REQUIRE_TESTING_STYLE_ATTR,
     "[6.1.1.3]: style sheets require testing (style attribute)."},
    {ACC_FRAME_SRC_INVALID, "[6.2.1.1]: <frame> source invalid."},
    {ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_APPLET,
     "[6.2.2.1]: text equivalents require updating (applet)."},
    {ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_SCRIPT,
     "[6.2.2.2]: text equivalents require updating (script)."},
    {ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_OBJECT,
     "[6.2.2.3]: text equivalents require updating (object)."},
    {ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_SCRIPT,
     "[6.3.1.1]: programmatic objects require testing (script)."},
    {ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_OBJECT,
     "[6.3.1.2]: programmatic objects require testing (object)."},
    {ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_EMBED,
     "[6.3.1.3]: programmatic objects require testing (embed)."},
    {ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_APPLET,
     "[6.3.1.4]: programmatic objects require testing (applet)."},
    {ACC_FRAMESET_MISSING_NOFRAMES, "[6.5.1.1]: <frameset> missing <noframes> section."},
    {ACC_NOFRAMES_INVALID_NO_VALUE, "[6.5.1.2]: <noframes> section invalid (no value)."},
    {ACC_NOFRAMES_INVALID_CONTENT, "[6.5.1.3]: <noframes> section invalid (content)."},
    {ACC_NOFRAMES_INVALID_LINK, "[6.5.1.4]: <noframes> section invalid (link)."},
    {ACC_REMOVE_FLICKER_SCRIPT, "[7.1.1.1]: remove flicker (script)."},
    {ACC_REMOVE_FLICKER_OBJECT, "[7.1.1.2]: remove flicker (object)."},
    {ACC_REMOVE_FLICKER_EMBED, "[7.1.1.3]: remove flicker (embed)."},
    {ACC_REMOVE_FLICKER_APPLET, "[7.1.1.4]: remove flicker (applet)."},
    {ACC_REMOVE_FLICKER_ANIMATED_GIF, "[7.1.1.5]: remove flicker (animated gif)."},
    {ACC_REMOVE_BLINK_MARQUEE, "[7.2.1.1]: remove blink/marquee."},
    {ACC_REMOVE_AUTO_REFRESH, "[7.4.1.1]: remove auto-refresh."},
    {ACC_REMOVE_AUTO_REDIRECT, "[7.5.1.1]: remove auto-redirect."},
    {ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_SCRIPT,
     "[8.1.1.1]: ensure programmatic objects are accessible (script)."},
    {ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_OBJECT,
     "[8.1.1.2]: ensure programmatic objects are accessible (object)."},
    {ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_APPLET,
     "[8.1.1.3]: ensure programmatic objects are accessible (applet)."},
    {ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_EMBED,
     "[8.1.1.4]: ensure programmatic objects are accessible (embed)."},
    {ACC_IMAGE_MAP_SERVER_SIDE_REQUIRES_CONVERSION,
     "[9.1.1.1]: image map (server-side) requires conversion."},
    {ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_DOWN,
     "[9.3.1.1]: <script> not keyboard accessible (onMouseDown)."},
    {ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_UP,
     "[9.3.1.2]: <script> not keyboard accessible (onMouseUp)."},
    {ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_CLICK,
     "[9.3.1.3]: <script> not keyboard accessible (onClick)."},
    {ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OVER,
     "[9.3.1.4]: <script> not keyboard accessible (onMouseOver)."},
    {ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OUT,
     "[9.3.1.5]: <script> not keyboard accessible (onMouseOut)."},
    {ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_MOVE,
     "[9.3.1.6]: <script> not keyboard accessible (onMouseMove)."},
    {ACC_NEW_WINDOWS_REQUIRE_WARNING_NEW, "[10.1.1.1]: new windows require warning (_new)."},
    {ACC_NEW_WINDOWS_REQUIRE_WARNING_BLANK, "[10.1.1.2]: new windows require warning (_blank)."},
    {ACC_FORM_CONTROL_REQUIRES_DEFAULT_TEXT, "[10.4.1.1]: form control requires default text."},
    {ACC_FORM_CONTROL_DEFAULT_TEXT_INVALID_NULL,
     "[10.4.1.2]: form control default text invalid (null)."},
    {ACC_FORM_CONTROL_DEFAULT_TEXT_INVALID_SPACES,
     "[10.4.1.3]: form control default text invalid (spaces)."},
    {ACC_REPLACE_DEPRECATED_HTML_APPLET, "[11.2.1.1]: replace deprecated html <applet>."},
    {ACC_REPLACE_DEPRECATED_HTML_BASEFONT, "[11.2.1.2]: replace deprecated html <basefont>."},
    {ACC_REPLACE_DEPRECATED_HTML_CENTER, "[11.2.1.3]: replace deprecated html <center>."},
    {ACC_REPLACE_DEPRECATED_HTML_DIR, "[11.2.1.4]: replace deprecated html <dir>."},
    {ACC_REPLACE_DEPRECATED_HTML_FONT, "[11.2.1.5]: replace deprecated html <font>."},
    {ACC_REPLACE_DEPRECATED_HTML_ISINDEX, "[11.2.1.6]: replace deprecated html <isindex>."},
    {ACC_REPLACE_DEPRECATED_HTML_MENU, "[11.2.1.7]: replace deprecated html <menu>."},
    {ACC_REPLACE_DEPRECATED_HTML_S, "[11.2.1.8]: replace deprecated html <s>."},
    {ACC_REPLACE_DEPRECATED_HTML_STRIKE, "[11.2.1.9]: replace deprecated html <strike>."},
    {ACC_REPLACE_DEPRECATED_HTML_U, "[11.2.1.10]: replace deprecated html <u>."},
    {ACC_FRAME_MISSING_TITLE, "[12.1.1.1]: <frame> missing title."},
    {ACC_FRAME_TITLE_INVALID_NULL, "[12.1.1.2]: <frame> title invalid (null)."},
    {ACC_FRAME_TITLE_INVALID_SPACES, "[12.1.1.3]: <frame> title invalid (spaces)."},
    {ACC_ASSOCIATE_LABELS_EXPLICITLY,
     "[12.4.1.1]: associate labels explicitly with form controls."},
    {ACC_ASSOCIATE_LABELS_EXPLICITLY_FOR,
     "[12.4.1.2]: associate labels explicitly with form controls (for)."},
    {ACC_ASSOCIATE_LABELS_EXPLICITLY_ID,
     "[12.4.1.3]: associate labels explicitly with form controls (id)."},
    {ACC_LINK_TEXT_NOT_MEANINGFUL, "[13.1.1.1]: link text not meaningful."},
    {ACC_LINK_TEXT_MISSING, "[13.1.1.2]: link text missing."},
    {ACC_LINK_TEXT_TOO_LONG, "[13.1.1.3]: link text too long."},
    {ACC_LINK_TEXT_NOT_MEANINGFUL_CLICK_HERE, "[13.1.1.4]: link text not meaningful (click here)."},
    {ACC_METADATA_MISSING, "[13.2.1.1]: Metadata missing."},
    {ACC_METADATA_MISSING_LINK, "[13.2.1.2]: Metadata missing (link element)."},
    {ACC_METADATA_MISSING_REDIRECT_AUTOREFRESH,
     "[13.2.1.3]: Metadata missing (redirect/auto-refresh)."},
    {ACC_SKIPOVER_ASCII_ART, "[13.10.1.1]: skip over ascii art."},
};

constexpr size_t MESSAGE_ROW_COUNT = std::size(messageTable);

// A linear search that works both at compile time, for the assertions below, and at run time
// through messageFormat. A code without a row gives nullptr, which emitAtNode and emitAtScanner
// take as a reason to report nothing.
constexpr const char* findFormat(int code) {
  for (const MessageFormatRow& row : messageTable)
    if (row.code == code) return row.format;
  return nullptr;
}

// Compares each row with the one before it, hence the start at 1. The test is >= rather than >, so
// two rows with the same code fail as well; findFormat would otherwise return the first of them
// and the second text could never be reached by its code.
constexpr bool rowsAscend() {
  for (size_t i = 1; i < MESSAGE_ROW_COUNT; ++i)
    if (messageTable[i - 1].code >= messageTable[i].code) return false;
  return true;
}

// A switch without default over the codes: adding a code without deciding
// about its text fails to compile (-Wswitch), and a missing text fails the
// assertion below.
constexpr bool isGeneralCode(MessageCode code) {
  // Falling through with return true for the whole list keeps the function a pure membership test.
  // A new enumerator belongs in this list and, with its text, in messageTable.
  switch (code) {
    case MSG_ENTITY_MISSING_SEMICOLON:
    case MSG_NCR_MISSING_SEMICOLON:
    case MSG_UNKNOWN_ENTITY:
    case MSG_UNESCAPED_AMPERSAND:
    case MSG_APOS_UNDEFINED:
    case MSG_MISSING_ENDTAG_FOR:
    case MSG_MISSING_ENDTAG_BEFORE:
    case MSG_DISCARDING_UNEXPECTED:
    case MSG_NESTED_EMPHASIS:
    case MSG_NON_MATCHING_ENDTAG:
    case MSG_TAG_NOT_ALLOWED_IN:
    case MSG_MISSING_STARTTAG:
    case MSG_UNEXPECTED_ENDTAG:
    case MSG_USING_BR_INPLACE_OF:
    case MSG_INSERTING_TAG:
    case MSG_MISSING_QUOTEMARK:
    case MSG_MISSING_TITLE_ELEMENT:
    case MSG_DUPLICATE_FRAMESET:
    case MSG_CANT_BE_NESTED:
    case MSG_OBSOLETE_ELEMENT:
    case MSG_PROPRIETARY_ELEMENT:
    case MSG_UNKNOWN_ELEMENT:
    case MSG_TRIM_EMPTY_ELEMENT:
    case MSG_COERCE_TO_ENDTAG:
    case MSG_ILLEGAL_NESTING:
    case MSG_NOFRAMES_CONTENT:
    case MSG_CONTENT_AFTER_BODY:
    case MSG_INCONSISTENT_VERSION:
    case MSG_MALFORMED_COMMENT:
    case MSG_BAD_COMMENT_CHARS:
    case MSG_BAD_XML_COMMENT:
    case MSG_BAD_CDATA_CONTENT:
    case MSG_INCONSISTENT_NAMESPACE:
    case MSG_DOCTYPE_AFTER_TAGS:
    case MSG_MALFORMED_DOCTYPE:
    case MSG_UNEXPECTED_END_OF_FILE:
    case MSG_DTYPE_NOT_UPPER_CASE:
    case MSG_TOO_MANY_ELEMENTS:
    case MSG_UNESCAPED_ELEMENT:
    case MSG_NESTED_QUOTATION:
    case MSG_ELEMENT_NOT_EMPTY:
    case MSG_ENCODING_IO_CONFLICT:
    case MSG_MISSING_DOCTYPE:
    case MSG_SPACE_PRECEDING_XMLDECL:
    case MSG_TOO_MANY_ELEMENTS_IN:
    case MSG_UNEXPECTED_ENDTAG_IN:
    case MSG_UNKNOWN_ATTRIBUTE:
    case MSG_INSERTING_ATTRIBUTE:
    case MSG_MISSING_ATTR_VALUE:
    case MSG_BAD_ATTRIBUTE_VALUE:
    case MSG_UNEXPECTED_GT:
    case MSG_PROPRIETARY_ATTRIBUTE:
    case MSG_PROPRIETARY_ATTR_VALUE:
    case MSG_REPEATED_ATTRIBUTE:
    case MSG_MISSING_IMAGEMAP:
    case MSG_XML_ATTRIBUTE_VALUE:
    case MSG_UNEXPECTED_QUOTEMARK:
    case MSG_MISSING_QUOTEMARK_END:
    case MSG_ID_NAME_MISMATCH:
    case MSG_BACKSLASH_IN_URI:
    case MSG_FIXED_BACKSLASH:
    case MSG_ILLEGAL_URI_REFERENCE:
    case MSG_ESCAPED_ILLEGAL_URI:
    case MSG_NEWLINE_IN_URI:
    case MSG_ANCHOR_NOT_UNIQUE:
    case MSG_JOINING_ATTRIBUTE:
    case MSG_UNEXPECTED_EQUALSIGN:
    case MSG_ATTR_VALUE_NOT_LCASE:
    case MSG_XML_ID_SYNTAX:
    case MSG_INVALID_ATTRIBUTE:
    case MSG_BAD_ATTRIBUTE_VALUE_REPLACED:
    case MSG_INVALID_XML_ID:
    case MSG_UNEXPECTED_END_OF_FILE_ATTR:
    case MSG_INVALID_SGML_CHARS:
    case MSG_INVALID_XML_CHARS:
    case MSG_INVALID_UTF8:
    case MSG_INVALID_UTF16:
    case MSG_ENCODING_MISMATCH:
    case MSG_INVALID_NCR:
    case MSG_REPLACING_ELEMENT:
    case MSG_REPLACING_UNEXPECTED:
    case MSG_COERCE_TO_ENDTAG_WARN:
    case MSG_MISSING_ATTRIBUTE:
    case MSG_AFTER_DOCUMENT_ELEMENT:
    case MSG_UNQUOTED_ATTR_VALUE:
    case MSG_UNESCAPED_LT:
      return true;
  }
  // Reached by a value that was cast from int and matches none of the cases; generalCodesComplete
  // relies on this false to reject a number in the range that has no enumerator listed above.
  return false;
}

// Walks the numbers rather than the rows, so a hole in the numbering is noticed. With three unused
// numbers and 86 used ones the range has to end at 89. Extending it by one code therefore needs a
// row, a case in isGeneralCode and a new count here and in the last assertion.
constexpr bool generalCodesComplete() {
  int general = 0;
  for (int code = 1; code <= MSG_GENERAL_LAST; ++code) {
    bool unused = code == 43 || code == 67 || code == 81;
    // One comparison covers both directions: a used code without a text fails, and so does an
    // unused number that has been given one. For 43, unused is true and findFormat has to return
    // nullptr; for 44, unused is false and a text has to exist.
    if (unused != (findFormat(code) == nullptr)) return false;
    if (!unused && !isGeneralCode(MessageCode(code))) return false;
    if (!unused) ++general;
  }
  return general == 86;
}

constexpr bool isAccessCode(AccessMessageCode code) {
  switch (code) {
    case ACC_IMG_MISSING_ALT:
    case ACC_IMG_ALT_SUSPICIOUS_FILENAME:
    case ACC_IMG_ALT_SUSPICIOUS_FILE_SIZE:
    case ACC_IMG_ALT_SUSPICIOUS_PLACEHOLDER:
    case ACC_IMG_ALT_SUSPICIOUS_TOO_LONG:
    case ACC_IMG_MISSING_LONGDESC_DLINK:
    case ACC_IMG_MISSING_DLINK:
    case ACC_IMG_MISSING_LONGDESC:
    case ACC_IMG_BUTTON_MISSING_ALT:
    case ACC_APPLET_MISSING_ALT:
    case ACC_OBJECT_MISSING_ALT:
    case ACC_AUDIO_MISSING_TEXT_WAV:
    case ACC_AUDIO_MISSING_TEXT_AU:
    case ACC_AUDIO_MISSING_TEXT_AIFF:
    case ACC_AUDIO_MISSING_TEXT_SND:
    case ACC_AUDIO_MISSING_TEXT_RA:
    case ACC_AUDIO_MISSING_TEXT_RM:
    case ACC_FRAME_MISSING_LONGDESC:
    case ACC_AREA_MISSING_ALT:
    case ACC_SCRIPT_MISSING_NOSCRIPT:
    case ACC_ASCII_REQUIRES_DESCRIPTION:
    case ACC_IMG_MAP_SERVER_REQUIRES_TEXT_LINKS:
    case ACC_MULTIMEDIA_REQUIRES_TEXT:
    case ACC_IMG_MAP_CLIENT_MISSING_TEXT_LINKS:
    case ACC_INFORMATION_NOT_CONVEYED_IMAGE:
    case ACC_INFORMATION_NOT_CONVEYED_APPLET:
    case ACC_INFORMATION_NOT_CONVEYED_OBJECT:
    case ACC_INFORMATION_NOT_CONVEYED_SCRIPT:
    case ACC_INFORMATION_NOT_CONVEYED_INPUT:
    case ACC_COLOR_CONTRAST_TEXT:
    case ACC_COLOR_CONTRAST_LINK:
    case ACC_COLOR_CONTRAST_ACTIVE_LINK:
    case ACC_COLOR_CONTRAST_VISITED_LINK:
    case ACC_DOCTYPE_MISSING:
    case ACC_STYLE_SHEET_CONTROL_PRESENTATION:
    case ACC_HEADERS_IMPROPERLY_NESTED:
    case ACC_POTENTIAL_HEADER_BOLD:
    case ACC_POTENTIAL_HEADER_ITALICS:
    case ACC_POTENTIAL_HEADER_UNDERLINE:
    case ACC_HEADER_USED_FORMAT_TEXT:
    case ACC_LIST_USAGE_INVALID_UL:
    case ACC_LIST_USAGE_INVALID_OL:
    case ACC_LIST_USAGE_INVALID_LI:
    case ACC_INDICATE_CHANGES_IN_LANGUAGE:
    case ACC_LANGUAGE_NOT_IDENTIFIED:
    case ACC_LANGUAGE_INVALID:
    case ACC_DATA_TABLE_MISSING_HEADERS:
    case ACC_DATA_TABLE_MISSING_HEADERS_COLUMN:
    case ACC_DATA_TABLE_MISSING_HEADERS_ROW:
    case ACC_DATA_TABLE_REQUIRE_MARKUP_COLUMN_HEADERS:
    case ACC_DATA_TABLE_REQUIRE_MARKUP_ROW_HEADERS:
    case ACC_LAYOUT_TABLES_LINEARIZE_PROPERLY:
    case ACC_LAYOUT_TABLE_INVALID_MARKUP:
    case ACC_TABLE_MISSING_SUMMARY:
    case ACC_TABLE_SUMMARY_INVALID_NULL:
    case ACC_TABLE_SUMMARY_INVALID_SPACES:
    case ACC_TABLE_SUMMARY_INVALID_PLACEHOLDER:
    case ACC_TABLE_MISSING_CAPTION:
    case ACC_TABLE_MAY_REQUIRE_HEADER_ABBR:
    case ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_NULL:
    case ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_SPACES:
    case ACC_STYLESHEETS_REQUIRE_TESTING_LINK:
    case ACC_STYLESHEETS_REQUIRE_TESTING_STYLE_ELEMENT:
    case ACC_STYLESHEETS_REQUIRE_TESTING_STYLE_ATTR:
    case ACC_FRAME_SRC_INVALID:
    case ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_APPLET:
    case ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_SCRIPT:
    case ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_OBJECT:
    case ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_SCRIPT:
    case ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_OBJECT:
    case ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_EMBED:
    case ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_APPLET:
    case ACC_FRAMESET_MISSING_NOFRAMES:
    case ACC_NOFRAMES_INVALID_NO_VALUE:
    case ACC_NOFRAMES_INVALID_CONTENT:
    case ACC_NOFRAMES_INVALID_LINK:
    case ACC_REMOVE_FLICKER_SCRIPT:
    case ACC_REMOVE_FLICKER_OBJECT:
    case ACC_REMOVE_FLICKER_EMBED:
    case ACC_REMOVE_FLICKER_APPLET:
    case ACC_REMOVE_FLICKER_ANIMATED_GIF:
    case ACC_REMOVE_BLINK_MARQUEE:
    case ACC_REMOVE_AUTO_REFRESH:
    case ACC_REMOVE_AUTO_REDIRECT:
    case ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_SCRIPT:
    case ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_OBJECT:
    case ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_APPLET:
    case ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_EMBED:
    case ACC_IMAGE_MAP_SERVER_SIDE_REQUIRES_CONVERSION:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_DOWN:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_UP:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_CLICK:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OVER:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OUT:
    case ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_MOVE:
    case ACC_NEW_WINDOWS_REQUIRE_WARNING_NEW:
    case ACC_NEW_WINDOWS_REQUIRE_WARNING_BLANK:
    case ACC_FORM_CONTROL_REQUIRES_DEFAULT_TEXT:
    case ACC_FORM_CONTROL_DEFAULT_TEXT_INVALID_NULL:
    case ACC_FORM_CONTROL_DEFAULT_TEXT_INVALID_SPACES:
    case ACC_REPLACE_DEPRECATED_HTML_APPLET:
    case ACC_REPLACE_DEPRECATED_HTML_BASEFONT:
    case ACC_REPLACE_DEPRECATED_HTML_CENTER:
    case ACC_REPLACE_DEPRECATED_HTML_DIR:
    case ACC_REPLACE_DEPRECATED_HTML_FONT:
    case ACC_REPLACE_DEPRECATED_HTML_ISINDEX:
    case ACC_REPLACE_DEPRECATED_HTML_MENU:
    case ACC_REPLACE_DEPRECATED_HTML_S:
    case ACC_REPLACE_DEPRECATED_HTML_STRIKE:
    case ACC_REPLACE_DEPRECATED_HTML_U:
    case ACC_FRAME_MISSING_TITLE:
    case ACC_FRAME_TITLE_INVALID_NULL:
    case ACC_FRAME_TITLE_INVALID_SPACES:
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
      return true;
  }
  return false;
}

// Counts the table rows whose code lies in the accessibility range and checks that each is a
// listed enumerator. The count goes by rows, so numbers in the range that have no row don't
// disturb it.
constexpr int accessRowCount() {
  int n = 0;
  for (const MessageFormatRow& row : messageTable)
    if (row.code >= ACC_FIRST && row.code <= ACC_LAST) {
      // No real count can be negative, so -1 makes the comparison with 124 below fail at compile
      // time.
      if (!isAccessCode(AccessMessageCode(row.code))) return -1;
      ++n;
    }
  return n;
}

// These four checks build on one another. Strict order rules out duplicates, the next two fix how
// many rows each range holds, and the last compares the sum, 86 + 124 = 210, with the size of the
// table. A row with a code between the ranges, below 1 or above the last accessibility code would
// raise the size without raising either count.
static_assert(rowsAscend(), "one row per code, in ascending order");
static_assert(generalCodesComplete(), "every general code 1 to 89 but 43, 67, 81 has a text");
static_assert(accessRowCount() == 124, "accessibility texts 1001 to 1131");
static_assert(MESSAGE_ROW_COUNT == 86 + 124, "no rows outside the two ranges");

// Pairs a level with the label that emitV writes in front of the text. The level is stored so that
// levelIdsMatch can check it against the row's position; emitV itself doesn't search for it.
struct LevelRow {
  ReportLevel level;
  const char* label;
};

// Indexed directly by the level's value, so rows have to stand in the order of the ReportLevel
// enumerators. Each label includes the colon and space that separate it from the message.
constexpr LevelRow levelTable[] = {
    {LEVEL_INFO, "Info: "},     {LEVEL_WARNING, "Warning: "}, {LEVEL_CONFIG, "Config: "},
    {LEVEL_ACCESS, "Access: "}, {LEVEL_ERROR, "Error: "},     {LEVEL_DOCUMENT, "Document: "},
    {LEVEL_PANIC, "panic: "},
};
// Fixes the size first, so that levelIdsMatch, which runs up to and including LEVEL_PANIC, stays
// inside the table. It also makes a level added before LEVEL_PANIC without a label fail to
// compile.
static_assert(std::size(levelTable) == LEVEL_PANIC + 1);
// Checks that row i describes level i. Without it, swapped rows would still compile and warnings
// could come out labelled as errors.
constexpr bool levelIdsMatch() {
  for (int i = 0; i <= LEVEL_PANIC; ++i)
    if (levelTable[i].level != i) return false;
  return true;
}
static_assert(levelIdsMatch());

constexpr size_t MESSAGE_TEXT_SIZE = 2048;  // at most 2047 characters
// Holds the position part of a line. The longest case is "line %d column %d - " with two ten-digit
// numbers, 16 + 20 = 36 characters, so it fits. The file name of the other style has no such limit
// and is therefore written separately.
constexpr size_t PREFIX_SIZE = 64;          // at most 63 characters
// Room for 63 characters and the terminator. A start tag description adds two angle brackets, so a
// tag name of up to 61 characters fits in full.
constexpr size_t SHORT_DESC_SIZE = 64;      // attribute messages
constexpr size_t LONG_DESC_SIZE = 256;      // all other node descriptions

// Chooses where messages go: the document's own sink if one is set, otherwise standard error. It
// reads doc without a check, so callers have to rule out a null document first, as emitV and
// printPlain do.
CharWriter* sinkOf(Document* doc) {
  return doc->messageSink ? doc->messageSink : standardErrorWriter();
}

// Text is UTF-8 (node names and attribute values come from the document).
// A Unicode sink gets the characters it encodes; any other sink gets the
// bytes as they are, so that byte-oriented sinks pass them through.
void writeText(CharWriter* sink, const char* text) {
  // The encoding number is checked before it is used as an index into encodingTable. A sink with a
  // number that isn't a valid encoding is treated as byte-oriented and gets the bytes unchanged.
  const EncodingFamily family =
      isEncodingId(sink->encoding) ? encodingTable[sink->encoding].family : FAMILY_BYTES;
  const bool unicodeSink = family == FAMILY_UTF8 || family == FAMILY_UTF16;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    // Collects a stretch of printable ASCII so that it can be written in one call. The unsigned
    // subtraction tests both ends at once: bytes 32 to 126 give 0 to 94 and pass, 127 gives 95 and
    // stops, and smaller bytes such as a newline or the terminating 0 wrap round to a huge value
    // and stop too.
    const unsigned char* run = p;
    while (*p - 32u < 95u) ++p;
    if (p > run)
      writePrintableAscii(sink, reinterpret_cast<const char*>(run), static_cast<size_t>(p - run));
    // The run may have ended at the terminator. Without this check the 0 would be written as a
    // character and ++p would step past the end of the string.
    if (!*p) break;
    // What remains is one control character, the byte 127 or a byte from 0x80 up. Control
    // characters such as the newline take this path too and are passed on one at a time.
    uint32_t c = *p;
    // The value returned is added to p before the common ++p, so it has to be the number of bytes
    // that follow the first one. For the two bytes C3 A9 that is 1: c becomes E9, p moves to A9
    // and ++p then steps past it. Adding the full length here would swallow the next character.
    if (unicodeSink && c >= 0x80) p += decodeUtf8Char(p, &c);
    writeChar(c, sink);
    ++p;
  }
}

// The catalogue code whose text is format, or 0 for texts from elsewhere.
int codeOfFormat(const char* format) {
  // Compares addresses, not characters, and returns the first row that matches. This works because
  // messageFormat hands out the table's own pointers and the reporters pass them through
  // unchanged; a copy of a text in another buffer would not be recognised.
  for (const MessageFormatRow& row : messageTable)
    if (row.format == format) return row.code;
  return 0;
}

// Hands one message to the document's hook without its final newlines.
void passToHook(Document* doc, int code, int level, int line, int column, char* text) {
  // Works in place on the caller's buffer: the terminator moves forward over the trailing newlines
  // for the length of the call. For "abc\n\n" the length is 5, end stops at 3 and the hook sees
  // "abc". An empty text, or one made up of newlines alone, reaches the hook as an empty string.
  size_t length = std::strlen(text);
  size_t end = length;
  while (end > 0 && text[end - 1] == '\n') --end;
  // The overwritten character is put back after the call, because emitV and printPlain go on to
  // write the same buffer to the sink, newlines included. If there was no trailing newline, it is
  // the terminator itself and nothing changes.
  char kept = text[end];
  text[end] = '\0';
  // The text lies in a local buffer of the calling function, so a hook that wants to keep it
  // beyond this call has to copy it.
  doc->messageHook(doc->messageHookContext, code, level, line, column, text);
  text[end] = kept;
}

// Counts the message and, when it is to be shown, writes the whole line.
void emitV(Document* doc, ReportLevel level, int line, int column, const char* format,
           va_list args) {
  // The common end point of the reporters, so a null document or format is dropped here before
  // anything is counted. The position helpers accept a null document as well, which lets
  // reportPlain, reportAtScanner and reportAtNode pass theirs on unchecked.
  if (!doc || !format) return;
  int showErrors = optionGetInt(doc, OPT_SHOW_ERRORS);
  // Decided before the switch raises errorTotal, so the message that reaches the limit still
  // appears. With show-errors at 6, the sixth error sees a total of 5 and is shown, and the
  // seventh sees 6 and is not. The limit holds for the other levels too: once it is reached,
  // warnings and notes disappear as well. A value of 0 hides even the first message.
  bool shown = doc->errorTotal < static_cast<uint32_t>(showErrors);
  switch (level) {
    case LEVEL_INFO:
      break;
    case LEVEL_WARNING:
      ++doc->warningTotal;
      // Warnings have to pass both tests. The option is read after counting, so warningTotal is
      // the same whether warnings are displayed or switched off.
      shown = shown && optionGetBool(doc, OPT_SHOW_WARNINGS);
      break;
    case LEVEL_CONFIG:
      ++doc->configMessageCount;
      break;
    case LEVEL_ACCESS:
      ++doc->accessMessageCount;
      break;
    case LEVEL_ERROR:
      ++doc->errorTotal;
      break;
    // These levels change no total, as is the case with LEVEL_INFO, but they still depend on the
    // limit worked out above.
    case LEVEL_DOCUMENT:
    case LEVEL_PANIC:
      break;
  }
  // Without a hook nobody would see the text, so formatting is skipped. With a hook, execution
  // goes on even for a hidden message, because the hook receives messages regardless of the
  // display options.
  if (!shown && !doc->messageHook) {
    if (level == LEVEL_WARNING || level == LEVEL_ERROR) ++doc->hiddenMessageCount;
    return;
  }

  // The text is formatted once and then used for both the hook and the sink. A second pass over
  // args would not be possible, since a va_list is used up once its arguments have been read.
  char text[MESSAGE_TEXT_SIZE];
  strFormatV(text, sizeof text, format, args);
  if (doc->messageHook) passToHook(doc, codeOfFormat(format), level, line, column, text);
  // The second place where hidden messages are counted, for the case in which a hook kept the
  // early return from being taken. A message goes through one of the two places, so it is counted
  // once. Only hidden warnings and errors enter this count.
  if (!shown) {
    if (level == LEVEL_WARNING || level == LEVEL_ERROR) ++doc->hiddenMessageCount;
    return;
  }

  CharWriter* sink = sinkOf(doc);
  if (line > 0 && column > 0) {
    char prefix[PREFIX_SIZE];
    const char* file = optionGetString(doc, OPT_GNU_EMACS_FILE);
    // The Emacs form needs a file name. If the option is on but the name is null or empty, the
    // ordinary wording is used instead.
    if (optionGetBool(doc, OPT_GNU_EMACS) && file && *file) {
      // An editor finds the place only from the whole file:line:column, so
      // a long path is written in full rather than cut.
      writeText(sink, file);
      strFormat(prefix, sizeof prefix, ":%d:%d: ", line, column);
    } else {
      strFormat(prefix, sizeof prefix, "line %d column %d - ", line, column);
    }
    writeText(sink, prefix);
  }
  // The range is checked before the level is used as an index, so a number outside the enumeration
  // yields a line without a label rather than a read beyond levelTable.
  if (level >= LEVEL_INFO && level <= LEVEL_PANIC) writeText(sink, levelTable[level].label);
  writeText(sink, text);
  writeChar('\n', sink);
}

// Gives 0 and 0 when there is no document or no scanner yet, which emitV understands as "no
// position". That lets messages be reported before parsing has begun.
void scannerPosition(const Document* doc, int* line, int* column) {
  *line = doc && doc->scanner ? doc->scanner->line : 0;
  *column = doc && doc->scanner ? doc->scanner->column : 0;
}

// Prefers the place stored in the node, since the scanner has usually moved on by the time a
// problem with an element is noticed. A null node falls back to the scanner.
void nodePosition(const Document* doc, const DocNode* node, int* line, int* column) {
  if (node) {
    *line = node->line;
    *column = node->column;
  } else {
    scannerPosition(doc, line, column);
  }
}

// Reports a catalogue message at a node (the Scanner's position when none).
void emitAtNode(Document* doc, ReportLevel level, const DocNode* node, int code, ...) {
  // The text is looked up first, so an unknown code ends here without being counted. The arguments
  // after code have to match the placeholders of that row in number and order. They are passed as
  // char pointers, because the texts use %s throughout, even for numbers, which
  // reportCharacterProblem formats beforehand.
  const char* format = messageFormat(code);
  if (!doc || !format) return;
  int line, column;
  nodePosition(doc, node, &line, &column);
  va_list args;
  va_start(args, code);
  emitV(doc, level, line, column, format, args);
  va_end(args);
}

// The counterpart of emitAtNode for problems in the character stream, where no node exists yet:
// encodings, characters, entities and a file that ends inside a tag. The same rule applies to the
// arguments.
void emitAtScanner(Document* doc, ReportLevel level, int code, ...) {
  const char* format = messageFormat(code);
  if (!doc || !format) return;
  int line, column;
  scannerPosition(doc, &line, &column);
  va_list args;
  va_start(args, code);
  emitV(doc, level, line, column, format, args);
  va_end(args);
}

// Turns a null node or a node without a name into an empty string, so the result can be handed to
// %s without a further check.
const char* nameOf(const DocNode* node) {
  return node && node->tagName ? node->tagName : "";
}

// Picks the node whose position is reported, with preference for the first. If both are null the
// result is null, and nodePosition then uses the scanner.
const DocNode* eitherNode(const DocNode* first, const DocNode* second) {
  return first ? first : second;
}

// Descriptions for the tag and element reporters.
struct LongDesc {
  // The buffer lives inside the object, so each description in a message has its own. The
  // reporters write LongDesc(node).text directly as an argument: the temporary lasts until the
  // whole call has finished, so the text is valid while emitAtNode formats it. Keeping the pointer
  // in a variable beyond that statement would leave it dangling.
  char text[LONG_DESC_SIZE];
  explicit LongDesc(const DocNode* node) { describeNode(node, text, sizeof text); }
};

}  // namespace

// Returns the pointer from the table itself, or nullptr for an unused code. Callers that pass this
// pointer on to a reporter let the hook receive the message's code; a text of their own arrives
// with code 0.
const char* messageFormat(int code) {
  return findFormat(code);
}

// For messages that belong to no place in the input: the position 0, 0 makes emitV leave out the
// prefix. Label, counting and limits apply as usual.
void reportPlain(Document* doc, ReportLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  emitV(doc, level, 0, 0, format, args);
  va_end(args);
}

// Takes a free text rather than a code and places it where the scanner currently stands. If doc is
// null, the position becomes 0, 0 and emitV drops the message.
void reportAtScanner(Document* doc, ReportLevel level, const char* format, ...) {
  int line, column;
  scannerPosition(doc, &line, &column);
  va_list args;
  va_start(args, format);
  emitV(doc, level, line, column, format, args);
  va_end(args);
}

// As reportAtScanner, but placed at the node when there is one. The free text is passed on as it
// is, so its placeholders have to agree with the caller's arguments.
void reportAtNode(Document* doc, ReportLevel level, const DocNode* node, const char* format, ...) {
  int line, column;
  nodePosition(doc, node, &line, &column);
  va_list args;
  va_start(args, format);
  emitV(doc, level, line, column, format, args);
  va_end(args);
}

// Bypasses emitV for output that is not a diagnostic: nothing is counted, the limits on errors and
// warnings don't apply, and neither a label nor a final newline is added. The caller supplies its
// own line ends and may build a line from several calls.
void printPlain(Document* doc, const char* format, ...) {
  if (!doc || !format) return;
  const bool quiet = optionGetBool(doc, OPT_QUIET);
  // Quiet silences the stream but not the hook, so the early return is taken only when there is no
  // hook. With a hook, the text is formatted and delivered, and the second test of quiet below
  // then skips the stream.
  if (quiet && !doc->messageHook) return;
  char text[MESSAGE_TEXT_SIZE];
  va_list args;
  va_start(args, format);
  strFormatV(text, sizeof text, format, args);
  va_end(args);
  if (doc->messageHook) passToHook(doc, codeOfFormat(format), LEVEL_DOCUMENT, 0, 0, text);
  if (quiet) return;
  // A line may be written in parts; each part reaches the stream now, in
  // order with what the caller writes to it next.
  writeText(sinkOf(doc), text);
  passOnPendingBytes(sinkOf(doc));
}

// Builds the wording by which a message refers to a node, such as <p> for a start tag named p and
// </p> for its end tag. The size includes the terminator.
void describeNode(const DocNode* node, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  // Emptied first, so that each path leaves a proper string behind, including a null node and a
  // kind that has neither its own wording nor a name. The reporters pass the buffer on without
  // looking at it.
  buffer[0] = '\0';
  if (!node) return;
  switch (node->kind) {
    case NODE_START:
    case NODE_STARTEND:
      strFormat(buffer, size, "<%s>", nameOf(node));
      return;
    case NODE_END:
      strFormat(buffer, size, "</%s>", nameOf(node));
      return;
    case NODE_DOCTYPE:
      strCopyBounded(buffer, "<!DOCTYPE>", size);
      return;
    case NODE_TEXT:
      strCopyBounded(buffer, "plain text", size);
      return;
    case NODE_XMLDECL:
      strCopyBounded(buffer, "XML declaration", size);
      return;
    // Other kinds are described by their name without brackets, if they have one; otherwise the
    // buffer stays empty.
    default:
      if (node->tagName) strCopyBounded(buffer, node->tagName, size);
      return;
  }
}

// The caller chooses the level, and with it the consequences: LEVEL_ERROR counts towards the
// show-errors limit, whereas LEVEL_CONFIG, for instance, only raises the configuration count. A
// null path is shown as an empty name.
void reportCantOpen(Document* doc, const char* path, ReportLevel level) {
  reportPlain(doc, level, "Can't open \"%s\"\n", path ? path : "");
}

// Fixed at error level, so a failed write raises errorTotal. A null path or reason is replaced by
// an empty string before it reaches %s.
void reportCantWrite(Document* doc, const char* path, const char* reason) {
  reportPlain(doc, LEVEL_ERROR, "Can't write \"%s\": %s\n", path ? path : "", reason ? reason : "");
}

// Reported at configuration level, so an unknown option raises configMessageCount and leaves the
// error and warning totals alone.
void reportNoSuchOption(Document* doc, const char* name) {
  reportPlain(doc, LEVEL_CONFIG, "unknown option: %s", name ? name : "");
}

void reportBadOptionValue(Document* doc, const char* name) {
  reportPlain(doc, LEVEL_CONFIG, "missing or malformed argument for option: %s", name ? name : "");
}

// Other codes are ignored, because the two names passed below fit the text of this one message.
void reportEncodingMismatch(Document* doc, MessageCode code, EncodingId detectedEncoding) {
  if (!doc || code != MSG_ENCODING_MISMATCH) return;
  // An open reader knows the encoding really in use, so it takes precedence. The configured input
  // encoding is the fallback when no reader is active.
  EncodingId specified = doc->activeReader ? readerEncoding(doc->activeReader)
                                           : encodingOption(doc, OPT_INPUT_ENCODING);
  const char* specifiedName = encodingCharsetName(specified);
  const char* detectedName = encodingCharsetName(detectedEncoding);
  // Recorded before the message goes out and independently of the display options, so the finding
  // remains even if the warning is hidden.
  doc->charFindings |= CHAR_ENCODING_MISMATCH;
  emitAtScanner(doc, LEVEL_WARNING, code, specifiedName ? specifiedName : "unknown",
                detectedName ? detectedName : "unknown");
}

// Translates the code into a flag for charFindings and a number format, then reports the warning.
// A code outside these five returns from the switch before the document is changed.
void reportCharacterProblem(Document* doc, MessageCode code, uint32_t value, bool discarded) {
  if (!doc) return;
  uint32_t bit = 0;
  bool hex = false;
  switch (code) {
    case MSG_INVALID_SGML_CHARS:
      bit = CHAR_INVALID_SGML_CHARS;
      break;
    case MSG_INVALID_XML_CHARS:
      bit = CHAR_INVALID_XML_CHARS;
      break;
    case MSG_INVALID_UTF8:
      bit = CHAR_INVALID_UTF8;
      hex = true;
      break;
    case MSG_INVALID_UTF16:
      bit = CHAR_INVALID_UTF16;
      hex = true;
      break;
    case MSG_INVALID_NCR:
      bit = CHAR_INVALID_NCR;
      break;
    default:
      return;
  }
  char number[32];
  // Problems in UTF-8 and UTF-16 show the value in hexadecimal with at least four digits, the
  // others in decimal: 233 appears as U+00E9 in the first case and as 233 in the second. The
  // number becomes text here because the catalogue expects %s.
  if (hex)
    strFormat(number, sizeof number, "U+%04X", static_cast<unsigned>(value));
  else
    strFormat(number, sizeof number, "%u", static_cast<unsigned>(value));
  doc->charFindings |= bit;
  // The action comes first and the number second, as in "replacing invalid character code 130".
  emitAtScanner(doc, LEVEL_WARNING, code, discarded ? "discarding" : "replacing", number);
}

// The cases are split by whether the text has a placeholder. The first group quotes the entity,
// with the word NULL standing in for a missing one; the second has nothing to fill in, so
// entityText is ignored there.
void reportEntityProblem(Document* doc, MessageCode code, const char* entityText) {
  switch (code) {
    case MSG_ENTITY_MISSING_SEMICOLON:
    case MSG_NCR_MISSING_SEMICOLON:
    case MSG_UNKNOWN_ENTITY:
      emitAtScanner(doc, LEVEL_WARNING, code, entityText ? entityText : "NULL");
      return;
    case MSG_UNESCAPED_AMPERSAND:
    case MSG_APOS_UNDEFINED:
    case MSG_UNESCAPED_LT:
      emitAtScanner(doc, LEVEL_WARNING, code);
      return;
    default:
      return;
  }
}

// Prepares the element's description, the attribute's name and its value once, then groups the
// codes by which of them their text shows and in what order. A new code has to join the group that
// matches its placeholders. A null attr is allowed: name and value then both read NULL.
void reportAttributeProblem(Document* doc, DocNode* element, const NodeAttr* attr,
                            MessageCode code) {
  if (!doc) return;
  char node[SHORT_DESC_SIZE];
  describeNode(element, node, sizeof node);
  const char* name = attr && attr->attrName ? attr->attrName : "NULL";
  const char* value = attr && attr->value ? attr->value : "NULL";
  ReportLevel level = LEVEL_WARNING;
  switch (code) {
    case MSG_UNKNOWN_ATTRIBUTE:
    case MSG_INSERTING_ATTRIBUTE:
    case MSG_MISSING_ATTR_VALUE:
    case MSG_PROPRIETARY_ATTRIBUTE:
    case MSG_XML_ATTRIBUTE_VALUE:
    case MSG_JOINING_ATTRIBUTE:
    case MSG_UNQUOTED_ATTR_VALUE:
      emitAtNode(doc, level, element, code, node, name);
      return;
    case MSG_BAD_ATTRIBUTE_VALUE:
    case MSG_INVALID_ATTRIBUTE:
    case MSG_BAD_ATTRIBUTE_VALUE_REPLACED:
      emitAtNode(doc, level, element, code, node, name, value);
      return;
    // Here the second placeholder stands for the value, not the name. For a repeated anchor "top"
    // the line ends in: anchor "top" already defined.
    case MSG_PROPRIETARY_ATTR_VALUE:
    case MSG_ANCHOR_NOT_UNIQUE:
    case MSG_ATTR_VALUE_NOT_LCASE:
    case MSG_XML_ID_SYNTAX:
      emitAtNode(doc, level, element, code, node, value);
      return;
    // The value precedes the name, the reverse of the three-part group above, because the text
    // reads: dropping value "x" for repeated attribute "y".
    case MSG_REPEATED_ATTRIBUTE:
      emitAtNode(doc, level, element, code, node, value, name);
      return;
    case MSG_MISSING_IMAGEMAP:
      // Besides the warning, this leaves a mark in accessFindings, whether or not the message is
      // shown.
      doc->accessFindings |= ACCESS_SERVER_IMAGE_MAP;
      emitAtNode(doc, level, element, code, node);
      return;
    case MSG_UNEXPECTED_GT:
    case MSG_UNEXPECTED_QUOTEMARK:
    case MSG_MISSING_QUOTEMARK_END:
    case MSG_ID_NAME_MISMATCH:
    case MSG_BACKSLASH_IN_URI:
    case MSG_FIXED_BACKSLASH:
    case MSG_ILLEGAL_URI_REFERENCE:
    case MSG_ESCAPED_ILLEGAL_URI:
    case MSG_NEWLINE_IN_URI:
    case MSG_UNEXPECTED_EQUALSIGN:
    case MSG_INVALID_XML_ID:
      emitAtNode(doc, level, element, code, node);
      return;
    case MSG_UNEXPECTED_END_OF_FILE_ATTR:
      // Reported where the reader stopped, not where the tag began.
      if (doc->scanner && doc->activeReader) {
        // Moves the scanner's own position, which emitAtScanner reads next, and doesn't set it
        // back afterwards. If either the scanner or the reader is missing, the position stays as
        // it was.
        doc->scanner->line = readerLine(doc->activeReader);
        doc->scanner->column = readerColumn(doc->activeReader);
      }
      emitAtScanner(doc, level, code, node);
      return;
    default:
      return;
  }
}

// Takes the attribute's name as a string because there is no NodeAttr to read it from. The
// position is that of the element, or of the scanner if element is null.
void reportAbsentAttribute(Document* doc, DocNode* element, const char* attrName) {
  char node[SHORT_DESC_SIZE];
  describeNode(element, node, sizeof node);
  emitAtNode(doc, LEVEL_WARNING, element, MSG_MISSING_ATTRIBUTE, node,
             attrName ? attrName : "NULL");
}

// The position is taken from a if present, otherwise from b, even where the text describes b
// alone, as for nested emphasis.
void reportElementNote(Document* doc, DocNode* a, DocNode* b, MessageCode code) {
  const DocNode* at = eitherNode(a, b);
  switch (code) {
    case MSG_NESTED_EMPHASIS:
      emitAtNode(doc, LEVEL_WARNING, at, code, LongDesc(b).text);
      return;
    // The old element comes first and its replacement second: with a as <dir> and b as <ul> the
    // text is "replacing obsolete element <dir> by <ul>".
    case MSG_OBSOLETE_ELEMENT:
      emitAtNode(doc, LEVEL_WARNING, at, code, LongDesc(a).text, LongDesc(b).text);
      return;
    case MSG_NESTED_QUOTATION:
      emitAtNode(doc, LEVEL_WARNING, at, code);
      return;
    // The same name fills both placeholders, and the text adds the brackets: for b named p it
    // reads "<p> is probably intended as </p>".
    case MSG_COERCE_TO_ENDTAG_WARN:
      emitAtNode(doc, LEVEL_WARNING, at, code, nameOf(b), nameOf(b));
      return;
    default:
      return;
  }
}

// When an empty element is trimmed only a matters and b is ignored. When an element is replaced, a
// is the old one and b the new one, and b also supplies the position if a is null.
void reportReplacement(Document* doc, DocNode* a, DocNode* b, MessageCode code) {
  switch (code) {
    case MSG_TRIM_EMPTY_ELEMENT:
      emitAtNode(doc, LEVEL_WARNING, a, code, LongDesc(a).text);
      return;
    case MSG_REPLACING_ELEMENT:
      emitAtNode(doc, LEVEL_WARNING, eitherNode(a, b), code, LongDesc(a).text, LongDesc(b).text);
      return;
    default:
      return;
  }
}

// Maps each code to the arguments its text needs. As a rule element is the surrounding or earlier
// element and node the one just met. The cases differ in three ways: which of the two gives the
// position, which is named, and whether a bare name or a full description is passed.
void reportTagWarning(Document* doc, DocNode* element, DocNode* node, MessageCode code) {
  // Needed here because formFindings is read below, before emitAtNode would make its own check of
  // the document.
  if (!doc) return;
  const DocNode* either = eitherNode(element, node);
  const ReportLevel warning = LEVEL_WARNING;
  switch (code) {
    case MSG_MISSING_ENDTAG_FOR:
      emitAtNode(doc, warning, either, code, nameOf(element));
      return;
    case MSG_MISSING_ENDTAG_BEFORE:
      emitAtNode(doc, warning, either, code, nameOf(element), LongDesc(node).text);
      return;
    // Raising the level has a further effect: the message then counts in errorTotal and so uses up
    // the show-errors limit.
    case MSG_DISCARDING_UNEXPECTED:
      // Misnested forms make a stray tag an error rather than a warning.
      emitAtNode(doc, doc->formFindings ? LEVEL_ERROR : warning, node, code, LongDesc(node).text);
      return;
    case MSG_NON_MATCHING_ENDTAG:
    case MSG_COERCE_TO_ENDTAG:
      emitAtNode(doc, warning, either, code, nameOf(node), nameOf(node));
      return;
    // The description of node comes first and the bare name of element second, since the text puts
    // brackets round the latter: "<li> isn't allowed in <p> elements".
    case MSG_TAG_NOT_ALLOWED_IN:
      emitAtNode(doc, warning, either, code, LongDesc(node).text, nameOf(element));
      return;
    // These texts either contain the brackets themselves, as in "missing <%s>", or want none, as
    // in "too many %s elements", so the bare name is passed.
    case MSG_MISSING_STARTTAG:
    case MSG_UNEXPECTED_ENDTAG:
    case MSG_INSERTING_TAG:
    case MSG_TOO_MANY_ELEMENTS:
      emitAtNode(doc, warning, node, code, nameOf(node));
      return;
    // These texts have no brackets of their own, so the full description is passed. A text node,
    // for example, appears as "plain text" rather than as an empty name.
    case MSG_USING_BR_INPLACE_OF:
    case MSG_CANT_BE_NESTED:
    case MSG_PROPRIETARY_ELEMENT:
    case MSG_NOFRAMES_CONTENT:
    case MSG_UNESCAPED_ELEMENT:
    case MSG_AFTER_DOCUMENT_ELEMENT:
      emitAtNode(doc, warning, node, code, LongDesc(node).text);
      return;
    // These messages concern element: it supplies both the position and the description, and node
    // is ignored.
    case MSG_TRIM_EMPTY_ELEMENT:
    case MSG_ILLEGAL_NESTING:
    case MSG_UNEXPECTED_END_OF_FILE:
    case MSG_ELEMENT_NOT_EMPTY:
      emitAtNode(doc, warning, element, code, LongDesc(element).text);
      return;
    case MSG_MISSING_TITLE_ELEMENT:
    case MSG_CONTENT_AFTER_BODY:
    case MSG_INCONSISTENT_VERSION:
    case MSG_MALFORMED_COMMENT:
    case MSG_BAD_COMMENT_CHARS:
    case MSG_BAD_XML_COMMENT:
    case MSG_BAD_CDATA_CONTENT:
    case MSG_INCONSISTENT_NAMESPACE:
    case MSG_DOCTYPE_AFTER_TAGS:
    case MSG_MALFORMED_DOCTYPE:
    case MSG_DTYPE_NOT_UPPER_CASE:
      emitAtNode(doc, warning, either, code);
      return;
    // No placeholder to fill, as in the group above, but the position comes from node alone. If
    // node is null the scanner's position is used, even when element is given.
    case MSG_ENCODING_IO_CONFLICT:
    case MSG_MISSING_DOCTYPE:
    case MSG_SPACE_PRECEDING_XMLDECL:
      emitAtNode(doc, warning, node, code);
      return;
    case MSG_TOO_MANY_ELEMENTS_IN:
    case MSG_UNEXPECTED_ENDTAG_IN:
      emitAtNode(doc, warning, node, code, nameOf(node), nameOf(element));
      return;
    // In this case element is what gets replaced and node is what takes its place, so element is
    // described first.
    case MSG_REPLACING_UNEXPECTED:
      emitAtNode(doc, warning, either, code, LongDesc(element).text, LongDesc(node).text);
      return;
    default:
      return;
  }
}

// The counterpart of reportTagWarning for problems counted as errors. Both functions accept the
// codes for an unexpected end tag, so the caller's choice of function decides the severity. No
// check of doc is needed here, because it is merely passed on and emitAtNode returns on null.
void reportTagError(Document* doc, DocNode* element, DocNode* node, MessageCode code) {
  const DocNode* either = eitherNode(element, node);
  switch (code) {
    case MSG_UNEXPECTED_ENDTAG:
      emitAtNode(doc, LEVEL_ERROR, node, code, nameOf(node));
      return;
    case MSG_MISSING_QUOTEMARK:
    case MSG_DUPLICATE_FRAMESET:
      emitAtNode(doc, LEVEL_ERROR, either, code);
      return;
    case MSG_UNKNOWN_ELEMENT:
      emitAtNode(doc, LEVEL_ERROR, node, code, LongDesc(node).text);
      return;
    case MSG_UNEXPECTED_ENDTAG_IN:
      emitAtNode(doc, LEVEL_ERROR, node, code, nameOf(node), nameOf(element));
      return;
    default:
      return;
  }
}

void reportAccess(Document* doc, DocNode* node, AccessMessageCode code) {
  // The range test alone isn't enough, because some numbers between ACC_FIRST and ACC_LAST have no
  // text: 1001 to 1131 spans 131 numbers for 124 rows. The lookup rejects those before
  // accessFindings is touched.
  if (!doc || code < ACC_FIRST || code > ACC_LAST || !messageFormat(code)) return;
  doc->accessFindings = ACCESS_CHECKER_FINDINGS;
  // No arguments follow the code, since the accessibility texts have no placeholders. The level
  // makes emitV count the message in accessMessageCount, apart from errors and warnings.
  emitAtNode(doc, LEVEL_ACCESS, node, code);
}
}  // namespace vemo::engine
