// The circuit listing (lis) and the circuit summary header that heads listings, tables, plots
// and the settings.
#ifndef CIRQ_CIRCUIT_CIRCUIT_LISTING_H
#define CIRQ_CIRCUIT_CIRCUIT_LISTING_H

#include <string>

class Console;
class Platform;
struct SessionRecord;

// lis: every branch, paged, on s.currentOutput.
void list_circuit(SessionRecord& s, Console& con, Platform& sys);
// The four header lines and one empty line, on s.currentOutput.
void write_summary_header(SessionRecord& s, Console& con, Platform& sys);

// The listing line of branch j (1..branch_count) after the left margin, without the screen
// colour that precedes it. An open branch, or a dependent one whose reference is pending or
// lost, carries asterisks around its fields.
std::string branch_line(const SessionRecord& s, int j);

#endif  // CIRQ_CIRCUIT_CIRCUIT_LISTING_H
