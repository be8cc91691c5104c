// The closed forms of the low-pass and the divider.
#include "tests/support/study_circuits.h"

#include <cmath>

// Builds each closed-form circuit in two matching pieces: a shape that names the probes and
// measures, and a callable that fills a StudyOutput from the part values in v. A shape lists its
// measures in the index order in which the callable writes them, so the two change together.
StudyShape low_pass_shape(const std::vector<double>& frequencies) {
  return {frequencies, {"v(2)"}, {{"f3db_high", "v(2)", "Hz"}, {"gain@1k", "v(2)", "dB"}}};
}

SolveRun low_pass_solve(const std::vector<double>& frequencies) {
  // The callable keeps its own copy of the frequencies; level_db and phase_deg must already hold
  // an entry for each.
  return [frequencies](int, std::int64_t, std::span<const double> v, StudyOutput& out) {
    const double rc = v[0] * v[1];
    for (std::size_t f = 0; f < frequencies.size(); ++f) {
      const double x = 2.0 * PI * frequencies[f] * rc;
      out.level_db[f] = -10.0 * std::log10(1.0 + x * x);
      out.phase_deg[f] = -std::atan(x) * 180.0 / PI;
    }
    const double x = 2.0 * PI * 1000.0 * rc;
    out.measures[0] = 1.0 / (2.0 * PI * rc);
    out.measures[1] = -10.0 * std::log10(1.0 + x * x);
  };
}

StudyShape divider_shape(const std::vector<double>& frequencies) {
  return {frequencies, {"v(out)"}, {{"gain@1k", "v(out)", "dB"}}};
}

SolveRun divider_solve() {
  return [](int, std::int64_t, std::span<const double> v, StudyOutput& out) {
    const double level = 20.0 * std::log10(v[1] / (v[0] + v[1]));
    for (std::size_t k = 0; k < out.level_db.size(); ++k) {
      out.level_db[k] = level;
      out.phase_deg[k] = 0.0;
    }
    out.measures[0] = level;
  };
}
