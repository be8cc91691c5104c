// A probe's values along the sweep in the quantities written: level, unwrapped phase, group
// delay, for the CSV, the JSON and the measures.
#ifndef CIRQ_TOOL_AC_AC_RESPONSE_H
#define CIRQ_TOOL_AC_AC_RESPONSE_H

#include <complex>
#include <vector>

#include "tool/ac/ac_engine.h"

// 20 log10 |v|.
double level_db(std::complex<double> v);
// -d(phase)/dw from the value and its derivative.
double group_delay(const ProbeValue& v);
// Phases in degrees, whole turns added so that no step from the last value exceeds half a turn.
std::vector<double> unwrapped_phases(const ProbeValue* values, std::size_t count);
// The phase of v in degrees, the whole turns taken that bring it nearest to near.
double phase_near(std::complex<double> v, double near);

#endif  // CIRQ_TOOL_AC_AC_RESPONSE_H
