/*
 * Wraps the C allocation calls so that failure throws FatalError, and supplies the slabs behind
 * the fixed-size pools through the same wrappers. Each slab holds the link to the one before it,
 * and dropSlabs follows that chain and resets the pool so that it can be used again. The two
 * routines at the end print and exit instead of throwing.
 */
#include "util/mem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vemo::engine {

void fatalError(const char* message) {
  throw FatalError(message);
}

void* memAlloc(size_t size) {
  // A request for 0 bytes becomes 1, because malloc(0) may return null, which would look like
  // exhaustion.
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

namespace {
constexpr size_t SLAB_SIZE = size_t(64) << 10;
constexpr size_t BLOCK_ALIGN = alignof(void*);
constexpr size_t SLAB_HEADER = BLOCK_ALIGN;  // the link to the next slab
}  // namespace

// Rounds up to a multiple of the pointer alignment: where that is 8, 20 becomes 24.
FixedPool::FixedPool(size_t blockSize)
    : blockSize_((blockSize + BLOCK_ALIGN - 1) & ~(BLOCK_ALIGN - 1)) {}

FixedPool::~FixedPool() {
  dropSlabs();
}

void FixedPool::dropSlabs() {
  while (slabs_ != nullptr) {
    // The link lies inside the slab, so it must be read before the slab is freed.
    void* next = *static_cast<void**>(slabs_);
    memFree(slabs_);
    slabs_ = next;
  }
  free_ = nullptr;
  carve_ = carveEnd_ = nullptr;
  live_ = 0;
}

// take() when neither the free list nor the newest slab has a block.
void* FixedPool::takeSlow() {
#ifdef VEMO_POOL_BYPASS
  return memAlloc(blockSize_);
#else
  if (carveEnd_ - carve_ < static_cast<std::ptrdiff_t>(blockSize_)) {
    char* slab = static_cast<char*>(memAlloc(SLAB_SIZE));
    *reinterpret_cast<void**>(slab) = slabs_;
    slabs_ = slab;
    carve_ = slab + SLAB_HEADER;
    carveEnd_ = slab + SLAB_SIZE;
  }
  void* block = carve_;
  carve_ += blockSize_;
  ++live_;
  return block;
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
