// What changed since the last solution and since the circuit was last written or read.
#ifndef CIRQ_CIRCUIT_CHANGE_STATE_H
#define CIRQ_CIRCUIT_CHANGE_STATE_H

#include <cstdint>

#include "circuit/circuit_record.h"

// Whether the circuit (the sweep) differs from the one last solved; a solution file keeps the
// state as these numbers.
enum class PendingState : std::int16_t { Current = 0, Pending = -99 };

struct ChangeState {
  PendingState circuitPending = PendingState::Pending;
  PendingState sweepPending = PendingState::Pending;
  // The solution arrays hold a solution brought back from a file, unchanged since: its
  // impedance arrays do not belong to it (the file carries none), so an impedance output
  // solves again first.
  bool solutionBroughtBack = false;
  EditMode editMode = EditMode::None;
  // The circuit differs from the one last written or read (exi asks before it is lost).
  bool circuitChanged = false;
};

#endif  // CIRQ_CIRCUIT_CHANGE_STATE_H
