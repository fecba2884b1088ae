// libFuzzer entry: the whole pipeline on each input; a broken promise of
// the pipeline aborts so that the fuzzer keeps the input.
#include <cstdio>
#include <cstdlib>

#include "robust/fuzz_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* problem = runFuzzInput(data, size)) {
    std::fprintf(stderr, "vemo_fuzz: %s\n", problem);
    std::abort();
  }
  return 0;
}
