// Writing the envelope, the measure statistics, the kept runs and the step columns as CSV.
#include "tool/studies/study_csv.h"

#include <cmath>

#include "tool/number_text.h"

namespace {

// Builds the CSV text of a study in memory and returns it as strings; writing it anywhere is left
// to the caller. Results pass through csv_number and names through csv_field, so missing values
// and quoting are each settled in one place. The header texts stand apart from the code that fills
// the rows, so a column added or moved in one must be changed in the other. Level and phase arrays
// are flat, with all probes of one frequency side by side.
constexpr const char* END = "\r\n";

// Each field brings its comma in front, so the row must already hold a first field. The order of
// the six values must stay that of the db and deg groups in the envelope header.
void add_spread(std::string& row, double nominal, const SpreadHistogram& s) {
  for (const double v : {nominal, s.min(), s.max(), s.percentile(LOW_SHARE),
                         s.percentile(MID_SHARE), s.percentile(HIGH_SHARE)}) {
    row += ',' + csv_number(v);
  }
}

}  // namespace

std::string csv_field(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char ch : text) {
    // An inner quote is written twice: a"b becomes "a""b".
    if (ch == '"') out += '"';
    out += ch;
  }
  return out + '"';
}

std::string csv_number(double value) { return std::isfinite(value) ? shortest_text(value) : ""; }

std::string envelope_csv(const StudyShape& shape, const StudyStatistics& statistics,
                         const WorstCase* worst_case) {
  std::string text =
      "frequency_Hz,probe,nominal_db,min_db,max_db,p0.135_db,p50_db,p99.865_db,nominal_deg,"
      "min_deg,max_deg,p0.135_deg,p50_deg,p99.865_deg";
  if (worst_case) text += ",wc_low_db,wc_high_db";
  text += END;
  const std::size_t probes = shape.probes.size();
  for (std::size_t f = 0; f < shape.frequencies.size(); ++f) {
    for (std::size_t p = 0; p < probes; ++p) {
      // With 3 probes, frequency 2 and probe 1 give k = 7. The worst case's level arrays are read
      // with the same index.
      const std::size_t k = f * probes + p;
      text += csv_number(shape.frequencies[f]) + ',' + csv_field(shape.probes[p]);
      add_spread(text, statistics.nominal_db()[k], statistics.level_spread()[k]);
      add_spread(text, statistics.nominal_deg()[k], statistics.phase_spread()[k]);
      if (worst_case) {
        text += ',' + csv_number(worst_case->level_low_db[k]) + ',' +
                csv_number(worst_case->level_high_db[k]);
      }
      text += END;
    }
  }
  return text;
}

std::string statistics_csv(const StudyShape& shape, const StudyStatistics& statistics,
                           const WorstCase* worst_case) {
  std::string text =
      "measure,probe,nominal,mean,std,min,max,p0.135,p50,p99.865,yield,wc_low,wc_high,unit";
  text += END;
  for (std::size_t m = 0; m < shape.measures.size(); ++m) {
    const MeasureStatistics& s = statistics.measures()[m];
    // Without a single folded value the mean goes out as NaN, which csv_number turns into an empty
    // field.
    const bool any = s.spread.count() > 0;
    text += csv_field(shape.measures[m].measure) + ',' + csv_field(shape.measures[m].probe) + ',' +
            csv_number(s.nominal) + ',' + csv_number(any ? s.mean : NAN) + ',' +
            csv_number(s.std_deviation());
    for (const double v : {s.spread.min(), s.spread.max(), s.spread.percentile(LOW_SHARE),
                           s.spread.percentile(MID_SHARE), s.spread.percentile(HIGH_SHARE),
                           s.yield(statistics.runs())}) {
      text += ',' + csv_number(v);
    }
    // The header here is fixed, so without a worst case the commas must still be written, or the
    // unit would slide into wc_low.
    text += ',' + (worst_case ? csv_number(worst_case->measure_low[m]) : "");
    text += ',' + (worst_case ? csv_number(worst_case->measure_high[m]) : "");
    text += ',' + csv_field(shape.measures[m].unit) + END;
  }
  return text;
}

std::string kept_runs_header(const std::vector<StudyPart>& parts, const StudyShape& shape) {
  std::string text = "run";
  for (const StudyPart& part : parts) text += ',' + csv_field(part.name);
  text += ",frequency_Hz";
  for (const std::string& probe : shape.probes) {
    // The name is wrapped before quoting, so the quotes enclose the whole field, as in
    // "db(v(a,b))".
    text += ',' + csv_field("db(" + probe + ")") + ',' + csv_field("phase_deg(" + probe + ")");
  }
  return text + END;
}

std::string kept_run_rows(const StudyRun& run, const StudyShape& shape) {
  // The run number and part values repeat on each frequency row, so they are formatted once. The
  // values must be in the order of the parts given to kept_runs_header.
  std::string lead = std::to_string(run.run);
  for (const double v : run.values) lead += ',' + csv_number(v);
  std::string text;
  const std::size_t probes = shape.probes.size();
  for (std::size_t f = 0; f < shape.frequencies.size(); ++f) {
    text += lead + ',' + csv_number(shape.frequencies[f]);
    for (std::size_t p = 0; p < probes; ++p) {
      text += ',' + csv_number(run.output.level_db[f * probes + p]) + ',' +
              csv_number(run.output.phase_deg[f * probes + p]);
    }
    text += END;
  }
  return text;
}

std::string step_header_fields(const StepGrid& grid) {
  std::string text = "run,";
  for (const StepSpec& step : grid.steps()) text += csv_field(step.name) + ',';
  return text;
}

std::string step_row_fields(const StepGrid& grid, std::int64_t run) {
  std::string text = std::to_string(run) + ',';
  for (const double v : grid.values(run)) text += csv_number(v) + ',';
  return text;
}
