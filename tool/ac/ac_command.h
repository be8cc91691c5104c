// cirqtool ac INPUT [--sweep SPEC] [--probe P]... [--measure M]... [--ref DB] [-o OUT]: every
// node, ratio, current and impedance of a circuit or netlist from one solve per frequency, and
// measurements found by re-solving.
#ifndef CIRQ_TOOL_AC_AC_COMMAND_H
#define CIRQ_TOOL_AC_AC_COMMAND_H

#include <iosfwd>
#include <string>
#include <vector>

// The arguments after the command word; status 0, 1 (the input refused, an output not
// written) or 2 (a usage error, one line on err).
int ac_command(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char* const AC_HELP;

#endif  // CIRQ_TOOL_AC_AC_COMMAND_H
