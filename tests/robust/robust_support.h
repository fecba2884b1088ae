#pragma once
// Inputs that push the pipeline to its limits, and a way to run the whole
// pipeline on them in memory. Shared by the robustness tests and by the
// benchmark that prints their time and memory.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"

using namespace vemo::engine;

namespace robust {

// ---- Generators ------------------------------------------------------------

inline std::string repeat(const std::string& unit, size_t count) {
  std::string out;
  out.reserve(unit.size() * count);
  for (size_t i = 0; i < count; ++i) out += unit;
  return out;
}

inline std::string nestedElements(size_t depth) {
  return "<body>" + repeat("<div>", depth) + "x" + repeat("</div>", depth) + "</body>";
}

// Every level holds text with a space at each end, so that every element
// end has boundary space to move.
inline std::string nestedTextElements(size_t depth) {
  return "<body>" + repeat("<div> x ", depth) + repeat("</div>", depth) + "</body>";
}

// Nested inline elements holding spaced text, all ended at once by a block
// start tag that each level in turn has to hand back to its parent.
inline std::string nestedInlinesEndedByBlock(size_t depth) {
  return "<body>" + repeat("<span> x ", depth) + "<p>y</p></body>";
}

// Definition lists nested `depth` deep, each holding a term, then `depth`
// copies of an end tag that no list can take (</body>, </dt>, </html>).
inline std::string nestedDefinitionLists(size_t depth, const std::string& endTag) {
  return repeat("<dl>x", depth) + repeat(endTag, depth);
}

inline std::string siblingElements(size_t count) {
  return "<body>" + repeat("<p>x</p>", count) + "</body>";
}

inline std::string singleTextNode(size_t bytes) {
  std::string text = "<p>";
  text.append(bytes, 'a');
  return text + "</p>";
}

inline std::string longAttributeValue(size_t bytes) {
  std::string text = "<p title=\"";
  text.append(bytes, 'v');
  return text + "\">x</p>";
}

inline std::string manyAttributes(size_t count) {
  std::string text = "<p";
  for (size_t i = 0; i < count; ++i)
    text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  return text + ">x</p>";
}

// Each paragraph opens an inline element and never closes it, so every new
// paragraph has the whole stack to re-open.
inline std::string unclosedInlines(size_t count) {
  static const char* const tags[] = {"b", "i", "em", "span", "strong", "u", "font", "code"};
  std::string text = "<body>";
  for (size_t i = 0; i < count; ++i) {
    text += "<p><";
    text += tags[i % 8];
    text += ">t";
  }
  return text + "</body>";
}

inline std::string unterminatedComment(size_t bytes) {
  std::string text = "<p>before</p><!--";
  text.append(bytes, 'c');
  return text;
}

inline std::string everyByteValue(size_t rounds) {
  std::string text;
  text.reserve(256 * rounds);
  for (size_t r = 0; r < rounds; ++r)
    for (int b = 0; b < 256; ++b) text.push_back(static_cast<char>(b));
  return text;
}

// ---- Running the pipeline --------------------------------------------------

struct RunResult {
  int parseStatus = -100;
  int repairStatus = -100;
  int diagnoseStatus = -100;
  int saveStatus = -100;
  bool intactAfterRepair = false;
  bool intactAfterSave = false;
  size_t outputBytes = 0;
  std::string output;  // kept only when asked for
};

inline void countingPutByte(uint32_t byte, void* data) {
  auto* sink = static_cast<std::pair<size_t, std::string*>*>(data);
  ++sink->first;
  if (sink->second) sink->second->push_back(static_cast<char>(byte & 0xFF));
}

// Parse, repair, diagnose and save `input` in memory under the encoding and
// the named option values given; messages go to the null device.
inline RunResult runPipeline(const std::string& input, EncodingId encoding,
                             const std::vector<std::pair<const char*, const char*>>& options = {},
                             bool keepOutput = false) {
  RunResult result;
  Document* doc = createDocument();
  openErrorFile(doc, "/dev/null");
  optionParseNamed(doc, "force-output", "yes");
  for (const auto& [name, value] : options) optionParseNamed(doc, name, value);
  optionSetInt(doc, OPT_INPUT_ENCODING, encoding);
  optionSetInt(doc, OPT_OUTPUT_ENCODING, encoding);

  ByteBuffer buffer;
  buffer.bytes = reinterpret_cast<const unsigned char*>(input.data());
  buffer.size = buffer.capacity = input.size();
  CharReader* reader = makeMemoryReader(doc, &buffer, encoding);
  result.parseStatus = parseFromReader(doc, reader);
  releaseReader(reader);
  result.repairStatus = repairDocument(doc);
  result.intactAfterRepair = checkTreeIntegrity(&doc->root);
  result.diagnoseStatus = diagnoseDocument(doc);

  std::pair<size_t, std::string*> sink{0, keepOutput ? &result.output : nullptr};
  CharWriter writer;
  writer.encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
  writer.newlineMode = optionGetInt(doc, OPT_NEWLINE);
  writer.sink.data = &sink;
  writer.sink.putByte = countingPutByte;
  result.saveStatus = saveToWriter(doc, &writer);
  result.intactAfterSave = checkTreeIntegrity(&doc->root);
  result.outputBytes = sink.first;
  releaseDocument(doc);
  return result;
}

// ---- Bounding the time of a case -------------------------------------------

// Ends the process when the case it guards outlives its allowance: a case
// that never returns must fail the run instead of hanging it. The allowance
// is scaled by VEMO_ROBUST_TIME_SCALE for slow instrumented runs.
class Deadline {
 public:
  Deadline(const char* label, int seconds) : label_(label) {
    double scale = 1.0;
    if (const char* text = std::getenv("VEMO_ROBUST_TIME_SCALE")) scale = std::atof(text);
    if (scale <= 0) scale = 1.0;
    const auto allowance = std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000 * scale));
    watcher_ = std::thread([this, allowance] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!done_.wait_for(lock, allowance, [this] { return finished_; })) {
        std::fprintf(stderr, "case \"%s\" took longer than its allowance\n", label_);
        std::fflush(stderr);
        std::abort();
      }
    });
  }
  ~Deadline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    watcher_.join();
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

 private:
  const char* label_;
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread watcher_;
};

}  // namespace robust
