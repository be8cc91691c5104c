// The values of the branches in 64-bit reals, as a netlist or a file's text gives them: the
// description the working values are prepared from where the circuit record's 32-bit values
// would round them.
#ifndef CIRQ_CIRCUIT_BRANCH_VALUES_H
#define CIRQ_CIRCUIT_BRANCH_VALUES_H

#include <array>

#include "circuit/circuit_record.h"

struct BranchValues {
  // Indexed by branch number 1..204, as the record's value1 and value2.
  std::array<double, MAX_BRANCHES + 1> value1{};
  std::array<double, MAX_BRANCHES + 1> value2{};
};

#endif  // CIRQ_CIRCUIT_BRANCH_VALUES_H
