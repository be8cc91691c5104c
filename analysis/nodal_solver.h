// The nodal equations at every frequency of the sweep, solved for the node of solution.
#ifndef CIRQ_ANALYSIS_NODAL_SOLVER_H
#define CIRQ_ANALYSIS_NODAL_SOLVER_H

#include "analysis/frequency_sweep.h"
#include "analysis/nodal_equations.h"
#include "analysis/solution_quantities.h"
#include "circuit/circuit_record.h"
#include "circuit/working_data.h"
#include "common/config_image.h"

enum class SweepOutcome {
  Solved,
  NoCircuit,      // no node to solve
  NoFrequencies,  // no sweep set
  SourceFaults,   // voltage sources short a node or form a loop (the check pass named them)
  Singular,       // the equations have no unique solution at the frequency
  AnalysisError,  // a solve failed, or nothing reaches the node of solution at any frequency
};

struct SweepResult {
  SweepOutcome outcome = SweepOutcome::Solved;
  float frequency = 0.0f;  // Singular: where
};

// What a solve tells while it runs: that it started (the circuit and sweep can be solved),
// each frequency k of the list as it is done, and that it stopped (after the last frequency,
// or at the one that failed).
class SolveProgress {
 public:
  virtual ~SolveProgress() = default;
  virtual void started() = 0;
  virtual void frequency_done(int k) = 0;
  virtual void finished() = 0;
};

// Solves the prepared circuit over the whole sweep in the equations' workspace. The solution
// takes the results only once every frequency has solved: a failed solve leaves it as it was.
SweepResult solve_sweep(const CircuitRecord& c, const WorkingData& w, const FrequencySweep& sweep,
                        const ConfigData& config, NodalEquations& equations, Solution& solution,
                        SolveProgress& progress);

#endif  // CIRQ_ANALYSIS_NODAL_SOLVER_H
