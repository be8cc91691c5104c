// A straightforward solve of the nodal equations at one frequency, kept beside the solver for
// the tests and the benchmark to hold it to: the whole matrix cleared, every contribution
// stamped, every row below each pivot looked at and every pivot row copied whole, the nodes
// eliminated in their natural order without a pivot search (the node of solution last), as the
// solver did before it chose its own order.
#ifndef CIRQ_TESTS_SUPPORT_REFERENCE_SOLVE_H
#define CIRQ_TESTS_SUPPORT_REFERENCE_SOLVE_H

#include <array>
#include <complex>

#include "analysis/nodal_equations.h"
#include "session/session_record.h"

class ReferenceSolve {
 public:
  // The voltage of the node of solution and the impedance seen there at frequency f (Hz), by
  // the same skip rules and failure rules as the solver's lane kernel.
  PointSolution solve(const SessionRecord& s, double f);

  // The equations at frequency f, before any elimination; false where a contribution or an
  // entry is not finite (or a node lies outside the matrix).
  bool assemble(const SessionRecord& s, double f, int n);
  std::complex<double> entry(int row, int column) const { return {re_[column][row], im_[column][row]}; }

 private:
  bool eliminate(int n);

  // [column][row], rows 1..N, columns 1..N+1.
  std::array<std::array<double, MAX_NODES + 1>, MAX_NODES + 2> re_{};
  std::array<std::array<double, MAX_NODES + 1>, MAX_NODES + 2> im_{};
};

#endif  // CIRQ_TESTS_SUPPORT_REFERENCE_SOLVE_H
