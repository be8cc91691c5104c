// Gauss-Jordan with complete pivoting in long double, on the equations as the reference solve
// assembles them.
#include "tests/support/pivoted_reference.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/reference_solve.h"

namespace {

using Lx = std::complex<long double>;

// Turns the assembled matrix, its source column and an identity block into a solution, an inverse
// and a condition number in one reduction. Unknowns whose column is empty are dropped first, then
// each step brings the largest remaining entry to the diagonal, and a last pass picks out the
// answer for the highest node. Where the reduction cannot go on, the result comes back with
// solvable still false. within_bound takes a condition and a scale, such as those found here, to
// judge a value solved in double.
long double size(Lx v) { return std::fabs(v.real()) + std::fabs(v.imag()); }

}  // namespace

PivotedReference pivoted_reference(const SessionRecord& s, double f) {
  PivotedReference result;
  const int n = s.circuit.max_node;
  auto assembled = std::make_unique<ReferenceSolve>();
  if (n < 1 || !assembled->assemble(s, f, n)) return result;
  std::vector<int> kept;  // unknowns with an entry in their column
  for (int c = 1; c <= n; ++c) {
    bool any = false;
    for (int r = 1; r <= n && !any; ++r) any = assembled->entry(r, c) != 0.0;
    if (any) kept.push_back(c);
  }
  // The answer is read at node n, so its column must have survived; kept rises, so n can only be
  // its last element, at index m - 1.
  if (kept.empty() || kept.back() != n) return result;
  const int m = static_cast<int>(kept.size());
  const int rhs = m;  // columns: A (0..m-1), the source, the identity (m+1..2m)
  // With m = 3 the row is 7 wide: A in columns 0 to 2, the source in 3, the identity in 4 to 6.
  std::vector<std::vector<Lx>> a(m, std::vector<Lx>(2 * m + 1));
  long double norm = 0;
  for (int i = 0; i < m; ++i) {
    long double row_sum = 0;
    for (int j = 0; j < m; ++j) {
      const std::complex<double> e = assembled->entry(kept[i], kept[j]);
      a[i][j] = Lx(e.real(), e.imag());
      row_sum += std::abs(a[i][j]);
    }
    norm = std::max(norm, row_sum);
    const std::complex<double> b = assembled->entry(kept[i], n + 1);
    a[i][rhs] = Lx(b.real(), b.imag());
    a[i][m + 1 + i] = 1;
  }
  std::vector<int> unknown(m);  // the unknown of each column of A, as the columns are exchanged
  for (int j = 0; j < m; ++j) unknown[j] = j;
  for (int k = 0; k < m; ++k) {
    int pr = k;
    int pc = k;
    for (int i = k; i < m; ++i) {
      for (int j = k; j < m; ++j) {
        if (size(a[i][j]) > size(a[pr][pc])) {
          pr = i;
          pc = j;
        }
      }
    }
    if (size(a[pr][pc]) == 0) return result;
    std::swap(a[k], a[pr]);
    // A row exchange carries the source and identity along and needs no record, but a column
    // exchange renames unknowns, so unknown[] must follow it.
    for (int i = 0; i < m; ++i) std::swap(a[i][k], a[i][pc]);
    std::swap(unknown[k], unknown[pc]);
    const Lx inverse = Lx(1) / a[k][k];
    for (int j = 0; j <= 2 * m; ++j) a[k][j] *= inverse;
    for (int i = 0; i < m; ++i) {
      if (i == k || a[i][k] == Lx(0)) continue;
      // Copied by value, because the loop below changes a[i][k] itself at j = k.
      const Lx factor = a[i][k];
      for (int j = 0; j <= 2 * m; ++j) a[i][j] -= factor * a[k][j];
    }
  }
  // Row k now gives unknown[k]: its value, and its row of the inverse.
  long double inverse_norm = 0;
  for (int k = 0; k < m; ++k) {
    long double row_sum = 0;
    // The rows of the inverse stand in exchanged order here, which leaves the largest row sum
    // unchanged.
    for (int j = 0; j < m; ++j) row_sum += std::abs(a[k][m + 1 + j]);
    inverse_norm = std::max(inverse_norm, row_sum);
    result.voltage_scale = std::max(result.voltage_scale, std::abs(a[k][rhs]));
    result.impedance_scale = std::max(result.impedance_scale, std::abs(a[k][m + 1 + (m - 1)]));
    if (unknown[k] == m - 1) {
      result.voltage = a[k][rhs];
      result.impedance = a[k][m + 1 + (m - 1)];
    }
  }
  result.condition = norm * inverse_norm;
  result.solvable = std::isfinite(result.condition);
  return result;
}

bool within_bound(std::complex<double> x, std::complex<long double> reference, long double condition,
                  long double scale) {
  const Lx got(x.real(), x.imag());
  // With condition 1000 and scale 2 the bound is 128000 x 2^-53, about 1.4e-11. A NaN in x makes
  // the comparison false.
  return std::abs(got - reference) <= 64 * condition * 0x1p-53L * scale;
}
