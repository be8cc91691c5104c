// Results handed from the 64-bit analysis to the 32-bit reals that are shown and saved.
#ifndef CIRQ_ANALYSIS_SATURATING_REAL_H
#define CIRQ_ANALYSIS_SATURATING_REAL_H

#include <cmath>
#include <limits>

// The nearest 32-bit real, held at the largest finite one beyond the range; NaN gives 0, so
// that no infinity or NaN ever reaches a table, a plot or a file.
inline float saturate_to_float(double x) {
  constexpr double largest = std::numeric_limits<float>::max();
  if (std::isnan(x)) return 0.0f;
  if (x > largest) return std::numeric_limits<float>::max();
  if (x < -largest) return -std::numeric_limits<float>::max();
  return static_cast<float>(x);
}

#endif  // CIRQ_ANALYSIS_SATURATING_REAL_H
