// Branch admittances: working values by type and member, and the per-frequency contributions.
#include "analysis/branch_admittance.h"

#include <cmath>
#include <numbers>

#include "analysis/admittance_formulas.h"

namespace {

using admittance::DC_SHORT_CONDUCTANCE;
constexpr double DEFAULT_VELOCITY_FACTOR = 0.75;
constexpr double PHASE_PER_INCH_PER_HZ = 5.323446e-10;  // 2 pi x 0.0254 m / speed of light
constexpr double NEPERS_PER_DB_PER_INCH = 9.594105e-05;  // (ln 10 / 20) / 1200 inches
constexpr double LOSS_FLOOR = 1.0e-18;
// Below this |Zo sinh(gamma l)| the line's series arm is the same short an inductor is at 0 Hz.
constexpr double LINE_SHORT_IMPEDANCE = 1.0 / DC_SHORT_CONDUCTANCE;

bool both_values_zero(const Branch& b) { return b.value1 == 0.0f && b.value2 == 0.0f; }

// The values of the branches, from the record's 32-bit values or from 64-bit ones.
struct ValueReader {
  const CircuitRecord& c;
  const BranchValues* values;  // none: the record's
  double full_turn;            // 2 pi
  double degrees_per_radian;
  double value1(int j) const { return values ? values->value1[j] : c.branch(j).value1; }
  double value2(int j) const { return values ? values->value2[j] : c.branch(j).value2; }
  // value1 of branch j, or 0 when j lies outside the list.
  double value1_or_zero(int j) const { return j >= 1 && j <= c.branch_count ? value1(j) : 0.0; }
};

// The total attenuation in nepers of the line whose member 0 is branch start.
double line_attenuation(const ValueReader& v, int start) {
  const double length = v.value1_or_zero(start + 1);
  const double loss = v.value1_or_zero(start + 2);
  return loss * length * NEPERS_PER_DB_PER_INCH + LOSS_FLOOR;
}

void set(WorkingData& w, int j, double v1, double v2) {
  if (j < 1 || j > MAX_BRANCHES) return;
  w.workingValue1[j] = v1;
  w.workingValue2[j] = v2;
}

void prepare_working_values(const ValueReader& values, int j, WorkingData& w) {
  const CircuitRecord& c = values.c;
  const Branch& br = c.branch(j);
  const SplitCode sc = split_type_code(br.type_code);
  const double a = values.value1(j);
  const double b = values.value2(j);
  const double k = values.full_turn;
  const double degrees_per_radian = values.degrees_per_radian;

  if (sc.kind == 2 && sc.base == TransmissionLine) {
    const int start = j - sc.position;
    const double attenuation = line_attenuation(values, start);
    if (sc.position == 0) {
      const double velocity = b != 0.0 ? b : DEFAULT_VELOCITY_FACTOR;
      set(w, j, a, values.value1_or_zero(start + 1) * PHASE_PER_INCH_PER_HZ / velocity);
      // sinh and cosh taken whole in 64 bits: with halves rounded to 32 bits first, a short
      // low-loss line would lose its attenuation altogether.
      set(w, start + 1, std::sinh(attenuation), std::cosh(attenuation));
      set(w, start + 2, attenuation, 0.0);
    } else if (sc.position == 2) {
      set(w, j, attenuation, 0.0);
    }
    return;
  }
  if (sc.kind == 1 && sc.base != Inductor) {
    // The coupling gains are stored with the sign they show; they act the other way round.
    set(w, j, -a, 0.0);
    return;
  }
  if (sc.kind == 3 && sc.position == 3) {
    set(w, j, b, 0.0);  // the output conductance is kept as entered
    return;
  }
  if (sc.kind == 4 && sc.position >= 3) {
    set(w, j, a, b);  // gain and frequency coefficient, used at every frequency
    return;
  }

  double v1 = 0.0;
  double v2 = 0.0;
  switch (sc.base) {
    case Resistor:
      v1 = 1.0 / a;
      break;
    case Capacitor:
      v2 = k * a;
      break;
    case Inductor:
      v2 = -1.0 / (k * a);
      break;
    case InductorWithQ:
      v1 = b / (k * a * (1.0 + b * b));
      v2 = -b * v1;
      break;
    case CapacitorWithQ:
      v1 = (k * a) / b;
      v2 = k * a;
      break;
    case SeriesRL:
      v1 = a;
      v2 = -k * b;
      break;
    case SeriesRC:
      v1 = a;
      v2 = k * b;
      break;
    case ParallelRC:
      v1 = 1.0 / a;
      v2 = k * b;
      break;
    case ParallelRL:
      v1 = 1.0 / a;
      v2 = -1.0 / (k * b);
      break;
    case AcCurrentSource:
    case AcVoltageSource:
      v1 = a * std::cos(b / degrees_per_radian);
      v2 = a * std::sin(b / degrees_per_radian);
      break;
    case DcCurrentSource:
    case VoltageControlledSource:
    case CurrentControlledSource:
    case DcVoltageSource:
    case VoltageControlledVoltageSource:
    case CurrentControlledVoltageSource:
      v1 = a;
      break;
    default:
      break;
  }
  set(w, j, v1, v2);
}

}  // namespace

