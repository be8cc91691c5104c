// cirqtool ac's --sweep (and a netlist's .ac card): the frequencies, as SPICE spaces them.
#ifndef CIRQ_TOOL_AC_AC_SWEEP_H
#define CIRQ_TOOL_AC_AC_SWEEP_H

#include <string>
#include <vector>

constexpr std::size_t MAX_AC_POINTS = 100000;

// "dec N F1 F2" (N points a decade from F1 while not beyond F2), "oct N F1 F2", "lin N F1 F2"
// (N points, both ends included) or "list F1,F2,..."; numbers as SPICE reads them. An empty
// text on success, else what is wrong.
std::string parse_ac_sweep(const std::string& text, std::vector<double>& f);

#endif  // CIRQ_TOOL_AC_AC_SWEEP_H
