// The files of a study: the envelope and statistics CSV line by line, --keep-runs, the step
// columns and the histogram SVG.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/study_circuits.h"
#include "tool/studies/histogram_svg.h"
#include "tool/studies/study_csv.h"
#include "tool/studies/study_driver.h"

namespace {

// Compares the study's CSV and SVG writers with text worked out by hand, feeding them real Monte
// Carlo runs of small circuits. FlatStudy runs its study in the constructor, and the CSV tests
// read its shape, statistics and kept rows; every run gives the same level, so whole lines can be
// predicted. Worst-case corners reach the writers through a pointer that may be null. The lines_of
// helper cuts CSV text at CR LF and fails the test on a line that lacks it.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find("\r\n", from);
    EXPECT_NE(end, std::string::npos) << "a line without CR LF";
    // EXPECT_NE does not stop the function. Without this break, npos + 2 would wrap round to 1 and
    // the search would start over without end.
    if (end == std::string::npos) break;
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

std::size_t occurrences(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Every run of a divider of two exact 1k resistors gives -6.0206 dB (20 log10 0.5): each
// percentile is that level.
struct FlatStudy {
  StudyShape shape{{1e3, 2e3}, {"v(a,b)"}, {{"gain@1k", "v(a,b)", "dB"}, {"q", "v(a,b)", ""}}};
  // Zero tolerances make drawn_value return the nominal in every run. Four runs on two threads
  // follow.
  MonteCarloPlan plan{{{"R1", 1e3, 0.0}, {"R2", 1e3, 0.0}}, Distribution::Uniform, 1, 4, 2};
  // Built from shape, so it must stay declared after it: members are initialised in declaration
  // order. The limits -7 and -5 enclose -6.02, which makes the yield 1.
  StudyStatistics statistics{shape, {{"gain@1k", "", -7.0, -5.0}}};
  std::string kept;
  FlatStudy() {
    const SolveRun divider = divider_solve();
    const SolveRun solve = [&](int w, std::int64_t r, std::span<const double> v, StudyOutput& out) {
      divider(w, r, v, out);
      // Index 1 is the q row, as measures follow the order of the shape's rows.
      out.measures[1] = NAN;  // q does not exist in a flat response
    };
    // The rows are appended without a lock, and a test below expects run 1 first and run 4 last.
    // These calls must therefore come one at a time and in run order, whatever the number of
    // threads.
    run_monte_carlo(plan, shape, solve, statistics,
                    [&](const StudyRun& r) { kept += kept_run_rows(r, shape); });
  }
};

const std::string HALF_DB = "-6.020599913279624";  // 20 log10(0.5), shortest round trip

TEST(StudyOutputs, FieldsAndNumbers) {
  // Only a field that needs it is quoted: a comma forces quotes, and a quote inside is doubled.
  EXPECT_EQ(csv_field("v(4)"), "v(4)");
  EXPECT_EQ(csv_field("mag(v(A,B))"), "\"mag(v(A,B))\"");
  EXPECT_EQ(csv_field("a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(csv_number(0.1), "0.1");
  EXPECT_EQ(csv_number(20.0 * std::log10(0.5)), HALF_DB);
  // A value that is not finite becomes an empty field, so the columns after it keep their places.
  EXPECT_EQ(csv_number(NAN), "");
  EXPECT_EQ(csv_number(INFINITY), "");
}

TEST(StudyOutputs, EnvelopeRowPerFrequencyAndProbe) {
  const FlatStudy s;
  const auto lines = lines_of(envelope_csv(s.shape, s.statistics, nullptr));
  // The header, then two frequencies times one probe.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "frequency_Hz,probe,nominal_db,min_db,max_db,p0.135_db,p50_db,p99.865_db,nominal_deg,"
            "min_deg,max_deg,p0.135_deg,p50_deg,p99.865_deg");
  // Six equal figures: nominal, minimum, maximum and three percentiles. The phase columns repeat
  // the pattern with zeros.
  const std::string level =
      "," + HALF_DB + "," + HALF_DB + "," + HALF_DB + "," + HALF_DB + "," + HALF_DB + "," + HALF_DB;
  EXPECT_EQ(lines[1], "1000,\"v(a,b)\"" + level + ",0,0,0,0,0,0");
  EXPECT_EQ(lines[2], "2000,\"v(a,b)\"" + level + ",0,0,0,0,0,0");
  WorstCase wc;
  // One entry per frequency and probe. The NaN at 2000 Hz leaves its field empty, hence the two
  // commas before -5.5.
  wc.level_low_db = {-7.0, NAN};
  wc.level_high_db = {-5.0, -5.5};
  const auto with_corners = lines_of(envelope_csv(s.shape, s.statistics, &wc));
  EXPECT_EQ(with_corners[0].substr(with_corners[0].size() - 21), ",wc_low_db,wc_high_db");
  EXPECT_EQ(with_corners[1], lines[1] + ",-7,-5");
  EXPECT_EQ(with_corners[2], lines[2] + ",,-5.5");
}

TEST(StudyOutputs, StatisticsRowPerMeasureRow) {
  const FlatStudy s;
  const auto lines = lines_of(statistics_csv(s.shape, s.statistics, nullptr));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "measure,probe,nominal,mean,std,min,max,p0.135,p50,p99.865,yield,wc_low,wc_high,unit");
  const std::string h = HALF_DB;
  // Without corners this table keeps the wc_low and wc_high columns and leaves them empty, whereas
  // the envelope drops its corner columns altogether.
  EXPECT_EQ(lines[1], "gain@1k,\"v(a,b)\"," + h + "," + h + ",0," + h + "," + h + "," + h + "," +
                          h + "," + h + ",1,,,dB");
  // A measure that exists in no run has no figures; it has no limit, so no yield either.
  EXPECT_EQ(lines[2], "q,\"v(a,b)\",,,,,,,,,,,,");
  WorstCase wc;
  wc.measure_low = {-6.5, NAN};
  wc.measure_high = {-5.5, NAN};
  const auto with_corners = lines_of(statistics_csv(s.shape, s.statistics, &wc));
  EXPECT_EQ(with_corners[1], "gain@1k,\"v(a,b)\"," + h + "," + h + ",0," + h + "," + h + "," + h +
                                 "," + h + "," + h + ",1,-6.5,-5.5,dB");
}

TEST(StudyOutputs, KeptRunsInLongForm) {
  // Part columns stand between the run and the frequency, and the probe adds a level and a phase
  // column.
  const FlatStudy s;
  EXPECT_EQ(kept_runs_header(s.plan.parts, s.shape),
            "run,R1,R2,frequency_Hz,\"db(v(a,b))\",\"phase_deg(v(a,b))\"\r\n");
  const auto lines = lines_of(s.kept);
  ASSERT_EQ(lines.size(), 8u);  // 4 runs of 2 frequencies
  EXPECT_EQ(lines[0], "1,1000,1000,1000," + HALF_DB + ",0");
  // Runs are the outer order: row 8 is run 4 at the second frequency.
  EXPECT_EQ(lines[7], "4,1000,1000,2000," + HALF_DB + ",0");
}

TEST(StudyOutputs, StepColumnsBeforeTheFrequencyColumns) {
  // Runs count from 1, and run 4 of this 2 by 2 grid has the second value of both steps. The
  // trailing comma lets the frequency columns follow directly.
  const StepGrid grid({{"R1", {1e3, 2.2e3}}, {"C1", {1e-9, 1.5e-9}}});
  EXPECT_EQ(step_header_fields(grid), "run,R1,C1,");
  EXPECT_EQ(step_row_fields(grid, 1), "1,1000,1e-09,");
  EXPECT_EQ(step_row_fields(grid, 4), "4,2200,1.5e-09,");
}

TEST(StudyOutputs, HistogramPanelPerMeasureRow) {
  // The low-pass's corner over 2000 runs: its bars hold every run, and the nominal, the mean,
  // both limits and both corners are marked.
  const std::vector<double> frequencies = {1e3};
  const StudyShape shape = low_pass_shape(frequencies);
  // Only R1 varies. 1 / (2 pi R1 C1) is 1000 Hz at the nominal and about 909 to 1111 Hz over the
  // 10% of R1, so the limits 950 and 1050 fall inside the spread.
  const MonteCarloPlan plan{
      {{"R1", 1e3, 100.0}, {"C1", 159.155e-9, 0.0}}, Distribution::Uniform, 1, 2000, 2};
  StudyStatistics statistics(shape, {{"f3db_high", "", 950.0, 1050.0}});
  run_monte_carlo(plan, shape, low_pass_solve(frequencies), statistics);
  WorstCase wc;
  // One corner per measure row: f3db_high first, then gain@1k.
  wc.measure_low = {900.0, -4.0};
  wc.measure_high = {1100.0, -2.0};
  const std::string svg = histogram_svg(shape, statistics, &wc);
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  EXPECT_EQ(occurrences(svg, "<g class=\"histogram\""), 2u);
  EXPECT_NE(svg.find("data-measure=\"f3db_high\" data-probe=\"v(2)\""), std::string::npos);
  // The start of the second panel bounds the bar search, so only the first panel's runs are
  // counted. The loop also ends when no bar is left, since npos is not below it.
  const std::size_t second = svg.find("data-measure=\"gain@1k\"");
  ASSERT_NE(second, std::string::npos);
  std::int64_t counted = 0;
  std::size_t bars = 0;
  for (std::size_t at = svg.find("data-count=\""); at < second;
       at = svg.find("data-count=\"", at + 1)) {
    // Skips the 12 characters of data-count=" to reach the number; stoll stops at the closing
    // quote.
    counted += std::stoll(svg.substr(at + 12));
    ++bars;
  }
  EXPECT_EQ(counted, 2000);
  EXPECT_LE(bars, 40u);
  EXPECT_GE(bars, 20u);
  const std::string first_panel = svg.substr(0, second);
  EXPECT_EQ(occurrences(first_panel, "class=\"nominal\""), 1u);
  EXPECT_EQ(occurrences(first_panel, "class=\"mean\""), 1u);
  EXPECT_EQ(occurrences(first_panel, "class=\"limit\""), 2u);
  EXPECT_EQ(occurrences(first_panel, "class=\"corner\""), 2u);
  EXPECT_NE(first_panel.find("class=\"limit\" data-value=\"950\""), std::string::npos);
  EXPECT_NE(first_panel.find("yield"), std::string::npos);
  // The limit names f3db_high only, so the gain panel must not show it.
  EXPECT_EQ(occurrences(svg.substr(second), "class=\"limit\""), 0u);
  EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

TEST(StudyOutputs, HistogramOfAMeasureNoRunHas) {
  const FlatStudy s;
  const std::string svg = histogram_svg(s.shape, s.statistics, nullptr);
  // q is the last measure row, so everything from its marker on belongs to its panel.
  const std::string q_panel = svg.substr(svg.find("data-measure=\"q\""));
  EXPECT_NE(q_panel.find("<text class=\"note\""), std::string::npos);
  EXPECT_EQ(occurrences(q_panel, "class=\"bar\""), 0u);
  EXPECT_EQ(occurrences(svg, "class=\"corner\""), 0u);
}

}  // namespace
