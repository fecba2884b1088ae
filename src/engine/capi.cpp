// The C interface: a thin shell over the engine's Document operations that
// keeps messages in memory instead of on standard error, and turns the
// engine's fatal conditions (exceptions) into failure results, so that
// nothing escapes into a C caller.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "io/stream.h"
#include "util/mem.h"
#include "util/str.h"

#define VEMO_BUILDING
#include "vemo/vemo.h"

using namespace vemo::engine;

#ifndef VEMO_VERSION_TEXT
#define VEMO_VERSION_TEXT "0.0.0"
#endif

struct VemoDoc {
  Document* doc = nullptr;
  bool parsed = false;
  int failure = 0;  // VEMO_E_NO_MEMORY or VEMO_E_INTERNAL once the engine gave up
  std::string messages;
  std::string optionText;
  CharWriter messageWriter;
  VemoMessageFn callback = nullptr;
  void* callbackContext = nullptr;
  // Settings made since the last parse. A document that was parsed but not
  // saved still holds the changes the engine made for it; the next parse
  // undoes those and then applies these again, so that neither the engine's
  // changes nor the caller's settings are lost.
  std::vector<std::function<void()>> settingsSinceParse;
};

namespace {

// Undoes what the engine changed for a document that was never saved, keeping
// what the caller set since; see settingsSinceParse.
void settleOptions(VemoDoc* v) {
  if (optionSnapshotPending(v->doc)) {
    restoreOptionSnapshot(v->doc);
    for (auto& apply : v->settingsSinceParse) apply();
  }
  v->settingsSinceParse.clear();
}

// A save undoes the engine's changes for the document it wrote, and with them
// whatever the caller set after the parse: those settings are meant to last.
void keepSettingsAfterSave(VemoDoc* v) {
  if (optionSnapshotPending(v->doc)) return;
  for (auto& apply : v->settingsSinceParse) apply();
  v->settingsSinceParse.clear();
}

void appendByte(uint32_t byte, void* data) {
  static_cast<std::string*>(data)->push_back(static_cast<char>(byte & 0xFF));
}

void appendBytes(const char* bytes, size_t count, void* data) {
  static_cast<std::string*>(data)->append(bytes, count);
}

void forwardMessage(void* context, int code, int level, int line, int column, const char* text) {
  VemoDoc* v = static_cast<VemoDoc*>(context);
  if (v->callback) v->callback(v->callbackContext, code, level, line, column, text);
}

// Runs an engine operation; a fatal condition inside it becomes a result and
// marks the document as spoiled, since the tree may be half built.
template <typename Operation>
int guarded(VemoDoc* v, Operation operation) {
  try {
    return operation();
  } catch (const FatalError& error) {
    v->failure =
        std::strcmp(error.what(), OUT_OF_MEMORY_TEXT) == 0 ? VEMO_E_NO_MEMORY : VEMO_E_INTERNAL;
  } catch (const std::bad_alloc&) {
    v->failure = VEMO_E_NO_MEMORY;
  } catch (...) {
    v->failure = VEMO_E_INTERNAL;
  }
  if (v->doc) v->doc->activeReader = nullptr, v->doc->activeWriter = nullptr;
  return v->failure;
}

// Checks common to the pipeline operations after a parse.
int readyForPipeline(const VemoDoc* v) {
  if (!v) return VEMO_E_NULL_DOCUMENT;
  if (v->failure) return v->failure;
  if (!v->parsed) return VEMO_E_NOT_PARSED;
  return 0;
}

std::string joinedTagNames(Document* doc, OptionId id) {
  std::vector<const char*> names;
  const ElementDef* position = declaredTagIterStart(doc);
  while (const char* name = declaredTagIterNext(doc, id, &position)) names.push_back(name);
  // The declared-tag list is newest first; give the names in the order set.
  std::reverse(names.begin(), names.end());
  std::string text;
  for (const char* name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// The value as a configuration file would give it.
std::string optionValueText(Document* doc, const OptionDef* def) {
  const OptionId id = static_cast<OptionId>(optionDefId(def));
  if (tagKindForOption(id) != 0) return joinedTagNames(doc, id);
  switch (id) {
    case OPT_CHAR_ENCODING:
    case OPT_INPUT_ENCODING:
    case OPT_OUTPUT_ENCODING:
      return optionEncodingName(doc, id);
    case OPT_DOCTYPE: {
      const char* mode = optionCurrentPickName(doc, OPT_DOCTYPE_MODE);
      const char* given = optionGetString(doc, OPT_DOCTYPE);
      if (given && *given && (!mode || std::strcmp(mode, "user") == 0))
        return std::string("\"") + given + "\"";
      return mode ? mode : "";
    }
    default:
      break;
  }
  if (optionDefType(def) == OPTTYPE_STRING) {
    const char* text = optionGetString(doc, id);
    return text ? text : "";
  }
  if (const char* pick = optionCurrentPickName(doc, id)) return pick;
  return std::to_string(static_cast<unsigned>(optionGetInt(doc, id)));
}

// The option rows that a client may name, in table order.
const std::vector<const OptionDef*>& publicOptions() {
  static const std::vector<const OptionDef*> rows = [] {
    std::vector<const OptionDef*> list;
    int position = optionIterStart(nullptr);
    while (const OptionDef* def = optionIterNext(nullptr, &position)) list.push_back(def);
    return list;
  }();
  return rows;
}

const char* typeNameOf(const OptionDef* def) {
  switch (optionDefId(def)) {
    case OPT_CHAR_ENCODING:
    case OPT_INPUT_ENCODING:
    case OPT_OUTPUT_ENCODING:
      return "Encoding";
    case OPT_NEWLINE:
    case OPT_REPEATED_ATTRIBUTES:
    case OPT_ACCESSIBILITY_CHECK:
      return "enum";
    case OPT_DOCTYPE:
      return "DocType";
    default:
      break;
  }
  if (tagKindForOption(optionDefId(def)) != 0) return "Tag names";
  switch (optionDefType(def)) {
    case OPTTYPE_STRING:
      return "String";
    case OPTTYPE_BOOLEAN:
      return "Boolean";
    default:
      break;
  }
  int position = pickIterStart(def);
  while (position > 0) {
    const char* name = pickIterNext(def, &position);
    if (name && std::strcmp(name, "yes") == 0) return "AutoBool";
  }
  return "Integer";
}

// The documentation table is written for XML; clients get plain text.
std::string plainDescription(const char* text) {
  static const struct {
    const char* entity;
    char character;
  } entities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string plain;
  for (const char* p = text ? text : ""; *p;) {
    bool replaced = false;
    if (*p == '&') {
      for (const auto& e : entities) {
        size_t length = std::strlen(e.entity);
        if (std::strncmp(p, e.entity, length) == 0) {
          plain += e.character;
          p += length;
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) plain += *p++;
  }
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  return plain;
}

// Defaults as text, made once from a fresh document's values.
struct OptionDefaults {
  std::vector<std::string> texts;
  std::vector<std::string> descriptions;
};

const OptionDefaults& optionDefaults() {
  static const OptionDefaults defaults = [] {
    OptionDefaults made;
    Document* doc = nullptr;
    try {
      doc = createDocument();
    } catch (...) {
      doc = nullptr;
    }
    for (const OptionDef* def : publicOptions()) {
      made.texts.push_back(doc ? optionValueText(doc, def) : std::string());
      made.descriptions.push_back(plainDescription(optionDescription(def)));
    }
    releaseDocument(doc);
    return made;
  }();
  return defaults;
}

}  // namespace

extern "C" {

const char* vemo_version(void) {
  return VEMO_VERSION_TEXT;
}

VemoDoc* vemo_create(void) {
  VemoDoc* v = new (std::nothrow) VemoDoc;
  if (!v) return nullptr;
  try {
    v->doc = createDocument();
  } catch (...) {
    delete v;
    return nullptr;
  }
  // Messages are kept as UTF-8 lines ending in a plain newline.
  v->messageWriter.encoding = ENC_UTF8;
  v->messageWriter.newlineMode = NL_LF;
  v->messageWriter.sink.data = &v->messages;
  v->messageWriter.sink.putByte = appendByte;
  v->messageWriter.sink.putBytes = appendBytes;
  v->doc->messageSink = &v->messageWriter;
  v->doc->messageHook = forwardMessage;
  v->doc->messageHookContext = v;
  return v;
}

void vemo_release(VemoDoc* v) {
  if (!v) return;
  if (v->doc) {
    // The sink is this record's own writer, not one the Document may free.
    v->doc->messageSink = nullptr;
    try {
      releaseDocument(v->doc);
    } catch (...) {
      // Releasing only frees; nothing is left to recover.
    }
  }
  delete v;
}

int vemo_set_option(VemoDoc* v, const char* name, const char* value) {
  if (!v) return VEMO_E_NULL_DOCUMENT;
  if (v->failure) return v->failure;
  const OptionDef* def = name ? optionByName(name) : nullptr;
  if (!def || optionDefId(def) == OPT_UNKNOWN) return VEMO_E_UNKNOWN_OPTION;
  if (optionIsReadOnly(def)) return VEMO_E_READ_ONLY;
  if (!value) return VEMO_E_BAD_VALUE;
  const OptionId id = static_cast<OptionId>(optionDefId(def));
  // A configuration file cannot give an empty value, but a program may
  // want to clear a text option again; an empty tag list declares nothing.
  if (value[std::strspn(value, " \t\r\n")] == '\0') {
    if (tagKindForOption(id) != 0) return 0;
    if (optionDefType(def) == OPTTYPE_STRING)
      return guarded(v, [&] {
        if (!optionResetToDefault(v->doc, id)) return VEMO_E_BAD_VALUE;
        if (optionSnapshotPending(v->doc))
          v->settingsSinceParse.push_back([doc = v->doc, id] { optionResetToDefault(doc, id); });
        return 0;
      });
  }
  int result =
      guarded(v, [&] { return optionParseValue(v->doc, id, value) ? 0 : VEMO_E_BAD_VALUE; });
  if (result == 0 && optionSnapshotPending(v->doc))
    v->settingsSinceParse.push_back(
        [doc = v->doc, id, text = std::string(value)] { optionParseValue(doc, id, text.c_str()); });
  return result;
}

const char* vemo_get_option(VemoDoc* v, const char* name) {
  if (!v || v->failure) return nullptr;
  const OptionDef* def = name ? optionByName(name) : nullptr;
  if (!def || optionDefId(def) == OPT_UNKNOWN) return nullptr;
  int result = guarded(v, [&] {
    v->optionText = optionValueText(v->doc, def);
    return 0;
  });
  return result == 0 ? v->optionText.c_str() : nullptr;
}

const char* vemo_option_name(int index) {
  const auto& rows = publicOptions();
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) return nullptr;
  return optionDefName(rows[static_cast<size_t>(index)]);
}

// The index of a named option among the public rows, or -1.
static int publicIndex(const char* name) {
  const OptionDef* def = name ? optionByName(name) : nullptr;
  const auto& rows = publicOptions();
  for (size_t i = 0; def && i < rows.size(); ++i)
    if (rows[i] == def) return static_cast<int>(i);
  return -1;
}

const char* vemo_option_type(const char* name) {
  int index = publicIndex(name);
  return index < 0 ? nullptr : typeNameOf(publicOptions()[static_cast<size_t>(index)]);
}

const char* vemo_option_default(const char* name) {
  int index = publicIndex(name);
  return index < 0 ? nullptr : optionDefaults().texts[static_cast<size_t>(index)].c_str();
}

const char* vemo_option_description(const char* name) {
  int index = publicIndex(name);
  return index < 0 ? nullptr : optionDefaults().descriptions[static_cast<size_t>(index)].c_str();
}

int vemo_load_config(VemoDoc* v, const char* path) {
  if (!v) return VEMO_E_NULL_DOCUMENT;
  if (v->failure) return v->failure;
  if (!path) return VEMO_E_CANT_OPEN;
  return guarded(v, [&] {
    int result = loadConfigFile(v->doc, path);
    if (result >= 0 && optionSnapshotPending(v->doc))
      v->settingsSinceParse.push_back(
          [doc = v->doc, file = std::string(path)] { loadConfigFile(doc, file.c_str()); });
    return result < 0 ? VEMO_E_CANT_OPEN : result;
  });
}

int vemo_set_message_callback(VemoDoc* v, VemoMessageFn callback, void* context) {
  if (!v) return VEMO_E_NULL_DOCUMENT;
  v->callback = callback;
  v->callbackContext = context;
  return 0;
}

int vemo_parse_string(VemoDoc* v, const char* bytes, size_t length) {
  if (!v) return VEMO_E_NULL_DOCUMENT;
  if (v->failure) return v->failure;
  if (!bytes && length > 0) return VEMO_E_NULL_DOCUMENT;
  v->messages.clear();
  return guarded(v, [&] {
    settleOptions(v);
    ByteBuffer buffer;
    buffer.bytes = reinterpret_cast<const unsigned char*>(bytes ? bytes : "");
    buffer.size = buffer.capacity = length;
    CharReader* reader =
        makeMemoryReader(v->doc, &buffer, encodingOption(v->doc, OPT_INPUT_ENCODING));
    struct Release {
      CharReader* reader;
      ~Release() { releaseReader(reader); }
    } release{reader};
    int status = parseFromReader(v->doc, reader);
    v->parsed = true;
    return status;
  });
}

int vemo_parse_file(VemoDoc* v, const char* path) {
  if (!v) return VEMO_E_NULL_DOCUMENT;
  if (v->failure) return v->failure;
  v->messages.clear();
  return guarded(v, [&] {
    settleOptions(v);
    int status = parseFile(v->doc, path);
    // A file that cannot be read leaves no tree behind: the previous one
    // was not discarded, but it no longer belongs to this input either.
    if (status >= 0) v->parsed = true;
    return status < 0 ? VEMO_E_CANT_OPEN : status;
  });
}

int vemo_repair(VemoDoc* v) {
  if (int refused = readyForPipeline(v)) return refused;
  return guarded(v, [&] { return repairDocument(v->doc); });
}

int vemo_diagnose(VemoDoc* v) {
  if (int refused = readyForPipeline(v)) return refused;
  return guarded(v, [&] { return diagnoseDocument(v->doc); });
}

}  // extern "C"

// The output helpers hand C++ records about, so they keep C++ linkage.
namespace {

// Collects the output in pieces for a write callback; after the first
// refusal nothing more is passed on.
struct CallbackSink {
  VemoWriteFn write = nullptr;
  void* context = nullptr;
  std::string pending;
  bool refused = false;

  void flush() {
    if (!refused && !pending.empty() && write(context, pending.data(), pending.size()) != 0)
      refused = true;
    pending.clear();
  }
};

constexpr size_t CALLBACK_BLOCK = 16384;

void callbackByte(uint32_t byte, void* data) {
  CallbackSink* sink = static_cast<CallbackSink*>(data);
  if (sink->refused) return;
  sink->pending.push_back(static_cast<char>(byte & 0xFF));
  if (sink->pending.size() >= CALLBACK_BLOCK) sink->flush();
}

// The callback gets the same blocks as from a byte at a time.
void callbackBytes(const char* bytes, size_t count, void* data) {
  CallbackSink* sink = static_cast<CallbackSink*>(data);
  while (count > 0 && !sink->refused) {
    const size_t n = std::min(count, CALLBACK_BLOCK - sink->pending.size());
    sink->pending.append(bytes, n);
    bytes += n;
    count -= n;
    if (sink->pending.size() >= CALLBACK_BLOCK) sink->flush();
  }
}

CharWriter writerOn(Document* doc, void (*putByte)(uint32_t, void*),
                    void (*putBytes)(const char*, size_t, void*), void* data) {
  CharWriter writer;
  writer.encoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
  writer.newlineMode = optionGetInt(doc, OPT_NEWLINE);
  writer.sink.data = data;
  writer.sink.putByte = putByte;
  writer.sink.putBytes = putBytes;
  return writer;
}

}  // namespace

extern "C" {

int vemo_save_string(VemoDoc* v, char** out, size_t* length) {
  if (out) *out = nullptr;
  if (length) *length = 0;
  if (!out || !length) return VEMO_E_NULL_DOCUMENT;
  if (int refused = readyForPipeline(v)) return refused;
  std::string bytes;
  int status = guarded(v, [&] {
    CharWriter writer = writerOn(v->doc, appendByte, appendBytes, &bytes);
    int saved = saveToWriter(v->doc, &writer);
    keepSettingsAfterSave(v);
    return saved;
  });
  if (status < 0) return status;
  char* block = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (!block) return VEMO_E_NO_MEMORY;
  std::memcpy(block, bytes.data(), bytes.size());
  block[bytes.size()] = '\0';
  *out = block;
  *length = bytes.size();
  return status;
}

int vemo_save_file(VemoDoc* v, const char* path) {
  if (int refused = readyForPipeline(v)) return refused;
  if (!path) return VEMO_E_CANT_OPEN;
  return guarded(v, [&] {
    int status = saveFile(v->doc, path);
    keepSettingsAfterSave(v);
    if (status >= 0) return status;
    return status == E_CANT_WRITE ? VEMO_E_WRITE : VEMO_E_CANT_OPEN;
  });
}

int vemo_save_callback(VemoDoc* v, VemoWriteFn write, void* context) {
  if (!write) return VEMO_E_NULL_DOCUMENT;
  if (int refused = readyForPipeline(v)) return refused;
  CallbackSink sink;
  sink.write = write;
  sink.context = context;
  int status = guarded(v, [&] {
    CharWriter writer = writerOn(v->doc, callbackByte, callbackBytes, &sink);
    int saved = saveToWriter(v->doc, &writer);
    keepSettingsAfterSave(v);
    sink.flush();
    return saved;
  });
  if (status < 0) return status;
  return sink.refused ? VEMO_E_WRITE : status;
}

void vemo_free(void* block) {
  std::free(block);
}

const char* vemo_messages(VemoDoc* v) {
  return v ? v->messages.c_str() : nullptr;
}

unsigned vemo_error_count(const VemoDoc* v) {
  return v ? getErrorTotal(v->doc) : ~0u;
}

unsigned vemo_warning_count(const VemoDoc* v) {
  return v ? getWarningTotal(v->doc) : ~0u;
}

unsigned vemo_access_count(const VemoDoc* v) {
  return v ? getAccessMessageCount(v->doc) : ~0u;
}

int vemo_status(const VemoDoc* v) {
  return v ? documentStatus(v->doc) : VEMO_E_NULL_DOCUMENT;
}

const char* vemo_result_text(int result) {
  switch (result) {
    case VEMO_STATUS_CLEAN:
      return "no warnings or errors";
    case VEMO_STATUS_WARNINGS:
      return "warnings";
    case VEMO_STATUS_ERRORS:
      return "errors";
    case VEMO_E_INTERNAL:
      return "internal failure";
    case VEMO_E_CANT_OPEN:
      return "file cannot be opened";
    case VEMO_E_NOT_PARSED:
      return "no document parsed yet";
    case VEMO_E_WRITE:
      return "output could not be written";
    case VEMO_E_NO_MEMORY:
      return "out of memory";
    case VEMO_E_UNKNOWN_OPTION:
      return "unknown option";
    case VEMO_E_BAD_VALUE:
      return "bad option value";
    case VEMO_E_NULL_DOCUMENT:
      return "no document";
    case VEMO_E_READ_ONLY:
      return "option cannot be set";
    default:
      return "unknown result";
  }
}

}  // extern "C"
