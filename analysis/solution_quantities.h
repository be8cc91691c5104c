// The solution at the node of solution and the quantities shown from it.
#ifndef CIRQ_ANALYSIS_SOLUTION_QUANTITIES_H
#define CIRQ_ANALYSIS_SOLUTION_QUANTITIES_H

#include <array>
#include <cstdint>

#include "analysis/frequency_sweep.h"
#include "common/config_image.h"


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

// Recomputed from Solution before every table or plot, for the view of the quantity code:
// frequency response: 1 level dB, 2 phase deg, 3 group delay s (2..count), 4 volts;
// impedance: 1 magnitude, 2 phase deg, 3 real part, 4 imaginary part.
struct DisplayArrays {
  std::array<float, MAX_FREQUENCIES + 1> array1{};
  std::array<float, MAX_FREQUENCIES + 1> array2{};
  std::array<float, MAX_FREQUENCIES + 1> array3{};
  std::array<float, MAX_FREQUENCIES + 1> array4{};
  // Entries with nothing to show: bit n - 1 of absent[k] for display array n. A voltage of
  // exactly 0 has no level, no phase and no group delay to its neighbours; a result held at
  // the largest 32-bit real has overflowed and is no value either.
  std::array<std::uint8_t, MAX_FREQUENCIES + 1> absent{};
  bool overflow = false;  // some shown result overflowed the stored range

  bool present(int array, int k) const { return (absent[k] & (1u << (array - 1))) == 0; }
};

// Fills the display arrays from the solution for the quantity code (1 or 2), levels against
// the sweep's zero-dB reference.
void compute_display_arrays(const Solution& sol, const FrequencySweep& sweep, const ConfigData& config,
                            int quantity, DisplayArrays& d);

#endif  // CIRQ_ANALYSIS_SOLUTION_QUANTITIES_H
