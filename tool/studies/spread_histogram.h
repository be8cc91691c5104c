// The spread of one quantity over the runs of a study in fixed memory: the count, the exact
// smallest and largest value and a histogram of 512 bins from which the percentiles are read.
//
// The bins lie on a grid of width 2^e: bin k holds the values x with k <= x / 2^e < k + 1.
// e is the smallest exponent at which every value seen lies in 512 consecutive bins, but no finer
// than 2^-52 of the largest magnitude (a bin of one unit in the last place), so the bins depend
// only on the smallest and largest value seen, not on the order of the values, and a wider
// spread merges neighbouring bins exactly.
//
// Error of a percentile: it lies in the same bin as the exact order statistic, so it is off by
// less than one bin, and a bin is narrower than 2 (max - min) / 511, under 0.4 % of the spread
// (or is one unit in the last place of the values, where they hardly spread).
#ifndef CIRQ_TOOL_STUDIES_SPREAD_HISTOGRAM_H
#define CIRQ_TOOL_STUDIES_SPREAD_HISTOGRAM_H

#include <array>
#include <cstdint>

class SpreadHistogram {
 public:
  static constexpr int BINS = 512;

  // A value that is not finite is left out (the caller counts it where it matters).
  void add(double x);
  // Adds every value of another histogram: the same bins, bit for bit, as adding its values.
  void merge(const SpreadHistogram& other);

  std::int64_t count() const { return count_; }
  double min() const { return min_; }  // of the values added; NaN when none
  double max() const { return max_; }
  // The value below which this share (0..1) of the values lies, read inside its bin as if the
  // bin's values were spread evenly; the exact min and max at 0 and 1. NaN when empty.
  double percentile(double share) const;

  // For drawing: the bins at a width 2^bin_exponent(), the first at index first_bin() on the
  // grid. Empty bins outside [min, max] may surround the values.
  int bin_exponent() const { return exponent_; }
  std::int64_t first_bin() const { return first_; }
  const std::array<std::uint32_t, BINS>& bins() const { return counts_; }

 private:
  void fit(double low, double high);
  std::int64_t index(double x) const;  // the bin of x on the grid

  std::int64_t count_ = 0;
  double min_ = __builtin_nan("");
  double max_ = __builtin_nan("");
  int exponent_ = -1074;
  double scale_ = 0.0;  // 2^-exponent_, 0 where that is no normal real
  std::int64_t first_ = 0;
  std::array<std::uint32_t, BINS> counts_{};
};

#endif  // CIRQ_TOOL_STUDIES_SPREAD_HISTOGRAM_H
