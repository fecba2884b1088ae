// The command line: one Document for the whole run, switches applied in
// argument order, the pipeline run for every input file (or standard input
// when the arguments end with anything but a file name), and an exit code
// for the worst result over all inputs.
//
// It uses the engine's own interface rather than the public C one: the
// switches, listings, error file and standard streams need the option table
// and Document operations that the C interface keeps to itself.
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cli/help.h"
#include "cli/switches.h"
#include "config/config_file.h"
#include "config/options.h"
#include "engine/identity.h"
#include "engine/vemo.h"
#include "io/platform.h"
#include "report/summary.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

namespace {

struct Driver {
  Document* doc = nullptr;
  const char* programName = "";
  FILE* errorStream = stderr;     // where the driver's own lines go
  char* errorFileName = nullptr;  // owned; the name last given to openErrorFile
  char* emacsFileName = nullptr;  // owned; the input name last given to gnu-emacs-file
  uint32_t totalErrors = 0;
  uint32_t totalWarnings = 0;
  // Counter values already added to the totals. The engine restarts the
  // counters for every input, so anything counted since (such as an error
  // file that could not be opened) is added before the next input starts.
  uint32_t seenErrors = 0;
  uint32_t seenWarnings = 0;
};

void collectTotals(Driver* d) {
  uint32_t errors = getErrorTotal(d->doc), warnings = getWarningTotal(d->doc);
  if (errors > d->seenErrors) d->totalErrors += errors - d->seenErrors;
  if (warnings > d->seenWarnings) d->totalWarnings += warnings - d->seenWarnings;
  d->seenErrors = errors;
  d->seenWarnings = warnings;
}

// Messages that never reached the error file are lost, so the run fails and
// says so where it can still be read. Standard error that takes nothing
// fails the run too, though nothing can be said.
void checkMessageStream(Driver* d) {
  FILE* stream = d->errorStream;
  errno = 0;
  if (std::fflush(stream) == 0 && !std::ferror(stream)) return;
  const int error = errno ? errno : EIO;
  std::clearerr(stream);
  ++d->totalErrors;
  if (stream == stderr) return;
  std::fprintf(stderr, "Error: Can't write \"%s\": %s\n", d->errorFileName ? d->errorFileName : "",
               std::strerror(error));
}

void useErrorFile(Driver* d, const char* path) {
  checkMessageStream(d);
  FILE* stream = openErrorFile(d->doc, path);
  memFree(d->errorFileName);
  d->errorFileName = strDuplicate(path);
  if (stream) d->errorStream = stream;
}

// After a configuration file or a two-dash option: follow a changed error-file.
void checkErrorFile(Driver* d) {
  const char* name = optionGetString(d->doc, OPT_ERROR_FILE);
  if (!name) return;
  if (d->errorFileName && strCompareNoCase(d->errorFileName, name) == 0) return;
  useErrorFile(d, name);
}

// Reads an unsigned decimal number the way formatted input's "%u" does:
// leading white space, an optional sign, then digits. A negative number
// wraps around as an unsigned value would. Values beyond the largest int
// are kept at the largest int, which the engine reads as "unlimited".
bool scanUnsigned(const char* text, int* value) {
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  uint64_t number = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + uint64_t(*p - '0');
    if (number > UINT32_MAX) number = uint64_t(UINT32_MAX) + 1;  // saturate; any overflow is huge
  }
  if (negative && number != 0) number = (uint64_t(1) << 32) - (number & UINT32_MAX);
  *value = number > uint64_t(INT_MAX) ? INT_MAX : int(number);
  return true;
}

void setIndentAuto(Document* doc) {
  optionSetInt(doc, OPT_INDENT, AUTOBOOL_AUTO);
  if (optionGetInt(doc, OPT_INDENT_SPACES) == 0) optionResetToDefault(doc, OPT_INDENT_SPACES);
}

// Standard input has no name: a file name that the driver itself put into
// gnu-emacs-file for an earlier input must not label its messages. A name
// the user gave is kept.
void forgetInputName(Driver* d) {
  const char* current = optionGetString(d->doc, OPT_GNU_EMACS_FILE);
  if (current && d->emacsFileName && strCompare(current, d->emacsFileName) == 0)
    optionSetString(d->doc, OPT_GNU_EMACS_FILE, nullptr);
  memFree(d->emacsFileName);
  d->emacsFileName = nullptr;
}

