// The option documentation table used by the XML listing. The texts go into
// XML as they stand, so "<", ">" and "&" are already written as entities.

#include <iterator>

#include "config/options.h"

namespace vemo::engine {

namespace {

// Holds the description and the related options of each option that has a parser, and answers
// queries about them. A caller passes an OptionDef to get its text, or takes a cursor from
// optionSeeAlsoStart and steps it with optionSeeAlsoNext until that returns null. Both routes use
// the same linear search by id, so rows may stand in any order while the OPT_NONE row stays last.
// Lists of related options are arrays ended by OPT_UNKNOWN. Checks run at compile time stop the
// build on a missing, duplicated or malformed row. The data is constant and callers receive
// pointers into it, so nothing is to be freed.
constexpr OptionId seeNone[] = {OPT_UNKNOWN};
// Ids stand in the order optionSeeAlsoNext hands them out, here char-encoding and then
// output-encoding. The closing OPT_UNKNOWN is what stops the walk, so a new id goes before it. The
// link runs one way: the list of char-encoding does not lead back here.
constexpr OptionId seeAddXmlDecl[] = {OPT_CHAR_ENCODING, OPT_OUTPUT_ENCODING, OPT_UNKNOWN};
// The lists for join-classes, join-styles and repeated-attributes form a triangle in which each
// names the other two. Nothing checks that links run both ways, so a change to one of the three
// has to be carried to the others by hand.
constexpr OptionId seeJoinClasses[] = {OPT_JOIN_STYLES, OPT_REPEATED_ATTRIBUTES, OPT_UNKNOWN};
constexpr OptionId seeJoinStyles[] = {OPT_JOIN_CLASSES, OPT_REPEATED_ATTRIBUTES, OPT_UNKNOWN};
// A one-way link: merge-divs points to clean, while the row of clean uses seeNone.
constexpr OptionId seeMergeDivs[] = {OPT_CLEAN, OPT_UNKNOWN};
// The four new-tags options refer to each other, each list leaving out its own option. A fifth
// option of this kind would need its own list and an entry in these four.
constexpr OptionId seeNewBlocklevelTags[] = {OPT_NEW_EMPTY_TAGS, OPT_NEW_INLINE_TAGS,
                                             OPT_NEW_PRE_TAGS, OPT_UNKNOWN};
constexpr OptionId seeNewEmptyTags[] = {OPT_NEW_BLOCKLEVEL_TAGS, OPT_NEW_INLINE_TAGS,
                                        OPT_NEW_PRE_TAGS, OPT_UNKNOWN};
constexpr OptionId seeNewInlineTags[] = {OPT_NEW_BLOCKLEVEL_TAGS, OPT_NEW_EMPTY_TAGS,
                                         OPT_NEW_PRE_TAGS, OPT_UNKNOWN};
constexpr OptionId seeNewPreTags[] = {OPT_NEW_BLOCKLEVEL_TAGS, OPT_NEW_EMPTY_TAGS,
                                      OPT_NEW_INLINE_TAGS, OPT_UNKNOWN};
// Another one-way link, since the row of doctype uses seeNone.
constexpr OptionId seeNumericEntities[] = {OPT_DOCTYPE, OPT_UNKNOWN};
constexpr OptionId seeRepeatedAttributes[] = {OPT_JOIN_CLASSES, OPT_JOIN_STYLES, OPT_UNKNOWN};
// indent and indent-spaces name each other, as do wrap-attributes and wrap-script-literals below.
constexpr OptionId seeIndent[] = {OPT_INDENT_SPACES, OPT_UNKNOWN};
constexpr OptionId seeIndentSpaces[] = {OPT_INDENT, OPT_UNKNOWN};
constexpr OptionId seeWrapAttributes[] = {OPT_WRAP_SCRIPT_LITERALS, OPT_UNKNOWN};
constexpr OptionId seeWrapScriptLiterals[] = {OPT_WRAP_ATTRIBUTES, OPT_UNKNOWN};
// One-way as well: ascii-chars depends on clean according to its text, but clean lists no related
// options.
constexpr OptionId seeAsciiChars[] = {OPT_CLEAN, OPT_UNKNOWN};
// char-encoding leads to both specific encodings, and each of those leads back to char-encoding
// but not to its sibling. A reader gets from input-encoding to output-encoding in two steps.
constexpr OptionId seeCharEncoding[] = {OPT_INPUT_ENCODING, OPT_OUTPUT_ENCODING, OPT_UNKNOWN};
constexpr OptionId seeInputEncoding[] = {OPT_CHAR_ENCODING, OPT_UNKNOWN};
constexpr OptionId seeOutputEncoding[] = {OPT_CHAR_ENCODING, OPT_UNKNOWN};
// error-file and output-file name each other.
constexpr OptionId seeErrorFile[] = {OPT_OUTPUT_FILE, OPT_UNKNOWN};
constexpr OptionId seeOutputFile[] = {OPT_ERROR_FILE, OPT_UNKNOWN};

// Each row holds an option id, its description and its list of related options. Rows are not in id
// order: the first has id 25 and the second id 50, so a row can't be found by using an id as
// index. A row without related options uses seeNone rather than a null pointer, which docsAreSound
// would reject. Since the text is already escaped, an entity that readers should see spelled out
// needs its ampersand escaped once more, as in the quote-ampersand row. The last row has no text
// and only ends the search.
constexpr OptionDoc optionDocs[] = {
    {OPT_ADD_XML_DECL,
     "This option specifies if Vemo should begin XML and XHTML output with an XML declaration. "
     "A declaration already present in the input is kept. When the output encoding is none of "
     "raw, ascii, utf8 and the UTF-16 encodings, the declaration is added whatever this option "
     "says, since only the declaration can name such an encoding to an XML reader. ",
     seeAddXmlDecl},
    {OPT_ADD_XML_SPACE,
     "This option specifies if Vemo should give elements whose white space matters, such as "
     "&lt;pre&gt;, &lt;style&gt; and &lt;script&gt;, the attribute xml:space=\"preserve\" when "
     "it writes XML, so that a reader without the DTD still keeps that white space. ",
     seeNone},
    {OPT_ALT_TEXT,
     "This option specifies the text Vemo gives the alt attribute of images that lack one. "
     "A single text for every image seldom describes them well, so prefer writing a proper "
     "alternative for each image. ",
     seeNone},
    {OPT_ASSUME_XML_PROCINS,
     "This option specifies if Vemo should expect processing instructions to end with ?&gt; "
     "rather than with a plain &gt;. It is turned on for XML input. ",
     seeNone},
    {OPT_BARE,
     "This option specifies if Vemo should write plain text characters: typographic quotes "
     "and dashes become their ASCII forms and non-breaking spaces become ordinary spaces. "
     "Together with word-2000 it also removes the Word markup from documents that do not "
     "declare the Office namespace. ",
     seeNone},
    {OPT_CSS_PREFIX,
     "This option specifies the prefix Vemo uses for the style rules it creates for inline "
     "styles and presentational markup. A hyphen is appended to the prefix. Without a prefix "
     "the classes are called c1, c2 and so on. ",
     seeNone},
    {OPT_CLEAN,
     "This option specifies if Vemo should replace presentational markup such as &lt;font&gt;, "
     "&lt;nobr&gt; and &lt;center&gt; by style rules, and style attributes by generated "
     "classes, collecting the rules in a &lt;style&gt; element in the document head. ",
     seeNone},
    {OPT_DOCTYPE,
     "This option specifies the document type declaration Vemo writes. With omit no "
     "declaration is written. With auto (the default) Vemo picks the declaration that fits the "
     "content. With strict Vemo writes the strict DTD of HTML 4.01 or XHTML 1.0, and with loose "
     "(or transitional) the transitional one. A public identifier written in quotes, such as "
     "\"-//W3C//DTD HTML 4.01//EN\", is written as the declaration's identifier. ",
     seeNone},
    {OPT_DROP_EMPTY_PARAS,
     "This option specifies if Vemo should discard empty paragraphs. When it is off, empty "
     "&lt;p&gt; elements are kept. ",
     seeNone},
    {OPT_DROP_FONT_TAGS,
     "This option specifies if Vemo should remove &lt;font&gt; and &lt;center&gt; elements "
     "without creating style rules for them. If both this option and clean are set, clean "
     "wins. ",
     seeNone},
    {OPT_DROP_PROPRIETARY_ATTRIBUTES,
     "This option specifies if Vemo should remove attributes that belong to no version of "
     "HTML, such as the data binding attributes of some browsers. ",
     seeNone},
    {OPT_ENCLOSE_BLOCK_TEXT,
     "This option specifies if Vemo should wrap text that stands directly in an element which "
     "allows mixed content, such as &lt;blockquote&gt; or &lt;div&gt;, in a new &lt;p&gt; "
     "element. It also turns on enclose-text. ",
     seeNone},
    {OPT_ENCLOSE_TEXT,
     "This option specifies if Vemo should wrap text that stands directly in the body element "
     "in a &lt;p&gt; element. This helps when you want to use the document with style sheets. ",
     seeNone},
    {OPT_ESCAPE_CDATA,
     "This option specifies if Vemo should turn &lt;![CDATA[]]&gt; sections into ordinary "
     "text. ",
     seeNone},
    {OPT_FIX_BAD_COMMENTS,
     "This option specifies if Vemo should replace unexpected hyphens inside comments by "
     "equals signs, since adjacent hyphens are not allowed within a comment. ",
     seeNone},
    {OPT_FIX_URI,
     "This option specifies if Vemo should check attribute values that carry URIs for illegal "
     "characters and, when it finds any, escape them as the URI syntax prescribes, with a "
     "percent sign and two hexadecimal digits. ",
     seeNone},
    {OPT_HIDE_COMMENTS, "This option specifies if Vemo should leave comments out of the output. ",
     seeNone},
    {OPT_HIDE_ENDTAGS,
     "This option specifies if Vemo should leave out end tags that HTML allows to be omitted, "
     "such as &lt;/p&gt; and &lt;/li&gt;. It has no effect on XML output. ",
     seeNone},
    {OPT_INDENT_CDATA,
     "This option specifies if Vemo should indent &lt;![CDATA[]]&gt; sections along with the "
     "surrounding markup. ",
     seeNone},
    {OPT_INPUT_XML,
     "This option specifies if Vemo should read the input as well-formed XML rather than "
     "HTML. The HTML element dictionary is then not used. ",
     seeNone},
    {OPT_JOIN_CLASSES,
     "This option specifies if Vemo should merge the values of repeated class attributes into "
     "one attribute, for instance class=\"a\" class=\"b\" into class=\"a b\". ",
     seeJoinClasses},
    {OPT_JOIN_STYLES,
     "This option specifies if Vemo should merge the values of repeated style attributes into "
     "one list of style declarations. ",
     seeJoinStyles},
    {OPT_LOGICAL_EMPHASIS,
     "This option specifies if Vemo should replace &lt;i&gt; by &lt;em&gt; and &lt;b&gt; by "
     "&lt;strong&gt;. The attributes of the old elements are kept. ",
     seeNone},
    {OPT_LOWER_LITERALS,
     "This option specifies if Vemo should write the values of enumerated attributes, such as "
     "type=\"TEXT\", in lower case, as XHTML requires. ",
     seeNone},
    {OPT_MERGE_DIVS,
     "This option specifies if Vemo should fold a &lt;div&gt; whose only child is another "
     "&lt;div&gt; into one element. With auto the pair is folded only when the inner "
     "element's attributes can be carried over to the outer one; with yes the inner element's "
     "attributes other than class and style are given up. Its styles are merged in both "
     "cases. This option works together with clean. ",
     seeMergeDivs},
    {OPT_NCR,
     "This option specifies if Vemo should accept numeric character references such as "
     "&amp;#169; and &amp;#xA9;. When it is off such references stay literal text. ",
     seeNone},
    {OPT_NEW_BLOCKLEVEL_TAGS,
     "This option specifies new block-level tags. Its value is a list of tag names separated "
     "by commas or spaces. Until they are declared, Vemo rejects such tags as unknown. Note "
     "that the content model of a new tag cannot be given: new block-level tags may only "
     "appear where a &lt;div&gt; could, such as in the body. ",
     seeNewBlocklevelTags},
    {OPT_NEW_EMPTY_TAGS,
     "This option specifies new empty inline tags. Its value is a list of tag names separated "
     "by commas or spaces. Until they are declared, Vemo rejects such tags as unknown. Also "
     "declare each empty tag as an inline or block-level tag with the options for those. ",
     seeNewEmptyTags},
    {OPT_NEW_INLINE_TAGS,
     "This option specifies new non-empty inline tags. Its value is a list of tag names "
     "separated by commas or spaces. Until they are declared, Vemo rejects such tags as "
     "unknown. ",
     seeNewInlineTags},
    {OPT_NEW_PRE_TAGS,
     "This option specifies new tags that are handled like &lt;pre&gt;: their white space is "
     "kept and their text is not wrapped. Its value is a list of tag names separated by commas "
     "or spaces. Until they are declared, Vemo rejects such tags as unknown. New pre tags may "
     "only appear where a block-level element could. ",
     seeNewPreTags},
    {OPT_NUMERIC_ENTITIES,
     "This option specifies if Vemo should write characters that need escaping as numeric "
     "character references rather than as named entities. ",
     seeNumericEntities},
    {OPT_OUTPUT_HTML, "This option specifies if Vemo should write the document as plain HTML. ",
     seeNone},
    {OPT_OUTPUT_XHTML,
     "This option specifies if Vemo should write the document as extensible HTML. The "
     "document type declaration is set to fit XHTML, and the character entities are written "
     "in the form XML accepts. ",
     seeNone},
    {OPT_OUTPUT_XML,
     "This option specifies if Vemo should write the document as well-formed XML. Character "
     "entities are replaced by the forms XML accepts. ",
     seeNone},
    {OPT_QUOTE_AMPERSAND,
     "This option specifies if Vemo should write a lone &amp; character as &amp;amp;. ", seeNone},
    {OPT_QUOTE_MARKS,
     "This option specifies if Vemo should write double quotes in text as &amp;quot; and "
     "apostrophes as a numeric character reference. ",
     seeNone},
    {OPT_QUOTE_NBSP,
     "This option specifies if Vemo should write non-breaking spaces as &amp;nbsp; rather than "
     "as the character itself. ",
     seeNone},
    {OPT_REPEATED_ATTRIBUTES,
     "This option specifies which of the values of a repeated attribute Vemo keeps: the first "
     "(keep-first) or the last (keep-last). Repeated class and style attributes are handled "
     "by join-classes and join-styles instead when those are on. ",
     seeRepeatedAttributes},
    {OPT_REPLACE_COLOR,
     "This option specifies if Vemo should replace numeric colour values in colour attributes "
     "by their HTML colour names where a name exists. ",
     seeNone},
    {OPT_SHOW_BODY_ONLY,
     "This option specifies if Vemo should write only the content of the body element, as an "
     "HTML fragment. ",
     seeNone},
    {OPT_UPPERCASE_ATTRIBUTES,
     "This option specifies if Vemo should write attribute names in upper case. Without it "
     "they are written in lower case. It is turned off for XHTML output. ",
     seeNone},
    {OPT_UPPERCASE_TAGS,
     "This option specifies if Vemo should write element names in upper case. Without it they "
     "are written in lower case, which XHTML requires. ",
     seeNone},
    {OPT_WORD_2000,
     "This option specifies if Vemo should remove what Microsoft Word 2000 adds when it saves a "
     "document as a web page. Images embedded in the document are not handled, and the "
     "document must have been saved as HTML, not as filtered HTML. ",
     seeNone},
    {OPT_ACCESSIBILITY_CHECK,
     "This option specifies the level of accessibility checks Vemo performs, if any. Level 0 "
     "runs only the classic checks. Levels 1, 2 and 3 add the checks of the corresponding "
     "priority of the web content accessibility guidelines. ",
     seeNone},
    {OPT_SHOW_ERRORS,
     "This option specifies the number Vemo uses to determine if further errors should be "
     "shown. If set to 0, then no errors are shown. ",
     seeNone},
    {OPT_SHOW_WARNINGS,
     "This option specifies if Vemo should report warnings. Turning it off helps when only "
     "errors are of interest. ",
     seeNone},
    {OPT_BREAK_BEFORE_BR,
     "This option specifies if Vemo should start a new output line before each &lt;br&gt;. ",
     seeNone},
    {OPT_INDENT,
     "This option specifies if Vemo should indent block-level elements. With auto Vemo decides "
     "by itself whether an element's content is indented. Indenting can change how some "
     "browsers show the document, since it adds white space that becomes part of the content; "
     "this is most visible with tables. ",
     seeIndent},
    {OPT_INDENT_ATTRIBUTES,
     "This option specifies if Vemo should begin each attribute on a new line. ", seeNone},
    {OPT_INDENT_SPACES,
     "This option specifies the number of spaces Vemo uses for each level of indentation. ",
     seeIndentSpaces},
    {OPT_LITERAL_ATTRIBUTES,
     "This option specifies if Vemo should keep the white space of attribute values as it is. "
     "Without it, runs of white space in values are reduced to single spaces. ",
     seeNone},
    {OPT_MARKUP,
     "This option specifies if Vemo should write the repaired document. Turning it off leaves "
     "only the messages, which is useful when checking many documents. ",
     seeNone},
    {OPT_PUNCTUATION_WRAP,
     "This option specifies if Vemo should also break lines after certain Chinese and Japanese "
     "punctuation marks, and before the opening ones. ",
     seeNone},
    {OPT_SPLIT, "Currently not used. Vemo Classic only. ", seeNone},
    {OPT_TAB_SIZE,
     "This option specifies the number of columns between two tab stops. Tabs in the input "
     "are replaced by spaces up to the next tab stop. ",
     seeNone},
    {OPT_VERTICAL_SPACE,
     "This option specifies if Vemo should add empty lines between some elements to make the "
     "output easier to read. ",
     seeNone},
    {OPT_WRAP,
     "This option specifies the right margin Vemo uses for line wrapping. Vemo tries to wrap "
     "lines so that they do not exceed this length. Set wrap to zero if you want to disable "
     "line wrapping. ",
     seeNone},
    {OPT_WRAP_ASP,
     "This option specifies if Vemo should wrap the text of ASP pseudo-elements, which look "
     "like &lt;% ... %&gt;. ",
     seeNone},
    {OPT_WRAP_ATTRIBUTES,
     "This option specifies if Vemo should wrap attribute values, which makes long values "
     "easier to edit. Script values are wrapped only under wrap-script-literals. ",
     seeWrapAttributes},
    {OPT_WRAP_JSTE,
     "This option specifies if Vemo should wrap the text of JSTE pseudo-elements, which look "
     "like &lt;# ... #&gt;. ",
     seeNone},
    {OPT_WRAP_PHP,
     "This option specifies if Vemo should wrap the text of PHP pseudo-elements, which look "
     "like &lt;?php ... ?&gt;. ",
     seeNone},
    {OPT_WRAP_SCRIPT_LITERALS,
     "This option specifies if Vemo should wrap string literals in script attributes. Where "
     "it breaks such a literal, it puts a backslash at the end of the line, which scripts "
     "read as a continuation. ",
     seeWrapScriptLiterals},
    {OPT_WRAP_SECTIONS,
     "This option specifies if Vemo should wrap the text of &lt;![ ... ]&gt; section tags. ",
     seeNone},
    {OPT_ASCII_CHARS,
     "This option specifies if Vemo should, together with clean, replace typographic "
     "characters such as curly quotes and long dashes by their nearest ASCII forms. ",
     seeAsciiChars},
    {OPT_CHAR_ENCODING,
     "This option specifies the character encoding Vemo uses for both the input and the "
     "output. For ascii Vemo reads Latin-1 and writes characters outside ASCII as entities. "
     "For raw the bytes above 127 are passed through unchanged. For latin1 and the other "
     "one-byte encodings, characters are written as entities only when the encoding cannot "
     "hold them. ",
     seeCharEncoding},
    {OPT_INPUT_ENCODING,
     "This option specifies the character encoding Vemo uses to read the input. Setting "
     "char-encoding sets this option too. ",
     seeInputEncoding},
    {OPT_LANGUAGE,
     "Currently not used, but this option specifies the language Vemo uses (for instance "
     "\"en\"). ",
     seeNone},
    {OPT_OUTPUT_BOM,
     "This option specifies if Vemo should write a Unicode byte order mark at the start of the "
     "output; it matters only for UTF-8 and UTF-16 output. With auto a mark is written only "
     "when the input began with one. ",
     seeNone},
    {OPT_OUTPUT_ENCODING,
     "This option specifies the character encoding Vemo uses to write the output. Characters "
     "the encoding cannot hold are written as entities where possible. Setting char-encoding "
     "sets this option too. ",
     seeOutputEncoding},
    {OPT_NEWLINE,
     "The default is appropriate to the current platform: CRLF on PC-DOS, MS-Windows and "
     "OS/2, CR on Classic Mac OS, and LF everywhere else (Unix and Linux). ",
     seeNone},
    {OPT_ERROR_FILE,
     "This option specifies the file Vemo writes its messages to. Without it they go to the "
     "standard error stream. ",
     seeErrorFile},
    {OPT_FIX_BACKSLASH,
     "This option specifies if Vemo should replace backslashes in URI values by forward "
     "slashes. ",
     seeNone},
    {OPT_FORCE_OUTPUT,
     "This option specifies if Vemo should write the document even when it found errors in "
     "it. ",
     seeNone},
    {OPT_GNU_EMACS,
     "This option specifies if Vemo should begin its messages with the file name, line and "
     "column in the form that GNU Emacs understands. ",
     seeNone},
    {OPT_GNU_EMACS_FILE, "Used internally. ", seeNone},
    {OPT_KEEP_TIME,
     "This option specifies if Vemo should give a document it writes back over its input the "
     "input's original access and modification times. ",
     seeNone},
    {OPT_OUTPUT_FILE,
     "This option specifies the file Vemo writes the document to. Without it the document "
     "goes to the standard output stream. ",
     seeOutputFile},
    {OPT_QUIET,
     "This option specifies if Vemo should leave out the summary of the numbers of errors and "
     "warnings and the explanations that follow it. ",
     seeNone},
    {OPT_SLIDE_STYLE, "Currently not used.  Vemo Classic only. ", seeNone},
    {OPT_VEMO_MARK,
     "This option specifies if Vemo should add a &lt;meta&gt; element to the document head "
     "naming Vemo as the generator. No element is added if one already names Vemo. ",
     seeNone},
    {OPT_WRITE_BACK,
     "This option specifies if Vemo should write the document back over the file it was read "
     "from. ",
     seeNone},
    {OPT_DECORATE_INFERRED_UL,
     "This option specifies if Vemo should give the &lt;ul&gt; elements it creates around "
     "stray list items a style that hides their bullets and indentation. ",
     seeNone},
    {OPT_NONE, nullptr, seeNone},
};

// Counts the closing OPT_NONE row too, so the documented rows have indexes 0 to DOC_ROWS - 2. Kept
// as an int so that it compares with the int loop counter without mixing signed and unsigned
// values.
constexpr int DOC_ROWS = std::size(optionDocs);
// The ids below OPT_NONE run from 0 to 83, which makes 84. OPT_UNKNOWN and OPT_DOCTYPE_MODE get no
// row, leaving 82, and the closing row adds one. As docsAreSound refuses duplicates and those two
// ids, 82 accepted rows must cover each remaining option exactly once. A new option therefore
// needs a row here and a higher number in this check.
static_assert(DOC_ROWS == 82 + 1);
// optionDocLookup has no count to stop at and runs until it meets OPT_NONE. A row added after the
// terminator would never be found, and a table without one would be read past its end.
static_assert(optionDocs[DOC_ROWS - 1].id == OPT_NONE);

// Checks the rows before the terminator during compilation and returns false at the first bad one.
// It catches what the row count can't: a copied row with an unchanged id keeps the count right if
// another row is lost, but its id is then seen twice. It must stay usable in a constant
// expression, so it works with plain loops and a local array.
constexpr bool docsAreSound() {
  // One flag per option id, all false at the start. The array has 84 places for the ids 0 to 83,
  // so an id has to pass the range test before it is used as an index.
  bool seen[OPTION_COUNT] = {};
  // The bound i + 1 < DOC_ROWS leaves out the terminator, whose null description and OPT_NONE id
  // would fail the tests below.
  for (int i = 0; i + 1 < DOC_ROWS; ++i) {
    const OptionDoc& row = optionDocs[i];
    // This test comes before seen is indexed, as it also keeps the index within 1 to 83. The two
    // ids refused inside the table's range, OPT_UNKNOWN and OPT_DOCTYPE_MODE, are the options
    // without a parser, so the documentation covers just what can be set from text. An early
    // OPT_NONE is refused too, since it would hide the rows after it from the search.
    if (row.id <= OPT_UNKNOWN || row.id >= OPT_NONE || row.id == OPT_DOCTYPE_MODE) return false;
    // A second row for the same id could never be reached, because the search returns the first
    // match. The null tests come before the loops below, which read through both pointers.
    if (seen[row.id] || row.description == nullptr || row.seeAlso == nullptr) return false;
    seen[row.id] = true;
    // Every description ends with one blank after its last full stop.
    const char* d = row.description;
    // The length is counted by hand because std::strlen can't be relied on in a constant
    // expression.
    int n = 0;
    while (d[n] != '\0') ++n;
    // The test n < 2 comes first so that d[n - 1] and d[n - 2] are valid indexes. For "Used
    // internally. " n is 17: d[16] is the blank and d[15] the full stop, so the row passes.
    // Without the blank, or with two of them, it fails. The character before the blank is only
    // required not to be another blank; a full stop is not checked for.
    if (n < 2 || d[n - 1] != ' ' || d[n - 2] == ' ') return false;
    // Walks to the OPT_UNKNOWN terminator. A list that lacks it would be read beyond its array,
    // which is not allowed in a constant expression, so that mistake stops the build as well.
    for (int k = 0; row.seeAlso[k] != OPT_UNKNOWN; ++k) {
      // optionById returns null for ids from OPT_NONE up. Such an entry would make
      // optionSeeAlsoNext return null in mid-list, which a caller can't tell from the end, and the
      // ids after it would be lost.
      if (row.seeAlso[k] >= OPT_NONE) return false;
    }
  }
  // Reached only when no row failed. Together with the row count this means that no documented
  // option is missing.
  return true;
}
// Runs the check in the compiler, so a bad row costs nothing at run time and can't reach a built
// program.
static_assert(docsAreSound(), "documentation rows duplicated or malformed");

}  // namespace

// Returns the row for an id, or null when there is none, as for OPT_UNKNOWN, OPT_DOCTYPE_MODE,
// OPT_NONE and numbers outside the table. The id needs no range test because it is only compared,
// never used as an index. The pointer refers to the constant table and stays valid for the whole
// run.
const OptionDoc* optionDocLookup(int id) {
  // Tests for the terminator before the id is compared, so asking for OPT_NONE gives null and not
  // the closing row with its null description.
  for (const OptionDoc* row = optionDocs; row->id != OPT_NONE; ++row) {
    if (row->id == id) return row;
  }
  return nullptr;
}

// Gives the text with its entities and its trailing blank still in place. Null means either that
// def was null or that the option has no row, as with doctype-mode; the caller can't tell these
// apart from the result.
const char* optionDescription(const OptionDef* def) {
  if (def == nullptr) return nullptr;
  const OptionDoc* row = optionDocLookup(def->id);
  return row != nullptr ? row->description : nullptr;
}

// Gives the starting cursor for optionSeeAlsoNext. An option that is documented but has no related
// options yields a pointer to the OPT_UNKNOWN in seeNone, not null. Null is kept for a null def or
// an undocumented option. Callers need not treat the two differently, since optionSeeAlsoNext
// accepts both and ends at once.
const OptionId* optionSeeAlsoStart(const OptionDef* def) {
  if (def == nullptr) return nullptr;
  const OptionDoc* row = optionDocLookup(def->id);
  return row != nullptr ? row->seeAlso : nullptr;
}

// Returns the option under the cursor and moves the cursor on by one. For merge-divs the first
// call gives clean and leaves the cursor on OPT_UNKNOWN, and the second gives null. The caller
// owns the cursor variable, so several walks can run side by side.
const OptionDef* optionSeeAlsoNext(const OptionId** position) {
  // The tests run from the outside in, each making the next read possible. At the end the cursor
  // is left on the terminator, so further calls keep returning null and never step past the array.
  if (position == nullptr || *position == nullptr || **position == OPT_UNKNOWN) return nullptr;
  // The id is looked up before the cursor moves. The result can't be null for the lists used in
  // this table, because docsAreSound has already refused ids that optionById would turn down on
  // the high side and the loop above it stops at OPT_UNKNOWN.
  const OptionDef* def = optionById(**position);
  ++*position;
  return def;
}
}  // namespace vemo::engine
