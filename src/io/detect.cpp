// The encoding a document names or shows by itself, for input whose encoding
// nobody chose: the XML declaration, a meta charset near the start, or bytes
// that can only be UTF-8. Nothing is parsed; the bytes looked at are given
// back to the source so that the reader starts on them afresh.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/stream.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

// The meta prescan looks at this much markup; comments do not count, so a
// long licence comment does not hide the declaration after it. The scan
// never goes past the hard limit.
constexpr size_t PRESCAN_MARKUP = 1024;
constexpr size_t PRESCAN_LIMIT = 64 * 1024;

struct Alias {
  const char* name;
  EncodingId encoding;
};

// The aliases in common use of the encodings the reader knows, looked up
// before their charset names in the encoding table. A declared "utf-16"
// leaves the byte order to the mark, unlike the name written for utf16le.
// Any case; blanks around the name are ignored.
constexpr Alias ALIASES[] = {
    {"utf8", ENC_UTF8},
    {"unicode-1-1-utf-8", ENC_UTF8},
    {"x-unicode20utf8", ENC_UTF8},
    {"iso8859-1", ENC_LATIN1},
    {"iso_8859-1", ENC_LATIN1},
    {"iso_8859-1:1987", ENC_LATIN1},
    {"iso-ir-100", ENC_LATIN1},
    {"latin1", ENC_LATIN1},
    {"latin-1", ENC_LATIN1},
    {"l1", ENC_LATIN1},
    {"ibm819", ENC_LATIN1},
    {"cp819", ENC_LATIN1},
    {"csisolatin1", ENC_LATIN1},
    {"cp1252", ENC_WIN1252},
    {"x-cp1252", ENC_WIN1252},
    {"win1252", ENC_WIN1252},
    {"iso8859-15", ENC_LATIN0},
    {"iso_8859-15", ENC_LATIN0},
    {"latin-9", ENC_LATIN0},
    {"latin9", ENC_LATIN0},
    {"latin0", ENC_LATIN0},
    {"l9", ENC_LATIN0},
    {"csisolatin9", ENC_LATIN0},
    {"mac", ENC_MAC},
    {"macroman", ENC_MAC},
    {"x-mac-roman", ENC_MAC},
    {"csmacintosh", ENC_MAC},
    {"ibm858", ENC_IBM858},
    {"cp00858", ENC_IBM858},
    {"cp858", ENC_IBM858},
    {"ccsid00858", ENC_IBM858},
    {"pc-multilingual-850+euro", ENC_IBM858},
    {"utf-16", ENC_UTF16},
    {"utf16", ENC_UTF16},
    {"utf-16le", ENC_UTF16LE},
    {"utf-16be", ENC_UTF16BE},
    {"iso-2022-jp", ENC_ISO2022},
    {"csiso2022jp", ENC_ISO2022},
    {"big-5", ENC_BIG5},
    {"cn-big5", ENC_BIG5},
    {"csbig5", ENC_BIG5},
    {"x-x-big5", ENC_BIG5},
    {"shift-jis", ENC_SHIFTJIS},
    {"shiftjis", ENC_SHIFTJIS},
    {"sjis", ENC_SHIFTJIS},
    {"x-sjis", ENC_SHIFTJIS},
    {"ms_kanji", ENC_SHIFTJIS},
    {"csshiftjis", ENC_SHIFTJIS},
    {"windows-31j", ENC_SHIFTJIS},
    {"cp932", ENC_SHIFTJIS},
    {"ms932", ENC_SHIFTJIS},
    {"ascii", ENC_ASCII},
    {"iso646-us", ENC_ASCII},
    {"ansi_x3.4-1968", ENC_ASCII},
};

// What a declaration found in the bytes says.
enum class Verdict { NONE, ENCODING, UNREADABLE };

struct Finding {
  Verdict verdict = Verdict::NONE;
  EncodingId encoding = ENC_UNKNOWN;
};

bool isBlank(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c);
}

