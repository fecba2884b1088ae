#pragma once
// Allocation that never returns failure: running out of memory ends the
// program with "Fatal error: Out of memory!" and exit code 2.

#include <cstdarg>
#include <cstddef>

[[noreturn]] void fatalError(const char* message);

void* memAlloc(size_t size);
void* memRealloc(void* block, size_t size);
void memFree(void* block);
void memZero(void* block, size_t size);

// Installs the new-handler so that failed `new` ends the same way.
void installOutOfMemoryHandler();
