#pragma once
// The inline option getters; included by the Document's own header once the
// record is complete, so that every reader of options sees their bodies.

#include "config/options.h"
#include "engine/document.h"
#include "io/encodings.h"

namespace vemo::engine {

inline int optionGetInt(const Document* doc, OptionId id) {
  return doc != nullptr && unsigned(id) < unsigned(OPTION_COUNT) ? doc->options.values[id].number
                                                                 : 0;
}

inline bool optionGetBool(const Document* doc, OptionId id) {
  return optionGetInt(doc, id) != 0;
}

// The value of char-, input- or output-encoding as an encoding: the one
// place an option's number becomes an EncodingId. The pick list keeps the
// value inside the table; a number outside it (which only optionSetInt can
// store) is passed on unchanged, and every switch over EncodingId deals with
// it after its cases.
inline EncodingId encodingOption(const Document* doc, OptionId id) {
  return static_cast<EncodingId>(optionGetInt(doc, id));
}
}  // namespace vemo::engine
