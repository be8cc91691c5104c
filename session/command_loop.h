// The command loop: prompt, read, look up, dispatch, until exi or qui.
#ifndef CIRQ_SESSION_COMMAND_LOOP_H
#define CIRQ_SESSION_COMMAND_LOOP_H

#include <functional>

class Console;
class Platform;
struct SessionRecord;

// Called after every command the loop carried out (tests and fuzzing check the record there).
using CommandObserver = std::function<void(const SessionRecord&)>;

// Returns after exi or qui have written their records.
void run_command_loop(SessionRecord& s, Console& con, Platform& sys, const CommandObserver& after_each = {});

// Carries out one command line already in s.command.commandLine (steps 3 to 7 of a pass, without the
// prompt and the read). False when it was exi or qui.
bool carry_out_command(SessionRecord& s, Console& con, Platform& sys);

#endif  // CIRQ_SESSION_COMMAND_LOOP_H
