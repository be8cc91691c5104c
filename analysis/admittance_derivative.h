// The derivatives of the branch formulas with respect to the frequency in Hz, one frequency at a
// time: what the exact derivative of a solution takes from each branch (dY/df).
#ifndef CIRQ_ANALYSIS_ADMITTANCE_DERIVATIVE_H
#define CIRQ_ANALYSIS_ADMITTANCE_DERIVATIVE_H

#include <complex>

#include "analysis/nodal_equations.h"
#include "circuit/circuit_record.h"
#include "circuit/working_data.h"

// d/df of an item's value at f (Hz); 0 at 0 Hz for the branches that are constant there (an
// inductor's short) and for a DC source; a line member from its line's working values.
std::complex<double> item_derivative(const nodal_lanes::Item& item, double f,
                                     const CircuitRecord& c, const WorkingData& w);

// How an item's value changes with a part's value p on which its working values depend as
// v1 ~ p^e1 and v2 ~ p^e2 (each e -1, 0 or 1): p dy/dp / y, at f (Hz). 0 where the value is 0 or
// held fixed (an inductor's short at 0 Hz). Not for a line member.
std::complex<double> item_relative_change(const nodal_lanes::Item& item, double f, int e1, int e2);

// The exponents (e1, e2) of item_relative_change for the value of branch b that a study varies
// (second: a pair's second value, its L or C); false for a line's member, which depends on its
// values otherwise.
bool part_exponents(const Branch& b, bool second, int& e1, int& e2);

#endif  // CIRQ_ANALYSIS_ADMITTANCE_DERIVATIVE_H
