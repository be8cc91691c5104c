// Solution quantities: the zero-dB reference, and the display arrays of the two views.
#include "analysis/solution_quantities.h"

#include <cmath>
#include <string>

#include "analysis/saturating_real.h"
#include "common/argument_fetch.h"
#include "common/console.h"
#include "common/number_entry.h"
#include "session/session_record.h"

void set_zero_db_reference(SessionRecord& s, Console& con) {
  fetch_argument(command_argument(s), con);
  const float reference = parse_number(s.argumentText, s.config.suffixes);
  if (reference > 0.0f) {
    s.zeroDbReference = reference;
    return;
  }
  con.say(" \x1b[31m Zero reference voltage unacceptible" + std::string(s.config.messageSuffix.view()));
  con.say(" \x1b[40m");
  con.say(" ");
}

namespace {

// 20 log10 of |v / reference|, 0 for a zero voltage, to two decimals with halves away from
// zero. Formed in 64 bits so that no ratio of two extreme 32-bit reals overflows.
float level_db(float v, float reference) {
  const double ratio = std::fabs(static_cast<double>(v) / reference);
  if (ratio == 0.0 || !std::isfinite(ratio)) return 0.0f;
  const double level = 20.0 * std::log10(ratio);
  return saturate_to_float(std::round(level * 100.0) / 100.0);
}

// The phase step between neighbouring frequencies, the short way round, over the frequency
// step. Equal neighbours (a fine sweep rounded to the same 32-bit frequency) give 0.
float group_delay(float phase, float previous_phase, float f, float previous_f, const ConfigData& config) {
  double step = std::fabs(static_cast<double>(phase) - previous_phase);
  if (step > 2.0 * config.quarterTurn) step = config.fullTurn - step;
  const double df = static_cast<double>(f) - previous_f;
  if (df == 0.0) return 0.0f;
  return saturate_to_float(step / (df * config.fullTurn));
}

}  // namespace

void compute_display_arrays(SessionRecord& s) {
  const Solution& sol = s.solution;
  const ConfigData& config = s.config;
  const auto& f = s.sweep.frequencyList;
  DisplayArrays& d = s.display;
  const int count = s.sweep.sweepCount;
  for (int k = 1; k <= count && k <= MAX_FREQUENCIES; ++k) {
    if (s.quantityCode == 2) {
      const float magnitude = sol.drivingPointMagnitude[k];
      const float phase = sol.drivingPointPhase[k];
      d.array1[k] = magnitude;
      d.array2[k] = saturate_to_float(static_cast<double>(phase) * config.degreesPerRadian);
      // From the size of the magnitude: a negative DC impedance is kept as a negated magnitude
      // with its phase of 180 degrees, and its real part must come out negative, not doubly
      // negated.
      const double size = std::fabs(static_cast<double>(magnitude));
      d.array3[k] = saturate_to_float(std::cos(static_cast<double>(phase)) * size);
      d.array4[k] = saturate_to_float(std::sin(static_cast<double>(phase)) * size);
    } else {
      d.array1[k] = level_db(sol.outputMagnitude[k], s.zeroDbReference);
      d.array2[k] = f[k] == 0.0f ? 0.0f : saturate_to_float(static_cast<double>(sol.outputPhase[k]) * config.degreesPerRadian);
      d.array3[k] = k == 1 ? 0.0f : group_delay(sol.outputPhase[k], sol.outputPhase[k - 1], f[k], f[k - 1], config);
      d.array4[k] = saturate_to_float(sol.outputMagnitude[k]);
    }
  }
}
