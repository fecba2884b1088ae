// Tokenizing time against input size. Each family of inputs is run at sizes
// growing by 4x; linear tokenizing shows as a constant bytes-per-second
// figure across the sizes of one family. The anchor list, which every id and
// name of a document passes through, is measured the same way.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/options.h"
#include "dict/attributes.h"
#include "engine/document.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"

using namespace vemo::engine;

namespace {

std::string ordinaryMarkup(size_t size) {
  const std::string unit =
      "<p class=\"note\" id=x>Some <b>bold</b> and &amp; &copy; text<br>\n"
      "<!-- a comment --> <a href=\"http://example.org/a/b?c=d\">link</a></p>\n";
  std::string out;
  while (out.size() < size) out += unit;
  return out;
}

std::string hugeAttributeValue(size_t size) {
  return "<p title=\"" + std::string(size, 'v') + "\">";
}

std::string manyAttributes(size_t size) {
  std::string out = "<p";
  for (int i = 0; out.size() < size; ++i) out += " data-" + std::to_string(i) + "=v";
  return out + ">";
}

// One attribute repeated throughout a tag: every repeat is joined into the first.
std::string repeatedClasses(size_t size) {
  std::string out = "<p";
  while (out.size() < size) out += " class=c";
  return out + ">";
}

// Two attributes repeated in turn: each repeat is dropped from the middle.
std::string interleavedRepeats(size_t size) {
  std::string out = "<p";
  while (out.size() < size) out += " align=left title=t";
  return out + ">";
}

std::string unterminatedComment(size_t size) {
  std::string out = "<!--";
  while (out.size() < size) out += "a--b -";
  return out;
}

std::string brokenTags(size_t size) {
  std::string out;
  while (out.size() < size) out += "<a <b =\"x <%y <!- </ &#x; &q <![ ]] <?";
  return out;
}

std::string scriptBody(size_t size) {
  std::string out = "<script>";
  while (out.size() < size) out += "if (a<b) { x = '</b>'; }\n";
  return out + "</script>";
}

// Tokenizes the whole input once; script content is read in raw mode.
void tokenizeAll(const std::string& input, bool xml) {
  Document* doc = createDocument();
  // XML input leaves out the per-tag dictionary checks (repeated-attribute
  // merging among them), so it measures the tokenizer alone.
  optionSetBool(doc, OPT_INPUT_XML, xml);
  // Repeated classes are joined rather than dropped: the costlier path.
  optionSetBool(doc, OPT_JOIN_CLASSES, true);
  FILE* sink = std::tmpfile();
  doc->messageSink = makeFileWriter(sink, ENC_UTF8, NL_LF);
  ByteBuffer buffer;
  buffer.bytes = reinterpret_cast<const unsigned char*>(input.data());
  buffer.size = buffer.capacity = input.size();
  CharReader* reader = makeMemoryReader(doc, &buffer, ENC_UTF8);
  doc->activeReader = reader;
  newScanner(doc);
  LexMode mode = LEX_TEXT;
  while (DocNode* node = nextToken(doc, mode)) {
    bool script =
        node->kind == NODE_START && node->tagName && std::string(node->tagName) == "script";
    doc->scanner->container = nullptr;
    if (doc->scanner->token == node) doc->scanner->token = nullptr;
    releaseNodes(doc, node);
    mode = script ? LEX_SCRIPT : LEX_TEXT;
    if (script) {
      DocNode fake;
      fake.kind = NODE_START;
      fake.tagName = const_cast<char*>("script");
      doc->scanner->container = &fake;
      DocNode* content = nextToken(doc, LEX_SCRIPT);
      doc->scanner->container = nullptr;
      if (content) {
        doc->scanner->token = nullptr;
        releaseNodes(doc, content);
      }
      mode = LEX_TEXT;
    }
  }
  doc->activeReader = nullptr;
  releaseReader(reader);
  releaseDocument(doc);
}

template <std::string (*Make)(size_t), bool Xml = false>
void BM_Tokenize(benchmark::State& state) {
  std::string input = Make(static_cast<size_t>(state.range(0)));
  for (auto _ : state) tokenizeAll(input, Xml);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(input.size()));
}

#define SIZES RangeMultiplier(4)->Range(1 << 14, 1 << 22)->Unit(benchmark::kMillisecond)

BENCHMARK_TEMPLATE(BM_Tokenize, ordinaryMarkup)->SIZES;
BENCHMARK_TEMPLATE(BM_Tokenize, hugeAttributeValue)->SIZES;
// As HTML, every start tag also goes through the repeated-attribute check.
BENCHMARK_TEMPLATE(BM_Tokenize, manyAttributes)->SIZES;
BENCHMARK_TEMPLATE(BM_Tokenize, manyAttributes, true)->SIZES;
BENCHMARK_TEMPLATE(BM_Tokenize, repeatedClasses)->SIZES;
BENCHMARK_TEMPLATE(BM_Tokenize, interleavedRepeats)->SIZES;
BENCHMARK_TEMPLATE(BM_Tokenize, ordinaryMarkup, true)->SIZES;
BENCHMARK_TEMPLATE(BM_Tokenize, unterminatedComment)->SIZES;
BENCHMARK_TEMPLATE(BM_Tokenize, brokenTags)->SIZES;
BENCHMARK_TEMPLATE(BM_Tokenize, scriptBody)->SIZES;

// As the attribute checks and the repairs use it: every element records its
// id, every id is looked up again (a second definition is looked for), and
// half of the elements are freed, in an order unrelated to the recording.
void BM_Anchors(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<DocNode> elements(static_cast<size_t>(count));
  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) ids.push_back("id" + std::to_string(i));
  for (auto _ : state) {
    Document* doc = createDocument();
    for (int i = 0; i < count; ++i) recordAnchor(doc, ids[size_t(i)].c_str(), &elements[size_t(i)]);
    for (int i = 0; i < count; ++i)
      benchmark::DoNotOptimize(findAnchor(doc, ids[size_t(i)].c_str()));
    for (int i = count - 1; i >= 0; i -= 2) dropAnchor(doc, &elements[size_t(i)]);
    releaseDocument(doc);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * count);
}

BENCHMARK(BM_Anchors)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
