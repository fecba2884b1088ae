/*
 * Vemo: read HTML, XHTML or XML, repair the markup, report numbered
 * diagnostics and write the document back indented and wrapped.
 *
 * This is the library's whole public interface. It is plain C (C99 and
 * later, and any C++), so that it can be used from C, C++ and any language
 * with a foreign-function interface.
 *
 * A typical use:
 *
 *     VemoDoc* doc = vemo_create();
 *     vemo_set_option(doc, "wrap", "72");
 *     vemo_parse_string(doc, html, strlen(html));
 *     vemo_repair(doc);
 *     vemo_diagnose(doc);
 *     char* out; size_t length;
 *     if (vemo_save_string(doc, &out, &length) >= 0) { ...; vemo_free(out); }
 *     puts(vemo_messages(doc));
 *     vemo_release(doc);
 *
 * Results. Parse, repair, diagnose and save return the document status,
 * VEMO_STATUS_CLEAN (0), VEMO_STATUS_WARNINGS (1) or VEMO_STATUS_ERRORS (2),
 * computed from the messages counted so far; or a negative VEMO_E_ value
 * when the operation itself failed. A failure never ends the process: the
 * library does not call exit, does not install a new-handler and does not
 * change any signal handler of its caller.
 *
 * Threads. A VemoDoc may be used by one thread at a time. Different
 * documents are independent and may be used by different threads at the
 * same time. The functions that take no document (vemo_version,
 * vemo_option_name, vemo_option_type, vemo_option_default,
 * vemo_option_description, vemo_result_text, vemo_free) may be called from
 * any thread at any time.
 *
 * Deep documents. The parser recurses once per element level. Each parse
 * runs on a helper thread with a very large stack (address space reserved,
 * memory committed only as the recursion reaches it) so that documents
 * nested hundreds of thousands of levels deep are safe whatever the
 * caller's stack; the calling thread waits for it, so a parse still behaves
 * as a plain synchronous call, and the message callback may be called on
 * that helper thread. When no such thread can be started the parse runs on
 * the caller's stack and stops descending before that stack runs out.
 *
 * Failures. After VEMO_E_NO_MEMORY or VEMO_E_INTERNAL the document may be
 * half built: every later operation on it returns that failure again, and
 * the caller should release it.
 *
 * Strings. Every text passed in is a NUL-terminated byte string unless a
 * length is given; option names and values are ASCII. Texts returned as
 * const char* belong to the library: see each function for how long they
 * stay valid. Texts returned through char** belong to the caller, who
 * frees them with vemo_free.
 */
#ifndef VEMO_VEMO_H
#define VEMO_VEMO_H

#include <stddef.h>

#if defined(_WIN32) && !defined(VEMO_STATIC)
#ifdef VEMO_BUILDING
#define VEMO_API __declspec(dllexport)
#else
#define VEMO_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define VEMO_API __attribute__((visibility("default")))
#else
#define VEMO_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One document and everything made for it: options, tree, messages. */
typedef struct VemoDoc VemoDoc;

/* Document status, as returned by the pipeline operations. */
#define VEMO_STATUS_CLEAN 0    /* no warnings and no errors */
#define VEMO_STATUS_WARNINGS 1 /* warnings or accessibility warnings, no errors */
#define VEMO_STATUS_ERRORS 2   /* at least one error */

/* Failures of an operation itself (always negative). */
/* Internal failure (damaged tree); the document should be released. */
#define VEMO_E_INTERNAL (-1)
/* A file cannot be opened. */
#define VEMO_E_CANT_OPEN (-2)
/* Repair, diagnose or save before any parse. */
#define VEMO_E_NOT_PARSED (-3)
/* Writing the output failed (full device, callback refused the bytes). */
#define VEMO_E_WRITE (-5)
/* Out of memory; the document should be released. */
#define VEMO_E_NO_MEMORY (-12)
/* No option has that name. */
#define VEMO_E_UNKNOWN_OPTION (-20)
/* The value is not valid for that option. */
#define VEMO_E_BAD_VALUE (-21)
/* The document argument (or another required pointer) is NULL. */
#define VEMO_E_NULL_DOCUMENT (-22)
/* The option is calculated by the engine and cannot be set. */
#define VEMO_E_READ_ONLY (-23)

/* Message levels, as passed to a VemoMessageFn. */
#define VEMO_LEVEL_INFO 0
#define VEMO_LEVEL_WARNING 1
#define VEMO_LEVEL_CONFIG 2
#define VEMO_LEVEL_ACCESS 3
#define VEMO_LEVEL_ERROR 4
#define VEMO_LEVEL_DOCUMENT 5 /* summaries and paragraphs about the document */

/*
 * Receives the output bytes of vemo_save_callback, in order, possibly in
 * many pieces. Returns 0 when it took all the bytes; any other value stops
 * the save, which then returns VEMO_E_WRITE. The bytes are only valid
 * during the call.
 */
typedef int (*VemoWriteFn)(void* context, const char* bytes, size_t length);

