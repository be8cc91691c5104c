// The statistics of a tolerance study, folded run by run in run order: per frequency and probe
// the nominal, smallest, largest and percentile level and phase, and per measure row the mean,
// standard deviation, extremes, percentiles and the share of runs inside its limits. The
// memory is fixed by the shape (two histograms per frequency and probe), whatever the runs.
#ifndef CIRQ_TOOL_STUDIES_STUDY_STATISTICS_H
#define CIRQ_TOOL_STUDIES_STUDY_STATISTICS_H

#include <cstdint>
#include <vector>

#include "tool/studies/spread_histogram.h"
#include "tool/studies/study_plan.h"

// The percentiles reported: the shares of a normal spread below -3, 0 and +3 sigma.
constexpr double LOW_SHARE = 0.00135;
constexpr double MID_SHARE = 0.5;
constexpr double HIGH_SHARE = 0.99865;

struct MeasureStatistics {
  double nominal = __builtin_nan("");
  std::int64_t missing = 0;  // runs in which the measure did not exist
  double mean = 0.0;
  double sum_of_squares = 0.0;  // of the deviations from the running mean (Welford's method)
  SpreadHistogram spread;       // count, min, max, percentiles
  bool limited = false;         // a limit applies
  double low = 0.0, high = 0.0;
  std::int64_t inside = 0;  // runs within [low, high]

  // The sample standard deviation (n - 1); NaN below two values.
  double std_deviation() const;
  // inside / runs (a run without the measure is outside); NaN without a limit.
  double yield(std::int64_t runs) const;
};

class StudyStatistics {
 public:
  // Limits are matched to the rows by measure name and, where a limit names one, by probe; the
  // last limit that matches a row applies to it.
  StudyStatistics(const StudyShape& shape, const std::vector<StudyLimit>& limits);

  void set_nominal(const StudyOutput& nominal);
  // One random run: its levels and phases (in any order: the envelope's histograms depend only
  // on the values), and its measures (in run order, for the mean and standard deviation).
  void fold(const StudyOutput& run) {
    fold_envelope(run);
    fold_measures(run);
  }
  void fold_envelope(const StudyOutput& run);
  void fold_measures(const StudyOutput& run);
  // Adds the levels and phases that another study of the same shape folded.
  void merge_envelope(const StudyStatistics& other);

  std::int64_t runs() const { return runs_; }
  // Runs in which every limited row lay inside its limits; NaN without limits.
  double overall_yield() const;

  // Frequency-major, [frequency * probes + probe].
  const std::vector<double>& nominal_db() const { return nominal_db_; }
  const std::vector<double>& nominal_deg() const { return nominal_deg_; }
  const std::vector<SpreadHistogram>& level_spread() const { return level_; }
  const std::vector<SpreadHistogram>& phase_spread() const { return phase_; }
  const std::vector<MeasureStatistics>& measures() const { return measures_; }

 private:
  std::vector<double> nominal_db_, nominal_deg_;
  std::vector<SpreadHistogram> level_, phase_;
  std::vector<MeasureStatistics> measures_;
  std::int64_t runs_ = 0;
  std::int64_t all_inside_ = 0;
};

#endif  // CIRQ_TOOL_STUDIES_STUDY_STATISTICS_H
