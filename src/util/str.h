#pragma once
// Byte-string helpers over NUL-terminated strings of 8-bit bytes. A string
// given as null is treated as documented per routine. Case folding touches
// only the ASCII letters.

#include <cstdarg>
#include <cstddef>

namespace vemo::engine {

char* strDuplicate(const char* s);
char* strDuplicateN(const char* s, size_t n);
size_t strCopy(char* dst, const char* src);
size_t strAppend(char* dst, const char* src);
size_t strCopyBounded(char* dst, const char* src, size_t size);
size_t strLength(const char* s);
int strCompare(const char* a, const char* b);
int strCompareNoCase(const char* a, const char* b);
int strCompareN(const char* a, const char* b, size_t n);
int strCompareNNoCase(const char* a, const char* b, size_t n);
const char* strSearchBuffer(const char* buffer, size_t length, const char* pattern);
const char* strSearchNoCase(const char* text, const char* pattern);
char* strLowerInPlace(char* s);
char* strUpperInPlace(char* s);
int strFormat(char* buffer, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
int strFormatV(char* buffer, size_t size, const char* format, va_list args);

// Whether `s` is exactly the `length` bytes at `text` (inline: names are
// short, and this is asked for every tag).
inline bool strEqualsSpan(const char* s, const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i)
    if (s[i] != text[i]) return false;
  return s[length] == '\0';
}
inline char asciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}
inline char asciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}
}  // namespace vemo::engine
