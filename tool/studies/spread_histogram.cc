// The histogram on a grid of powers of two.
#include "tool/studies/spread_histogram.h"

#include <algorithm>
#include <cmath>

namespace {

// The floor of v, |v| < 2^63, without a library call.
std::int64_t floor_index(double v) {
  const auto t = static_cast<std::int64_t>(v);
  return static_cast<double>(t) > v ? t - 1 : t;
}

std::int64_t grid_index(double x, int exponent) { return floor_index(std::ldexp(x, -exponent)); }

// 2^-exponent where it is a normal real, else 0 (then the index takes ldexp).
double inverse_width(int exponent) {
  return exponent >= -1022 && exponent <= 1022 ? std::ldexp(1.0, -exponent) : 0.0;
}

// The smallest exponent, not below from, at which low and high lie in BINS consecutive bins
// and no bin is finer than 2^-52 of the larger magnitude.
int needed_exponent(double low, double high, int from) {
  int e = from;
  const double largest = std::max(std::fabs(low), std::fabs(high));
  if (largest > 0.0) e = std::max(e, std::ilogb(largest) - 52);
  // Values a span apart fit only where span < (BINS + 1) 2^e, so no exponent below this does
  // (a span beyond the largest real is below twice the larger magnitude).
  const double span = high - low;
  if (span > 0.0)
    e = std::max(e, (std::isfinite(span) ? std::ilogb(span) : std::ilogb(largest) + 1) - 9);
  while (grid_index(high, e) - grid_index(low, e) >= SpreadHistogram::BINS) ++e;
  return e;
}

}  // namespace

void SpreadHistogram::fit(double low, double high) {
  const int exponent = needed_exponent(low, high, exponent_);
  const std::int64_t first = grid_index(low, exponent);
  if (exponent == exponent_ && first == first_) return;
  const int shift = std::min(exponent - exponent_, 63);
  std::array<std::uint32_t, BINS> moved{};
  for (int i = 0; i < BINS; ++i) {
    if (counts_[i] == 0) continue;
    // An arithmetic shift is the floor of the division by 2^shift, for negative indices too.
    const std::int64_t index = (first_ + i) >> shift;
    moved[index - first] += counts_[i];
  }
  counts_ = moved;
  exponent_ = exponent;
  scale_ = inverse_width(exponent);
  first_ = first;
}

std::int64_t SpreadHistogram::index(double x) const {
  // Multiplying by a power of two is exact, as ldexp is, and far quicker.
  return scale_ != 0.0 ? floor_index(x * scale_) : grid_index(x, exponent_);
}

void SpreadHistogram::add(double x) {
  // Within the extremes so far (never so while empty: the extremes are NaN) the bins hold x.
  if (!(x >= min_ && x <= max_)) {
    if (!std::isfinite(x)) return;
    min_ = count_ == 0 ? x : std::min(min_, x);
    max_ = count_ == 0 ? x : std::max(max_, x);
    fit(min_, max_);
  }
  ++counts_[index(x) - first_];
  ++count_;
}

double SpreadHistogram::percentile(double share) const {
  if (count_ == 0) return min_;
  if (share <= 0.0) return min_;
  if (share >= 1.0) return max_;
  const double rank = share * static_cast<double>(count_);
  double below = 0.0;
  for (int i = 0; i < BINS; ++i) {
    const double c = counts_[i];
    if (c == 0.0 || below + c < rank) {
      below += c;
      continue;
    }
    const double index = static_cast<double>(first_ + i) + (rank - below) / c;
    return std::clamp(std::ldexp(index, exponent_), min_, max_);
  }
  return max_;
}

void SpreadHistogram::merge(const SpreadHistogram& other) {
  if (other.count_ == 0) return;
  if (count_ == 0) {
    *this = other;
    return;
  }
  min_ = std::min(min_, other.min_);
  max_ = std::max(max_, other.max_);
  // The union's exponent is at least either one's, each being the least its values need.
  fit(min_, max_);
  const int shift = std::min(exponent_ - other.exponent_, 63);
  for (int i = 0; i < BINS; ++i) {
    if (other.counts_[i] != 0) counts_[((other.first_ + i) >> shift) - first_] += other.counts_[i];
  }
  count_ += other.count_;
}
