// The four stages of one document: parse, repair, diagnose, save.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "access/access.h"
#include "clean/clean.h"
#include "config/options.h"
#include "dict/attributes.h"
#include "engine/vemo.h"
#include "io/platform.h"
#include "io/stream.h"
#include "lexer/scanner.h"
#include "lexer/tree.h"
#include "lexer/version.h"
#include "parser/parser.h"
#include "print/print.h"
#include "report/report.h"
#include "report/summary.h"
#include "util/mem.h"
#include "util/str.h"

namespace vemo::engine {

static const char TREE_PANIC[] = "\nPanic - tree has lost its integrity\n";

static bool option(const Document* doc, OptionId id) {
  return optionGetBool(doc, id);
}

// Each input is judged on its own: the counters describe the document being
// processed, so earlier inputs neither raise its status nor use up its share
// of the show-errors limit. The finding bits keep accumulating for the
// explanations at the end of a run.
static void resetCounters(Document* doc) {
  doc->configMessageCount = 0;
  doc->errorTotal = 0;
  doc->warningTotal = 0;
  doc->accessMessageCount = 0;
  doc->hiddenMessageCount = 0;
}

int parseFromReader(Document* doc, CharReader* reader) {
  resetCounters(doc);
  doc->activeReader = reader;
  const bool inputXml = option(doc, OPT_INPUT_XML);

  takeOptionSnapshot(doc);  // adjusts the dependent options first

  releaseScanner(doc);
  clearAnchors(doc);
  releaseNodes(doc, &doc->root);
  doc->root = DocNode{};
  memFree(doc->inputPublicId);
  doc->inputPublicId = nullptr;

  Scanner* scanner = newScanner(doc);
  doc->root.line = scanner->line;
  doc->root.column = scanner->column;

  doc->inputHadByteOrderMark = false;
  EncodingId marked = readByteOrderMark(reader);
  // Without a mark and without an encoding the user chose, the document's
  // own declaration (or bytes that can only be UTF-8) decides.
  if (marked < 0 && !optionIsChosen(doc, OPT_CHAR_ENCODING) &&
      !optionIsChosen(doc, OPT_INPUT_ENCODING))
    marked = detectDocumentEncoding(reader);
  if (marked >= 0) {
    setReaderEncoding(reader, marked);
    optionSetInt(doc, OPT_INPUT_ENCODING, marked);
  }

  bool intact = true;
  if (inputXml) {
    buildXmlTree(doc);
    intact = checkTreeIntegrity(&doc->root);
  } else {
    doc->warningTotal = 0;
    intact = buildHtmlTree(doc);  // its last walk checks the tree
  }

  if (!intact) fatalError(TREE_PANIC);
  doc->activeReader = nullptr;
  return documentStatus(doc);
}

// A folder opens for reading on some systems and then reads as an empty
// document; it is no more a readable input than a missing file.
static bool isFolder(const char* path) {
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

int parseFile(Document* doc, const char* path) {
  resetCounters(doc);
  FILE* file = path && !isFolder(path) ? openFileForReading(path) : nullptr;
  doc->fileTimes[0] = doc->fileTimes[1] = 0;
  if (!file) {
    reportCantOpen(doc, path ? path : "", LEVEL_ERROR);
    return E_CANT_OPEN;
  }
  if (option(doc, OPT_KEEP_TIME)) {
    int64_t times[2] = {0, 0};
    if (readFileTimes(file, times)) {
      doc->fileTimes[0] = times[0];
      doc->fileTimes[1] = times[1];
    }
  }
  CharReader* reader = makeFileReader(doc, file, encodingOption(doc, OPT_INPUT_ENCODING));
  int status = parseFromReader(doc, reader);
  releaseReader(reader);
  closeFile(file);
  return status;
}

int parseStdin(Document* doc) {
  resetCounters(doc);
  CharReader* reader = makeFileReader(doc, stdin, encodingOption(doc, OPT_INPUT_ENCODING));
  int status = parseFromReader(doc, reader);
  releaseReader(reader);
  return status;
}

static DocNode* firstDoctypeChild(Document* doc) {
  for (DocNode* node = doc->root.firstChild; node; node = node->next)
    if (node->kind == NODE_DOCTYPE) return node;
  return nullptr;
}

static const char* publicIdentifier(const DocNode* doctype) {
  for (const NodeAttr* attr = doctype->attrList; attr; attr = attr->next)
    if (attr->attrName && strCompare(attr->attrName, "PUBLIC") == 0) return attr->value;
  return nullptr;
}

int repairDocument(Document* doc) {
  if (!doc) return E_NULL_DOCUMENT;
  if (option(doc, OPT_INPUT_XML)) return documentStatus(doc);

  const bool logicalEmphasis = option(doc, OPT_LOGICAL_EMPHASIS);
  const bool word2000 = option(doc, OPT_WORD_2000);
  const bool clean = option(doc, OPT_CLEAN);
  const bool dropFontTags = option(doc, OPT_DROP_FONT_TAGS);
  const EncodingId outputEncoding = encodingOption(doc, OPT_OUTPUT_ENCODING);
  const bool outputHtml = option(doc, OPT_OUTPUT_HTML);
  const bool outputXhtml = option(doc, OPT_OUTPUT_XHTML);
  const bool outputXml = option(doc, OPT_OUTPUT_XML);
  const bool addXmlDecl = option(doc, OPT_ADD_XML_DECL);
  const bool generatorMark = option(doc, OPT_VEMO_MARK);

  DocNode* root = &doc->root;
  // The doctype is chosen for the markup the output holds, not for what
  // the parser dropped or cleaning replaced.
  // The same walk checks the tree's links; the charset fix changes
  // attribute values only, so the check holds for the tree after it too.
  bool intact = true;
  if (!logicalEmphasis && !word2000 && !clean && !dropFontTags && doc->scanner) {
    // Nothing runs between the first pass and the judgement, and the first
    // pass nearly always finds nothing to change: one walk does both then.
    VersionJudge judge(doc);
    const UnnestJudged unnested = unnestEmphasisAndListsJudging(doc, judge);
    if (unnested.implicitBlockquote) blockquoteToDiv(doc, root);
    if (unnested.judged)
      judge.store();
    else
      intact = judgeVersionsByTree(doc);
  } else {
    if (unnestEmphasisAndLists(doc, root)) blockquoteToDiv(doc, root);
    if (logicalEmphasis) emphasisToLogical(doc, root);
    if (word2000 && isWord2000(doc)) {
      dropWordSections(doc, root);
      cleanWord2000(doc, root);
      pruneEmptyElements(doc, root);
    }
    if (clean || dropFontTags) cleanDocument(doc);
    intact = judgeVersionsByTree(doc);
  }
  if (outputEncoding != ENC_RAW && outputEncoding != ENC_ISO2022) fixCharsetMeta(doc, nullptr);

  if (!intact) fatalError(TREE_PANIC);

  if (DocNode* doctype = firstDoctypeChild(doc)) {
    const char* publicId = publicIdentifier(doctype);
    if (publicId) {
      memFree(doc->inputPublicId);
      doc->inputPublicId = strDuplicate(publicId);
    }
  }

  if (root->firstChild) {
    if (outputHtml && doc->scanner && doc->scanner->xhtmlInput) {
      if (DocNode* doctype = firstDoctypeChild(doc)) {
        detachNode(doctype);
        releaseNodes(doc, doctype);
      }
    }
    const bool xhtml = outputXhtml && !outputHtml;
    if (xhtml)
      repairXhtmlDoctype(doc);
    else
      repairHtmlDoctype(doc);
    fixAttributesTree(doc, xhtml, xhtml || optionGetBool(doc, OPT_OUTPUT_XML));
    if (generatorMark) addGeneratorMeta(doc);
  }

  // XML readers assume UTF-8 or UTF-16 unless the declaration names another
  // encoding, also when XML output was only chosen for this document; they
  // tell UTF-16 by its byte-order mark, or else by the declaration.
  const int outputBom = optionGetInt(doc, OPT_OUTPUT_BOM);
  const bool byteOrderMark =
      outputBom == AUTOBOOL_YES || (outputBom == AUTOBOOL_AUTO && doc->inputHadByteOrderMark);
  const bool readsUndeclared =
      isEncodingId(outputEncoding) && encodingTable[outputEncoding].xmlReadsUndeclared &&
      (encodingTable[outputEncoding].family != FAMILY_UTF16 || byteOrderMark);
  if ((outputXml || option(doc, OPT_OUTPUT_XML)) && (addXmlDecl || !readsUndeclared))
    ensureXmlDeclaration(doc);
  return documentStatus(doc);
}

int diagnoseDocument(Document* doc) {
  if (!doc) return E_NULL_DOCUMENT;
  if (!option(doc, OPT_QUIET)) {
    reportDoctypeInfo(doc);
    reportCountSummary(doc);
  }
  if (doc->errorTotal > 0 && !option(doc, OPT_FORCE_OUTPUT)) reportNeedsFixing(doc);
  if (optionGetInt(doc, OPT_ACCESSIBILITY_CHECK) != 0) runAccessibilityChecks(doc);
  return documentStatus(doc);
}

// Whether a save would print the document at all.
static bool printsMarkup(const Document* doc) {
  return option(doc, OPT_MARKUP) && (doc->errorTotal == 0 || option(doc, OPT_FORCE_OUTPUT));
}

int saveToWriter(Document* doc, CharWriter* writer) {
  const bool escapeCdata = option(doc, OPT_ESCAPE_CDATA);
  const bool hideComments = option(doc, OPT_HIDE_COMMENTS);
  const bool clean = option(doc, OPT_CLEAN);
  const bool bare = option(doc, OPT_BARE);
  const bool asciiChars = option(doc, OPT_ASCII_CHARS);
  const int outputBom = optionGetInt(doc, OPT_OUTPUT_BOM);
  const bool outputXml = option(doc, OPT_OUTPUT_XML);
  const bool outputXhtml = option(doc, OPT_OUTPUT_XHTML);
  const bool bodyOnly = option(doc, OPT_SHOW_BODY_ONLY);
  const bool prints = printsMarkup(doc);

  DocNode* root = &doc->root;
  if (escapeCdata) cdataToText(doc, root);
  if (hideComments) dropComments(doc, root);
  if (clean) {
    dropFontElements(doc, root);
    wbrToSpace(doc, root);
  }
  if (bare || (clean && asciiChars)) asciiTypography(doc, root);
  if (bare)
    nbspToSpace(doc, root);
  else
    nbspToSpaceInPre(doc, root);

  if (prints && writer) {
    // The output reaches the file in large blocks; what is gathered is
    // handed on also when printing stops on a fatal error.
    struct BlockWrites {
      CharWriter* writer;
      ~BlockWrites() { endBlockWrites(writer); }
    } blockWrites{writer};
    beginBlockWrites(writer);
    fixXmlDeclaration(doc);
    if (outputBom == AUTOBOOL_YES || (outputBom == AUTOBOOL_AUTO && doc->inputHadByteOrderMark))
      writeByteOrderMark(writer);
    doc->activeWriter = writer;
    if (outputXml && !outputXhtml)
      emitXmlTree(doc, 0, 0, root);
    else if (bodyOnly)
      emitBodyOnly(doc);
    else
      emitTree(doc, 0, 0, root);
    endLine(doc, 0);
    doc->activeWriter = nullptr;
  }

  restoreOptionSnapshot(doc);
  return documentStatus(doc);
}

// Safe write-back. The document goes to a new file beside the target, and
// only a complete, flushed file is renamed over it: a full disk, a file size
// limit or a write error leaves the old content whole. A symbolic link stays
// and the file it leads to is replaced, keeping that file's permission bits,
// owner, group and extended attributes. A file with more names than one, or
// one whose owner or attributes the copy cannot take, is rewritten in place
// from the complete output instead, and given its old bytes back should the
// new ones not all fit. Anything but a regular file (a device, a pipe) is
// written as it is.
namespace fs = std::filesystem;

namespace {

// Why a save failed: before the output was open, or while writing it.
struct SaveFailure {
  bool writing = false;
  int error = 0;  // the system's error number
};

// Follows symbolic links to the file they finally name (which may not exist).
fs::path finalTarget(const char* path) {
  fs::path target(path);
  std::error_code error;
  for (int hops = 0; hops < 40 && fs::is_symlink(target, error); ++hops) {
    fs::path next = fs::read_symlink(target, error);
    if (error) break;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;
}

// Creates a file of a fresh name in the target's folder, never an existing one;
// `kept`: it is to replace an existing file.
FILE* createTempBeside(const fs::path& target, fs::path* temp, bool kept) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  static std::atomic<unsigned> serial{0};  // documents may be saved in several threads
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count() % 1000000;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(".");
    name += target.filename().string();
    name += ".vemo-" + std::to_string(stamp) + "-" + std::to_string(++serial) + ".tmp";
    *temp = folder / name;
    // The copy of an existing file holds its bytes before it gets its
    // owner and mode: until then nobody else may open it.
    FILE* file = kept ? createPrivateFile(temp->c_str()) : std::fopen(temp->c_str(), "w+bx");
    if (file) return file;
    if (errno != EEXIST) break;  // the folder takes no new file at all
  }
  temp->clear();
  return nullptr;
}

// Prints the document into the open file and flushes it; false, with the
// system's reason, when any byte failed to reach it. The file stays open.
// Past a file size limit the system raises SIGXFSZ; the engine leaves that
// signal's handling to the program (the command line ignores it, so that the
// write fails and is reported).
bool writeDocument(Document* doc, FILE* file, int* result, int* error) {
  CharWriter* writer = makeFileWriter(file, encodingOption(doc, OPT_OUTPUT_ENCODING),
                                      optionGetInt(doc, OPT_NEWLINE));
  errno = 0;
  *result = saveToWriter(doc, writer);
  freeWriter(writer);
  const bool flushed = std::fflush(file) == 0;
  const bool complete = flushed && !std::ferror(file);
  if (!complete) *error = errno ? errno : EIO;
  return complete;
}

bool closeChecked(FILE* file, int* error) {
  if (std::fclose(file) == 0) return true;
  *error = errno ? errno : EIO;
  return false;
}

// Opening to append changes nothing in the file, and tells whether it could
// have been opened for writing.
bool isWritable(const fs::path& file, int* error) {
  FILE* probe = std::fopen(file.c_str(), "ab");
  if (!probe) {
    *error = errno;
    return false;
  }
  std::fclose(probe);
  return true;
}

bool copyStream(FILE* from, FILE* to, int64_t* copied) {
  char buffer[1 << 16];
  *copied = 0;
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, from)) > 0;) {
    if (std::fwrite(buffer, 1, n, to) != n) return false;
    *copied += static_cast<int64_t>(n);
  }
  return !std::ferror(from);
}

