#pragma once
// The inline option getters; included by the Document's own header once the
// record is complete, so that every reader of options sees their bodies.

#include "config/options.h"
#include "engine/document.h"

namespace vemo::engine {

inline int optionGetInt(const Document* doc, OptionId id) {
  return doc != nullptr && unsigned(id) < unsigned(OPTION_COUNT) ? doc->options.values[id].number
                                                                 : 0;
}

inline bool optionGetBool(const Document* doc, OptionId id) {
  return optionGetInt(doc, id) != 0;
}
}  // namespace vemo::engine
