#pragma once
// The per-document object: everything made for one document hangs off it.
// Subsystems keep their own state records in their own headers; this record
// only aggregates them, in the order the engine has always laid them out.

#include <cstdint>

#include "access/access_state.h"
#include "config/options.h"
#include "dict/attr_table.h"
#include "dict/tag_table.h"
#include "lexer/node.h"
#include "print/print_state.h"
#include "report/findings.h"
#include "util/mem.h"

namespace vemo::engine {

struct Scanner;
struct AttrVersionsMemo;
struct CharReader;
struct CharWriter;

// Results of operations that failed themselves (not the document).
constexpr int E_CANT_OPEN = -2;
constexpr int E_CANT_WRITE = -5;  // opened, but the output did not all reach it
constexpr int E_NULL_DOCUMENT = -22;

struct Document {
  DocNode root;                // never freed on its own; only its descendants
  Scanner* scanner = nullptr;  // owned; recreated at each parse
  OptionStore options;
  TagTable tagTable;
  AttrTable attrTable;
  AccessState access;
  PrintState printer;
  CharReader* activeReader = nullptr;  // borrowed, only while parsing
  CharWriter* activeWriter = nullptr;  // borrowed, only while printing
  CharWriter* messageSink = nullptr;   // owned unless it is the shared stderr writer
  uint32_t configMessageCount = 0;
  uint32_t errorTotal = 0;
  uint32_t warningTotal = 0;
  uint32_t accessMessageCount = 0;
  // Warnings and errors that were counted but not shown (show-errors limit
  // or show-warnings off), so that the count line never claims all of them
  // were shown when some were not.
  uint32_t hiddenMessageCount = 0;
  // Findings for the closing advice (report/findings.h), never cleared.
  uint32_t accessFindings = 0;  // AccessFinding bits
  uint32_t layoutFindings = 0;  // LayoutFinding bits
  uint32_t charFindings = 0;    // CharFinding bits
  bool formFindings = false;    // form elements were misnested
  uint32_t styleClassCounter = 0;
  bool inputHadByteOrderMark = false;
  int64_t fileTimes[2] = {0, 0};  // access, modification; captured under keep-time
  char* inputPublicId = nullptr;  // owned
  // An embedding client's view of every message as it is reported, before
  // the show-warnings, show-errors and quiet rules decide what is printed.
  // code is 0 for texts without a number; line and column are 0 without a
  // position.
  void (*messageHook)(void* context, int code, int level, int line, int column,
                      const char* text) = nullptr;
  void* messageHookContext = nullptr;
  // The tree's records: each document has its own, so documents in other
  // threads never meet here, and a released document gives back its slabs.
  FixedPool nodePool{sizeof(DocNode)};
  FixedPool attrPool{sizeof(NodeAttr)};
  // Set only while the attribute checks walk the tree (definitions may be
  // freed and their addresses reused once it ends).
  AttrVersionsMemo* attrVersions = nullptr;
};

}  // namespace vemo::engine
#include "config/option_get.h"  // needs the complete record
namespace vemo::engine {}       // namespace vemo::engine
