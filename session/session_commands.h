// The commands that act on the session: dat, dos, exi and qui, new, set, mar, on, off.
#ifndef CIRQ_SESSION_SESSION_COMMANDS_H
#define CIRQ_SESSION_SESSION_COMMANDS_H

class Console;
class Platform;
struct SessionRecord;

// dat: the present time, in green, on the screen (also while the printer is on).
void show_date(SessionRecord& s, Console& con, Platform& sys);
// dos: reads one whole line; two characters or more are run by the shell, the word COMMAND
// starts a nested shell; a shorter line runs nothing.
void escape_to_shell(SessionRecord& s, Console& con, Platform& sys);
// exi, qui: at a terminal, when the circuit changed since it was last written or read, asks
// once whether to exit all the same; false when the answer is not y. Scripted input is not
// asked.
bool exit_confirmed(SessionRecord& s, Console& con);
// exi, qui: clears the screen and takes leave; the caller ends the program.
void exit_program(SessionRecord& s, Console& con);
// new: an empty branch list, then list entry from branch 1 (name, remarks, sweep stay).
void new_circuit(SessionRecord& s, Console& con, Platform& sys);
// set: summary header, sweep, zero-dB reference and data directory, on the screen.
void show_settings(SessionRecord& s, Console& con, Platform& sys);
// mar: asks until the top margin is 1..6 and the left margin 1..7 (fractions dropped);
// linesPerPage becomes 57 - 2 x topMargin.
void set_margins(SessionRecord& s, Console& con);
// on: the printer file becomes the default output; when it cannot be opened, a message says so
// and the screen stays the output. Repeating it changes nothing.
void printer_on(SessionRecord& s, Console& con, Platform& sys);
// off: the screen becomes the default output and the printer file is closed.
void printer_off(SessionRecord& s, Console& con);
// Before every prompt: when a write to the printer file failed (a full disk), the printer is
// closed, the failure is reported once and the screen becomes the output.
void check_printer(SessionRecord& s, Console& con);

#endif  // CIRQ_SESSION_SESSION_COMMANDS_H
