// cirqtool: CIRQ's circuit and solution files turned into an SVG Bode plot, CSV and an ngspice
// netlist, and checked.
#ifndef CIRQ_TOOL_CIRQTOOL_H
#define CIRQ_TOOL_CIRQTOOL_H

#include <iosfwd>
#include <string>
#include <vector>

#include "tool/command_line.h"  // the exit statuses


// Runs one command line (the arguments after the program name). Results written to standard
// output go to out, messages and warnings to err; when out cannot take them the command fails
// (exit status 1) with a message on err. Every message reaches err with its control characters
// escaped, as does every verdict of check on out.
int run_cirqtool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

#endif  // CIRQ_TOOL_CIRQTOOL_H
