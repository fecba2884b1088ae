#pragma once

namespace vemo::engine {

// Numbered findings; the texts live in the message catalogue. Codes 43, 67
// and 81 are unused. Accessibility findings are 1001 to 1131.
enum MessageCode : int {
  MSG_ENTITY_MISSING_SEMICOLON = 1,  // entity \"%s\" doesn't end in ';'
  MSG_NCR_MISSING_SEMICOLON = 2,     // numeric character reference \"%s\" doesn't end in ';'
  MSG_UNKNOWN_ENTITY = 3,            // unescaped & or unknown entity \"%s\"
  MSG_UNESCAPED_AMPERSAND = 4,       // unescaped & which should be written as &amp;
  MSG_APOS_UNDEFINED = 5,            // named entity &apos; only defined in XML/XHTML
  MSG_MISSING_ENDTAG_FOR = 6,        // missing </%s>
  MSG_MISSING_ENDTAG_BEFORE = 7,     // missing </%s> before %s
  MSG_DISCARDING_UNEXPECTED = 8,     // discarding unexpected %s
  MSG_NESTED_EMPHASIS = 9,           // nested emphasis %s
  MSG_NON_MATCHING_ENDTAG = 10,      // replacing unexpected %s by </%s>
  MSG_TAG_NOT_ALLOWED_IN = 11,       // %s isn't allowed in <%s> elements
  MSG_MISSING_STARTTAG = 12,         // missing <%s>
  MSG_UNEXPECTED_ENDTAG = 13,        // unexpected </%s>
  MSG_USING_BR_INPLACE_OF = 14,      // using <br> in place of %s
  MSG_INSERTING_TAG = 15,            // inserting implicit <%s>
  MSG_MISSING_QUOTEMARK = 16,        // missing quote mark for attribute value
  MSG_MISSING_TITLE_ELEMENT = 17,    // inserting missing 'title' element
  MSG_DUPLICATE_FRAMESET = 18,       // repeated FRAMESET element
  MSG_CANT_BE_NESTED = 19,           // %s can't be nested
  MSG_OBSOLETE_ELEMENT = 20,         // replacing obsolete element %s by %s
  MSG_PROPRIETARY_ELEMENT = 21,      // %s is not approved by W3C
  MSG_UNKNOWN_ELEMENT = 22,          // %s is not recognized!
  MSG_TRIM_EMPTY_ELEMENT = 23,       // trimming empty %s
  MSG_COERCE_TO_ENDTAG = 24,         // <%s> is probably intended as </%s>
  MSG_ILLEGAL_NESTING = 25,          // %s shouldn't be nested
  MSG_NOFRAMES_CONTENT = 26,         // %s not inside 'noframes' element
  MSG_CONTENT_AFTER_BODY = 27,       // content occurs after end of body
  MSG_INCONSISTENT_VERSION = 28,     // HTML DOCTYPE doesn't match content
  MSG_MALFORMED_COMMENT = 29,        // adjacent hyphens within comment
  MSG_BAD_COMMENT_CHARS = 30,        // expecting -- or >
  MSG_BAD_XML_COMMENT = 31,          // XML comments can't contain --
  MSG_BAD_CDATA_CONTENT = 32,        // '<' + '/' + letter not allowed here
  MSG_INCONSISTENT_NAMESPACE = 33,   // HTML namespace doesn't match content
  MSG_DOCTYPE_AFTER_TAGS = 34,       // <!DOCTYPE> isn't allowed after elements
  MSG_MALFORMED_DOCTYPE = 35,        // discarding malformed <!DOCTYPE>
  MSG_UNEXPECTED_END_OF_FILE = 36,   // unexpected end of file %s
  MSG_DTYPE_NOT_UPPER_CASE = 37,     // SYSTEM, PUBLIC, W3C, DTD, EN must be upper case
  MSG_TOO_MANY_ELEMENTS = 38,        // too many %s elements
  MSG_UNESCAPED_ELEMENT = 39,        // unescaped %s in pre content
  MSG_NESTED_QUOTATION = 40,         // nested q elements, possible typo.
  MSG_ELEMENT_NOT_EMPTY = 41,        // %s element not empty or not closed
  MSG_ENCODING_IO_CONFLICT = 42,     // Output encoding does not work with standard output
  MSG_MISSING_DOCTYPE = 44,          // missing <!DOCTYPE> declaration
  MSG_SPACE_PRECEDING_XMLDECL = 45,  // removing whitespace preceding XML Declaration
  MSG_TOO_MANY_ELEMENTS_IN = 46,     // too many %s elements in <%s>
  MSG_UNEXPECTED_ENDTAG_IN = 47,     // unexpected </%s> in <%s>
  MSG_UNKNOWN_ATTRIBUTE = 48,        // %s unknown attribute \"%s\"
  MSG_INSERTING_ATTRIBUTE = 49,      // %s inserting \"%s\" attribute
  MSG_MISSING_ATTR_VALUE = 50,       // %s attribute \"%s\" lacks value
  MSG_BAD_ATTRIBUTE_VALUE = 51,      // %s attribute \"%s\" has invalid value \"%s\"
  MSG_UNEXPECTED_GT = 52,            // %s missing '>' for end of tag
  MSG_PROPRIETARY_ATTRIBUTE = 53,    // %s proprietary attribute \"%s\"
  MSG_PROPRIETARY_ATTR_VALUE = 54,   // %s proprietary attribute value \"%s\"
  MSG_REPEATED_ATTRIBUTE = 55,       // %s dropping value \"%s\" for repeated attribute \"%s\"
  MSG_MISSING_IMAGEMAP = 56,         // %s should use client-side image map
  MSG_XML_ATTRIBUTE_VALUE = 57,      // %s has XML attribute \"%s\"
  MSG_UNEXPECTED_QUOTEMARK = 58,     // %s unexpected or duplicate quote mark
  MSG_MISSING_QUOTEMARK_END = 59,    // %s attribute with missing trailing quote mark
  MSG_ID_NAME_MISMATCH = 60,         // %s id and name attribute value mismatch
  MSG_BACKSLASH_IN_URI = 61,         // %s URI reference contains backslash. Typo?
  MSG_FIXED_BACKSLASH = 62,          // %s converting backslash in URI to slash
  MSG_ILLEGAL_URI_REFERENCE = 63,    // %s improperly escaped URI reference
  MSG_ESCAPED_ILLEGAL_URI = 64,      // %s escaping malformed URI reference
  MSG_NEWLINE_IN_URI = 65,           // %s discarding newline in URI reference
  MSG_ANCHOR_NOT_UNIQUE = 66,        // %s anchor \"%s\" already defined
  MSG_JOINING_ATTRIBUTE = 68,        // %s joining values of repeated attribute \"%s\"
  MSG_UNEXPECTED_EQUALSIGN = 69,     // %s unexpected '=', expected attribute name
  MSG_ATTR_VALUE_NOT_LCASE = 70,     // %s attribute value \"%s\" must be lower case for XHTML
  MSG_XML_ID_SYNTAX = 71,            // %s ID \"%s\" uses XML ID syntax
  MSG_INVALID_ATTRIBUTE = 72,        // %s attribute name \"%s\" (value=\"%s\") is invalid
  MSG_BAD_ATTRIBUTE_VALUE_REPLACED =
      73,                   // %s attribute \"%s\" had invalid value \"%s\" and has been replaced
  MSG_INVALID_XML_ID = 74,  // %s cannot copy name attribute to id
  MSG_UNEXPECTED_END_OF_FILE_ATTR = 75,  // %s end of file while parsing attributes
  MSG_INVALID_SGML_CHARS = 76,           // %s invalid character code %s
  MSG_INVALID_XML_CHARS = 77,            // %s invalid character code %s
  MSG_INVALID_UTF8 = 78,                 // %s invalid UTF-8 bytes (char. code %s)
  MSG_INVALID_UTF16 = 79,                // %s invalid UTF-16 surrogate pair (char. code %s)
  MSG_ENCODING_MISMATCH =
      80,                // specified input encoding (%s) does not match actual input encoding (%s)
  MSG_INVALID_NCR = 82,  // %s invalid numeric character reference %s
  MSG_REPLACING_ELEMENT = 83,       // replacing %s by %s
  MSG_REPLACING_UNEXPECTED = 84,    // replacing unexpected %s by %s
  MSG_COERCE_TO_ENDTAG_WARN = 85,   // <%s> is probably intended as </%s>
  MSG_MISSING_ATTRIBUTE = 86,       // %s lacks \"%s\" attribute
  MSG_AFTER_DOCUMENT_ELEMENT = 87,  // %s isn't allowed after the document element
  MSG_UNQUOTED_ATTR_VALUE = 88,     // %s attribute \"%s\" lacks quote marks
  MSG_UNESCAPED_LT = 89,            // unescaped < which should be written as &lt;
};

constexpr int MSG_GENERAL_LAST = MSG_UNESCAPED_LT;

// Accessibility findings, reported through reportAccess.
enum AccessMessageCode : int {
  ACC_IMG_MISSING_ALT = 1001,                 // [1.1.1.1]: <img> missing 'alt' text.
  ACC_IMG_ALT_SUSPICIOUS_FILENAME = 1002,     // [1.1.1.2]: suspicious 'alt' text (filename).
  ACC_IMG_ALT_SUSPICIOUS_FILE_SIZE = 1003,    // [1.1.1.3]: suspicious 'alt' text (file size).
  ACC_IMG_ALT_SUSPICIOUS_PLACEHOLDER = 1004,  // [1.1.1.4]: suspicious 'alt' text (placeholder).
  ACC_IMG_ALT_SUSPICIOUS_TOO_LONG = 1005,     // [1.1.1.10]: suspicious 'alt' text (too long).
  ACC_IMG_MISSING_LONGDESC_DLINK = 1008,      // [1.1.2.1]: <img> missing 'longdesc' and d-link.
  ACC_IMG_MISSING_DLINK = 1009,               // [1.1.2.2]: <img> missing d-link.
  ACC_IMG_MISSING_LONGDESC = 1010,            // [1.1.2.3]: <img> missing 'longdesc'.
  ACC_IMG_BUTTON_MISSING_ALT = 1012,          // [1.1.3.1]: <img> (button) missing 'alt' text.
  ACC_APPLET_MISSING_ALT = 1013,              // [1.1.4.1]: <applet> missing alternate content.
  ACC_OBJECT_MISSING_ALT = 1014,              // [1.1.5.1]: <object> missing alternate content.
  ACC_AUDIO_MISSING_TEXT_WAV = 1015,          // [1.1.6.1]: audio missing text transcript (wav).
  ACC_AUDIO_MISSING_TEXT_AU = 1016,           // [1.1.6.2]: audio missing text transcript (au).
  ACC_AUDIO_MISSING_TEXT_AIFF = 1017,         // [1.1.6.3]: audio missing text transcript (aiff).
  ACC_AUDIO_MISSING_TEXT_SND = 1018,          // [1.1.6.4]: audio missing text transcript (snd).
  ACC_AUDIO_MISSING_TEXT_RA = 1019,           // [1.1.6.5]: audio missing text transcript (ra).
  ACC_AUDIO_MISSING_TEXT_RM = 1020,           // [1.1.6.6]: audio missing text transcript (rm).
  ACC_FRAME_MISSING_LONGDESC = 1021,          // [1.1.8.1]: <frame> may require 'longdesc'.
  ACC_AREA_MISSING_ALT = 1022,                // [1.1.9.1]: <area> missing 'alt' text.
  ACC_SCRIPT_MISSING_NOSCRIPT = 1023,         // [1.1.10.1]: <script> missing <noscript> section.
  ACC_ASCII_REQUIRES_DESCRIPTION = 1024,      // [1.1.12.1]: ascii art requires description.
  ACC_IMG_MAP_SERVER_REQUIRES_TEXT_LINKS =
      1025,  // [1.2.1.1]: image map (server-side) requires text links.
  ACC_MULTIMEDIA_REQUIRES_TEXT =
      1026,  // [1.4.1.1]: multimedia requires synchronized text equivalents.
  ACC_IMG_MAP_CLIENT_MISSING_TEXT_LINKS =
      1027,  // [1.5.1.1]: image map (client-side) missing text links.
  ACC_INFORMATION_NOT_CONVEYED_IMAGE =
      1028,  // [2.1.1.1]: ensure information not conveyed through color alone (image).
  ACC_INFORMATION_NOT_CONVEYED_APPLET =
      1029,  // [2.1.1.2]: ensure information not conveyed through color alone (applet).
  ACC_INFORMATION_NOT_CONVEYED_OBJECT =
      1030,  // [2.1.1.3]: ensure information not conveyed through color alone (object).
  ACC_INFORMATION_NOT_CONVEYED_SCRIPT =
      1031,  // [2.1.1.4]: ensure information not conveyed through color alone (script).
  ACC_INFORMATION_NOT_CONVEYED_INPUT =
      1032,  // [2.1.1.5]: ensure information not conveyed through color alone (input).
  ACC_COLOR_CONTRAST_TEXT = 1033,          // [2.2.1.1]: poor color contrast (text).
  ACC_COLOR_CONTRAST_LINK = 1034,          // [2.2.1.2]: poor color contrast (link).
  ACC_COLOR_CONTRAST_ACTIVE_LINK = 1035,   // [2.2.1.3]: poor color contrast (active link).
  ACC_COLOR_CONTRAST_VISITED_LINK = 1036,  // [2.2.1.4]: poor color contrast (visited link).
  ACC_DOCTYPE_MISSING = 1037,              // [3.2.1.1]: <doctype> missing.
  ACC_STYLE_SHEET_CONTROL_PRESENTATION =
      1038,                                 // [3.3.1.1]: use style sheets to control presentation.
  ACC_HEADERS_IMPROPERLY_NESTED = 1039,     // [3.5.1.1]: headers improperly nested.
  ACC_POTENTIAL_HEADER_BOLD = 1040,         // [3.5.2.1]: potential header (bold).
  ACC_POTENTIAL_HEADER_ITALICS = 1041,      // [3.5.2.2]: potential header (italics).
  ACC_POTENTIAL_HEADER_UNDERLINE = 1042,    // [3.5.2.3]: potential header (underline).
  ACC_HEADER_USED_FORMAT_TEXT = 1043,       // [3.5.3.1]: header used to format text.
  ACC_LIST_USAGE_INVALID_UL = 1044,         // [3.6.1.1]: list usage invalid <ul>.
  ACC_LIST_USAGE_INVALID_OL = 1045,         // [3.6.1.2]: list usage invalid <ol>.
  ACC_LIST_USAGE_INVALID_LI = 1046,         // [3.6.1.4]: list usage invalid <li>.
  ACC_INDICATE_CHANGES_IN_LANGUAGE = 1047,  // [4.1.1.1]: indicate changes in language.
  ACC_LANGUAGE_NOT_IDENTIFIED = 1048,       // [4.3.1.1]: language not identified.
  ACC_LANGUAGE_INVALID = 1049,              // [4.3.1.2]: language attribute invalid.
  ACC_DATA_TABLE_MISSING_HEADERS =
      1050,  // [5.1.2.1]: data <table> missing row/column headers (all).
  ACC_DATA_TABLE_MISSING_HEADERS_COLUMN =
      1051,  // [5.1.2.2]: data <table> missing row/column headers (1 col).
  ACC_DATA_TABLE_MISSING_HEADERS_ROW =
      1052,  // [5.1.2.3]: data <table> missing row/column headers (1 row).
  ACC_DATA_TABLE_REQUIRE_MARKUP_COLUMN_HEADERS =
      1053,  // [5.2.1.1]: data <table> may require markup (column headers).
  ACC_DATA_TABLE_REQUIRE_MARKUP_ROW_HEADERS =
      1054,  // [5.2.1.2]: data <table> may require markup (row headers).
  ACC_LAYOUT_TABLES_LINEARIZE_PROPERLY =
      1055,                                 // [5.3.1.1]: verify layout tables linearize properly.
  ACC_LAYOUT_TABLE_INVALID_MARKUP = 1056,   // [5.4.1.1]: invalid markup used in layout <table>.
  ACC_TABLE_MISSING_SUMMARY = 1057,         // [5.5.1.1]: <table> missing summary.
  ACC_TABLE_SUMMARY_INVALID_NULL = 1058,    // [5.5.1.2]: <table> summary invalid (null).
  ACC_TABLE_SUMMARY_INVALID_SPACES = 1059,  // [5.5.1.3]: <table> summary invalid (spaces).
  ACC_TABLE_SUMMARY_INVALID_PLACEHOLDER =
      1060,                          // [5.5.1.6]: <table> summary invalid (placeholder text).
  ACC_TABLE_MISSING_CAPTION = 1061,  // [5.5.2.1]: <table> missing <caption>.
  ACC_TABLE_MAY_REQUIRE_HEADER_ABBR = 1062,  // [5.6.1.1]: <table> may require header abbreviations.
  ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_NULL =
      1063,  // [5.6.1.2]: <table> header abbreviations invalid (null).
  ACC_TABLE_MAY_REQUIRE_HEADER_ABBR_SPACES =
      1064,  // [5.6.1.3]: <table> header abbreviations invalid (spaces).
  ACC_STYLESHEETS_REQUIRE_TESTING_LINK = 1065,  // [6.1.1.1]: style sheets require testing (link).
  ACC_STYLESHEETS_REQUIRE_TESTING_STYLE_ELEMENT =
      1066,  // [6.1.1.2]: style sheets require testing (style element).
  ACC_STYLESHEETS_REQUIRE_TESTING_STYLE_ATTR =
      1067,                      // [6.1.1.3]: style sheets require testing (style attribute).
  ACC_FRAME_SRC_INVALID = 1068,  // [6.2.1.1]: <frame> source invalid.
  ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_APPLET =
      1069,  // [6.2.2.1]: text equivalents require updating (applet).
  ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_SCRIPT =
      1070,  // [6.2.2.2]: text equivalents require updating (script).
  ACC_TEXT_EQUIVALENTS_REQUIRE_UPDATING_OBJECT =
      1071,  // [6.2.2.3]: text equivalents require updating (object).
  ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_SCRIPT =
      1072,  // [6.3.1.1]: programmatic objects require testing (script).
  ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_OBJECT =
      1073,  // [6.3.1.2]: programmatic objects require testing (object).
  ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_EMBED =
      1074,  // [6.3.1.3]: programmatic objects require testing (embed).
  ACC_PROGRAMMATIC_OBJECTS_REQUIRE_TESTING_APPLET =
      1075,  // [6.3.1.4]: programmatic objects require testing (applet).
  ACC_FRAMESET_MISSING_NOFRAMES = 1076,    // [6.5.1.1]: <frameset> missing <noframes> section.
  ACC_NOFRAMES_INVALID_NO_VALUE = 1077,    // [6.5.1.2]: <noframes> section invalid (no value).
  ACC_NOFRAMES_INVALID_CONTENT = 1078,     // [6.5.1.3]: <noframes> section invalid (content).
  ACC_NOFRAMES_INVALID_LINK = 1079,        // [6.5.1.4]: <noframes> section invalid (link).
  ACC_REMOVE_FLICKER_SCRIPT = 1080,        // [7.1.1.1]: remove flicker (script).
  ACC_REMOVE_FLICKER_OBJECT = 1081,        // [7.1.1.2]: remove flicker (object).
  ACC_REMOVE_FLICKER_EMBED = 1082,         // [7.1.1.3]: remove flicker (embed).
  ACC_REMOVE_FLICKER_APPLET = 1083,        // [7.1.1.4]: remove flicker (applet).
  ACC_REMOVE_FLICKER_ANIMATED_GIF = 1084,  // [7.1.1.5]: remove flicker (animated gif).
  ACC_REMOVE_BLINK_MARQUEE = 1085,         // [7.2.1.1]: remove blink/marquee.
  ACC_REMOVE_AUTO_REFRESH = 1086,          // [7.4.1.1]: remove auto-refresh.
  ACC_REMOVE_AUTO_REDIRECT = 1087,         // [7.5.1.1]: remove auto-redirect.
  ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_SCRIPT =
      1088,  // [8.1.1.1]: ensure programmatic objects are accessible (script).
  ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_OBJECT =
      1089,  // [8.1.1.2]: ensure programmatic objects are accessible (object).
  ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_APPLET =
      1090,  // [8.1.1.3]: ensure programmatic objects are accessible (applet).
  ACC_ENSURE_PROGRAMMATIC_OBJECTS_ACCESSIBLE_EMBED =
      1091,  // [8.1.1.4]: ensure programmatic objects are accessible (embed).
  ACC_IMAGE_MAP_SERVER_SIDE_REQUIRES_CONVERSION =
      1092,  // [9.1.1.1]: image map (server-side) requires conversion.
  ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_DOWN =
      1093,  // [9.3.1.1]: <script> not keyboard accessible (onMouseDown).
  ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_UP =
      1094,  // [9.3.1.2]: <script> not keyboard accessible (onMouseUp).
  ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_CLICK =
      1095,  // [9.3.1.3]: <script> not keyboard accessible (onClick).
  ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OVER =
      1096,  // [9.3.1.4]: <script> not keyboard accessible (onMouseOver).
  ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_OUT =
      1097,  // [9.3.1.5]: <script> not keyboard accessible (onMouseOut).
  ACC_SCRIPT_NOT_KEYBOARD_ACCESSIBLE_ON_MOUSE_MOVE =
      1098,  // [9.3.1.6]: <script> not keyboard accessible (onMouseMove).
  ACC_NEW_WINDOWS_REQUIRE_WARNING_NEW = 1099,  // [10.1.1.1]: new windows require warning (_new).
  ACC_NEW_WINDOWS_REQUIRE_WARNING_BLANK =
      1100,  // [10.1.1.2]: new windows require warning (_blank).
  ACC_FORM_CONTROL_REQUIRES_DEFAULT_TEXT = 1103,  // [10.4.1.1]: form control requires default text.
  ACC_FORM_CONTROL_DEFAULT_TEXT_INVALID_NULL =
      1104,  // [10.4.1.2]: form control default text invalid (null).
  ACC_FORM_CONTROL_DEFAULT_TEXT_INVALID_SPACES =
      1105,  // [10.4.1.3]: form control default text invalid (spaces).
  ACC_REPLACE_DEPRECATED_HTML_APPLET = 1106,    // [11.2.1.1]: replace deprecated html <applet>.
  ACC_REPLACE_DEPRECATED_HTML_BASEFONT = 1107,  // [11.2.1.2]: replace deprecated html <basefont>.
  ACC_REPLACE_DEPRECATED_HTML_CENTER = 1108,    // [11.2.1.3]: replace deprecated html <center>.
  ACC_REPLACE_DEPRECATED_HTML_DIR = 1109,       // [11.2.1.4]: replace deprecated html <dir>.
  ACC_REPLACE_DEPRECATED_HTML_FONT = 1110,      // [11.2.1.5]: replace deprecated html <font>.
  ACC_REPLACE_DEPRECATED_HTML_ISINDEX = 1111,   // [11.2.1.6]: replace deprecated html <isindex>.
  ACC_REPLACE_DEPRECATED_HTML_MENU = 1112,      // [11.2.1.7]: replace deprecated html <menu>.
  ACC_REPLACE_DEPRECATED_HTML_S = 1113,         // [11.2.1.8]: replace deprecated html <s>.
  ACC_REPLACE_DEPRECATED_HTML_STRIKE = 1114,    // [11.2.1.9]: replace deprecated html <strike>.
  ACC_REPLACE_DEPRECATED_HTML_U = 1115,         // [11.2.1.10]: replace deprecated html <u>.
  ACC_FRAME_MISSING_TITLE = 1116,               // [12.1.1.1]: <frame> missing title.
  ACC_FRAME_TITLE_INVALID_NULL = 1117,          // [12.1.1.2]: <frame> title invalid (null).
  ACC_FRAME_TITLE_INVALID_SPACES = 1118,        // [12.1.1.3]: <frame> title invalid (spaces).
  ACC_ASSOCIATE_LABELS_EXPLICITLY =
      1119,  // [12.4.1.1]: associate labels explicitly with form controls.
  ACC_ASSOCIATE_LABELS_EXPLICITLY_FOR =
      1120,  // [12.4.1.2]: associate labels explicitly with form controls (for).
  ACC_ASSOCIATE_LABELS_EXPLICITLY_ID =
      1121,  // [12.4.1.3]: associate labels explicitly with form controls (id).
  ACC_LINK_TEXT_NOT_MEANINGFUL = 1122,  // [13.1.1.1]: link text not meaningful.
  ACC_LINK_TEXT_MISSING = 1123,         // [13.1.1.2]: link text missing.
  ACC_LINK_TEXT_TOO_LONG = 1124,        // [13.1.1.3]: link text too long.
  ACC_LINK_TEXT_NOT_MEANINGFUL_CLICK_HERE =
      1125,                          // [13.1.1.4]: link text not meaningful (click here).
  ACC_METADATA_MISSING = 1128,       // [13.2.1.1]: Metadata missing.
  ACC_METADATA_MISSING_LINK = 1129,  // [13.2.1.2]: Metadata missing (link element).
  ACC_METADATA_MISSING_REDIRECT_AUTOREFRESH =
      1130,                       // [13.2.1.3]: Metadata missing (redirect/auto-refresh).
  ACC_SKIPOVER_ASCII_ART = 1131,  // [13.10.1.1]: skip over ascii art.
};

// What a lookup of an accessibility message gives when there is none.
constexpr AccessMessageCode ACC_NONE{};

constexpr int ACC_FIRST = ACC_IMG_MISSING_ALT;
constexpr int ACC_LAST = ACC_SKIPOVER_ASCII_ART;
}  // namespace vemo::engine
