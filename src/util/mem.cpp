#include "util/mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

void fatalError(const char* message) {
  throw FatalError(message);
}

void* memAlloc(size_t size) {
  void* block = std::malloc(size ? size : 1);
  if (!block) fatalError(OUT_OF_MEMORY_TEXT);
  return block;
}

void* memRealloc(void* block, size_t size) {
  if (!block) return memAlloc(size);
  void* grown = std::realloc(block, size ? size : 1);
  if (!grown) fatalError(OUT_OF_MEMORY_TEXT);
  return grown;
}

void memFree(void* block) {
  std::free(block);
}

void memZero(void* block, size_t size) {
  if (block && size) std::memset(block, 0, size);
}

void exitWithFatalError(const char* message) {
  std::fprintf(stderr, "Fatal error: %s\n", message);
  std::fflush(stderr);
  std::exit(2);
}

static void outOfMemory() {
  exitWithFatalError(OUT_OF_MEMORY_TEXT);
}

void installOutOfMemoryHandler() {
  std::set_new_handler(outOfMemory);
}
