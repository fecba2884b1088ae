// Time of the whole pipeline on hostile current-HTML input, each at three
// sizes growing by 2x: distinct custom element names, svg and template
// nested deeply, and unclosed svg holding many elements. Linear behaviour
// shows as a steady time per unit down the rows of one case.
//
// usage: html5_bench

#include <chrono>
#include <cstdio>
#include <string>

#include "io/stream.h"
#include "robust/robust_support.h"

using namespace vemo::engine;

namespace {

const std::string HEAD = "<!DOCTYPE html><html><head><title>t</title></head><body>";

std::string customNames(size_t n) {
  std::string s = HEAD + "<p>";
  for (size_t i = 0; i < n; ++i) {
    const std::string name = "x-e" + std::to_string(i);
    s += "<" + name + ">t</" + name + ">";
  }
  return s + "</p></body></html>";
}

std::string nested(const char* name, size_t n) {
  std::string s = HEAD + "<div>";
  for (size_t i = 0; i < n; ++i) s += std::string("<") + name + ">";
  s += "core";
  for (size_t i = 0; i < n; ++i) s += std::string("</") + name + ">";
  return s + "</div></body></html>";
}

std::string nestedSvg(size_t n) {
  return nested("svg", n);
}

std::string nestedTemplate(size_t n) {
  return nested("template", n);
}

std::string unclosedSvg(size_t n) {
  std::string s = HEAD + "<p><svg>";
  for (size_t i = 0; i < n; ++i) s += "<g><path d=\"M0 0\">";
  return s;
}

struct Family {
  const char* name;
  const char* unit;
  size_t sizes[3];
  std::string (*make)(size_t);
};

const Family families[] = {
    {"custom element names", "element", {25000, 50000, 100000}, customNames},
    {"nested svg", "level", {100000, 200000, 400000}, nestedSvg},
    {"nested template", "level", {100000, 200000, 400000}, nestedTemplate},
    {"unclosed svg content", "element", {50000, 100000, 200000}, unclosedSvg},
};

}  // namespace

int main() {
  std::printf("%-24s %10s %12s %14s\n", "case", "size", "ms", "ns per unit");
  for (const Family& f : families) {
    for (size_t size : f.sizes) {
      const std::string input = f.make(size);
      for (const char* xhtml : {"no", "yes"}) {
        const auto start = std::chrono::steady_clock::now();
        robust::runPipeline(input, ENC_UTF8, {{"output-xhtml", xhtml}});
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("%-24s %10zu %12.1f %14.1f  %s %s\n", f.name, size, ms, ms * 1e6 / double(size),
                    f.unit, *xhtml == 'y' ? "(XHTML)" : "");
      }
    }
  }
  return 0;
}
