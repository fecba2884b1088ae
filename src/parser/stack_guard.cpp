// Large-stack thread for the parse, and the low-stack test of the routines.

#include "parser/stack_guard.h"

#include <pthread.h>
#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace vemo::engine {

namespace {

// Reserved, not committed: pages are only backed as the recursion reaches them.
constexpr size_t kLargeStack = size_t(16) << 30;
constexpr size_t kFallbackStacks[] = {kLargeStack, size_t(4) << 30, size_t(1) << 30,
                                      size_t(256) << 20};
// Room kept free below the deepest routine for reporting and tree edits.
constexpr size_t kReserve = size_t(4) << 20;

thread_local uintptr_t stackLow = 0;

struct Job {
  void (*fn)(void*);
  void* arg;
  uintptr_t low;
  // A failure inside the parse (out of memory) belongs to the caller, who
  // waits on the thread; an exception must not end at the thread's top.
  std::exception_ptr failure;
};

void* runJob(void* p) {
  Job* job = static_cast<Job*>(p);
  stackLow = job->low;
  try {
    job->fn(job->arg);
  } catch (...) {
    job->failure = std::current_exception();
  }
  return nullptr;
}

uintptr_t currentStackLow() {
  pthread_attr_t attr;
  void* addr = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 1;
  pthread_attr_getstack(&attr, &addr, &size);
  pthread_attr_destroy(&attr);
  return reinterpret_cast<uintptr_t>(addr);
}

}  // namespace

bool stackIsLow() {
  if (stackLow == 0) stackLow = currentStackLow();
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return here < stackLow + kReserve;
}

void runOnLargeStack(void (*fn)(void*), void* arg) {
  for (size_t size : kFallbackStacks) {
    void* region = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
    if (region == MAP_FAILED) continue;
    // A guard page at the low end turns any overrun into a clean fault.
    mprotect(region, 4096, PROT_NONE);
    pthread_attr_t attr;
    bool started = false;
    pthread_t thread;
    Job job{fn, arg, reinterpret_cast<uintptr_t>(region) + 4096, nullptr};
    if (pthread_attr_init(&attr) == 0) {
      if (pthread_attr_setstack(&attr, region, size) == 0 &&
          pthread_create(&thread, &attr, runJob, &job) == 0) {
        started = true;
        pthread_join(thread, nullptr);
      }
      pthread_attr_destroy(&attr);
    }
    munmap(region, size);
    if (started) {
      if (job.failure) std::rethrow_exception(job.failure);
      return;
    }
  }
  fn(arg);
}
}  // namespace vemo::engine