/*
 * Receives each message as it is reported, whatever the show-warnings,
 * show-errors and quiet options say about printing it (level tells its
 * kind). code is the message number (1 and up for general messages, 1001
 * and up for accessibility messages, 0 for texts without a number such as
 * summaries); line and column are 1-based, or 0 when the message has no
 * position; text is the message itself, without position prefix, level
 * label or final newline, valid only during the call. Called on the thread
 * that runs the operation (for a parse, possibly the parse's helper thread;
 * see Deep documents above). It must not call back into the same document.
 */
typedef void (*VemoMessageFn)(void* context, int code, int level, int line, int column,
                              const char* text);

/*
 * The library's version, e.g. "1.0.0". Static text, never freed.
 */
VEMO_API const char* vemo_version(void);

/*
 * Creates a document with every option at its default. Messages are not
 * written anywhere: they are kept for vemo_messages and passed to the
 * message callback, if one is set. Returns NULL when memory runs out.
 * The caller owns the document and ends it with vemo_release.
 */
VEMO_API VemoDoc* vemo_create(void);

/*
 * Frees the document and everything it owns. Texts it returned through
 * const char* become invalid. NULL does nothing.
 */
VEMO_API void vemo_release(VemoDoc* doc);

/*
 * Sets an option by its configuration-file name (e.g. "wrap", "indent",
 * "output-xhtml", "char-encoding"; case does not matter) from the value
 * text a configuration file would give it (e.g. "72", "auto", "yes",
 * "utf8", "blockquote, section"). Returns 0 on success,
 * VEMO_E_UNKNOWN_OPTION when no option has that name, VEMO_E_BAD_VALUE when
 * the value is not valid for it (the option keeps its value; a
 * configuration message is reported), VEMO_E_READ_ONLY for an option the
 * engine calculates itself (such as doctype-mode), VEMO_E_NULL_DOCUMENT
 * when doc is NULL, VEMO_E_NO_MEMORY when memory runs out. A NULL value
 * counts as bad. An empty value clears a text option (such as
 * alt-text). The tag-list options (new-inline-tags, new-blocklevel-tags,
 * new-empty-tags, new-pre-tags) add the named tags to those declared
 * before; an empty list adds none. The options that name the command
 * line's own files (error-file, output-file) have no effect here: messages
 * stay in memory and the output goes where the save function says.
 * The setting applies from the next parse on, and the options that shape
 * the output (wrap, indent, output-encoding, ...) also to a save of the
 * document already parsed. It lasts until it is set again: the changes the
 * engine makes to options while it processes one document are undone after
 * that document is saved, or at the next parse when it was never saved,
 * without undoing what the caller set.
 */
VEMO_API int vemo_set_option(VemoDoc* doc, const char* name, const char* value);

/*
 * The current value of an option as text, in the form vemo_set_option
 * takes (e.g. "72", "yes", "auto", "utf8"; "" for an unset text option).
 * Returns NULL for an unknown name, a NULL document or one spoiled by a
 * failure (see Failures above). The text belongs to
 * the document and stays valid until the next vemo_get_option on it or its
 * release.
 */
VEMO_API const char* vemo_get_option(VemoDoc* doc, const char* name);

/*
 * Iterates over the option names in a fixed order: index 0, 1, 2, ...
 * gives each name; an index past the last (or negative) gives NULL.
 * Static text, never freed.
 */
VEMO_API const char* vemo_option_name(int index);

/*
 * The type of the named option as the option listing shows it: "Boolean",
 * "AutoBool", "Integer", "String", "DocType", "Encoding", "Tag names" or
 * "enum" (a fixed list of values, such as newline). NULL for an unknown
 * name. Static text.
 */
VEMO_API const char* vemo_option_type(const char* name);

/*
 * The built-in default value of the named option, in the form
 * vemo_get_option returns. NULL for an unknown name. Static text.
 */
VEMO_API const char* vemo_option_default(const char* name);

/*
 * A one-paragraph plain-text description of the named option. NULL for an
 * unknown name; "" when the option has no description. Static text.
 */
VEMO_API const char* vemo_option_description(const char* name);

/*
 * Reads a configuration file ("name: value" lines) into the document's
 * options. Returns 0 when it gave no message, 1 when it reported at least
 * one configuration message (unknown option, bad value; the other lines
 * still apply), VEMO_E_CANT_OPEN when the file cannot be read,
 * VEMO_E_NULL_DOCUMENT when doc is NULL.
 */
VEMO_API int vemo_load_config(VemoDoc* doc, const char* path);

/*
 * Sets the function that receives every message of this document (see
 * VemoMessageFn) together with an opaque context pointer that is passed
 * back to it. NULL removes it. Messages are still kept for vemo_messages.
 * Returns 0, or VEMO_E_NULL_DOCUMENT.
 */
VEMO_API int vemo_set_message_callback(VemoDoc* doc, VemoMessageFn callback, void* context);

