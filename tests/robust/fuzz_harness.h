#pragma once
// One run of the whole document pipeline (parse, repair, diagnose, save) on
// arbitrary bytes, under option sets picked by the first bytes. Shared by
// the fuzz target and by the tests that replay what it found.
//
// Input layout:
//   byte 0  option profile (low 6 bits, see profiles below); bit 6 takes
//           four more option settings from the next eight bytes
//   byte 1  input encoding (low 7 bits, modulo the encoding count); the
//           top bit reads the document through a stream instead of memory
//   byte 2  output encoding (low 7 bits, modulo the encoding count); the
//           top bit saves through saveFile to the null device
//   byte 3  extra switches (see the FLAG_* bits)
//   rest    the document
// Messages go to /dev/null and the printed document to memory (or to the
// null device), so a run touches no file but the null device.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "config/config_file.h"
#include "config/options.h"
#include "dict/html5.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "lexer/node.h"

using namespace vemo::engine;

namespace fuzz_harness {

struct Setting {
  const char* name;
  const char* value;
};

// Each profile is a list of option values applied by name, as a
// configuration file would; the parsers are part of what is exercised.
struct Profile {
  const char* label;
  Setting settings[10];
  // A second run over the printed output with the same options must give
  // the same bytes (see runFuzzInput for the runs this is asked of).
  bool fixedPoint = false;
};

inline const Profile profiles[] = {
    {"default", {}, true},
    {"xhtml", {{"output-xhtml", "yes"}}, true},
    {"xml input", {{"input-xml", "yes"}}, true},
    {"clean indent", {{"clean", "yes"}, {"indent", "auto"}}, false},
    {"word 2000", {{"word-2000", "yes"}, {"clean", "yes"}}, false},
    {"access 3", {{"accessibility-check", "3"}}, true},
    {"access 1 xhtml", {{"accessibility-check", "1"}, {"output-xhtml", "yes"}}, true},
    {"access 2 html", {{"accessibility-check", "2"}, {"output-html", "yes"}}, true},
    {"xml output", {{"output-xml", "yes"}, {"add-xml-decl", "yes"}, {"indent", "yes"}}, true},
    {"xml in and out",
     {{"input-xml", "yes"}, {"output-xml", "yes"}, {"indent", "auto"}, {"add-xml-space", "yes"}},
     true},
    {"html output", {{"output-html", "yes"}, {"doctype", "strict"}}, true},
    {"bare",
     {{"bare", "yes"},
      {"clean", "yes"},
      {"logical-emphasis", "yes"},
      {"drop-font-tags", "yes"},
      {"ascii-chars", "yes"},
      {"drop-proprietary-attributes", "yes"}},
     false},
    {"narrow wrap",
     {{"indent", "yes"},
      {"wrap", "12"},
      {"wrap-attributes", "yes"},
      {"indent-attributes", "yes"},
      {"break-before-br", "yes"},
      {"vertical-space", "yes"},
      {"wrap-script-literals", "yes"},
      {"punctuation-wrap", "yes"}},
     false},
    {"body only",
     {{"show-body-only", "yes"},
      {"hide-comments", "yes"},
      {"escape-cdata", "yes"},
      {"hide-endtags", "yes"},
      {"indent-cdata", "yes"}},
     false},
    {"enclose",
     {{"enclose-text", "yes"},
      {"enclose-block-text", "yes"},
      {"drop-empty-paras", "yes"},
      {"fix-uri", "yes"},
      {"merge-divs", "yes"},
      {"join-classes", "yes"},
      {"join-styles", "yes"},
      {"replace-color", "yes"},
      {"fix-backslash", "yes"},
      {"lower-literals", "yes"}},
     true},
    {"case and entities",
     {{"uppercase-tags", "yes"},
      {"uppercase-attributes", "yes"},
      {"numeric-entities", "yes"},
      {"quote-marks", "yes"},
      {"quote-nbsp", "yes"},
      {"quote-ampersand", "yes"},
      {"literal-attributes", "yes"},
      {"repeated-attributes", "keep-last"},
      {"ncr", "no"}},
     false},
    {"declared tags",
     {{"new-inline-tags", "foo, x:bar"},
      {"new-blocklevel-tags", "blk section"},
      {"new-empty-tags", "void"},
      {"new-pre-tags", "code2"},
      {"doctype", "loose"},
      {"css-prefix", "k"},
      {"clean", "yes"}},
     false},
    {"xhtml clean",
     {{"output-xhtml", "yes"},
      {"clean", "yes"},
      {"word-2000", "yes"},
      {"indent", "auto"},
      {"doctype", "transitional"},
      {"vemo-mark", "no"}},
     false},
    {"keep markup as is",
     {{"assume-xml-procins", "yes"},
      {"fix-bad-comments", "no"},
      {"wrap-sections", "no"},
      {"wrap-asp", "no"},
      {"wrap-jste", "no"},
      {"wrap-php", "no"},
      {"split", "yes"},
      {"decorate-inferred-ul", "yes"},
      {"doctype", "\"-//W3C//DTD HTML 4.01//EN\""}},
     false},
    {"crlf user doctype",
     {{"newline", "crlf"},
      {"doctype", "user"},
      {"alt-text", "picture"},
      {"language", "en"},
      {"show-warnings", "no"},
      {"show-errors", "3"},
      {"output-bom", "yes"}},
     true},
};
constexpr size_t PROFILE_COUNT = sizeof(profiles) / sizeof(profiles[0]);

enum : uint8_t {
  FLAG_NO_FORCE = 0x01,     // leave force-output off: documents with errors are not printed
  FLAG_REPARSE = 0x02,      // run the printed output through the pipeline again
  FLAG_NO_WRAP = 0x04,      // wrap 0
  FLAG_QUIET = 0x08,        // quiet
  FLAG_NEWLINE_CR = 0x10,   // newline cr
  FLAG_NO_MARKUP = 0x20,    // markup off: the passes run, nothing is printed
  FLAG_INDENT_ZERO = 0x40,  // indent-spaces 0 with indent on
  FLAG_GNU_EMACS = 0x80,    // message prefixes in the other format
};

// Values tried for options picked by the input, given as text so that
// every setting is one a configuration file could make.
inline const char* const optionTexts[] = {
    "0",  "1",          "2",         "3",      "yes",   "no",   "auto", "4",
    "68", "keep-first", "keep-last", "strict", "loose", "omit", "user", "crlf",
    "cr", "lf",         "utf8",      "raw",    "x y z", "",     "-1",
};
constexpr size_t OPTION_TEXT_COUNT = sizeof(optionTexts) / sizeof(optionTexts[0]);

// Applies (option, value) byte pairs; the file options are left out, since a
// run must touch no file, and so is char-encoding, which would undo the
// chosen encodings.
inline void applyPickedOptions(Document* doc, const uint8_t* pairs, size_t count) {
  for (size_t i = 0; i + 1 < count * 2; i += 2) {
    const int id = 1 + pairs[i] % (OPTION_COUNT - 1);
    if (id == OPT_ERROR_FILE || id == OPT_OUTPUT_FILE || id == OPT_WRITE_BACK ||
        id == OPT_CHAR_ENCODING || id == OPT_GNU_EMACS_FILE)
      continue;
    const OptionDef* def = optionById(id);
    if (def)
      optionParseNamed(doc, optionDefName(def), optionTexts[pairs[i + 1] % OPTION_TEXT_COUNT]);
  }
}

inline void memoryPutByte(uint32_t byte, void* data) {
  static_cast<std::string*>(data)->push_back(static_cast<char>(byte & 0xFF));
}

inline void configure(Document* doc, const Profile& profile, int inEncoding, int outEncoding,
                      uint8_t flags) {
  if (!(flags & FLAG_NO_FORCE)) optionParseNamed(doc, "force-output", "yes");
  for (const Setting& s : profile.settings)
    if (s.name) optionParseNamed(doc, s.name, s.value);
  optionSetInt(doc, OPT_INPUT_ENCODING, inEncoding);
  optionSetInt(doc, OPT_OUTPUT_ENCODING, outEncoding);
  if (flags & FLAG_NO_WRAP) optionParseNamed(doc, "wrap", "0");
  if (flags & FLAG_QUIET) optionParseNamed(doc, "quiet", "yes");
  if (flags & FLAG_NEWLINE_CR) optionParseNamed(doc, "newline", "cr");
  if (flags & FLAG_NO_MARKUP) optionParseNamed(doc, "markup", "no");
  if (flags & FLAG_INDENT_ZERO) {
    optionParseNamed(doc, "indent", "yes");
    optionParseNamed(doc, "indent-spaces", "0");
  }
  if (flags & FLAG_GNU_EMACS) {
    optionParseNamed(doc, "gnu-emacs", "yes");
    optionParseNamed(doc, "gnu-emacs-file", "fuzz.html");
  }
}

// What one run printed, for the oracles that judge it.
struct Printed {
  std::string bytes;
  int encoding = 0;         // the output encoding it was written in
  bool xml = false;         // XML output was on when it was printed
  bool bodyOnly = false;    // only the body's content was asked for
  bool hasElement = false;  // the tree held an element at its top
  bool foreign = false;     // it held svg, math or template content kept as written
};

// An oracle of the fuzz target's own: null, or what is wrong with the output.
using OutputOracle = const char* (*)(const Printed& printed);

// One pass of the pipeline over the bytes; the printed document is returned.
// *written gets the encoding it was printed in; *problem is set when the
// pipeline broke one of its promises.
inline std::string runPipeline(Document* doc, const uint8_t* bytes, size_t size, bool throughStream,
                               bool throughSaveFile, int* written, const char** problem,
                               Printed* printed = nullptr) {
  ByteBuffer buffer;
  buffer.bytes = bytes;
  buffer.size = size;
  buffer.capacity = size;
  FILE* stream =
      throughStream && size > 0 ? fmemopen(const_cast<uint8_t*>(bytes), size, "rb") : nullptr;
  const EncodingId encoding = encodingOption(doc, OPT_INPUT_ENCODING);
  CharReader* reader =
      stream ? makeFileReader(doc, stream, encoding) : makeMemoryReader(doc, &buffer, encoding);
  int status = parseFromReader(doc, reader);
  releaseReader(reader);
  if (stream) std::fclose(stream);

  std::string out;
  if (status < 0) return out;
  status = repairDocument(doc);
  if (!checkTreeIntegrity(&doc->root)) *problem = "tree damaged by the repair";
  if (status >= 0) status = diagnoseDocument(doc);

  *written = encodingOption(doc, OPT_OUTPUT_ENCODING);
  if (printed) {
    printed->encoding = *written;
    printed->xml = optionGetBool(doc, OPT_OUTPUT_XML);
    printed->bodyOnly = optionGetBool(doc, OPT_SHOW_BODY_ONLY);
    for (const DocNode* c = doc->root.firstChild; c; c = c->next)
      if (c->kind == NODE_START || c->kind == NODE_STARTEND) printed->hasElement = true;
    // Document order without recursion: first child, else next, else up.
    for (const DocNode* n = doc->root.firstChild; n && !printed->foreign;) {
      if (keepsContentAsWritten(n)) printed->foreign = true;
      if (n->firstChild) {
        n = n->firstChild;
        continue;
      }
      while (n && !n->next) n = n->parent;
      if (n) n = n->next;
    }
  }
  if (throughSaveFile) {
    status = saveFile(doc, "/dev/null");
    if (status < -2 || status > 2) *problem = "save status out of range";
  } else {
    CharWriter writer;
    writer.encoding = static_cast<EncodingId>(*written);
    writer.newlineMode = optionGetInt(doc, OPT_NEWLINE);
    writer.sink.data = &out;
    writer.sink.putByte = memoryPutByte;
    status = saveToWriter(doc, &writer);
    if (status < 0 || status > 2) *problem = "save status out of range";
  }
  if (!checkTreeIntegrity(&doc->root)) *problem = "tree damaged by the save";
  return out;
}

// A fresh Document under the same settings as the first run.
inline Document* makeRunDocument(const Profile& profile, int inEncoding, int outEncoding,
                                 uint8_t flags, const uint8_t* picked) {
  Document* doc = createDocument();
  if (!openErrorFile(doc, "/dev/null")) {
    releaseDocument(doc);
    return nullptr;
  }
  configure(doc, profile, inEncoding, outEncoding, flags);
  if (picked) applyPickedOptions(doc, picked, 4);
  return doc;
}

}  // namespace fuzz_harness

