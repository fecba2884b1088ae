// The help text, the listing of the switch table and the listings of
// configuration options.
#include "cli/help.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "cli/switches.h"
#include "config/option_ids.h"
#include "config/options.h"
#include "engine/identity.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "report/summary.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// Prints the command-line help and the switch and option listings to standard output, as plain
// text or XML, and looks switches up by word or by letter. Switches start in a constant table with
// one marker row; on first use that row is replaced by one row for each encoding, and the printers
// and lookups share the resulting list. Option data takes another path: describeOption reads one
// option into an OptionListing, and allowedText supplies its column of allowed values. Wrapped
// text columns go through printWrappedRow, which cuts lines with wrapPiece.
constexpr int SWITCH_CATEGORY_COUNT = static_cast<int>(std::size(switchCategories));
// printSwitchesXml and switchDocAt use a row's category directly as an index into
// switchCategories. That works only while entry i has id i, so reordering the categories without
// renumbering them stops the build here.
constexpr bool switchCategoryIdsMatch() {
  for (int i = 0; i < SWITCH_CATEGORY_COUNT; ++i)
    if (switchCategories[i].id != i) return false;
  return true;
}
static_assert(switchCategoryIdsMatch());

constexpr SwitchCategory FILE_MANIP = SWITCH_FILE_MANIP;
constexpr SwitchCategory PROCESS = SWITCH_PROCESS_DIRECTIVES;
constexpr SwitchCategory CHARSET = SWITCH_CHAR_ENCODING;
constexpr SwitchCategory MISC = SWITCH_MISC;

constexpr SwitchAction SET = ACTION_SET_OPTION;
constexpr SwitchAction TEXT = ACTION_OPTION_TEXT;
constexpr SwitchAction NUMBER = ACTION_OPTION_NUMBER;
constexpr OptionId NO_OPTION = OPT_NONE;