void processDocument(Driver* d, const char* fileName) {
  Document* doc = d->doc;
  if (!fileName) forgetInputName(d);
  collectTotals(d);
  d->seenErrors = d->seenWarnings = 0;  // the parse starts the counters again

  int status = fileName ? parseFile(doc, fileName) : parseStdin(doc);
  if (status >= 0) {
    status = repairDocument(doc);
    if (status >= 0) status = diagnoseDocument(doc);
  }
  if (status >= 0 && (status <= 1 || optionGetBool(doc, OPT_FORCE_OUTPUT)) &&
      optionGetBool(doc, OPT_MARKUP)) {
    const char* outputFile = optionGetString(doc, OPT_OUTPUT_FILE);
    if (optionGetBool(doc, OPT_WRITE_BACK) && fileName)
      saveFile(doc, fileName);
    else if (outputFile)
      saveFile(doc, outputFile);
    else
      saveStdout(doc);
  }
  // A document that was not saved still gives back the option changes it
  // made (an encoding from its byte-order mark, XHTML output for XHTML
  // input): the next input must not depend on this one.
  if (optionSnapshotPending(doc)) restoreOptionSnapshot(doc);
  collectTotals(d);
}

// Runs the switch `row`; returns how many arguments it consumed (the switch
// and, if it took it, the following argument), or 0 when the run has to end
// at once.
int runSwitch(Driver* d, const CmdlineSwitch& row, const char* following) {
  Document* doc = d->doc;
  switch (row.action) {
    case ACTION_SET_OPTION:
      optionSetInt(doc, row.option, row.value);
      return 1;
    case ACTION_OPTION_TEXT:
      if (!following) return 1;
      optionParseValue(doc, row.option, following);
      return 2;
    case ACTION_OPTION_NUMBER: {
      if (!following) return 1;
      int number = 0;
      bool scanned = scanUnsigned(following, &number);
      optionSetInt(doc, row.option, number);
      return scanned ? 2 : 1;
    }
    case ACTION_CHAR_ENCODING:
      applyCharEncoding(doc, static_cast<EncodingId>(row.value));  // an encoding row's id
      return 1;
    case ACTION_ENCODING_SWITCHES:  // listed as the switches it stands for
      return 1;
    case ACTION_INDENT:
      setIndentAuto(doc);
      return 1;
    case ACTION_CONFIG_FILE:
      if (!following) return 1;
      loadConfigFile(doc, following);
      checkErrorFile(d);
      return 2;
    case ACTION_ERROR_FILE:
      if (!following) return 1;
      useErrorFile(d, following);
      return 2;
    case ACTION_HELP:
      printHelp(doc, d->programName);
      return 0;
    case ACTION_XML_HELP:
      std::printf("<?xml version=\"1.0\"?>\n<cmdline version=\"%s\">\n", RELEASE_DATE_TEXT);
      printSwitchesXml(doc, d->programName);
      std::printf("</cmdline>\n");
      return 0;
    case ACTION_HELP_CONFIG:
      printConfigHelp(doc, d->programName);
      return 0;
    case ACTION_XML_CONFIG:
      std::printf("<?xml version=\"1.0\"?>\n<config version=\"%s\">\n", RELEASE_DATE_TEXT);
      printConfigXml(doc, d->programName);
      std::printf("</config>\n");
      return 0;
    case ACTION_SHOW_CONFIG:
      printCurrentConfig(doc, d->programName);
      return 0;
    case ACTION_VERSION:
      std::printf("%s for %s released on %s\n", PRODUCT_NAME, PLATFORM_TEXT, RELEASE_DATE_TEXT);
      return 0;
  }
  return 1;
}

// Runs a run of single-letter switches such as "imu".
void applyLetters(Driver* d, const char* letters) {
  for (const char* p = letters; *p; ++p) {
    if (const CmdlineSwitch* row = findSwitchLetter(*p))
      runSwitch(d, *row, nullptr);
    else
      std::fprintf(d->errorStream, "HTML Vemo: unknown option: %c\n", *p);
  }
}

// Applies the switch args[0] (which begins with "-"); returns how many
// arguments it consumed, or 0 when the run has to end at once.
int applySwitch(Driver* d, const char* const* args, int remaining) {
  const char* arg = args[0];
  const char* following = remaining > 1 ? args[1] : nullptr;
  if (const CmdlineSwitch* row = findSwitchWord(arg + 1)) return runSwitch(d, *row, following);
  // Any other two-dash argument names a configuration option.
  if (arg[1] == '-') {
    if (optionParseNamed(d->doc, arg + 2, following)) {
      checkErrorFile(d);
      return 2;
    }
    return 1;
  }
  applyLetters(d, arg + 1);
  return 1;
}

