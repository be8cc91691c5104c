// The editing commands: mod, ins, del, ope, clo and nod, and the branch reference lookup.
#ifndef CIRQ_CIRCUIT_BRANCH_EDITING_H
#define CIRQ_CIRCUIT_BRANCH_EDITING_H

class Console;
class Platform;
struct SessionRecord;

void modify_branch(SessionRecord& s, Console& con, Platform& sys);                 // mod
void insert_branch(SessionRecord& s, Console& con, Platform& sys);                 // ins
void delete_branch(SessionRecord& s, Console& con, Platform& sys);                 // del
void open_close_branch(SessionRecord& s, Console& con, Platform& sys, bool close);  // ope, clo
void set_solution_node(SessionRecord& s, Console& con, Platform& sys);             // nod

#endif  // CIRQ_CIRCUIT_BRANCH_EDITING_H
