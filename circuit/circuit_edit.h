// The records the circuit editor changes, handed to the entry and editing commands together.
#ifndef CIRQ_CIRCUIT_CIRCUIT_EDIT_H
#define CIRQ_CIRCUIT_CIRCUIT_EDIT_H

#include "circuit/change_state.h"
#include "circuit/circuit_record.h"
#include "circuit/working_data.h"
#include "common/argument_fetch.h"
#include "common/command_table.h"
#include "common/config_image.h"

struct CircuitEdit {
  CircuitRecord& circuit;
  WorkingData& working;  // prepared again by the check pass after every change
  ChangeState& change;
  CommandLineFields& command;  // the command being run and its argument
  const ConfigData& config;
};

// During add and new a branch number may name a branch still to come.
inline bool entering_branches(const CommandLineFields& command) {
  return command.commandIndex == cmd::ADD || command.commandIndex == cmd::NEW;
}

#endif  // CIRQ_CIRCUIT_CIRCUIT_EDIT_H
