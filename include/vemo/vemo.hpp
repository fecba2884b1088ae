// A header-only C++ wrapper over the C interface in vemo.h: a document that
// frees itself, std::string_view in, std::string out, and an enum for the
// status. Failures of an operation come back as negative results, as in C;
// nothing here throws except std::bad_alloc from std::string.
#ifndef VEMO_VEMO_HPP
#define VEMO_VEMO_HPP

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vemo/vemo.h"

namespace vemo {

enum class Status : int {
  Clean = VEMO_STATUS_CLEAN,
  Warnings = VEMO_STATUS_WARNINGS,
  Errors = VEMO_STATUS_ERRORS,
  Internal = VEMO_E_INTERNAL,
  CantOpen = VEMO_E_CANT_OPEN,
  NotParsed = VEMO_E_NOT_PARSED,
  WriteFailed = VEMO_E_WRITE,
  NoMemory = VEMO_E_NO_MEMORY,
  UnknownOption = VEMO_E_UNKNOWN_OPTION,
  BadValue = VEMO_E_BAD_VALUE,
  NullDocument = VEMO_E_NULL_DOCUMENT,
  ReadOnly = VEMO_E_READ_ONLY,
};

// True for the three document statuses, false for a failed operation.
inline bool succeeded(Status status) {
  return static_cast<int>(status) >= 0;
}

inline const char* describe(Status status) {
  return vemo_result_text(static_cast<int>(status));
}

inline const char* version() {
  return vemo_version();
}

// One document. Movable, not copyable; a moved-from document is empty and
// every operation on it returns Status::NullDocument (or NoMemory when the
// document could not be created). Thread safety as for VemoDoc.
class Document {
 public:
  Document() : doc_(vemo_create()) {}
  ~Document() { vemo_release(doc_); }
  Document(Document&& other) noexcept : doc_(std::exchange(other.doc_, nullptr)) {}
  Document& operator=(Document&& other) noexcept {
    if (this != &other) {
      vemo_release(doc_);
      doc_ = std::exchange(other.doc_, nullptr);
    }
    return *this;
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  explicit operator bool() const { return doc_ != nullptr; }
  VemoDoc* handle() const { return doc_; }

  Status setOption(std::string_view name, std::string_view value) {
    return status(vemo_set_option(doc_, std::string(name).c_str(), std::string(value).c_str()));
  }
  std::optional<std::string> option(std::string_view name) const {
    const char* value = vemo_get_option(doc_, std::string(name).c_str());
    if (!value) return std::nullopt;
    return std::string(value);
  }
  Status loadConfig(const std::string& path) {
    return status(vemo_load_config(doc_, path.c_str()));
  }

  Status parse(std::string_view bytes) {
    return status(vemo_parse_string(doc_, bytes.data(), bytes.size()));
  }
  Status parseFile(const std::string& path) { return status(vemo_parse_file(doc_, path.c_str())); }
  Status repair() { return status(vemo_repair(doc_)); }
  Status diagnose() { return status(vemo_diagnose(doc_)); }

  // The output bytes, or the failure.
  Status save(std::string& out) {
    char* bytes = nullptr;
    size_t length = 0;
    int result = vemo_save_string(doc_, &bytes, &length);
    if (result >= 0) {
      try {
        out.assign(bytes, length);
      } catch (...) {
        vemo_free(bytes);
        throw;
      }
    }
    vemo_free(bytes);
    return status(result);
  }
  Status saveFile(const std::string& path) { return status(vemo_save_file(doc_, path.c_str())); }

  // Parse, repair, diagnose and save in one go; the output goes to out.
  Status run(std::string_view input, std::string& out) {
    Status parsed = parse(input);
    if (!succeeded(parsed)) return parsed;
    Status step = repair();
    if (!succeeded(step)) return step;
    step = diagnose();
    if (!succeeded(step)) return step;
    return save(out);
  }

  std::string messages() const {
    const char* text = vemo_messages(doc_);
    return text ? text : "";
  }
  unsigned errorCount() const { return vemo_error_count(doc_); }
  unsigned warningCount() const { return vemo_warning_count(doc_); }
  unsigned accessCount() const { return vemo_access_count(doc_); }
  Status currentStatus() const { return status(vemo_status(doc_)); }

 private:
  static Status status(int result) { return static_cast<Status>(result); }
  VemoDoc* doc_;
};

}  // namespace vemo

#endif  // VEMO_VEMO_HPP
