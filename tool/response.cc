// The response quantities of a solution.
#include "tool/response.h"

#include <cmath>
#include <numbers>

std::vector<ResponsePoint> response_points(const SolutionImage& image) {
  constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;
  std::vector<ResponsePoint> points;
  double unwrapped = 0.0;
  for (int k = 1; k <= image.sweepCount; ++k) {
    ResponsePoint p;
    p.frequency = image.frequency[k];
    p.magnitude = image.magnitude[k];
    const double ratio = std::fabs(static_cast<double>(p.magnitude) / image.zeroDbReference);
    if (ratio > 0.0 && std::isfinite(ratio)) p.level = static_cast<float>(20.0 * std::log10(ratio));
    const double radians = image.phase[k];
    p.phase = static_cast<float>(radians * DEGREES_PER_RADIAN);
    if (k == 1) {
      unwrapped = radians;
    } else {
      // The step to this point, the short way round.
      const double step = std::remainder(radians - static_cast<double>(image.phase[k - 1]), 2.0 * std::numbers::pi);
      unwrapped += step;
      const double df = static_cast<double>(p.frequency) - image.frequency[k - 1];
      // No step of no phase shows as a minus zero.
      const float delay = static_cast<float>(-step / (2.0 * std::numbers::pi * df)) + 0.0f;
      // A step of a few units in the last place of a frequency can make it beyond a float; a
      // zero voltage has no phase, so no delay to or from it.
      const bool phases = p.magnitude != 0.0f && image.magnitude[k - 1] != 0.0f;
      if (df != 0.0 && std::isfinite(delay) && phases) p.groupDelay = delay;
    }
    p.unwrappedPhase = unwrapped * DEGREES_PER_RADIAN;
    points.push_back(p);
  }
  return points;
}
