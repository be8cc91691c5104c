// Per-branch data derived by the check pass for the analysis: working values and working nodes.
#ifndef CIRQ_CIRCUIT_WORKING_DATA_H
#define CIRQ_CIRCUIT_WORKING_DATA_H

#include <array>
#include <cstdint>

#include "circuit/circuit_record.h"

struct WorkingData {
  // Frequency-independent coefficients of every branch, in 64-bit reals (indexed 1..204).
  std::array<double, MAX_BRANCHES + 1> workingValue1{};
  std::array<double, MAX_BRANCHES + 1> workingValue2{};
  // The branch nodes as the solve numbers them: solution_node and max_node exchanged.
  std::array<std::int16_t, MAX_BRANCHES + 1> plus{};
  std::array<std::int16_t, MAX_BRANCHES + 1> minus{};
  // Voltage sources short a node or form a loop: the circuit is not solved until that changes.
  bool sourceFaults = false;
};

#endif  // CIRQ_CIRCUIT_WORKING_DATA_H
