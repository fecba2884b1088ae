#pragma once
// Validates a document file with the standard SGML and XML validators, for
// tests that check real output. When a validator or the W3C DTD collection is
// not installed, the test is skipped with a message that says what is
// missing (Debian packages opensp, libxml2-utils and w3c-sgml-lib).
//
//   VALIDATE_HTML(path)       the HTML DTD its doctype names (onsgmls)
//   VALIDATE_XHTML(path)      well-formed and valid against its XHTML DTD (xmllint)
//   VALIDATE_WELL_FORMED(path) well-formed XML (xmllint, entities from the DTD)
//
// The DTD folder may be moved with W3C_DTD_DIR, like the shell validators.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/files.h"
#include "support/process.h"

namespace vemo_validate {

struct Outcome {
  bool ran = false;     // the validator and the DTDs are there
  bool passed = false;  // no errors
  std::string missing;  // what is missing when it did not run
  std::string messages;
};

inline std::string dtdDir() {
  const char* dir = std::getenv("W3C_DTD_DIR");
  return dir && *dir ? dir : "/usr/share/xml/w3c-sgml-lib/schema/dtd";
}

using vemo_test::haveCommand;

inline bool readable(const std::string& path) {
  return std::ifstream(path).good();
}

inline std::string quoted(const std::string& text) {
  return vemo_test::shellQuoted(text);
}

// Runs a shell command; gives its exit status and everything it printed.
inline int capture(const std::string& command, std::string* output) {
  return vemo_test::runShellCommand(command + " 2>&1", output);
}

inline Outcome validateHtml(const std::string& path) {
  Outcome result;
  const std::string catalog = dtdDir() + "/sgml.soc";
  if (!haveCommand("onsgmls")) {
    result.missing = "onsgmls (package opensp)";
    return result;
  }
  if (!readable(catalog)) {
    result.missing = "the SGML catalog " + catalog + " (package w3c-sgml-lib)";
    return result;
  }
  result.ran = true;
  // References to characters outside the SGML character set are errors in
  // HTML even though onsgmls only warns about them.
  const std::string command = "SP_CHARSET_FIXED=YES SP_ENCODING=UTF-8 onsgmls -s -E0 " +
                              std::string("-wnon-sgml-char-ref -c ") + quoted(catalog) + " " +
                              quoted(path) + " >/dev/null";
  const int status = capture(command, &result.messages);
  const bool nonSgml =
      result.messages.find(":W: reference to non-SGML character") != std::string::npos;
  const bool errors = result.messages.find(":E:") != std::string::npos;
  result.passed = status == 0 && !errors && !nonSgml;
  return result;
}

inline Outcome runXmllint(const std::string& path, const std::string& flags) {
  Outcome result;
  const std::string catalog = dtdDir() + "/catalog.xml";
  if (!haveCommand("xmllint")) {
    result.missing = "xmllint (package libxml2-utils)";
    return result;
  }
  if (!readable(catalog)) {
    result.missing = "the XML catalog " + catalog + " (package w3c-sgml-lib)";
    return result;
  }
  result.ran = true;
  const std::string command = "XML_CATALOG_FILES=" + quoted(catalog) + " xmllint --noout --nonet " +
                              flags + " " + quoted(path);
  const int status = capture(command, &result.messages);
  // An entity no DTD defines is only a warning for xmllint; it is an error here.
  const bool undefined = result.messages.find("not defined") != std::string::npos;
  result.passed = status == 0 && !undefined;
  return result;
}

inline Outcome validateXhtml(const std::string& path) {
  return runXmllint(path, "--valid");
}

inline Outcome checkWellFormed(const std::string& path) {
  return runXmllint(path, "--loaddtd");
}

}  // namespace vemo_validate

#define VEMO_VALIDATE_WITH(check, path)                                                  \
  do {                                                                                   \
    const ::vemo_validate::Outcome vemoOutcome = ::vemo_validate::check(path);           \
    if (!vemoOutcome.ran)                                                                \
      GTEST_SKIP() << "cannot validate: " << vemoOutcome.missing << " is not installed"; \
    EXPECT_TRUE(vemoOutcome.passed) << (path) << "\n" << vemoOutcome.messages;           \
  } while (0)

#define VALIDATE_HTML(path) VEMO_VALIDATE_WITH(validateHtml, path)
#define VALIDATE_XHTML(path) VEMO_VALIDATE_WITH(validateXhtml, path)
#define VALIDATE_WELL_FORMED(path) VEMO_VALIDATE_WITH(checkWellFormed, path)
