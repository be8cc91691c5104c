// The set-up of the nodal equations for a sweep: which branches take part, how each one's value
// is worked out, where it lands; and the solve of a group of frequencies, lane kernel first and
// the pivoting solve for the lanes that need it.
#include "analysis/nodal_equations.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

#include "analysis/admittance_derivative.h"
#include "analysis/branch_admittance.h"
#include "analysis/lane_arithmetic.h"
#include "analysis/source_rows.h"

using nodal_lanes::Formula;
using nodal_lanes::Item;
using nodal_lanes::LanePointer;
using nodal_lanes::MaskOf;
using nodal_lanes::Pair;
using nodal_lanes::item_value;
using nodal_lanes::passive_formula;

namespace {

using Cx = std::complex<double>;

bool finite(Cx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

bool node_in_range(int node, int n) { return node >= 0 && node <= n; }

// A code below 100 is a plain branch, its own base type: most branches need no splitting.
SplitCode split(std::int16_t code) {
  return code < 100 ? SplitCode{code, 0, 0} : split_type_code(code);
}

}  // namespace

Formula nodal_lanes::passive_formula(int base) {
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

namespace {

// A conductance typical of the circuit: 1 / the median of its resistances (1 S without any).
// The equation of a source that holds the node of solution lies in the last row, below every
// pivot; taken times this, its entries are of the size of the conductances beside them rather
// than 1 against 1 mS, and the pivots above it are not small beside them. Scaling the row changes
// neither the node's voltage nor any other unknown.
double source_row_scale(const CircuitRecord& c, const Participation* part,
                        const BranchValues* values) {
  std::vector<double> r;
  for (int j = 1; j <= c.branch_count; ++j) {
    if (part[j].kind != ContributionKind::Admittance) continue;
    const Branch& b = c.branch(j);
    const int base = split(b.type_code).base;
    const bool resistive =
        base == Resistor || (b.type_code >= SeriesRL && b.type_code <= ParallelRL);
    const double value = values ? values->value1[j] : double{b.value1};
    if (resistive && std::isfinite(value) && value != 0.0) r.push_back(std::fabs(value));
  }
  if (r.empty()) return 1.0;
  std::nth_element(r.begin(), r.begin() + static_cast<long>(r.size() / 2), r.end());
  return 1.0 / r[r.size() / 2];
}

Item constant_item(double value) {
  return Item{Formula::Constant, false, false, Formula::Constant, value, 0.0, 0.0, 0.0, 0};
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

// What the set-up's steps share.
struct NodalEquations::Setup {
  Setup(const CircuitRecord& record, const WorkingData& working, const BranchValues* given)
      : c(record), w(working), values(given) {}
  const CircuitRecord& c;
  const WorkingData& w;
  const BranchValues* values;
  int n = 0;  // nodes
  int unknowns = 0;
  // Which branches take part, and how, by the rules of the per-frequency step.
  std::array<Participation, MAX_BRANCHES + 1> part{};
  std::vector<SourceEnds> sources;
  SourceRows rows;
  // Each stamp adds an item's value, or subtracts it (MAX_ITEMS + the item).
  std::array<EliminationPattern::Stamp, MAX_TERMS> stamps;
  int stamp_count = 0;
  int unit = -1;   // the item of value 1 that ties a source's current to its nodes
  int scale = -1;  // the item in its place in the equation of the source in the last row
  double row_scale = 1.0;

  void stamp(int row, int column, int item, bool negative) {
    if (row == 0 || column == 0) return;
    stamps[stamp_count++] = {static_cast<std::int16_t>(row), static_cast<std::int16_t>(column),
                             static_cast<std::int16_t>(negative ? MAX_ITEMS + item : item)};
  }
};

// A constant item's value: the constant ones are worked out once for the sweep.
void NodalEquations::fix_value(int index) {
  const Pair none[SOLVE_LANES / 2] = {};
  const MaskOf<Pair> not_dc[SOLVE_LANES / 2] = {};
  const LanePointer<POOL * 16> y{pool_[0][VALUES + index].v.data()};
  item_value<Pair, SOLVE_LANES / 2>(items_[index], none, none, not_dc, y);
}

// Which branches take part, and the unknown of every voltage source's current, after the
// nodes; false where there are more unknowns than the equations hold.
bool NodalEquations::count_unknowns(Setup& s) {
  const CircuitRecord& c = s.c;
  // A source that follows a voltage source's current only while that source takes part.
  int line_start = 0;  // the line whose member 0 was met last
  for (int j = 1; j <= c.branch_count; ++j) s.part[j] = participation(c, j, line_start);
  settle_source_controls(c, s.part.data());
  std::array<bool, MAX_BRANCHES + 1> sensed{};  // an F or H follows the current of this source
  for (int j = 1; j <= c.branch_count; ++j) {
    const int k = s.part[j].controller;
    if (s.part[j].kind != ContributionKind::None && k > 0 &&
        senses_current(split(c.branch(j).type_code).base)) {
      sensed[k] = true;
    }
  }
  s.unknowns = s.n;
  for (int j = 1; j <= c.branch_count; ++j) {
    kind_[j] = s.part[j].kind;
    controller_[j] = static_cast<std::int16_t>(s.part[j].controller);
    current_[j] = 0;
    if (!has_current_unknown(s.part[j].kind)) continue;
    current_[j] = static_cast<std::int16_t>(++s.unknowns);
    s.sources.push_back({s.w.plus[j], s.w.minus[j], s.unknowns, sensed[j]});
  }
  return s.unknowns <= MAX_UNKNOWNS;
}

// Each source's equation exchanged with the row of one of its nodes, so that every diagonal
// holds something; the node of solution is still the last unknown.
void NodalEquations::pair_rows(Setup& s) {
  for (int u = 0; u <= s.unknowns; ++u) equation_row_[u] = static_cast<std::int16_t>(u);
  held_current_ = 0;
  row_scale_ = 1.0;
  if (s.sources.empty()) return;
  const CircuitRecord& c = s.c;
  std::vector<bool> own_admittance(static_cast<std::size_t>(s.n) + 1, false);
  for (int j = 1; j <= c.branch_count; ++j) {
    if (s.part[j].kind != ContributionKind::Admittance) continue;
    for (const int node : {s.w.plus[j], s.w.minus[j]}) {
      if (node_in_range(node, s.n)) own_admittance[static_cast<std::size_t>(node)] = true;
    }
  }
  s.rows = pair_source_rows(s.unknowns, s.n, s.n, s.sources, own_admittance);
  held_ = s.rows.held;
  if (held_) {
    s.row_scale = source_row_scale(c, s.part.data(), s.values);
    held_current_ = s.rows.held_current;
    row_scale_ = s.row_scale;
  }
  for (int u = 1; u <= s.unknowns; ++u) equation_row_[u] = s.rows.row_of[u];
}

// Branch j's item, with its formula and working values, and what serves its stamps; false
// where the solve fails at every frequency (a node outside the matrix).
bool NodalEquations::make_item(Setup& s, int j) {
  const CircuitRecord& c = s.c;
  const WorkingData& w = s.w;
  const Participation& k = s.part[j];
  const SplitCode sc = split(c.branch(j).type_code);
  // The controller's current: a voltage source's own unknown (0 for any other controller).
  const int sensed_current =
      k.controller > 0 && senses_current(sc.base) ? current_[k.controller] : 0;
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
  const int n = s.n;
  bool in_range = node_in_range(w.plus[j], n) && node_in_range(w.minus[j], n);
  if (k.kind == ContributionKind::Controlled || k.kind == ContributionKind::ControlledVoltage) {
    in_range = in_range && node_in_range(w.plus[k.controller], n) &&
               node_in_range(w.minus[k.controller], n);
  }
  if (!in_range) {
    // Wherever this branch contributes, the solve fails; a DC source only fails at 0 Hz.
    if (!item.dc_only || has_current_unknown(k.kind)) return false;
    item.formula = Formula::Constant;
    item.v1 = std::nan("");
    item.v2 = 0.0;
  }
  const bool scaled = held_ && has_current_unknown(k.kind) && current_[j] == s.rows.held_current;
  if (scaled) {
    // A voltage source's value lies in its own equation alone.
    item.v1 *= s.row_scale;
    item.v2 *= s.row_scale;
  }
  const int index = item_count_;
  item_of_[j] = static_cast<std::int16_t>(index);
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
  if (has_current_unknown(k.kind) && s.unit < 0) {
    s.unit = item_count_;
    items_[item_count_++] = constant_item(1.0);
    fix_value(s.unit);
  }
  s.scale = -1;
  if (scaled) {
    s.scale = item_count_;
    items_[item_count_++] = constant_item(s.row_scale);
    fix_value(s.scale);
  }
  stamp_item(s, j, index);
  return true;
}

// Where branch j's item lands in the equations.
void NodalEquations::stamp_item(Setup& s, int j, int index) {
  const Participation& k = s.part[j];
  const int sensed_current = k.controller > 0 && senses_current(split(s.c.branch(j).type_code).base)
                                 ? current_[k.controller]
                                 : 0;
  const int a = s.w.plus[j];
  const int b = s.w.minus[j];
  const int cp = k.controller > 0 ? s.w.plus[k.controller] : 0;
  const int cm = k.controller > 0 ? s.w.minus[k.controller] : 0;
  const int source = s.unknowns + 1;
  const int u = current_[j];
  const int before = s.stamp_count;
  switch (k.kind) {
    case ContributionKind::Admittance:
      s.stamp(a, a, index, false);
      s.stamp(b, b, index, false);
      s.stamp(a, b, index, true);
      s.stamp(b, a, index, true);
      break;
    case ContributionKind::Current:
      s.stamp(a, source, index, false);
      s.stamp(b, source, index, true);
      break;
    case ContributionKind::Controlled:
      if (sensed_current != 0) {
        // gain x the current through the voltage source, driven into the plus node
        s.stamp(a, sensed_current, index, true);
        s.stamp(b, sensed_current, index, false);
      } else {
        s.stamp(a, cp, index, true);
        s.stamp(a, cm, index, false);
        s.stamp(b, cp, index, false);
        s.stamp(b, cm, index, true);
      }
      break;
    case ContributionKind::VoltageSource:
    case ContributionKind::ControlledVoltage: {
      // The current u leaves the plus node through the source into the minus node, and
      // V(plus) - V(minus) is the source's voltage: the value, or the value times the
      // controller's voltage (or current), moved to the left.
      const int tie = s.scale >= 0 ? s.scale : s.unit;
      s.stamp(a, u, s.unit, false);
      s.stamp(b, u, s.unit, true);
      s.stamp(u, a, tie, false);
      s.stamp(u, b, tie, true);
      if (k.kind == ContributionKind::VoltageSource) {
        s.stamp(u, source, index, false);
      } else if (sensed_current != 0) {
        s.stamp(u, sensed_current, index, true);
      } else {
        s.stamp(u, cp, index, true);
        s.stamp(u, cm, index, false);
      }
      break;
    }
    case ContributionKind::None:
      break;
  }
  if (s.stamp_count == before) unstamped_[unstamped_count_++] = static_cast<std::int16_t>(index);
}

void NodalEquations::prepare(const CircuitRecord& c, const WorkingData& w,
                             const BranchValues* values) {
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
  excitations_.clear();
  parts_.clear();
  item_slots_.clear();
  varying_found_ = false;
  if (!valid_) return;

  Setup s(c, w, values);
  s.n = n;
  if (!count_unknowns(s)) {
    valid_ = false;
    return;
  }
  n_ = s.unknowns;
  pair_rows(s);
  for (int j = 1; j <= c.branch_count; ++j) {
    if (s.part[j].kind == ContributionKind::None) continue;
    if (!make_item(s, j)) {
      valid_ = false;
      return;
    }
  }
  if (!s.sources.empty()) {
    for (int t = 0; t < s.stamp_count; ++t) s.stamps[t].row = s.rows.row_of[s.stamps[t].row];
  }
  pattern_.build(s.unknowns, n, s.stamps.data(), s.stamp_count, natural_, s.rows.first);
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
  if (want_unknowns_) {
    blocks_ = 2 + static_cast<int>(excitations_.size() + parts_.size());
    results_.resize(static_cast<std::size_t>(SOLVE_LANES) * blocks_ * (n_ + 1));
    for (int g = 0; g * 8 < count; ++g) {
      unsigned lanes = 0;
      for (int k = 0; k < 8 && 8 * g + k < count; ++k) {
        if (!needs_pivot_[8 * g + k] && out[8 * g + k].ok) lanes |= 1u << k;
      }
      if (lanes != 0) group_unknowns(g, f, lanes);
    }
  }
  pivoted_lanes_ = 0;
  for (int l = 0; l < count; ++l) {
    if (!needs_pivot_[l]) continue;
    out[l] = solve_pivoted(l);
    ++pivoted_lanes_;
    if (want_unknowns_ && out[l].ok) pivoted_unknowns(l, f[l]);
  }
  if (held_) {
    // The last row is a source's equation: its pivot gives the voltage, not an admittance.
    for (int l = 0; l < count; ++l) out[l].impedance = {0.0, 0.0};
  }
}

void NodalEquations::want_unknowns(bool derivative) {
  want_unknowns_ = true;
  want_derivative_ = derivative;
}

int NodalEquations::add_excitation() {
  want_unknowns_ = true;
  excitations_.emplace_back();
  return static_cast<int>(excitations_.size()) - 1;
}

int NodalEquations::add_part(int j, bool second, double value) {
  want_unknowns_ = true;
  Part q{j, 1, 1, false, value};
  if (j >= 1 && j <= c_->branch_count && kind_[j] != ContributionKind::None && value != 0.0) {
    q.possible = part_exponents(c_->branch(j), second, q.e1, q.e2);
  }
  parts_.push_back(q);
  if (item_slots_.empty()) {
    item_slots_.resize(static_cast<std::size_t>(item_count_));
    const EliminationPattern& pt = pattern_;
    for (int i = 1; i <= n_; ++i) {
      for (int k = pt.row_start[i]; k < pt.row_start[i + 1]; ++k) {
        for (int t = pt.term_start[k]; t < pt.term_start[k + 1]; ++t) {
          const int code = pt.terms[t];
          item_slots_[static_cast<std::size_t>(code % MAX_ITEMS)].push_back(
              {i, pt.slot_column[k], code >= MAX_ITEMS});
        }
      }
    }
  }
  return static_cast<int>(parts_.size()) - 1;
}

bool NodalEquations::part_right_side(int l, double f, const Part& q, const Cx* x,
                                     std::vector<Cx>& b) {
  if (!q.possible) return false;
  const int n = n_;
  const auto lane_value = [&](int i) {
    const Lanes& v = pool_[l / 8][VALUES + i];
    return Cx(v.v[l % 8], v.v[8 + l % 8]);
  };
  // The part's own item, and every current gain it controls, change in the same proportion.
  const int own = item_of_[q.branch];
  const Cx relative = item_relative_change(items_[own], f, q.e1, q.e2) / q.value;
  b.assign(static_cast<std::size_t>(n) + 1, Cx(0.0, 0.0));
  const auto add = [&](int i) {
    const Cx d = lane_value(i) * relative;
    if (d.real() == 0.0 && d.imag() == 0.0) return;
    for (const ItemSlot& at : item_slots_[static_cast<std::size_t>(i)]) {
      const Cx dy = at.negative ? -d : d;
      if (at.column <= n) {
        b[static_cast<std::size_t>(at.row)] -= dy * x[at.column];
      } else {
        b[static_cast<std::size_t>(at.row)] += dy;  // the sources' column
      }
    }
  };
  add(own);
  for (int i = 0; i < item_count_; ++i) {
    const Item& item = items_[i];
    if (i != own && item.current_gain && controller_[item.branch] == q.branch) add(i);
  }
  return true;
}

void NodalEquations::excite(int excitation, int u, Cx value) {
  if (u < 1 || u > n_) return;
  // A held source's equation was scaled, its value with it.
  if (u == held_current_) value *= row_scale_;
  const int place = pattern_.position[equation_row_[u]];
  excitations_[static_cast<std::size_t>(excitation)].push_back({place, value});
}

void NodalEquations::find_varying_entries() {
  if (varying_found_) return;
  varying_found_ = true;
  derivatives_.assign(static_cast<std::size_t>(item_count_), Cx(0.0, 0.0));
  std::vector<bool> varies(static_cast<std::size_t>(item_count_), false);
  for (int v = 0; v < varying_count_; ++v) varies[static_cast<std::size_t>(varying_[v])] = true;
  for (int m = 0; m < line_count_; ++m) varies[static_cast<std::size_t>(line_items_[m])] = true;
  varying_entries_.clear();
  const EliminationPattern& pt = pattern_;
  for (int i = 1; i <= n_; ++i) {
    for (int k = pt.row_start[i]; k < pt.row_start[i + 1]; ++k) {
      const int column = pt.slot_column[k];
      if (column > n_) break;
      bool any = false;
      for (int t = pt.term_start[k]; t < pt.term_start[k + 1]; ++t) {
        any = any || varies[static_cast<std::size_t>(pt.terms[t] % MAX_ITEMS)];
      }
      if (any) varying_entries_.push_back({i, column, k});
    }
  }
}

NodalEquations::Cx NodalEquations::branch_value(int l, int j) const {
  const Lanes& x = pool_[l / 8][VALUES + item_of_[j]];
  Cx v(x.v[l % 8], x.v[8 + l % 8]);
  // A held source's equation was scaled, its value with it.
  if (current_[j] != 0 && current_[j] == held_current_) v /= row_scale_;
  return v;
}

NodalEquations::Cx NodalEquations::branch_value_derivative(int j, double f) const {
  return item_derivative(items_[item_of_[j]], f, *c_, *w_) / (2.0 * std::numbers::pi);
}

NodalEquations::Cx NodalEquations::result(int l, int b, int u) const {
  const std::size_t at = (static_cast<std::size_t>(l) * blocks_ + b) * (n_ + 1) +
                         static_cast<std::size_t>(pattern_.position[u]);
  return results_[at];
}

// Eight lanes of a column of the equations, the real parts and the imaginary parts: the
// substitutions take a group's lanes through the same steps side by side, as the elimination
// does, in the same operations as one lane's complex arithmetic.
using GroupVector = double __attribute__((vector_size(64)));
using GroupMask = decltype(GroupVector{} != GroupVector{});

void NodalEquations::GroupColumn::clear(int n) {
  re.assign(static_cast<std::size_t>(n) + 1, std::array<double, 8>{});
  im.assign(static_cast<std::size_t>(n) + 1, std::array<double, 8>{});
}

namespace {

GroupVector load_group(const double* lanes) {
  GroupVector v;
  std::memcpy(&v, lanes, sizeof v);
  return v;
}

GroupVector get(const std::vector<std::array<double, 8>>& column, int i) {
  return load_group(column[static_cast<std::size_t>(i)].data());
}

void set(std::vector<std::array<double, 8>>& column, int i, GroupVector v) {
  std::memcpy(column[static_cast<std::size_t>(i)].data(), &v, sizeof v);
}

}  // namespace

void NodalEquations::substitute_group(int g, GroupColumn& b, GroupColumn& x) const {
  const EliminationPattern& pt = pattern_;
  const auto& group = pool_[g];
  const int n = n_;
  // Forward, by the multipliers the elimination used: -M[i][p] / P, where neither the entry
  // nor the pivot is zero.
  for (int i = 1; i <= n; ++i) {
    GroupVector bre = get(b.re, i), bim = get(b.im, i);
    for (int s = pt.row_start[i]; s < pt.diagonal[i]; ++s) {
      const int p = pt.slot_column[s];
      const GroupVector er = load_group(group[SLOTS + s].v.data());
      const GroupVector ei = load_group(group[SLOTS + s].v.data() + 8);
      const GroupVector rr = load_group(group[RECIPROCALS + p].v.data());
      const GroupVector ri = load_group(group[RECIPROCALS + p].v.data() + 8);
      const GroupMask on =
          ((er != 0.0) | (ei != 0.0)) & (load_group(group[NORMS + p].v.data()) != 0.0);
      const GroupVector mr = (-er) * rr - (-ei) * ri;
      const GroupVector mi = (-er) * ri + (-ei) * rr;
      const GroupVector pr = mr * get(b.re, p) - mi * get(b.im, p);
      const GroupVector pi = mr * get(b.im, p) + mi * get(b.re, p);
      bre = on ? bre + pr : bre;
      bim = on ? bim + pi : bim;
    }
    set(b.re, i, bre);
    set(b.im, i, bim);
  }
  back_substitute_group(g, b, x);
}

void NodalEquations::back_substitute_group(int g, const GroupColumn& b, GroupColumn& x) const {
  const EliminationPattern& pt = pattern_;
  const auto& group = pool_[g];
  const int n = n_;
  const GroupVector nan = GroupVector{} + std::nan("");
  for (int i = n; i >= 1; --i) {
    GroupVector sr = get(b.re, i), si = get(b.im, i);
    const int end = pt.row_start[i + 1];
    for (int a = pt.diagonal[i] + 1; a < end; ++a) {
      const int column = pt.slot_column[a];
      if (column > n) break;
      const GroupVector ur = load_group(group[SLOTS + a].v.data());
      const GroupVector ui = load_group(group[SLOTS + a].v.data() + 8);
      const GroupMask on = (ur != 0.0) | (ui != 0.0);
      const GroupVector pr = ur * get(x.re, column) - ui * get(x.im, column);
      const GroupVector pi = ur * get(x.im, column) + ui * get(x.re, column);
      sr = on ? sr - pr : sr;
      si = on ? si - pi : si;
    }
    const GroupVector rr = load_group(group[RECIPROCALS + i].v.data());
    const GroupVector ri = load_group(group[RECIPROCALS + i].v.data() + 8);
    const GroupMask zero = load_group(group[NORMS + i].v.data()) == 0.0;
    set(x.re, i, zero ? nan : sr * rr - si * ri);
    set(x.im, i, zero ? GroupVector{} : sr * ri + si * rr);
  }
}

void NodalEquations::group_unknowns(int g, const std::array<double, SOLVE_LANES>& f,
                                    unsigned lanes) {
  // The source column as the elimination left it: forward substitution is done.
  const EliminationPattern& pt = pattern_;
  const auto& group = pool_[g];
  GroupColumn& b = group_rhs_;
  GroupColumn& x = group_x_;
  b.clear(n_);
  x.clear(n_);
  for (int i = 1; i <= n_; ++i) {
    const int last = pt.row_start[i + 1] - 1;
    if (pt.slot_column[last] != n_ + 1) continue;
    set(b.re, i, load_group(group[SLOTS + last].v.data()));
    set(b.im, i, load_group(group[SLOTS + last].v.data() + 8));
  }
  back_substitute_group(g, b, x);
  const auto put = [&](int block_index, unsigned into) {
    for (int k = 0; k < 8; ++k) {
      if ((into >> k & 1u) == 0) continue;
      Cx* r = block(8 * g + k, block_index);
      r[0] = Cx(0.0, 0.0);
      for (int i = 1; i <= n_; ++i)
        r[i] = Cx(x.re[static_cast<std::size_t>(i)][k], x.im[static_cast<std::size_t>(i)][k]);
    }
  };
  put(0, lanes);
  // Each further block: every lane's right-hand side from its own unknowns, then the group's
  // substitution; a lane without one (a part that cannot be differentiated) gets NaN.
  std::vector<Cx>& one = scratch_;
  for (int blk = 1; blk < blocks_; ++blk) {
    if (blk == 1 && !want_derivative_) continue;
    unsigned had = 0;
    b.clear(n_);
    for (int k = 0; k < 8; ++k) {
      const int l = 8 * g + k;
      if ((lanes >> k & 1u) == 0 || !right_side(l, f[l], block(l, 0), blk, one)) continue;
      had |= 1u << k;
      for (int i = 1; i <= n_; ++i) {
        b.re[static_cast<std::size_t>(i)][k] = one[static_cast<std::size_t>(i)].real();
        b.im[static_cast<std::size_t>(i)][k] = one[static_cast<std::size_t>(i)].imag();
      }
    }
    substitute_group(g, b, x);
    put(blk, had);
    for (int k = 0; k < 8; ++k) {
      if ((lanes >> k & 1u) != 0 && (had >> k & 1u) == 0) {
        Cx* r = block(8 * g + k, blk);
        std::fill(r, r + n_ + 1, Cx(std::nan(""), 0.0));
      }
    }
  }
}

void NodalEquations::pivoted_unknowns(int l, double f) {
  Cx* x = block(l, 0);
  pivoting_.unknowns(x);
  for (int blk = 1; blk < blocks_; ++blk) {
    if (blk == 1 && !want_derivative_) continue;
    Cx* into = block(l, blk);
    if (right_side(l, f, x, blk, scratch_)) {
      pivoting_.substitute(scratch_.data(), into);
    } else {
      std::fill(into, into + n_ + 1, Cx(std::nan(""), 0.0));
    }
  }
}

bool NodalEquations::right_side(int l, double f, const Cx* x, int blk, std::vector<Cx>& b) {
  const int n = n_;
  const int excitations = static_cast<int>(excitations_.size());
  if (blk == 1) {
    // -(dY/dw) x, from the entries whose terms vary with frequency: the others add nothing.
    // The items' derivatives by f, the sum turned into one by w = 2 pi f at the end.
    find_varying_entries();
    for (int v = 0; v < varying_count_; ++v) {
      const int i = varying_[v];
      derivatives_[static_cast<std::size_t>(i)] = item_derivative(items_[i], f, *c_, *w_);
    }
    for (int m = 0; m < line_count_; ++m) {
      const int i = line_items_[m];
      derivatives_[static_cast<std::size_t>(i)] = item_derivative(items_[i], f, *c_, *w_);
    }
    b.assign(static_cast<std::size_t>(n) + 1, Cx(0.0, 0.0));
    const EliminationPattern& pt = pattern_;
    for (const VaryingEntry& e : varying_entries_) {
      Cx dy(0.0, 0.0);
      for (int t = pt.term_start[e.slot]; t < pt.term_start[e.slot + 1]; ++t) {
        const int code = pt.terms[t];
        const Cx d = derivatives_[static_cast<std::size_t>(code % MAX_ITEMS)];
        dy += code >= MAX_ITEMS ? -d : d;
      }
      b[static_cast<std::size_t>(e.row)] -= dy * x[e.column];
    }
    constexpr double TURN = 2.0 * std::numbers::pi;
    for (Cx& v : b) v /= TURN;
    return true;
  }
  if (blk < 2 + excitations) {
    b.assign(static_cast<std::size_t>(n) + 1, Cx(0.0, 0.0));
    for (const auto& [place, value] : excitations_[static_cast<std::size_t>(blk - 2)]) {
      b[static_cast<std::size_t>(place)] += value;
    }
    return true;
  }
  return part_right_side(l, f, parts_[static_cast<std::size_t>(blk - 2 - excitations)], x, b);
}
