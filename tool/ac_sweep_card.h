// The .ac card of cirqtool spice's --sweep, checked before a netlist is written.
#ifndef CIRQ_TOOL_AC_SWEEP_CARD_H
#define CIRQ_TOOL_AC_SWEEP_CARD_H

#include <string_view>

// True for "dec|oct|lin N START STOP": a point count and two frequencies, in SPICE's own
// number form (1meg, 10k, 2.5e3), that ngspice runs: STOP not below START, and START above 0
// for dec and oct.
bool valid_ac_sweep(std::string_view sweep);

#endif  // CIRQ_TOOL_AC_SWEEP_CARD_H