// clang-format off
constexpr CmdlineSwitch switchTable[] = {
    {"-output <file>", "write output to the specified <file>", "output-file: <file>", FILE_MANIP, "-o <file>", nullptr, TEXT, OPT_OUTPUT_FILE, 0, {"-output-file", nullptr}},
    {"-config <file>", "set configuration options from the specified <file>", nullptr, FILE_MANIP, nullptr, nullptr, ACTION_CONFIG_FILE, NO_OPTION, 0, {}},
    {"-file <file>", "write errors to the specified <file>", "error-file: <file>", FILE_MANIP, "-f <file>", nullptr, ACTION_ERROR_FILE, NO_OPTION, 0, {"-file", nullptr}},
    {"-modify", "modify the original input files", "write-back: yes", FILE_MANIP, "-m", nullptr, SET, OPT_WRITE_BACK, 1, {"change", "update"}},
    {"-indent", "indent element content", "indent: auto", PROCESS, "-i", nullptr, ACTION_INDENT, OPT_INDENT, 0, {}},
    {"-wrap <column>", "wrap text at the specified <column>. 0 is assumed if <column> is missing. When this option is omitted, the default of the configuration option \"wrap\" applies.", "wrap: <column>", PROCESS, "-w <column>", nullptr, NUMBER, OPT_WRAP, 0, {"-wrap", nullptr}},
    {"-upper", "force tags to upper case", "uppercase-tags: yes", PROCESS, "-u", nullptr, SET, OPT_UPPERCASE_TAGS, 1, {}},
    {"-clean", "replace FONT, NOBR and CENTER tags by CSS", "clean: yes", PROCESS, "-c", nullptr, SET, OPT_CLEAN, 1, {}},
    {"-bare", "strip out smart quotes and em dashes, etc.", "bare: yes", PROCESS, "-b", nullptr, SET, OPT_BARE, 1, {}},
    {"-numeric", "output numeric rather than named entities", "numeric-entities: yes", PROCESS, "-n", nullptr, SET, OPT_NUMERIC_ENTITIES, 1, {}},
    {"-errors", "only show errors", "markup: no", PROCESS, "-e", nullptr, SET, OPT_MARKUP, 0, {}},
    {"-quiet", "suppress nonessential output", "quiet: yes", PROCESS, "-q", nullptr, SET, OPT_QUIET, 1, {}},
    {"-omit", "omit optional end tags", "hide-endtags: yes", PROCESS, nullptr, nullptr, SET, OPT_HIDE_ENDTAGS, 1, {}},
    {"-xml", "specify the input is well formed XML", "input-xml: yes", PROCESS, nullptr, nullptr, SET, OPT_INPUT_XML, 1, {}},
    {"-asxml", "convert HTML to well formed XHTML", "output-xhtml: yes", PROCESS, "-asxhtml", nullptr, SET, OPT_OUTPUT_XHTML, 1, {}},
    {"-ashtml", "force XHTML to well formed HTML", "output-html: yes", PROCESS, nullptr, nullptr, SET, OPT_OUTPUT_HTML, 1, {}},
    {"-access <level>", "do additional accessibility checks (<level> = 0, 1, 2, 3). 0 is assumed if <level> is missing.", "accessibility-check: <level>", PROCESS, nullptr, nullptr, NUMBER, OPT_ACCESSIBILITY_CHECK, 0, {}},
    {nullptr, nullptr, nullptr, CHARSET, nullptr, nullptr, ACTION_ENCODING_SWITCHES, OPT_CHAR_ENCODING, 0, {}},
    {"-language <lang>", "set the two-letter language code <lang> (for future use)", "language: <lang>", CHARSET, nullptr, nullptr, TEXT, OPT_LANGUAGE, 0, {"lang", nullptr}},
    {"-version", "show the version of Vemo", nullptr, MISC, "-v", nullptr, ACTION_VERSION, NO_OPTION, 0, {"-version", nullptr}},
    {"-help", "list the command line options", nullptr, MISC, "-h", "-?", ACTION_HELP, NO_OPTION, 0, {}},
    {"-xml-help", "list the command line options in XML format", nullptr, MISC, nullptr, nullptr, ACTION_XML_HELP, NO_OPTION, 0, {}},
    {"-help-config", "list all configuration options", nullptr, MISC, nullptr, nullptr, ACTION_HELP_CONFIG, NO_OPTION, 0, {}},
    {"-xml-config", "list all configuration options in XML format", nullptr, MISC, nullptr, nullptr, ACTION_XML_CONFIG, NO_OPTION, 0, {}},
    {"-show-config", "list the current configuration settings", nullptr, MISC, nullptr, nullptr, ACTION_SHOW_CONFIG, NO_OPTION, 0, {}},
};
// clang-format on

// The switch's help text from the pair that char-encoding sets.
std::string encodingSwitchText(const EncodingDef& row) {
  // A text stored in the encoding's own row wins; the sentences below are built only for encodings
  // without one.
  if (row.switchText) return row.switchText;
  const char* input = encodingDef(row.charInput).displayName;
  const char* output = encodingDef(row.charOutput).displayName;
  // Equal input and output give the short sentence. A pair that differs names both, in the form
  // "use A for input, B for output".
  if (row.charInput == row.charOutput)
    return std::string("use ") + input + " for both input and output";
  return std::string("use ") + input + " for input, " + output + " for output";
}

struct ExpandedSwitches {
  // The rows in listing order. Rows copied from switchTable point at string literals, while the
  // generated encoding rows point into texts, so both vectors must live equally long and texts
  // must not change after construction.
  std::vector<CmdlineSwitch> rows;
  // Backs the names and texts of the encoding switches; sized before use,
  // so the pointers into it hold.
  std::vector<std::string> texts;

