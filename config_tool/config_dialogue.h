// CIRQCFG: the installation dialogue that writes CIRQ.CFG.
#ifndef CIRQ_CONFIG_TOOL_CONFIG_DIALOGUE_H
#define CIRQ_CONFIG_TOOL_CONFIG_DIALOGUE_H

#include <iosfwd>

class Console;
class Platform;

// Runs the whole dialogue on the given console; returns the exit status (always 0).
int run_cirqcfg(Console& con, Platform& sys);
int run_cirqcfg(std::istream& in, std::ostream& out, Platform& sys, bool echo_input);

#endif  // CIRQ_CONFIG_TOOL_CONFIG_DIALOGUE_H
