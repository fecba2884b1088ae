#pragma once
// Allocation that never returns failure: running out of memory raises
// FatalError("Out of memory!"), so that no caller has to test for null.
// The engine never ends the process itself; its clients decide what a
// fatal error means (the command line prints it and exits with 2, the C
// interface returns a failure result).

#include <cstdarg>
#include <cstddef>
#include <exception>

// Under the address sanitizer every pool block is its own allocation.
#if defined(__SANITIZE_ADDRESS__)
#define VEMO_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEMO_POOL_BYPASS 1
#endif
#endif

namespace vemo::engine {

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

// Blocks of one size carved from large slabs, for the many small records of
// a document tree: one allocation per slab instead of one per record, and
// records made together lie together. Freed blocks are reused; the slabs go
// back when no block of the pool is in use, and at the latest when the pool
// ends. Each document owns its pools and is used by one thread at a time, so
// a pool takes no lock. Under the address sanitizer every block is its own
// allocation, so that a use after free is still caught.
class FixedPool {
 public:
  // Blocks are aligned for pointers, the strictest member of a tree record.
  explicit FixedPool(size_t blockSize);
  ~FixedPool();
  FixedPool(const FixedPool&) = delete;
  FixedPool& operator=(const FixedPool&) = delete;
  // Not zeroed. Most blocks come from the free list or the newest slab.
  void* take() {
#ifndef VEMO_POOL_BYPASS
    if (free_ != nullptr) {
      FreeBlock* block = free_;
      free_ = block->next;
      ++live_;
      return block;
    }
    if (carveEnd_ - carve_ >= static_cast<std::ptrdiff_t>(blockSize_)) {
      void* block = carve_;
      carve_ += blockSize_;
      ++live_;
      return block;
    }
#endif
    return takeSlow();
  }
  void give(void* block) {
#ifdef VEMO_POOL_BYPASS
    memFree(block);
#else
    if (block == nullptr) return;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = free_;
    free_ = freed;
    // Nothing is in use: every slab goes back.
    if (--live_ == 0) dropSlabs();
#endif
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  size_t blockSize_;
  FreeBlock* free_ = nullptr;
  void* slabs_ = nullptr;  // each slab starts with the link to the next
  char* carve_ = nullptr;  // the unused rest of the newest slab
  char* carveEnd_ = nullptr;
  size_t live_ = 0;
  void dropSlabs();
  void* takeSlow();
};

// For programs, never called by the engine: makes a failed `new` print
// "Fatal error: Out of memory!" and end the process with exit code 2.
void installOutOfMemoryHandler();
// For programs: prints "Fatal error: " and the message, exits with 2.
[[noreturn]] void exitWithFatalError(const char* message);
}  // namespace vemo::engine
