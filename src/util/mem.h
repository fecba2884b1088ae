#pragma once
// Allocation that never returns failure: running out of memory raises
// FatalError("Out of memory!"), so that no caller has to test for null.
// The engine never ends the process itself; its clients decide what a
// fatal error means (the command line prints it and exits with 2, the C
// interface returns a failure result).

#include <cstdarg>
#include <cstddef>
#include <exception>

// Raised where the engine cannot go on: memory exhausted or a damaged tree.
// The message is static text.
class FatalError : public std::exception {
 public:
  explicit FatalError(const char* message) : message_(message) {}
  const char* what() const noexcept override { return message_; }

 private:
  const char* message_;
};

constexpr const char OUT_OF_MEMORY_TEXT[] = "Out of memory!";

[[noreturn]] void fatalError(const char* message);

void* memAlloc(size_t size);
void* memRealloc(void* block, size_t size);
void memFree(void* block);
void memZero(void* block, size_t size);

// For programs, never called by the engine: makes a failed `new` print
// "Fatal error: Out of memory!" and end the process with exit code 2.
void installOutOfMemoryHandler();
// For programs: prints "Fatal error: " and the message, exits with 2.
[[noreturn]] void exitWithFatalError(const char* message);
