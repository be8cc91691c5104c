// The worst case of a divider, whose extremes lie at corners of the tolerance box: the corners
// solved by hand, and no Monte-Carlo run beyond them.
#include "tool/studies/worst_case.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "tests/support/study_circuits.h"
#include "tool/studies/study_driver.h"

namespace {

double divider_db(double r1, double r2) { return 20.0 * std::log10(r2 / (r1 + r2)); }

TEST(WorstCase, DividerCornersAreTheHandSolvedOnes) {
  // R1 1k +-5 % over R2 2k +-10 %: the output is lowest with R1 high and R2 low, highest the
  // other way round.
  const std::vector<StudyPart> parts = {{"R1", 1000.0, 50.0}, {"R2", 2000.0, 200.0}};
  const StudyShape shape = divider_shape({10.0, 1e3, 1e5});
  const double low = divider_db(1050.0, 1800.0), high = divider_db(950.0, 2200.0);
  for (const int threads : {1, 4}) {
    const WorstCase wc = solve_worst_case(parts, shape, divider_solve(), threads);
    for (std::size_t f = 0; f < 3; ++f) {
      EXPECT_DOUBLE_EQ(wc.level_low_db[f], low);
      EXPECT_DOUBLE_EQ(wc.level_high_db[f], high);
    }
    EXPECT_DOUBLE_EQ(wc.measure_low[0], low);
    EXPECT_DOUBLE_EQ(wc.measure_high[0], high);
    // Two ends of each part, then the two corners that every quantity shares.
    EXPECT_EQ(wc.solves, 6);
  }

  // No run of either distribution lies beyond them.
  for (const Distribution d : {Distribution::Uniform, Distribution::Gauss}) {
    const MonteCarloPlan plan{parts, d, 1, 5000, 4};
    StudyStatistics statistics(shape, {});
    run_monte_carlo(plan, shape, divider_solve(), statistics);
    EXPECT_GE(statistics.measures()[0].spread.min(), low);
    EXPECT_LE(statistics.measures()[0].spread.max(), high);
    EXPECT_GE(statistics.level_spread()[1].min(), low);
    EXPECT_LE(statistics.level_spread()[1].max(), high);
  }
}

TEST(WorstCase, SensitivitiesFromTheAnalysisSpareTheEndSolves) {
  // d level / d R1 < 0 and d level / d R2 > 0 at every quantity (3 levels and the measure).
  const std::vector<StudyPart> parts = {{"R1", 1000.0, 50.0}, {"R2", 2000.0, 200.0}};
  const StudyShape shape = divider_shape({10.0, 1e3, 1e5});
  std::vector<double> sensitivities(2 * worst_case_quantities(shape));
  for (std::size_t q = 0; q < 4; ++q) {
    sensitivities[q] = -1.0;
    sensitivities[4 + q] = 2.0;
  }
  const WorstCase wc = solve_worst_case(parts, shape, divider_solve(), 2, sensitivities);
  EXPECT_EQ(wc.solves, 2);
  EXPECT_DOUBLE_EQ(wc.level_low_db[2], divider_db(1050.0, 1800.0));
  EXPECT_DOUBLE_EQ(wc.measure_high[0], divider_db(950.0, 2200.0));

  // A quantity the analysis has no derivative for (NaN) costs the ends of that part alone.
  sensitivities[4 + 3] = std::nan("");
  const WorstCase mixed = solve_worst_case(parts, shape, divider_solve(), 2, sensitivities);
  EXPECT_EQ(mixed.solves, 2 + 2);
  EXPECT_DOUBLE_EQ(mixed.measure_low[0], divider_db(1050.0, 1800.0));
  EXPECT_DOUBLE_EQ(mixed.measure_high[0], divider_db(950.0, 2200.0));
}

TEST(WorstCase, EachQuantityGetsItsOwnCorners) {
  // A low-pass: the level at 1 kHz, the corner frequency and gain@1k all fall as R or C grows,
  // so R and C low is the high corner of each; a third part that changes nothing stays at its
  // nominal value in every corner.
  const std::vector<StudyPart> parts = {
      {"R1", 1000.0, 100.0}, {"C1", 100e-9, 10e-9}, {"R9", 1.0, 0.5}};
  const std::vector<double> frequencies = {1e3};
  std::atomic<int> unused_moved{0};
  const SolveRun lp = low_pass_solve(frequencies);
  const SolveRun solve = [&](int w, std::int64_t r, std::span<const double> v, StudyOutput& out) {
    if (r == -1 && v[2] != 1.0 && (v[0] != 1000.0 || v[1] != 100e-9)) ++unused_moved;
    lp(w, r, v, out);
  };
  const WorstCase wc = solve_worst_case(parts, low_pass_shape(frequencies), solve, 3);
  const double k = 1.0 / (2.0 * PI);
  EXPECT_DOUBLE_EQ(wc.measure_high[0], k / (900.0 * 90e-9));
  EXPECT_DOUBLE_EQ(wc.measure_low[0], k / (1100.0 * 110e-9));
  const double x_low = 2.0 * PI * 1e3 * 1100.0 * 110e-9, x_high = 2.0 * PI * 1e3 * 900.0 * 90e-9;
  EXPECT_DOUBLE_EQ(wc.level_low_db[0], -10.0 * std::log10(1.0 + x_low * x_low));
  EXPECT_DOUBLE_EQ(wc.level_high_db[0], -10.0 * std::log10(1.0 + x_high * x_high));
  EXPECT_EQ(unused_moved, 0);
  EXPECT_EQ(wc.solves, 6 + 2);
}

}  // namespace
