// Cost of the accessibility checks: the whole pipeline (parse, repair,
// diagnose, print to memory) on generated pages at -access 0 and at
// -access 3, at three sizes, each the best of a few runs. The ratio shows
// what the checks add; the time per element shows that the cost grows
// linearly with the page.
//
// The page mixes what the checks look at most: 1,000 headings of varied
// levels, images with and without alt text and d-links, links, image maps
// whose areas are looked up among the links, forms with labels, a table of
// 10,000 rows with headers, and preformatted text art; at scale 1 it has
// about 50,000 elements; scale 16 is a page of about 12 MB and 830,000
// elements.
//
// usage: access_bench [runs]     (default 3)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"

using namespace vemo::engine;

namespace {

std::string makePage(int scale) {
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n"
      "<html lang=\"en\">\n<head>\n<title>Generated page</title>\n"
      "<meta name=\"author\" content=\"bench\">\n</head>\n"
      "<body bgcolor=\"white\" text=\"black\">\n";
  for (int s = 0; s < scale; ++s) {
    for (int h = 0; h < 1000; ++h) {
      const std::string n = std::to_string(h);
      const std::string level = std::to_string(h % 4 + 1);
      page += "<h" + level + ">Heading " + n + " of the page</h" + level + ">\n";
      page += "<p>Text with <a href=\"page" + n + ".html\">a link to page " + n +
              "</a> and <img src=\"pic" + n + ".gif\"" + (h % 2 ? " alt=\"A picture\"" : "") +
              "><a href=\"desc.html\">d</a> and <em>emphasis</em>.</p>\n";
      page += "<p onclick=\"f()\"><strong>Bold start</strong></p>\n";
      page += "<ul><li>One <b>item</b></li><li>Two <i>items</i></li><li><a href=\"#t" + n +
              "\">Three</a></li></ul>\n";
      page += "<div><span>a</span> <span>b</span> <code>c</code> <kbd>d</kbd> <var>e</var></div>\n";
      if (h % 10 == 0) {
        page += "<map name=\"m" + n + "\"><area href=\"page" + n +
                ".html\" alt=\"x\"><area href=\"missing" + n + ".html\"></map>\n";
        page += "<form action=\"x\"><p><label for=\"f" + n + "\">Name</label><input id=\"f" + n +
                "\" type=\"text\"><input type=\"image\" src=\"go.png\"></p></form>\n";
        page += "<pre>\n+-----+\n|  x  |\n+-----+\n</pre>\n";
      }
    }
    page +=
        "<table summary=\"Figures\"><caption>Figures</caption>\n<tr><th>Name</th><th>Value</th>"
        "</tr>\n";
    for (int r = 0; r < 10000; ++r)
      page +=
          "<tr><th>row " + std::to_string(r) + "</th><td>" + std::to_string(r * 7) + "</td></tr>\n";
    page += "</table>\n";
  }
  page += "</body>\n</html>\n";
  return page;
}

void discardByte(uint32_t, void*) {}

struct Timing {
  double seconds = 1e30;
  uint32_t accessMessages = 0;
};

Timing timePipeline(const std::string& page, int level, int runs) {
  Timing best;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    Document* doc = createDocument();
    openErrorFile(doc, "/dev/null");
    optionSetInt(doc, OPT_ACCESSIBILITY_CHECK, level);
    optionSetBool(doc, OPT_FORCE_OUTPUT, true);
    ByteBuffer buffer;
    buffer.bytes = reinterpret_cast<const unsigned char*>(page.data());
    buffer.size = buffer.capacity = page.size();
    CharReader* reader = makeMemoryReader(doc, &buffer, encodingOption(doc, OPT_INPUT_ENCODING));
    parseFromReader(doc, reader);
    releaseReader(reader);
    repairDocument(doc);
    diagnoseDocument(doc);
    CharWriter writer;
    writer.encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
    writer.newlineMode = optionGetInt(doc, OPT_NEWLINE);
    writer.sink.putByte = discardByte;
    saveToWriter(doc, &writer);
    const uint32_t messages = getAccessMessageCount(doc);
    releaseDocument(doc);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds < best.seconds) best = {seconds, messages};
  }
  return best;
}

size_t countElements(const std::string& page) {
  size_t n = 0;
  for (size_t i = 0; i + 1 < page.size(); ++i)
    if (page[i] == '<' && page[i + 1] != '/' && page[i + 1] != '!') ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::printf("%-6s %9s %9s %10s %10s %8s %12s %12s\n", "scale", "MB", "elements", "access 0",
              "access 3", "ratio", "us/elem @3", "messages @3");
  for (int scale : {1, 4, 16}) {
    const std::string page = makePage(scale);
    const size_t elements = countElements(page);
    const Timing off = timePipeline(page, 0, runs);
    const Timing on = timePipeline(page, 3, runs);
    std::printf("%-6d %9.2f %9zu %9.3fs %9.3fs %8.2f %12.3f %12u\n", scale,
                static_cast<double>(page.size()) / 1048576.0, elements, off.seconds, on.seconds,
                on.seconds / off.seconds, on.seconds * 1e6 / static_cast<double>(elements),
                on.accessMessages);
  }
  return 0;
}
