// Option values from text and configuration files. All text is read one
// character at a time through the configuration CharReader; the store's
// lookahead holds the character most recently read (-1 at the end).

#include "config/config_file.h"

#include <string>

#include "dict/elements.h"
#include "engine/document.h"
#include "io/platform.h"
#include "io/stream.h"
#include "lexer/version.h"
#include "report/report.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

constexpr int END = -1;

// Longest words the parsers take, in characters.
constexpr size_t NEWLINE_WORD_LIMIT = 15;
constexpr size_t DOCTYPE_WORD_LIMIT = 31;
constexpr size_t ENCODING_WORD_LIMIT = 62;
constexpr size_t REPEATED_WORD_LIMIT = 63;
constexpr size_t CSS_PREFIX_LIMIT = 254;
constexpr size_t NAME_LIMIT = 1022;
constexpr size_t STRING_LIMIT = 8190;
constexpr size_t OPTION_NAME_LIMIT = 63;

bool isLineEnd(int c) {
  return c == '\n' || c == '\r' || c == '\f';
}
bool isWhite(int c) {
  return c == ' ' || c == '\t' || isLineEnd(c);
}
bool isDigit(int c) {
  return c >= '0' && c <= '9';
}
bool isAsciiLetter(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int readNext(CharReader* reader) {
  if (reader == nullptr) return END;
  const uint32_t ch = readChar(reader);
  return ch == END_OF_INPUT ? END : static_cast<int>(ch);
}

int advance(Document* doc) {
  OptionStore& store = doc->options;
  if (store.lookahead != END) store.lookahead = readNext(store.configReader);
  return store.lookahead;
}

int skipBlanks(Document* doc) {
  int c = doc->options.lookahead;
  while (isWhite(c) && !isLineEnd(c)) c = advance(doc);
  return c;
}

// Option strings are UTF-8 like all text in the engine, so a character
// beyond ASCII is stored as its UTF-8 sequence rather than cut to a byte.
void appendChar(std::string& text, int c) {
  if (c < 0x80) {
    text.push_back(static_cast<char>(c));
    return;
  }
  unsigned char bytes[8];
  const unsigned char* end = putUtf8Char(bytes, static_cast<uint32_t>(c));
  text.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(end - bytes));
}

// Appends characters up to white space or the end, at most `limit` of them.
std::string readWord(Document* doc, size_t limit, bool lowerCase = false) {
  std::string word;
  int c = doc->options.lookahead;
  while (c != END && !isWhite(c) && word.size() < limit) {
    appendChar(word, lowerCase && c < 0x80 ? asciiLower(static_cast<char>(c)) : c);
    c = advance(doc);
  }
  return word;
}

bool badValue(Document* doc, const OptionDef* def) {
  reportBadOptionValue(doc, def->name);
  return false;
}

// A CSS class name: an identifier that does not start with a digit (nor with
// a hyphen and a digit). Backslash escapes and non-ASCII bytes are allowed.
bool isCssClassName(const std::string& name) {
  const size_t n = name.size();
  if (n == 0) return false;
  size_t i = 0;
  if (name[0] == '-') {
    if (n == 1 || isDigit(static_cast<unsigned char>(name[1]))) return false;
    i = 1;
  }
  if (isDigit(static_cast<unsigned char>(name[i]))) return false;
  for (; i < n; ++i) {
    const unsigned char ch = static_cast<unsigned char>(name[i]);
    if (ch == '\\') {
      if (i + 1 >= n) return false;  // an escape needs something to escape
      ++i;
      continue;
    }
    if (!(isAsciiLetter(ch) || isDigit(ch) || ch == '-' || ch == '_' || ch >= 0x80)) return false;
  }
  return true;
}

// Parsers run from text can meet the two rows that have none.
bool runParser(Document* doc, const OptionDef* def) {
  if (def->parser != nullptr) return def->parser(doc, def);
  // Neither can be set from text. unknown! stands for no option at all;
  // doctype-mode exists but follows from doctype, so its value is refused.
  if (def->id == OPT_UNKNOWN) {
    reportNoSuchOption(doc, def->name);
    return false;
  }
  return badValue(doc, def);
}

// The reader state of an outer parse, kept while a nested one runs.
struct SavedReader {
  CharReader* reader;
  int lookahead;
};

SavedReader installReader(Document* doc, CharReader* reader) {
  OptionStore& store = doc->options;
  const SavedReader saved{store.configReader, store.lookahead};
  store.configReader = reader;
  store.lookahead = 0;  // anything but END, so that advance reads
  advance(doc);
  return saved;
}

void uninstallReader(Document* doc, const SavedReader& saved) {
  doc->options.configReader = saved.reader;
  doc->options.lookahead = saved.lookahead;
}

std::string expandHomePath(const char* path) {
  if (path[0] == '~' && path[1] == '/') {
    if (const char* home = readEnvironment("HOME"); home != nullptr) {
      return std::string(home) + (path + 1);
    }
  }
  return path;
}

}  // namespace

