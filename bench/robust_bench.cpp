// Time and peak memory of the whole pipeline (parse, repair, diagnose,
// save to memory) on the pathological inputs, each at three sizes growing
// by 2x. Linear behaviour shows as a constant time and memory per unit down
// the rows of one case. Each size runs in a child process of its own so that
// its peak resident size is its own.
//
// usage: robust_bench [case-name-substring]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "io/stream.h"
#include "robust/robust_support.h"

using namespace vemo::engine;

namespace {

// One row group of the table: make builds the input for a given size, and encoding is what the
// pipeline is told to read it as. The text in unit is also data, since unitsOf compares it with
// "MB" to decide how to scale a size.
struct Family {
  const char* name;
  const char* unit;
  size_t sizes[3];
  std::string (*make)(size_t);
  EncodingId encoding;
};

std::string everyByteInLatin1(size_t rounds) {
  return robust::everyByteValue(rounds);
}

// The table holds plain function pointers that take only a size, so this wrapper and the two below
// fix the closing tag that ends the nested lists.
std::string listsEndedByBody(size_t depth) {
  return robust::nestedDefinitionLists(depth, "</body>");
}
std::string listsEndedByTerm(size_t depth) {
  return robust::nestedDefinitionLists(depth, "</dt>");
}
std::string listsEndedByHtml(size_t depth) {
  return robust::nestedDefinitionLists(depth, "</html>");
}

const Family families[] = {
    {"nested elements", "element", {250000, 500000, 1000000}, robust::nestedElements, ENC_UTF8},
    {"nested text elements", "element", {5000, 10000, 20000}, robust::nestedTextElements, ENC_UTF8},
    {"inlines ended by block",
     "element",
     {5000, 10000, 20000},
     robust::nestedInlinesEndedByBlock,
     ENC_UTF8},
    {"dl ended by </body>", "list", {10000, 20000, 40000}, listsEndedByBody, ENC_UTF8},
    {"dl ended by </dt>", "list", {10000, 20000, 40000}, listsEndedByTerm, ENC_UTF8},
    {"dl ended by </html>", "list", {10000, 20000, 40000}, listsEndedByHtml, ENC_UTF8},
    {"sibling elements", "element", {250000, 500000, 1000000}, robust::siblingElements, ENC_UTF8},
    {"single text node", "MB", {12u << 20, 25u << 20, 50u << 20}, robust::singleTextNode, ENC_UTF8},
    {"attribute value",
     "MB",
     {2500u << 10, 5u << 20, 10u << 20},
     robust::longAttributeValue,
     ENC_UTF8},
    {"attributes on a tag", "attribute", {25000, 50000, 100000}, robust::manyAttributes, ENC_UTF8},
    {"unclosed inlines", "paragraph", {25000, 50000, 100000}, robust::unclosedInlines, ENC_UTF8},
    {"unterminated comment",
     "MB",
     {2500u << 10, 5u << 20, 10u << 20},
     robust::unterminatedComment,
     ENC_UTF8},
    {"every byte value", "256 bytes", {4096, 8192, 16384}, everyByteInLatin1, ENC_LATIN1},
    {"every byte value utf8", "256 bytes", {4096, 8192, 16384}, robust::everyByteValue, ENC_UTF8},
};

// For "MB" families the size is a byte count, so 25u << 20 becomes 25 units and 2500u << 10 about
// 2.44; for others the size already counts units.
double unitsOf(const Family& f, size_t size) {
  return std::strcmp(f.unit, "MB") == 0 ? static_cast<double>(size) / double(1 << 20)
                                        : double(size);
}

// Runs one size in a child; returns false when the child failed.
bool measure(const Family& f, size_t size, double* seconds, double* peakMb, size_t* outBytes) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // Built before the clock starts, so generating the input is not timed, though its memory still
    // counts towards the child's peak.
    const std::string input = f.make(size);
    const auto start = std::chrono::steady_clock::now();
    robust::RunResult r = robust::runPipeline(input, f.encoding);
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool sane = r.intactAfterSave && r.saveStatus >= 0 && r.saveStatus <= 2;
    // Both figures travel as doubles so that one fixed-size write carries them; the parent casts
    // the byte count back.
    double report[2] = {took, double(r.outputBytes)};
    if (write(channel[1], report, sizeof report) != sizeof report) _exit(3);
    // The report is sent even when the result is not sane, so a failed row can still show its
    // figures. _exit also drops the stdio buffer inherited from the parent, which would otherwise
    // print pending rows twice.
    _exit(sane ? 0 : 2);
  }
  // The parent must drop its write end first, or the read below would never see end of file when
  // the child dies without reporting.
  close(channel[1]);
  double report[2] = {0, 0};
  bool got = read(channel[0], report, sizeof report) == sizeof report;
  close(channel[0]);
  int status = 0;
  struct rusage usage {};
  // wait4 reaps this child and gives its usage alone. After a failed fork or wait the output
  // arguments stay untouched, so the caller must initialise them.
  if (child < 0 || wait4(child, &status, 0, &usage) != child) return false;
  *seconds = report[0];
  *outBytes = static_cast<size_t>(report[1]);
  *peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return got && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* only = argc > 1 ? argv[1] : nullptr;
  std::printf("%-22s %12s %10s %10s %12s %14s %14s\n", "case", "size", "seconds", "peak MB",
              "output MB", "us per unit", "KB per unit");
  for (const Family& f : families) {
    // A case-sensitive substring match: "dl" selects the three list cases, and "every byte" both
    // encodings.
    if (only && !std::strstr(f.name, only)) continue;
    for (size_t size : f.sizes) {
      double seconds = 0, peakMb = 0;
      size_t outBytes = 0;
      bool ok = measure(f, size, &seconds, &peakMb, &outBytes);
      // Per-unit figures divide by this: 0.5 s for 250000 elements prints as 2.000 us.
      const double units = unitsOf(f, size);
      std::printf("%-22s %12zu %10.3f %10.1f %12.1f %14.3f %14.3f%s\n", f.name, size, seconds,
                  peakMb, static_cast<double>(outBytes) / double(1 << 20), seconds * 1e6 / units,
                  peakMb * 1024.0 / units, ok ? "" : "  FAILED");
      std::fflush(stdout);
    }
  }
  return 0;
}
