// Running out of memory for real: every way the engine allocates fails with
// the one fatal error, never with a null block or a crash, and a program that
// installs the handler ends with the fatal message and exit code 2.
#include "util/mem.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

using namespace vemo::engine;

#if defined(__SANITIZE_ADDRESS__)
#define VEMO_ASAN 1
// Let the sanitizer's allocator answer an impossible request with null, as
// the C library does, instead of stopping the program itself.
extern "C" const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
#else
#define VEMO_ASAN 0
#endif

namespace {

const char OUT_OF_MEMORY[] = "Fatal error: Out of memory!\n";

// Blocks are handed here so that the optimiser cannot drop an allocation
// whose result is never used.
const void* volatile keep = nullptr;

// A size no allocator can grant; volatile so that the compiler cannot see
// the request is impossible.
size_t impossibleSize() {
  volatile size_t size = SIZE_MAX / 2;
  return size;
}

// Caps the address space of this (child) process at 256 MiB more than it
// uses now, so that steady growth fails after a few steps.
void limitAddressSpace() {
  struct rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &limit), 0);
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  limit.rlim_cur = rlim_t(pages) * 4096 + (rlim_t(256) << 20);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
}

// Doubles a block until the allocator refuses, as the text buffer grows.
void growUntilRefused() {
  size_t size = 1 << 20;
  void* block = memAlloc(size);
  for (int step = 0; step < 64; ++step) {
    size *= 2;
    block = memRealloc(block, size);
  }
  memFree(block);
}

// Expects the statement to raise the out-of-memory fatal error.
#define EXPECT_OUT_OF_MEMORY(statement)                   \
  do {                                                    \
    try {                                                 \
      statement;                                          \
      ADD_FAILURE() << "no fatal error from " #statement; \
    } catch (const FatalError& failure) {                 \
      EXPECT_STREQ(failure.what(), "Out of memory!");     \
    }                                                     \
  } while (0)

TEST(Mem, ImpossibleRequestsRaiseOutOfMemory) {
  EXPECT_OUT_OF_MEMORY(memAlloc(impossibleSize()));
  EXPECT_OUT_OF_MEMORY(memRealloc(nullptr, impossibleSize()));
  void* block = memAlloc(16);
  EXPECT_OUT_OF_MEMORY(memRealloc(block, impossibleSize()));
  memFree(block);  // a refused growth leaves the block as it was
}

// Blocks of a pool are distinct, aligned and whole while in use, across
// many slabs; once all are given back the pool starts afresh and serves
// again. Pools belong to documents, so threads with pools of their own
// never disturb one another; a pool ended with blocks still in use gives
// back its slabs all the same.
TEST(Mem, PoolBlocksStayDistinctAcrossSlabsAndThreads) {
  constexpr size_t SIZE = 100;  // not a multiple of 16
  const auto work = [](unsigned char mark) {
    FixedPool pool(SIZE);
    std::vector<unsigned char*> blocks;
    for (int pass = 0; pass < 2; ++pass) {
      for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 3000; ++i) {
          auto* block = static_cast<unsigned char*>(pool.take());
          ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(void*), 0u);
          std::memset(block, mark, SIZE);
          blocks.push_back(block);
        }
        // Every other block goes back and is taken again.
        for (size_t i = 0; i < blocks.size(); i += 2) pool.give(blocks[i]);
        for (size_t i = 0; i < blocks.size(); i += 2) {
          blocks[i] = static_cast<unsigned char*>(pool.take());
          std::memset(blocks[i], mark, SIZE);
        }
      }
      for (unsigned char* block : blocks)
        for (size_t k = 0; k < SIZE; ++k) ASSERT_EQ(block[k], mark);
      for (unsigned char* block : blocks) pool.give(block);
      blocks.clear();
    }
    for (int i = 0; i < 100; ++i) blocks.push_back(static_cast<unsigned char*>(pool.take()));
#if VEMO_ASAN
    for (unsigned char* block : blocks) pool.give(block);  // each its own allocation there
#endif
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) threads.emplace_back(work, static_cast<unsigned char>(t + 1));
  for (std::thread& t : threads) t.join();
}

TEST(MemDeathTest, GrowthPastALimitedAddressSpaceRaisesOutOfMemory) {
  if (VEMO_ASAN) GTEST_SKIP() << "the sanitizer reserves more address space than any limit allows";
  EXPECT_EXIT(
      {
        limitAddressSpace();
        try {
          growUntilRefused();
        } catch (const FatalError& failure) {
          exitWithFatalError(failure.what());
        }
      },
      ::testing::ExitedWithCode(2), OUT_OF_MEMORY);
}

// Standard containers allocate with new: the handler turns its failure into
// the same fatal error instead of an uncaught exception.
TEST(MemDeathTest, FailedNewEndsTheProgram) {
  if (VEMO_ASAN) GTEST_SKIP() << "the sanitizer's operator new reports the failure itself";
  EXPECT_EXIT(
      {
        installOutOfMemoryHandler();
        limitAddressSpace();
        std::string grown;
        for (int step = 20; step < 60; ++step) {
          grown.reserve(size_t(1) << step);
          keep = grown.data();
        }
      },
      ::testing::ExitedWithCode(2), OUT_OF_MEMORY);
  EXPECT_EXIT(
      {
        installOutOfMemoryHandler();
        char* block = new char[impossibleSize()];
        keep = block;
        delete[] block;
      },
      ::testing::ExitedWithCode(2), OUT_OF_MEMORY);
}

}  // namespace
