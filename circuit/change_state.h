// What changed since the last solution and since the circuit was last written or read.
#ifndef CIRQ_CIRCUIT_CHANGE_STATE_H
#define CIRQ_CIRCUIT_CHANGE_STATE_H

#include <cstdint>

#include "circuit/circuit_record.h"

struct ChangeState {
  // -99 while the circuit (the sweep) differs from the one last solved, 0 once it is solved.
  std::int16_t circuitPending = -99;
  std::int16_t sweepPending = -99;
  // The solution arrays hold a solution brought back from a file, unchanged since: its
  // impedance arrays do not belong to it (the file carries none), so an impedance output
  // solves again first.
  bool solutionBroughtBack = false;
  EditMode editMode = EditMode::None;
  // The circuit differs from the one last written or read (exi asks before it is lost).
  bool circuitChanged = false;
};

#endif  // CIRQ_CIRCUIT_CHANGE_STATE_H
