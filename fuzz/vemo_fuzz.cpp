// libFuzzer entry: the whole pipeline on each input; a broken promise of
// the pipeline aborts so that the fuzzer keeps the input. Besides the
// harness's own checks, every XML output is read back with a real XML
// parser, which must find it well-formed and namespace-well-formed, and
// outputs that promise it must come out the same from a second pass.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "robust/fuzz_harness.h"

#ifdef VEMO_FUZZ_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

namespace {

struct ParseErrors {
  std::string first;
  bool namespaceError = false;
  bool noElement = false;  // every element lost its tags (names the encoding cannot carry)
};

void collectError(void* data, xmlErrorPtr error) {
  auto* errors = static_cast<ParseErrors*>(data);
  if (!error || error->level < XML_ERR_ERROR) return;
  // A namespace name that is no URI is a recommendation, not a constraint.
  if (error->code == XML_WAR_NS_URI || error->code == XML_WAR_NS_URI_RELATIVE) return;
  if (error->domain == XML_FROM_NAMESPACE) errors->namespaceError = true;
  if (error->code == XML_ERR_DOCUMENT_EMPTY) errors->noElement = true;
  if (errors->first.empty()) {
    errors->first = "line " + std::to_string(error->line) + ": ";
    errors->first += error->message ? error->message : "unknown error";
    while (!errors->first.empty() && errors->first.back() == '\n') errors->first.pop_back();
  }
}

// Encodings whose output an XML reader can decode as the printer made it.
// The byte-carrying ones are left out: raw output carries the input's bytes
// under no declared encoding, and ISO-2022, Big5 and Shift_JIS output
// passes the input's byte sequences on as they came, valid or not.
// IBM858 is left out too: libxml2's converter reads byte 0x7F, which the
// writer uses for U+007F, as U+001A.
bool readable(int encoding) {
  return encoding != ENC_RAW && encoding != ENC_ISO2022 && encoding != ENC_BIG5 &&
         encoding != ENC_SHIFTJIS && encoding != ENC_IBM858;
}

const char* xmlOracle(const fuzz_harness::Printed& printed) {
  static std::string problem;
  // Without an element there is no XML document to speak of (text alone in
  // XML input, say).
  // Foreign content (svg, math, template) is printed as it was written; it
  // is left out here.
  if (!printed.xml || printed.bodyOnly || !printed.hasElement || printed.foreign ||
      !readable(printed.encoding))
    return nullptr;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return "libxml2 could not make a parser";
  ParseErrors errors;
  xmlSetStructuredErrorFunc(&errors, collectError);
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, printed.bytes.data(),
                                    static_cast<int>(printed.bytes.size()), "output.xml", nullptr,
                                    XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_NOWARNING);
  const bool wellFormed = ctxt->wellFormed && !errors.namespaceError;
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  if (doc) xmlFreeDoc(doc);
  xmlFreeParserCtxt(ctxt);
  if (wellFormed || errors.noElement) return nullptr;
  problem = "XML output is not well-formed: " + errors.first;
  return problem.c_str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  xmlInitParser();
  return 0;
}
#else
namespace {
const fuzz_harness::OutputOracle xmlOracle = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::fprintf(stderr,
               "vemo_fuzz: built without libxml2 (libxml2-dev missing): XML output is not "
               "checked for well-formedness\n");
  return 0;
}
#endif

// VEMO_FUZZ_NO_FIXED_POINT=1 leaves the second pass out, to look for other
// faults without stopping at the first output that changes.
bool fixedPointWanted() {
  static const bool wanted = [] {
    const char* off = std::getenv("VEMO_FUZZ_NO_FIXED_POINT");
    return !(off && off[0] == '1');
  }();
  return wanted;
}

// VEMO_FUZZ_NO_XML_CHECK=1 leaves the libxml2 read-back out likewise.
fuzz_harness::OutputOracle outputOracle() {
  static const fuzz_harness::OutputOracle oracle = [] {
    const char* off = std::getenv("VEMO_FUZZ_NO_XML_CHECK");
    return off && off[0] == '1' ? fuzz_harness::OutputOracle(nullptr) : xmlOracle;
  }();
  return oracle;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (const char* problem = runFuzzInput(data, size, outputOracle(), fixedPointWanted())) {
    std::fprintf(stderr, "vemo_fuzz: %s\n", problem);
    std::abort();
  }
  return 0;
}
