// cirqtool import NETLIST.cir [-o NAME.CQI]: a SPICE netlist written as a CIRQ circuit file.
#ifndef CIRQ_TOOL_IMPORT_IMPORT_COMMAND_H
#define CIRQ_TOOL_IMPORT_IMPORT_COMMAND_H

#include <iosfwd>
#include <string>

#include "tool/command_line.h"

// The netlist and -o as read from the command line. Writes the node numbers on out, notes and
// warnings on err. Exit status 0 when the file is written, 1 when the netlist is refused
// (nothing is written then).
int import_command(const ParsedArguments& arguments, std::ostream& out, std::ostream& err);

// The default output: the netlist's stem upper-cased, characters a CIRQ file name cannot hold
// made '_', cut to 8 characters, with ".CQI", beside the netlist.
std::string default_import_name(const std::string& netlist);

// The arguments after the command word, and the rest of the help.
extern const char* const IMPORT_USAGE;
extern const char* const IMPORT_HELP;

#endif  // CIRQ_TOOL_IMPORT_IMPORT_COMMAND_H