// Writes the complete output in `output` over the target's own bytes, so
// that every name, the owner and the attributes of the file stay as they
// are. When the new bytes do not all fit, the old ones are put back.
bool rewriteInPlace(const fs::path& target, FILE* output, int* error) {
  FILE* file = std::fopen(target.c_str(), "r+b");
  if (!file) {
    *error = errno;
    return false;
  }
  std::string old;
  char buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) old.append(buffer, n);
  bool done = !std::ferror(file);
  int64_t size = 0;
  errno = 0;
  if (done) {
    std::rewind(file);
    std::rewind(output);
    done = copyStream(output, file, &size) && std::fflush(file) == 0 && !std::ferror(file) &&
           truncateOpenFile(file, size);
  }
  if (!done) {
    *error = errno ? errno : EIO;
    std::clearerr(file);
    std::rewind(file);
    std::fwrite(old.data(), 1, old.size(), file);
    std::fflush(file);
    truncateOpenFile(file, static_cast<int64_t>(old.size()));
  }
  int closeError = 0;
  if (!closeChecked(file, &closeError) && done) {
    *error = closeError;
    done = false;
  }
  return done;
}

void keepFileTimes(Document* doc, const fs::path& target) {
  if (doc->fileTimes[0] != 0) {
    setFileTimes(target.c_str(), doc->fileTimes);
    doc->fileTimes[0] = doc->fileTimes[1] = 0;
  }
}

