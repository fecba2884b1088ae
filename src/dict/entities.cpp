/*
 * Translates character references to code points and code points back to names over one constant
 * table. resolveEntityReference splits the forward direction: numeric references are parsed digit
 * by digit, named ones go through lookupEntity to a hash index built on first use. The reverse
 * direction, entityNameForCode, reads a byte array made at compile time that maps a code point to
 * its row. Static assertions guard the row count and the distinct names and codes that both
 * lookups rest on. The data is constant once built, so calls may come in any order.
 */
#include "dict/entities.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string_view>

#include "dict/elements.h"
#include "dict/name_index.h"

namespace vemo::engine {

// Versions: the markup-significant five are in every version and in XML
// (apos only from HTML 4.0 on), Latin-1 in every version, the rest from
// HTML 4.0 on.
constexpr EntityDef entityTable[ENTITY_COUNT + 1] = {
    {"quot", 0x11FFF, 34},    {"amp", 0x11FFF, 38},      {"apos", 0x11FFC, 39},
    {"lt", 0x11FFF, 60},      {"gt", 0x11FFF, 62},       {"nbsp", 0x1FFF, 160},
    {"iexcl", 0x1FFF, 161},   {"cent", 0x1FFF, 162},     {"pound", 0x1FFF, 163},
    {"curren", 0x1FFF, 164},  {"yen", 0x1FFF, 165},      {"brvbar", 0x1FFF, 166},
    {"sect", 0x1FFF, 167},    {"uml", 0x1FFF, 168},      {"copy", 0x1FFF, 169},
    {"ordf", 0x1FFF, 170},    {"laquo", 0x1FFF, 171},    {"not", 0x1FFF, 172},
    {"shy", 0x1FFF, 173},     {"reg", 0x1FFF, 174},      {"macr", 0x1FFF, 175},
    {"deg", 0x1FFF, 176},     {"plusmn", 0x1FFF, 177},   {"sup2", 0x1FFF, 178},
    {"sup3", 0x1FFF, 179},    {"acute", 0x1FFF, 180},    {"micro", 0x1FFF, 181},
    {"para", 0x1FFF, 182},    {"middot", 0x1FFF, 183},   {"cedil", 0x1FFF, 184},
    {"sup1", 0x1FFF, 185},    {"ordm", 0x1FFF, 186},     {"raquo", 0x1FFF, 187},
    {"frac14", 0x1FFF, 188},  {"frac12", 0x1FFF, 189},   {"frac34", 0x1FFF, 190},
    {"iquest", 0x1FFF, 191},  {"Agrave", 0x1FFF, 192},   {"Aacute", 0x1FFF, 193},
    {"Acirc", 0x1FFF, 194},   {"Atilde", 0x1FFF, 195},   {"Auml", 0x1FFF, 196},
    {"Aring", 0x1FFF, 197},   {"AElig", 0x1FFF, 198},    {"Ccedil", 0x1FFF, 199},
    {"Egrave", 0x1FFF, 200},  {"Eacute", 0x1FFF, 201},   {"Ecirc", 0x1FFF, 202},
    {"Euml", 0x1FFF, 203},    {"Igrave", 0x1FFF, 204},   {"Iacute", 0x1FFF, 205},
    {"Icirc", 0x1FFF, 206},   {"Iuml", 0x1FFF, 207},     {"ETH", 0x1FFF, 208},
    {"Ntilde", 0x1FFF, 209},  {"Ograve", 0x1FFF, 210},   {"Oacute", 0x1FFF, 211},
    {"Ocirc", 0x1FFF, 212},   {"Otilde", 0x1FFF, 213},   {"Ouml", 0x1FFF, 214},
    {"times", 0x1FFF, 215},   {"Oslash", 0x1FFF, 216},   {"Ugrave", 0x1FFF, 217},
    {"Uacute", 0x1FFF, 218},  {"Ucirc", 0x1FFF, 219},    {"Uuml", 0x1FFF, 220},
    {"Yacute", 0x1FFF, 221},  {"THORN", 0x1FFF, 222},    {"szlig", 0x1FFF, 223},
    {"agrave", 0x1FFF, 224},  {"aacute", 0x1FFF, 225},   {"acirc", 0x1FFF, 226},
    {"atilde", 0x1FFF, 227},  {"auml", 0x1FFF, 228},     {"aring", 0x1FFF, 229},
    {"aelig", 0x1FFF, 230},   {"ccedil", 0x1FFF, 231},   {"egrave", 0x1FFF, 232},
    {"eacute", 0x1FFF, 233},  {"ecirc", 0x1FFF, 234},    {"euml", 0x1FFF, 235},
    {"igrave", 0x1FFF, 236},  {"iacute", 0x1FFF, 237},   {"icirc", 0x1FFF, 238},
    {"iuml", 0x1FFF, 239},    {"eth", 0x1FFF, 240},      {"ntilde", 0x1FFF, 241},
    {"ograve", 0x1FFF, 242},  {"oacute", 0x1FFF, 243},   {"ocirc", 0x1FFF, 244},
    {"otilde", 0x1FFF, 245},  {"ouml", 0x1FFF, 246},     {"divide", 0x1FFF, 247},
    {"oslash", 0x1FFF, 248},  {"ugrave", 0x1FFF, 249},   {"uacute", 0x1FFF, 250},
    {"ucirc", 0x1FFF, 251},   {"uuml", 0x1FFF, 252},     {"yacute", 0x1FFF, 253},
    {"thorn", 0x1FFF, 254},   {"yuml", 0x1FFF, 255},     {"fnof", 0x1FFC, 402},
    {"Alpha", 0x1FFC, 913},   {"Beta", 0x1FFC, 914},     {"Gamma", 0x1FFC, 915},
    {"Delta", 0x1FFC, 916},   {"Epsilon", 0x1FFC, 917},  {"Zeta", 0x1FFC, 918},
    {"Eta", 0x1FFC, 919},     {"Theta", 0x1FFC, 920},    {"Iota", 0x1FFC, 921},
    {"Kappa", 0x1FFC, 922},   {"Lambda", 0x1FFC, 923},   {"Mu", 0x1FFC, 924},
    {"Nu", 0x1FFC, 925},      {"Xi", 0x1FFC, 926},       {"Omicron", 0x1FFC, 927},
    {"Pi", 0x1FFC, 928},      {"Rho", 0x1FFC, 929},      {"Sigma", 0x1FFC, 931},
    {"Tau", 0x1FFC, 932},     {"Upsilon", 0x1FFC, 933},  {"Phi", 0x1FFC, 934},
    {"Chi", 0x1FFC, 935},     {"Psi", 0x1FFC, 936},      {"Omega", 0x1FFC, 937},
    {"alpha", 0x1FFC, 945},   {"beta", 0x1FFC, 946},     {"gamma", 0x1FFC, 947},
    {"delta", 0x1FFC, 948},   {"epsilon", 0x1FFC, 949},  {"zeta", 0x1FFC, 950},
    {"eta", 0x1FFC, 951},     {"theta", 0x1FFC, 952},    {"iota", 0x1FFC, 953},
    {"kappa", 0x1FFC, 954},   {"lambda", 0x1FFC, 955},   {"mu", 0x1FFC, 956},
    {"nu", 0x1FFC, 957},      {"xi", 0x1FFC, 958},       {"omicron", 0x1FFC, 959},
    {"pi", 0x1FFC, 960},      {"rho", 0x1FFC, 961},      {"sigmaf", 0x1FFC, 962},
    {"sigma", 0x1FFC, 963},   {"tau", 0x1FFC, 964},      {"upsilon", 0x1FFC, 965},
    {"phi", 0x1FFC, 966},     {"chi", 0x1FFC, 967},      {"psi", 0x1FFC, 968},
    {"omega", 0x1FFC, 969},   {"thetasym", 0x1FFC, 977}, {"upsih", 0x1FFC, 978},
    {"piv", 0x1FFC, 982},     {"bull", 0x1FFC, 8226},    {"hellip", 0x1FFC, 8230},
    {"prime", 0x1FFC, 8242},  {"Prime", 0x1FFC, 8243},   {"oline", 0x1FFC, 8254},
    {"frasl", 0x1FFC, 8260},  {"weierp", 0x1FFC, 8472},  {"image", 0x1FFC, 8465},
    {"real", 0x1FFC, 8476},   {"trade", 0x1FFC, 8482},   {"alefsym", 0x1FFC, 8501},
    {"larr", 0x1FFC, 8592},   {"uarr", 0x1FFC, 8593},    {"rarr", 0x1FFC, 8594},
    {"darr", 0x1FFC, 8595},   {"harr", 0x1FFC, 8596},    {"crarr", 0x1FFC, 8629},
    {"lArr", 0x1FFC, 8656},   {"uArr", 0x1FFC, 8657},    {"rArr", 0x1FFC, 8658},
    {"dArr", 0x1FFC, 8659},   {"hArr", 0x1FFC, 8660},    {"forall", 0x1FFC, 8704},
    {"part", 0x1FFC, 8706},   {"exist", 0x1FFC, 8707},   {"empty", 0x1FFC, 8709},
    {"nabla", 0x1FFC, 8711},  {"isin", 0x1FFC, 8712},    {"notin", 0x1FFC, 8713},
    {"ni", 0x1FFC, 8715},     {"prod", 0x1FFC, 8719},    {"sum", 0x1FFC, 8721},
    {"minus", 0x1FFC, 8722},  {"lowast", 0x1FFC, 8727},  {"radic", 0x1FFC, 8730},
    {"prop", 0x1FFC, 8733},   {"infin", 0x1FFC, 8734},   {"ang", 0x1FFC, 8736},
    {"and", 0x1FFC, 8743},    {"or", 0x1FFC, 8744},      {"cap", 0x1FFC, 8745},
    {"cup", 0x1FFC, 8746},    {"int", 0x1FFC, 8747},     {"there4", 0x1FFC, 8756},
    {"sim", 0x1FFC, 8764},    {"cong", 0x1FFC, 8773},    {"asymp", 0x1FFC, 8776},
    {"ne", 0x1FFC, 8800},     {"equiv", 0x1FFC, 8801},   {"le", 0x1FFC, 8804},
    {"ge", 0x1FFC, 8805},     {"sub", 0x1FFC, 8834},     {"sup", 0x1FFC, 8835},
    {"nsub", 0x1FFC, 8836},   {"sube", 0x1FFC, 8838},    {"supe", 0x1FFC, 8839},
    {"oplus", 0x1FFC, 8853},  {"otimes", 0x1FFC, 8855},  {"perp", 0x1FFC, 8869},
    {"sdot", 0x1FFC, 8901},   {"lceil", 0x1FFC, 8968},   {"rceil", 0x1FFC, 8969},
    {"lfloor", 0x1FFC, 8970}, {"rfloor", 0x1FFC, 8971},  {"lang", 0x1FFC, 9001},
    {"rang", 0x1FFC, 9002},   {"loz", 0x1FFC, 9674},     {"spades", 0x1FFC, 9824},
    {"clubs", 0x1FFC, 9827},  {"hearts", 0x1FFC, 9829},  {"diams", 0x1FFC, 9830},
    {"OElig", 0x1FFC, 338},   {"oelig", 0x1FFC, 339},    {"Scaron", 0x1FFC, 352},
    {"scaron", 0x1FFC, 353},  {"Yuml", 0x1FFC, 376},     {"circ", 0x1FFC, 710},
    {"tilde", 0x1FFC, 732},   {"ensp", 0x1FFC, 8194},    {"emsp", 0x1FFC, 8195},
    {"thinsp", 0x1FFC, 8201}, {"zwnj", 0x1FFC, 8204},    {"zwj", 0x1FFC, 8205},
    {"lrm", 0x1FFC, 8206},    {"rlm", 0x1FFC, 8207},     {"ndash", 0x1FFC, 8211},
    {"mdash", 0x1FFC, 8212},  {"lsquo", 0x1FFC, 8216},   {"rsquo", 0x1FFC, 8217},
    {"sbquo", 0x1FFC, 8218},  {"ldquo", 0x1FFC, 8220},   {"rdquo", 0x1FFC, 8221},
    {"bdquo", 0x1FFC, 8222},  {"dagger", 0x1FFC, 8224},  {"Dagger", 0x1FFC, 8225},
    {"permil", 0x1FFC, 8240}, {"lsaquo", 0x1FFC, 8249},  {"rsaquo", 0x1FFC, 8250},
    {"euro", 0x1FFC, 8364},   {nullptr, 0, 0},
};

// The array bound comes from ENTITY_COUNT, so a missing row would leave a zero-filled one at the
// end rather than fail to compile.
static_assert(std::size(entityTable) == ENTITY_COUNT + 1);
// A short table passes this check too, since zero-filled rows also have a null name; the next
// assertion is the one that notices.
static_assert(entityTable[ENTITY_COUNT].name == nullptr);
// Pins "euro" as the last named row. With one row dropped, index 252 would hold the end row with
// code 0 and the build would stop. Adding a row at the end means changing ENTITY_COUNT and this
// number together.
static_assert(entityTable[ENTITY_COUNT - 1].code == 8364);

namespace {

// Byte order, so capitals sort before small letters and "Beta" and "beta" stay different names.
// Views are used because they compare in constant expressions, where strcmp cannot be called.
// Neither argument may be null, which keeps the end row out of the callers' loops.
constexpr bool namesLess(const char* a, const char* b) {
  return std::string_view(a) < std::string_view(b);
}

// Row indices sorted by name, built at compile time, for binary search.
constexpr std::array<uint16_t, ENTITY_COUNT> makeNameIndex() {
  // Rows are sorted through their indices because the table itself is constant and keeps its own
  // order, which the reverse lookup depends on.
  std::array<uint16_t, ENTITY_COUNT> index{};
  for (int i = 0; i < ENTITY_COUNT; ++i) index[i] = uint16_t(i);
  std::sort(index.begin(), index.end(), [](uint16_t a, uint16_t b) {
    return namesLess(entityTable[a].name, entityTable[b].name);
  });
  return index;
}

}  // namespace

// Kept at namespace scope: a constexpr table in static storage, so the
// lookup costs no initialisation at run time.
static constexpr std::array<uint16_t, ENTITY_COUNT> entityNameIndex = makeNameIndex();

namespace {

// Sorting puts equal names side by side, so comparing neighbours is enough: a pair that is not
// strictly ascending is a duplicate. The hash index keeps just the first row added under a name,
// so a second one could never be found.
constexpr bool namesAreDistinct() {
  for (int i = 1; i < ENTITY_COUNT; ++i) {
    if (!namesLess(entityTable[entityNameIndex[i - 1]].name, entityTable[entityNameIndex[i]].name))
      return false;
  }
  return true;
}

// The reverse lookup takes the first row for a code point, so a repeated
// code point would hide the later name.
constexpr bool codesAreDistinct() {
  // Compares each pair once, about 32,000 for 253 rows, all of it during compilation. The end row
  // is left out.
  for (int i = 0; i < ENTITY_COUNT; ++i)
    for (int j = i + 1; j < ENTITY_COUNT; ++j)
      if (entityTable[i].code == entityTable[j].code) return false;
  return true;
}

// These two run in the compiler, so a repeated name or code point in the table stops the build
// instead of changing a lookup.
static_assert(namesAreDistinct());
static_assert(codesAreDistinct());

}  // namespace

namespace {

// The names are distinct (checked above), so one probe finds a name's row.
const NameIndex& entityIndex() {
  // Built by the first caller; C++ makes concurrent first calls wait until the initialiser has
  // finished, and later calls just read. The index borrows the names and row addresses, which is
  // sound because the table has static storage.
  static const NameIndex index = [] {
    NameIndex built(ENTITY_COUNT);
    // The loop also visits the end row, whose null name makes add return without storing anything.
    for (const EntityDef& row : entityTable) built.add(row.name, &row);
    return built;
  }();
  return index;
}

}  // namespace

// Takes the bare name, so "amp" finds a row while "&amp" does not; resolveEntityReference strips
// the "&" beforehand. The returned row lies in the static table and stays valid for the whole run.
const EntityDef* lookupEntity(const char* name) {
  // Must come before the search, because find reads the name's bytes without testing for null.
  if (name == nullptr || *name == '\0') return nullptr;
  // The index stores untyped pointers; the cast is right because entityIndex adds nothing but
  // EntityDef rows.
  return static_cast<const EntityDef*>(entityIndex().find(name));
}

namespace {

// One past the last Unicode code point: numbers beyond it are held there
// rather than wrapping round to an unrelated character.
constexpr uint32_t CODE_BEYOND_UNICODE = 0x110000;

// Gives 0 to 15, or -1 for any other character, the terminator included, which is what ends the
// loop in readNumber. For 'c' the result is 99 - 97 + 10 = 12.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads digits up to the first character that is not one in this base and ignores the rest. "41"
// in base 16 gives 4 * 16 + 1 = 65; no digits at all give 0. The text must be null-terminated.
uint32_t readNumber(const char* p, uint32_t base) {
  uint32_t value = 0;
  for (;; ++p) {
    // Decimal digits are tested apart, since hexDigitValue would accept letters as digits in base
    // 10 as well.
    int digit = base == 16 ? hexDigitValue(*p) : (*p >= '0' && *p <= '9' ? *p - '0' : -1);
    if (digit < 0) break;
    value = value * base + uint32_t(digit);
    // Tested after each digit so the multiplication cannot overflow: the value carried into the
    // next round is at most 0x10FFFF, and 0x10FFFF * 16 + 15 still fits in 32 bits. Checking once
    // after the loop would be too late for long digit strings.
    if (value >= CODE_BEYOND_UNICODE) return CODE_BEYOND_UNICODE;
  }
  return value;
}

}  // namespace

// "&#65" and "&#x41" both give 65 with V_ALL_STANDARD, and "&amp" gives 38 with the versions of
// its row. A null text, a lone "&" and an unknown name all give false.
bool resolveEntityReference(const char* text, bool isXml, uint32_t* code, uint32_t* versions) {
  uint32_t foundCode = 0;
  uint32_t foundVersions = 0;
  bool found = false;
  // The second character is read only after the first proved to be "&", so an empty string is not
  // read past its terminator.
  if (text != nullptr && text[0] == '&' && text[1] == '#') {
    const char* p = text + 2;
    // XML accepts only the lower-case x. With isXml set, "&#X41" goes to the decimal branch, which
    // stops at the X and gives code 0, still reported as found.
    if (*p == 'x' || (*p == 'X' && !isXml)) {
      foundCode = readNumber(p + 1, 16);
    } else {
      foundCode = readNumber(p, 10);
    }
    foundVersions = V_ALL_STANDARD;
    found = true;
  } else if (text != nullptr) {
    // The leading "&" is optional for names, so "&lt" and "lt" find the same row.
    const EntityDef* row = lookupEntity(text[0] == '&' ? text + 1 : text);
    if (row != nullptr) {
      foundCode = row->code;
      foundVersions = row->versions;
      found = true;
    }
  }
  // Both results are written on failure too, as zeros, so a caller never sees stale values; either
  // pointer may be null if that result is not wanted.
  if (code != nullptr) *code = foundCode;
  if (versions != nullptr) *versions = foundVersions;
  return found;
}

namespace {

// The row for each code point up to the highest in the table, indexed
// directly (the printer asks for every character it cannot write as
// itself): 0 for none, else the row's index plus one, the earlier row for
// equal codes.
constexpr uint32_t highestEntityCode() {
  // Gives 9830, the code of "diams". The table is not sorted by code, and its last named row,
  // "euro" at 8364, is not the highest, so each row has to be looked at.
  uint32_t highest = 0;
  for (int i = 0; i < ENTITY_COUNT; ++i) highest = std::max(highest, entityTable[i].code);
  return highest;
}

constexpr uint32_t HIGHEST_ENTITY_CODE = highestEntityCode();
// The largest stored value is the last row's index plus one, 252 + 1 = 253. A table grown past 255
// rows would need a wider element type in the array below.
static_assert(ENTITY_COUNT < 256, "a row index and the none mark fit a byte");

// "nbsp" is row 5, so slot 160 holds 6. The shift by one is what tells row 0, "quot", from an
// empty slot.
constexpr std::array<uint8_t, HIGHEST_ENTITY_CODE + 1> makeRowByCode() {
  std::array<uint8_t, HIGHEST_ENTITY_CODE + 1> rows{};
  // Runs from the last row to the first so that, on equal codes, the earlier row is written last
  // and stays.
  for (int i = ENTITY_COUNT - 1; i >= 0; --i) rows[entityTable[i].code] = uint8_t(i + 1);
  return rows;
}

}  // namespace

// One byte per code point from 0 to 9830, a little under 10 kB of constant data, traded for a
// lookup without a search.
static constexpr std::array<uint8_t, HIGHEST_ENTITY_CODE + 1> entityRowByCode = makeRowByCode();

// The first row for the code point decides, valid in the versions or not.
const char* entityNameForCode(uint32_t code, uint32_t versions) {
  // The range test has to come first, since it guards the array access beside it. Code 0 finds
  // nothing, because no named row uses it.
  if (code > HIGHEST_ENTITY_CODE || entityRowByCode[code] == 0) return nullptr;
  const EntityDef& row = entityTable[entityRowByCode[code] - 1];
  // One shared version bit is enough. "euro" has versions 0x1FFC, so a mask of 0x3 gives null,
  // while 0x4 gives the name.
  return (row.versions & versions) != 0 ? row.name : nullptr;
}
}  // namespace vemo::engine
