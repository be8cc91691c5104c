// A straightforward solve of the nodal equations at one frequency, kept beside the solver for
// the tests and the benchmark to hold it to: the whole matrix cleared, every contribution
// stamped, every row below each pivot looked at and every pivot row copied whole.
#ifndef CIRQ_TESTS_SUPPORT_REFERENCE_SOLVE_H
#define CIRQ_TESTS_SUPPORT_REFERENCE_SOLVE_H

#include <array>

#include "analysis/nodal_equations.h"
#include "session/session_record.h"

class ReferenceSolve {
 public:
  // The voltage of the node of solution and the impedance seen there at frequency f (Hz), by
  // the same elimination order, skip rules and failure rules as the solver.
  PointSolution solve(const SessionRecord& s, double f);

 private:
  bool assemble(const SessionRecord& s, double f, int n);
  bool eliminate(int n);

  // [column][row], rows 1..N, columns 1..N+1.
  std::array<std::array<double, MAX_NODES + 1>, MAX_NODES + 2> re_{};
  std::array<std::array<double, MAX_NODES + 1>, MAX_NODES + 2> im_{};
};

#endif  // CIRQ_TESTS_SUPPORT_REFERENCE_SOLVE_H
