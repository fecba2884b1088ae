#pragma once
// Working state of the accessibility checker, cleared at every run.

#include <cstddef>

namespace vemo::engine {

constexpr size_t ACCESS_TEXT_SIZE = 128;  // 127 bytes of text and the NUL

struct AccessState {
  int level = 0;  // copy of accessibility-check
  // The text of an element's first child when that is a text node.
  char textA[ACCESS_TEXT_SIZE] = {};
  size_t textALength = 0;
  // The text of one node.
  char textB[ACCESS_TEXT_SIZE] = {};
  size_t textBLength = 0;
  int frameCount = 0;          // frames since the last longdesc report
  int framesWithLongdesc = 0;  // frames whose longdesc says something
  // Table header analysis of the table being checked.
  int headerAnalyses = 0;
  bool thSeen = false;
  bool firstRowHeaders = false;
  bool partialFirstRow = false;
  bool allRowsHeaded = false;
  bool partialRowHeaders = false;
  // Label/control association; the two flags stay set for the run.
  bool labelHasFor = false;
  bool controlHasId = false;
  int labelControlCounter = 0;
};
}  // namespace vemo::engine
