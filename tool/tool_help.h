// The help texts of cirqtool and its commands, and its version.
#ifndef CIRQ_TOOL_TOOL_HELP_H
#define CIRQ_TOOL_TOOL_HELP_H

#include <span>
#include <string>

#include "tool/tool_command.h"

// The help of the whole program: its commands as the table lists them, the common options and
// the exit statuses; every line ended by LF.
std::string program_help(std::span<const ToolCommand> commands);
// "Usage: cirqtool NAME USAGE" and the command's own help.
std::string command_help(const ToolCommand& command);
// "cirqtool 1.0.0" and a line end.
std::string version_text();

// The help of the commands on CIRQ's files.
extern const char* const PLOT_HELP;
extern const char* const CSV_HELP;
extern const char* const SPICE_HELP;
extern const char* const CHECK_HELP;

#endif  // CIRQ_TOOL_TOOL_HELP_H
