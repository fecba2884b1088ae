#pragma once
// Characters the engine treats specially, by name rather than by number.

#include <cstdint>

namespace vemo::engine {

constexpr uint32_t NO_BREAK_SPACE = 0xA0;
inline constexpr char NO_BREAK_SPACE_UTF8[] = "\xC2\xA0";  // as the text buffer holds it
constexpr uint32_t BYTE_ORDER_MARK = 0xFEFF;
// Stands for input that could not be decoded.
constexpr uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// The quote marks an attribute value may be delimited with.
constexpr int DOUBLE_QUOTE = '"';
constexpr int SINGLE_QUOTE = '\'';

// Typographic dashes and quotation marks, which word processors put in
// place of the plain ones.
constexpr uint32_t EN_DASH = 0x2013;
constexpr uint32_t EM_DASH = 0x2014;
constexpr uint32_t LEFT_SINGLE_QUOTE = 0x2018;
constexpr uint32_t RIGHT_SINGLE_QUOTE = 0x2019;
constexpr uint32_t SINGLE_LOW_QUOTE = 0x201A;
constexpr uint32_t LEFT_DOUBLE_QUOTE = 0x201C;
constexpr uint32_t RIGHT_DOUBLE_QUOTE = 0x201D;
constexpr uint32_t DOUBLE_LOW_QUOTE = 0x201E;

}  // namespace vemo::engine
