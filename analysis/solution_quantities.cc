// Solution quantities: the display arrays of the two views.
#include "analysis/solution_quantities.h"

#include <cmath>
#include <limits>

#include "analysis/saturating_real.h"
#include "common/config_image.h"

namespace {

constexpr float LARGEST = std::numeric_limits<float>::max();

// A result held at the largest 32-bit real stands for one that did not fit.
bool overflowed(float v) { return std::fabs(v) >= LARGEST; }

// A value that overflowed is absent, and the view says so.
void set_checked(DisplayColumn& column, int k, float v, bool& overflow) {
  column.value[k] = v;
  column.absent[k] = overflowed(v);
  if (column.absent[k]) overflow = true;
}

// 20 log10 of |v / reference| to two decimals with halves away from zero. Formed in 64 bits
// so that no ratio of two extreme 32-bit reals overflows. Zero only for a voltage that has
// no level (the caller marks it absent).
float level_db(float v, float reference) {
  const double ratio = std::fabs(static_cast<double>(v) / reference);
  if (ratio == 0.0 || !std::isfinite(ratio)) return 0.0f;
  const double level = 20.0 * std::log10(ratio);
  return saturate_to_float(std::round(level * 100.0) / 100.0);
}

// Minus the phase step between neighbouring frequencies, taken the short way round, over the
// step in angular frequency: a falling phase is a positive delay, a rising one a negative
// delay. The caller leaves out a step of no frequency.
float group_delay(float phase, float previous_phase, float f, float previous_f, const ConfigData& config) {
  double step = static_cast<double>(phase) - previous_phase;
  const double half_turn = 2.0 * config.quarterTurn;
  if (step > half_turn) step -= config.fullTurn;
  if (step < -half_turn) step += config.fullTurn;
  const double df = static_cast<double>(f) - previous_f;
  return saturate_to_float(-step / (df * config.fullTurn));
}

float degrees(float radians, float f, const ConfigData& config) {
  return f == 0.0f ? 0.0f
                   : saturate_to_float(static_cast<double>(radians) * config.degreesPerRadian);
}

// At 0 Hz the impedance is real: its sign rides on the magnitude and the phase is 0, as for the
// voltage.
void fill_impedance(const Solution& sol, float f, const ConfigData& config, int k, ImpedanceView& z,
                    bool& overflow) {
  set_checked(z.magnitude, k, sol.drivingPointMagnitude[k], overflow);
  z.phase.value[k] = degrees(sol.drivingPointPhase[k], f, config);
  z.phase.absent[k] = false;
  set_checked(z.real, k, sol.drivingPointReal[k], overflow);
  set_checked(z.imaginary, k, sol.drivingPointImaginary[k], overflow);
}

void fill_response(const Solution& sol, const FrequencySweep& sweep, const ConfigData& config,
                   int k, ResponseView& r, bool& overflow) {
  const auto& f = sweep.frequencyList;
  const float v = sol.outputMagnitude[k];
  r.level.value[k] = level_db(v, sweep.zeroDbReference);
  r.phase.value[k] = degrees(sol.outputPhase[k], f[k], config);
  r.volts.value[k] = saturate_to_float(v);
  // No voltage: no level (not the reference level) and no phase.
  r.level.absent[k] = v == 0.0f || overflowed(v);
  r.phase.absent[k] = v == 0.0f;
  r.volts.absent[k] = v != 0.0f && overflowed(v);
  if (v == 0.0f) r.phase.value[k] = 0.0f;
  if (r.volts.absent[k]) overflow = true;
  r.delay.value[k] = 0.0f;
  r.delay.absent[k] = false;
  if (k == 1) return;
  // Neither a pair one of which has no voltage nor a step of no frequency (a fine sweep
  // rounded to one 32-bit frequency, two 0 Hz rows of a file) has a delay.
  if (v == 0.0f || sol.outputMagnitude[k - 1] == 0.0f || f[k] == f[k - 1]) {
    r.delay.absent[k] = true;
    return;
  }
  set_checked(r.delay, k,
              group_delay(sol.outputPhase[k], sol.outputPhase[k - 1], f[k], f[k - 1], config),
              overflow);
}

}  // namespace

void compute_display_arrays(const Solution& sol, const FrequencySweep& sweep,
                            const ConfigData& config, Quantity quantity, DisplayArrays& d) {
  d.overflow = false;
  for (int k = 1; k <= sweep.sweepCount && k <= MAX_FREQUENCIES; ++k) {
    if (quantity == Quantity::Impedance) {
      fill_impedance(sol, sweep.frequencyList[k], config, k, d.impedance, d.overflow);
    } else {
      fill_response(sol, sweep, config, k, d.response, d.overflow);
    }
  }
}
