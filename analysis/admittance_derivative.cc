// Each formula of admittance_formulas.h differentiated by hand: b = f v2 throughout.
#include "analysis/admittance_derivative.h"

#include <cmath>
#include <utility>

#include "analysis/admittance_formulas.h"

namespace {

using Cx = std::complex<double>;
using nodal_lanes::Formula;

constexpr Cx J(0.0, 1.0);

// 1 / z without the library's division, which guards against overflow at many times the cost;
// the values here are admittances and gains of a circuit, far inside the range.
Cx inverse(Cx z) {
  const double norm = z.real() * z.real() + z.imag() * z.imag();
  return {z.real() / norm, -z.imag() / norm};
}

Cx formula_derivative(Formula formula, double v1, double v2, double f) {
  const bool dc = f == 0.0;
  switch (formula) {
    case Formula::FrequencyImag:  // (v1, f v2)
      return {0.0, v2};
    case Formula::ReciprocalImag:  // (v1, v2 / f)
      return dc ? Cx(0.0, 0.0) : Cx(0.0, -v2 / (f * f));
    case Formula::InductorQ:  // (v1 / f, v2 / f)
      return dc ? Cx(0.0, 0.0) : Cx(-v1 / (f * f), -v2 / (f * f));
    case Formula::CapacitorQ:  // (f v1, f v2)
      return {v1, v2};
    case Formula::SeriesRL: {  // 1 / (v1 - j f v2)
      const Cx y = inverse(Cx(v1, -f * v2));
      return J * v2 * y * y;
    }
    case Formula::SeriesRC: {  // j b / (1 + j b v1)
      const Cx d(1.0, f * v2 * v1);
      return J * v2 * inverse(d * d);
    }
    case Formula::OpAmpGain: {  // v1 / (1 + j f |v2|)
      const Cx d(1.0, f * std::fabs(v2));
      return -J * v1 * std::fabs(v2) * inverse(d * d);
    }
    case Formula::Constant:
    case Formula::LineMember:
      break;
  }
  return {0.0, 0.0};
}

// The formula's value at f, as the lane kernel works it out.
Cx formula_value(Formula formula, double v1, double v2, double f) {
  namespace a = admittance;
  const bool dc = f == 0.0;
  const double r = dc ? 0.0 : 1.0 / f;
  a::Value<double> y{0.0, 0.0};
  switch (formula) {
    case Formula::Constant: y = a::constant<double>(v1, v2); break;
    case Formula::FrequencyImag: y = a::frequency_imag(v1, v2, f); break;
    case Formula::ReciprocalImag: y = a::reciprocal_imag(v1, v2, r, dc); break;
    case Formula::InductorQ: y = a::inductor_q(v1, v2, r, dc); break;
    case Formula::CapacitorQ: y = a::capacitor_q(v1, v2, f); break;
    case Formula::SeriesRL: y = a::series_rl(v1, v2, f); break;
    case Formula::SeriesRC: y = a::series_rc(v1, v2, f); break;
    case Formula::OpAmpGain: y = a::op_amp_gain(v1, v2, f); break;
    case Formula::LineMember: break;
  }
  return {y.re, y.im};
}

// A line's pi-equivalent: series 1 / (Zo sinh gl), shunt (cosh gl - 1) times the series, with
// gl = attenuation + j f v2.
Cx line_derivative(const CircuitRecord& c, const WorkingData& w, int j, double f) {
  const SplitCode sc = split_type_code(c.branch(j).type_code);
  const int start = j - sc.position;
  const double zo = w.workingValue1[start];
  const double v2 = w.workingValue2[start];
  const double theta = f * v2;
  const double sh = w.workingValue1[start + 1];
  const double ch = w.workingValue2[start + 1];
  const Cx sinh_gl(std::cos(theta) * sh, std::sin(theta) * ch);
  const Cx cosh_gl(std::cos(theta) * ch, std::sin(theta) * sh);
  if (std::fabs(zo) * std::abs(sinh_gl) < 1.0 / admittance::DC_SHORT_CONDUCTANCE) return {0.0, 0.0};
  const Cx series = inverse(zo * sinh_gl);
  const Cx d_series = -J * v2 * cosh_gl * series * inverse(sinh_gl);
  if (sc.position == 1) return d_series;
  return J * v2 * sinh_gl * series + (cosh_gl - 1.0) * d_series;
}

// The formula's partial derivatives with respect to its two working values at f.
std::pair<Cx, Cx> formula_partials(Formula formula, double v1, double v2, double f) {
  const bool dc = f == 0.0;
  switch (formula) {
    case Formula::Constant:
      return {1.0, J};
    case Formula::FrequencyImag:
      return {1.0, J * f};
    case Formula::ReciprocalImag:
      if (dc) break;
      return {1.0, J / f};
    case Formula::InductorQ:
      if (dc) break;
      return {1.0 / f, J / f};
    case Formula::CapacitorQ:
      return {f, J * f};
    case Formula::SeriesRL: {  // 1 / (v1 - j f v2)
      const Cx y = inverse(Cx(v1, -f * v2));
      return {-y * y, J * f * y * y};
    }
    case Formula::SeriesRC: {  // j f v2 / (1 + j f v2 v1)
      const Cx d(1.0, f * v2 * v1);
      const Cx y = J * f * v2 * inverse(d);
      return {-y * y, J * f * inverse(d * d)};
    }
    case Formula::OpAmpGain:  // the gain v1 alone; v2 sets the frequency
      return {inverse(Cx(1.0, f * std::fabs(v2))), 0.0};
    case Formula::LineMember:
      break;
  }
  return {0.0, 0.0};
}

}  // namespace

Cx item_relative_change(const nodal_lanes::Item& item, double f, int e1, int e2) {
  const Cx y = formula_value(item.formula, item.v1, item.v2, f);
  if (y == Cx(0.0, 0.0)) return {0.0, 0.0};
  const auto [p1, p2] = formula_partials(item.formula, item.v1, item.v2, f);
  return (static_cast<double>(e1) * item.v1 * p1 + static_cast<double>(e2) * item.v2 * p2) / y;
}

bool part_exponents(const Branch& b, bool second, int& e1, int& e2) {
  const SplitCode sc = split_type_code(b.type_code);
  if (sc.kind == 2) return false;
  e1 = e2 = 1;
  switch (sc.base) {
    case Resistor:
    case Inductor:
    case InductorWithQ:
      e1 = e2 = -1;
      break;
    case SeriesRL:
    case SeriesRC:
      (second ? e1 : e2) = 0;
      break;
    case ParallelRC:
      e1 = second ? 0 : -1;
      e2 = second ? 1 : 0;
      break;
    case ParallelRL:
      e1 = second ? 0 : -1;
      e2 = second ? -1 : 0;
      break;
    default:  // a capacitor, a source's magnitude, a gain: in proportion
      break;
  }
  return true;
}

Cx item_derivative(const nodal_lanes::Item& item, double f, const CircuitRecord& c,
                   const WorkingData& w) {
  if (item.dc_only) return {0.0, 0.0};
  if (item.formula == Formula::LineMember) return line_derivative(c, w, item.branch, f);
  const Cx d = formula_derivative(item.formula, item.v1, item.v2, f);
  if (!item.current_gain) return d;
  // The gain's real part times the controller's admittance.
  const double gain = formula_value(item.formula, item.v1, item.v2, f).real();
  const Cx controller = formula_value(item.controller_formula, item.cv1, item.cv2, f);
  const Cx d_controller = formula_derivative(item.controller_formula, item.cv1, item.cv2, f);
  return gain * d_controller + d.real() * controller;
}
