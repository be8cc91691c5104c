// Solution tables: frequency response and impedance, one row per frequency.
#ifndef CIRQ_OUTPUT_SOLUTION_TABLE_H
#define CIRQ_OUTPUT_SOLUTION_TABLE_H

#include <string>

#include "common/output_settings.h"

class Console;
class Platform;
struct OutputJob;
struct OutputRecords;

// The table of the quantity asked for (the frequency response or the impedance) on the current
// output, from a current solution: starts the job, computes the display arrays and writes the
// pages.
void print_table(const OutputRecords& s, Console& con, Platform& sys);

// The pages of a started job from the display arrays as they stand: top margin, and on every
// page the summary header, the column heading, the rows and the page end.
void write_table_pages(const OutputRecords& s, Console& con, Platform& sys, OutputJob& job);

// Row i (1..sweepCount) of the table of the given kind (the frequency response or the
// impedance), after the left margin: 65 characters, 54 for the first row of the frequency
// response, which has no delay.
std::string table_row(const OutputRecords& s, Quantity kind, int i);
// The same row appended to row.
void append_table_row(std::string& row, const OutputRecords& s, Quantity kind, int i);

#endif  // CIRQ_OUTPUT_SOLUTION_TABLE_H