int writeReplacing(Document* doc, const char* path, SaveFailure* failure) {
  const fs::path target = finalTarget(path);
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  const bool exists = fs::exists(status);
  const bool regular = fs::is_regular_file(status);
  if (exists && regular && !isWritable(target, &failure->error)) return E_CANT_OPEN;

  int result = E_CANT_OPEN;
  fs::path temp;
  FILE* file = !exists || regular ? createTempBeside(target, &temp, exists) : nullptr;
  bool inPlace = false;
  if (!file && exists && regular) {
    // The folder takes no new file: the output is made aside and copied in.
    file = std::tmpfile();
    inPlace = true;
  }
  if (!file) {
    // A device, a pipe, or a new file that could not be made beside.
    file = openFileForWriting(path);
    if (!file) {
      failure->error = errno;
      return E_CANT_OPEN;
    }
    failure->writing = true;
    const bool written = writeDocument(doc, file, &result, &failure->error);
    if (!closeChecked(file, &failure->error) || !written) return E_CANT_WRITE;
    failure->writing = false;
    keepFileTimes(doc, target);
    return result;
  }

  failure->writing = true;
  bool done = writeDocument(doc, file, &result, &failure->error);
  if (done && exists && !inPlace) {
    FileIdentity identity;
    inPlace = !readFileIdentity(target.c_str(), &identity) || identity.links > 1 ||
              !copyFileIdentity(target.c_str(), identity, file);
  }
  if (done && inPlace) {
    done = rewriteInPlace(target, file, &failure->error);
    std::fclose(file);
  } else if (!closeChecked(file, &failure->error)) {
    done = false;
  }
  if (done && !inPlace) {
    std::error_code ignored;  // the copy may lack bits only the owner can set
    if (exists) fs::permissions(temp, status.permissions(), ignored);
    fs::rename(temp, target, error);
    if (error) {
      failure->error = error.value();
      done = false;
    }
  }
  if (!temp.empty() && (inPlace || !done)) {
    std::error_code ignored;
    fs::remove(temp, ignored);
  }
  if (!done) return E_CANT_WRITE;
  failure->writing = false;
  keepFileTimes(doc, target);
  return result;
}

}  // namespace

