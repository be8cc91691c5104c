// Branch admittances: the per-frequency contributions of the working values.
#include "analysis/branch_admittance.h"

#include <cmath>

#include "analysis/admittance_formulas.h"

namespace {

using admittance::DC_SHORT_CONDUCTANCE;
// Below this |Zo sinh(gamma l)| the line's series arm is the same short an inductor is at 0 Hz.
constexpr double LINE_SHORT_IMPEDANCE = 1.0 / DC_SHORT_CONDUCTANCE;

}  // namespace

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
