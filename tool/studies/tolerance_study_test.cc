// A whole tolerance study from its command line: a divider of two 10 % resistors, its yield
// against a numerical integral, its worst case against the corners by hand, and its kept runs.
#include "tool/studies/tolerance_study.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/support/study_circuits.h"

namespace {

std::optional<ToleranceStudy> studied(std::vector<std::string> args, std::string* kept = nullptr,
                                      std::string* problem = nullptr) {
  CommandForm form{"ac", study_option_forms(), 1, 1};
  args.push_back("divider.cir");
  const StudyRequest request = read_study_request(parse_command_line(form, args));
  const std::vector<NamedValue> elements = {{"R1", 1000.0}, {"R2", 1000.0}, {"V1", 1.0}};
  std::optional<ToleranceStudy> study;
  const std::string why = run_tolerance_study(
      request, elements, divider_shape({1e3}), divider_solve(),
      [&](std::string_view text) { kept->append(text); }, study);
  if (problem) *problem = why;
  return study;
}

TEST(ToleranceStudy, DividerYieldAndWorstCase) {
  std::string kept;
  const auto study =
      studied({"--tolerance", "R*=10%", "--runs", "20000", "--threads", "4", "--worst-case",
               "--limits", "gain@1k=-6.5..-5.5", "--keep-runs", "runs.csv"},
              &kept);
  ASSERT_TRUE(study.has_value());
  ASSERT_EQ(study->parts.size(), 2u);
  EXPECT_EQ(study->parts[1].name, "R2");
  EXPECT_EQ(study->parts[1].tolerance, 100.0);

  // Inside the limits is R1 / R2 between (1 - b) / b and (1 - a) / a, a and b the limits as
  // ratios; the share of runs, with R1 and R2 uniform on 900 .. 1100, by the midpoint rule.
  const double a = std::pow(10.0, -6.5 / 20.0), b = std::pow(10.0, -5.5 / 20.0);
  const double t_low = (1.0 - b) / b, t_high = (1.0 - a) / a;
  const auto below = [](double t, double r2) {
    return std::clamp((t * r2 - 900.0) / 200.0, 0.0, 1.0);
  };
  double inside = 0.0;
  constexpr int STEPS = 100000;
  for (int i = 0; i < STEPS; ++i) {
    const double r2 = 900.0 + 200.0 * (i + 0.5) / STEPS;
    inside += (below(t_high, r2) - below(t_low, r2)) / STEPS;
  }
  const MeasureStatistics& gain = study->statistics.measures()[0];
  EXPECT_NEAR(gain.yield(20000), inside, 4.0 * std::sqrt(inside * (1.0 - inside) / 20000.0));

  // The corners: R1 high and R2 low, R1 low and R2 high.
  const double low = 20.0 * std::log10(900.0 / 2000.0), high = 20.0 * std::log10(1100.0 / 2000.0);
  ASSERT_TRUE(study->worst_case.has_value());
  EXPECT_DOUBLE_EQ(study->worst_case->measure_low[0], low);
  EXPECT_DOUBLE_EQ(study->worst_case->measure_high[0], high);
  EXPECT_GE(gain.spread.min(), low);
  EXPECT_LE(gain.spread.max(), high);
  // Its row of the table: the yield, then the corners, then the unit.
  const std::string table = study->statistics_csv();
  std::vector<std::string> fields;
  std::size_t from = table.find("\r\n") + 2;
  for (std::size_t comma; (comma = table.find_first_of(",\r", from)) != std::string::npos;
       from = comma + 1) {
    fields.push_back(table.substr(from, comma - from));
    if (table[comma] == '\r') break;
  }
  ASSERT_EQ(fields.size(), 14u);
  EXPECT_EQ(fields[0], "gain@1k");
  EXPECT_EQ(std::stod(fields[10]), gain.yield(20000));
  EXPECT_EQ(std::stod(fields[11]), low);
  EXPECT_EQ(std::stod(fields[12]), high);
  EXPECT_EQ(fields[13], "dB");

  // The kept runs: a header, then a row for each run at the one frequency.
  EXPECT_EQ(kept.substr(0, kept.find("\r\n")),
            "run,R1,R2,frequency_Hz,db(v(out)),phase_deg(v(out))");
  std::size_t lines = 0;
  for (std::size_t at = kept.find("\r\n"); at != std::string::npos; at = kept.find("\r\n", at + 1))
    ++lines;
  EXPECT_EQ(lines, 20001u);
  EXPECT_EQ(kept.find("\r\n20000,"), kept.rfind("\r\n", kept.size() - 3));
}

TEST(ToleranceStudy, RefusedBeforeAnyRun) {
  std::string problem;
  EXPECT_FALSE(studied({"--tolerance", "C*=5%"}, nullptr, &problem).has_value());
  EXPECT_EQ(problem, "--tolerance: C* matches no element");
  EXPECT_FALSE(studied({"--tolerance", "R1=1%", "--limits", "f3db_high=1..2"}, nullptr, &problem)
                   .has_value());
  EXPECT_EQ(problem, "--limits: f3db_high is no measure row asked for");
}

}  // namespace
