// The nodal equations at one frequency solved with row exchanges, for the frequencies where the
// elimination in its fixed order meets a pivot that is zero or too small beside the entries
// below it.
//
// The unknowns are in their places of the elimination, the node of solution last. Pivots are
// chosen by partial pivoting among the rows other than the last, so that the last row still ends
// with the admittance seen at the node of solution as its pivot (the impedance is 1/P) and gives
// the node's voltage. Where those other rows alone are singular while the whole matrix is not,
// the voltage comes from a fully pivoted solve and the impedance seen at the node is 0 (the node
// is held by the rest of the circuit). A node with no admittance of its own at all, no entry in
// its column, is left out with its own row, as the elimination in fixed order passes over it.
#ifndef CIRQ_ANALYSIS_PIVOTING_SOLVE_H
#define CIRQ_ANALYSIS_PIVOTING_SOLVE_H

#include <array>
#include <complex>

#include "analysis/elimination_pattern.h"
#include "analysis/point_solution.h"

class PivotingSolve {
 public:
  using Cx = std::complex<double>;

  // Clears an n-unknown system: rows 1..n, columns 1..n and the source column n + 1.
  void clear(int n);
  Cx& at(int row, int column) { return a_[row][column]; }
  // Solves the system for the last unknown. Every entry must have been set since clear.
  PointSolution solve();

 private:
  static constexpr int N = EliminationPattern::MAX_UNKNOWNS;
  using Matrix = std::array<std::array<Cx, N + 2>, N + 1>;  // [row][column]
  PointSolution solve_fully_pivoted();

  int n_ = 0;
  Matrix a_{};
  Matrix original_{};
  std::array<bool, N + 1> kept_{};  // unknowns with an entry in their column
};

#endif  // CIRQ_ANALYSIS_PIVOTING_SOLVE_H
