// Steps and tolerance studies of cirqtool ac as the report page's data.
#include "tool/ac/ac_study_report.h"

#include <cmath>

#include "tool/ac/ac_report.h"
#include "tool/number_text.h"
#include "tool/studies/histogram_svg.h"

namespace {

// The most bars a histogram on the page is drawn with.
constexpr int PAGE_BARS = 40;

// Turns NaN and both infinities into the page's marker for a missing figure, so a histogram or
// percentile without a value doesn't reach the page as a number.
double or_none(double v) { return std::isfinite(v) ? v : NO_REPORT_VALUE; }

// Takes a share, not a percentage: 0.1 gives "10%".
std::string percent_text(double share) { return figure_text(100.0 * share) + "%"; }

// Writes the entries back in the option's own form, joined by commas without spaces. A relative
// amount of 0.1 for R* reads "R*=10%", while an absolute amount stays a plain number.
std::string tolerances_text(const std::vector<ToleranceEntry>& entries) {
  std::string out;
  for (const ToleranceEntry& t : entries) {
    out += (out.empty() ? "" : ",") + t.pattern + "=" +
           (t.relative ? percent_text(t.amount) : shortest_text(t.amount));
  }
  return out;
}

// An infinite bound marks an open side and is written as nothing: no lower bound with an upper one
// of 1050 gives "f3db_high=..1050". The probe and its colon are left out when the limit names
// none.
std::string limits_text(const std::vector<StudyLimit>& limits) {
  std::string out;
  for (const StudyLimit& l : limits) {
    out += (out.empty() ? "" : ",") + l.measure + (l.probe.empty() ? "" : ":" + l.probe) + "=" +
           (std::isfinite(l.low) ? shortest_text(l.low) : "") + ".." +
           (std::isfinite(l.high) ? shortest_text(l.high) : "");
  }
  return out;
}

// A part's value with its SI letter: "159.155 n", "1 k", "100".
std::string value_text(double v) {
  std::string text = si_text(v, "");
  // With an empty unit, a value that needs no SI letter can end in the separating space, which
  // would show before the plus-minus sign or the comma in parts_text.
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The tolerance is printed as an amount in the part's own unit, not as a share: 1 k at 10% reads
// "R1 1 k ± 100".
std::string parts_text(const std::vector<StudyPart>& parts) {
  std::string out;
  for (const StudyPart& p : parts) {
    out += (out.empty() ? "" : ", ") + p.name + " " + value_text(p.nominal) + " \u00b1 " +
           value_text(p.tolerance);
  }
  return out;
}

// Each probe's spread of level and phase, but an impedance's, whose level the page shows as a
// magnitude in ohms.
void add_bands(const ToleranceStudy& study, ReportData& page) {
  const StudyStatistics& s = study.statistics;
  const std::size_t probes = page.probes.size();
  for (std::size_t p = 0; p < probes; ++p) {
    // The skipped impedance still holds its slot in the study's spreads, so the stride below stays
    // the full probe count.
    if (page.probes[p].kind == ReportProbeKind::Impedance) continue;
    ReportBand band;
    band.probe = page.probes[p].name;
    for (std::size_t k = 0; k < page.frequencies.size(); ++k) {
      // Spreads lie frequency by frequency, with the probes side by side: with two probes,
      // frequency 3 of probe 1 is at 3 * 2 + 1 = 7. The page's probes and frequencies must
      // therefore match the study's in number and order.
      const SpreadHistogram& level = s.level_spread()[k * probes + p];
      const SpreadHistogram& phase = s.phase_spread()[k * probes + p];
      band.min_db.push_back(or_none(level.min()));
      band.max_db.push_back(or_none(level.max()));
      band.low_db.push_back(or_none(level.percentile(LOW_SHARE)));
      band.high_db.push_back(or_none(level.percentile(HIGH_SHARE)));
      band.min_deg.push_back(or_none(phase.min()));
      band.max_deg.push_back(or_none(phase.max()));
      band.low_deg.push_back(or_none(phase.percentile(LOW_SHARE)));
      band.high_deg.push_back(or_none(phase.percentile(HIGH_SHARE)));
    }
    page.bands.push_back(std::move(band));
  }
}

void add_measure_spreads(const ToleranceStudy& study, ReportData& page) {
  const StudyStatistics& s = study.statistics;
  // Null when no worst case was asked for; the corner figures below then become the missing
  // marker.
  const WorstCase* corners = study.worst_case ? &*study.worst_case : nullptr;
  for (std::size_t m = 0; m < study.shape.measures.size(); ++m) {
    const StudyMeasure& row = study.shape.measures[m];
    const MeasureStatistics& figures = s.measures()[m];
    const SpreadHistogram& spread = figures.spread;
    const double low = corners ? or_none(corners->measure_low[m]) : NO_REPORT_VALUE;
    const double high = corners ? or_none(corners->measure_high[m]) : NO_REPORT_VALUE;
    // The mean has no finite check of its own, so it is replaced by the marker when no run gave
    // this measure a value.
    const bool any = spread.count() > 0;
    // The row is filled by position, so this order must follow the field order of the page's
    // statistics type.
    page.statistics.push_back(
        {row.measure, row.probe, row.unit, or_none(figures.nominal),
         any ? figures.mean : NO_REPORT_VALUE, or_none(figures.std_deviation()),
         or_none(spread.min()), or_none(spread.max()), or_none(spread.percentile(LOW_SHARE)),
         or_none(spread.percentile(MID_SHARE)), or_none(spread.percentile(HIGH_SHARE)),
         or_none(figures.yield(s.runs())), low, high});
    ReportHistogram h;
    h.measure = row.measure;
    h.probe = row.probe;
    h.unit = row.unit;
    const std::vector<HistogramBar> bars = histogram_bars(spread, PAGE_BARS);
    // Without bars the range keeps its defaults and the counts stay empty, but the histogram is
    // still added, keeping one per measure row.
    if (!bars.empty()) {
      h.low = bars.front().low;
      h.high = bars.back().high;
    }
    for (const HistogramBar& b : bars) h.counts.push_back(static_cast<long>(b.count));
    h.nominal = or_none(figures.nominal);
    // A limit open on one side gives a figure for the closed side and the marker for the other.
    if (figures.limited) {
      h.limit_low = or_none(figures.low);
      h.limit_high = or_none(figures.high);
    }
    h.corner_low = low;
    h.corner_high = high;
    page.histograms.push_back(std::move(h));
  }
}

}  // namespace

// Works on its own copy of the nominal page: the probes, frequencies and settings stay, while the
// runs and measures are emptied so that add_report_step can append to them.
ReportData step_report(ReportData nominal, const StepGrid& grid) {
  nominal.runs.clear();
  nominal.measures.clear();
  for (const StepSpec& step : grid.steps()) {
    std::string values;
    for (const double v : step.values) values += (values.empty() ? "" : ", ") + shortest_text(v);
    nominal.settings.emplace_back("step " + step.name, values);
  }
  nominal.settings.emplace_back("runs", std::to_string(grid.run_count()));
  return nominal;
}

// The same label goes to the curves and to the measures, which is what ties a measure to its run
// on the page.
void add_report_step(ReportData& page, const std::string& label, const std::vector<Probe>& probes,
                     const std::vector<double>& f, const SweepValues& values,
                     const std::vector<MeasureRow>& rows) {
  page.runs.push_back(ac_report_curves(probes, f, values, label));
  add_report_measures(rows, label, page);
}

// Unlike step_report, this keeps the nominal run and its measures, since the bands are drawn
// around those curves. The copy must already hold its probes and frequencies, because add_bands
// loops over them.
ReportData tolerance_report(ReportData nominal, const ToleranceStudy& study,
                            const StudyRequest& request) {
  add_bands(study, nominal);
  add_measure_spreads(study, nominal);
  auto& settings = nominal.settings;
  settings.emplace_back("tolerances", tolerances_text(request.tolerances));
  settings.emplace_back("parts varied", parts_text(study.parts));
  settings.emplace_back("distribution", request.distribution == Distribution::Gauss
                                            ? "gauss (the tolerance at 3 sigma, clipped there)"
                                            : "uniform");
  settings.emplace_back("runs", std::to_string(study.statistics.runs()));
  settings.emplace_back("seed", std::to_string(request.seed));
  if (!request.limits.empty()) {
    settings.emplace_back("limits", limits_text(request.limits));
    // The overall yield is a share of the runs, scaled to percent below; a yield that is not
    // finite gets no setting.
    const double yield = study.statistics.overall_yield();
    if (std::isfinite(yield))
      settings.emplace_back("yield, every limit met", figure_text(100.0 * yield) + " %");
  }
  if (study.worst_case) {
    settings.emplace_back("worst case",
                          std::to_string(study.worst_case->solves) + " solves of the corners");
  }
  return nominal;
}