bool startsWithNoCase(std::string_view text, size_t at, std::string_view word) {
  if (at > text.size() || text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
  return true;
}

// A name found in the bytes. Read through an 8-bit view, a document cannot
// be in UTF-16, and a claim of ASCII cannot tell UTF-8 from Latin-1 bytes:
// neither decides, and the bytes themselves are looked at next.
Finding judgeName(std::string_view name) {
  while (!name.empty() && isBlank(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
  while (!name.empty() && isBlank(static_cast<unsigned char>(name.back()))) name.remove_suffix(1);
  if (name.empty()) return {};
  const std::string text(name);
  const EncodingId encoding = encodingIdFromDeclaredName(text.c_str());
  if (encoding < 0) return {Verdict::UNREADABLE, ENC_UNKNOWN};
  if (encoding == ENC_ASCII || encodingDef(encoding).family == FAMILY_UTF16) return {};
  return {Verdict::ENCODING, encoding};
}

// Reads one attribute of a tag at `at`: name and value (quoted or not).
// False at the tag's end ("/>" or ">") or the end of the bytes.
bool readAttribute(std::string_view text, size_t* at, std::string* name, std::string* value) {
  size_t i = *at;
  while (i < text.size() && (isBlank(static_cast<unsigned char>(text[i])) || text[i] == '/')) ++i;
  name->clear();
  value->clear();
  if (i >= text.size() || text[i] == '>') {
    *at = i;
    return false;
  }
  while (i < text.size() && text[i] != '=' && text[i] != '>' && text[i] != '/' &&
         !isBlank(static_cast<unsigned char>(text[i])))
    name->push_back(lower(static_cast<unsigned char>(text[i++])));
  while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) ++i;
  if (i < text.size() && text[i] == '=') {
    ++i;
    while (i < text.size() && isBlank(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
      const char quote = text[i++];
      while (i < text.size() && text[i] != quote) value->push_back(text[i++]);
      if (i < text.size()) ++i;
    } else {
      while (i < text.size() && text[i] != '>' && !isBlank(static_cast<unsigned char>(text[i])))
        value->push_back(text[i++]);
    }
  }
  *at = i;
  return true;
}

// The charset named inside a content value such as "text/html; charset=utf-8".
std::string charsetOfContent(std::string_view content) {
  for (size_t i = 0; i + 7 <= content.size(); ++i) {
    if (!startsWithNoCase(content, i, "charset")) continue;
    size_t j = i + 7;
    while (j < content.size() && isBlank(static_cast<unsigned char>(content[j]))) ++j;
    if (j >= content.size() || content[j] != '=') continue;
    ++j;
    while (j < content.size() && isBlank(static_cast<unsigned char>(content[j]))) ++j;
    std::string name;
    if (j < content.size() && (content[j] == '"' || content[j] == '\'')) {
      const char quote = content[j++];
      while (j < content.size() && content[j] != quote) name.push_back(content[j++]);
    } else {
      while (j < content.size() && content[j] != ';' &&
             !isBlank(static_cast<unsigned char>(content[j])))
        name.push_back(content[j++]);
    }
    return name;
  }
  return {};
}

// The encoding pseudo-attribute of an XML declaration at the very start
// (blanks before it are tolerated, as the parser tolerates them).
Finding xmlDeclaration(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && i < PRESCAN_MARKUP && isBlank(static_cast<unsigned char>(text[i]))) ++i;
  if (!startsWithNoCase(text, i, "<?xml") || i + 5 >= text.size() ||
      !isBlank(static_cast<unsigned char>(text[i + 5])))
    return {};
  const size_t end = text.find("?>", i);
  if (end == std::string_view::npos || end > PRESCAN_MARKUP) return {};
  std::string_view declaration = text.substr(i + 5, end - i - 5);
  size_t at = 0;
  std::string name, value;
  while (readAttribute(declaration, &at, &name, &value))
    if (name == "encoding") return judgeName(value);
  return {};
}

// A meta element's charset, either its own attribute or the one named in
// the content of an http-equiv Content-Type.
Finding metaCharset(std::string_view text, size_t* at) {
  std::string name, value, httpEquiv, content, charset;
  bool hasCharset = false;
  while (readAttribute(text, at, &name, &value)) {
    if (name == "charset" && !hasCharset) {
      charset = value;
      hasCharset = true;
    } else if (name == "http-equiv") {
      httpEquiv = value;
    } else if (name == "content") {
      content = value;
    }
  }
  if (!hasCharset && strCompareNoCase(httpEquiv.c_str(), "content-type") == 0)
    charset = charsetOfContent(content);
  return judgeName(charset);
}

// Looks through the first markup for a meta charset; comments are skipped.
Finding prescanMeta(std::string_view text) {
  const std::string_view limited = text.substr(0, PRESCAN_LIMIT);
  size_t i = 0, markup = 0;
  while (i < limited.size() && markup < PRESCAN_MARKUP) {
    const size_t start = i;
    if (limited.compare(i, 4, "<!--") == 0) {
      const size_t end = limited.find("-->", i + 4);
      if (end == std::string_view::npos) break;
      i = end + 3;
      continue;
    }
    if (limited[i] == '<' && i + 1 < limited.size() &&
        (isLetter(static_cast<unsigned char>(limited[i + 1])) || limited[i + 1] == '/')) {
      size_t j = i + 1 + (limited[i + 1] == '/');
      std::string tag;
      while (j < limited.size() && isLetter(static_cast<unsigned char>(limited[j])))
        tag.push_back(lower(static_cast<unsigned char>(limited[j++])));
      if (tag == "meta" && limited[i + 1] != '/' && j < limited.size() &&
          (isBlank(static_cast<unsigned char>(limited[j])) || limited[j] == '/')) {
        Finding found = metaCharset(limited, &j);
        if (found.verdict != Verdict::NONE) return found;
      } else {
        std::string name, value;
        while (readAttribute(limited, &j, &name, &value)) {
        }
      }
      i = j < limited.size() ? j + 1 : j;
    } else if (limited[i] == '<' && i + 1 < limited.size() &&
               (limited[i + 1] == '!' || limited[i + 1] == '?')) {
      const size_t end = limited.find('>', i + 2);
      i = end == std::string_view::npos ? limited.size() : end + 1;
    } else {
      ++i;
    }
    markup += i - start;
  }
  return {};
}

// Every sequence well formed (no overlong forms, no surrogates, nothing
// above U+10FFFF, no U+FFFE or U+FFFF), and at least one of them longer
// than a byte. Fed in pieces, so that a file need not be held whole; a
// sequence may straddle two pieces.
struct Utf8Check {
  bool failed = false;
  bool multiByte = false;
  int need = 0;  // continuation bytes still to come
  uint32_t c = 0;
  uint32_t least = 0;

  void feed(const unsigned char* p, size_t n) {
    if (failed) return;
    for (size_t i = 0; i < n; ++i) {
      if (need == 0) {
        // Runs of ASCII, the usual case, are passed over 32 bytes at a
        // time, then a word at a time up to the first byte that is not.
#if defined(__SSE2__)
        for (; n - i >= 32; i += 32) {
          const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
          const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16));
          if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0) break;
        }
#endif
        for (uint64_t word; n - i >= sizeof word; i += sizeof word) {
          std::memcpy(&word, p + i, sizeof word);
          if (word & 0x8080808080808080u) break;
        }
        if (i == n) break;
      }
      const unsigned char b = p[i];
      if (need == 0) {
        if (b < 0x80) continue;
        if (b >= 0xC2 && b <= 0xDF) {
          need = 1;
          c = b & 0x1F;
          least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
          need = 2;
          c = b & 0x0F;
          least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
          need = 3;
          c = b & 0x07;
          least = 0x10000;
        } else {
          failed = true;
          return;
        }
        continue;
      }
      if ((b & 0xC0) != 0x80) {
        failed = true;
        return;
      }
      c = (c << 6) | (b & 0x3F);
      if (--need > 0) continue;
      if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFFFE || c == 0xFFFF) {
        failed = true;
        return;
      }
      multiByte = true;
    }
  }

  // A sequence cut off by the end of the input fails too.
  bool isMultiByteUtf8() const {
    return !failed && need == 0 && multiByte;
  }
};

