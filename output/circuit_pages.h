// The circuit listing (lis) and the circuit summary header that heads listings, tables, plots
// and the settings.
#ifndef CIRQ_OUTPUT_CIRCUIT_PAGES_H
#define CIRQ_OUTPUT_CIRCUIT_PAGES_H

class Console;
class Platform;
struct OutputRecords;

// lis: every branch, paged, on the current output.
void list_circuit(const OutputRecords& s, Console& con, Platform& sys);
// The four header lines and one empty line, on the current output.
void write_summary_header(const OutputRecords& s, Console& con, Platform& sys);

#endif  // CIRQ_OUTPUT_CIRCUIT_PAGES_H
