// cirqtool plot ... -o NAME.html: saved solutions as a report page.
#include "tool/report/solution_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/session_fixture.h"
#include "tests/support/report_test_support.h"
#include "tests/support/tool_test_support.h"

namespace {

// Runs the plot command on solutions saved into a temporary folder and checks the report page it
// writes. The first test reads the page's data arrays back and compares them point by point with
// the closed-form response of an RC low-pass, then looks for the descriptive text. The second
// plots two solutions on one page, then checks two refusals: differing frequencies and an option
// meant for SVG.
TEST(SolutionReport, LowPassPageHoldsItsResponse) {
  // 1 mA into 1 kOhm parallel 159.155 nF: 0 dB at low frequencies, its corner at 1 kHz.
  const auto s = solved_low_pass();
  TempFolder folder;
  write_file(folder.path("LOWPASS.CQA"), saved_solution_file(*s));
  const ToolRun run = run_tool({"plot", folder.path("LOWPASS.CQA"), "-o", folder.path("low.html")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = read_file(folder.path("low.html"));
  const double fc = 1.0 / (2.0 * std::numbers::pi * 1000.0 * 159.155e-9);
  const std::vector<double> f = data_array(page, "frequencies_Hz");
  const std::vector<double> db = data_array(page, "level_db");
  const std::vector<double> deg = data_array(page, "phase_deg");
  const std::vector<double> delay = data_array(page, "delay_s");
  // The loop below indexes the four arrays with one k, so a length mismatch has to end the test
  // here.
  ASSERT_EQ(f.size(), 41u);
  ASSERT_EQ(db.size(), 41u);
  ASSERT_EQ(deg.size(), 41u);
  ASSERT_EQ(delay.size(), 41u);
  EXPECT_NEAR(f.front(), 10.0, 1e-4);
  EXPECT_NEAR(f.back(), 1e5, 1.0);
  // The first point has no step behind it; its missing delay still takes a place in the array,
  // which keeps delay[k] aligned with f[k].
  EXPECT_TRUE(std::isnan(delay.front())) << "no delay before the second point";
  for (std::size_t k = 0; k < f.size(); ++k) {
    EXPECT_NEAR(db[k], low_pass_db(f[k], fc), 1e-4) << f[k] << " Hz";
    EXPECT_NEAR(deg[k], low_pass_deg(f[k], fc), 1e-3) << f[k] << " Hz";
    if (k == 0) continue;
    // Over the step from the point before, as CIRQ takes it.
    const double step =
        (low_pass_deg(f[k], fc) - low_pass_deg(f[k - 1], fc)) * std::numbers::pi / 180.0;
    // The phase falls with frequency, so want is positive and can scale its own tolerance. From 10
    // to 12.589 Hz the phase moves by -0.002589 rad, giving about 159 µs, close to RC.
    const double want = -step / (2.0 * std::numbers::pi * (f[k] - f[k - 1]));
    EXPECT_NEAR(delay[k], want, 1e-4 * want) << f[k] << " Hz";
  }
  EXPECT_NE(page.find("\"scale\":\"log\""), std::string::npos);
  EXPECT_NE(page.find("{\"name\":\"LOWPASS\",\"kind\":\"voltage\"}"), std::string::npos);
  EXPECT_NE(page.find("<dt>Sweep</dt><dd>10 Hz to 100 kHz, 41 points on a logarithmic scale</dd>"),
            std::string::npos);
  EXPECT_NE(page.find("<dt>LOWPASS</dt><dd>"), std::string::npos);
  EXPECT_NE(page.find("node 1, saved 09:05 3 Mar 1994, 0 dB at 1 V</dd>"), std::string::npos);
  EXPECT_NE(page.find("The input holds no circuit listing."), std::string::npos);
  EXPECT_NE(page.find(" by cirqtool "), std::string::npos);
}

TEST(SolutionReport, SolutionsShareOneAxisOrAreRefused) {
  TempFolder folder;
  write_file(folder.path("A.CQA"), saved_solution_file(*solved_low_pass(1000.0f)));
  // Two files can share the name A.CQA only in separate folders; the page then tells the curves
  // apart as "A" and "A #2".
  std::filesystem::create_directory(folder.path("other"));
  // Doubling the resistance halves the corner and, at the same current, doubles the low-frequency
  // voltage: the 6.02 dB added in the check below.
  write_file(folder.path("other/A.CQA"), saved_solution_file(*solved_low_pass(2000.0f)));
  const ToolRun both = run_tool(
      {"plot", folder.path("A.CQA"), folder.path("other/A.CQA"), "-o", folder.path("ab.html")});
  ASSERT_EQ(both.status, 0) << both.err;
  const std::string page = read_file(folder.path("ab.html"));
  EXPECT_NE(
      page.find(
          "\"probes\":[{\"name\":\"A\",\"kind\":\"voltage\"},{\"name\":\"A #2\",\"kind\":\"voltage\"}]"),
      std::string::npos);
  // The second corner is at 500 Hz: -3.01 dB there on the second curve.
  EXPECT_NEAR(data_array(page, "level_db", 1)[0], low_pass_db(10.0, 500.0) + 20.0 * std::log10(2.0),
              1e-3);

  auto other = fresh_session();
  ASSERT_TRUE(solve_as_cirq(read_file(std::string(CIRQ_SOURCE_DIR) + "/examples/LOWPASS.CQI"),
                            "100,10k,-5", *other));
  write_file(folder.path("B.CQA"), saved_solution_file(*other));
  const ToolRun refused =
      run_tool({"plot", folder.path("A.CQA"), folder.path("B.CQA"), "-o", folder.path("x.html")});
  // Solutions that cannot share a page give status 1, the misplaced option further down status 2.
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "cirqtool: B holds other frequencies than A: a report page shares one frequency axis "
            "(plot them to .svg instead)\n");
  // A refused plot must leave no page behind.
  EXPECT_FALSE(std::filesystem::exists(folder.path("x.html")));

  const ToolRun wrapped =
      run_tool({"plot", folder.path("A.CQA"), "--wrapped", "-o", folder.path("x.HTML")});
  EXPECT_EQ(wrapped.status, 2);
  EXPECT_NE(wrapped.err.find("--wrapped is for an SVG plot"), std::string::npos) << wrapped.err;
}

}  // namespace
