// The frequency response a solution file holds, in the quantities the tool writes: level in dB
// against the file's zero-dB reference, phase in degrees (as stored and unwrapped) and group
// delay.
#ifndef CIRQ_TOOL_RESPONSE_H
#define CIRQ_TOOL_RESPONSE_H

#include <optional>
#include <vector>

#include "files/solution_file.h"

struct ResponsePoint {
  float frequency = 0.0f;  // Hz, as stored
  float magnitude = 0.0f;  // V, as stored
  std::optional<float> level;  // dB; none for a zero voltage
  float phase = 0.0f;          // degrees, from the stored radians
  // Degrees, with whole turns added so that no step to the point before exceeds half a turn.
  double unwrappedPhase = 0.0;
  // Seconds, -d(phase)/d(omega) over the step from the point before, the phase step taken the
  // short way round; none for the first point, for a step of no frequency and where it
  // would be beyond a 32-bit real.
  std::optional<float> groupDelay;
};

// One point per frequency, in the file's order.
std::vector<ResponsePoint> response_points(const SolutionImage& image);

#endif  // CIRQ_TOOL_RESPONSE_H
