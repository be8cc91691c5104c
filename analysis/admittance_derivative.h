// The derivatives of the branch formulas with respect to the frequency in Hz, one frequency at a
// time: what the exact derivative of a solution takes from each branch (dY/df).
#ifndef CIRQ_ANALYSIS_ADMITTANCE_DERIVATIVE_H
#define CIRQ_ANALYSIS_ADMITTANCE_DERIVATIVE_H

#include <complex>

#include "analysis/nodal_equations.h"
#include "circuit/working_data.h"
#include "circuit/circuit_record.h"

// d/df of an item's value at f (Hz); 0 at 0 Hz for the branches that are constant there (an
// inductor's short) and for a DC source; a line member from its line's working values.
std::complex<double> item_derivative(const nodal_lanes::Item& item, double f,
                                     const CircuitRecord& c, const WorkingData& w);

#endif  // CIRQ_ANALYSIS_ADMITTANCE_DERIVATIVE_H
