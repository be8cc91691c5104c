// The straightforward solve: dense clearing, dense checks, dense scans.
#include "tests/support/reference_solve.h"

#include <cmath>
#include <complex>

#include "analysis/branch_admittance.h"

namespace {

using Cx = std::complex<double>;

// Stamps each branch's contribution into a complex matrix with the sources in column n + 1,
// eliminates below the diagonal, and reads the answer from the last row, so no back substitution
// is needed. solve runs assemble and then eliminate, which both work in place on re_ and im_;
// entry therefore shows the assembled equations only until eliminate runs. Node 0 is ground and
// has no row or column. A failure in either step makes solve return its result as constructed.
bool finite(Cx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

bool node_in_range(int node, int n) { return node >= 0 && node <= n; }

}  // namespace

bool ReferenceSolve::assemble(const SessionRecord& s, double f, int n) {
  const CircuitRecord& c = s.circuit;
  const WorkingData& w = s.working;
  for (int col = 1; col <= n + 1; ++col) {
    for (int row = 1; row <= n; ++row) {
      re_[col][row] = 0.0;
      im_[col][row] = 0.0;
    }
  }
  const auto add = [&](int row, int col, Cx v) {
    // Ground's equation is left out, so a branch from node 1 to ground leaves only its entry at
    // (1, 1).
    if (row == 0 || col == 0) return;
    re_[col][row] += v.real();
    im_[col][row] += v.imag();
  };
  FrequencyStep step(c, w, f);
  for (int i = 1; i <= c.branch_count; ++i) {
    const Contribution k = step.contribution(i);
    if (k.kind == ContributionKind::None) continue;
    if (!finite(k.value)) return false;
    // These are the renumbered nodes from prepare_for_solve, which must have run first; they put
    // the node of solution at n.
    const int a = w.plus[i];
    const int b = w.minus[i];
    if (!node_in_range(a, n) || !node_in_range(b, n)) return false;
    const Cx v = k.value;
    switch (k.kind) {
      case ContributionKind::Admittance:
        // A value of 0.5 between nodes 1 and 2 adds 0.5 at (1, 1) and (2, 2) and -0.5 at (1, 2)
        // and (2, 1).
        add(a, a, v);
        add(b, b, v);
        add(a, b, -v);
        add(b, a, -v);
        break;
      case ContributionKind::Current:
        add(a, n + 1, v);
        add(b, n + 1, -v);
        break;
      case ContributionKind::Controlled: {
        const int cp = w.plus[k.controller];
        const int cm = w.minus[k.controller];
        if (!node_in_range(cp, n) || !node_in_range(cm, n)) return false;
        // The source feeds v times the controller's voltage into a and out of b; moved to the
        // matrix side, its signs turn round compared with a plain current.
        add(a, cp, -v);
        add(a, cm, v);
        add(b, cp, v);
        add(b, cm, -v);
        break;
      }
      case ContributionKind::VoltageSource:
      case ContributionKind::ControlledVoltage:
        return false;  // the nodes alone: circuits with voltage sources are held to hand values
      case ContributionKind::None:
        break;
    }
  }
  for (int col = 1; col <= n + 1; ++col) {
    for (int row = 1; row <= n; ++row) {
      // Finite contributions can still overflow when summed, so the entries are checked again.
      if (!finite({re_[col][row], im_[col][row]})) return false;
    }
  }
  return true;
}

bool ReferenceSolve::eliminate(int n) {
  std::array<double, MAX_NODES + 2> row_re{};
  std::array<double, MAX_NODES + 2> row_im{};
  std::array<bool, MAX_NODES + 2> nonzero{};
  const auto zero = [&](int row, int col) { return re_[col][row] == 0.0 && im_[col][row] == 0.0; };
  for (int p = 1; p <= n; ++p) {
    // A zero pivot with nothing below it is passed over; with an entry below, only a row exchange
    // could go on, so the solve fails.
    if (zero(p, p)) {
      for (int i = p + 1; i <= n; ++i) {
        if (!zero(i, p)) return false;
      }
      continue;
    }
    const double pr = re_[p][p];
    const double pi = im_[p][p];
    const double norm = pr * pr + pi * pi;
    const Cx reciprocal(pr / norm, -pi / norm);
    // A pivot that is not zero can still have a norm of zero: 1e-170 squared is below the smallest
    // double. The negated comparison catches NaN too.
    if (!(norm > 0.0) || !std::isfinite(norm) || !finite(reciprocal)) return false;
    for (int j = p + 1; j <= n + 1; ++j) {
      row_re[j] = re_[j][p];
      row_im[j] = im_[j][p];
      nonzero[j] = row_re[j] != 0.0 || row_im[j] != 0.0;
    }
    for (int i = p + 1; i <= n; ++i) {
      if (zero(i, p)) continue;
      const Cx mult = -Cx(re_[p][i], im_[p][i]) * reciprocal;
      const double mr = mult.real();
      const double mi = mult.imag();
      // Column p is not cleared below the pivot, since later steps read only columns beyond it.
      for (int j = p + 1; j <= n + 1; ++j) {
        if (!nonzero[j]) continue;
        double& er = re_[j][i];
        double& ei = im_[j][i];
        er += mr * row_re[j] - mi * row_im[j];
        ei += mr * row_im[j] + mi * row_re[j];
        if (!std::isfinite(er) || !std::isfinite(ei)) return false;
      }
    }
  }
  return true;
}

PointSolution ReferenceSolve::solve(const SessionRecord& s, double f) {
  const int n = s.circuit.max_node;
  PointSolution r;
  if (!assemble(s, f, n) || !eliminate(n)) return r;
  const double pr = re_[n][n];
  const double pi = im_[n][n];
  const double norm = pr * pr + pi * pi;
  // The last row now reads pivot times voltage = source: a pivot of 0.01 and a source of 0.001
  // give 100 Ohm and 0.1 V. A zero norm yields values that are not finite, so ok must be looked at
  // before they are used.
  r.impedance = Cx(pr / norm, -pi / norm);
  r.voltage = Cx(re_[n + 1][n], im_[n + 1][n]) * r.impedance;
  r.ok = norm != 0.0 && std::isfinite(norm) && finite(r.impedance) && finite(r.voltage);
  return r;
}
