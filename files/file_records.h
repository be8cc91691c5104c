// The records the file commands read and write: a circuit file holds the circuit; a solution
// file the sweep, the solution, the pending states and the plot settings; the file state keeps
// the names and the data directory between commands.
#ifndef CIRQ_FILES_FILE_RECORDS_H
#define CIRQ_FILES_FILE_RECORDS_H

#include "analysis/frequency_sweep.h"
#include "analysis/solution_quantities.h"
#include "circuit/change_state.h"
#include "circuit/circuit_edit.h"
#include "circuit/circuit_record.h"
#include "circuit/working_data.h"
#include "common/argument_fetch.h"
#include "common/config_image.h"
#include "common/output_settings.h"
#include "files/file_state.h"

struct FileRecords {
  const ConfigData& config;
  CircuitRecord& circuit;
  WorkingData& working;
  ChangeState& change;
  CommandLineFields& command;
  FrequencySweep& sweep;
  Solution& solution;
  OutputSettings& output;
  FileState& files;

  CircuitEdit editing() const { return {circuit, working, change, command, config}; }
};

#endif  // CIRQ_FILES_FILE_RECORDS_H