bool parseInteger(Document* doc, const OptionDef* def) {
  int c = skipBlanks(doc);
  if (!isDigit(c)) return badValue(doc, def);
  uint32_t value = 0;  // wraps at 32 bits like the stored cell
  while (isDigit(c)) {
    value = value * 10u + static_cast<uint32_t>(c - '0');
    c = advance(doc);
  }
  optionSetInt(doc, def->id, static_cast<int>(value));
  return true;
}

bool parseBoolean(Document* doc, const OptionDef* def) {
  switch (skipBlanks(doc)) {
    case '0':
    case 'F':
    case 'N':
    case 'f':
    case 'n':
      optionSetBool(doc, def->id, false);
      return true;
    case '1':
    case 'T':
    case 'Y':
    case 't':
    case 'y':
      optionSetBool(doc, def->id, true);
      return true;
    default:
      return badValue(doc, def);
  }
}

bool parseAutoBoolean(Document* doc, const OptionDef* def) {
  switch (skipBlanks(doc)) {
    case '0':
    case 'F':
    case 'N':
    case 'f':
    case 'n':
      optionSetInt(doc, def->id, AUTOBOOL_NO);
      return true;
    case '1':
    case 'T':
    case 'Y':
    case 't':
    case 'y':
      optionSetInt(doc, def->id, AUTOBOOL_YES);
      return true;
    case 'A':
    case 'a':
      optionSetInt(doc, def->id, AUTOBOOL_AUTO);
      return true;
    default:
      return badValue(doc, def);
  }
}

bool parseNewline(Document* doc, const OptionDef* def) {
  skipBlanks(doc);
  const std::string word = readWord(doc, NEWLINE_WORD_LIMIT);
  static constexpr const char* names[] = {"lf", "crlf", "cr"};
  for (int i = 0; i < 3; ++i) {
    if (strCompareNoCase(word.c_str(), names[i]) == 0) {
      optionSetInt(doc, def->id, i);
      return true;
    }
  }
  return badValue(doc, def);
}

bool parseRepeatedAttributes(Document* doc, const OptionDef* def) {
  skipBlanks(doc);
  const std::string word = readWord(doc, REPEATED_WORD_LIMIT);
  if (strCompareNoCase(word.c_str(), "keep-first") == 0) {
    optionSetInt(doc, def->id, REPEATED_KEEP_FIRST);
  } else if (strCompareNoCase(word.c_str(), "keep-last") == 0) {
    optionSetInt(doc, def->id, REPEATED_KEEP_LAST);
  } else {
    return badValue(doc, def);
  }
  return true;
}

bool parseEncoding(Document* doc, const OptionDef* def) {
  skipBlanks(doc);
  const std::string word = readWord(doc, ENCODING_WORD_LIMIT, true);
  const EncodingId encoding = encodingIdFromOptionName(word.c_str());
  if (encoding < 0) return badValue(doc, def);
  optionSetInt(doc, def->id, encoding);
  if (def->id == OPT_CHAR_ENCODING) applyCharEncoding(doc, encoding);
  return true;
}

bool parseName(Document* doc, const OptionDef* def) {
  skipBlanks(doc);
  const std::string word = readWord(doc, NAME_LIMIT);
  if (word.empty()) return badValue(doc, def);
  optionSetString(doc, def->id, word.c_str());
  return true;
}

bool parseCssPrefix(Document* doc, const OptionDef* def) {
  skipBlanks(doc);
  std::string word = readWord(doc, CSS_PREFIX_LIMIT);
  if (!isCssClassName(word)) return badValue(doc, def);
  word.push_back('-');
  optionSetString(doc, def->id, word.c_str());
  return true;
}

bool parseString(Document* doc, const OptionDef* def) {
  int c = skipBlanks(doc);
  int quote = 0;
  if (c == '"' || c == '\'') {
    quote = c;
    c = advance(doc);
  }
  std::string text;
  bool taken = false;  // something other than white space has been taken
  while (c != END && c != '\r' && c != '\n' && !(quote != 0 && c == quote) &&
         text.size() < STRING_LIMIT) {
    if (isWhite(c)) {
      if (taken) text.push_back(' ');
    } else {
      appendChar(text, c);
      taken = true;
    }
    c = advance(doc);
  }
  optionSetString(doc, def->id, text.c_str());
  return true;
}

bool parseDoctype(Document* doc, const OptionDef* def) {
  const int c = skipBlanks(doc);
  if (c == '"' || c == '\'') {
    const bool result = parseString(doc, def);
    if (result) optionSetInt(doc, OPT_DOCTYPE_MODE, DOCTYPE_USER);
    return result;
  }
  const std::string word = readWord(doc, DOCTYPE_WORD_LIMIT);
  static constexpr struct {
    const char* name;
    int mode;
  } modes[] = {{"auto", DOCTYPE_AUTO},
               {"omit", DOCTYPE_OMIT},
               {"strict", DOCTYPE_STRICT},
               {"loose", DOCTYPE_TRANSITIONAL},
               {"transitional", DOCTYPE_TRANSITIONAL}};
  for (const auto& m : modes) {
    if (strCompareNoCase(word.c_str(), m.name) == 0) {
      optionSetInt(doc, OPT_DOCTYPE_MODE, m.mode);
      return true;
    }
  }
  return badValue(doc, def);
}

