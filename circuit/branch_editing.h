// The editing commands: mod, ins, del, ope, clo and nod, and the branch reference lookup.
#ifndef CIRQ_CIRCUIT_BRANCH_EDITING_H
#define CIRQ_CIRCUIT_BRANCH_EDITING_H

class Console;
class Platform;
struct CircuitEdit;

void modify_branch(const CircuitEdit& e, Console& con, Platform& sys);                 // mod
void insert_branch(const CircuitEdit& e, Console& con, Platform& sys);                 // ins
void delete_branch(const CircuitEdit& e, Console& con, Platform& sys);                 // del
void open_close_branch(const CircuitEdit& e, Console& con, Platform& sys, bool close);  // ope, clo
void set_solution_node(const CircuitEdit& e, Console& con, Platform& sys);             // nod

#endif  // CIRQ_CIRCUIT_BRANCH_EDITING_H
