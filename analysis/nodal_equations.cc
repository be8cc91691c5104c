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
#include "analysis/source_rows.h"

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

// A conductance typical of the circuit: 1 / the median of its resistances (1 S without any).
// The equation of a source that holds the node of solution lies in the last row, below every
// pivot; taken times this, its entries are of the size of the conductances beside them rather
// than 1 against 1 mS, and the pivots above it are not small beside them. Scaling the row changes
// neither the node's voltage nor any other unknown.
double source_row_scale(const CircuitRecord& c, const Participation* part) {
  std::vector<double> r;
  for (int j = 1; j <= c.branch_count; ++j) {
    if (part[j].kind != ContributionKind::Admittance) continue;
    const Branch& b = c.branch(j);
    const int base = split(b.type_code).base;
    const bool resistive =
        base == Resistor || (b.type_code >= SeriesRL && b.type_code <= ParallelRL);
    if (resistive && std::isfinite(b.value1) && b.value1 != 0.0f)
      r.push_back(std::fabs(double{b.value1}));
  }
  if (r.empty()) return 1.0;
  std::nth_element(r.begin(), r.begin() + static_cast<long>(r.size() / 2), r.end());
  return 1.0 / r[r.size() / 2];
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
  valid_ = n >= 1 && n <= MAX_NODES;
  item_count_ = 0;
  varying_count_ = 0;
  unstamped_count_ = 0;
  line_count_ = 0;
  n_ = 0;
  held_ = false;
  if (!valid_) return;

  // Which branches take part, and how, by the rules of the per-frequency step; a source that
  // follows a voltage source's current only while that source takes part.
  std::array<Participation, MAX_BRANCHES + 1> part{};
  int line_start = 0;  // the line whose member 0 was met last
  for (int j = 1; j <= c.branch_count; ++j) part[j] = participation(c, j, line_start);
  settle_source_controls(c, part.data());
  // Every voltage source adds its current as an unknown after the nodes.
  std::array<std::int16_t, MAX_BRANCHES + 1> current{};
  std::array<bool, MAX_BRANCHES + 1> sensed{};  // an F or H follows the current of this source
  for (int j = 1; j <= c.branch_count; ++j) {
    const int k = part[j].controller;
    if (part[j].kind != ContributionKind::None && k > 0 &&
        senses_current(split(c.branch(j).type_code).base)) {
      sensed[k] = true;
    }
  }
  std::vector<SourceEnds> sources;
  int unknowns = n;
  for (int j = 1; j <= c.branch_count; ++j) {
    if (!has_current_unknown(part[j].kind)) continue;
    current[j] = static_cast<std::int16_t>(++unknowns);
    sources.push_back({w.plus[j], w.minus[j], unknowns, sensed[j]});
  }
  if (unknowns > MAX_UNKNOWNS) {
    valid_ = false;
    return;
  }
  n_ = unknowns;
  const int source = unknowns + 1;

  // Each stamp adds an item's value, or subtracts it (MAX_ITEMS + the item).
  std::array<EliminationPattern::Stamp, MAX_TERMS> stamps;
  int stamp_count = 0;
  const auto stamp = [&](int row, int column, int item, bool negative) {
    if (row == 0 || column == 0) return;
    stamps[stamp_count++] = {static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                             static_cast<std::int16_t>(negative ? MAX_ITEMS + item : item)};
  };
  // A constant item; the constant ones are worked out once for the sweep.
  const auto fix_value = [&](int index) {
    const Pair none[SOLVE_LANES / 2] = {};
    const MaskOf<Pair> not_dc[SOLVE_LANES / 2] = {};
    const LanePointer<POOL * 16> y{pool_[0][VALUES + index].v.data()};
    item_value<Pair, SOLVE_LANES / 2>(items_[index], none, none, not_dc, y);
  };
  // Each source's equation exchanged with the row of one of its nodes, so that every diagonal
  // holds something; the node of solution is still the last unknown.
  SourceRows rows;
  if (!sources.empty()) {
    std::vector<bool> own_admittance(static_cast<std::size_t>(n) + 1, false);
    for (int j = 1; j <= c.branch_count; ++j) {
      if (part[j].kind != ContributionKind::Admittance) continue;
      for (const int node : {w.plus[j], w.minus[j]}) {
        if (node_in_range(node, n)) own_admittance[static_cast<std::size_t>(node)] = true;
      }
    }
    rows = pair_source_rows(unknowns, n, n, sources, own_admittance);
  }
  held_ = rows.held;
  int unit = -1;   // the item of value 1 that ties a source's current to its nodes
  int scale = -1;  // the item in its place in the equation of the source in the last row
  const double row_scale = held_ ? source_row_scale(c, part.data()) : 1.0;
  for (int j = 1; j <= c.branch_count; ++j) {
    const Participation& k = part[j];
    if (k.kind == ContributionKind::None) continue;
    const SplitCode sc = split(c.branch(j).type_code);
    // The controller's current: a voltage source's own unknown (0 for any other controller).
    const int sensed_current = k.controller > 0 && senses_current(sc.base) ? current[k.controller] : 0;
    Item item{};
    item.branch = j;
    item.v1 = w.workingValue1[j];
    item.v2 = w.workingValue2[j];
    item.dc_only = sc.base == DcCurrentSource || sc.base == DcVoltageSource;
    if (sc.kind == 2 && sc.base == TransmissionLine) {
      item.formula = Formula::LineMember;
    } else if (is_dependent_type(sc.base)) {
      item.formula = sc.kind == 4 ? Formula::OpAmpGain : Formula::Constant;
      if (senses_current(sc.base) && sensed_current == 0) {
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
    if (k.kind == ContributionKind::Controlled || k.kind == ContributionKind::ControlledVoltage) {
      cp = w.plus[k.controller];
      cm = w.minus[k.controller];
      in_range = in_range && node_in_range(cp, n) && node_in_range(cm, n);
    }
    if (!in_range) {
      // Wherever this branch contributes, the solve fails; a DC source only fails at 0 Hz.
      if (!item.dc_only || has_current_unknown(k.kind)) {
        valid_ = false;
        return;
      }
      item.formula = Formula::Constant;
      item.v1 = std::nan("");
      item.v2 = 0.0;
    }
    const bool scaled = held_ && has_current_unknown(k.kind) && current[j] == rows.held_current;
    if (scaled) {
      // A voltage source's value lies in its own equation alone.
      item.v1 *= row_scale;
      item.v2 *= row_scale;
    }
    items_[item_count_++] = item;
    const bool constant = item.formula == Formula::Constant && !item.dc_only &&
                          !(item.current_gain && item.controller_formula != Formula::Constant);
    if (item.formula == Formula::LineMember) {
      line_items_[line_count_++] = static_cast<std::int16_t>(index);
    } else if (constant) {
      fix_value(index);  // frequency plays no part
    } else {
      varying_[varying_count_++] = static_cast<std::int16_t>(index);
    }
    const int before = stamp_count;
    const int u = current[j];
    if (has_current_unknown(k.kind) && unit < 0) {
      unit = item_count_;
      items_[item_count_++] = Item{Formula::Constant, false, false, Formula::Constant, 1.0, 0.0, 0.0, 0.0, 0};
      fix_value(unit);
    }
    if (scaled) {
      scale = item_count_;
      items_[item_count_++] =
          Item{Formula::Constant, false, false, Formula::Constant, row_scale, 0.0, 0.0, 0.0, 0};
      fix_value(scale);
    }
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
        if (sensed_current != 0) {
          // gain x the current through the voltage source, driven into the plus node
          stamp(a, sensed_current, index, true);
          stamp(b, sensed_current, index, false);
        } else {
          stamp(a, cp, index, true);
          stamp(a, cm, index, false);
          stamp(b, cp, index, false);
          stamp(b, cm, index, true);
        }
        break;
      case ContributionKind::VoltageSource:
      case ContributionKind::ControlledVoltage:
        // The current u leaves the plus node through the source into the minus node, and
        // V(plus) - V(minus) is the source's voltage: the value, or the value times the
        // controller's voltage (or current), moved to the left.
        stamp(a, u, unit, false);
        stamp(b, u, unit, true);
        stamp(u, a, scaled ? scale : unit, false);
        stamp(u, b, scaled ? scale : unit, true);
        if (k.kind == ContributionKind::VoltageSource) {
          stamp(u, source, index, false);
        } else if (sensed_current != 0) {
          stamp(u, sensed_current, index, true);
        } else {
          stamp(u, cp, index, true);
          stamp(u, cm, index, false);
        }
        break;
      case ContributionKind::None:
        break;
    }
    if (stamp_count == before) unstamped_[unstamped_count_++] = static_cast<std::int16_t>(index);
  }

  if (!sources.empty()) {
    for (int t = 0; t < stamp_count; ++t) stamps[t].row = rows.row_of[stamps[t].row];
  }
  pattern_.build(unknowns, n, stamps.data(), stamp_count, natural_, rows.first);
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
  if (held_) {
    // The last row is a source's equation: its pivot gives the voltage, not an admittance.
    for (int l = 0; l < count; ++l) out[l].impedance = {0.0, 0.0};
  }
}
