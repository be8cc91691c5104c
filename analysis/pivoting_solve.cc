// Partial pivoting, and full pivoting where partial pivoting among the other rows runs out.
#include "analysis/pivoting_solve.h"

#include <cmath>
#include <limits>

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
  const std::size_t entries = index(n + 1, 0);
  a_.assign(entries, Cx(0.0, 0.0));
  original_.resize(entries);
  kept_.assign(static_cast<std::size_t>(n) + 1, false);
}

// Row r less the pivot row times a_[r][c] / a_[pivot][c]: right of c (whole_row: every column
// still left, which the caller has zeroed where not); a_[r][c] becomes 0.
void PivotingSolve::eliminate(int r, int pivot_row, int c, Cx inverse, bool whole_row) {
  const Cx m = -at(r, c) * inverse;
  const int source = n_ + 1;
  for (int j = whole_row ? 1 : c + 1; j <= source; ++j) {
    if (!zero(at(pivot_row, j))) at(r, j) += m * at(pivot_row, j);
  }
  at(r, c) = Cx(0.0, 0.0);
  operations_.push_back({r, pivot_row, m});
}

PointSolution PivotingSolve::solve() {
  const int n = n_;
  const int source = n + 1;
  operations_.clear();
  pivots_.clear();
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= source; ++j) {
      if (!finite(at(i, j))) return PointSolution{};
      original(i, j) = at(i, j);
    }
  }
  // A node with no admittance at all (no entry in its column) is left out with its own row, as
  // the elimination in fixed order passes over it.
  for (int c = 1; c <= n; ++c) {
    bool empty = true;
    for (int r = 1; r <= n && empty; ++r) empty = zero(at(r, c));
    kept_[static_cast<std::size_t>(c)] = !empty;
  }
  const auto kept = [&](int u) { return static_cast<bool>(kept_[static_cast<std::size_t>(u)]); };
  if (!kept(n)) return singular();
  std::vector<bool> used(static_cast<std::size_t>(n) + 1, false);
  for (int c = 1; c < n; ++c) {
    if (!kept(c)) continue;
    int best = 0;
    double best_size = 0.0;
    for (int r = 1; r < n; ++r) {
      if (kept(r) && !used[static_cast<std::size_t>(r)] && size(at(r, c)) > best_size) {
        best = r;
        best_size = size(at(r, c));
      }
    }
    if (best == 0) {
      if (zero(at(n, c))) return singular();
      return solve_fully_pivoted();
    }
    used[static_cast<std::size_t>(best)] = true;
    Cx inverse;
    if (!reciprocal(at(best, c), inverse)) return PointSolution{};
    pivots_.push_back({best, c});
    for (int r = 1; r <= n; ++r) {
      if (!kept(r) || (r < n && used[static_cast<std::size_t>(r)]) || zero(at(r, c))) continue;
      eliminate(r, best, c, inverse, false);
    }
  }
  const Cx p = at(n, n);
  if (zero(p)) return singular();
  PointSolution result;
  if (!reciprocal(p, result.impedance)) return PointSolution{};
  pivots_.push_back({n, n});
  result.voltage = at(n, source) * result.impedance;
  result.ok = finite(result.impedance) && finite(result.voltage);
  return result;
}

PointSolution PivotingSolve::solve_fully_pivoted() {
  const int n = n_;
  a_ = original_;
  operations_.clear();
  pivots_.clear();
  std::vector<bool> row_left(static_cast<std::size_t>(n) + 1, false);
  std::vector<bool> column_left(static_cast<std::size_t>(n) + 1, false);
  int left = 0;
  for (int c = 1; c <= n; ++c) {
    row_left[static_cast<std::size_t>(c)] = column_left[static_cast<std::size_t>(c)] =
        kept_[static_cast<std::size_t>(c)];
    if (kept_[static_cast<std::size_t>(c)]) ++left;
  }
  for (int k = 0; k < left; ++k) {
    int pr = 0;
    int pc = 0;
    double best = 0.0;
    for (int r = 1; r <= n; ++r) {
      if (!row_left[static_cast<std::size_t>(r)]) continue;
      for (int c = 1; c <= n; ++c) {
        if (column_left[static_cast<std::size_t>(c)] && size(at(r, c)) > best) {
          best = size(at(r, c));
          pr = r;
          pc = c;
        }
      }
    }
    if (pr == 0) return singular();
    row_left[static_cast<std::size_t>(pr)] = false;
    column_left[static_cast<std::size_t>(pc)] = false;
    pivots_.push_back({pr, pc});
    Cx inverse;
    if (!reciprocal(at(pr, pc), inverse)) return PointSolution{};
    for (int r = 1; r <= n; ++r) {
      if (!row_left[static_cast<std::size_t>(r)] || zero(at(r, pc))) continue;
      // Columns already pivoted are zero in the pivot row but for its own pivot's.
      eliminate(r, pr, pc, inverse, true);
    }
  }
  std::vector<Cx> x(static_cast<std::size_t>(n) + 1);
  unknowns(x.data());
  PointSolution result;
  result.voltage = x[static_cast<std::size_t>(n)];
  result.impedance = Cx(0.0, 0.0);
  result.ok = finite(result.voltage);
  return result;
}

void PivotingSolve::substitute(const Cx* b, Cx* x) const {
  const int n = n_;
  std::vector<Cx> y(b, b + n + 1);
  for (const RowOperation& op : operations_) {
    const Cx p = y[static_cast<std::size_t>(op.pivot_row)];
    if (!zero(p)) y[static_cast<std::size_t>(op.row)] += op.multiplier * p;
  }
  for (int u = 1; u <= n; ++u) x[u] = Cx(std::numeric_limits<double>::quiet_NaN(), 0.0);
  // Back from the last pivot: each pivot row holds only its own and later pivots' columns.
  for (std::size_t k = pivots_.size(); k-- > 0;) {
    const int r = pivots_[k].row;
    Cx sum = y[static_cast<std::size_t>(r)];
    for (std::size_t later = k + 1; later < pivots_.size(); ++later) {
      const Cx e = a_[index(r, pivots_[later].column)];
      if (!zero(e)) sum -= e * x[pivots_[later].column];
    }
    Cx inverse;
    if (!reciprocal(a_[index(r, pivots_[k].column)], inverse)) return;
    x[pivots_[k].column] = sum * inverse;
  }
}

void PivotingSolve::unknowns(Cx* x) const {
  std::vector<Cx> b(static_cast<std::size_t>(n_) + 1);
  for (int i = 1; i <= n_; ++i) b[static_cast<std::size_t>(i)] = original_[index(i, n_ + 1)];
  substitute(b.data(), x);
}
