/*
 * Keeps a stack of open inline elements in the Scanner and replays them as implicit start tags. A
 * push stores a copy of the tag name and attributes. Scheduling only sets the re-open cursor and
 * the held token; each later call for the next token builds one node from the entry at the cursor,
 * and the held token follows the last of them. Entries stay stacked after a replay, so a later
 * block can open them again. Scheduling and swapping stop at stackBase, while push, pop and lookup
 * work on the whole stack.
 */
#include "lexer/inline_stack.h"

#include "dict/elements.h"
#include "engine/document.h"
#include "io/stream.h"
#include "lexer/node.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

bool isStackableInline(const ElementDef* def) {
  // A null definition gives false, so callers may use def freely once this has passed.
  return def && (def->model & MODEL_INLINE) && !(def->model & MODEL_OBJECT);
}

void freeEntry(Document* doc, InlineEntry* entry) {
  // Each attribute is unlinked before its release, so its successor is read first. The slot is
  // then reset and holds no stale pointers when a push reuses it.
  NodeAttr* attr = entry->attrList;
  while (attr) {
    NodeAttr* next = attr->next;
    attr->next = nullptr;
    releaseAttribute(doc, attr);
    attr = next;
  }
  releaseTagName(entry->tagName);
  *entry = InlineEntry{};
}

// Pops the top entry; a re-opening scheduled at or beyond it is cancelled.
void popTop(Document* doc) {
  Scanner* scanner = doc->scanner;
  if (scanner->stackSize <= 0) return;
  --scanner->stackSize;
  InlineEntry* top = scanner->inlineStack + scanner->stackSize;
  freeEntry(doc, top);
  // With three entries and the cursor on index 2, a pop frees index 2 and the cursor would point
  // at an emptied slot. The held token is kept and still comes out.
  if (scanner->reopenCursor && scanner->reopenCursor >= top) scanner->reopenCursor = nullptr;
}

// font may be stacked more than once, and every block re-opens the whole
// stack: without a bound, n unclosed fonts across n paragraphs would make
// n * n elements. Past this many, a further font is not stacked.
constexpr int MAX_STACKED_FONTS = 32;

int stackedFonts(const Scanner* scanner) {
  int count = 0;
  for (int i = 0; i < scanner->stackSize; ++i) {
    const ElementDef* def = scanner->inlineStack[i].elemDef;
    if (def && def->id == TAG_FONT) ++count;
  }
  return count;
}

}  // namespace

void inlineStackPush(Document* doc, DocNode* node) {
  if (!doc || !doc->scanner || !node || node->implicit) return;
  const ElementDef* def = node->elemDef;
  if (!isStackableInline(def)) return;
  // Equality is by definition alone: a second b with other attributes is not stacked.
  if (def->id != TAG_FONT && inlineStackHas(doc, node)) return;
  Scanner* scanner = doc->scanner;
  if (def->id == TAG_FONT && stackedFonts(scanner) >= MAX_STACKED_FONTS) return;
  if (scanner->stackSize >= scanner->stackCapacity) {
    // The first allocation holds 12 entries, the next 24.
    int capacity = scanner->stackCapacity == 0 ? 6 : scanner->stackCapacity;
    capacity *= 2;
    // The re-open cursor points into the array, so it moves with it.
    long cursorIndex = scanner->reopenCursor
                           ? static_cast<long>(scanner->reopenCursor - scanner->inlineStack)
                           : -1;
    InlineEntry* grown = static_cast<InlineEntry*>(
        memRealloc(scanner->inlineStack, sizeof(InlineEntry) * static_cast<size_t>(capacity)));
    // Only the new tail is initialised; the old entries moved with the pointers they own.
    for (int i = scanner->stackCapacity; i < capacity; ++i) grown[i] = InlineEntry{};
    scanner->inlineStack = grown;
    scanner->stackCapacity = capacity;
    scanner->reopenCursor = cursorIndex >= 0 ? grown + cursorIndex : nullptr;
  }
  InlineEntry* entry = scanner->inlineStack + scanner->stackSize++;
  entry->elemDef = def;
  entry->tagName = copyTagName(node->tagName);
  entry->attrList = copyAttributeList(doc, node->attrList);
}

void inlineStackPop(Document* doc, DocNode* node) {
  if (!doc || !doc->scanner) return;
  Scanner* scanner = doc->scanner;
  if (node) {
    const ElementDef* def = node->elemDef;
    if (!isStackableInline(def)) return;
    if (def->id == TAG_A) {
      // With a, b, i stacked, the end of a removes i, b and a; with no a stacked, the loop empties
      // the stack. The definition is read before popTop, which wipes the slot.
      while (scanner->stackSize > 0) {
        const ElementDef* top = scanner->inlineStack[scanner->stackSize - 1].elemDef;
        popTop(doc);
        if (top && top->id == TAG_A) break;
      }
      return;
    }
  }
  popTop(doc);
}

bool inlineStackHas(Document* doc, const DocNode* node) {
  if (!doc || !doc->scanner || !node || !node->elemDef) return false;
  const Scanner* scanner = doc->scanner;
  for (int i = scanner->stackSize - 1; i >= 0; --i)
    if (scanner->inlineStack[i].elemDef == node->elemDef) return true;
  return false;
}

