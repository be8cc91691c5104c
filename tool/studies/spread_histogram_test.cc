// The histogram of a spread: its percentiles against the sorted values within the stated bound,
// its independence of the order of the values, and the extremes of its range.
#include "tool/studies/spread_histogram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// The order statistic at rank share * n, read as the histogram reads it: the value with that
// many below it.
double sorted_percentile(std::vector<double> v, double share) {
  std::sort(v.begin(), v.end());
  const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

std::vector<double> spread_values(int n, double centre, double width, unsigned seed) {
  std::mt19937_64 gen(seed);
  std::normal_distribution<double> normal(centre, width);
  std::vector<double> v;
  for (int i = 0; i < n; ++i) v.push_back(normal(gen));
  return v;
}

TEST(SpreadHistogram, PercentilesLieWithinTheStatedBoundOfTheSortedValues) {
  const struct {
    double centre, width;
    int n;
  } cases[] = {{-3.0103, 0.05, 10000}, {10e3, 300.0, 5000},  {0.0, 1e-9, 2000},
               {-45.0, 20.0, 777},     {1e-15, 1e-18, 3000}, {5.0, 2.0, 3}};
  for (const auto& c : cases) {
    const std::vector<double> v = spread_values(c.n, c.centre, c.width, 11);
    SpreadHistogram h;
    for (const double x : v) h.add(x);
    const double low = *std::min_element(v.begin(), v.end());
    const double high = *std::max_element(v.begin(), v.end());
    EXPECT_EQ(h.count(), c.n);
    EXPECT_EQ(h.min(), low);
    EXPECT_EQ(h.max(), high);
    // Under 0.4 % of the spread (a bin is narrower than 2 (max - min) / 511).
    const double bound = 2.0 * (high - low) / 511.0;
    for (const double share : {0.00135, 0.1, 0.5, 0.9, 0.99865}) {
      EXPECT_NEAR(h.percentile(share), sorted_percentile(v, share), bound)
          << c.centre << " " << c.width << " " << share;
    }
    EXPECT_EQ(h.percentile(0.0), low);
    EXPECT_EQ(h.percentile(1.0), high);
  }
}

TEST(SpreadHistogram, BinsDependOnTheValuesNotOnTheirOrder) {
  std::vector<double> v = spread_values(4000, 1.0, 0.3, 5);
  // A narrow start and a wide value late make the bins merge many times on the way.
  v.insert(v.begin(), {1.0, 1.0 + 1e-12});
  v.push_back(40.0);
  SpreadHistogram forward, backward;
  for (const double x : v) forward.add(x);
  for (auto it = v.rbegin(); it != v.rend(); ++it) backward.add(*it);
  EXPECT_EQ(forward.bin_exponent(), backward.bin_exponent());
  std::int64_t in_bins = 0;
  for (int i = 0; i < SpreadHistogram::BINS; ++i) in_bins += forward.bins()[i];
  EXPECT_EQ(in_bins, 4003);
  for (const double share : {0.00135, 0.5, 0.99865}) {
    EXPECT_EQ(forward.percentile(share), backward.percentile(share)) << share;
  }
}

TEST(SpreadHistogram, MergedHistogramsAreTheHistogramOfAllTheValues) {
  // Three threads' shares of the values, one of them far narrower and one empty, merged in
  // either order: the bins of adding every value to one histogram.
  const std::vector<double> a = spread_values(3000, -3.0, 0.01, 1);
  const std::vector<double> b = spread_values(10, -3.0, 1e-6, 2);
  const std::vector<double> c = spread_values(3000, -2.0, 0.5, 3);
  SpreadHistogram all, ha, hb, hc, none;
  for (const auto* v : {&a, &b, &c}) {
    for (const double x : *v) all.add(x);
  }
  for (const double x : a) ha.add(x);
  for (const double x : b) hb.add(x);
  for (const double x : c) hc.add(x);
  SpreadHistogram one = hb, two = none;
  one.merge(ha);
  one.merge(none);
  one.merge(hc);
  two.merge(hc);
  two.merge(hb);
  two.merge(ha);
  for (const SpreadHistogram* h : {&one, &two}) {
    EXPECT_EQ(h->count(), all.count());
    EXPECT_EQ(h->min(), all.min());
    EXPECT_EQ(h->max(), all.max());
    EXPECT_EQ(h->bin_exponent(), all.bin_exponent());
    for (int i = 0; i < SpreadHistogram::BINS; ++i) {
      ASSERT_EQ(h->bins()[i], all.bins()[i]) << i;  // with the same first bin as well
    }
    EXPECT_EQ(h->first_bin(), all.first_bin());
  }
}

TEST(SpreadHistogram, EqualValuesGiveThatValue) {
  SpreadHistogram h;
  for (int i = 0; i < 100; ++i) h.add(-6.0205999132796239);
  for (const double share : {0.00135, 0.5, 0.99865})
    EXPECT_EQ(h.percentile(share), -6.0205999132796239);
}

TEST(SpreadHistogram, ValuesWithoutANumberAreLeftOut) {
  SpreadHistogram h;
  EXPECT_TRUE(std::isnan(h.percentile(0.5)));
  EXPECT_TRUE(std::isnan(h.min()));
  h.add(std::nan(""));
  h.add(INFINITY);
  EXPECT_EQ(h.count(), 0);
  h.add(2.0);
  EXPECT_EQ(h.count(), 1);
  EXPECT_EQ(h.percentile(0.5), 2.0);
}

TEST(SpreadHistogram, ZeroAndTheExtremesOfTheRange) {
  SpreadHistogram h;
  for (const double x :
       {0.0, -0.0, 1e-300, -1.7976931348623157e308, 1.7976931348623157e308, 4.9e-324})
    h.add(x);
  EXPECT_EQ(h.count(), 6);
  EXPECT_EQ(h.min(), -1.7976931348623157e308);
  EXPECT_EQ(h.max(), 1.7976931348623157e308);
  // The four values about zero lie in the bins either side of it, of a width 2^1016.
  EXPECT_LE(std::fabs(h.percentile(0.5)), 0x1p1016);
}

}  // namespace
