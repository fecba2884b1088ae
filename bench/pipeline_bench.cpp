// Throughput and peak memory of the whole pipeline (parse, repair,
// diagnose, print to a file) on a generated document of about 10 MB, under
// several print settings, next to `xmllint --html --format` on the same
// document. Every run is a child process of its own, so that its peak
// resident size (from wait4) is its own and the figures compare directly.
// Two document sizes show whether time and memory grow linearly. Then
// documents of extreme shapes (very long lines, deep nesting with
// indentation, long attribute values and event handlers with wrapping) show
// that printing time stays proportional to the output size.
//
// usage: pipeline_bench [megabytes]     (default 10)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/options.h"
#include "engine/vemo.h"

using namespace vemo::engine;

namespace fs = std::filesystem;

namespace {

// A mix of what real pages hold: headings, paragraphs with inline markup and
// references, lists, tables, preformatted text, comments and scripts.
std::string makeDocument(size_t targetBytes) {
  std::string doc =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
      "<html>\n<head>\n<title>Generated document</title>\n"
      "<style type=\"text/css\">p { margin: 0 }</style>\n</head>\n<body>\n";
  for (size_t section = 0; doc.size() < targetBytes; ++section) {
    const std::string n = std::to_string(section);
    doc += "<h2 id=\"s" + n + "\">Section " + n + " of the generated text</h2>\n";
    doc += "<!-- section " + n + " -->\n";
    for (int p = 0; p < 4; ++p) {
      doc += "<p class=\"text\">This is paragraph " + std::to_string(p) + " of section " + n +
             ", with <em>emphasis</em>, <strong>strong words</strong>, a "
             "<a href=\"page" +
             n + ".html#p" + std::to_string(p) +
             "\" title=\"a link to another page\">link</a>, an ampersand &amp; a "
             "character reference &eacute;&nbsp;and enough ordinary words that "
             "the line has to be wrapped more than once at the usual column.</p>\n";
    }
    doc +=
        "<ul>\n<li>First item</li>\n<li>Second <code>item</code></li>\n"
        "<li>Third item with a longer text</li>\n</ul>\n";
    doc +=
        "<table border=\"1\" summary=\"figures\">\n<tr><th>Name</th><th>Value</th></tr>\n"
        "<tr><td>alpha</td><td>1</td></tr>\n<tr><td>beta</td><td>2</td></tr>\n</table>\n";
    doc += "<pre>\n  preformatted   text " + n + "\n    keeps its spaces\n</pre>\n";
    doc +=
        "<p>A line<br>\nbroken <img src=\"i.png\" alt=\"image\" width=\"8\" height=\"8\">"
        " here.</p>\n";
  }
  doc += "</body>\n</html>\n";
  return doc;
}

struct Setting {
  const char* label;
  std::vector<std::pair<OptionId, int>> options;
};

const Setting SETTINGS[] = {
    {"defaults", {}},
    {"indent auto", {{OPT_INDENT, AUTOBOOL_AUTO}}},
    {"indent yes, spaces 4", {{OPT_INDENT, AUTOBOOL_YES}, {OPT_INDENT_SPACES, 4}}},
    {"wrap 20", {{OPT_WRAP, 20}}},
    {"no wrapping", {{OPT_WRAP, 0}}},
    {"wrap attributes 30", {{OPT_WRAP, 30}, {OPT_WRAP_ATTRIBUTES, 1}}},
    {"xhtml, indent auto", {{OPT_OUTPUT_XHTML, 1}, {OPT_INDENT, AUTOBOOL_AUTO}}},
};

struct Figures {
  bool ok = false;
  double seconds = 0;
  double peakMb = 0;
  uintmax_t outBytes = 0;
};

// Waits for the child and reads its time and peak resident size.
Figures waitFor(pid_t pid, std::chrono::steady_clock::time_point start, const fs::path& out) {
  Figures f;
  int status = 0;
  struct rusage usage {};
  if (wait4(pid, &status, 0, &usage) < 0) return f;
  f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  f.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  f.ok = WIFEXITED(status) && WEXITSTATUS(status) < 2;
  std::error_code ec;
  f.outBytes = fs::file_size(out, ec);
  return f;
}

Figures runPipeline(const fs::path& input, const fs::path& output, const Setting& setting) {
  const auto start = std::chrono::steady_clock::now();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    Document* doc = createDocument();
    openErrorFile(doc, "/dev/null");
    optionSetBool(doc, OPT_QUIET, true);
    optionSetBool(doc, OPT_FORCE_OUTPUT, true);
    for (const auto& [id, value] : setting.options) optionSetInt(doc, id, value);
    int status = parseFile(doc, input.c_str());
    if (status >= 0) status = repairDocument(doc);
    if (status >= 0) status = diagnoseDocument(doc);
    if (status >= 0) status = saveFile(doc, output.c_str());
    releaseDocument(doc);
    _exit(status < 0 ? 2 : 0);
  }
  return waitFor(pid, start, output);
}

