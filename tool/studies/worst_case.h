// The worst case of a tolerance study: for the level of each probe at each frequency and for
// each measure row, the two corners of the tolerance box that the signs of the parts'
// sensitivities give, solved.
#ifndef CIRQ_TOOL_STUDIES_WORST_CASE_H
#define CIRQ_TOOL_STUDIES_WORST_CASE_H

#include <cstdint>
#include <vector>

#include "tool/studies/study_plan.h"

struct WorstCase {
  // The value at the corner that lowers it and at the one that raises it; NaN where the corner's
  // solve could not determine it.
  std::vector<double> level_low_db, level_high_db;  // [frequency * probes + probe]
  std::vector<double> measure_low, measure_high;    // [measure row]
  std::int64_t solves = 0;                          // the solves it took
};

// The quantities, in the order of a sensitivity table: the levels (frequency-major), then the
// measure rows.
std::size_t worst_case_quantities(const StudyShape& shape);

// sensitivities: where the analysis has them (the derivative of each quantity with respect to
// each part's value), parts.size() * worst_case_quantities(shape) entries, [part * quantities +
// quantity]; empty, or NaN for the quantities it has none for, to have them estimated here by
// solving each part that lacks one alone at both ends of its tolerance. A part whose sensitivity to
// a quantity is zero (or not a number) stays at its nominal value in that quantity's corners. Each
// distinct corner is solved once, on threads.
WorstCase solve_worst_case(const std::vector<StudyPart>& parts, const StudyShape& shape,
                           const SolveRun& solve, int threads,
                           const std::vector<double>& sensitivities = {});

#endif  // CIRQ_TOOL_STUDIES_WORST_CASE_H
