// The solve of the whole sweep as the session runs it: the progress on the screen, the
// messages of a solve that fails, and the pending states of one that succeeds.
#ifndef CIRQ_SESSION_SWEEP_SOLVE_H
#define CIRQ_SESSION_SWEEP_SOLVE_H

class Console;
struct SessionRecord;

// Solves the prepared circuit over the whole sweep into s.solution. On success clears
// circuitPending and sweepPending; on failure writes why and returns false.
bool solve_sweep(SessionRecord& s, Console& con);

#endif  // CIRQ_SESSION_SWEEP_SOLVE_H
