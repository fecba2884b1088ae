// Where the time of one document goes: the pipeline of `vemo -q
// --force-output yes PAGE > out` cut into its stages, each timed on its own,
// with the peak resident size reached by the end of each stage.
//
//   read+tokenize+build  parseFile less the passes below
//   post-parse passes    the whole-tree passes that end a parse (attribute
//                        checks, obsolete elements, empty elements, space
//                        around blocks, enclosed text)
//   repair               repairDocument
//   diagnose             diagnoseDocument
//   print                saveToWriter into a sink that only counts bytes
//                        (the pre-output passes, layout and encoding)
//   write                saving to a file less print: the byte writer, the
//                        stream and the system calls
//   release              releaseDocument
//
// The post-parse passes run inside the parse and cannot be timed there from
// outside the engine; they are timed by running them once more on the
// finished tree. A second run finds (nearly) nothing left to change but walks
// and checks the same nodes, so it is close to the first run's cost; the
// parse figure is the parse less that.
//
// Every run is a child process of its own, so that its memory figures are its
// own; runs that print to the counting sink and runs that save to a file
// alternate, and the table gives the medians.
//
// usage: stage_bench [--runs N] [--OPTION VALUE]... PAGE
//        (options as on the command line, e.g. --wrap 0 --char-encoding utf8)

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "parser/parser.h"
#include "parser/stack_guard.h"

using namespace vemo::engine;

namespace fs = std::filesystem;

namespace {

enum Stage {
  ST_PARSE,  // the whole parse; read+tokenize+build is this less ST_PASSES
  ST_PASSES,
  ST_REPAIR,
  ST_DIAGNOSE,
  ST_PRINT,  // to the counting sink, or to the file in a file run
  ST_RELEASE,
  STAGE_COUNT
};

struct Sample {
  double seconds[STAGE_COUNT] = {};
  double peakMb[STAGE_COUNT] = {};  // high-water mark at the end of the stage
  double outBytes = 0;
  int status = 0;
};

using Clock = std::chrono::steady_clock;

double since(Clock::time_point& mark) {
  const Clock::time_point now = Clock::now();
  const double s = std::chrono::duration<double>(now - mark).count();
  mark = now;
  return s;
}

// The process's peak resident size so far, from the kernel's own account.
double peakResidentMb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

void countByte(uint32_t, void* data) {
  ++*static_cast<uint64_t*>(data);
}

void rerunPostParsePasses(void* arg) {
  Document* doc = static_cast<Document*>(arg);
  DocNode* root = &doc->root;
  if (checkAttributesTree(doc, root)) upgradeObsoleteElements(doc, root);
  pruneEmptyElements(doc, root);
  trimSpaceAroundBlocks(doc, root);
  if (optionGetBool(doc, OPT_ENCLOSE_TEXT)) wrapBodyText(doc);
  if (optionGetBool(doc, OPT_ENCLOSE_BLOCK_TEXT)) wrapBlockText(doc, root);
}

using Options = std::vector<std::pair<std::string, std::string>>;

// One run in this (child) process. Without an output path the document is
// printed to the counting sink; with one it is saved to that file.
Sample runOnce(const char* page, const Options& options, const char* outPath) {
  Sample s;
  Document* doc = createDocument();
  openErrorFile(doc, "/dev/null");
  optionSetBool(doc, OPT_QUIET, true);
  optionSetBool(doc, OPT_FORCE_OUTPUT, true);
  for (const auto& [name, value] : options) optionParseNamed(doc, name.c_str(), value.c_str());

  Clock::time_point mark = Clock::now();
  int status = parseFile(doc, page);
  s.seconds[ST_PARSE] = since(mark);
  s.peakMb[ST_PARSE] = peakResidentMb();
  if (!outPath) {
    mark = Clock::now();
    if (!optionGetBool(doc, OPT_INPUT_XML)) runOnLargeStack(rerunPostParsePasses, doc);
    s.seconds[ST_PASSES] = since(mark);
    s.peakMb[ST_PASSES] = peakResidentMb();
  }
  mark = Clock::now();
  if (status >= 0) status = repairDocument(doc);
  s.seconds[ST_REPAIR] = since(mark);
  s.peakMb[ST_REPAIR] = peakResidentMb();
  if (status >= 0) status = diagnoseDocument(doc);
  s.seconds[ST_DIAGNOSE] = since(mark);
  s.peakMb[ST_DIAGNOSE] = peakResidentMb();
  if (status >= 0) {
    if (outPath) {
      status = saveFile(doc, outPath);
      std::error_code ec;
      s.outBytes = static_cast<double>(fs::file_size(outPath, ec));
    } else {
      uint64_t bytes = 0;
      CharWriter writer;
      writer.encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
      writer.newlineMode = optionGetInt(doc, OPT_NEWLINE);
      writer.sink.data = &bytes;
      writer.sink.putByte = countByte;
      status = saveToWriter(doc, &writer);
      s.outBytes = static_cast<double>(bytes);
    }
  }
  s.seconds[ST_PRINT] = since(mark);
  s.peakMb[ST_PRINT] = peakResidentMb();
  releaseDocument(doc);
  s.seconds[ST_RELEASE] = since(mark);
  s.peakMb[ST_RELEASE] = peakResidentMb();
  s.status = status;
  return s;
}

// Runs one sample in a child process and reads it back through a pipe.
bool runChild(const char* page, const Options& options, const char* outPath, Sample* out) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    close(fds[0]);
    const Sample s = runOnce(page, options, outPath);
    const bool sent = write(fds[1], &s, sizeof s) == static_cast<ssize_t>(sizeof s);
    _exit(sent ? 0 : 3);
  }
  close(fds[1]);
  Sample s;
  const ssize_t got = read(fds[0], &s, sizeof s);
  close(fds[0]);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (got != static_cast<ssize_t>(sizeof s) || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0)
    return false;
  *out = s;
  return true;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <typename F>
