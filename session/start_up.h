// CIRQ's entry: the configuration file, the initial values, the banner, the command loop.
#ifndef CIRQ_SESSION_START_UP_H
#define CIRQ_SESSION_START_UP_H

#include <iosfwd>

#include "session/command_loop.h"

class Console;
class Platform;
struct SessionRecord;

// Runs a whole session on the given console; returns the exit status (always 0). The end of
// input, wherever the program waits for a line, ends the session as exi does.
int run_cirq(Console& con, Platform& sys, const CommandObserver& after_each = {});
// The session after the configuration is read: s holds it and nothing else yet. (The fuzz
// targets start here with a configuration read once.)
int run_configured_cirq(SessionRecord& s, Console& con, Platform& sys, const CommandObserver& after_each = {});
// The same on standard streams; input lines are echoed when input is not a terminal.
int run_cirq(std::istream& in, std::ostream& out, Platform& sys, bool echo_input);

#endif  // CIRQ_SESSION_START_UP_H
