#pragma once

namespace vemo::engine {

// Identifiers of the option table rows; each equals its row index.
enum OptionId : int {
  OPT_UNKNOWN = 0,                       // unknown!
  OPT_INDENT_SPACES = 1,                 // indent-spaces
  OPT_WRAP = 2,                          // wrap
  OPT_TAB_SIZE = 3,                      // tab-size
  OPT_CHAR_ENCODING = 4,                 // char-encoding
  OPT_INPUT_ENCODING = 5,                // input-encoding
  OPT_OUTPUT_ENCODING = 6,               // output-encoding
  OPT_NEWLINE = 7,                       // newline
  OPT_DOCTYPE_MODE = 8,                  // doctype-mode
  OPT_DOCTYPE = 9,                       // doctype
  OPT_REPEATED_ATTRIBUTES = 10,          // repeated-attributes
  OPT_ALT_TEXT = 11,                     // alt-text
  OPT_SLIDE_STYLE = 12,                  // slide-style
  OPT_ERROR_FILE = 13,                   // error-file
  OPT_OUTPUT_FILE = 14,                  // output-file
  OPT_WRITE_BACK = 15,                   // write-back
  OPT_MARKUP = 16,                       // markup
  OPT_SHOW_WARNINGS = 17,                // show-warnings
  OPT_QUIET = 18,                        // quiet
  OPT_INDENT = 19,                       // indent
  OPT_HIDE_ENDTAGS = 20,                 // hide-endtags
  OPT_INPUT_XML = 21,                    // input-xml
  OPT_OUTPUT_XML = 22,                   // output-xml
  OPT_OUTPUT_XHTML = 23,                 // output-xhtml
  OPT_OUTPUT_HTML = 24,                  // output-html
  OPT_ADD_XML_DECL = 25,                 // add-xml-decl
  OPT_UPPERCASE_TAGS = 26,               // uppercase-tags
  OPT_UPPERCASE_ATTRIBUTES = 27,         // uppercase-attributes
  OPT_BARE = 28,                         // bare
  OPT_CLEAN = 29,                        // clean
  OPT_LOGICAL_EMPHASIS = 30,             // logical-emphasis
  OPT_DROP_PROPRIETARY_ATTRIBUTES = 31,  // drop-proprietary-attributes
  OPT_DROP_FONT_TAGS = 32,               // drop-font-tags
  OPT_DROP_EMPTY_PARAS = 33,             // drop-empty-paras
  OPT_FIX_BAD_COMMENTS = 34,             // fix-bad-comments
  OPT_BREAK_BEFORE_BR = 35,              // break-before-br
  OPT_SPLIT = 36,                        // split
  OPT_NUMERIC_ENTITIES = 37,             // numeric-entities
  OPT_QUOTE_MARKS = 38,                  // quote-marks
  OPT_QUOTE_NBSP = 39,                   // quote-nbsp
  OPT_QUOTE_AMPERSAND = 40,              // quote-ampersand
  OPT_WRAP_ATTRIBUTES = 41,              // wrap-attributes
  OPT_WRAP_SCRIPT_LITERALS = 42,         // wrap-script-literals
  OPT_WRAP_SECTIONS = 43,                // wrap-sections
  OPT_WRAP_ASP = 44,                     // wrap-asp
  OPT_WRAP_JSTE = 45,                    // wrap-jste
  OPT_WRAP_PHP = 46,                     // wrap-php
  OPT_FIX_BACKSLASH = 47,                // fix-backslash
  OPT_INDENT_ATTRIBUTES = 48,            // indent-attributes
  OPT_ASSUME_XML_PROCINS = 49,           // assume-xml-procins
  OPT_ADD_XML_SPACE = 50,                // add-xml-space
  OPT_ENCLOSE_TEXT = 51,                 // enclose-text
  OPT_ENCLOSE_BLOCK_TEXT = 52,           // enclose-block-text
  OPT_KEEP_TIME = 53,                    // keep-time
  OPT_WORD_2000 = 54,                    // word-2000
  OPT_VEMO_MARK = 55,                    // vemo-mark
  OPT_GNU_EMACS = 56,                    // gnu-emacs
  OPT_GNU_EMACS_FILE = 57,               // gnu-emacs-file
  OPT_LITERAL_ATTRIBUTES = 58,           // literal-attributes
  OPT_SHOW_BODY_ONLY = 59,               // show-body-only
  OPT_FIX_URI = 60,                      // fix-uri
  OPT_LOWER_LITERALS = 61,               // lower-literals
  OPT_HIDE_COMMENTS = 62,                // hide-comments
  OPT_INDENT_CDATA = 63,                 // indent-cdata
  OPT_FORCE_OUTPUT = 64,                 // force-output
  OPT_SHOW_ERRORS = 65,                  // show-errors
  OPT_ASCII_CHARS = 66,                  // ascii-chars
  OPT_JOIN_CLASSES = 67,                 // join-classes
  OPT_JOIN_STYLES = 68,                  // join-styles
  OPT_ESCAPE_CDATA = 69,                 // escape-cdata
  OPT_LANGUAGE = 70,                     // language
  OPT_NCR = 71,                          // ncr
  OPT_OUTPUT_BOM = 72,                   // output-bom
  OPT_REPLACE_COLOR = 73,                // replace-color
  OPT_CSS_PREFIX = 74,                   // css-prefix
  OPT_NEW_INLINE_TAGS = 75,              // new-inline-tags
  OPT_NEW_BLOCKLEVEL_TAGS = 76,          // new-blocklevel-tags
  OPT_NEW_EMPTY_TAGS = 77,               // new-empty-tags
  OPT_NEW_PRE_TAGS = 78,                 // new-pre-tags
  OPT_ACCESSIBILITY_CHECK = 79,          // accessibility-check
  OPT_VERTICAL_SPACE = 80,               // vertical-space
  OPT_PUNCTUATION_WRAP = 81,             // punctuation-wrap
  OPT_MERGE_DIVS = 82,                   // merge-divs
  OPT_DECORATE_INFERRED_UL = 83,         // decorate-inferred-ul
  OPT_NONE = 84,                         // no option; also the table terminator
};

constexpr int OPTION_COUNT = OPT_NONE;
}  // namespace vemo::engine
