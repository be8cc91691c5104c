// Partial pivoting, and full pivoting where partial pivoting among the other rows runs out.
#include "analysis/pivoting_solve.h"

#include <cmath>

namespace {

using Cx = std::complex<double>;

bool finite(Cx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

bool zero(Cx v) { return v.real() == 0.0 && v.imag() == 0.0; }

// A measure of size that cannot overflow where the entry itself is finite.
double size(Cx v) { return std::fabs(v.real()) + std::fabs(v.imag()); }

// 1/P as the fixed-order elimination forms it, or false where |P|^2 is 0 or not finite.
bool reciprocal(Cx p, Cx& r) {
  const double norm = p.real() * p.real() + p.imag() * p.imag();
  if (!(norm > 0.0) || !std::isfinite(norm)) return false;
  r = Cx(p.real() / norm, -p.imag() / norm);
  return true;
}

PointSolution singular() {
  PointSolution r;
  r.singular = true;
  return r;
}

}  // namespace

void PivotingSolve::clear(int n) {
  n_ = n;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n + 1; ++j) a_[i][j] = Cx(0.0, 0.0);
  }
}

PointSolution PivotingSolve::solve() {
  const int n = n_;
  const int source = n + 1;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= source; ++j) {
      if (!finite(a_[i][j])) return PointSolution{};
      original_[i][j] = a_[i][j];
    }
  }
  // A node with no admittance at all (no entry in its column) is left out with its own row, as
  // the elimination in fixed order passes over it.
  for (int c = 1; c <= n; ++c) {
    bool empty = true;
    for (int r = 1; r <= n && empty; ++r) empty = zero(a_[r][c]);
    kept_[c] = !empty;
  }
  if (!kept_[n]) return singular();
  std::array<bool, N + 1> used{};
  for (int c = 1; c < n; ++c) {
    if (!kept_[c]) continue;
    int best = 0;
    double best_size = 0.0;
    for (int r = 1; r < n; ++r) {
      if (kept_[r] && !used[r] && size(a_[r][c]) > best_size) {
        best = r;
        best_size = size(a_[r][c]);
      }
    }
    if (best == 0) {
      if (zero(a_[n][c])) return singular();
      return solve_fully_pivoted();
    }
    used[best] = true;
    Cx inverse;
    if (!reciprocal(a_[best][c], inverse)) return PointSolution{};
    const auto& pivot_row = a_[best];
    for (int r = 1; r <= n; ++r) {
      if (!kept_[r] || (r < n && used[r]) || zero(a_[r][c])) continue;
      const Cx m = -a_[r][c] * inverse;
      for (int j = c + 1; j <= source; ++j) {
        if (!zero(pivot_row[j])) a_[r][j] += m * pivot_row[j];
      }
      a_[r][c] = Cx(0.0, 0.0);
    }
  }
  const Cx p = a_[n][n];
  if (zero(p)) return singular();
  PointSolution result;
  if (!reciprocal(p, result.impedance)) return PointSolution{};
  result.voltage = a_[n][source] * result.impedance;
  result.ok = finite(result.impedance) && finite(result.voltage);
  return result;
}

PointSolution PivotingSolve::solve_fully_pivoted() {
  const int n = n_;
  const int source = n + 1;
  Matrix& a = a_;
  a = original_;
  std::array<bool, N + 1> row_left{};
  std::array<bool, N + 1> column_left{};
  int left = 0;
  for (int c = 1; c <= n; ++c) {
    row_left[c] = column_left[c] = kept_[c];
    if (kept_[c]) ++left;
  }
  std::array<int, N + 1> pivot_row{};
  std::array<int, N + 1> pivot_column{};
  for (int k = 0; k < left; ++k) {
    int pr = 0;
    int pc = 0;
    double best = 0.0;
    for (int r = 1; r <= n; ++r) {
      if (!row_left[r]) continue;
      for (int c = 1; c <= n; ++c) {
        if (column_left[c] && size(a[r][c]) > best) {
          best = size(a[r][c]);
          pr = r;
          pc = c;
        }
      }
    }
    if (pr == 0) return singular();
    row_left[pr] = false;
    column_left[pc] = false;
    pivot_row[k] = pr;
    pivot_column[k] = pc;
    Cx inverse;
    if (!reciprocal(a[pr][pc], inverse)) return PointSolution{};
    for (int r = 1; r <= n; ++r) {
      if (!row_left[r] || zero(a[r][pc])) continue;
      const Cx m = -a[r][pc] * inverse;
      for (int j = 1; j <= source; ++j) {
        if ((j == source || column_left[j]) && !zero(a[pr][j])) a[r][j] += m * a[pr][j];
      }
      a[r][pc] = Cx(0.0, 0.0);
    }
  }
  // Back from the last pivot: each pivot row holds only its own and later pivots' columns.
  std::array<Cx, N + 1> x{};
  for (int k = left - 1; k >= 0; --k) {
    const int r = pivot_row[k];
    Cx sum = a[r][source];
    for (int later = k + 1; later < left; ++later) sum -= a[r][pivot_column[later]] * x[pivot_column[later]];
    Cx inverse;
    if (!reciprocal(a[r][pivot_column[k]], inverse)) return PointSolution{};
    x[pivot_column[k]] = sum * inverse;
  }
  PointSolution result;
  result.voltage = x[n];
  result.impedance = Cx(0.0, 0.0);
  result.ok = finite(result.voltage);
  return result;
}
