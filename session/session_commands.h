// The commands that act on the session: dat, dos, exi and qui, new, set, mar, on, off.
#ifndef CIRQ_SESSION_SESSION_COMMANDS_H
#define CIRQ_SESSION_SESSION_COMMANDS_H

class Console;
class Platform;
struct SessionRecord;

void show_date(SessionRecord& s, Console& con, Platform& sys);                   // dat
void escape_to_shell(SessionRecord& s, Console& con, Platform& sys);             // dos
void exit_program(SessionRecord& s, Console& con);                               // exi, qui
void new_circuit(SessionRecord& s, Console& con, Platform& sys);                 // new
void show_settings(SessionRecord& s, Console& con, Platform& sys);               // set
void set_margins(SessionRecord& s, Console& con);                                // mar
void printer_on(SessionRecord& s, Console& con, Platform& sys);                  // on
void printer_off(SessionRecord& s, Console& con);                                // off

#endif  // CIRQ_SESSION_SESSION_COMMANDS_H