/*
 * Parses length bytes as the document's input, decoded under the
 * input-encoding option (a byte-order mark overrides it). The library does
 * not keep the pointer after the call. Discards the previous tree and the kept
 * message text. Returns the status, VEMO_E_NULL_DOCUMENT,
 * VEMO_E_NO_MEMORY or VEMO_E_INTERNAL. bytes may be NULL when length is 0.
 */
VEMO_API int vemo_parse_string(VemoDoc* doc, const char* bytes, size_t length);

/*
 * Parses the named file as vemo_parse_string does. Returns the status,
 * VEMO_E_CANT_OPEN when the file cannot be read (an error message is
 * reported and counted), VEMO_E_NULL_DOCUMENT, VEMO_E_NO_MEMORY or
 * VEMO_E_INTERNAL.
 */
VEMO_API int vemo_parse_file(VemoDoc* doc, const char* path);

/*
 * Cleans and repairs the parsed tree as the options ask (clean, word-2000,
 * logical-emphasis, doctype, output-xhtml, ...). Returns the status,
 * VEMO_E_NOT_PARSED, VEMO_E_NULL_DOCUMENT, VEMO_E_NO_MEMORY or
 * VEMO_E_INTERNAL.
 */
VEMO_API int vemo_repair(VemoDoc* doc);

/*
 * Reports the doctype information and the count summary, and runs the
 * accessibility checks when accessibility-check is 1 to 3. Returns the
 * status (which then includes accessibility warnings),
 * VEMO_E_NOT_PARSED, VEMO_E_NULL_DOCUMENT or VEMO_E_NO_MEMORY.
 */
VEMO_API int vemo_diagnose(VemoDoc* doc);

/*
 * Writes the document into a new buffer under output-encoding and
 * newline. On success *out receives the bytes followed by a NUL (not
 * counted in *length) and the caller frees them with vemo_free; the buffer
 * is empty when nothing is written (errors without force-output, or
 * markup off). On failure *out is NULL and *length 0. Returns the status,
 * VEMO_E_NOT_PARSED, VEMO_E_NULL_DOCUMENT (also when out or length is
 * NULL), VEMO_E_NO_MEMORY or VEMO_E_INTERNAL.
 */
VEMO_API int vemo_save_string(VemoDoc* doc, char** out, size_t* length);

/*
 * Writes the document to the named file, creating or truncating it.
 * Returns the status, VEMO_E_CANT_OPEN when the file cannot be opened,
 * VEMO_E_WRITE when writing or closing it fails (e.g. a full device),
 * VEMO_E_NOT_PARSED, VEMO_E_NULL_DOCUMENT, VEMO_E_NO_MEMORY or
 * VEMO_E_INTERNAL. When nothing is to be written (errors without
 * force-output, or markup off) the file is neither created nor emptied and
 * the status is returned. An existing regular file is replaced only by a
 * complete new one. Past a file size limit (RLIMIT_FSIZE) the system sends
 * SIGXFSZ, whose default ends the process; a program that ignores that
 * signal gets VEMO_E_WRITE instead.
 */
VEMO_API int vemo_save_file(VemoDoc* doc, const char* path);

/*
 * Writes the document through write (see VemoWriteFn), passing it
 * context. Returns the status, VEMO_E_WRITE when write refused bytes,
 * VEMO_E_NOT_PARSED, VEMO_E_NULL_DOCUMENT (also when write is NULL),
 * VEMO_E_NO_MEMORY or VEMO_E_INTERNAL.
 */
VEMO_API int vemo_save_callback(VemoDoc* doc, VemoWriteFn write, void* context);

/*
 * Frees a buffer returned by the library (vemo_save_string). NULL does
 * nothing.
 */
VEMO_API void vemo_free(void* block);

/*
 * The messages reported since the start of the last parse (or since
 * creation, before any parse), as the lines the command line prints,
 * each line ended by a newline; "" when there are none. It respects the
 * show-warnings, show-errors, quiet and gnu-emacs options. The text belongs
 * to the document and stays valid until the next operation on it. NULL
 * only for a NULL document.
 */
VEMO_API const char* vemo_messages(VemoDoc* doc);

/*
 * Counters of the errors, warnings and accessibility warnings reported
 * since the start of the last parse (before any parse: since creation).
 * Each parse starts them at 0, so one document may be reused for many
 * inputs. (unsigned)-1 for a NULL document.
 */
VEMO_API unsigned vemo_error_count(const VemoDoc* doc);
VEMO_API unsigned vemo_warning_count(const VemoDoc* doc);
VEMO_API unsigned vemo_access_count(const VemoDoc* doc);

/*
 * The current status (VEMO_STATUS_CLEAN, _WARNINGS or _ERRORS), or
 * VEMO_E_NULL_DOCUMENT.
 */
VEMO_API int vemo_status(const VemoDoc* doc);

/*
 * A short English text for a result of any function above ("warnings",
 * "file cannot be opened", ...). Static text; never NULL.
 */
VEMO_API const char* vemo_result_text(int result);

#ifdef __cplusplus
}
#endif

#endif /* VEMO_VEMO_H */
