// The nodal solver: the complex nodal equations at each frequency, reduced by forward
// elimination without pivot search to the last row, the node of solution.
#include "analysis/nodal_solver.h"

#include <cmath>
#include <complex>
#include <string>

#include "analysis/branch_admittance.h"
#include "analysis/saturating_real.h"
#include "session/console.h"
#include "session/session_record.h"
#include "session/session_texts.h"

namespace {

using Cx = std::complex<double>;

// Rows 1..N, columns 1..N+1 (the source column); row and column 0 stand for the reference
// node and are never read. Assembled and eliminated in 64-bit reals: in 32 bits a 1 MS DC
// short beside ordinary conductances swallows them and the last pivot cancels to zero.
struct NodalMatrix {
  std::array<std::array<double, MAX_NODES + 1>, MAX_NODES + 2> re{};  // [column][row]
  std::array<std::array<double, MAX_NODES + 1>, MAX_NODES + 2> im{};

  Cx at(int row, int col) const { return {re[col][row], im[col][row]}; }
  void add(int row, int col, Cx v) {
    if (row == 0 || col == 0) return;
    re[col][row] += v.real();
    im[col][row] += v.imag();
  }
  bool zero(int row, int col) const { return re[col][row] == 0.0 && im[col][row] == 0.0; }
};

bool finite(Cx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

bool node_in_range(int node, int n) { return node >= 0 && node <= n; }

// Adds every branch's contribution at frequency f. False on a value that is not finite or a
// working node outside the matrix.
bool assemble(const SessionRecord& s, double f, int n, NodalMatrix& m) {
  const CircuitRecord& c = s.circuit;
  const WorkingData& w = s.working;
  for (int col = 1; col <= n + 1; ++col) {
    for (int row = 1; row <= n; ++row) {
      m.re[col][row] = 0.0;
      m.im[col][row] = 0.0;
    }
  }
  FrequencyStep step(c, w, f);
  for (int i = 1; i <= c.branch_count; ++i) {
    const Contribution k = step.contribution(i);
    if (k.kind == ContributionKind::None) continue;
    if (!finite(k.value)) return false;
    const int a = w.plus[i];
    const int b = w.minus[i];
    if (!node_in_range(a, n) || !node_in_range(b, n)) return false;
    const Cx v = k.value;
    switch (k.kind) {
      case ContributionKind::Admittance:
        m.add(a, a, v);
        m.add(b, b, v);
        m.add(a, b, -v);
        m.add(b, a, -v);
        break;
      case ContributionKind::Current:
        m.add(a, n + 1, v);
        m.add(b, n + 1, -v);
        break;
      case ContributionKind::Controlled: {
        const int cp = w.plus[k.controller];
        const int cm = w.minus[k.controller];
        if (!node_in_range(cp, n) || !node_in_range(cm, n)) return false;
        m.add(a, cp, -v);
        m.add(a, cm, v);
        m.add(b, cp, v);
        m.add(b, cm, -v);
        break;
      }
      case ContributionKind::None:
        break;
    }
  }
  for (int col = 1; col <= n + 1; ++col) {
    for (int row = 1; row <= n; ++row) {
      if (!finite(m.at(row, col))) return false;
    }
  }
  return true;
}

// Forward elimination in natural order, without pivot search or row exchange. Zero
// multipliers and zero pivot-row entries are skipped, which keeps the sparse matrix cheap. A
// zero pivot is skipped only when nothing lies below it (an unused node number); with a
// non-zero entry below it the column could not be eliminated and the last row would be wrong.
bool eliminate(int n, NodalMatrix& m) {
  std::array<double, MAX_NODES + 2> row_re{};
  std::array<double, MAX_NODES + 2> row_im{};
  std::array<bool, MAX_NODES + 2> nonzero{};
  for (int p = 1; p <= n; ++p) {
    if (m.zero(p, p)) {
      for (int i = p + 1; i <= n; ++i) {
        if (!m.zero(i, p)) return false;
      }
      continue;
    }
    const double pr = m.re[p][p];
    const double pi = m.im[p][p];
    const double norm = pr * pr + pi * pi;
    const Cx reciprocal(pr / norm, -pi / norm);
    if (!(norm > 0.0) || !std::isfinite(norm) || !finite(reciprocal)) return false;
    for (int j = p + 1; j <= n + 1; ++j) {
      row_re[j] = m.re[j][p];
      row_im[j] = m.im[j][p];
      nonzero[j] = row_re[j] != 0.0 || row_im[j] != 0.0;
    }
    for (int i = p + 1; i <= n; ++i) {
      if (m.zero(i, p)) continue;
      const Cx mult = -m.at(i, p) * reciprocal;
      const double mr = mult.real();
      const double mi = mult.imag();
      for (int j = p + 1; j <= n + 1; ++j) {
        if (!nonzero[j]) continue;
        double& er = m.re[j][i];
        double& ei = m.im[j][i];
        er += mr * row_re[j] - mi * row_im[j];
        ei += mr * row_im[j] + mi * row_re[j];
        if (!std::isfinite(er) || !std::isfinite(ei)) return false;
      }
    }
  }
  return true;
}

void write_analysis_error(Console& con) {
  con.say(" \x1b[31mError in Analysis...may be due to non-contiguous Nodes resulting from Open");
  con.say("  Branches interrupting contiguity...please check circuit");
}

void clear_progress(Console& con) { con.say("+" + std::string(30, ' ')); }

}  // namespace

bool solve_sweep(SessionRecord& s, Console& con) {
  const int n = s.circuit.max_node;
  if (n <= 0) {
    con.say(texts::NO_CIRCUIT);
    return false;
  }
  const int count = s.sweep.sweepCount;
  if (count <= 0) {
    con.say(texts::NO_FREQUENCIES);
    return false;
  }
  con.say("  Working!");
  // The single DC point is known by its last frequency: it holds for every sweep that fre
  // makes, and for a sweep brought back from a file as well.
  const bool dc_sweep = s.sweep.frequencyList[count] == 0.0f;
  const float quarter_turn = s.config.quarterTurn;
  NodalMatrix m;
  bool driven = false;
  // The results take the place of the last solution only once every frequency has solved: a
  // failed solve leaves a solution brought back from a file (whose flags say it is current)
  // as it was.
  Solution out = s.solution;
  for (int k = 1; k <= count; ++k) {
    con.say(std::string("+") + s.config.progressCharacters[k % 8 + 1]);
    const double f = s.sweep.frequencyList[k];
    bool ok = assemble(s, f, n, m) && eliminate(n, m);
    Cx v, z;
    if (ok) {
      const double pr = m.re[n][n];
      const double pi = m.im[n][n];
      const double norm = pr * pr + pi * pi;
      z = Cx(pr / norm, -pi / norm);
      v = m.at(n, n + 1) * z;
      ok = norm != 0.0 && std::isfinite(norm) && finite(z) && finite(v);
    }
    if (!ok) {
      clear_progress(con);
      write_analysis_error(con);
      return false;
    }
    if (v.real() != 0.0 || v.imag() != 0.0) {
      driven = true;
    } else {
      v = Cx(0.0, 0.0);  // no voltage has no phase: a zero of either sign shows 0 degrees
    }
    float v_mag = saturate_to_float(std::hypot(v.real(), v.imag()));
    float z_mag = saturate_to_float(std::hypot(z.real(), z.imag()));
    const float v_phase = static_cast<float>(std::atan2(v.imag(), v.real()));
    const float z_phase = static_cast<float>(std::atan2(z.imag(), z.real()));
    // At the DC point the results are real: a phase of 180 degrees shows as a negative value.
    if (dc_sweep) {
      if (std::fabs(v_phase) > quarter_turn) v_mag = -v_mag;
      if (std::fabs(z_phase) > quarter_turn) z_mag = -z_mag;
    }
    out.outputMagnitude[k] = v_mag;
    out.outputPhase[k] = v_phase;
    out.drivingPointMagnitude[k] = z_mag;
    out.drivingPointPhase[k] = z_phase;
  }
  clear_progress(con);
  if (!driven) {
    // Nothing reaches the node of solution at any frequency.
    write_analysis_error(con);
    return false;
  }
  s.solution = out;
  s.circuitPending = 0;
  s.sweepPending = 0;
  return true;
}
