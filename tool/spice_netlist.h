// cirqtool spice: a circuit as an ngspice netlist for a small-signal AC analysis.
#ifndef CIRQ_TOOL_SPICE_NETLIST_H
#define CIRQ_TOOL_SPICE_NETLIST_H

#include <string>
#include <vector>

#include "circuit/circuit_record.h"
#include "circuit/working_data.h"

struct SpiceOptions {
  std::string sweep = "dec 20 10 1meg";  // the .ac card after ".ac "
  int node = 0;                          // node whose voltage is printed; 0: the node of solution
  std::string source;                    // the file's name, for the heading
};

struct SpiceNetlist {
  std::string text;                   // lines ended by LF, from the title line to .end
  std::vector<std::string> warnings;  // one line each, for standard error
};

// The circuit as the check pass left it (s.circuit with its working values): one element, or a
// few around internal nodes named bJ_K after their branch J, per branch that takes part in the
// solution, CIRQ's node numbers kept and node 0 as ground. R, C, L, the R-L and R-C pairs, the
// current and voltage sources, the controlled sources (a zero-volt source senses a controlling
// current, a voltage source its own), the
// transformer (coupled inductors, dots on its first and third node), the transistor and the
// op-amp (its pole an R-C on an internal node) are written exactly. The constant-Q inductor and
// capacitor and the transmission line, whose elements follow frequency in a way no fixed element
// can, are written with resistors and capacitors whose values are expressions of ngspice's
// AC frequency, hertz: exact at every frequency of ngspice's AC analysis; each gets a comment
// and a warning. Branches that take no part (open ones above all) are comments.
SpiceNetlist spice_netlist(const CircuitRecord& c, const WorkingData& w, const SpiceOptions& options);

#endif  // CIRQ_TOOL_SPICE_NETLIST_H
