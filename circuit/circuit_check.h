// The check pass that runs after every change of the circuit.
#ifndef CIRQ_CIRCUIT_CIRCUIT_CHECK_H
#define CIRQ_CIRCUIT_CIRCUIT_CHECK_H

#include "circuit/circuit_record.h"

class Console;
class Platform;
struct SessionRecord;

// Recounts the nodes (ListEntry, InsertDelete, FileRead, Modify), resolves and validates the
// dependent branches, reports what is inconsistent, prepares the working values and working
// node numbers, and sets circuitPending.
void circuit_check(SessionRecord& s, Console& con, Platform& sys, EditMode mode);

// The working node numbers alone: the entered nodes with solution_node and max_node exchanged
// (a solution_node outside 1..max_node is taken as max_node).
void rebuild_working_nodes(SessionRecord& s);

#endif  // CIRQ_CIRCUIT_CIRCUIT_CHECK_H
