// The response quantities of a solution.
#include "tool/response.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

bool magnitude_overflowed(float magnitude) {
  return std::fabs(magnitude) >= std::numeric_limits<float>::max();
}

}  // namespace

bool holds_overflow(const SolutionImage& image) {
  for (int k = 1; k <= image.sweepCount; ++k) {
    if (magnitude_overflowed(image.magnitude[k])) return true;
  }
  return false;
}

std::vector<ResponsePoint> response_points(const SolutionImage& image) {
  constexpr double DEGREES_PER_RADIAN = 180.0 / std::numbers::pi;
  std::vector<ResponsePoint> points;
  std::optional<double> unwrapped;  // radians, at the last point that had a phase
  double last_radians = 0.0;
  for (int k = 1; k <= image.sweepCount; ++k) {
    ResponsePoint p;
    p.frequency = image.frequency[k];
    p.magnitude = image.magnitude[k];
    p.overflowed = magnitude_overflowed(p.magnitude);
    const double ratio = std::fabs(static_cast<double>(p.magnitude) / image.zeroDbReference);
    if (ratio > 0.0 && std::isfinite(ratio) && !p.overflowed)
      p.level = static_cast<float>(20.0 * std::log10(ratio));
    if (p.magnitude == 0.0f) {
      points.push_back(p);
      continue;
    }
    const double radians = image.phase[k];
    p.phase = static_cast<float>(radians * DEGREES_PER_RADIAN);
    // The step from the last phase, the short way round.
    unwrapped = unwrapped ? *unwrapped + std::remainder(radians - last_radians, 2.0 * std::numbers::pi) : radians;
    last_radians = radians;
    p.unwrappedPhase = *unwrapped * DEGREES_PER_RADIAN;
    if (k > 1 && image.magnitude[k - 1] != 0.0f) {
      const double step = std::remainder(radians - static_cast<double>(image.phase[k - 1]), 2.0 * std::numbers::pi);
      const double df = static_cast<double>(p.frequency) - image.frequency[k - 1];
      // Adding 0 makes the delay of a phase that does not move 0, not -0.
      const float delay = static_cast<float>(-step / (2.0 * std::numbers::pi * df)) + 0.0f;
      // A step of a few units in the last place of a frequency can make it beyond a float.
      if (df != 0.0 && std::isfinite(delay)) p.groupDelay = delay;
    }
    points.push_back(p);
  }
  return points;
}