int saveFile(Document* doc, const char* path) {
  // The original is left untouched; the option changes this document made
  // are still undone, so that they cannot leak into the next one.
  if (doc->errorTotal > 0 && option(doc, OPT_WRITE_BACK) && !option(doc, OPT_FORCE_OUTPUT)) {
    if (optionSnapshotPending(doc)) restoreOptionSnapshot(doc);
    return documentStatus(doc);
  }

  // A save that prints nothing must not create or empty the file: the passes
  // and the option restore still run, but the file is left alone.
  if (!printsMarkup(doc)) return saveToWriter(doc, nullptr);

  // The path may be an option's own text, which the save's option restore
  // frees; the report after a failed write needs a copy.
  const std::string name = path ? path : "";
  SaveFailure failure;
  int result = path ? writeReplacing(doc, name.c_str(), &failure) : E_CANT_OPEN;
  if (result < 0 && failure.writing)
    reportCantWrite(doc, name.c_str(), std::strerror(failure.error));
  else if (result < 0)
    reportCantOpen(doc, name.c_str(), LEVEL_ERROR);
  return result;
}

int saveStdout(Document* doc) {
  CharWriter* writer = makeFileWriter(stdout, encodingOption(doc, OPT_OUTPUT_ENCODING),
                                      optionGetInt(doc, OPT_NEWLINE));
  int outMode = setStreamByteMode(stdout);
  int errMode = setStreamByteMode(stderr);
  // Messages held in a buffered standard error come before the document
  // when both go to one file.
  std::fflush(stderr);
  errno = 0;
  int status = saveToWriter(doc, writer);
  // Output that never reached its destination (a full disk, a closed pipe)
  // is a failure, not a clean run.
  const bool flushed = std::fflush(stdout) == 0;
  const int error = errno ? errno : EIO;
  if (!flushed || std::ferror(stdout)) {
    std::clearerr(stdout);
    reportCantWrite(doc, "standard output", std::strerror(error));
    status = E_CANT_WRITE;
  }
  std::fflush(stderr);
  if (outMode != STREAM_MODE_NONE) restoreStreamMode(stdout, outMode);
  if (errMode != STREAM_MODE_NONE) restoreStreamMode(stderr, errMode);
  freeWriter(writer);
  return status;
}
}  // namespace vemo::engine
