#pragma once
// The command-line switches: one table whose rows say how a switch is
// written, what -help says of it and what it does. The driver dispatches
// from it and the listings (and the generated documentation) print it, so
// adding a switch means adding a row. The table and its lookups live in
// help.cpp, beside the listings.

#include "config/option_ids.h"

namespace vemo::engine {

enum SwitchCategory : int {
  SWITCH_FILE_MANIP = 0,
  SWITCH_PROCESS_DIRECTIVES = 1,
  SWITCH_CHAR_ENCODING = 2,
  SWITCH_MISC = 3,
};

struct SwitchCategoryDef {
  SwitchCategory id;
  const char* key;    // the class in -xml-help
  const char* title;  // the heading in -help
};

inline constexpr SwitchCategoryDef switchCategories[] = {
    {SWITCH_FILE_MANIP, "file-manip", "File manipulation"},
    {SWITCH_PROCESS_DIRECTIVES, "process-directives", "Processing directives"},
    {SWITCH_CHAR_ENCODING, "char-encoding", "Character encodings"},
    {SWITCH_MISC, "misc", "Miscellaneous"},
};

// What a switch does when the driver meets it.
enum SwitchAction : int {
  ACTION_SET_OPTION,         // sets `option` to `value`
  ACTION_OPTION_TEXT,        // parses `option` from the following argument
  ACTION_OPTION_NUMBER,      // sets `option` to the following argument read as "%u" reads it
  ACTION_CHAR_ENCODING,      // sets char-encoding (and its input/output pair) to `value`
  ACTION_ENCODING_SWITCHES,  // stands for one ACTION_CHAR_ENCODING switch per encoding
  ACTION_INDENT,             // indent auto, and indent-spaces back to its default if 0
  ACTION_CONFIG_FILE,        // loads the configuration file the following argument names
  ACTION_ERROR_FILE,         // sends the messages to the file the following argument names
  // These print their listing and end the run.
  ACTION_HELP,
  ACTION_XML_HELP,
  ACTION_HELP_CONFIG,
  ACTION_XML_CONFIG,
  ACTION_SHOW_CONFIG,
  ACTION_VERSION,
};

// One switch. The names are as -help lists them ("-wrap <column>"); a word
// after the name means that the switch takes the following argument. The
// command line takes each name without its dash in any letter case, except
// the one-letter names of switches that take no argument and go on with the
// run: those are letters, which combine ("-imu") and keep their case.
struct CmdlineSwitch {
  const char* name1;
  const char* description;
  const char* eqconfig;  // the configuration setting it equals; null: none
  SwitchCategory category;
  const char* name2;
  const char* name3;
  SwitchAction action;
  OptionId option;
  int value;
  const char* unlisted[2];  // more words it is taken for, which -help does not list
};

// The switches as listed, the encoding switches in their place: the table
// with each ACTION_ENCODING_SWITCHES row replaced by its switches.
struct SwitchList {
  const CmdlineSwitch* rows;
  int count;
};
SwitchList listedSwitches();

// The switch that the word (an argument without its dash) names, or null.
const CmdlineSwitch* findSwitchWord(const char* word);
// The switch a letter of a letter group stands for, or null.
const CmdlineSwitch* findSwitchLetter(char letter);
}  // namespace vemo::engine