  ExpandedSwitches() {
    // Two strings are added per encoding, a name and a description. Without the reservation a
    // growing vector would move its strings, and pointers already taken to short strings, which
    // are commonly stored inside the string object, would dangle. The size covers a single marker
    // row; a second one in switchTable would exceed it.
    texts.reserve(2 * ENCODING_COUNT);
    for (const CmdlineSwitch& row : switchTable) {
      if (row.action != ACTION_ENCODING_SWITCHES) {
        rows.push_back(row);
        continue;
      }
      // Sorts the encodings by placing each at its switchPosition. The positions must be distinct
      // and run from 0 to ENCODING_COUNT - 1, because a gap would leave a null pointer that the
      // next loop dereferences.
      std::array<const EncodingDef*, ENCODING_COUNT> inOrder{};
      for (const EncodingDef& encoding : encodingTable)
        inOrder[encoding.switchPosition] = &encoding;
      for (const EncodingDef* encoding : inOrder) {
        // Starting from a copy of the marker row puts the generated switches under the same
        // heading and on the same option; only name, description, action and value differ.
        CmdlineSwitch entry = row;  // its category and option
        entry.name1 = texts.emplace_back(std::string("-") + encoding->optionName).c_str();
        entry.description = texts.emplace_back(encodingSwitchText(*encoding)).c_str();
        entry.action = ACTION_CHAR_ENCODING;
        // The encoding's id becomes the switch's value, so one action, ACTION_CHAR_ENCODING,
        // serves all the generated rows.
        entry.value = encoding->id;
        rows.push_back(entry);
      }
    }
  }
};

// The list is built at the first call and kept until the program ends, so pointers to its rows and
// texts can be handed out. Returning a reference matters: a copy's rows would still point into the
// texts of the original.
const ExpandedSwitches& expanded() {
  static const ExpandedSwitches switches;
  return switches;
}

bool endsRun(SwitchAction action) {
  // Relies on the order of the SwitchAction enumerators: ACTION_HELP and whatever comes after it
  // count as ending the run. An enumerator added on the wrong side changes which short names
  // isLetterName accepts.
  return action >= ACTION_HELP;
}

// A one-letter name, without argument, of a switch that can stand in a
// letter group.
bool isLetterName(const CmdlineSwitch& row, const char* name) {
  return name[0] == '-' && name[1] && !name[2] && !endsRun(row.action);
}

// The name as the command line takes it: no dash, no argument word.
bool nameIsWord(const char* name, const char* word) {
  // For "-wrap <column>" the space is at index 5, so the length is 5 - 1 = 4, the letters of
  // "wrap". A name without a space counts up to its end.
  const char* end = std::strchr(name, ' ');
  const size_t length = end ? size_t(end - name - 1) : std::strlen(name + 1);
  // Comparing lengths first rules out prefixes: neither "wra" nor "wraps" matches "-wrap
  // <column>". Case is ignored in the comparison that follows.
  if (std::strlen(word) != length) return false;
  return strCompareNNoCase(name + 1, word, length) == 0;
}

// Source for the rules under headings; the printf precision cuts off the piece needed. A category
// title longer than 65 characters would get a rule shorter than itself.
constexpr const char DASHES[] = "-----------------------------------------------------------------";
constexpr const char EQUALS[] = "=================================================================";
static_assert(sizeof DASHES - 1 == 65 && sizeof EQUALS - 1 == 65);

// These formats are passed to printWrappedRow as template arguments, which needs arrays with
// static storage rather than string literals.
constexpr const char CONFIG_ROW[] = "%-27.27s %-9.9s  %-40.40s\n";
constexpr const char SWITCH_ROW[] = " %-19.19s %-58.58s\n";
// Must agree with the precisions in CONFIG_ROW. A larger width here would let wrapPiece deliver
// characters that printf then cuts off, losing them from the listing.
constexpr int CONFIG_WIDTHS[] = {27, 9, 40};

// The description of one option in the configuration listings.
struct OptionListing {
  const char* name = nullptr;
  const char* category = nullptr;
  const char* typeName = nullptr;
  const char* allowed = nullptr;  // none: the pick-list names are shown
  // May stay null, as it does for the tag-list options; the printers then show an empty value.
  const char* current = nullptr;
  // False for options that take free text: allowedText then gives "-" and the XML listing an empty
  // example element.
  bool hasAllowed = true;
  // Because current can point in here, a listing must not be copied or outlived by that pointer.
  // Sixteen bytes hold the largest 32-bit value, 4294967295, with its terminator.
  char numberText[16] = {};  // backs `current` for Integer options
};

