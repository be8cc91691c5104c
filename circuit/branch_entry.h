// List entry: branch after branch for new and add.
#ifndef CIRQ_CIRCUIT_BRANCH_ENTRY_H
#define CIRQ_CIRCUIT_BRANCH_ENTRY_H

class Console;
class Platform;
struct CircuitEdit;

// Prompts branches from first_branch on until an end word or past branch 204, then runs the
// check pass.
void list_entry(const CircuitEdit& e, Console& con, Platform& sys, int first_branch);
// add: list entry after the last branch, refused on 200 or more branches.
void add_branches(const CircuitEdit& e, Console& con, Platform& sys);

#endif  // CIRQ_CIRCUIT_BRANCH_ENTRY_H
