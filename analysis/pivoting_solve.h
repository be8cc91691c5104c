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
//
// The solve keeps what it did (the row operations and the pivots), so that every unknown, and
// the unknowns for other right-hand sides, follow by substitution. The matrix is sized and
// cleared for the unknowns at hand, only when a frequency needs it.
#ifndef CIRQ_ANALYSIS_PIVOTING_SOLVE_H
#define CIRQ_ANALYSIS_PIVOTING_SOLVE_H

#include <complex>
#include <vector>

#include "analysis/point_solution.h"

class PivotingSolve {
 public:
  using Cx = std::complex<double>;

  // Clears an n-unknown system: rows 1..n, columns 1..n and the source column n + 1.
  void clear(int n);
  Cx& at(int row, int column) { return a_[index(row, column)]; }
  // Solves the system for the last unknown. Every entry must have been set since clear.
  PointSolution solve();
  // After a solve that gave ok: x[1..n] for the right-hand side b[1..n] (rows), by the same
  // operations; an unknown the equations leave open (a node left out) is NaN.
  void substitute(const Cx* b, Cx* x) const;
  // Every unknown of the system solved, into x[1..n].
  void unknowns(Cx* x) const;

 private:
  struct RowOperation {  // row += multiplier * pivot row
    int row, pivot_row;
    Cx multiplier;
  };
  struct Pivot {
    int row, column;
  };
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(n_ + 2) +
           static_cast<std::size_t>(column);
  }
  Cx& original(int row, int column) { return original_[index(row, column)]; }
  void eliminate(int r, int pivot_row, int c, Cx inverse, bool whole_row);
  PointSolution solve_fully_pivoted();

  int n_ = 0;
  std::vector<Cx> a_;         // [row][column], rows and columns 0..n + 1
  std::vector<Cx> original_;  // as set, for the fully pivoted solve and the unknowns
  std::vector<bool> kept_;    // unknowns with an entry in their column
  std::vector<RowOperation> operations_;
  std::vector<Pivot> pivots_;  // in elimination order; substitution runs back from the last
};

#endif  // CIRQ_ANALYSIS_PIVOTING_SOLVE_H
