// Probes from the unknowns: voltages, ratios, branch currents and impedances.
#include "tool/ac/ac_engine.h"

#include <algorithm>
#include <cmath>

namespace {

using Cx = std::complex<double>;

// A complex value counts as usable only if both parts are finite, so a NaN or infinity from a
// division by zero marks the result as not ok.
bool finite(Cx v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

}  // namespace

// Entries stay in their default state until a solve fills them, so a frequency whose solve fails
// keeps that default, matching the empty value at() returns.
SweepValues unsolved_values(std::size_t count) {
  SweepValues values;
  values.resize(count);
  return values;
}

AcEngine::AcEngine(const AcCircuit& circuit, const std::vector<Probe>& probes)
    : circuit_(circuit), probes_(probes), equations_(std::make_unique<NodalEquations>()) {
  prepare();
}

// Sets up the equations once for all later solves. Parts are added in the order of parts_, because
// part_derivative() later asks for them by that same index q. Each impedance probe gets its own
// excitation, and its number is kept in excitation_; other probes keep -1.
void AcEngine::prepare() {
  const ToolRecords& s = *circuit_.records;
  NodalEquations& eq = *equations_;
  eq.prepare(s.circuit, s.working, &circuit_.values);
  eq.want_unknowns(derivatives_);
  for (const Part& q : parts_) eq.add_part(q.branch, q.second, q.value);
  excitation_.assign(probes_.size(), -1);
  for (std::size_t p = 0; p < probes_.size(); ++p) {
    const Probe& probe = probes_[p];
    if (!probe.impedance()) continue;
    const int e = eq.add_excitation();
    excitation_[p] = e;
    if (probe.kind == ProbeKind::Impedance) {
      // With 1 A driven into the node, the voltage found there equals the impedance in ohms.
      eq.excite(e, working_node(s.circuit, probe.a), 1.0);
      continue;
    }
    // Zero means the branch has no current unknown of its own. value() makes the same test to
    // interpret the response, so the two must stay in step.
    const int u = eq.current_unknown(probe.branch);
    if (u != 0) {
      eq.excite(e, u, 1.0);  // 1 V in the source's own equation
    } else {
      // 1 A into the plus node, out of the minus node.
      eq.excite(e, s.working.plus[probe.branch], 1.0);
      eq.excite(e, s.working.minus[probe.branch], -1.0);
    }
  }
}

// Unknown u (0: ground).
AcEngine::Unknown AcEngine::unknown(int l, int u) const {
  // Ground is the reference: its voltage and derivative are zero, and the equations are not asked
  // for it.
  if (u == 0) return {true, 0.0, 0.0};
  const Cx x = equations_->unknown(l, u);
  return {finite(x), x, equations_->derivative(l, u)};
}

AcEngine::Unknown AcEngine::between(int l, int a, int b) const {
  const Unknown p = unknown(l, a);
  const Unknown m = unknown(l, b);
  return {p.ok && m.ok, p.x - m.x, p.dx - m.dx};
}

AcEngine::Unknown AcEngine::across(int l, int a, int b) const {
  const CircuitRecord& c = circuit_.records->circuit;
  // A node beyond the highest the check pass found touches no branch that takes part.
  if (a > c.max_node || b > c.max_node) return {false, 0.0, 0.0};
  // Ground is kept out of working_node() and passed on as unknown 0.
  return between(l, a == 0 ? 0 : working_node(c, a), b == 0 ? 0 : working_node(c, b));
}

// The current through the branch from its plus to its minus node, by how it takes part.
ProbeValue AcEngine::current(int l, double f, const Probe& p) const {
  const NodalEquations& eq = *equations_;
  const WorkingData& w = circuit_.records->working;
  const int j = p.branch;
  Unknown i{true, 0.0, 0.0};
  switch (eq.branch_kind(j)) {
    case ContributionKind::None:
      break;
    case ContributionKind::Admittance: {
      const Unknown v = between(l, w.plus[j], w.minus[j]);
      // The current is y * v, so its derivative by frequency follows the product rule, dy * v + y
      // * dv.
      Cx y = eq.branch_value(l, j);
      Cx dy = eq.branch_value_derivative(j, f);
      // A parallel pair's resistance is its first working value, the rest is its L or C.
      if (p.part == PairPart::Resistance) {
        y = w.workingValue1[j];
        dy = 0.0;
      } else if (p.part == PairPart::Reactance) {
        // With y = 0.01 + 0.02j and a first working value of 0.01, the resistance carries 0.01 * v
        // and the reactance 0.02j * v. dy needs no correction, as the part subtracted is constant
        // over frequency.
        y -= w.workingValue1[j];
      }
      i = {v.ok, y * v.x, dy * v.x + y * v.dx};
      break;
    }
    case ContributionKind::Current:
      // The branch value counts current opposite to the plus-to-minus direction, hence the minus
      // sign; it does not vary with frequency.
      i = {true, -eq.branch_value(l, j), 0.0};
      break;
    case ContributionKind::Controlled: {
      const int k = eq.branch_controller(j);
      const int sensed = eq.current_unknown(k);
      const bool by_current =
          senses_current(split_type_code(circuit_.records->circuit.branch(j).type_code).base) &&
          sensed != 0;
      // A current-sensing branch reads its controller's current unknown if there is one. Otherwise
      // the controlling quantity is the voltage across the controller, and g must be a gain on
      // that voltage.
      const Unknown c = by_current ? unknown(l, sensed) : between(l, w.plus[k], w.minus[k]);
      const Cx g = eq.branch_value(l, j);
      i = {c.ok, -g * c.x, -(eq.branch_value_derivative(j, f) * c.x + g * c.dx)};
      break;
    }
    case ContributionKind::VoltageSource:
    case ContributionKind::ControlledVoltage:
      i = unknown(l, eq.current_unknown(j));
      break;
  }
  // A turned probe counts current from minus to plus, so value and derivative both change sign.
  const double sign = p.turned ? -1.0 : 1.0;
  return {i.ok, sign * i.x, sign * i.dx};
}

ProbeValue AcEngine::value(int l, double f, int probe) const {
  const Probe& p = probes_[static_cast<std::size_t>(probe)];
  const NodalEquations& eq = *equations_;
  switch (p.kind) {
    case ProbeKind::Voltage: {
      const Unknown v = across(l, p.a, p.b);
      return {v.ok, v.x, v.dx};
    }
    case ProbeKind::Ratio: {
      const Unknown n = across(l, p.a, p.b);
      const Unknown d = across(l, p.c, p.d);
      const Cx r = n.x / d.x;
      // Quotient rule written with the ratio itself. For n = 6, d = 2, dn = 1 and dd = 0.5, r is 3
      // and the derivative is (1 - 1.5) / 2 = -0.25. A zero denominator makes r non-finite and the
      // value not ok.
      return {n.ok && d.ok && finite(r), r, (n.dx - r * d.dx) / d.x};
    }
    case ProbeKind::Current:
      return current(l, f, p);
    case ProbeKind::Impedance: {
      if (p.a > circuit_.records->circuit.max_node) return {};
      const Cx z = eq.response(l, excitation_[static_cast<std::size_t>(probe)],
                               working_node(circuit_.records->circuit, p.a));
      return {finite(z), z, 0.0};
    }
    case ProbeKind::SourceImpedance: {
      const int e = excitation_[static_cast<std::size_t>(probe)];
      const int u = eq.current_unknown(p.branch);
      const WorkingData& w = circuit_.records->working;
      const auto at = [&](int k) { return k == 0 ? Cx(0.0, 0.0) : eq.response(l, e, k); };
      // A voltage source of 1 V: the current it drives out of its plus node is -u.
      const Cx z =
          u != 0 ? -1.0 / eq.response(l, e, u) : at(w.plus[p.branch]) - at(w.minus[p.branch]);
      // For a voltage source, a response of -0.02 A to 1 V gives 50 ohms; a response of zero gives
      // a non-finite z, reported as not ok.
      return {finite(z), z, 0.0};
    }
  }
  return {};
}

AcEngine::Cx AcEngine::part_across(int l, int q, int a, int b) const {
  const CircuitRecord& c = circuit_.records->circuit;
  if (a > c.max_node || b > c.max_node) return {std::nan(""), 0.0};
  const auto at = [&](int k) {
    return k == 0 ? Cx(0.0, 0.0) : equations_->part_derivative(l, q, working_node(c, k));
  };
  return at(a) - at(b);
}

AcEngine::Cx AcEngine::part_derivative(int l, int q, int probe, const ProbeValue& v) const {
  const Probe& p = probes_[static_cast<std::size_t>(probe)];
  switch (p.kind) {
    case ProbeKind::Voltage:
      return part_across(l, q, p.a, p.b);
    case ProbeKind::Ratio: {
      const Cx d = across(l, p.c, p.d).x;
      // Same quotient rule as in value(), by part value instead of frequency. v must be this
      // probe's ratio from the same lane.
      return (part_across(l, q, p.a, p.b) - v.value * part_across(l, q, p.c, p.d)) / d;
    }
    default:
      // Part derivatives exist only for voltages and ratios; NaN marks the rest as not available.
      return {std::nan(""), 0.0};
  }
}

void AcEngine::solve(const std::vector<double>& f, SweepValues& values) {
  values = unsolved_values(probes_.size() * f.size());
  // Clears results of earlier solves, which solve_part() alone would keep when the size is
  // unchanged.
  part_derivatives_.assign(parts_.size() * probes_.size() * f.size(), Cx(std::nan(""), 0.0));
  solve_part(f, 0, f.size(), values);
}

// Solves only frequencies begin to end - 1, but indexes by the whole of f, so values must already
// hold probes times f.size() entries. Calls on separate ranges of the same f therefore fill one
// shared table.
void AcEngine::solve_part(const std::vector<double>& f, std::size_t begin, std::size_t end,
                          SweepValues& values) {
  const std::size_t count = f.size();
  // With parts, their derivatives at every frequency (those not solved here NaN).
  if (part_derivatives_.size() != parts_.size() * probes_.size() * count)
    part_derivatives_.assign(parts_.size() * probes_.size() * count, Cx(std::nan(""), 0.0));
  std::array<double, SOLVE_LANES> lanes{};
  std::array<PointSolution, SOLVE_LANES> out{};
  for (std::size_t first = begin; first < end; first += SOLVE_LANES) {
    // A last, partial group repeats its last frequency in the lanes it does not need.
    const int used = static_cast<int>(std::min<std::size_t>(SOLVE_LANES, end - first));
    for (int l = 0; l < SOLVE_LANES; ++l)
      lanes[l] = f[first + static_cast<std::size_t>(std::min(l, used - 1))];
    // The unknowns are read by lane number alone, so everything needed from this group must be
    // taken before the next solve.
    equations_->solve(lanes, used, out);
    for (int l = 0; l < used; ++l) {
      if (!out[l].ok) continue;
      const std::size_t k = first + static_cast<std::size_t>(l);
      for (std::size_t p = 0; p < probes_.size(); ++p) {
        // Values lie probe by probe: with 100 frequencies, probe 2 at frequency 5 is entry 205. It
        // is stored first because the part derivative of a ratio reads it.
        values[p * count + k] = value(l, lanes[l], static_cast<int>(p));
        for (std::size_t q = 0; q < parts_.size(); ++q) {
          // Parts form the outermost level: with 2 probes and 100 frequencies, part 1, probe 0,
          // frequency 5 is entry (1 * 2 + 0) * 100 + 5 = 205.
          part_derivatives_[(q * probes_.size() + p) * count + k] =
              part_derivative(l, static_cast<int>(q), static_cast<int>(p), values[p * count + k]);
        }
      }
    }
  }
}

// Solves a single frequency outside the sweep: all lanes hold f, but only lane 0 is used and read.
// The sweep's part derivatives are left untouched.
ProbeValue AcEngine::at(int probe, double f) {
  std::array<double, SOLVE_LANES> lanes{};
  lanes.fill(f);
  std::array<PointSolution, SOLVE_LANES> out{};
  equations_->solve(lanes, 1, out);
  if (!out[0].ok) return {};
  return value(0, f, probe);
}
