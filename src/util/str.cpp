/*
 * Copies, compares, searches and formats byte strings. The comparison loops stop at the first
 * difference and leave the sign to signOf, and the two searches try the bounded comparisons at one
 * position after another. Duplicates come from memAlloc, so the caller owns them and exhaustion
 * throws instead of giving null.
 */
#include "util/str.h"

#include <cstdio>
#include <cstring>

#include "util/mem.h"

namespace vemo::engine {

char* strDuplicate(const char* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s);
  char* copy = static_cast<char*>(memAlloc(n + 1));
  std::memcpy(copy, s, n + 1);
  return copy;
}

char* strDuplicateN(const char* s, size_t n) {
  if (!s || n == 0) return nullptr;
  // Looks no further than n bytes, so s needs no terminator within them. With n = 3, "abcdef"
  // gives "abc" and "ab" gives "ab".
  const void* nul = std::memchr(s, 0, n);
  const size_t len = nul ? size_t(static_cast<const char*>(nul) - s) : n;
  char* copy = static_cast<char*>(memAlloc(n + 1));
  std::memcpy(copy, s, len);
  copy[len] = '\0';
  return copy;
}

size_t strCopy(char* dst, const char* src) {
  size_t n = std::strlen(src);
  std::memcpy(dst, src, n + 1);
  return n;
}

size_t strAppend(char* dst, const char* src) {
  return strCopy(dst + std::strlen(dst), src);
}

// Returns the room left, counting the terminator, or 0 if src was cut short. "abc" returns 5 for
// size 8 and 1 for size 4; for size 3 it stores "ab" and returns 0. A null pointer returns size
// and writes nothing.
size_t strCopyBounded(char* dst, const char* src, size_t size) {
  if (!dst || !src || size == 0) return size;
  size_t i = 0;
  while (i + 1 < size && src[i]) {
    dst[i] = src[i];
    ++i;
  }
  dst[i] = '\0';
  if (src[i]) return 0;
  return size - i;
}

size_t strLength(const char* s) {
  return s ? std::strlen(s) : 0;
}

// Signs come from the bytes as signed 8-bit values, as the engine always compared them.
static int signOf(char a, char b) {
  // Bytes from 0x80 up count as negative, so 0xE9 (-23) sorts before 'a' (97). Callers have
  // already found a difference, so equality needs no result here.
  return static_cast<signed char>(a) > static_cast<signed char>(b) ? 1 : -1;
}

int strCompare(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return signOf(*a, *b);
    if (!*a) return 0;
  }
}

int strCompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (asciiLower(*a) != asciiLower(*b)) return signOf(*a, *b);
    if (!*a) return 0;
  }
}

int strCompareN(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return signOf(a[i], b[i]);
    if (!a[i]) return 0;
  }
  return 0;
}

int strCompareNNoCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return signOf(a[i], b[i]);
    if (!a[i]) return 0;
  }
  return 0;
}

const char* strSearchBuffer(const char* buffer, size_t length, const char* pattern) {
  size_t plen = std::strlen(pattern);
  // Rules out a pattern longer than the buffer; the loop then admits a match that ends exactly at
  // the end. An empty pattern matches at the start.
  if (plen > length) return nullptr;
  for (size_t p = 0; p + plen <= length; ++p)
    if (strCompareN(buffer + p, pattern, plen) == 0) return buffer + p;
  return nullptr;
}

const char* strSearchNoCase(const char* text, const char* pattern) {
  size_t length = std::strlen(text), plen = std::strlen(pattern);
  if (plen > length) return nullptr;
  for (size_t p = 0; p + plen <= length; ++p)
    if (strCompareNNoCase(text + p, pattern, plen) == 0) return text + p;
  return nullptr;
}

char* strLowerInPlace(char* s) {
  for (char* p = s; p && *p; ++p) *p = asciiLower(*p);
  return s;
}

char* strUpperInPlace(char* s) {
  for (char* p = s; p && *p; ++p) *p = asciiUpper(*p);
  return s;
}

int strFormat(char* buffer, size_t size, const char* format, ...) {
  va_list args;
  va_start(args, format);
  int n = strFormatV(buffer, size, format, args);
  va_end(args);
  return n;
}

// The formats are the message catalogue's and the callers' own; they are
// checked where strFormat is called, not here where they pass through.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#endif
int strFormatV(char* buffer, size_t size, const char* format, va_list args) {
  if (size == 0) return -1;
  int n = std::vsnprintf(buffer, size, format, args);
  buffer[size - 1] = '\0';  // even where the formatter stopped early
  // vsnprintf returns the length the full text needs. With size 8, 7 characters fit and return 7,
  // while 8 return -1 and leave the first 7 in the buffer.
  if (n >= 0 && size_t(n) >= size) return -1;
  return n;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
}  // namespace vemo::engine
