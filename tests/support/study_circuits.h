// Circuits solved in closed form for the tests of the design studies: an RC low-pass and a
// resistive divider, each as a shape and the solve call that a study drives.
#ifndef CIRQ_TESTS_SUPPORT_STUDY_CIRCUITS_H
#define CIRQ_TESTS_SUPPORT_STUDY_CIRCUITS_H

#include <vector>

#include "tool/studies/study_plan.h"

constexpr double PI = 3.14159265358979323846;

// A low-pass of R (part 0) into C (part 1), probe "v(2)": level -10 log10(1 + (w R C)^2) dB,
// phase -atan(w R C) in degrees. Measures: f3db_high = 1 / (2 pi R C) in Hz, gain@1k in dB.
StudyShape low_pass_shape(const std::vector<double>& frequencies);
SolveRun low_pass_solve(const std::vector<double>& frequencies);

// A divider of R1 (part 0, from the input to the output) over R2 (part 1, to ground), probe
// "v(out)": the level 20 log10(R2 / (R1 + R2)) at every frequency, phase 0. Measure: gain@1k.
StudyShape divider_shape(const std::vector<double>& frequencies);
SolveRun divider_solve();

#endif  // CIRQ_TESTS_SUPPORT_STUDY_CIRCUITS_H
