// The output commands' rule: a table or plot of a current solution, solved first when the
// circuit or the sweep changed since.
#ifndef CIRQ_SESSION_OUTPUT_COMMANDS_H
#define CIRQ_SESSION_OUTPUT_COMMANDS_H

class Console;
class Platform;
struct SessionRecord;

// The spectrum, time and envelope belong to the separate waveform program: said so.
void separate_program(Console& con);
// True when a circuit is in memory; otherwise says there is none.
bool circuit_installed(SessionRecord& s, Console& con);
// A table or plot, with output mode and quantity set: solves first when the solution is stale.
void produce_output(SessionRecord& s, Console& con, Platform& sys);

#endif  // CIRQ_SESSION_OUTPUT_COMMANDS_H