double medianOf(const std::vector<Sample>& samples, F field) {
  std::vector<double> v;
  for (const Sample& s : samples) v.push_back(field(s));
  return median(v);
}

int usage() {
  std::fprintf(stderr, "usage: stage_bench [--runs N] [--OPTION VALUE]... PAGE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  Options options;
  const char* page = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strncmp(argv[i], "--", 2) == 0 && i + 1 < argc) {
      options.emplace_back(argv[i] + 2, argv[i + 1]);
      ++i;
    } else if (!page && argv[i][0] != '-') {
      page = argv[i];
    } else {
      return usage();
    }
  }
  if (!page) return usage();
  std::error_code ec;
  const double inputBytes = static_cast<double>(fs::file_size(page, ec));
  if (ec) {
    std::fprintf(stderr, "stage_bench: cannot read %s\n", page);
    return 2;
  }
  const fs::path out =
      fs::temp_directory_path() / ("vemo-stage-bench-" + std::to_string(getpid()) + ".html");

  std::vector<Sample> printed, saved;
  for (int i = 0; i < runs; ++i) {
    Sample s;
    if (!runChild(page, options, nullptr, &s) || s.status < 0) {
      std::fprintf(stderr, "stage_bench: a run printing to the counting sink failed\n");
      return 1;
    }
    printed.push_back(s);
    if (!runChild(page, options, out.c_str(), &s) || s.status < 0) {
      std::fprintf(stderr, "stage_bench: a run saving to a file failed\n");
      fs::remove(out, ec);
      return 1;
    }
    saved.push_back(s);
  }
  fs::remove(out, ec);
  const auto outBytes = [](const Sample& s) { return s.outBytes; };
  if (medianOf(printed, outBytes) != medianOf(saved, outBytes))
    std::fprintf(stderr, "stage_bench: the counting sink and the file got different sizes\n");

  auto stage = [](int k) { return [k](const Sample& s) { return s.seconds[k]; }; };
  auto peak = [](int k) { return [k](const Sample& s) { return s.peakMb[k]; }; };
  const double parse = medianOf(printed, stage(ST_PARSE));
  const double passes = medianOf(printed, stage(ST_PASSES));
  const double print = medianOf(printed, stage(ST_PRINT));
  const double save = medianOf(saved, stage(ST_PRINT));
  struct Row {
    const char* label;
    double seconds;
    double peakMb;
  };
  const Row rows[] = {
      {"read+tokenize+build", parse - passes, medianOf(printed, peak(ST_PARSE))},
      {"post-parse passes", passes, medianOf(printed, peak(ST_PASSES))},
      {"repair", medianOf(printed, stage(ST_REPAIR)), medianOf(printed, peak(ST_REPAIR))},
      {"diagnose", medianOf(printed, stage(ST_DIAGNOSE)), medianOf(printed, peak(ST_DIAGNOSE))},
      {"print", print, medianOf(printed, peak(ST_PRINT))},
      {"write", save - print, medianOf(saved, peak(ST_PRINT))},
      {"release", medianOf(printed, stage(ST_RELEASE)), medianOf(printed, peak(ST_RELEASE))},
  };
  double total = 0;
  for (const Row& r : rows) total += r.seconds;

  std::printf("page %s: %.2f MB in, %.2f MB out; %d runs of each kind, medians\n", page,
              inputBytes / (1 << 20), medianOf(saved, outBytes) / (1 << 20), runs);
  std::printf("%-22s %10s %7s %12s %12s\n", "stage", "ms", "share", "ns/in byte", "peak MB");
  for (const Row& r : rows)
    std::printf("%-22s %10.1f %6.1f%% %12.1f %12.1f\n", r.label, r.seconds * 1e3,
                total > 0 ? 100 * r.seconds / total : 0, r.seconds * 1e9 / inputBytes, r.peakMb);
  std::printf("%-22s %10.1f %6.1f%% %12.1f %12.1f\n", "total", total * 1e3, 100.0,
              total * 1e9 / inputBytes, medianOf(saved, peak(ST_RELEASE)));
  std::printf("(write = saving to a file %.1f ms less printing to a counting sink %.1f ms)\n",
              save * 1e3, print * 1e3);
  return 0;
}
