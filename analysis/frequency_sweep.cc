// The frequency sweep: limits checked in a fixed order, the list generated from a 64-bit
// accumulator.
#include "analysis/frequency_sweep.h"

#include <cmath>

namespace {

// Half a unit in the last place above the largest 32-bit real: an accumulator below this is
// stored as a finite 32-bit frequency, one at or above it would round to infinity.
constexpr double FLOAT_OVERFLOW = 0x1.ffffffp+127;

// Fills list entries 1..count from min, advancing by step (>= 0) or multiplying by -step.
// False when an entry would be stored as an infinite frequency: a last step that overshoots
// max near the top of the range. What counts is the stored value, not the accumulator: a sweep
// up to the largest 32-bit real ends on it.
bool generate_list(double min, double step, int count, std::array<float, MAX_FREQUENCIES + 1>& list) {
  double accumulator = min;
  for (int k = 1; k <= count; ++k) {
    if (k > 1) accumulator = step >= 0.0 ? accumulator + step : accumulator * -step;
    if (!(std::fabs(accumulator) < FLOAT_OVERFLOW)) return false;
    list[k] = static_cast<float>(accumulator);
  }
  return true;
}

}  // namespace

SweepRefusal accept_sweep(float min, float max, float delta, FrequencySweep& sw) {
  if (delta == 0.0f) {
    set_dc_point(sw);
    return SweepRefusal::None;
  }
  if (min < 0.0f || max < 0.0f || !(min < max)) {
    return SweepRefusal::Limits;
  }
  if (min == 0.0f && delta < 0.0f) {
    return SweepRefusal::DcStartWithLog;
  }
  double step = delta;
  double count = 0.0;  // kept real until it is known to fit: a tiny step overflows any integer
  if (delta > 0.0f) {
    const double q = (static_cast<double>(max) - min) / delta;
    count = std::round(q + 1.0);
  } else {
    const double m = std::fabs(static_cast<double>(delta));
    const double intervals = std::trunc(m);
    if (intervals < 3.0 || intervals > 200.0) {
      return SweepRefusal::LogCount;
    }
    // The typed count, fraction and all, sets the exponent: 200.7 points miss max.
    const double exponent = std::log10(static_cast<double>(max) / min) / (m - 1.0);
    step = -std::pow(10.0, exponent);
    count = std::round(m);
  }
  if (count > MAX_FREQUENCIES) {
    return SweepRefusal::TooMany;
  }
  std::array<float, MAX_FREQUENCIES + 1> list{};
  if (!generate_list(min, step, static_cast<int>(count), list)) {
    return SweepRefusal::Limits;
  }
  sw.sweepStart = min;
  sw.sweepStop = max;
  sw.sweepStep = step;
  sw.sweepCount = static_cast<std::int16_t>(count);
  sw.frequencyList = list;
  return SweepRefusal::None;
}

void set_dc_point(FrequencySweep& sw) {
  sw.sweepStart = 0.0;
  sw.sweepStop = 0.0;
  sw.sweepStep = 0.0;
  sw.sweepCount = 1;
  sw.frequencyList[1] = 0.0f;
}
