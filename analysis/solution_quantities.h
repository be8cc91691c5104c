// The solution at the node of solution and the quantities shown from it.
#ifndef CIRQ_ANALYSIS_SOLUTION_QUANTITIES_H
#define CIRQ_ANALYSIS_SOLUTION_QUANTITIES_H

#include <array>
#include <cstdint>

#include "analysis/frequency_sweep.h"
#include "common/config_image.h"
#include "common/output_settings.h"

// Entry k belongs to entry k of the frequency list; valid after a successful solve.
struct Solution {
  std::array<float, MAX_FREQUENCIES + 1> outputMagnitude{};
  std::array<float, MAX_FREQUENCIES + 1> outputPhase{};  // radians
  std::array<float, MAX_FREQUENCIES + 1> drivingPointMagnitude{};
  std::array<float, MAX_FREQUENCIES + 1> drivingPointPhase{};  // radians
  // The impedance's real and imaginary parts, taken from the 64-bit solve rather than rebuilt
  // from the 32-bit phase. Not kept in solution files, as the other impedance arrays.
  std::array<float, MAX_FREQUENCIES + 1> drivingPointReal{};
  std::array<float, MAX_FREQUENCIES + 1> drivingPointImaginary{};
};

// One column of a view: a value for each entry k of the frequency list, and whether it has
// one. A voltage of exactly 0 has no level, no phase and no group delay to its neighbours; a
// result held at the largest 32-bit real has overflowed and is no value either.
struct DisplayColumn {
  std::array<float, MAX_FREQUENCIES + 1> value{};
  std::array<bool, MAX_FREQUENCIES + 1> absent{};

  bool present(int k) const { return !absent[k]; }
};

// The frequency response as tables and plots show it; the delay exists from entry 2 on.
struct ResponseView {
  DisplayColumn level;  // dB against the zero-dB reference
  DisplayColumn phase;  // degrees
  DisplayColumn delay;  // group delay, s
  DisplayColumn volts;
};

// The impedance seen at the node of solution, in polar and rectangular form (Ohm, degrees).
struct ImpedanceView {
  DisplayColumn magnitude;
  DisplayColumn phase;
  DisplayColumn real;
  DisplayColumn imaginary;
};

// Recomputed from the solution before every table or plot, the view of its quantity only.
struct DisplayArrays {
  ResponseView response;
  ImpedanceView impedance;
  bool overflow = false;  // some shown result overflowed the stored range
};

// Fills the view of the quantity (the frequency response or the impedance) from the solution,
// levels against the sweep's zero-dB reference.
void compute_display_arrays(const Solution& sol, const FrequencySweep& sweep,
                            const ConfigData& config, Quantity quantity, DisplayArrays& d);

#endif  // CIRQ_ANALYSIS_SOLUTION_QUANTITIES_H
