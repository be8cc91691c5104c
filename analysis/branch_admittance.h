// Every branch reduced to working values (after each change) and, at each frequency, to an
// admittance, a source current or a controlled-source coefficient.
#ifndef CIRQ_ANALYSIS_BRANCH_ADMITTANCE_H
#define CIRQ_ANALYSIS_BRANCH_ADMITTANCE_H

#include "analysis/working_data.h"
#include "circuit/circuit_record.h"
#include "session/config_image.h"

// Computes workingValue1 and workingValue2 of branch j from its type, values and group.
void prepare_working_values(const CircuitRecord& c, int j, const ConfigData& config, WorkingData& w);

#endif  // CIRQ_ANALYSIS_BRANCH_ADMITTANCE_H
