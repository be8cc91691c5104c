// The sweep commands' dialogues: fre and imp, dc, dbr, and the sweep lines of set.
#ifndef CIRQ_SESSION_SWEEP_COMMANDS_H
#define CIRQ_SESSION_SWEEP_COMMANDS_H

class Console;
struct SessionRecord;

// fre and imp: the limits come from the argument text when limits_on_line, else they are
// prompted for; an accepted sweep sets sweepPending, a refused one is answered.
void enter_sweep(SessionRecord& s, Console& con, bool limits_on_line);
// dc, and fre followed by dc: the single DC point.
void set_dc_point(SessionRecord& s);
// dbr: the zero-dB reference voltage.
void set_zero_db_reference(SessionRecord& s, Console& con);
// The sweep lines of set (the zero-dB reference line included).
void write_sweep_summary(SessionRecord& s, Console& con);

#endif  // CIRQ_SESSION_SWEEP_COMMANDS_H
