// Level, phase and delay of a probe's values.
#include "tool/ac/ac_response.h"

#include <cmath>
#include <numbers>

double level_db(std::complex<double> v) { return 20.0 * std::log10(std::abs(v)); }

// -Im(V' / V), as Im(V' conj V) / |V|^2 without the library's guarded division, which costs
// several times as much; |V|^2 underflows only below about 1e-154, where the delay is not
// finite and its field is left empty.
double group_delay(const ProbeValue& v) {
  const std::complex<double> d = v.derivative;
  const std::complex<double> x = v.value;
  return -(d.imag() * x.real() - d.real() * x.imag()) / (x.real() * x.real() + x.imag() * x.imag());
}

double phase_near(std::complex<double> v, double near) {
  const double p = std::arg(v) * 180.0 / std::numbers::pi;
  return p + 360.0 * std::round((near - p) / 360.0);
}

std::vector<double> unwrapped_phases(const ProbeValue* values, std::size_t count) {
  std::vector<double> phase(count, std::nan(""));
  double last = 0.0;
  bool any = false;
  for (std::size_t k = 0; k < count; ++k) {
    if (!values[k].ok) continue;
    phase[k] = any ? phase_near(values[k].value, last)
                   : std::arg(values[k].value) * 180.0 / std::numbers::pi;
    last = phase[k];
    any = true;
  }
  return phase;
}
