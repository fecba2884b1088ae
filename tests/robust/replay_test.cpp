// Inputs the fuzz target found faults with, and its seed documents under
// every option profile, replayed through the same harness.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "robust/fuzz_harness.h"
#include "robust/process_support.h"
#include "robust/robust_support.h"
#include "support/validate.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> filesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (fs::is_directory(folder))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

const char* replay(const std::string& bytes, bool fixedPoint = false) {
  return runFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr,
                      fixedPoint);
}

TEST(FuzzReplay, EveryReproducerRunsClean) {
  // Each file is a fuzz input as found: option bytes first, then the document.
  for (const fs::path& file : filesIn(fs::path(VEMO_TEST_DIR) / "reproducers")) {
    SCOPED_TRACE(file.filename().string());
    robust::Deadline deadline("fuzz reproducer", 60);  // some were endless loops
    const char* problem = replay(robust::readWholeFile(file));
    EXPECT_EQ(problem, nullptr) << problem;
  }
}

TEST(FuzzReplay, EveryFixedPointReproducerPrintsItsOutputAgain) {
  // Inputs whose output changed when printed again, for the profiles that
  // promise a fixed point.
  for (const fs::path& file : filesIn(fs::path(VEMO_TEST_DIR) / "fixed-point")) {
    SCOPED_TRACE(file.filename().string());
    const char* problem = replay(robust::readWholeFile(file), true);
    EXPECT_EQ(problem, nullptr) << problem;
  }
}

// What the last replay printed, kept by the oracle below.
fuzz_harness::Printed lastPrinted;

const char* keepPrinted(const fuzz_harness::Printed& printed) {
  lastPrinted = printed;
  return nullptr;
}

TEST(FuzzReplay, EveryWellFormedReproducerPrintsWellFormedXml) {
  // Inputs whose XML output an XML reader rejected; read back here with
  // xmllint (skipped when it is not installed).
  const fs::path scratch = fs::temp_directory_path() / ("vemo-wf-" + std::to_string(getpid()));
  fs::create_directories(scratch);
  for (const fs::path& file : filesIn(fs::path(VEMO_TEST_DIR) / "well-formed")) {
    SCOPED_TRACE(file.filename().string());
    lastPrinted = fuzz_harness::Printed();
    const std::string bytes = robust::readWholeFile(file);
    const char* problem = runFuzzInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                       keepPrinted, false);
    EXPECT_EQ(problem, nullptr) << problem;
    const int e = lastPrinted.encoding;
    if (!lastPrinted.xml || !lastPrinted.hasElement || lastPrinted.bytes.empty() || e == ENC_RAW ||
        e == ENC_ISO2022 || e == ENC_BIG5 || e == ENC_SHIFTJIS)
      continue;
    const fs::path out = scratch / file.filename();
    std::ofstream(out, std::ios::binary) << lastPrinted.bytes;
    VALIDATE_WELL_FORMED(out.string());
  }
  fs::remove_all(scratch);
}

TEST(FuzzReplay, EverySeedUnderEveryProfile) {
  const auto seeds = filesIn(fs::path(VEMO_TEST_DIR) / ".." / ".." / "fuzz" / "corpus");
  ASSERT_FALSE(seeds.empty());
  for (const fs::path& file : seeds) {
    const std::string seed = robust::readWholeFile(file);
    if (seed.size() < 4) continue;
    for (size_t profile = 0; profile < fuzz_harness::PROFILE_COUNT; ++profile) {
      // Each extra switch on its own, and all of them but the one that
      // stops printing; every other run reads through a stream, every third
      // saves through a file.
      const int flagSets[] = {0, 1, 2, 4, 8, 16, 32, 64, 128, 0xDF};
      for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(file.filename().string() + " profile " + std::to_string(profile) + " run " +
                     std::to_string(i));
        std::string input = seed;
        input[0] = static_cast<char>((seed[0] & 0x40) | profile);  // keeps picked options
        if (i % 2) input[1] = static_cast<char>(input[1] | 0x80);
        if (i % 3 == 0) input[2] = static_cast<char>(input[2] | 0x80);
        input[3] = static_cast<char>(flagSets[i]);
        const char* problem = replay(input, true);
        EXPECT_EQ(problem, nullptr) << problem;
      }
    }
  }
}

}  // namespace
