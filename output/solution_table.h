// Solution tables: frequency response and impedance, one row per frequency.
#ifndef CIRQ_OUTPUT_SOLUTION_TABLE_H
#define CIRQ_OUTPUT_SOLUTION_TABLE_H

class Console;
class Platform;
struct SessionRecord;

// The table of s.quantityCode (1 or 2) on s.currentOutput, from a current solution.
void print_table(SessionRecord& s, Console& con, Platform& sys);

#endif  // CIRQ_OUTPUT_SOLUTION_TABLE_H
