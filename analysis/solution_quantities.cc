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

void mark_absent(DisplayArrays& d, int array, int k) {
  d.absent[k] = static_cast<std::uint8_t>(d.absent[k] | (1u << (array - 1)));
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

}  // namespace

void compute_display_arrays(const Solution& sol, const FrequencySweep& sweep, const ConfigData& config,
                            int quantity, DisplayArrays& d) {
  const auto& f = sweep.frequencyList;
  const int count = sweep.sweepCount;
  d.overflow = false;
  for (int k = 1; k <= count && k <= MAX_FREQUENCIES; ++k) {
    d.absent[k] = 0;
    if (quantity == 2) {
      // At 0 Hz the impedance is real: its sign rides on the magnitude and the phase is 0, as
      // for the voltage.
      d.array1[k] = sol.drivingPointMagnitude[k];
      d.array2[k] = f[k] == 0.0f ? 0.0f : saturate_to_float(static_cast<double>(sol.drivingPointPhase[k]) * config.degreesPerRadian);
      d.array3[k] = sol.drivingPointReal[k];
      d.array4[k] = sol.drivingPointImaginary[k];
      for (const int n : {1, 3, 4}) {
        const float v = n == 1 ? d.array1[k] : n == 3 ? d.array3[k] : d.array4[k];
        if (overflowed(v)) {
          mark_absent(d, n, k);
          d.overflow = true;
        }
      }
      continue;
    }
    const float v = sol.outputMagnitude[k];
    d.array1[k] = level_db(v, sweep.zeroDbReference);
    d.array2[k] = f[k] == 0.0f ? 0.0f : saturate_to_float(static_cast<double>(sol.outputPhase[k]) * config.degreesPerRadian);
    d.array4[k] = saturate_to_float(v);
    if (v == 0.0f) {
      // No voltage: no level (not the reference level) and no phase.
      mark_absent(d, 1, k);
      mark_absent(d, 2, k);
      d.array2[k] = 0.0f;
    } else if (overflowed(v)) {
      mark_absent(d, 1, k);
      mark_absent(d, 4, k);
      d.overflow = true;
    }
    d.array3[k] = 0.0f;
    if (k == 1) continue;
    // Neither a pair one of which has no voltage nor a step of no frequency (a fine sweep
    // rounded to one 32-bit frequency, two 0 Hz rows of a file) has a delay.
    if (v == 0.0f || sol.outputMagnitude[k - 1] == 0.0f || f[k] == f[k - 1]) {
      mark_absent(d, 3, k);
      continue;
    }
    d.array3[k] = group_delay(sol.outputPhase[k], sol.outputPhase[k - 1], f[k], f[k - 1], config);
    if (overflowed(d.array3[k])) {
      mark_absent(d, 3, k);
      d.overflow = true;
    }
  }
}
