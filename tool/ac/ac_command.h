// cirqtool ac INPUT [--sweep SWEEP] [--probe P]... [--measure M]... [--ref DB] [-o OUT]: every
// node, ratio, current and impedance of a circuit or netlist from one solve per frequency, and
// measurements found by re-solving.
#ifndef CIRQ_TOOL_AC_AC_COMMAND_H
#define CIRQ_TOOL_AC_AC_COMMAND_H

#include <iosfwd>
#include <vector>

#include "tool/command_line.h"

// The arguments read by cirqtool's parser; status 0 or 1 (the input refused, an output not
// written); throws UsageError for a value it refuses (a probe of a name that does not exist).
int ac_command(const ParsedArguments& arguments, std::ostream& out, std::ostream& err);
// Its options: the sweep, probes, measures and outputs, and those of the design studies.
std::vector<OptionForm> ac_option_forms();

extern const char* const AC_USAGE;
extern const char* const AC_HELP;

#endif  // CIRQ_TOOL_AC_AC_COMMAND_H