// Far more re-openings than any real repair makes between two tokens of
// the input: past it, the parser is handing one token round in a cycle, and
// declining to re-open again lets the token be placed and the parse go on.
constexpr int MAX_REOPENS_WITHOUT_INPUT = 256;

int inlineReopenAll(Document* doc, DocNode* held) {
  if (!doc || !doc->scanner) return 0;
  Scanner* scanner = doc->scanner;
  // nextToken resets this counter when it turns to the reader again. The 257th request in a row
  // returns 0 without storing held, so the token stays with the caller.
  if (++scanner->reopensWithoutInput > MAX_REOPENS_WITHOUT_INPUT) return 0;
  // Five entries over a base of 2 give 3, with the cursor on index 2.
  int count = scanner->stackSize - scanner->stackBase;
  if (count <= 0) return 0;
  scanner->reopenCursor = scanner->inlineStack + scanner->stackBase;
  scanner->heldToken = held;
  return count;
}

bool inlineReopenFrom(Document* doc, DocNode* held, const DocNode* element) {
  if (!doc || !doc->scanner || !element || !element->elemDef) return false;
  Scanner* scanner = doc->scanner;
  if (scanner->stackSize - scanner->stackBase <= 0) return false;
  if (++scanner->reopensWithoutInput > MAX_REOPENS_WITHOUT_INPUT) return false;
  // With b, i, font stacked and i asked for, the cursor lands on index 1, so i and then font are
  // re-opened. When nothing matches, neither cursor nor held token changes.
  for (int i = scanner->stackSize - 1; i >= scanner->stackBase; --i) {
    if (scanner->inlineStack[i].elemDef == element->elemDef) {
      scanner->reopenCursor = scanner->inlineStack + i;
      scanner->heldToken = held;
      return true;
    }
  }
  return false;
}

void inlineReopenCancel(Document* doc) {
  // A held token survives this and is the next one handed out.
  if (doc && doc->scanner) doc->scanner->reopenCursor = nullptr;
}

bool inlineStackSwap(Document* doc, const DocNode* a, const DocNode* b) {
  if (!doc || !doc->scanner || !a || !b || !a->elemDef || !b->elemDef) return false;
  if (!inlineStackHas(doc, a) || !inlineStackHas(doc, b)) return false;
  Scanner* scanner = doc->scanner;
  if (scanner->stackSize - scanner->stackBase < 2) return false;
  // The entry for b must lie below the one for a, both at or above the base; otherwise nothing
  // moves.
  int i = scanner->stackSize - 1;
  while (i >= scanner->stackBase && scanner->inlineStack[i].elemDef != a->elemDef) --i;
  if (i < scanner->stackBase) return false;
  int j = i - 1;
  while (j >= scanner->stackBase && scanner->inlineStack[j].elemDef != b->elemDef) --j;
  if (j < scanner->stackBase) return false;
  // Whole entries change places, so each name and attribute list still has one owner.
  InlineEntry swap = scanner->inlineStack[i];
  scanner->inlineStack[i] = scanner->inlineStack[j];
  scanner->inlineStack[j] = swap;
  return true;
}

bool inlineReopenPending(const Document* doc) {
  return doc && doc->scanner && (doc->scanner->reopenCursor || doc->scanner->heldToken);
}

DocNode* inlineNextReopened(Document* doc) {
  if (!doc || !doc->scanner) return nullptr;
  Scanner* scanner = doc->scanner;
  if (!scanner->reopenCursor) {
    DocNode* held = scanner->heldToken;
    scanner->heldToken = nullptr;
    return held;
  }
  if (!scanner->heldToken && doc->activeReader) {
    scanner->line = readerLine(doc->activeReader);
    scanner->column = readerColumn(doc->activeReader);
  }
  InlineEntry* entry = scanner->reopenCursor;
  DocNode* node = makeNode(doc);
  node->kind = NODE_START;
  // inlineStackPush ignores implicit nodes. Without this mark a re-opened font, which skips the
  // duplicate check, would be stacked again.
  node->implicit = true;
  node->textStart = scanner->tokenStart;
  node->textEnd = scanner->tokenEnd;
  node->tagName = copyTagName(entry->tagName);
  node->elemDef = entry->elemDef;
  node->attrList = copyAttributeList(doc, entry->attrList);
  ++scanner->reopenCursor;
  // Past the top entry the cursor becomes null, and the next call returns the held token.
  if (scanner->reopenCursor >= scanner->inlineStack + scanner->stackSize)
    scanner->reopenCursor = nullptr;
  return node;
}

void inlineStackClear(Document* doc) {
  if (!doc || !doc->scanner) return;
  while (doc->scanner->stackSize > 0) popTop(doc);
  // The array stays allocated and the held token untouched; releaseScanner deals with both.
  doc->scanner->reopenCursor = nullptr;
}

int inlineStackDepth(const Document* doc) {
  return (doc && doc->scanner) ? doc->scanner->stackSize : 0;
}
}  // namespace vemo::engine