Figures runXmllint(const fs::path& input, const fs::path& output) {
  const auto start = std::chrono::steady_clock::now();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    std::FILE* out = std::freopen(output.c_str(), "w", stdout);
    std::FILE* err = std::freopen("/dev/null", "w", stderr);
    if (!out || !err) _exit(3);
    execlp("xmllint", "xmllint", "--html", "--format", input.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Figures f = waitFor(pid, start, output);
  return f;
}

// Documents of one extreme shape each, for the printer: its work must stay
// proportional to what it writes whatever the wrap and indent settings. Each
// is made at a scale and at twice that scale; the time per output byte
// should stay about the same.
std::string repeatWords(size_t bytes, const char* word) {
  std::string text;
  while (text.size() < bytes) text += word;
  return text;
}

const char* const SHAPE_HEAD =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
    "<title>shape</title>\n";

// One paragraph on one source line.
std::string longLine(size_t bytes) {
  return std::string(SHAPE_HEAD) + "<p>" + repeatWords(bytes, "word and ") + "</p>\n";
}

// One word without any break opportunity.
std::string longWord(size_t bytes) {
  return std::string(SHAPE_HEAD) + "<p>" + std::string(bytes, 'x') + "</p>\n";
}

// Nested blocks, each with a line of text: indentation makes the output grow
// with the square of the depth, so the depth is the square root of the size.
std::string deepBlocks(size_t bytes) {
  size_t depth = 1;
  while (depth * depth < bytes) ++depth;
  std::string doc = SHAPE_HEAD;
  for (size_t i = 0; i < depth; ++i) doc += "<div>text\n";
  for (size_t i = 0; i < depth; ++i) doc += "</div>";
  return doc + "\n";
}

// Nested inline elements, which indentation does not widen.
std::string deepInline(size_t bytes) {
  std::string doc = std::string(SHAPE_HEAD) + "<p>";
  const size_t depth = bytes / 12;
  for (size_t i = 0; i < depth; ++i) doc += "<b>x ";
  for (size_t i = 0; i < depth; ++i) doc += "</b>";
  return doc + "</p>\n";
}

// Elements with very long attribute values full of spaces.
std::string longAttributes(size_t bytes) {
  std::string doc = std::string(SHAPE_HEAD) + "<p>";
  const std::string value = repeatWords(64 * 1024, "value word ");
  while (doc.size() < bytes)
    doc +=
        "<a href=\"#x\" title=\"" + value + "\" class=\"" + value.substr(0, 4096) + "\">link</a>\n";
  return doc + "</p>\n";
}

// Event handlers whose script string literals are long.
std::string longHandlers(size_t bytes) {
  std::string doc = std::string(SHAPE_HEAD) + "<p>";
  const std::string literal = repeatWords(64 * 1024, "a b ");
  while (doc.size() < bytes)
    doc += "<a href=\"#x\" onclick=\"show('" + literal + "', 'and " + literal.substr(0, 512) +
           "')\">link</a>\n";
  return doc + "</p>\n";
}

struct Shape {
  const char* label;
  std::string (*make)(size_t bytes);
  std::vector<std::pair<OptionId, int>> options;
};

const Shape SHAPES[] = {
    {"long line, wrap 68", longLine, {}},
    {"long line, wrap 20, indent", longLine, {{OPT_WRAP, 20}, {OPT_INDENT, AUTOBOOL_YES}}},
    {"long line, no wrapping", longLine, {{OPT_WRAP, 0}}},
    {"long word, wrap 68", longWord, {}},
    {"deep blocks, indent yes", deepBlocks, {{OPT_INDENT, AUTOBOOL_YES}}},
    {"deep blocks, indent auto", deepBlocks, {{OPT_INDENT, AUTOBOOL_AUTO}}},
    {"deep inline, indent yes", deepInline, {{OPT_INDENT, AUTOBOOL_YES}}},
    {"long attributes, wrapped", longAttributes, {{OPT_WRAP_ATTRIBUTES, 1}}},
    {"long attributes, indented",
     longAttributes,
     {{OPT_WRAP_ATTRIBUTES, 1}, {OPT_INDENT_ATTRIBUTES, 1}, {OPT_INDENT, AUTOBOOL_YES}}},
    {"long handlers, literals", longHandlers, {{OPT_WRAP_SCRIPT_LITERALS, 1}, {OPT_WRAP, 40}}},
};

void printShapeRow(const char* label, double scaleMb, const Figures& f) {
  if (!f.ok) {
    std::printf("%-30s %6.2f %8s\n", label, scaleMb, "failed");
    return;
  }
  const double outMb = static_cast<double>(f.outBytes) / double(1 << 20);
  std::printf("%-30s %6.2f %8.2f %10.1f %10.2f %12.1f\n", label, scaleMb, f.seconds, f.peakMb,
              outMb, f.outBytes ? f.seconds * 1e9 / static_cast<double>(f.outBytes) : 0.0);
}

void runShapes(const fs::path& dir, double megabytes) {
  std::printf("\n%-30s %6s %8s %10s %10s %12s\n", "shape", "in MB", "seconds", "peak MB",
              "output MB", "ns/out byte");
  for (const Shape& shape : SHAPES) {
    for (const double size : {megabytes / 2, megabytes}) {
      const std::string text = shape.make(static_cast<size_t>(size * (1 << 20)));
      const fs::path input = dir / "shape.html";
      std::ofstream(input, std::ios::binary) << text;
      const Setting setting{shape.label, shape.options};
      printShapeRow(shape.label, static_cast<double>(text.size()) / double(1 << 20),
                    runPipeline(input, dir / "shape-out.html", setting));
    }
  }
}

void printRow(const char* label, double inputMb, const Figures& f) {
  if (!f.ok) {
    std::printf("%-26s %8s\n", label, "failed");
    return;
  }
  std::printf("%-26s %8.2f %10.1f %10.1f %12.2f\n", label, f.seconds, inputMb / f.seconds, f.peakMb,
              static_cast<double>(f.outBytes) / double(1 << 20));
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 10.0;
  const fs::path dir =
      fs::temp_directory_path() / ("vemo-pipeline-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);

  std::printf("%-26s %8s %10s %10s %12s\n", "run", "seconds", "MB/s", "peak MB", "output MB");
  for (const double size : {megabytes / 2, megabytes}) {
    const std::string text = makeDocument(static_cast<size_t>(size * (1 << 20)));
    const fs::path input = dir / "input.html";
    std::ofstream(input, std::ios::binary) << text;
    const double inputMb = static_cast<double>(text.size()) / double(1 << 20);
    std::printf("-- document of %.2f MB\n", inputMb);
    for (const Setting& s : SETTINGS) {
      printRow(s.label, inputMb, runPipeline(input, dir / "out.html", s));
      if (size != megabytes) break;  // the half size only checks growth
    }
    const Figures lint = runXmllint(input, dir / "lint.html");
    if (lint.ok)
      printRow("xmllint --html --format", inputMb, lint);
    else
      std::printf("%-26s %8s\n", "xmllint --html --format", "unavailable");
  }
  runShapes(dir, megabytes / 2);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
