// The records tables, plots and listings are made from, and those they change.
#ifndef CIRQ_OUTPUT_OUTPUT_RECORDS_H
#define CIRQ_OUTPUT_OUTPUT_RECORDS_H

#include "analysis/frequency_sweep.h"
#include "analysis/solution_quantities.h"
#include "circuit/circuit_record.h"
#include "common/config_image.h"
#include "common/output_settings.h"

struct OutputRecords {
  const ConfigData& config;
  const CircuitRecord& circuit;
  const FrequencySweep& sweep;
  const Solution& solution;
  DisplayArrays& display;  // recomputed from the solution for every table and plot
  OutputSettings& output;  // the plot limits and form are asked for with every plot
};

#endif  // CIRQ_OUTPUT_OUTPUT_RECORDS_H