void prepare_working_values(const CircuitRecord& c, int j, const ConfigData& config, WorkingData& w) {
  prepare_working_values(ValueReader{c, nullptr, config.fullTurn, config.degreesPerRadian}, j, w);
}

void prepare_working_values(const CircuitRecord& c, const BranchValues& values, int j,
                            WorkingData& w) {
  prepare_working_values(ValueReader{c, &values, 2.0 * std::numbers::pi, 180.0 / std::numbers::pi},
                         j, w);
}

FrequencyStep::FrequencyStep(const CircuitRecord& c, const WorkingData& w, double f)
    : c_(c), w_(w), f_(f), r_(f == 0.0 ? 0.0 : 1.0 / f) {}

std::complex<double> FrequencyStep::passive_admittance(int base, int j) const {
  namespace a = admittance;
  const double v1 = w_.workingValue1[j];
  const double v2 = w_.workingValue2[j];
  const bool dc = f_ == 0.0;
  a::Value<double> y{0.0, 0.0};
  switch (base) {
    case Resistor:
      y = a::constant<double>(v1, v2);
      break;
    case Capacitor:
    case ParallelRC:
      y = a::frequency_imag(v1, v2, f_);
      break;
    case Inductor:
    case ParallelRL:
      y = a::reciprocal_imag(v1, v2, r_, dc);
      break;
    case InductorWithQ:
      y = a::inductor_q(v1, v2, r_, dc);
      break;
    case CapacitorWithQ:
      y = a::capacitor_q(v1, v2, f_);
      break;
    case SeriesRL:
      y = a::series_rl(v1, v2, f_);
      break;
    case SeriesRC:
      y = a::series_rc(v1, v2, f_);
      break;
    default:
      break;
  }
  return {y.re, y.im};
}

Participation participation(const CircuitRecord& c, int j, int& line_start) {
  const Branch& br = c.branch(j);
  if (br.dep_ref <= 0) return {};
  const SplitCode sc = split_type_code(br.type_code);
  if (sc.kind == 2 && sc.base == TransmissionLine) {
    const int start = j - sc.position;
    if (sc.position == 0) {
      line_start = 0;
      if (both_values_zero(br) || start + 2 > c.branch_count) return {};
      line_start = start;
    } else if (line_start != start || start < 1) {
      return {};
    }
    return {ContributionKind::Admittance, 0};
  }
  // A voltage source of 0 V is still a short.
  if (sc.base == AcVoltageSource || sc.base == DcVoltageSource) return {ContributionKind::VoltageSource, 0};
  if (both_values_zero(br) && !is_voltage_source(sc.base)) return {};
  switch (sc.base) {
    case Resistor:
    case Capacitor:
    case Inductor:
    case InductorWithQ:
    case CapacitorWithQ:
    case SeriesRL:
    case SeriesRC:
    case ParallelRC:
    case ParallelRL:
      return {ContributionKind::Admittance, 0};
    case AcCurrentSource:
    case DcCurrentSource:
      return {ContributionKind::Current, 0};
    case VoltageControlledSource:
    case CurrentControlledSource:
    case VoltageControlledVoltageSource:
    case CurrentControlledVoltageSource: {
      // A reference still pending, or lost by deletion, names no branch.
      const int k = br.dep_ref;
      if (k > c.branch_count) return {};
      const Branch& controller = c.branch(k);
      if (controller.dep_ref <= 0) return {};
      if (senses_current(sc.base) && !is_voltage_source(controller.type_code)) {
        // Only a passive branch that takes part, or a voltage source, carries a current.
        const int base = split_type_code(controller.type_code).base;
        if (base < Resistor || base > ParallelRL || both_values_zero(controller)) return {};
      }
      return {is_voltage_source(sc.base) ? ContributionKind::ControlledVoltage : ContributionKind::Controlled, k};
    }
    default:
      return {};
  }
}

