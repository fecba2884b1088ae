#include "util/mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

namespace vemo::engine {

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

#if defined(__SANITIZE_ADDRESS__)
#define VEMO_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEMO_POOL_BYPASS 1
#endif
#endif

namespace {
constexpr size_t SLAB_SIZE = size_t(64) << 10;
constexpr size_t SLAB_HEADER = 16;  // the link, padded to keep blocks aligned
}  // namespace

FixedPool::FixedPool(size_t blockSize) : blockSize_((blockSize + 15) & ~size_t(15)) {}

void FixedPool::lock() {
  while (busy_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
}

void* FixedPool::take() {
#ifdef VEMO_POOL_BYPASS
  return memAlloc(blockSize_);
#else
  lock();
  ++live_;
  if (free_ != nullptr) {
    FreeBlock* block = free_;
    free_ = block->next;
    unlock();
    return block;
  }
  if (carveEnd_ - carve_ < static_cast<std::ptrdiff_t>(blockSize_)) {
    char* slab = nullptr;
    try {
      slab = static_cast<char*>(memAlloc(SLAB_SIZE));
    } catch (...) {
      --live_;
      unlock();
      throw;
    }
    *reinterpret_cast<void**>(slab) = slabs_;
    slabs_ = slab;
    carve_ = slab + SLAB_HEADER;
    carveEnd_ = slab + SLAB_SIZE;
  }
  void* block = carve_;
  carve_ += blockSize_;
  unlock();
  return block;
#endif
}

void FixedPool::give(void* block) {
#ifdef VEMO_POOL_BYPASS
  memFree(block);
#else
  if (block == nullptr) return;
  lock();
  auto* freed = static_cast<FreeBlock*>(block);
  freed->next = free_;
  free_ = freed;
  if (--live_ > 0) {
    unlock();
    return;
  }
  // Nothing is in use: every slab goes back.
  while (slabs_ != nullptr) {
    void* next = *static_cast<void**>(slabs_);
    memFree(slabs_);
    slabs_ = next;
  }
  free_ = nullptr;
  carve_ = carveEnd_ = nullptr;
  unlock();
#endif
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
}  // namespace vemo::engine
