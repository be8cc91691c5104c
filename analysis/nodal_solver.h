// The nodal equations at every frequency of the sweep, solved for the node of solution.
#ifndef CIRQ_ANALYSIS_NODAL_SOLVER_H
#define CIRQ_ANALYSIS_NODAL_SOLVER_H

class Console;
struct SessionRecord;

// Solves the prepared circuit over the whole sweep into s.solution. On success clears
// circuitPending and sweepPending; on failure writes the analysis error and returns false.
bool solve_sweep(SessionRecord& s, Console& con);

#endif  // CIRQ_ANALYSIS_NODAL_SOLVER_H