void settle_source_controls(const CircuitRecord& c, Participation* p) {
  // Each pass drops at least one source until none changes; chains are at most the list long.
  for (bool changed = true; changed;) {
    changed = false;
    for (int j = 1; j <= c.branch_count; ++j) {
      const int k = p[j].controller;
      if (p[j].kind == ContributionKind::None || k < 1 || !is_voltage_source(c.branch(k).type_code)) continue;
      if (has_current_unknown(p[k].kind)) continue;
      p[j] = {};
      changed = true;
    }
  }
}

Contribution FrequencyStep::contribution(int j) {
  const Participation p = participation(c_, j, lineStart_);
  if (p.kind == ContributionKind::None) return {};
  const SplitCode sc = split_type_code(c_.branch(j).type_code);
  const double v1 = w_.workingValue1[j];
  const double v2 = w_.workingValue2[j];

  if (sc.kind == 2 && sc.base == TransmissionLine) {
    if (sc.position != 0) return {p.kind, sc.position == 1 ? lineSeries_ : lineShunt_, 0};
    // The exact pi-equivalent: shunt, series, shunt.
    const double theta = f_ * v2;
    const double sh = w_.workingValue1[j + 1];
    const double ch = w_.workingValue2[j + 1];
    const double zo = v1;
    const std::complex<double> sinh_gl(std::cos(theta) * sh, std::sin(theta) * ch);
    const double sinh_sq = std::norm(sinh_gl);
    const double sinh_abs = std::sqrt(sinh_sq);
    // Where the series arm would pass 1 MS (no loss at 0 Hz, theta a multiple of pi) it is
    // the short an inductor is at 0 Hz, kept in the direction of conj(sinh gamma l). A
    // negative Zo negates the line; it does not short it.
    if (std::fabs(zo) * sinh_abs < LINE_SHORT_IMPEDANCE) {
      lineSeries_ = sinh_abs == 0.0 ? std::complex<double>(DC_SHORT_CONDUCTANCE, 0.0)
                                    : DC_SHORT_CONDUCTANCE * std::conj(sinh_gl) / sinh_abs;
    } else {
      lineSeries_ = std::conj(sinh_gl) / (zo * sinh_sq);
    }
    const std::complex<double> cosh_gl_less_one(std::cos(theta) * ch - 1.0, std::sin(theta) * sh);
    lineShunt_ = cosh_gl_less_one * lineSeries_;
    return {p.kind, lineShunt_, 0};
  }

  switch (p.kind) {
    case ContributionKind::Admittance:
      return {p.kind, passive_admittance(sc.base, j), 0};
    case ContributionKind::Current:
      if (sc.base == DcCurrentSource && f_ != 0.0) return {};  // a DC source acts at 0 Hz only
      return {p.kind, {v1, v2}, 0};
    case ContributionKind::Controlled: {
      std::complex<double> g(v1, v2);
      if (sc.kind == 4) {
        const admittance::Value<double> y = admittance::op_amp_gain(v1, v2, f_);
        g = {y.re, y.im};
      }
      if (sc.base == CurrentControlledSource && !is_voltage_source(c_.branch(p.controller).type_code)) {
        // The current through the controller: its admittance times the voltage across it.
        const int k = p.controller;
        g = g.real() * passive_admittance(split_type_code(c_.branch(k).type_code).base, k);
      }
      return {p.kind, g, p.controller};
    }
    case ContributionKind::VoltageSource:
      if (sc.base == DcVoltageSource && f_ != 0.0) return {p.kind, {0.0, 0.0}, 0};  // 0 V: a short
      return {p.kind, {v1, v2}, 0};
    case ContributionKind::ControlledVoltage: {
      std::complex<double> g(v1, 0.0);
      const int k = p.controller;
      if (sc.base == CurrentControlledVoltageSource && !is_voltage_source(c_.branch(k).type_code)) {
        g = v1 * passive_admittance(split_type_code(c_.branch(k).type_code).base, k);
      }
      return {p.kind, g, k};
    }
    default:
      return {};
  }
}
