// One cirqtool command as the program's command table holds it: its name and options, its help
// and the function that carries it out.
#ifndef CIRQ_TOOL_TOOL_COMMAND_H
#define CIRQ_TOOL_TOOL_COMMAND_H

#include <iosfwd>

#include "tool/command_line.h"

// Carries out a command whose arguments were read: results on out, messages on err. Returns
// the exit status (0 done, 1 a failed job); throws UsageError for a value it refuses.
using CommandHandler = int (*)(const ParsedArguments& arguments, std::ostream& out,
                               std::ostream& err);

struct ToolCommand {
  CommandForm form;     // the name, the options and how many files
  const char* usage;    // the arguments after the name, as the help shows them
  const char* summary;  // a few words for the program's list of commands
  const char* help;     // the lines that follow "Usage: cirqtool NAME USAGE"
  CommandHandler handler;
};

#endif  // CIRQ_TOOL_TOOL_COMMAND_H
