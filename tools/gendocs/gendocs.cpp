// Writes the man page or the bash completion of the command line from the
// switch table and the option table, the rows that -help and -help-config
// print, so that the documentation cannot fall behind the program.
//
//   vemo_gendocs man FILE VERSION
//   vemo_gendocs completion FILE VERSION
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/help.h"
#include "config/options.h"
#include "engine/vemo.h"
#include "vemo/vemo.h"

using namespace vemo::engine;

namespace {

// Text for roff: a backslash is written as \e, a hyphen as \- (so that
// option names copy and search as plain hyphens), and a line must not start
// with a period or an apostrophe.
std::string roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

// "-wrap <column>" as bold switch and italic argument.
std::string switchSynopsis(const char* name) {
  std::string text(name);
  size_t space = text.find(' ');
  std::string head = text.substr(0, space);
  std::string out = "\\fB" + roff(head) + "\\fR";
  if (space != std::string::npos) {
    std::string argument = text.substr(space + 1);
    argument.erase(std::remove(argument.begin(), argument.end(), '<'), argument.end());
    argument.erase(std::remove(argument.begin(), argument.end(), '>'), argument.end());
    out += " \\fI" + roff(argument) + "\\fR";
  }
  return out;
}

std::vector<SwitchDoc> switches() {
  std::vector<SwitchDoc> rows;
  SwitchDoc row;
  for (int i = 0; switchDocAt(i, &row); ++i) rows.push_back(row);
  return rows;
}

std::vector<const OptionDef*> options() {
  std::vector<const OptionDef*> rows;
  for (int i = 0; const char* name = vemo_option_name(i); ++i) rows.push_back(optionByName(name));
  std::sort(rows.begin(), rows.end(), [](const OptionDef* a, const OptionDef* b) {
    return std::strcmp(optionDefName(a), optionDefName(b)) < 0;
  });
  return rows;
}

// "3 February 2006" as "February 3, 2006", the form man pages date by.
std::string manDate(const char* release) {
  char month[16] = "";
  int day = 0, year = 0;
  if (std::sscanf(release, "%d %15s %d", &day, month, &year) != 3) return release;
  return std::string(month) + " " + std::to_string(day) + ", " + std::to_string(year);
}

void writeManPage(FILE* out, const char* version) {
  std::fprintf(out,
               ".\\\" Generated from the program's switch and option tables; do not edit.\n"
               ".TH VEMO 1 \"%s\" \"Vemo %s\" \"User Commands\"\n",
               manDate(releaseDateText()).c_str(), version);
  std::fprintf(out,
               ".SH NAME\n"
               "vemo \\- repair, check and pretty\\-print HTML, XHTML and XML documents\n"
               ".SH SYNOPSIS\n"
               ".B vemo\n"
               "[\\fIoption\\fR ...] [\\fIfile\\fR ...] [\\fIoption\\fR ...] [\\fIfile\\fR ...]\n"
               ".SH DESCRIPTION\n"
               "\\fBvemo\\fR reads HTML, XHTML or XML, repairs the markup, reports what it "
               "found wrong as numbered messages with line and column, and writes the "
               "repaired document back indented and wrapped.\n"
               ".PP\n"
               "Switches and file names may be mixed: each switch takes effect for the files "
               "that follow it. Input defaults to standard input and output to standard "
               "output; messages go to standard error or to the file named by \\fB\\-f\\fR. "
               "Every configuration option below can also be given as a pair of arguments "
               "such as \\fB\\-\\-wrap 72\\fR, or in a configuration file.\n"
               ".PP\n"
               "A document with errors is not written unless \\fBforce\\-output\\fR is on.\n");

  std::fprintf(out, ".SH OPTIONS\n");
  const char* category = "";
  for (const SwitchDoc& row : switches()) {
    if (std::strcmp(category, row.categoryTitle) != 0) {
      category = row.categoryTitle;
      std::fprintf(out, ".SS %s\n", roff(category).c_str());
    }
    std::string names;
    for (const char* name : row.names) {
      if (!name) continue;
      if (!names.empty()) names += ", ";
      names += switchSynopsis(name);
    }
    std::fprintf(out, ".TP\n%s\n%s\n", names.c_str(), roff(row.description).c_str());
    if (row.configEquivalent)
      std::fprintf(out, ".br\nSame as the configuration setting \\fB%s\\fR.\n",
                   roff(row.configEquivalent).c_str());
  }

  std::fprintf(out,
               ".SH CONFIGURATION OPTIONS\n"
               "Each option is written in a configuration file as \\fIname\\fB:\\fR "
               "\\fIvalue\\fR, one per line, or on the command line as \\fB\\-\\-\\fIname\\fR "
               "\\fIvalue\\fR.\n");
  Document* doc = createDocument();
  char allowed[512];
  for (const OptionDef* def : options()) {
    const char* name = optionDefName(def);
    OptionDocText text;
    optionDocText(doc, def, &text, allowed, sizeof allowed);
    std::fprintf(out, ".TP\n\\fB%s\\fR (%s", roff(name).c_str(), roff(text.typeName).c_str());
    const char* value = vemo_option_default(name);
    if (value && *value) std::fprintf(out, ", default \\fB%s\\fR", roff(value).c_str());
    std::fprintf(out, ")\n");
    const char* description = vemo_option_description(name);
    if (description && *description) std::fprintf(out, "%s\n", roff(description).c_str());
    if (optionIsReadOnly(def))
      std::fprintf(out, ".br\nCalculated by the program; it cannot be set.\n");
    else if (std::strcmp(text.allowed, "-") != 0)
      std::fprintf(out, ".br\nValues: %s\n", roff(text.allowed).c_str());
  }
  releaseDocument(doc);

  std::fprintf(out,
               ".SH FILES\n"
               ".TP\n"
               "\\fB\\-config\\fR \\fIfile\\fR\n"
               "Reads configuration options from \\fIfile\\fR, one \\fIname\\fB:\\fR "
               "\\fIvalue\\fR per line; lines starting with \\fB#\\fR are comments, a line "
               "starting with white space continues the previous value, and a leading "
               "\\fB~/\\fR names the home folder.\n"
               ".TP\n"
               ".B HTML_VEMO\n"
               "This environment variable names a configuration file that is read before "
               "the arguments.\n"
               ".SH EXIT STATUS\n"
               ".TP\n"
               ".B 0\n"
               "No input had warnings or errors.\n"
               ".TP\n"
               ".B 1\n"
               "At least one input had warnings, none had errors.\n"
               ".TP\n"
               ".B 2\n"
               "At least one input had errors, or the program ran out of memory.\n"
               ".SH EXAMPLES\n"
               ".TP\n"
               ".B vemo \\-i page.html\n"
               "Writes \\fIpage.html\\fR repaired and indented to standard output and lists "
               "what was wrong on standard error.\n"
               ".TP\n"
               ".B vemo \\-asxhtml \\-m \\-q page.html\n"
               "Converts \\fIpage.html\\fR to XHTML in place, printing only the messages.\n"
               ".TP\n"
               ".B vemo \\-e \\-\\-accessibility\\-check 2 page.html\n"
               "Prints only the messages, including accessibility checks of priority 1 and "
               "2.\n"
               ".TP\n"
               ".B vemo \\-config site.conf \\-o out.html in.html\n"
               "Applies the options of \\fIsite.conf\\fR and writes to \\fIout.html\\fR.\n");
}

void writeCompletion(FILE* out, const char* version) {
  std::string words, fileSwitches;
  for (const SwitchDoc& row : switches()) {
    for (const char* name : row.names) {
      if (!name) continue;
      std::string text(name);
      std::string head = text.substr(0, text.find(' '));
      if (head == "-?") continue;  // a glob character on the command line
      words += " " + head;
      if (text.find("<file>") != std::string::npos) fileSwitches += "|" + head;
    }
  }
  for (int i = 0; const char* name = vemo_option_name(i); ++i) {
    words += std::string(" --") + name;
  }
  std::fprintf(out,
               "# bash completion for vemo %s\n"
               "# Generated from the program's switch and option tables; do not edit.\n"
               "_vemo() {\n"
               "  local cur prev\n"
               "  cur=\"${COMP_WORDS[COMP_CWORD]}\"\n"
               "  prev=\"${COMP_WORDS[COMP_CWORD-1]}\"\n"
               "  case \"$prev\" in\n"
               "    %s)\n"
               "      COMPREPLY=($(compgen -f -- \"$cur\"))\n"
               "      return\n"
               "      ;;\n"
               "  esac\n"
               "  if [[ \"$prev\" == --* ]]; then\n"
               "    return\n"
               "  fi\n"
               "  if [[ \"$cur\" == -* ]]; then\n"
               "    COMPREPLY=($(compgen -W \"%s\" -- \"$cur\"))\n"
               "    return\n"
               "  fi\n"
               "  COMPREPLY=($(compgen -f -- \"$cur\"))\n"
               "}\n"
               "complete -o filenames -F _vemo vemo\n",
               version, fileSwitches.empty() ? "-config" : fileSwitches.substr(1).c_str(),
               words.substr(1).c_str());
}

// Breaks text lines at spaces so that none is longer than 79 bytes (roff
// joins them again); request lines stay whole.
std::string wrapLines(const std::string& page) {
  std::string out;
  size_t start = 0;
  while (start < page.size()) {
    size_t end = page.find('\n', start);
    if (end == std::string::npos) end = page.size();
    std::string line = page.substr(start, end - start);
    start = end + 1;
    while (line.size() > 79 && line[0] != '.') {
      size_t cut = line.rfind(' ', 79);
      if (cut == std::string::npos || cut == 0) cut = line.find(' ', 79);
      if (cut == std::string::npos) break;
      out += line.substr(0, cut) + "\n";
      line = line.substr(cut + 1);
      if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line.insert(0, "\\&");
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 || (std::strcmp(argv[1], "man") != 0 && std::strcmp(argv[1], "completion") != 0)) {
    std::fprintf(stderr, "usage: %s man|completion FILE VERSION\n", argc > 0 ? argv[0] : "gendocs");
    return 2;
  }
  char* text = nullptr;
  size_t size = 0;
  FILE* page = open_memstream(&text, &size);
  if (!page) return 1;
  if (argv[1][0] == 'm')
    writeManPage(page, argv[3]);
  else
    writeCompletion(page, argv[3]);
  std::fclose(page);
  std::string result(text, size);
  std::free(text);
  if (argv[1][0] == 'm') result = wrapLines(result);

  FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    return 1;
  }
  std::fwrite(result.data(), 1, result.size(), out);
  bool written = std::fflush(out) == 0 && !std::ferror(out);
  written = std::fclose(out) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
