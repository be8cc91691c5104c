// The frequency response a solution file holds, in the quantities the tool writes: level in dB
// against the file's zero-dB reference, phase in degrees (as stored and unwrapped) and group
// delay. A zero voltage has no level and no phase, and no delay to or from it, as CIRQ shows
// its own solution.
#ifndef CIRQ_TOOL_RESPONSE_H
#define CIRQ_TOOL_RESPONSE_H

#include <optional>
#include <vector>

#include "files/solution_file.h"

struct ResponsePoint {
  float frequency = 0.0f;  // Hz, as stored
  float magnitude = 0.0f;  // V, as stored (at 0 Hz the sign of the voltage rides on it)
  // The magnitude is held at the largest 32-bit real: it overflowed the stored range and is no
  // value, so it has no level either (the phase and delay stand).
  bool overflowed = false;
  std::optional<float> level;  // dB; none for a zero voltage
  std::optional<float> phase;  // degrees, from the stored radians; none for a zero voltage
  // Degrees, with whole turns added so that no step from the point before that has a phase
  // exceeds half a turn; none where phase is none.
  std::optional<double> unwrappedPhase;
  // Seconds, -d(phase)/d(omega) over the step from the point before, the phase step taken the
  // short way round; none for the first point, for a step to or from a zero voltage, for a
  // step of no frequency and where it would be beyond a 32-bit real.
  std::optional<float> groupDelay;
};

// One point per frequency, in the file's order.
std::vector<ResponsePoint> response_points(const SolutionImage& image);

// True when a magnitude of the solution overflowed the stored range.
bool holds_overflow(const SolutionImage& image);
// What is said of them, as CIRQ says it of its table.
constexpr const char* OVERFLOW_NOTE = "results left out overflow the stored range (3.4E+38)";

#endif  // CIRQ_TOOL_RESPONSE_H
