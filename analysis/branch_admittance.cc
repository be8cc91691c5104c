// Branch admittances.
#include "analysis/branch_admittance.h"

void prepare_working_values(const CircuitRecord&, int, const ConfigData&, WorkingData&) {}
