#pragma once
// Validating written documents against the published DTDs, offline: XHTML
// with xmllint through the DTD collection's XML catalog, HTML with onsgmls
// through its SGML catalog. Where a validator or the DTDs are missing the
// result says so, and the test skips.

#include <cstdlib>
#include <regex>
#include <string>

#include "doctype/run_support.h"

namespace doctype_test {

struct Validation {
  bool available = true;  // false: could not validate at all (see `messages`)
  bool valid = false;
  std::string messages;
};

// The DTD collection; W3C_DTD_DIR overrides the usual system location.
inline fs::path dtdCollection() {
  const char* dir = std::getenv("W3C_DTD_DIR");
  return dir != nullptr && *dir != '\0' ? fs::path(dir)
                                        : fs::path("/usr/share/xml/w3c-sgml-lib/schema/dtd");
}

inline bool programInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string list = path;
  for (size_t from = 0; from <= list.size();) {
    size_t end = list.find(':', from);
    if (end == std::string::npos) end = list.size();
    fs::path candidate = fs::path(list.substr(from, end - from)) / name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    from = end + 1;
  }
  return false;
}

inline Validation unavailable(const std::string& why) {
  Validation result;
  result.available = false;
  result.messages = why;
  return result;
}

// The first element start tag after the prolog, or "" when there is none.
inline std::string rootStartTag(const std::string& text) {
  static const std::regex tag(R"(<[A-Za-z_][^>]*>)");
  std::smatch match;
  return std::regex_search(text, match, tag) ? match.str() : std::string();
}

// Valid against the DTD the doctype names, and the root element declares
// the XHTML namespace itself (the DTDs would default it).
inline Validation validateXhtml(const fs::path& file) {
  const fs::path catalog = dtdCollection() / "catalog.xml";
  if (!programInPath("xmllint")) return unavailable("xmllint is not installed");
  if (!fs::exists(catalog)) return unavailable("no XML catalog at " + catalog.string());
  const fs::path errPath = file.string() + ".xmllint";
  int status = runProgram("xmllint", {"--valid", "--noout", "--nonet", file.string()}, "/dev/null",
                          errPath, {{"XML_CATALOG_FILES", catalog.string()}});
  Validation result;
  result.messages = readFile(errPath);
  fs::remove(errPath);
  if (result.messages.find("failed to load external entity") != std::string::npos ||
      result.messages.find("Attempt to load network entity") != std::string::npos)
    return unavailable("the DTD could not be loaded offline:\n" + result.messages);
  static const std::regex errorLine(R"(: (element [^:]*: )?(parser|validity|namespace) error)");
  result.valid = status == 0 && !std::regex_search(result.messages, errorLine);
  const std::string root = rootStartTag(readFile(file));
  static const std::regex xmlns(R"(\sxmlns\s*=\s*["']http://www\.w3\.org/1999/xhtml["'])");
  if (!std::regex_search(root, xmlns)) {
    result.valid = false;
    result.messages += "root element does not declare the XHTML namespace: " + root + "\n";
  }
  return result;
}

// Valid against the HTML DTD the doctype names (HTML 4 SGML declaration).
inline Validation validateHtml(const fs::path& file) {
  const fs::path catalog = dtdCollection() / "sgml.soc";
  if (!programInPath("onsgmls")) return unavailable("onsgmls is not installed");
  if (!fs::exists(catalog)) return unavailable("no SGML catalog at " + catalog.string());
  const fs::path errPath = file.string() + ".onsgmls";
  int status = runProgram(
      "onsgmls", {"-s", "-E0", "-wnon-sgml-char-ref", "-c", catalog.string(), file.string()},
      "/dev/null", errPath, {{"SP_CHARSET_FIXED", "YES"}, {"SP_ENCODING", "UTF-8"}});
  Validation result;
  result.messages = readFile(errPath);
  fs::remove(errPath);
  if (result.messages.find("cannot generate system identifier") != std::string::npos ||
      result.messages.find("cannot open") != std::string::npos)
    return unavailable("onsgmls could not load the DTD:\n" + result.messages);
  // Errors, and references to non-SGML characters, which it only warns of.
  static const std::regex errorLine(R"(:(E|Q|X):|:W: reference to non-SGML character)");
  result.valid = status == 0 && !std::regex_search(result.messages, errorLine);
  return result;
}

}  // namespace doctype_test