// Runs one input; returns null, or what went wrong. The oracle, when given,
// judges the printed output as well; with fixedPoint, so does a second run
// over it (see below).
inline const char* runFuzzInput(const uint8_t* data, size_t size,
                                fuzz_harness::OutputOracle oracle = nullptr,
                                bool fixedPoint = false) {
  using namespace fuzz_harness;
  uint8_t head[4] = {0, 0, 0, 0};
  for (size_t i = 0; i < 4 && i < size; ++i) head[i] = data[i];
  const bool pickOptions = head[0] & 0x40;
  const size_t header = pickOptions ? 12 : 4;
  const size_t skip = size < header ? size : header;
  const Profile& profile = profiles[(head[0] & 0x3F) % PROFILE_COUNT];
  const int inEncoding = (head[1] & 0x7F) % ENCODING_COUNT;
  const int outEncoding = (head[2] & 0x7F) % ENCODING_COUNT;
  const bool throughStream = head[1] & 0x80;
  const bool throughSaveFile = head[2] & 0x80;
  const uint8_t flags = head[3];

  const uint8_t* picked = pickOptions && size >= header ? data + 4 : nullptr;
  Document* doc = makeRunDocument(profile, inEncoding, outEncoding, flags, picked);
  if (!doc) return "cannot open the null device";
  const char* problem = nullptr;
  int written = outEncoding;
  Printed printed;
  std::string out = runPipeline(doc, data + skip, size - skip, throughStream, throughSaveFile,
                                &written, &problem, &printed);
  if (!problem && oracle && !out.empty()) {
    printed.bytes = out;
    problem = oracle(printed);
  }

  // Printing its own output again under the same options changes nothing,
  // for the profiles that promise it and the runs where the output is the
  // whole story: no options picked from the input, everything printed.
  // Output in the byte-carrying encodings is left out: ISO-2022's shift
  // state travels through the document as bytes, and the Big5 and Shift_JIS
  // readers take no numeric references, which that output needs for
  // characters it cannot carry. So is input read as ISO-2022, or as raw
  // bytes, whose values 128 to 159 come back through references as the
  // Windows-1252 characters those numbers name.
  const bool byteOutput = outEncoding == ENC_RAW || outEncoding == ENC_ISO2022 ||
                          outEncoding == ENC_BIG5 || outEncoding == ENC_SHIFTJIS;
  if (!problem && fixedPoint && profile.fixedPoint && !picked && !byteOutput &&
      inEncoding != ENC_ISO2022 && inEncoding != ENC_RAW &&
      !(flags & (FLAG_NO_FORCE | FLAG_NO_MARKUP)) && !out.empty()) {
    Document* again = makeRunDocument(profile, written, outEncoding, flags, nullptr);
    if (!again) {
      problem = "cannot open the null device";
    } else {
      int second = written;
      const std::string repeated = runPipeline(again, reinterpret_cast<const uint8_t*>(out.data()),
                                               out.size(), false, false, &second, &problem);
      if (!problem && repeated != out) problem = "a second pass over the output changed it";
      releaseDocument(again);
    }
  }

  // The printed document, read back under the encoding it was written in,
  // must survive a second pass on the same Document.
  if (!problem && (flags & FLAG_REPARSE) && !out.empty()) {
    optionSetInt(doc, OPT_INPUT_ENCODING, written);
    runPipeline(doc, reinterpret_cast<const uint8_t*>(out.data()), out.size(), false, false,
                &written, &problem);
  }
  releaseDocument(doc);
  return problem;
}
