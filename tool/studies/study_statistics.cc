// Folding the runs of a study into its statistics.
#include "tool/studies/study_statistics.h"

#include <cmath>

// Folds study outputs into running statistics and turns the counts into deviations and yields. The
// constructor sizes everything from the shape and settles which limit each measure row has, so it
// must precede any folding. The envelope may be gathered in several objects and joined by
// merge_envelope, which leaves the run count and the measure rows alone. Those come from
// fold_measures, which needs run order because rounding in the running mean depends on it.
double MeasureStatistics::std_deviation() const {
  const std::int64_t n = spread.count();
  return n < 2 ? __builtin_nan("") : std::sqrt(sum_of_squares / static_cast<double>(n - 1));
}

double MeasureStatistics::yield(std::int64_t runs) const {
  if (!limited || runs == 0) return __builtin_nan("");
  return static_cast<double>(inside) / static_cast<double>(runs);
}

StudyStatistics::StudyStatistics(const StudyShape& shape, const std::vector<StudyLimit>& limits)
    : level_(shape.frequencies.size() * shape.probes.size()),
      phase_(level_.size()),
      measures_(shape.measures.size()) {
  for (std::size_t m = 0; m < measures_.size(); ++m) {
    for (const StudyLimit& limit : limits) {
      // There is no break after a match, so later limits overwrite earlier ones: q=1..2 followed
      // by q:v(3)=3..4 leaves 3..4 on the v(3) row, while the reverse order leaves 1..2.
      if (limit.measure != shape.measures[m].measure) continue;
      if (!limit.probe.empty() && limit.probe != shape.measures[m].probe) continue;
      measures_[m].limited = true;
      measures_[m].low = limit.low;
      measures_[m].high = limit.high;
    }
  }
}

void StudyStatistics::set_nominal(const StudyOutput& nominal) {
  nominal_db_ = nominal.level_db;
  nominal_deg_ = nominal.phase_deg;
  for (std::size_t m = 0; m < measures_.size(); ++m) measures_[m].nominal = nominal.measures[m];
}

void StudyStatistics::fold_envelope(const StudyOutput& run) {
  for (std::size_t k = 0; k < level_.size(); ++k) {
    level_[k].add(run.level_db[k]);
    phase_[k].add(run.phase_deg[k]);
  }
}

void StudyStatistics::merge_envelope(const StudyStatistics& other) {
  for (std::size_t k = 0; k < level_.size(); ++k) {
    level_[k].merge(other.level_[k]);
    phase_[k].merge(other.phase_[k]);
  }
}

void StudyStatistics::fold_measures(const StudyOutput& run) {
  ++runs_;
  bool all_inside = true;
  bool any_limit = false;
  for (std::size_t m = 0; m < measures_.size(); ++m) {
    MeasureStatistics& s = measures_[m];
    const double x = run.measures[m];
    // An infinite value counts as missing just as NaN does; one such value would spoil the mean
    // for good.
    const bool present = std::isfinite(x);
    if (!present) {
      ++s.missing;
    } else {
      s.spread.add(x);
      // delta uses the mean before x, the other factor the mean after it. For 2 then 4, delta is
      // 2, the mean becomes 3 and the sum 2 * (4 - 3) = 2. The spread takes x first so that its
      // count includes it.
      const double delta = x - s.mean;
      s.mean += delta / static_cast<double>(s.spread.count());
      s.sum_of_squares += delta * (x - s.mean);
    }
    if (s.limited) {
      any_limit = true;
      const bool inside = present && x >= s.low && x <= s.high;
      s.inside += inside;
      all_inside = all_inside && inside;
    }
  }
  // all_inside starts true, so without any_limit a study with no limits would count every run.
  all_inside_ += any_limit && all_inside;
}

double StudyStatistics::overall_yield() const {
  bool any_limit = false;
  for (const MeasureStatistics& s : measures_) any_limit = any_limit || s.limited;
  if (!any_limit || runs_ == 0) return __builtin_nan("");
  return static_cast<double>(all_inside_) / static_cast<double>(runs_);
}