bool parseTagList(Document* doc, const OptionDef* def) {
  const int kind = tagKindForOption(def->id);
  if (kind == 0) {
    reportNoSuchOption(doc, def->name);
    return false;
  }
  optionSetString(doc, def->id, nullptr);
  removeDeclaredTags(doc, kind);

  std::string list;
  int count = 0;
  int c = skipBlanks(doc);
  while (c != END) {
    if (c == ' ' || c == '\t' || c == ',') {
      c = advance(doc);
    } else if (isLineEnd(c)) {
      const int end = c;
      c = advance(doc);
      if (end == '\r' && c == '\n') c = advance(doc);
      if (isWhite(c)) continue;  // the list goes on on this line
      // The list has ended. Give the caller a line end followed by the
      // line that is not part of the list, and leave c where it is.
      if (c != END) {
        ungetChar(static_cast<uint32_t>(c), doc->options.configReader);
        ungetChar('\n', doc->options.configReader);
      }
      break;
    } else {
      std::string name;
      while (c != END && !isWhite(c) && c != ',' && name.size() < NAME_LIMIT) {
        appendChar(name, c);
        c = advance(doc);
      }
      declareTag(doc, kind, name.c_str());
      if (count > 0) list += ", ";
      list += name;
      ++count;
    }
  }
  if (count == 0) return false;
  optionSetString(doc, def->id, list.c_str());
  return true;
}

bool applyCharEncoding(Document* doc, EncodingId encoding) {
  if (doc == nullptr || !isEncodingId(encoding)) return false;
  const EncodingDef& row = encodingDef(encoding);
  optionSetInt(doc, OPT_CHAR_ENCODING, encoding);
  optionSetInt(doc, OPT_INPUT_ENCODING, row.charInput);
  optionSetInt(doc, OPT_OUTPUT_ENCODING, row.charOutput);
  return true;
}

bool optionParseValue(Document* doc, int id, const char* text) {
  if (doc == nullptr) return false;
  const OptionDef* def = optionById(id);
  if (def == nullptr || text == nullptr) {
    reportBadOptionValue(doc, def != nullptr ? def->name : optionTable[OPT_UNKNOWN].name);
    return false;
  }
  ByteBuffer buffer;
  buffer.bytes = reinterpret_cast<const unsigned char*>(text);
  buffer.size = strLength(text);
  buffer.capacity = buffer.size;
  CharReader* reader = makeMemoryReader(doc, &buffer, ENC_ASCII);
  const SavedReader saved = installReader(doc, reader);
  const bool result = runParser(doc, def);
  releaseReader(reader);
  uninstallReader(doc, saved);
  return result;
}

bool optionParseNamed(Document* doc, const char* name, const char* text) {
  if (doc == nullptr) return false;
  const OptionDef* def = optionByName(name);
  if (def == nullptr) {
    reportNoSuchOption(doc, name != nullptr ? name : "");
    return false;
  }
  return optionParseValue(doc, def->id, text);
}

int loadConfigFile(Document* doc, const char* path) {
  if (doc == nullptr) return E_NULL_DOCUMENT;
  const uint32_t messagesBefore = doc->configMessageCount;
  const std::string fullPath = expandHomePath(path != nullptr ? path : "");
  FILE* file = openFileForReading(fullPath.c_str());
  if (file == nullptr) {
    reportCantOpen(doc, fullPath.c_str(), LEVEL_CONFIG);
    return -1;
  }
  CharReader* reader = makeFileReader(doc, file, ENC_ASCII);
  const SavedReader saved = installReader(doc, reader);
  int c = skipBlanks(doc);
  while (c != END) {
    if (c != '#' && c != '/') {
      std::string name;
      while (c != ':' && c != END && !isLineEnd(c) && name.size() < OPTION_NAME_LIMIT) {
        appendChar(name, c);
        c = advance(doc);
      }
      if (c == ':') {
        const OptionDef* def = optionByName(name.c_str());
        advance(doc);
        if (def != nullptr) {
          runParser(doc, def);
        } else {
          reportNoSuchOption(doc, name.c_str());
        }
      }
    }
    // Skip the rest of the entry's line, then every line that begins with
    // white space: only the tag lists continue onto such lines.
    c = doc->options.lookahead;
    while (c != END && !isLineEnd(c)) c = advance(doc);
    if (c != END) c = advance(doc);
    while (c != END && isWhite(c)) {
      while (c != END && !isLineEnd(c)) c = advance(doc);
      if (c != END) c = advance(doc);
    }
  }
  releaseReader(reader);
  closeFile(file);
  uninstallReader(doc, saved);
  adjustOptions(doc);
  return doc->configMessageCount > messagesBefore ? 1 : 0;
}
}  // namespace vemo::engine
