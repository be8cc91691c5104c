// Every branch reduced to working values after each change of the circuit.
#ifndef CIRQ_CIRCUIT_WORKING_VALUES_H
#define CIRQ_CIRCUIT_WORKING_VALUES_H

#include "circuit/branch_values.h"
#include "circuit/circuit_record.h"
#include "circuit/working_data.h"
#include "common/config_image.h"

// Computes workingValue1 and workingValue2 of branch j from its type, values and group, in
// 64-bit reals from the stored 32-bit values. Member 0 of a transmission line also writes the
// working values of members 1 and 2 (the line's sinh and cosh of the attenuation, and the
// attenuation); member 1 is left alone in its own turn.
void prepare_working_values(const CircuitRecord& c, int j, const ConfigData& config, WorkingData& w);
// The same from 64-bit values of the branches (the record's types and nodes, these values), with
// 2 pi and 180 / pi in 64 bits rather than the configuration's 32-bit constants.
void prepare_working_values(const CircuitRecord& c, const BranchValues& values, int j,
                            WorkingData& w);

#endif  // CIRQ_CIRCUIT_WORKING_VALUES_H
