#pragma once
// Lexical state of one parse. Every token's text lives in the one growing
// UTF-8 text buffer, which nodes refer to by offsets.

#include <cstdint>
#include <string>
#include <vector>

#include "dict/elements.h"
#include "lexer/charclass.h"
#include "lexer/lex_mode.h"

namespace vemo::engine {

struct Document;
struct DocNode;
struct NodeAttr;
struct InlineEntry;

// Tokenizer states (the `state` field). 7 is not used.
enum LexState : int {
  LEXSTATE_CONTENT = 0,
  LEXSTATE_LT = 1,  // just read "<"
  LEXSTATE_ENDTAG = 2,
  LEXSTATE_STARTTAG = 3,
  LEXSTATE_COMMENT = 4,
  LEXSTATE_DOCTYPE = 5,
  LEXSTATE_PROCINSTR = 6,
  LEXSTATE_CDATA = 8,
  LEXSTATE_SECTION = 9,
  LEXSTATE_ASP = 10,
  LEXSTATE_JSTE = 11,
  LEXSTATE_PHP = 12,
  LEXSTATE_XMLDECL = 13,
};

// One generated CSS class of the style conversion; the list hangs off the
// Scanner and dies with it (newest rule first).
struct StyleRule {
  char* element = nullptr;     // owned
  char* className = nullptr;   // owned
  char* properties = nullptr;  // owned
  StyleRule* next = nullptr;
};

// Stands for the "&" of an entity reference that XML input keeps as written
// (one to an entity its internal subset declares): the text buffer holds
// this character, the name and the ";", and the printer writes the "&" back.
// It is a noncharacter, so no document text is read as it.
constexpr uint32_t KEPT_REFERENCE_MARK = 0xFDD0;

// Versions of a new Scanner, HTML5 included.
constexpr uint32_t VERSIONS_ALL_START = V_ALL_STANDARD | V_ALL_PROPRIETARY | V_HTML5;
constexpr uint32_t VERSIONS_PROPRIETARY = V_ALL_PROPRIETARY;

struct Scanner {
  int line = 1;  // position recorded for the token being built
  int column = 1;
  bool afterWhiteSpace = false;  // last character added to text was white space
  bool tokenPushedBack = false;  // next nextToken returns `token` again
  bool spaceOwed = false;        // put one space before the next character read
  bool blocksEndInferred = false;
  bool parsingMovedContent = false;
  bool xhtmlInput = false;                 // processing instructions then end at "?>" only
  uint32_t versions = VERSIONS_ALL_START;  // V_* bits the document can still be
  uint32_t declaredVersion = 0;            // named by the doctype; 0 until seen
  uint32_t chosenVersion = 0;              // named by the output's doctype
  uint32_t tokenStart = 0;                 // current token's text in the buffer
  uint32_t tokenEnd = 0;
  // The versions narrowed by everything but element and attribute names;
  // what the markup allows is judged again from the tree after the repairs.
  uint32_t versionsBesideMarkup = VERSIONS_ALL_START;
  LexState state = LEXSTATE_CONTENT;
  DocNode* token = nullptr;  // most recently returned token
  Document* document = nullptr;
  DocNode* container = nullptr;  // script/style element whose raw content is read
  bool bodyEnded = false;
  bool htmlEnded = false;
  char* textBuffer = nullptr;  // always NUL-terminated after `length` bytes
  uint32_t capacity = 0;
  uint32_t length = 0;
  DocNode* heldToken = nullptr;         // returned after the re-opened inlines
  InlineEntry* reopenCursor = nullptr;  // next inline entry to re-open, or null
  InlineEntry* inlineStack = nullptr;   // entry array
  int stackCapacity = 0;
  int stackSize = 0;
  int stackBase = 0;  // entries below belong to an outer context
  StyleRule* styleList = nullptr;
  // Re-openings of the inline stack since a token was last read from the
  // input; bounds repairs that would otherwise hand the same token round.
  int reopensWithoutInput = 0;
  // General entities the internal subset of an XML document declares, sorted.
  std::vector<std::string> declaredEntities;
  // The first doctype's subset has been read for them: only the doctype the
  // output keeps may declare entities, never a later, discarded one.
  bool subsetEntitiesRead = false;
};

// Makes a Scanner for the document, installs it as doc->scanner and returns it.
// An existing Scanner is released first.
Scanner* newScanner(Document* doc);
// Frees the Scanner of the document (style list, pushed-back token, inline
// stack, text buffer) and clears doc->scanner. Safe when there is none.
void releaseScanner(Document* doc);
// Frees a style-rule list.
void freeStyleRules(StyleRule* rule);

// Text buffer. Offsets stay valid as the buffer grows; pointers do not.
// The tokenizer appends nearly every input character: the common case is
// inline, growing and encoding are not.
void appendByteSlow(Scanner* scanner, uint32_t byte);
void appendCharSlow(Scanner* scanner, uint32_t c);
inline void appendByte(Scanner* scanner, uint32_t byte) {
  if (scanner->length + 2 < scanner->capacity) {
    scanner->textBuffer[scanner->length++] = static_cast<char>(byte);
    scanner->textBuffer[scanner->length] = '\0';
    return;
  }
  appendByteSlow(scanner, byte);
}
// As UTF-8; refused values as U+FFFD.
inline void appendChar(Scanner* scanner, uint32_t c) {
  if (c < 128)
    appendByte(scanner, c);
  else
    appendCharSlow(scanner, c);
}
void appendString(Scanner* scanner, const char* s);  // each byte as a character

// The next token as a new node (also kept as scanner->token), or null at end
// of input.
DocNode* nextToken(Document* doc, LexMode mode);
// The next nextToken returns the last token again.
void pushBackToken(Document* doc);

// Reads the rest of a tag name whose first character is already at the token
// start; returns the first character after it (neither appended nor pushed back).
uint32_t parseTagName(Document* doc);

// Reads a character reference after the "&" that ends the text buffer and
// replaces it in the buffer (or leaves it as text with a warning).
void scanEntity(Document* doc, LexMode mode);
// Takes the general entities declared in the internal subset of the XML
// input's DOCTYPE, whose references are then kept as written.
void declareSubsetEntities(Document* doc, const DocNode* doctype);

// Attribute scanning. `element` is the tag being scanned, for the messages.
NodeAttr* scanAttributeList(Document* doc, DocNode* element, bool* endedWithSlash);
char* scanAttributeName(Document* doc, DocNode* element, DocNode** aspBlock, DocNode** phpBlock,
                        bool* endedWithSlash);
// `reportedEnd`, when given, is set when the end of input was met and reported.
char* scanAttributeValue(Document* doc, DocNode* element, const char* name, bool foldCase,
                         bool* endedWithSlash, int* delimiter, bool* reportedEnd = nullptr);
// A server-script block standing where an attribute would ("<%" or "<?" already
// read); kind NODE_ASP or NODE_PHP, or null when empty.
DocNode* scanServerScriptBlock(Document* doc, bool php);
// ASCII rule; for input-xml also the XML Name rule.
bool isValidAttributeName(const Document* doc, const char* name);
// The XML Name rule alone (first an XML Letter, "_" or ":", then NameChars).
bool isValidXmlName(const char* name);
}  // namespace vemo::engine
