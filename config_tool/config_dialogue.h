// CIRQCFG: the installation dialogue that writes CIRQ.CFG.
#ifndef CIRQ_CONFIG_TOOL_CONFIG_DIALOGUE_H
#define CIRQ_CONFIG_TOOL_CONFIG_DIALOGUE_H

#include <iosfwd>

class Console;
class Platform;
struct DateTime;

// Runs the whole dialogue on the given console and writes CIRQ.CFG in the current folder;
// returns the exit status (always 0). The end of input at any question stops the program
// without writing anything.
int run_cirqcfg(Console& con, Platform& sys);
int run_cirqcfg(std::istream& in, std::ostream& out, Platform& sys, bool echo_input);

// The calendar-clock check, from the reading taken when the dialogue started: the clock works
// when its year is 1981 or later and it has moved on (time of day, day, month or year).
bool clock_has_advanced(const DateTime& start, const DateTime& now);
// After the user had the chance to set the clock: it now works if its time of day is later than
// before the pause, or earlier on a later day of the month than at the start.
bool clock_was_set(const DateTime& start, const DateTime& before_pause,
                   const DateTime& after_pause);

#endif  // CIRQ_CONFIG_TOOL_CONFIG_DIALOGUE_H
