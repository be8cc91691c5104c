// Tolerance runs against closed forms: the corner of an RC low-pass with R uniform +-10 %, the
// level percentiles of a divider, and the same results for a seed on 1, 2 and 8 threads.
#include "tool/studies/study_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "tests/support/study_circuits.h"
#include "tool/studies/ordered_pool.h"
#include "tool/studies/study_csv.h"

namespace {

struct Study {
  StudyShape shape;
  StudyStatistics statistics;
  std::string kept;  // every run as --keep-runs writes it
};

Study run(const MonteCarloPlan& plan, const StudyShape& shape, const SolveRun& solve,
          const std::vector<StudyLimit>& limits = {}) {
  Study s{shape, StudyStatistics(shape, limits), ""};
  run_monte_carlo(plan, shape, solve, s.statistics,
                  [&](const StudyRun& r) { s.kept += kept_run_rows(r, shape); });
  return s;
}

TEST(StudyDriver, LowPassCornerMatchesTheIntegralsOverR) {
  // f = 1 / (2 pi R C) with R uniform on R0 (1 +- a): E[1/R] = ln((1 + a) / (1 - a)) / (2 a R0),
  // E[1/R^2] = 1 / (R0^2 (1 - a^2)).
  constexpr double R0 = 1000.0, C = 159.155e-9, A = 0.1;
  constexpr std::int64_t N = 20000;
  const MonteCarloPlan plan{{{"R1", R0, A * R0}, {"C1", C, 0.0}}, Distribution::Uniform, 1, N, 4};
  const std::vector<double> frequencies = {100.0, 1000.0, 10000.0};
  const Study s = run(plan, low_pass_shape(frequencies), low_pass_solve(frequencies),
                      {{"f3db_high", "", 950.0, 1050.0}});
  const double k = 1.0 / (2.0 * PI * C);
  const double mean = k * std::log((1.0 + A) / (1.0 - A)) / (2.0 * A * R0);
  const double sigma = std::sqrt(k * k / (R0 * R0 * (1.0 - A * A)) - mean * mean);
  const MeasureStatistics& f3db = s.statistics.measures()[0];
  EXPECT_EQ(s.statistics.runs(), N);
  EXPECT_EQ(f3db.spread.count(), N);
  EXPECT_DOUBLE_EQ(f3db.nominal, k / R0);
  // Monte-Carlo errors: of the mean sigma / sqrt(N); of the standard deviation, for a spread
  // this close to uniform, below sigma / sqrt(N).
  EXPECT_NEAR(f3db.mean, mean, 4.0 * sigma / std::sqrt(N));
  EXPECT_NEAR(f3db.std_deviation(), sigma, 4.0 * sigma / std::sqrt(N));
  EXPECT_GE(f3db.spread.min(), k / (R0 * (1.0 + A)));
  EXPECT_LE(f3db.spread.max(), k / (R0 * (1.0 - A)));
  // A percentile p of f is k / R at R's percentile 1 - p; its Monte-Carlo error is
  // sqrt(p (1 - p) / N) over the density of f there, k / (f^2 2 a R0); the histogram adds up
  // to 0.4 % of the spread.
  const double spread = k / (R0 * (1.0 - A)) - k / (R0 * (1.0 + A));
  for (const double p : {LOW_SHARE, MID_SHARE, HIGH_SHARE}) {
    const double f = k / (R0 * (1.0 - A + 2.0 * A * (1.0 - p)));
    const double density = k / (f * f * 2.0 * A * R0);
    EXPECT_NEAR(f3db.spread.percentile(p), f,
                4.0 * std::sqrt(p * (1.0 - p) / N) / density + spread / 255.0)
        << p;
  }
  // The share of runs within 950 .. 1050 Hz: R within k / 1050 .. k / 950.
  const double inside = (k / 950.0 - k / 1050.0) / (2.0 * A * R0);
  EXPECT_NEAR(f3db.yield(N), inside, 4.0 * std::sqrt(inside * (1.0 - inside) / N));
  EXPECT_EQ(s.statistics.overall_yield(), f3db.yield(N));
  // The level at the corner's nominal frequency: -3.0103 dB nominal, exactly as the closed form.
  EXPECT_DOUBLE_EQ(s.statistics.nominal_db()[1],
                   -10.0 * std::log10(1.0 + std::pow(2.0 * PI * 1000.0 * R0 * C, 2)));
}

TEST(StudyDriver, DividerLevelPercentilesAreTheLevelsAtRsPercentiles) {
  // R1 exact over R2 uniform +-10 %: the level rises with R2, so its percentile p is the level at
  // R2's percentile p, R0 (0.9 + 0.2 p).
  constexpr std::int64_t N = 20000;
  const MonteCarloPlan plan{
      {{"R1", 1000.0, 0.0}, {"R2", 1000.0, 100.0}}, Distribution::Uniform, 3, N, 3};
  const Study s = run(plan, divider_shape({10.0, 1e3}), divider_solve());
  const auto level = [](double r2) { return 20.0 * std::log10(r2 / (1000.0 + r2)); };
  for (std::size_t f = 0; f < 2; ++f) {
    const SpreadHistogram& h = s.statistics.level_spread()[f];
    EXPECT_DOUBLE_EQ(s.statistics.nominal_db()[f], level(1000.0));
    const double spread = level(1100.0) - level(900.0);
    for (const double p : {LOW_SHARE, MID_SHARE, HIGH_SHARE}) {
      const double r2 = 1000.0 * (0.9 + 0.2 * p);
      // d level / d R2 = 20 / ln 10 * R1 / (R2 (R1 + R2)); R2's density 1 / 200.
      const double slope = 20.0 / std::log(10.0) * 1000.0 / (r2 * (1000.0 + r2));
      const double error = 4.0 * std::sqrt(p * (1.0 - p) / N) * 200.0 * slope + spread / 255.0;
      EXPECT_NEAR(h.percentile(p), level(r2), error) << p;
    }
    EXPECT_GE(h.min(), level(900.0));
    EXPECT_LE(h.max(), level(1100.0));
    EXPECT_NEAR(h.min(), level(900.0), spread * 10.0 / N);
    EXPECT_EQ(s.statistics.phase_spread()[f].max(), 0.0);
  }
}

TEST(StudyDriver, GaussPercentilesOfTheDividerReachTheClipAtThreeSigma) {
  // With the tolerance at 3 sigma, the 0.135 and 99.865 percentiles are the tolerance's ends
  // (a share Phi(-3) = 0.135 % of the runs sits at each end), the median the nominal.
  const MonteCarloPlan plan{
      {{"R1", 1000.0, 0.0}, {"R2", 1000.0, 100.0}}, Distribution::Gauss, 9, 20000, 2};
  const Study s = run(plan, divider_shape({1e3}), divider_solve());
  const auto level = [](double r2) { return 20.0 * std::log10(r2 / (1000.0 + r2)); };
  const SpreadHistogram& h = s.statistics.level_spread()[0];
  const double spread = level(1100.0) - level(900.0);
  EXPECT_EQ(h.min(), level(900.0));
  EXPECT_EQ(h.max(), level(1100.0));
  EXPECT_NEAR(h.percentile(LOW_SHARE), level(900.0), 0.05 * spread);
  EXPECT_NEAR(h.percentile(HIGH_SHARE), level(1100.0), 0.05 * spread);
  // The median's Monte-Carlo error: sqrt(1/4 / N) over the density of R2 at its mean, 3 / (100
  // sqrt(2 pi)), times the slope there.
  const double slope = 20.0 / std::log(10.0) * 1000.0 / (1000.0 * 2000.0);
  EXPECT_NEAR(
      h.percentile(MID_SHARE), level(1000.0),
      4.0 * 0.5 / std::sqrt(20000.0) * 100.0 * std::sqrt(2.0 * PI) / 3.0 * slope + spread / 255.0);
}

TEST(StudyDriver, SameSeedSameResultsOnAnyNumberOfThreads) {
  const std::vector<double> frequencies = {100.0, 500.0, 1000.0, 2000.0, 1e4};
  const StudyShape shape = low_pass_shape(frequencies);
  const std::vector<StudyLimit> limits = {{"f3db_high", "", 950.0, 1050.0}};
  const auto outputs = [&](int threads, std::uint64_t seed, std::size_t envelope_bytes = 1u << 30) {
    const MonteCarloPlan plan{{{"R1", 1e3, 50.0}, {"C1", 159.155e-9, 8e-9}},
                              Distribution::Gauss,
                              seed,
                              3000,
                              threads,
                              envelope_bytes};
    const Study s = run(plan, shape, low_pass_solve(frequencies), limits);
    return envelope_csv(shape, s.statistics, nullptr) +
           statistics_csv(shape, s.statistics, nullptr) + s.kept;
  };
  const std::string one = outputs(1, 42);
  EXPECT_EQ(outputs(2, 42), one);
  EXPECT_EQ(outputs(8, 42), one);
  EXPECT_EQ(outputs(8, 42, 0), one);  // every level folded on the calling thread
  EXPECT_EQ(outputs(1, 42), one);
  EXPECT_NE(outputs(8, 43), one);
}

TEST(StudyDriver, RunsReachTheSolveWithTheirValuesAndTheSinkInOrder) {
  const MonteCarloPlan plan{{{"R1", 1e3, 10.0}}, Distribution::Uniform, 1, 500, 8};
  const StudyShape shape{{1.0}, {"v(1)"}, {{"value", "v(1)", ""}}};
  std::atomic<int> nominal_solves{0};
  const SolveRun echo = [&](int worker, std::int64_t r, std::span<const double> v,
                            StudyOutput& out) {
    EXPECT_GE(worker, 0);
    EXPECT_LT(worker, 8);
    if (r == 0) ++nominal_solves;
    EXPECT_EQ(v[0], drawn_value(plan.parts[0], plan, r));
    out.level_db[0] = static_cast<double>(r);
    out.phase_deg[0] = 0.0;
    out.measures[0] = v[0];
  };
  StudyStatistics statistics(shape, {});
  std::int64_t expected = 1;
  run_monte_carlo(plan, shape, echo, statistics, [&](const StudyRun& r) {
    EXPECT_EQ(r.run, expected++);
    EXPECT_EQ(r.output.level_db[0], static_cast<double>(r.run));
    EXPECT_EQ(r.output.measures[0], r.values[0]);
  });
  EXPECT_EQ(expected, 501);
  EXPECT_EQ(nominal_solves, 1);
  EXPECT_EQ(statistics.nominal_db()[0], 0.0);
  EXPECT_EQ(statistics.measures()[0].nominal, 1e3);
}

TEST(StudyDriver, MissingMeasuresCountAsOutsideTheLimits) {
  // A measure that odd runs lack: half the runs are missing, the others all inside.
  const MonteCarloPlan plan{{{"R1", 1e3, 10.0}}, Distribution::Uniform, 1, 100, 2};
  const StudyShape shape{{1.0}, {"v(1)"}, {{"f3db_low", "v(1)", "Hz"}, {"q", "v(1)", ""}}};
  const SolveRun solve = [](int, std::int64_t r, std::span<const double>, StudyOutput& out) {
    out.level_db[0] = out.phase_deg[0] = 0.0;
    out.measures[0] = r % 2 == 1 ? NAN : 5.0;
    out.measures[1] = 1.0;
  };
  StudyStatistics statistics(shape, {{"f3db_low", "v(1)", 0.0, 10.0}, {"q", "v(2)", 0.0, 0.5}});
  run_monte_carlo(plan, shape, solve, statistics);
  const MeasureStatistics& m = statistics.measures()[0];
  EXPECT_EQ(m.missing, 50);
  EXPECT_EQ(m.spread.count(), 50);
  EXPECT_EQ(m.yield(100), 0.5);
  EXPECT_FALSE(statistics.measures()[1].limited);  // its limit names another probe
  EXPECT_EQ(statistics.overall_yield(), 0.5);
}

TEST(OrderedPool, ConsumesEveryJobInOrderAndPassesOnAFailure) {
  for (const int threads : {1, 3, 16}) {
    std::vector<std::int64_t> slots(order_window(threads, 1 << 30), -1);
    EXPECT_EQ(slots.size(), 2u * static_cast<std::size_t>(threads));
    EXPECT_EQ(order_window(threads, 8), 16u * static_cast<std::size_t>(threads));
    std::vector<std::int64_t> order;
    run_in_order(
        threads, 1000, slots.size(),
        [&](int, std::int64_t job, std::size_t slot) { slots[slot] = job * 7; },
        [&](std::int64_t job, std::size_t slot) {
          EXPECT_EQ(slots[slot], job * 7);
          order.push_back(job);
        });
    ASSERT_EQ(order.size(), 1000u) << threads;
    for (std::size_t k = 0; k < order.size(); ++k)
      ASSERT_EQ(order[k], static_cast<std::int64_t>(k));
    const auto failing = [&] {
      run_in_order(
          threads, 1000, 4,
          [](int, std::int64_t job, std::size_t) {
            if (job == 321) throw std::runtime_error("singular at run 321");
          },
          [](std::int64_t, std::size_t) {});
    };
    EXPECT_THROW(failing(), std::runtime_error) << threads;
  }
}

}  // namespace
