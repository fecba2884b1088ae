// Where text without spaces may be broken: the punctuation characters of
// Unicode (general categories below) and the bracket row of Big5. The Unicode
// table is expanded at compile time from inclusive ranges into one sorted
// entry per code point, ended by a zero entry.

#include <array>
#include <cstddef>
#include <cstdint>

#include "print/print.h"

namespace vemo::engine {

namespace {

// Decides whether a line may be broken at a punctuation character and on which side of it. The
// ranges are counted and expanded into a lookup table while compiling, and assertions stop the
// build if the count or the order is off. At run time emitCharInLine asks one of the two class
// functions, by output encoding, before it appends the character, and only when punctuation
// wrapping is on and the text is not preformatted. noteBreakClass then turns the answer into a
// break point in the line. Nothing here keeps state between calls.
enum PunctCategory : uint8_t {
  PUNCT_CONNECTOR = 1,
  PUNCT_DASH = 2,
  PUNCT_CLOSE = 3,
  PUNCT_OPEN = 4,           // break before
  PUNCT_INITIAL_QUOTE = 5,  // break before
  PUNCT_FINAL_QUOTE = 6,
  PUNCT_OTHER = 7,
  // Like every category other than the two marked above, a space gives a break after it, so it
  // stays at the end of the line it closes.
  PUNCT_SPACE = 8,
  PUNCT_LINE_SEPARATOR = 9,
  PUNCT_PARAGRAPH_SEPARATOR = 10,
};

// Both ends belong to the range, so a single character has first equal to last. last must not be
// below first, or the count of entries comes out wrong.
struct PunctRange {
  uint32_t first;
  uint32_t last;
  uint8_t category;
};

// One expanded code point. Code 0 is reserved for the end of the table, so U+0000 can't be an
// entry.
struct PunctEntry {
  uint32_t code;
  uint8_t category;
};

// Sorted by code point. The no-break characters U+2007, U+2011 and U+202F are
// deliberately absent.
constexpr PunctRange PUNCT_RANGES[] = {
    {0x2000, 0x2006, PUNCT_SPACE},
    {0x2008, 0x200A, PUNCT_SPACE},
    {0x2010, 0x2010, PUNCT_DASH},
    {0x2012, 0x2015, PUNCT_DASH},
    {0x2016, 0x2017, PUNCT_OTHER},
    {0x2018, 0x2018, PUNCT_INITIAL_QUOTE},
    {0x2019, 0x2019, PUNCT_FINAL_QUOTE},
    {0x201A, 0x201A, PUNCT_OPEN},
    {0x201B, 0x201C, PUNCT_INITIAL_QUOTE},
    {0x201D, 0x201D, PUNCT_FINAL_QUOTE},
    {0x201E, 0x201E, PUNCT_OPEN},
    {0x201F, 0x201F, PUNCT_INITIAL_QUOTE},
    {0x2020, 0x2027, PUNCT_OTHER},
    {0x2028, 0x2028, PUNCT_LINE_SEPARATOR},
    {0x2029, 0x2029, PUNCT_PARAGRAPH_SEPARATOR},
    {0x2030, 0x2038, PUNCT_OTHER},
    {0x2039, 0x2039, PUNCT_INITIAL_QUOTE},
    {0x203A, 0x203A, PUNCT_FINAL_QUOTE},
    {0x203B, 0x203E, PUNCT_OTHER},
    {0x203F, 0x2040, PUNCT_CONNECTOR},
    {0x2041, 0x2043, PUNCT_OTHER},
    {0x2045, 0x2045, PUNCT_OPEN},
    {0x2046, 0x2046, PUNCT_CLOSE},
    {0x2047, 0x2051, PUNCT_OTHER},
    {0x2053, 0x2053, PUNCT_OTHER},
    {0x2054, 0x2054, PUNCT_CONNECTOR},
    {0x2057, 0x2057, PUNCT_OTHER},
    {0x205F, 0x205F, PUNCT_SPACE},
    {0x207D, 0x207D, PUNCT_OPEN},
    {0x207E, 0x207E, PUNCT_CLOSE},
    {0x208D, 0x208D, PUNCT_OPEN},
    {0x208E, 0x208E, PUNCT_CLOSE},
    {0x2329, 0x2329, PUNCT_OPEN},
    {0x232A, 0x232A, PUNCT_CLOSE},
    {0x23B4, 0x23B4, PUNCT_OPEN},
    {0x23B5, 0x23B5, PUNCT_CLOSE},
    {0x23B6, 0x23B6, PUNCT_OTHER},
    {0x2768, 0x2768, PUNCT_OPEN},
    {0x2769, 0x2769, PUNCT_CLOSE},
    {0x276A, 0x276A, PUNCT_OPEN},
    {0x276B, 0x276B, PUNCT_CLOSE},
    {0x276C, 0x276C, PUNCT_OPEN},
    {0x276D, 0x276D, PUNCT_CLOSE},
    {0x276E, 0x276E, PUNCT_OPEN},
    {0x276F, 0x276F, PUNCT_CLOSE},
    {0x2770, 0x2770, PUNCT_OPEN},
    {0x2771, 0x2771, PUNCT_CLOSE},
    {0x2772, 0x2772, PUNCT_OPEN},
    {0x2773, 0x2773, PUNCT_CLOSE},
    {0x2774, 0x2774, PUNCT_OPEN},
    {0x2775, 0x2775, PUNCT_CLOSE},
    {0x27E6, 0x27E6, PUNCT_OPEN},
    {0x27E7, 0x27E7, PUNCT_CLOSE},
    {0x27E8, 0x27E8, PUNCT_OPEN},
    {0x27E9, 0x27E9, PUNCT_CLOSE},
    {0x27EA, 0x27EA, PUNCT_OPEN},
    {0x27EB, 0x27EB, PUNCT_CLOSE},
    {0x2983, 0x2983, PUNCT_OPEN},
    {0x2984, 0x2984, PUNCT_CLOSE},
    {0x2985, 0x2985, PUNCT_OPEN},
    {0x2986, 0x2986, PUNCT_CLOSE},
    {0x2987, 0x2987, PUNCT_OPEN},
    {0x2988, 0x2988, PUNCT_CLOSE},
    {0x2989, 0x2989, PUNCT_OPEN},
    {0x298A, 0x298A, PUNCT_CLOSE},
    {0x298B, 0x298B, PUNCT_OPEN},
    {0x298C, 0x298C, PUNCT_CLOSE},
    {0x298D, 0x298D, PUNCT_OPEN},
    {0x298E, 0x298E, PUNCT_CLOSE},
    {0x298F, 0x298F, PUNCT_OPEN},
    {0x2990, 0x2990, PUNCT_CLOSE},
    {0x2991, 0x2991, PUNCT_OPEN},
    {0x2992, 0x2992, PUNCT_CLOSE},
    {0x2993, 0x2993, PUNCT_OPEN},
    {0x2994, 0x2994, PUNCT_CLOSE},
    {0x2995, 0x2995, PUNCT_OPEN},
    {0x2996, 0x2996, PUNCT_CLOSE},
    {0x2997, 0x2997, PUNCT_OPEN},
    {0x2998, 0x2998, PUNCT_CLOSE},
    {0x29D8, 0x29D8, PUNCT_OPEN},
    {0x29D9, 0x29D9, PUNCT_CLOSE},
    {0x29DA, 0x29DA, PUNCT_OPEN},
    {0x29DB, 0x29DB, PUNCT_CLOSE},
    {0x29FC, 0x29FC, PUNCT_OPEN},
    {0x29FD, 0x29FD, PUNCT_CLOSE},
    {0x3001, 0x3003, PUNCT_OTHER},
    {0x3008, 0x3008, PUNCT_OPEN},
    {0x3009, 0x3009, PUNCT_CLOSE},
    {0x300A, 0x300A, PUNCT_OPEN},
    {0x300B, 0x300B, PUNCT_CLOSE},
    {0x300C, 0x300C, PUNCT_OPEN},
    {0x300D, 0x300D, PUNCT_CLOSE},
    {0x300E, 0x300E, PUNCT_OPEN},
    {0x300F, 0x300F, PUNCT_CLOSE},
    {0x3010, 0x3010, PUNCT_OPEN},
    {0x3011, 0x3011, PUNCT_CLOSE},
    {0x3014, 0x3014, PUNCT_OPEN},
    {0x3015, 0x3015, PUNCT_CLOSE},
    {0x3016, 0x3016, PUNCT_OPEN},
    {0x3017, 0x3017, PUNCT_CLOSE},
    {0x3018, 0x3018, PUNCT_OPEN},
    {0x3019, 0x3019, PUNCT_CLOSE},
    {0x301A, 0x301A, PUNCT_OPEN},
    {0x301B, 0x301B, PUNCT_CLOSE},
    {0x301C, 0x301C, PUNCT_DASH},
    {0x301D, 0x301D, PUNCT_OPEN},
    {0x301E, 0x301F, PUNCT_CLOSE},
    {0x3030, 0x3030, PUNCT_DASH},
    {0x303D, 0x303D, PUNCT_OTHER},
    {0x30A0, 0x30A0, PUNCT_DASH},
    {0x30FB, 0x30FB, PUNCT_CONNECTOR},
    {0xFD3E, 0xFD3E, PUNCT_OPEN},
    {0xFD3F, 0xFD3F, PUNCT_CLOSE},
    {0xFE30, 0xFE30, PUNCT_OTHER},
    {0xFE31, 0xFE32, PUNCT_DASH},
    {0xFE33, 0xFE34, PUNCT_CONNECTOR},
    {0xFE35, 0xFE35, PUNCT_OPEN},
    {0xFE36, 0xFE36, PUNCT_CLOSE},
    {0xFE37, 0xFE37, PUNCT_OPEN},
    {0xFE38, 0xFE38, PUNCT_CLOSE},
    {0xFE39, 0xFE39, PUNCT_OPEN},
    {0xFE3A, 0xFE3A, PUNCT_CLOSE},
    {0xFE3B, 0xFE3B, PUNCT_OPEN},
    {0xFE3C, 0xFE3C, PUNCT_CLOSE},
    {0xFE3D, 0xFE3D, PUNCT_OPEN},
    {0xFE3E, 0xFE3E, PUNCT_CLOSE},
    {0xFE3F, 0xFE3F, PUNCT_OPEN},
    {0xFE40, 0xFE40, PUNCT_CLOSE},
    {0xFE41, 0xFE41, PUNCT_OPEN},
    {0xFE42, 0xFE42, PUNCT_CLOSE},
    {0xFE43, 0xFE43, PUNCT_OPEN},
    {0xFE44, 0xFE44, PUNCT_CLOSE},
    {0xFE45, 0xFE46, PUNCT_OTHER},
    {0xFE47, 0xFE47, PUNCT_OPEN},
    {0xFE48, 0xFE48, PUNCT_CLOSE},
    {0xFE49, 0xFE4C, PUNCT_OTHER},
    {0xFE4D, 0xFE4F, PUNCT_CONNECTOR},
    {0xFE50, 0xFE52, PUNCT_OTHER},
    {0xFE54, 0xFE57, PUNCT_OTHER},
    {0xFE58, 0xFE58, PUNCT_DASH},
    {0xFE59, 0xFE59, PUNCT_OPEN},
    {0xFE5A, 0xFE5A, PUNCT_CLOSE},
    {0xFE5B, 0xFE5B, PUNCT_OPEN},
    {0xFE5C, 0xFE5C, PUNCT_CLOSE},
    {0xFE5D, 0xFE5D, PUNCT_OPEN},
    {0xFE5E, 0xFE5E, PUNCT_CLOSE},
    {0xFE5F, 0xFE61, PUNCT_OTHER},
    {0xFE63, 0xFE63, PUNCT_DASH},
    {0xFE68, 0xFE68, PUNCT_OTHER},
    {0xFE6A, 0xFE6B, PUNCT_OTHER},
    {0xFF01, 0xFF03, PUNCT_OTHER},
    {0xFF05, 0xFF07, PUNCT_OTHER},
    {0xFF08, 0xFF08, PUNCT_OPEN},
    {0xFF09, 0xFF09, PUNCT_CLOSE},
    {0xFF0A, 0xFF0A, PUNCT_OTHER},
    {0xFF0C, 0xFF0C, PUNCT_OTHER},
    {0xFF0D, 0xFF0D, PUNCT_DASH},
    {0xFF0E, 0xFF0F, PUNCT_OTHER},
    {0xFF1A, 0xFF1B, PUNCT_OTHER},
    {0xFF1F, 0xFF20, PUNCT_OTHER},
    {0xFF3B, 0xFF3B, PUNCT_OPEN},
    {0xFF3C, 0xFF3C, PUNCT_OTHER},
    {0xFF3D, 0xFF3D, PUNCT_CLOSE},
    {0xFF3F, 0xFF3F, PUNCT_CONNECTOR},
    {0xFF5B, 0xFF5B, PUNCT_OPEN},
    {0xFF5D, 0xFF5D, PUNCT_CLOSE},
    {0xFF5F, 0xFF5F, PUNCT_OPEN},
    {0xFF60, 0xFF60, PUNCT_CLOSE},
    {0xFF61, 0xFF61, PUNCT_OTHER},
    {0xFF62, 0xFF62, PUNCT_OPEN},
    {0xFF63, 0xFF63, PUNCT_CLOSE},
    {0xFF64, 0xFF64, PUNCT_OTHER},
    {0xFF65, 0xFF65, PUNCT_CONNECTOR},
    {0x10100, 0x10101, PUNCT_OTHER},
    {0x1039F, 0x1039F, PUNCT_OTHER},
};

constexpr size_t countEntries() {
  size_t n = 0;
  // The + 1 counts the inclusive end: 0x2000 to 0x2006 gives 6 + 1 = 7 entries.
  for (const PunctRange& r : PUNCT_RANGES) n += r.last - r.first + 1;
  return n;
}

constexpr size_t PUNCT_ENTRY_COUNT = countEntries();
// Adding, removing or resizing a range changes the sum, so this number must be changed along with
// it; a mistyped bound that alters the total fails to compile.
static_assert(PUNCT_ENTRY_COUNT == 246, "one entry per punctuation code point");

// The extra slot holds the end mark. Ranges are copied in the order they are written, with no
// sorting, so the order of the range list is the order of the table.
constexpr std::array<PunctEntry, PUNCT_ENTRY_COUNT + 1> expandRanges() {
  std::array<PunctEntry, PUNCT_ENTRY_COUNT + 1> table{};
  size_t n = 0;
  for (const PunctRange& r : PUNCT_RANGES)
    for (uint32_t c = r.first; c <= r.last; ++c) table[n++] = {c, r.category};
  // n has reached PUNCT_ENTRY_COUNT here, so this fills the last slot, where the scan in
  // punctuationClass ends.
  table[n] = {0, 0};
  return table;
}

constexpr auto PUNCT_TABLE = expandRanges();

// Compares neighbours and demands a strict rise, so overlapping or repeated ranges fail as well as
// misplaced ones; the scan would only ever find the first of two equal codes. The end mark is left
// out of the comparison, since its 0 would break the order.
constexpr bool tableIsSorted() {
  for (size_t i = 1; i < PUNCT_ENTRY_COUNT; ++i)
    if (PUNCT_TABLE[i - 1].code >= PUNCT_TABLE[i].code) return false;
  return true;
}
static_assert(tableIsSorted(), "the scan stops at the first larger code point");

}  // namespace

// A linear scan whose cost grows with c: anything below U+2000 leaves at the first entry, while a
// code point above U+1039F walks the whole table to the end mark.
int punctuationClass(uint32_t c) {
  for (const PunctEntry* e = PUNCT_TABLE.data(); e->code != 0; ++e) {
    // Sorted order means no later entry can match. For U+2007 the scan passes U+2006, meets U+2008
    // and returns 0, so no break is allowed there.
    if (e->code > c) return 0;
    // Opening marks stay with the text after them, the rest with the text before. With 10 bytes in
    // the line, U+300C gives 1 and a break point at 10; U+300D gives 2 and, taking three bytes, a
    // break point at 13.
    if (e->code == c)
      return (e->category == PUNCT_OPEN || e->category == PUNCT_INITIAL_QUOTE) ? 1 : 2;
  }
  return 0;
}

// Takes the two-byte Big5 code as one number, lead byte in bits 8 to 15, not a Unicode value.
// Higher bits are ignored; the caller has already limited c to 0x8000 through 0xFFFF.
int big5PunctuationClass(uint32_t c) {
  // Only lead byte 0xA1 is treated as punctuation; every other row gives no break.
  if (((c >> 8) & 0xFF) != 0xA1) return 0;
  const uint32_t trail = c & 0xFF;
  // Between 0x5D and 0xAB the odd trail bytes count as opening marks and the even ones as closing:
  // 0xA15D gives 1, 0xA15E gives 2. Outside that span parity doesn't matter, so 0xA1AD gives 2.
  return (trail > 0x5C && trail < 0xAD && (trail & 1)) ? 1 : 2;
}
}  // namespace vemo::engine
