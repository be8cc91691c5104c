// What the nodal solve gives at one frequency: the voltage of the node of solution and the
// impedance seen there, in 64-bit reals.
#ifndef CIRQ_ANALYSIS_POINT_SOLUTION_H
#define CIRQ_ANALYSIS_POINT_SOLUTION_H

#include <complex>

struct PointSolution {
  bool ok = false;  // false: the analysis error
  // With ok false: the equations are singular here, the circuit has no unique solution (rather
  // than a value that is not finite).
  bool singular = false;
  std::complex<double> voltage;
  std::complex<double> impedance;  // 1/P, the impedance seen at the node of solution
};

#endif  // CIRQ_ANALYSIS_POINT_SOLUTION_H
