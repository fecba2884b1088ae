/*
 * Repairs one HTML file with the C interface and prints the result, then
 * the messages on standard error. Builds against an installed Vemo:
 *
 *   cc repair.c $(pkg-config --cflags --libs vemo) -o repair
 *
 * usage: repair FILE [option value]...
 */
#include <stdio.h>
#include <vemo/vemo.h>

int main(int argc, char** argv) {
  VemoDoc* doc;
  char* out = NULL;
  size_t length = 0;
  int i, status;
  if (argc < 2 || argc % 2 != 0) {
    fprintf(stderr, "usage: %s FILE [option value]...\n", argv[0]);
    return 3;
  }
  doc = vemo_create();
  if (!doc) return 3;
  for (i = 2; i + 1 < argc; i += 2) {
    int result = vemo_set_option(doc, argv[i], argv[i + 1]);
    if (result != 0) {
      fprintf(stderr, "%s: %s\n", argv[i], vemo_result_text(result));
      vemo_release(doc);
      return 3;
    }
  }
  status = vemo_parse_file(doc, argv[1]);
  if (status >= 0) status = vemo_repair(doc);
  if (status >= 0) status = vemo_diagnose(doc);
  if (status >= 0) status = vemo_save_string(doc, &out, &length);
  if (out) fwrite(out, 1, length, stdout);
  vemo_free(out);
  fputs(vemo_messages(doc), stderr);
  vemo_release(doc);
  if (status < 0) {
    fprintf(stderr, "vemo %s: %s\n", vemo_version(), vemo_result_text(status));
    return 3;
  }
  return status;
}