// What the declaration or the meta prescan decides; both look at no more
// than the first PRESCAN_LIMIT bytes.
Finding declaredEncoding(std::string_view text) {
  Finding found = xmlDeclaration(text);
  if (found.verdict == Verdict::NONE) found = prescanMeta(text);
  return found;
}

EncodingId decide(const Finding& found, const Utf8Check& utf8) {
  if (found.verdict == Verdict::ENCODING) return found.encoding;
  if (found.verdict == Verdict::UNREADABLE) return ENC_UNKNOWN;
  return utf8.isMultiByteUtf8() ? ENC_UTF8 : ENC_UNKNOWN;
}

}  // namespace

EncodingId encodingIdFromDeclaredName(const char* name) {
  if (!name) return ENC_UNKNOWN;
  for (const Alias& alias : ALIASES)
    if (strCompareNoCase(alias.name, name) == 0) return alias.encoding;
  return encodingIdFromCharsetName(name);
}

EncodingId detectEncodingOfBytes(const unsigned char* bytes, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  Utf8Check utf8;
  utf8.feed(bytes, size);
  return decide(declaredEncoding(text), utf8);
}

// The input's start is kept for the declaration and the prescan; the rest
// is only checked as UTF-8, piece by piece, and the scan stops once both
// are settled.
EncodingId detectDocumentEncoding(CharReader* reader) {
  struct Scan {
    std::string start;
    Utf8Check utf8;
  } scan;
  const auto visit = [](void* context, const unsigned char* bytes, size_t size) {
    auto* s = static_cast<Scan*>(context);
    if (s->start.size() < PRESCAN_LIMIT)
      s->start.append(reinterpret_cast<const char*>(bytes),
                      std::min(size, PRESCAN_LIMIT - s->start.size()));
    s->utf8.feed(bytes, size);
    return !(s->utf8.failed && s->start.size() >= PRESCAN_LIMIT);
  };
  if (!scanRestOfInput(reader, visit, &scan)) return ENC_UNKNOWN;
  return decide(declaredEncoding(scan.start), scan.utf8);
}
}  // namespace vemo::engine
