// The set-up of the nodal equations for a sweep: which branches take part, how each one's value
// is worked out, where it lands; and the solve of a group of frequencies, lane kernel first and
// the pivoting solve for the lanes that need it.
#include "analysis/nodal_equations.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "analysis/branch_admittance.h"
#include "analysis/lane_arithmetic.h"

using nodal_lanes::Formula;
using nodal_lanes::Item;
using nodal_lanes::LanePointer;
using nodal_lanes::MaskOf;
using nodal_lanes::Pair;
using nodal_lanes::item_value;

namespace {

using Cx = std::complex<double>;

bool finite(Cx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

bool node_in_range(int node, int n) { return node >= 0 && node <= n; }

// A code below 100 is a plain branch, its own base type: most branches need no splitting.
SplitCode split(std::int16_t code) {
  return code < 100 ? SplitCode{code, 0, 0} : split_type_code(code);
}

Formula passive_formula(int base) {
  switch (base) {
    case Capacitor:
    case ParallelRC:
      return Formula::FrequencyImag;
    case Inductor:
    case ParallelRL:
      return Formula::ReciprocalImag;
    case InductorWithQ:
      return Formula::InductorQ;
    case CapacitorWithQ:
      return Formula::CapacitorQ;
    case SeriesRL:
      return Formula::SeriesRL;
    case SeriesRC:
      return Formula::SeriesRC;
    default:
      return Formula::Constant;
  }
}

}  // namespace

NodalEquations::NodalEquations() : wide_(wide_registers_available()) {}

bool NodalEquations::wide_registers_available() {
#ifdef CIRQ_WIDE_REGISTERS
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

void NodalEquations::prepare(const CircuitRecord& c, const WorkingData& w) {
  c_ = &c;
  w_ = &w;
  const int n = c.max_node;
  n_ = n;
  valid_ = n >= 1 && n <= MAX_NODES;
  item_count_ = 0;
  varying_count_ = 0;
  unstamped_count_ = 0;
  line_count_ = 0;
  pattern_.slot_count = 0;
  if (!valid_) return;
  const int source = n + 1;

  // Each stamp adds an item's value, or subtracts it (MAX_ITEMS + the item).
  std::array<EliminationPattern::Stamp, MAX_TERMS> stamps;
  int stamp_count = 0;
  const auto stamp = [&](int row, int column, int item, bool negative) {
    if (row == 0 || column == 0) return;
    stamps[stamp_count++] = {static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                             static_cast<std::int16_t>(negative ? MAX_ITEMS + item : item)};
  };
  // Which branches take part, and how, by the rules of the per-frequency step.
  int line_start = 0;  // the line whose member 0 was met last
  for (int j = 1; j <= c.branch_count; ++j) {
    const Participation k = participation(c, j, line_start);
    if (k.kind == ContributionKind::None) continue;
    const SplitCode sc = split(c.branch(j).type_code);
    Item item{};
    item.branch = j;
    item.v1 = w.workingValue1[j];
    item.v2 = w.workingValue2[j];
    item.dc_only = sc.base == DcCurrentSource;
    if (sc.kind == 2 && sc.base == TransmissionLine) {
      item.formula = Formula::LineMember;
    } else if (sc.base == VoltageControlledSource || sc.base == CurrentControlledSource) {
      item.formula = sc.kind == 4 ? Formula::OpAmpGain : Formula::Constant;
      if (sc.base == CurrentControlledSource) {
        item.current_gain = true;
        item.controller_formula = passive_formula(split(c.branch(k.controller).type_code).base);
        item.cv1 = w.workingValue1[k.controller];
        item.cv2 = w.workingValue2[k.controller];
      }
    } else {
      item.formula = passive_formula(sc.base);
    }
    const int index = item_count_;
    const int a = w.plus[j];
    const int b = w.minus[j];
    int cp = 0;
    int cm = 0;
    bool in_range = node_in_range(a, n) && node_in_range(b, n);
    if (k.kind == ContributionKind::Controlled) {
      cp = w.plus[k.controller];
      cm = w.minus[k.controller];
      in_range = in_range && node_in_range(cp, n) && node_in_range(cm, n);
    }
    if (!in_range) {
      // Wherever this branch contributes, the solve fails; a DC source only fails at 0 Hz.
      if (!item.dc_only) {
        valid_ = false;
        return;
      }
      item.formula = Formula::Constant;
      item.v1 = std::nan("");
      item.v2 = 0.0;
    }
    items_[item_count_++] = item;
    const bool constant = item.formula == Formula::Constant && !item.dc_only &&
                          !(item.current_gain && item.controller_formula != Formula::Constant);
    if (item.formula == Formula::LineMember) {
      line_items_[line_count_++] = static_cast<std::int16_t>(index);
    } else if (constant) {
      // Frequency plays no part: worked out once for the sweep.
      const Pair none[SOLVE_LANES / 2] = {};
      const MaskOf<Pair> not_dc[SOLVE_LANES / 2] = {};
      const LanePointer<POOL * 16> y{pool_[0][VALUES + index].v.data()};
      item_value<Pair, SOLVE_LANES / 2>(item, none, none, not_dc, y);
    } else {
      varying_[varying_count_++] = static_cast<std::int16_t>(index);
    }
    const int before = stamp_count;
    if (in_range) {
      switch (k.kind) {
        case ContributionKind::Admittance:
          stamp(a, a, index, false);
          stamp(b, b, index, false);
          stamp(a, b, index, true);
          stamp(b, a, index, true);
          break;
        case ContributionKind::Current:
          stamp(a, source, index, false);
          stamp(b, source, index, true);
          break;
        case ContributionKind::Controlled:
          stamp(a, cp, index, true);
          stamp(a, cm, index, false);
          stamp(b, cp, index, false);
          stamp(b, cm, index, true);
          break;
        case ContributionKind::None:
          break;
      }
    }
    if (stamp_count == before) unstamped_[unstamped_count_++] = static_cast<std::int16_t>(index);
  }

  // The node of solution is the last node.
  pattern_.build(n, n, stamps.data(), stamp_count, natural_);
}

PointSolution NodalEquations::solve_pivoted(int l) {
  const auto value = [&](int code) {
    const Lanes& x = pool_[l / 8][VALUES + code % MAX_ITEMS];
    const Cx v(x.v[l % 8], x.v[8 + l % 8]);
    return code >= MAX_ITEMS ? -v : v;
  };
  for (int u = 0; u < unstamped_count_; ++u) {
    if (!finite(value(unstamped_[u]))) return PointSolution{};
  }
  const EliminationPattern& pt = pattern_;
  pivoting_.clear(n_);
  for (int i = 1; i <= n_; ++i) {
    for (int k = pt.row_start[i]; k < pt.row_start[i + 1]; ++k) {
      Cx sum(0.0, 0.0);
      for (int t = pt.term_start[k]; t < pt.term_start[k + 1]; ++t) sum += value(pt.terms[t]);
      pivoting_.at(i, pt.slot_column[k]) = sum;
    }
  }
  return pivoting_.solve();
}

void NodalEquations::solve(const std::array<double, SOLVE_LANES>& f, int count,
                           std::array<PointSolution, SOLVE_LANES>& out) {
  out.fill(PointSolution{});
  if (!valid_ || count < 1) return;
  needs_pivot_.fill(false);
  if (wide_) {
    solve_wide(f, count, out);
  } else {
    solve_baseline(f, count, out);
  }
  pivoted_lanes_ = 0;
  for (int l = 0; l < count; ++l) {
    if (!needs_pivot_[l]) continue;
    out[l] = solve_pivoted(l);
    ++pivoted_lanes_;
  }
}
