// The generator of the tolerance runs: its spread, its independence across runs and parts,
// its fixed values, and the logarithm and normal transform against the library's own.
#include "tool/studies/study_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tool/studies/study_plan.h"

namespace {

// The standard normal distribution function, from the library's erfc.
double normal_cdf(double z) { return 0.5 * std::erfc(-z / std::sqrt(2.0)); }

// z with normal_cdf(z) = p by bisection: a reference that shares nothing with the transform.
double reference_quantile(double p) {
  // Above 1/2 from the other tail, where 1 - p is exact and erfc keeps its relative precision.
  if (p > 0.5) return -reference_quantile(1.0 - p);
  double lo = -40.0, hi = 40.0;
  for (int i = 0; i < 200; ++i) {
    const double mid = 0.5 * (lo + hi);
    (normal_cdf(mid) < p ? lo : hi) = mid;
  }
  return 0.5 * (lo + hi);
}

TEST(StudyRandom, UniformWordsHaveTheMomentsOfAUniformSpread) {
  // Over 200,000 draws the mean is 1/2 and the variance 1/12 within a few standard errors, and
  // neighbouring runs and parts are uncorrelated.
  constexpr int N = 200000;
  double sum = 0.0, squares = 0.0, cross_run = 0.0, cross_part = 0.0;
  const std::uint64_t a = part_key("R1"), b = part_key("R2");
  for (int run = 1; run <= N; ++run) {
    const double u = open_unit(random_word(7, run, a)) - 0.5;
    const double next = open_unit(random_word(7, run + 1, a)) - 0.5;
    const double other = open_unit(random_word(7, run, b)) - 0.5;
    sum += u;
    squares += u * u;
    cross_run += u * next;
    cross_part += u * other;
  }
  const double n = N;
  // Standard errors: mean sqrt(1/12 / n), variance sqrt(1/180 / n), a product 1/12 / sqrt(n).
  EXPECT_NEAR(sum / n, 0.0, 4.0 * std::sqrt(1.0 / 12.0 / n));
  EXPECT_NEAR(squares / n, 1.0 / 12.0, 4.0 * std::sqrt(1.0 / 180.0 / n));
  EXPECT_NEAR(cross_run / n, 0.0, 4.0 / 12.0 / std::sqrt(n));
  EXPECT_NEAR(cross_part / n, 0.0, 4.0 / 12.0 / std::sqrt(n));
}

TEST(StudyRandom, UnitIsOpenAtBothEnds) {
  EXPECT_EQ(open_unit(0), 0x1p-54);
  EXPECT_EQ(open_unit(~0ULL), 1.0 - 0x1p-54);
}

// SplitMix64's output for a state z, written here from its published form.
std::uint64_t splitmix(std::uint64_t z) {
  z += 0x9e3779b97f4a7c15ULL;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

TEST(StudyRandom, WordsAreTheDocumentedChainOfMixers) {
  // The words, and so every user's runs for a seed, are fixed by the formula alone: the
  // SplitMix64 finaliser (its first output from state 0 is the published 16294208416658607535)
  // chained over seed, run and the FNV-1a hash of the part's name (offset basis and "a" as
  // published).
  ASSERT_EQ(splitmix(0), 16294208416658607535ULL);
  EXPECT_EQ(part_key(""), 0xcbf29ce484222325ULL);
  EXPECT_EQ(part_key("a"), 0xaf63dc4c8601ec8cULL);
  const struct {
    std::uint64_t seed, run;
    const char* part;
  } cases[] = {{1, 1, "R1"}, {1, 2, "R1"}, {2, 1, "R1"}, {1, 1, "R2"}, {~0ULL, 1000000, "X1.GAIN"}};
  for (const auto& c : cases) {
    const std::uint64_t want = splitmix(splitmix(splitmix(c.seed) ^ c.run) ^ part_key(c.part));
    EXPECT_EQ(random_word(c.seed, c.run, part_key(c.part)), want)
        << c.seed << " " << c.run << " " << c.part;
  }
}

TEST(StudyRandom, PortableLogAgreesWithTheLibrary) {
  const double cases[] = {1.0,
                          2.0,
                          0.5,
                          0.7071067811865476,
                          1.4142135623730951,
                          10.0,
                          1e-300,
                          4.9e-324,
                          1e300,
                          1.7976931348623157e308,
                          0.00135,
                          0.99999999,
                          1.0000001,
                          3.0};
  for (const double x : cases) {
    const double want = std::log(x);
    EXPECT_NEAR(portable_log(x), want, 4.0 * std::fabs(want) * 0x1p-52 + 0x1p-1074) << x;
  }
  EXPECT_EQ(portable_log(1.0), 0.0);
}

TEST(StudyRandom, NormalQuantileAgreesWithTheDistributionFunction) {
  const double shares[] = {1e-12, 1e-6, 0.00135, 0.01,    0.02425, 0.024251, 0.1,       0.3,
                           0.5,   0.7,  0.9,     0.97575, 0.99,    0.99865,  1.0 - 1e-9};
  for (const double p : shares) {
    const double z = reference_quantile(p);
    EXPECT_NEAR(normal_quantile(p), z, 1.2e-9 * std::max(1.0, std::fabs(z))) << p;
  }
  EXPECT_EQ(normal_quantile(0.5), 0.0);
}

TEST(StudyRandom, GaussDrawsSpreadAtAThirdOfTheToleranceClippedAtIt) {
  // Clipping at 3 sigma leaves a variance of (2 Phi(3) - 1) - 6 phi(3) + 18 Phi(-3) sigma^2,
  // and a share Phi(-3) of the runs at each bound.
  const MonteCarloPlan plan{{}, Distribution::Gauss, 5, 0, 1};
  // Values whose sums round no deviation beyond the tolerance: nominal 1024, tolerance 8.
  const StudyPart part{"C3", 1024.0, 8.0};
  constexpr int N = 200000;
  double sum = 0.0, squares = 0.0;
  int at_bounds = 0;
  for (int run = 1; run <= N; ++run) {
    const double x = (drawn_value(part, plan, run) - part.nominal) / part.tolerance;
    ASSERT_LE(std::fabs(x), 1.0);
    sum += x;
    squares += x * x;
    at_bounds += std::fabs(x) == 1.0;
  }
  const double phi3 = std::exp(-4.5) / std::sqrt(2.0 * 3.14159265358979323846);
  const double tail = normal_cdf(-3.0);
  const double variance = ((1.0 - 2.0 * tail) - 6.0 * phi3 + 18.0 * tail) / 9.0;
  const double n = N;
  EXPECT_NEAR(sum / n, 0.0, 4.0 * std::sqrt(variance / n));
  EXPECT_NEAR(squares / n, variance, 4.0 * variance * std::sqrt(2.0 / n));
  EXPECT_NEAR(at_bounds / n, 2.0 * tail, 4.0 * std::sqrt(2.0 * tail / n));
}

TEST(StudyRandom, UniformDrawsCoverTheToleranceEvenly) {
  const MonteCarloPlan plan{{}, Distribution::Uniform, 1, 0, 1};
  const StudyPart part{"R7", 1000.0, 10.0};
  EXPECT_EQ(drawn_value(part, plan, 0), 1000.0);  // run 0 is the nominal circuit
  constexpr int N = 100000;
  std::vector<int> tenths(10, 0);
  for (int run = 1; run <= N; ++run) {
    const double x = (drawn_value(part, plan, run) - 1000.0) / 10.0;
    ASSERT_LT(std::fabs(x), 1.0);
    ++tenths[static_cast<std::size_t>((x + 1.0) * 5.0)];
  }
  // Each tenth of the range holds N/10 runs within four binomial standard deviations.
  for (const int count : tenths) EXPECT_NEAR(count, N / 10.0, 4.0 * std::sqrt(N * 0.1 * 0.9));
}

}  // namespace