#if defined(__SANITIZE_ADDRESS__)
#define VEMO_LOOKS_FOR_LEAKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define VEMO_LOOKS_FOR_LEAKS 1
#endif
#endif

// The run is over and the system takes the process's memory back at once:
// freeing a large tree record by record first only delays the exit (a
// twentieth of a large page's run). Every output and message has been
// flushed by now. Builds that look for leaks still free it all.
void releaseAtExit(Document* doc) {
#ifdef VEMO_LOOKS_FOR_LEAKS
  releaseDocument(doc);
#else
  (void)doc;
#endif
}

// Runs the whole command line; returns the exit code.
int runCommandLine(int argc, char** argv) {
  Driver driver;
  Driver* d = &driver;
  d->doc = createDocument();
  d->programName = argc > 0 ? argv[0] : "vemo";

  if (const char* path = readEnvironment("HTML_VEMO")) {
    int result = loadConfigFile(d->doc, path);
    if (result != 0)
      std::fprintf(d->errorStream, "Loading config file \"%s\" failed, err = %d\n", path, result);
  }

  int index = 1;
  for (;;) {
    if (index >= argc) {
      processDocument(d, nullptr);
      break;
    }
    const char* arg = argv[index];
    if (arg[0] != '-') {
      if (optionGetBool(d->doc, OPT_GNU_EMACS)) {
        optionParseValue(d->doc, OPT_GNU_EMACS_FILE, arg);
        memFree(d->emacsFileName);
        d->emacsFileName = strDuplicate(optionGetString(d->doc, OPT_GNU_EMACS_FILE));
      }
      processDocument(d, arg);
      if (++index >= argc) break;
      continue;
    }
    int consumed = applySwitch(d, argv + index, argc - index);
    if (consumed == 0) {
      // A listing that never reached standard output is lost like a document.
      errno = 0;
      const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
      if (!written)
        std::fprintf(stderr, "Error: Can't write \"standard output\": %s\n",
                     std::strerror(errno ? errno : EIO));
      memFree(d->errorFileName);
      memFree(d->emacsFileName);
      releaseDocument(d->doc);
      return written ? 0 : 2;
    }
    index += consumed;
  }

  collectTotals(d);
  Document* doc = d->doc;
  const bool quiet = optionGetBool(doc, OPT_QUIET);
  if (!quiet && d->errorStream == stderr && d->totalErrors == 0) std::fprintf(stderr, "\n");
  if (d->totalErrors + d->totalWarnings > 0 && !quiet) printExplanations(doc);
  if (!quiet) printClosingInfo(doc);
  checkMessageStream(d);
  memFree(d->errorFileName);
  memFree(d->emacsFileName);
  releaseAtExit(doc);
  if (d->totalErrors > 0) return 2;
  if (d->totalWarnings > 0) return 1;
  return 0;
}

}  // namespace

// The engine hands fatal conditions back as exceptions and leaves process
// settings to its clients; the command line makes them end the run.
}  // namespace vemo::engine

using namespace vemo::engine;

int main(int argc, char** argv) try {
  installOutOfMemoryHandler();
#ifdef SIGXFSZ
  // Past a file size limit a write must fail and be reported, not end the
  // process.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  // Messages are written a character at a time; unbuffered, a document with
  // many findings would cost one system call per character. A terminal gets
  // each line as it ends; a file or pipe gets them in blocks (a call per line
  // was most of the system time of a large page), and the save flushes them
  // before it writes the document, so both keep their order in a shared file.
  static char messageBuffer[1 << 16];
  std::setvbuf(stderr, messageBuffer, isTerminal(stderr) ? _IOLBF : _IOFBF, sizeof messageBuffer);
#ifdef M_ARENA_MAX
  // The parse runs on a thread of its own (for its large stack) while this
  // one waits: with a single malloc arena the two reuse each other's freed
  // memory (input read ahead, an earlier document) instead of each holding
  // its own, and the heap grows in larger steps.
  mallopt(M_ARENA_MAX, 1);
#endif
  return runCommandLine(argc, argv);
} catch (const FatalError& failure) {
  exitWithFatalError(failure.what());
} catch (const std::bad_alloc&) {
  exitWithFatalError(OUT_OF_MEMORY_TEXT);
}