std::string pickNames(const OptionDef* def) {
  std::string names;
  // The iterator moves position forward itself and sets it to 0 at the end. An option without
  // pick-list names gives an empty string.
  int position = pickIterStart(def);
  while (position > 0) {
    const char* name = pickIterNext(def, &position);
    if (!name) break;
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

// Lets describeOption tell integer options that also accept "yes" from those that take plain
// numbers. The comparison is exact, including case.
bool pickListHas(const OptionDef* def, const char* wanted) {
  int position = pickIterStart(def);
  while (position > 0) {
    const char* name = pickIterNext(def, &position);
    if (name && std::strcmp(name, wanted) == 0) return true;
  }
  return false;
}

const char* categoryNameOf(const OptionDef* def) {
  const char* name = optionCategoryName(optionDefCategory(def));
  // Ends the program rather than returning null, so callers can print the category without a test.
  if (!name) {
    // The table is fixed; a category outside it is a fault of the program.
    std::fprintf(stderr, "Fatal error: impossible value for id='%d'.\n", optionDefCategory(def));
    std::abort();
  }
  return name;
}

void describeOption(Document* doc, const OptionDef* def, OptionListing* out) {
  OptionId id = static_cast<OptionId>(optionDefId(def));
  out->name = optionDefName(def);
  out->category = categoryNameOf(def);
  int type = optionDefType(def);
  // Options whose type alone would describe them wrongly or too vaguely are handled by id and
  // return early; the others fall through to the tests on type below. The caller passes a fresh
  // listing, since fields not set here keep their defaults.
  switch (id) {
    case OPT_CHAR_ENCODING:
    case OPT_INPUT_ENCODING:
    case OPT_OUTPUT_ENCODING: {
      out->typeName = "Encoding";
      const char* name = encodingOptionName(encodingOption(doc, id));
      out->current = name ? name : "?";
      return;
    }
    case OPT_NEWLINE:
      out->typeName = "enum";
      // A fixed text stands in for the value because the default differs between platforms. It
      // carries markup meant for the XML listing, and printCurrentConfig replaces it with the
      // actual setting.
      out->current = "<em>Platform dependent</em>";
      return;
    case OPT_REPEATED_ATTRIBUTES:
    case OPT_ACCESSIBILITY_CHECK:
      // Leaving allowed null makes allowedText list the pick-list names.
      out->typeName = "enum";
      out->current = optionCurrentPickName(doc, id);
      return;
    case OPT_DOCTYPE: {
      out->typeName = "DocType";
      // The doctype setting is spread over two options: a mode with a name is shown by that name,
      // and otherwise the doctype string itself is shown.
      const char* mode = optionCurrentPickName(doc, OPT_DOCTYPE_MODE);
      out->current = mode ? mode : optionGetString(doc, OPT_DOCTYPE);
      return;
    }
    case OPT_NEW_INLINE_TAGS:
    case OPT_NEW_BLOCKLEVEL_TAGS:
    case OPT_NEW_EMPTY_TAGS:
    case OPT_NEW_PRE_TAGS:
      out->typeName = "Tag names";
      // The current value stays null because the names are kept as declared tags, not as one
      // string; printCurrentConfig walks them itself.
      out->allowed = "tagX, tagY, ...";
      return;
    default:
      break;
  }
  if (type == OPTTYPE_STRING) {
    out->typeName = "String";
    out->hasAllowed = false;
    out->current = optionGetString(doc, id);
  } else if (type == OPTTYPE_INTEGER && pickListHas(def, "yes")) {
    // This test has to come before the plain integer one, which would otherwise catch these
    // options and show their state as a number.
    out->typeName = "AutoBool";
    out->allowed = "auto, y/n, yes/no, t/f, true/false, 1/0";
    out->current = optionCurrentPickName(doc, id);
  } else if (type == OPTTYPE_INTEGER) {
    out->typeName = "Integer";
    // For wrap, 0 has a meaning of its own, so its text says so.
    out->allowed = id == OPT_WRAP ? "0 (no wrapping), 1, 2, ..." : "0, 1, 2, ...";
    std::snprintf(out->numberText, sizeof out->numberText, "%u",
                  static_cast<unsigned>(optionGetInt(doc, id)));
    // Points into the caller's listing, so the number lasts as long as that object.
    out->current = out->numberText;
  } else {
    // Reached by any type that is neither string nor integer.
    out->typeName = "Boolean";
    out->allowed = "y/n, yes/no, t/f, true/false, 1/0";
    out->current = optionCurrentPickName(doc, id);
  }
}

// A missing value range wins over a fixed text, and a fixed text over the names gathered from the
// pick list.
std::string allowedText(const OptionDef* def, const OptionListing& listing) {
  if (!listing.hasAllowed) return "-";
  if (listing.allowed) return listing.allowed;
  return pickNames(def);
}

// Prints one row of up to three columns, each wrapped at its own width;
// the row takes as many lines as its longest column. The format and the
// column count are template arguments, so the compiler checks the one
// against the other.
template <const char* format, int columns>
void printWrappedRow(const int* widths, const char* const* texts) {
  // Each entry is the text still to be printed in its column and becomes null once the column is
  // used up. Unused columns start as null, so they cannot keep the loop going.
  const char* rest[3] = {texts[0], columns > 1 ? texts[1] : nullptr,
                         columns > 2 ? texts[2] : nullptr};
  std::vector<char> pieces[3];
  // One byte more than the width leaves room for the terminator that wrapPiece writes.
  for (int c = 0; c < columns; ++c) pieces[c].assign(static_cast<size_t>(widths[c]) + 1, '\0');
  // Testing at the end prints one line even when all texts are empty. A column that finishes early
  // gives empty pieces, which the format pads to keep the others aligned: with texts of one and
  // three pieces, lines two and three have a blank first column.
  do {
    for (int c = 0; c < columns; ++c) rest[c] = wrapPiece(rest[c], widths[c], pieces[c].data());
    // The branch is chosen at compile time so that each instance holds only the printf call whose
    // argument count fits its format.
    if constexpr (columns == 2)
      std::printf(format, pieces[0].data(), pieces[1].data());
    else
      std::printf(format, pieces[0].data(), pieces[1].data(), pieces[2].data());
  } while (rest[0] || rest[1] || (columns > 2 && rest[2]));
}

// The listed options sorted by name, byte by byte.
std::vector<const OptionDef*> optionsByName(Document* doc) {
  // Holds pointers to the option definitions, not copies. Read-only options are included;
  // printConfigHelp filters them out, while printCurrentConfig shows them with a mark.
  std::vector<const OptionDef*> defs;
  int position = optionIterStart(doc);
  while (position > 0) {
    const OptionDef* def = optionIterNext(doc, &position);
    if (!def) break;
    defs.push_back(def);
  }
  std::sort(defs.begin(), defs.end(), [](const OptionDef* a, const OptionDef* b) {
    return std::strcmp(optionDefName(a), optionDefName(b)) < 0;
  });
  return defs;
}

void printEscaped(const char* element, const char* text) {
  // Switch names and descriptions contain angle brackets, as in -output, whose argument word would
  // otherwise be read as an XML element.
  std::string escaped;
  for (const char* p = text; *p; ++p) {
    switch (*p) {
      case '"':
        escaped += "&quot;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += *p;
    }
  }
  std::printf("  <%s>%s</%s>\n", element, escaped.c_str(), element);
}

bool isTagListOption(int id) {
  return id == OPT_NEW_INLINE_TAGS || id == OPT_NEW_BLOCKLEVEL_TAGS || id == OPT_NEW_EMPTY_TAGS ||
         id == OPT_NEW_PRE_TAGS;
}

}  // namespace

// Copies the next line of text into piece and returns where the following line starts, or null
// when nothing is left. The piece buffer must hold width + 1 bytes, and it ends up terminated even
// for null text. Callers feed the result back in until it is null, as printWrappedRow does.
const char* wrapPiece(const char* text, int width, char* piece) {
  piece[0] = '\0';
  if (!text) return nullptr;
  size_t length = std::strlen(text);
  if (width <= 0) return nullptr;  // nothing fits: give up rather than loop
  size_t limit = static_cast<size_t>(width);
  if (length <= limit) {
    std::memcpy(piece, text, length + 1);
    return nullptr;
  }
  // Without a usable space the text is cut hard at the width and no character is dropped.
  size_t cut = limit;
  const char* rest = text + limit;
  // The search starts one past the last column, so a word ending exactly at the width stays whole.
  // "force tags to upper case" at width 10 has a space at index 10: the piece is "force tags" and
  // the rest "to upper case". Stopping before index 0 guarantees a piece of at least one
  // character, so repeated calls come to an end.
  for (size_t p = limit; p > 0; --p) {
    if (text[p] == ' ') {
      cut = p;
      // Skips the space itself, so the next line does not begin with it.
      rest = text + p + 1;
      break;
    }
  }
  std::memcpy(piece, text, cut);
  piece[cut] = '\0';
  return rest;
}

void printHelp(Document*, const char* programName) {
  std::printf("%s [option...] [file...] [option...] [file...]\n", programName ? programName : "");
  std::printf("Utility to clean up and pretty print HTML/XHTML/XML\n");
  std::printf("see %s\n", VEMO_HOME_ADDRESS);
  std::printf("\n");
  std::printf("Options for %s for %s released on %s:\n", PRODUCT_NAME, PLATFORM_TEXT,
              RELEASE_DATE_TEXT);
  std::printf("\n");
  // Must agree with the precisions in SWITCH_ROW, or printf would cut wrapped pieces short.
  static constexpr int widths[] = {19, 58};
  for (const SwitchCategoryDef& category : switchCategories) {
    int titleLength = static_cast<int>(std::strlen(category.title));
    std::printf("%s\n", category.title);
    // The title's length is both width and precision, so the rule is as long as the title.
    std::printf("%*.*s\n", titleLength, titleLength, DASHES);
    const SwitchList switches = listedSwitches();
    for (const CmdlineSwitch* row = switches.rows; row < switches.rows + switches.count; ++row) {
      // Going through the whole list once per category groups the switches by heading while
      // keeping list order inside each group.
      if (row->category != category.id) continue;
      std::string names = row->name1;
      for (const char* other : {row->name2, row->name3})
        if (other) names += std::string(", ") + other;
      const char* texts[] = {names.c_str(), row->description};
      printWrappedRow<SWITCH_ROW, 2>(widths, texts);
    }
    std::printf("\n");
  }
  std::printf("Use --blah blarg for any configuration option \"blah\" with argument \"blarg\"\n");
  std::printf("\n");
  std::printf("Input/Output default to stdin/stdout respectively\n");
  std::printf("Single letter options apart from -f may be combined\n");
  std::printf("as in:  vemo -f errs.txt -imu foo.html\n");
  std::printf("For further info on HTML see %s\n", STANDARDS_MARKUP_ADDRESS);
  std::printf("\n");
}

// Writes only the option elements, with no XML declaration or root element around them. A switch
// with no configuration equivalent still gets an empty eqconfig element.
void printSwitchesXml(Document*, const char*) {
  const SwitchList switches = listedSwitches();
  for (const CmdlineSwitch* row = switches.rows; row < switches.rows + switches.count; ++row) {
    std::printf(" <option class=\"%s\">\n", switchCategories[row->category].key);
    for (const char* name : {row->name1, row->name2, row->name3})
      if (name) printEscaped("name", name);
    if (row->description) printEscaped("description", row->description);
    if (row->eqconfig)
      printEscaped("eqconfig", row->eqconfig);
    else
      std::printf("  <eqconfig />\n");
    std::printf(" </option>\n");
  }
}

void printConfigHelp(Document* doc, const char*) {
  std::printf("\n%s Configuration Settings\n\n", PRODUCT_NAME);
  std::printf("Within a file, use the form:\n\n");
  std::printf("wrap: 72\n");
  std::printf("indent: no\n\n");
  std::printf("When specified on the command line, use the form:\n\n");
  std::printf("--wrap 72 --indent no\n\n");
  std::printf(CONFIG_ROW, "Name", "Type", "Allowable values");
  // The 65 signs are cut by the format to 27, 9 and 40, underlining each column in full.
  std::printf(CONFIG_ROW, EQUALS, EQUALS, EQUALS);
  for (const OptionDef* def : optionsByName(doc)) {
    // Read-only options cannot be set by the user, so this help on setting options leaves them
    // out.
    if (optionIsReadOnly(def)) continue;
    OptionListing listing;
    describeOption(doc, def, &listing);
    std::string allowed = allowedText(def, listing);
    const char* texts[] = {listing.name, listing.typeName, allowed.c_str()};
    printWrappedRow<CONFIG_ROW, 3>(CONFIG_WIDTHS, texts);
  }
}

void printConfigXml(Document* doc, const char*) {
  // Keeps the order of the option iterator; unlike the text listings, this one is not sorted.
  int position = optionIterStart(doc);
  while (position > 0) {
    const OptionDef* def = optionIterNext(doc, &position);
    if (!def) break;
    if (optionIsReadOnly(def)) continue;
    OptionListing listing;
    describeOption(doc, def, &listing);
    std::printf(" <option class=\"%s\">\n", listing.category);
    std::printf("  <name>%s</name>\n", listing.name);
    std::printf("  <type>%s</type>\n", listing.typeName);
    if (listing.current)
      std::printf("  <default>%s</default>\n", listing.current);
    else
      std::printf("  <default />\n");
    if (listing.hasAllowed)
      std::printf("  <example>%s</example>\n", allowedText(def, listing).c_str());
    else
      std::printf("  <example />\n");
    // Descriptions are stored already escaped for XML.
    if (const char* description = optionDescription(def)) {
      std::printf("  <description>%s</description>\n", description);
    } else {
      std::printf("  <description />\n");
      // The warning goes to standard error, which keeps it out of the XML on standard output.
      std::fprintf(stderr, "Warning: option `%s' is not documented.\n", listing.name);
    }
    const OptionId* seeAlso = optionSeeAlsoStart(def);
    if (seeAlso) {
      // Each call moves the seeAlso cursor on and returns null at the end of the list.
      while (const OptionDef* other = optionSeeAlsoNext(&seeAlso))
        std::printf("  <seealso>%s</seealso>\n", optionDefName(other));
    }
    std::printf(" </option>\n");
  }
}

void printCurrentConfig(Document* doc, const char*) {
  std::printf("\nConfiguration File Settings:\n\n");
  std::printf(CONFIG_ROW, "Name", "Type", "Current Value");
  std::printf(CONFIG_ROW, EQUALS, EQUALS, EQUALS);
  for (const OptionDef* def : optionsByName(doc)) {
    OptionListing listing;
    describeOption(doc, def, &listing);
    int id = optionDefId(def);
    // Read-only options are listed here too, with an asterisk that the closing lines explain.
    const char* mark = optionIsReadOnly(def) ? "*" : "";
    if (isTagListOption(id)) {
      // The declared-tag list is newest first; show the names in the order given.
      std::vector<const char*> names;
      const ElementDef* position = declaredTagIterStart(doc);
      while (const char* name = declaredTagIterNext(doc, static_cast<OptionId>(id), &position))
        names.push_back(name);
      std::reverse(names.begin(), names.end());
      // The mark takes the place of the second space in CONFIG_ROW, so values still start in the
      // same column under the heading. They are cut at 39 characters, not wrapped.
      std::printf("%-27.27s %-9.9s %-1.1s%-39.39s\n", listing.name, listing.typeName, mark,
                  names.empty() ? "" : names[0]);
      // Further tag names get a line each, with blank name and type columns.
      for (size_t i = 1; i < names.size(); ++i) std::printf(CONFIG_ROW, "", "", names[i]);
      continue;
    }
    const char* current = listing.current;
    // Replaces the platform placeholder from describeOption with the setting in force.
    if (id == OPT_NEWLINE) current = optionCurrentPickName(doc, OPT_NEWLINE);
    std::printf("%-27.27s %-9.9s %-1.1s%-39.39s\n", listing.name, listing.typeName, mark,
                current ? current : "");
  }
  std::printf("\n\nValues marked with an *asterisk are calculated \ninternally by %s\n\n",
              PRODUCT_NAME);
}

// Indexes run over the expanded list, encoding switches included, so a caller can count up from 0
// until false is returned. On false, out is left untouched. The pointers handed out belong to the
// shared list and stay valid until the program ends.
bool switchDocAt(int index, SwitchDoc* out) {
  const SwitchList switches = listedSwitches();
  if (index < 0 || index >= switches.count || !out) return false;
  const CmdlineSwitch& row = switches.rows[index];
  out->names[0] = row.name1;
  out->names[1] = row.name2;
  out->names[2] = row.name3;
  out->description = row.description;
  out->configEquivalent = row.eqconfig;
  out->categoryTitle = switchCategories[row.category].title;
  return true;
}

void optionDocText(Document* doc, const OptionDef* def, OptionDocText* out, char* allowedBuffer,
                   int allowedSize) {
  OptionListing listing;
  describeOption(doc, def, &listing);
  // Text that does not fit is cut and still terminated, provided allowedSize is at least 1.
  std::snprintf(allowedBuffer, static_cast<size_t>(allowedSize), "%s",
                allowedText(def, listing).c_str());
  out->typeName = listing.typeName;
  // Points at the caller's buffer, so the text lives as long as that buffer. The listing is local,
  // which is why its current value, possibly held in numberText, is not passed on.
  out->allowed = allowedBuffer;
}
// The rows belong to the shared static list; callers neither free nor change them.
SwitchList listedSwitches() {
  const std::vector<CmdlineSwitch>& rows = expanded().rows;
  return {rows.data(), static_cast<int>(rows.size())};
}

// Takes the word without its leading dash and returns the first matching row, or null for a null,
// empty or unknown word. Single letters that can be grouped are left to findSwitchLetter, so "m"
// finds nothing here, while "modify" does.
const CmdlineSwitch* findSwitchWord(const char* word) {
  if (!word || !*word) return nullptr;
  for (const CmdlineSwitch& row : expanded().rows) {
    for (const char* name : {row.name1, row.name2, row.name3}) {
      if (!name || isLetterName(row, name)) continue;
      // "-?" takes anything after it: a shell may have expanded a bare one.
      if (std::strcmp(name, "-?") == 0 ? word[0] == '?' : nameIsWord(name, word)) return &row;
    }
    // Unlisted names are compared whole, with no dash removed and no argument word cut. An entry
    // "-wrap" therefore matches a word that still begins with a dash of its own.
    for (const char* other : row.unlisted)
      if (other && strCompareNoCase(other, word) == 0) return &row;
  }
  return nullptr;
}

// Case matters here, unlike in findSwitchWord: 'm' finds the -modify row and 'M' finds none.
// Letters whose switch takes an argument or ends the run, such as 'f' or 'h', also give null.
const CmdlineSwitch* findSwitchLetter(char letter) {
  for (const CmdlineSwitch& row : expanded().rows)
    for (const char* name : {row.name1, row.name2, row.name3})
      if (name && isLetterName(row, name) && name[1] == letter) return &row;
  return nullptr;
}
}  // namespace vemo::engine
