// Short forms of the help and listing texts; the full listings replace them.
#include "cli/help.h"

#include <cstdio>

#include "engine/vemo.h"

void printHelp(Document*, const char* programName) {
  std::printf("%s [option...] [file...] [option...] [file...]\n", programName);
  std::printf("Utility to clean up and pretty print HTML/XHTML/XML\n");
  std::printf("\n");
  std::printf("Options for HTML Vemo for %s released on %s:\n", "Windows", releaseDateText());
  std::printf("\n");
  std::printf("Use --blah blarg for any configuration option \"blah\" with argument \"blarg\"\n");
  std::printf("\n");
  std::printf("Input/Output default to stdin/stdout respectively\n");
  std::printf("Single letter options apart from -f may be combined\n");
  std::printf("as in:  vemo -f errs.txt -imu foo.html\n");
  std::printf("\n");
}

void printSwitchesXml(Document*, const char*) {}

void printConfigHelp(Document*, const char*) {
  std::printf("\nHTML Vemo Configuration Settings\n\n");
  std::printf("Within a file, use the form:\n\n");
  std::printf("wrap: 72\n");
  std::printf("indent: no\n\n");
  std::printf("When specified on the command line, use the form:\n\n");
  std::printf("--wrap 72 --indent no\n\n");
}

void printConfigXml(Document*, const char*) {}

void printCurrentConfig(Document*, const char*) {
  std::printf("\nConfiguration File Settings:\n\n");
}
