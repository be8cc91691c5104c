// The runs of a tolerance study: the nominal circuit, then every random run solved on the
// study's threads and folded into the statistics in run order.
#ifndef CIRQ_TOOL_STUDIES_STUDY_DRIVER_H
#define CIRQ_TOOL_STUDIES_STUDY_DRIVER_H

#include <cstdint>
#include <functional>
#include <vector>

#include "tool/studies/study_plan.h"
#include "tool/studies/study_statistics.h"

// One run as solved: its number, the parts' values in it and what the solve gave.
struct StudyRun {
  std::int64_t run = 0;
  std::vector<double> values;
  StudyOutput output;
};

// Takes each run in run order, after it has been folded (for --keep-runs).
using RunSink = std::function<void(const StudyRun& run)>;

// Solves run 0 (the nominal values) into the statistics' nominal, then runs 1 .. plan.runs
// with the values drawn for them, plan.threads at a time, folding each into statistics (and
// handing it to sink, where given) in run order.
void run_monte_carlo(const MonteCarloPlan& plan, const StudyShape& shape, const SolveRun& solve,
                     StudyStatistics& statistics, const RunSink& sink = nullptr);

#endif  // CIRQ_TOOL_STUDIES_STUDY_DRIVER_H
