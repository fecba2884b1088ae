/*
 * The C interface as a C99 program uses it, through the public library.
 *
 * usage: capi_test SAMPLE.html WORK-FOLDER
 */
#define _POSIX_C_SOURCE 200809L
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "vemo/vemo.h"

/* Raised by both macros and never reset, so main can turn the total of all tests into the exit
   status. */
static int failures = 0;

/* A failed check is counted and the test goes on, so later lines must guard against what an
   earlier check found missing. The do-while wrapper makes the macro a single statement that takes
   a semicolon, even under an if without braces. */
#define CHECK(condition)                                                            \
  do {                                                                              \
    if (!(condition)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                                   \
    }                                                                               \
  } while (0)

/* Each argument is evaluated once, into a_ or e_, because many are calls with effects: naming
   actual again for the message would parse or save a second time. Going through long lets result
   codes and unsigned counters share one format. */
#define CHECK_INT(actual, expected)                                                             \
  do {                                                                                          \
    long a_ = (long)(actual), e_ = (long)(expected);                                            \
    if (a_ != e_) {                                                                             \
      fprintf(stderr, "%s:%d: %s is %ld, expected %ld\n", __FILE__, __LINE__, #actual, a_, e_); \
      ++failures;                                                                               \
    }                                                                                           \
  } while (0)

/* The end tags of b and i are crossed and the li has no list around it. testPipeline needs this
   text to give warnings but no errors, since an error would keep the save from writing. */
static const char BROKEN[] =
    "<html><title>t</title><body><p>one<b><i>two</b></i><li>three</body></html>";
/* Parses without any message, yet has something for the accessibility check at level 1 to find.
   testPipeline depends on both. */
static const char CLEAN[] =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
    "\"http://www.w3.org/TR/html4/strict.dtd\">\n"
    "<html><head><title>t</title></head><body><p>fine</p></body></html>\n";

/* The 2 extra bytes are for the slash and the terminator: "a" and "b" need 4 bytes for "a/b". The
   caller frees the result. */
static char* joinPath(const char* folder, const char* name) {
  size_t length = strlen(folder) + strlen(name) + 2;
  char* path = (char*)malloc(length);
  snprintf(path, length, "%s/%s", folder, name);
  return path;
}

/* Gives the file's bytes in a buffer the caller frees, or NULL with a length of 0 when the file
   cannot be opened. */
static char* readWhole(const char* path, size_t* length) {
  FILE* file = fopen(path, "rb");
  char* bytes = NULL;
  long size;
  *length = 0;
  if (!file) return NULL;
  fseek(file, 0, SEEK_END);
  size = ftell(file);
  fseek(file, 0, SEEK_SET);
  /* One byte more than the file, so that the terminator fits and the result can be searched with
     strstr. */
  bytes = (char*)malloc((size_t)size + 1);
  *length = fread(bytes, 1, (size_t)size, file);
  /* Placed after the bytes really read, which may be fewer than the size found by seeking. */
  bytes[*length] = '\0';
  fclose(file);
  return bytes;
}

/* Opening with "wb" empties an existing file, so a work folder left from an earlier run gives the
   same configuration texts. */
static void writeWhole(const char* path, const char* text) {
  FILE* file = fopen(path, "wb");
  if (!file) return;
  fputs(text, file);
  fclose(file);
}

/* Every entry point refuses a missing document without crashing. */
static void testNullDocument(void) {
  /* Both start with values a failed save must overwrite; had they begun as NULL and 0, the check
     after vemo_save_string would prove nothing. */
  char* out = (char*)"untouched";
  size_t length = 7;
  CHECK_INT(vemo_set_option(NULL, "wrap", "72"), VEMO_E_NULL_DOCUMENT);
  CHECK(vemo_get_option(NULL, "wrap") == NULL);
  CHECK_INT(vemo_load_config(NULL, "x"), VEMO_E_NULL_DOCUMENT);
  CHECK_INT(vemo_set_message_callback(NULL, NULL, NULL), VEMO_E_NULL_DOCUMENT);
  CHECK_INT(vemo_parse_string(NULL, "<p>", 3), VEMO_E_NULL_DOCUMENT);
  CHECK_INT(vemo_parse_file(NULL, "x"), VEMO_E_NULL_DOCUMENT);
  CHECK_INT(vemo_repair(NULL), VEMO_E_NULL_DOCUMENT);
  CHECK_INT(vemo_diagnose(NULL), VEMO_E_NULL_DOCUMENT);
  CHECK_INT(vemo_save_string(NULL, &out, &length), VEMO_E_NULL_DOCUMENT);
  CHECK(out == NULL && length == 0);
  CHECK_INT(vemo_save_file(NULL, "x"), VEMO_E_NULL_DOCUMENT);
  CHECK_INT(vemo_save_callback(NULL, NULL, NULL), VEMO_E_NULL_DOCUMENT);
  CHECK(vemo_messages(NULL) == NULL);
  /* A counter has no room for a negative result code, so a missing document shows as the largest
     unsigned value. */
  CHECK_INT(vemo_error_count(NULL), (unsigned)-1);
  CHECK_INT(vemo_warning_count(NULL), (unsigned)-1);
  CHECK_INT(vemo_access_count(NULL), (unsigned)-1);
  CHECK_INT(vemo_status(NULL), VEMO_E_NULL_DOCUMENT);
  /* Neither call has a result to test: getting past them is the check. */
  vemo_release(NULL);
  vemo_free(NULL);
}

/* The steps build on one document. The values wrap 40 and indent auto, set first, are what the
   error checks later expect to find unchanged. */
static void testOptions(void) {
  VemoDoc* doc = vemo_create();
  int count = 0, sawWrap = 0;
  const char* name;
  CHECK(doc != NULL);

  /* Setting and reading back, in the configuration file's forms. */
  CHECK_INT(vemo_set_option(doc, "wrap", "72"), 0);
  CHECK(strcmp(vemo_get_option(doc, "wrap"), "72") == 0);
  CHECK_INT(vemo_set_option(doc, "WRAP", "40"), 0); /* names ignore case */
  CHECK(strcmp(vemo_get_option(doc, "wrap"), "40") == 0);
  CHECK_INT(vemo_set_option(doc, "indent", "auto"), 0);
  CHECK(strcmp(vemo_get_option(doc, "indent"), "auto") == 0);
  /* Short forms are accepted but read back in one spelling, here "yes" for "y". */
  CHECK_INT(vemo_set_option(doc, "output-xhtml", "y"), 0);
  CHECK(strcmp(vemo_get_option(doc, "output-xhtml"), "yes") == 0);
  /* Setting char-encoding also sets the output encoding, which is why a different option is read
     back. */
  CHECK_INT(vemo_set_option(doc, "char-encoding", "latin1"), 0);
  CHECK(strcmp(vemo_get_option(doc, "output-encoding"), "latin1") == 0);
  CHECK_INT(vemo_set_option(doc, "new-blocklevel-tags", "panel, sidebar"), 0);
  CHECK(strcmp(vemo_get_option(doc, "new-blocklevel-tags"), "panel, sidebar") == 0);
  CHECK_INT(vemo_set_option(doc, "alt-text", "picture"), 0);
  CHECK(strcmp(vemo_get_option(doc, "alt-text"), "picture") == 0);

  /* Errors leave the value alone. */
  CHECK_INT(vemo_set_option(doc, "no-such-option", "1"), VEMO_E_UNKNOWN_OPTION);
  CHECK_INT(vemo_set_option(doc, NULL, "1"), VEMO_E_UNKNOWN_OPTION);
  CHECK_INT(vemo_set_option(doc, "wrap", "seventy"), VEMO_E_BAD_VALUE);
  CHECK_INT(vemo_set_option(doc, "wrap", NULL), VEMO_E_BAD_VALUE);
  CHECK_INT(vemo_set_option(doc, "indent", "sometimes"), VEMO_E_BAD_VALUE);
  CHECK_INT(vemo_set_option(doc, "char-encoding", "klingon"), VEMO_E_BAD_VALUE);
  /* Still the values from before "seventy" and "sometimes" were refused. */
  CHECK(strcmp(vemo_get_option(doc, "wrap"), "40") == 0);
  CHECK(strcmp(vemo_get_option(doc, "indent"), "auto") == 0);
  CHECK(vemo_get_option(doc, "no-such-option") == NULL);

  /* The iteration ends, names every option once, and each name works. */
  for (count = 0; (name = vemo_option_name(count)) != NULL; ++count) {
    if (strcmp(name, "wrap") == 0) ++sawWrap;
    CHECK(vemo_get_option(doc, name) != NULL);
    CHECK(vemo_option_type(name) != NULL);
    CHECK(vemo_option_default(name) != NULL);
    CHECK(vemo_option_description(name) != NULL);
  }
  CHECK(count > 50);

  /* What vemo_get_option gives, vemo_set_option takes back unchanged. */
  for (count = 0; (name = vemo_option_name(count)) != NULL; ++count) {
    /* The old value is copied before the set, so the comparison does not depend on what becomes of
       the returned pointer. Text beyond 1023 bytes would be cut. */
    char before[1024];
    int result;
    snprintf(before, sizeof before, "%s", vemo_get_option(doc, name));
    result = vemo_set_option(doc, name, before);
    /* Read-only options can be read but refuse even their own value, so they are left out of the
       round trip. */
    if (result == VEMO_E_READ_ONLY) continue;
    CHECK_INT(result, 0);
    /* CHECK prints just the expression, which is the same for all options; this line tells which
       one failed. */
    if (strcmp(vemo_get_option(doc, name), before) != 0)
      fprintf(stderr, "option %s: \"%s\" read back as \"%s\"\n", name, before,
              vemo_get_option(doc, name));
    CHECK(strcmp(vemo_get_option(doc, name), before) == 0);
  }
  CHECK_INT(vemo_set_option(doc, "doctype-mode", "auto"), VEMO_E_READ_ONLY);
  /* alt-text has been "picture" since the start of the test, so an empty result shows that the
     value was cleared and not ignored. */
  CHECK_INT(vemo_set_option(doc, "alt-text", ""), 0); /* an empty value clears it */
  CHECK(strcmp(vemo_get_option(doc, "alt-text"), "") == 0);
  CHECK_INT(sawWrap, 1);
  CHECK(vemo_option_name(-1) == NULL);
  CHECK(strcmp(vemo_option_type("wrap"), "Integer") == 0);
  CHECK(strcmp(vemo_option_type("indent"), "AutoBool") == 0);
  CHECK(strcmp(vemo_option_type("clean"), "Boolean") == 0);
  /* The default does not depend on a document: it is 68 although this one has had wrap set to 40. */
  CHECK(strcmp(vemo_option_default("wrap"), "68") == 0);
  CHECK(strcmp(vemo_option_default("indent"), "no") == 0);
  /* Finding the tag with its bare angle brackets shows that the description is not escaped as
     HTML. */
  CHECK(strstr(vemo_option_description("clean"), "<font>") != NULL); /* plain text */
  CHECK(vemo_option_type("nope") == NULL && vemo_option_default("nope") == NULL &&
        vemo_option_description("nope") == NULL);
  vemo_release(doc);
}

/* Tallies kept by collect. It has to be zeroed before use, as calls decides which message is taken
   as the first. */
struct Collected {
  int calls;
  int errors;
  int positioned; /* messages at line 1 with a column */
  int firstCode;
  char firstText[256];
};

static void collect(void* context, int code, int level, int line, int column, const char* text) {
  struct Collected* c = (struct Collected*)context;
  if (line == 1 && column > 0) ++c->positioned;
  /* The increment comes after the comparison, so only the first message, seen with calls at 0,
     fills firstCode and firstText. */
  if (c->calls++ == 0) {
    c->firstCode = code;
    /* Cut to 255 bytes at most. A cut text is still a piece of the whole message, so the later
       strstr in the kept messages holds. */
    snprintf(c->firstText, sizeof c->firstText, "%s", text);
  }
  if (level == VEMO_LEVEL_ERROR) ++c->errors;
}

struct Sink {
  char bytes[65536];
  size_t length;
  int refuseAfter; /* calls accepted before refusing; -1 never refuses */
  int calls;
};

static int toSink(void* context, const char* bytes, size_t length) {
  struct Sink* sink = (struct Sink*)context;
  /* A nonzero return refuses the chunk. With refuseAfter at 0 the very first call is refused; a
     negative value skips the test altogether. */
  if (sink->refuseAfter >= 0 && sink->calls >= sink->refuseAfter) return 1;
  ++sink->calls;
  /* The strict comparison leaves the last byte untouched, so a buffer that began as zeros stays
     terminated for strstr. At length 65530 a chunk of 5 bytes is stored and one of 6 is not. */
  if (sink->length + length < sizeof sink->bytes) {
    memcpy(sink->bytes + sink->length, bytes, length);
    sink->length += length;
  }
  return 0;
}

static void testPipeline(void) {
  VemoDoc* doc = vemo_create();
  struct Collected collected;
  /* Static storage starts as zeros, which toSink and strstr rely on, and keeps the 64 KB buffer
     off the stack. */
  static struct Sink sink;
  char* out = NULL;
  size_t length = 0;
  memset(&collected, 0, sizeof collected);

  /* Before any parse there is nothing to repair or save. */
  CHECK_INT(vemo_repair(doc), VEMO_E_NOT_PARSED);
  CHECK_INT(vemo_diagnose(doc), VEMO_E_NOT_PARSED);
  CHECK_INT(vemo_save_string(doc, &out, &length), VEMO_E_NOT_PARSED);

  /* Set before the parse so that its messages arrive. The callback stays on the document through
     the later parses, so collected must live until the release at the end. */
  CHECK_INT(vemo_set_message_callback(doc, collect, &collected), 0);
  CHECK_INT(vemo_parse_string(doc, BROKEN, strlen(BROKEN)), VEMO_STATUS_WARNINGS);
  CHECK(vemo_warning_count(doc) > 0);
  CHECK_INT(vemo_error_count(doc), 0);
  CHECK_INT(vemo_status(doc), VEMO_STATUS_WARNINGS);
  CHECK(collected.calls > 0);
  CHECK(collected.positioned > 0);
  CHECK(collected.firstCode > 0);
  CHECK(collected.firstText[0] != '\0' && strchr(collected.firstText, '\n') == NULL);
  /* The kept text is what the command line prints. */
  CHECK(strstr(vemo_messages(doc), "\nline 1 column ") != NULL);
  CHECK(strstr(vemo_messages(doc), "Warning: ") != NULL);
  CHECK(strstr(vemo_messages(doc), collected.firstText) != NULL);

  CHECK_INT(vemo_repair(doc), VEMO_STATUS_WARNINGS);
  CHECK_INT(vemo_diagnose(doc), VEMO_STATUS_WARNINGS);
  CHECK(strstr(vemo_messages(doc), "warning") != NULL); /* the count line */

  CHECK_INT(vemo_save_string(doc, &out, &length), VEMO_STATUS_WARNINGS);
  /* The length leaves out the terminator, and equality with strlen also shows that no zero byte
     lies inside. */
  CHECK(out != NULL && length == strlen(out));
  /* CHECK does not stop on a NULL result, so each search tests out itself. */
  CHECK(out && strstr(out, "<b><i>two</i></b>") != NULL);
  CHECK(out && strstr(out, "<ul>") != NULL);
  vemo_free(out);

  /* The callback save gives the same bytes; a refusal is a write failure. */
  sink.refuseAfter = -1;
  CHECK_INT(vemo_save_callback(doc, toSink, &sink), VEMO_STATUS_WARNINGS);
  CHECK(sink.length > 0 && strstr(sink.bytes, "<ul>") != NULL);
  /* The null document code also answers a missing callback, and below a missing out pointer,
     though the document is valid. */
  CHECK_INT(vemo_save_callback(doc, NULL, NULL), VEMO_E_NULL_DOCUMENT);
  memset(&sink, 0, sizeof sink);
  sink.refuseAfter = 0;
  CHECK_INT(vemo_save_callback(doc, toSink, &sink), VEMO_E_WRITE);
  CHECK_INT(vemo_save_string(doc, NULL, &length), VEMO_E_NULL_DOCUMENT);

  /* A new parse starts the counters and the kept messages afresh. */
  CHECK_INT(vemo_parse_string(doc, CLEAN, strlen(CLEAN)), VEMO_STATUS_CLEAN);
  CHECK_INT(vemo_warning_count(doc), 0);
  CHECK(strcmp(vemo_messages(doc), "") == 0);

  /* Accessibility findings have their own counter and raise the status. */
  CHECK_INT(vemo_set_option(doc, "accessibility-check", "1"), 0);
  CHECK_INT(vemo_parse_string(doc, CLEAN, strlen(CLEAN)), VEMO_STATUS_CLEAN);
  /* Findings come from vemo_diagnose, not from the parse, so the counter is still 0 here. */
  CHECK_INT(vemo_access_count(doc), 0);
  CHECK_INT(vemo_diagnose(doc), VEMO_STATUS_WARNINGS);
  CHECK(vemo_access_count(doc) > 0);
  CHECK(strstr(vemo_messages(doc), "Access: ") != NULL);
  /* Turned off again so that accessibility findings cannot alter the statuses expected below. */
  CHECK_INT(vemo_set_option(doc, "accessibility-check", "0"), 0);

  /* Errors keep the document from being written unless forced. */
  {
    static const char UNKNOWN[] = "<title>t</title><p><foo>x</foo></p>";
    CHECK_INT(vemo_parse_string(doc, UNKNOWN, strlen(UNKNOWN)), VEMO_STATUS_ERRORS);
    CHECK_INT(vemo_error_count(doc), 1);
    /* Holding back the output is not a failure of the call: it gives the document's status and an
       empty, allocated string that still has to be freed. */
    CHECK_INT(vemo_save_string(doc, &out, &length), VEMO_STATUS_ERRORS);
    CHECK(out != NULL && length == 0);
    vemo_free(out);
    CHECK_INT(vemo_set_option(doc, "force-output", "yes"), 0);
    CHECK_INT(vemo_parse_string(doc, UNKNOWN, strlen(UNKNOWN)), VEMO_STATUS_ERRORS);
    CHECK_INT(vemo_save_string(doc, &out, &length), VEMO_STATUS_ERRORS);
    CHECK(out != NULL && strstr(out, "<title>t</title>") != NULL);
    vemo_free(out);
  }
  /* NULL with length 0 is an empty document, which parses with warnings. NULL with a length
     promises bytes that are not there and is refused. */
  CHECK_INT(vemo_parse_string(doc, NULL, 0), VEMO_STATUS_WARNINGS);
  CHECK_INT(vemo_parse_string(doc, NULL, 5), VEMO_E_NULL_DOCUMENT);
  vemo_release(doc);
}

/* Uses work for its configuration and output files, so the folder must exist before the call. */
static void testFiles(const char* sample, const char* work) {
  VemoDoc* doc = vemo_create();
  char* config = joinPath(work, "site.conf");
  char* faulty = joinPath(work, "faulty.conf");
  char* missing = joinPath(work, "missing.html");
  char* saved = joinPath(work, "saved.html");
  char* noFolder = joinPath(work, "no-such-folder/out.html");
  char* bytes;
  size_t length;
  struct stat info;

  writeWhole(config, "wrap: 30\nindent: auto\n");
  writeWhole(faulty, "wrap: 30\nno-such-option: 1\n");
  CHECK_INT(vemo_load_config(doc, config), 0);
  CHECK(strcmp(vemo_get_option(doc, "wrap"), "30") == 0);
  /* A readable file with one unknown option gives 1, apart from the code for a file that cannot be
     opened. */
  CHECK_INT(vemo_load_config(doc, faulty), 1);
  CHECK_INT(vemo_load_config(doc, missing), VEMO_E_CANT_OPEN);
  CHECK_INT(vemo_load_config(doc, NULL), VEMO_E_CANT_OPEN);

  /* An unreadable input is an error of the operation and of the document. */
  CHECK_INT(vemo_parse_file(doc, missing), VEMO_E_CANT_OPEN);
  CHECK_INT(vemo_error_count(doc), 1);
  CHECK(strstr(vemo_messages(doc), "Can't open") != NULL);
  CHECK_INT(vemo_repair(doc), VEMO_E_NOT_PARSED);
  /* On Linux fopen can open a folder for reading and fail only at the first read, so this case
     differs from a missing path. Both must give the same code. */
  CHECK_INT(vemo_parse_file(doc, work), VEMO_E_CANT_OPEN); /* a folder */

  /* The sample's content decides between clean, warnings and errors, so these calls need only
     avoid the negative failure codes. */
  CHECK(vemo_parse_file(doc, sample) >= 0);
  CHECK(vemo_repair(doc) >= 0);
  CHECK(vemo_diagnose(doc) >= 0);
  CHECK(vemo_save_file(doc, saved) >= 0);
  bytes = readWhole(saved, &length);
  CHECK(bytes != NULL && length > 0 && strstr(bytes, "</html>") != NULL);
  free(bytes);

  /* On Linux this device opens normally and fails each write for lack of space, which tests write
     errors apart from open errors. */
  if (stat("/dev/full", &info) == 0) {
    CHECK_INT(vemo_save_file(doc, "/dev/full"), VEMO_E_WRITE);
  } else {
    fprintf(stderr, "skipped: no /dev/full to test a full device\n");
  }
  /* Without it a document with errors would be held back before the path is tried, and the two
     saves below would give a status instead of the open failure. */
  CHECK_INT(vemo_set_option(doc, "force-output", "yes"), 0); /* past the errors just counted */
  CHECK_INT(vemo_save_file(doc, noFolder), VEMO_E_CANT_OPEN);
  CHECK_INT(vemo_save_file(doc, NULL), VEMO_E_CANT_OPEN);
  free(config);
  free(faulty);
  free(missing);
  free(saved);
  free(noFolder);
  vemo_release(doc);
}

static void testTexts(void) {
  const char* version = vemo_version();
  CHECK(version != NULL && strchr(version, '.') != NULL);
  CHECK(strcmp(vemo_result_text(VEMO_E_CANT_OPEN), "file cannot be opened") == 0);
  CHECK(strcmp(vemo_result_text(VEMO_STATUS_ERRORS), "errors") == 0);
  /* A value that is no result code gets a fixed text and not NULL. */
  CHECK(strcmp(vemo_result_text(12345), "unknown result") == 0);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s SAMPLE.html WORK-FOLDER\n", argv[0]);
    return 2;
  }
  /* The result is ignored because the folder may already exist. It must come before testFiles,
     which writes there. */
  mkdir(argv[2], 0777);
  testNullDocument();
  testOptions();
  testPipeline();
  testFiles(argv[1], argv[2]);
  testTexts();
  if (failures) {
    fprintf(stderr, "%d checks failed\n", failures);
    return 1;
  }
  printf("all C interface checks passed\n");
  return 0;
}
