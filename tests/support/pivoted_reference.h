// The nodal equations at one frequency solved in long double with complete pivoting: the
// yardstick for the solver where the elimination without a pivot search cannot be one, and the
// measure of how ill-conditioned the equations are.
#ifndef CIRQ_TESTS_SUPPORT_PIVOTED_REFERENCE_H
#define CIRQ_TESTS_SUPPORT_PIVOTED_REFERENCE_H

#include <complex>

#include "session/session_record.h"

struct PivotedReference {
  // Every value finite and the equations not singular (a node with no entry in its column at
  // all is left out with its own row, as the solver passes over it).
  bool solvable = false;
  std::complex<long double> voltage;
  std::complex<long double> impedance;
  long double condition = 0;  // of the equations solved, in the maximum-row-sum norm
  // The largest unknown of the solution, and of the column of the inverse that gives the
  // impedance: what a 64-bit solve's error is measured against.
  long double voltage_scale = 0;
  long double impedance_scale = 0;
};

PivotedReference pivoted_reference(const SessionRecord& s, double f);

// Whether a 64-bit solve's value x lies within the error bound that the pivoted solve gives for
// it: a few times condition x 2^-53 of the scale of the whole solution.
bool within_bound(std::complex<double> x, std::complex<long double> reference, long double condition,
                  long double scale);

#endif  // CIRQ_TESTS_SUPPORT_PIVOTED_REFERENCE_H
