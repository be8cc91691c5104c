// Report pages in a real browser: headless Chromium, driven through chromedriver by
// report_browser_check.py, reads out, toggles, zooms, marks, shades and prints them as a reader
// would, and times large pages (one made here, one of a cirqtool ac run); and cirqtool ac's pages
// of a stepped and a tolerance study. Screenshots stay in the build folder's test_artefacts/.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

#include "tests/session_fixture.h"
#include "tests/support/report_test_support.h"
#include "tests/support/tool_test_support.h"
#include "tool/report/report_page.h"

namespace {

// n frequencies from low to high on a logarithmic scale.
std::vector<double> log_sweep(double low, double high, int n) {
  std::vector<double> f;
  for (int k = 0; k < n; ++k)
    f.push_back(low * std::pow(10.0, k * std::log10(high / low) / (n - 1)));
  return f;
}

ProbeValues low_pass(const std::vector<double>& freqs, double fc) {
  ProbeValues v;
  for (const double f : freqs) {
    v.level_db.push_back(low_pass_db(f, fc));
    v.phase_deg.push_back(low_pass_deg(f, fc));
    v.delay_s.push_back(low_pass_delay(f, fc));
  }
  return v;
}

// An RC low-pass (v(2)), the matching high-pass (v(3)) and the impedance of R parallel C
// (z(2)), corners at 1 kHz, with measures on each, a band and a histogram.
ReportData study() {
  ReportData d;
  d.title = "RC study";
  d.frequencies = log_sweep(10.0, 1e5, 201);
  d.probes = {
      {"v(2)", ReportProbeKind::Voltage},
      {"v(3)", ReportProbeKind::Voltage},
      {"z(2)", ReportProbeKind::Impedance}};
  const ProbeValues low = low_pass(d.frequencies, 1000.0);
  ProbeValues high = low;
  ProbeValues z;
  for (std::size_t k = 0; k < d.frequencies.size(); ++k) {
    high.level_db[k] += 20.0 * std::log10(d.frequencies[k] / 1000.0);
    high.phase_deg[k] += 90.0;
    z.magnitude_ohm.push_back(1000.0 * std::pow(10.0, low.level_db[k] / 20.0));
    z.phase_deg.push_back(low.phase_deg[k]);
  }
  d.runs.push_back({"", {low, high, z}});
  const double nan = std::nan("");
  d.measures = {{"f3db_high", "v(2)", 1000.0, "Hz", 1000.0, ""},
                {"f3db_low", "v(3)", 1000.0, "Hz", 1000.0, ""},
                {"phase@1k", "v(2)", -45.0, "deg", 1000.0, ""},
                {"z@2k", "z(2)", 1000.0 / std::sqrt(5.0), "ohm", 2000.0, ""},
                {"q", "v(2)", nan, "", nan, ""}};
  ReportBand band;
  band.probe = "v(2)";
  for (std::size_t k = 0; k < d.frequencies.size(); ++k) {
    band.min_db.push_back(low.level_db[k] - 3.0);
    band.max_db.push_back(low.level_db[k] + 3.0);
    band.low_db.push_back(low.level_db[k] - 1.5);
    band.high_db.push_back(low.level_db[k] + 1.5);
    band.min_deg.push_back(low.phase_deg[k] - 5.0);
    band.max_deg.push_back(low.phase_deg[k] + 5.0);
    band.low_deg.push_back(low.phase_deg[k] - 2.0);
    band.high_deg.push_back(low.phase_deg[k] + 2.0);
  }
  d.bands.push_back(band);
  d.histograms.push_back({"f3db_high",
                          "v(2)",
                          "Hz",
                          900.0,
                          1100.0,
                          {0, 1, 1, 2, 3, 4, 3, 2, 2, 1, 1, 0},
                          1000.0,
                          950.0,
                          1050.0});
  d.listing =
      "  1  V1      1   0   1.0000   V\n  2  R1      1   2   1.0000 kOhm\n  3  C1      2   0   159.15 nF\n";
  d.sweep = "dec 50 10 100k";
  d.settings = {{"seed", "1"}, {"runs", "20"}, {"tolerances", "R*=1%,C*=5%"}};
  d.made = "2027-01-01 12:00:00";
  d.version = "cirqtool test";
  return d;
}

ReportData steps() {
  ReportData d;
  d.frequencies = log_sweep(10.0, 1e5, 101);
  d.probes = {{"v(2)", ReportProbeKind::Voltage}};
  d.runs = {{"R1=1k", {low_pass(d.frequencies, 1000.0)}},
            {"R1=2k", {low_pass(d.frequencies, 500.0)}}};
  d.sweep = "dec 25 10 100k";
  return d;
}

// Figures at the edges of the readout's rounding: 999.99996 Hz is 1.0000 kHz, -0.004 dB is
// 0.00 dB, a zero of either sign reads without one, 12.25 (exact in binary) rounds away from
// zero, a missing value reads as a dash; 0 Hz on a linear axis.
ReportData edges() {
  const double nan = std::nan("");
  ReportData d;
  d.logarithmic = false;
  d.frequencies = {0.0, 999.99996, 12345.65, 2.0e6};
  d.probes = {{"v(1)", ReportProbeKind::Voltage}, {"z(1)", ReportProbeKind::Impedance}};
  ProbeValues v;
  v.level_db = {-0.004, -3.0149999, nan, 120.0};
  v.phase_deg = {-0.04, -179.96, nan, 540.04};
  v.delay_s = {999.99996e-6, -0.0, nan, 1.5e-15};
  ProbeValues z;
  z.magnitude_ohm = {999999999.0, 1e-3, nan, 47e3};
  z.phase_deg = {0.05, -89.95, nan, 12.25};
  d.runs.push_back({"", {v, z}});
  return d;
}

ReportData large() {
  ReportData d;
  d.frequencies = log_sweep(1.0, 1e9, 10000);
  for (int p = 0; p < 5; ++p) {
    d.probes.push_back({"v(" + std::to_string(p + 2) + ")", ReportProbeKind::Voltage});
    if (d.runs.empty()) d.runs.emplace_back();
    d.runs[0].values.push_back(low_pass(d.frequencies, std::pow(10.0, 1 + 2 * p)));
  }
  return d;
}

TEST(ReportBrowser, ReaderSeesTheRunsValuesAndAFastPage) {
  for (const char* program : {"chromium", "chromedriver"}) {
    if (!program_available(program)) {
      GTEST_SKIP() << program << " is not installed (Debian packages chromium, chromium-driver)";
    }
  }
  int status = 0;
  run_command("/usr/bin/python3 -c 'import selenium'", status);
  if (status != 0)
    GTEST_SKIP() << "/usr/bin/python3 cannot import selenium (Debian package python3-selenium)";

  // The shipped RC low-pass (corner 1 kHz) from 10 Hz to 100 kHz, saved as sav writes it.
  auto s = fresh_session();
  ASSERT_TRUE(solve_as_cirq(read_file(std::string(CIRQ_SOURCE_DIR) + "/examples/LOWPASS.CQI"),
                            "10,100k,-41", *s));
  TempFolder folder;
  write_file(folder.path("LOWPASS.CQA"), saved_solution_file(*s));
  for (const char* out : {"LOWPASS.html", "LOWPASS.csv"}) {
    const ToolRun run = run_tool({std::string(out).ends_with("html") ? "plot" : "csv",
                                  folder.path("LOWPASS.CQA"), "-o", folder.path(out)});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  write_file(folder.path("study.html"), report_page(study()));
  write_file(folder.path("steps.html"), report_page(steps()));
  write_file(folder.path("edges.html"), report_page(edges()));
  write_file(folder.path("large.html"), report_page(large()));
  // cirqtool ac's own page of a netlist, its CSV and measures from the same run, and the page
  // of a 5-probe, 10,000-point run.
  write_file(folder.path("bp.cir"),
             "band-pass and low-pass\nV1 in 0 ac 1\nL1 in a 10m\nC1 a out 1u\nR1 out 0 50\n"
             "R2 in lp 1k\nC2 lp 0 159.15494309189535n\n.end\n");
  const std::vector<std::string> ac = {"ac", folder.path("bp.cir"), "--sweep", "dec 20 100 100k",
                                       "--probe", "v(out)", "--probe", "v(lp)/v(in)",
                                       "--probe", "i(L1)", "--probe", "z(out)",
                                       "--measure", "f3db", "--measure", "peak",
                                       "--measure", "f3db:v(lp)/v(in)"};
  for (const char* out : {"bp.html", "bp.csv"}) {
    std::vector<std::string> args = ac;
    args.insert(args.end(), {"-o", folder.path(out)});
    const ToolRun run = run_tool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    if (std::string(out) == "bp.html") write_file(folder.path("bp_measures.csv"), run.out);
  }
  write_file(folder.path("ladder.cir"),
             "RC ladder\nV1 in 0 ac 1\nR1 in 1 1k\nC1 1 0 100n\nR2 1 2 1k\nC2 2 0 100n\n"
             "R3 2 3 1k\nC3 3 0 100n\nR4 3 4 1k\nC4 4 0 100n\nR5 4 5 1k\nC5 5 0 100n\n.end\n");
  const ToolRun ladder =
      run_tool({"ac", folder.path("ladder.cir"), "--sweep", "dec 1111 1 1g", "--probe", "v(1)",
                "--probe", "v(2)", "--probe", "v(3)", "--probe", "v(4)", "--probe", "v(5)", "-o",
                folder.path("ladder.html")});
  ASSERT_EQ(ladder.status, 0) << ladder.err;
  ASSERT_EQ(data_array(read_file(folder.path("ladder.html")), "frequencies_Hz").size(), 10000u);

  // cirqtool ac's pages of a study of an RC low-pass (corner 1 kHz): three steps of R1, and a
  // tolerance study with its envelope and statistics.
  write_file(folder.path("rc.cir"),
             "rc low-pass\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 159.15494309189535n\n.end\n");
  const std::vector<std::string> rc = {"ac", folder.path("rc.cir"), "--sweep", "dec 20 10 100k",
                                       "--probe", "v(2)", "--measure", "f3db"};
  for (const char* out : {"steps.csv", "ac_steps.html"}) {
    std::vector<std::string> args = rc;
    args.insert(args.end(), {"--step", "R1=500,1k,2k", "-o", folder.path(out)});
    const ToolRun run = run_tool(args);
    ASSERT_EQ(run.status, 0) << run.err;
    write_file(folder.path("steps_measures.csv"), run.out);
  }
  std::vector<std::string> tolerance = rc;
  tolerance.insert(tolerance.end(),
                   {"--tolerance", "R*=20%,C*=20%", "--runs", "500", "--seed", "3", "--worst-case",
                    "--limits", "f3db_high=800..1.2k", "--envelope", folder.path("envelope.csv"),
                    "-o", folder.path("ac_tolerance.html")});
  const ToolRun toleranced = run_tool(tolerance);
  ASSERT_EQ(toleranced.status, 0) << toleranced.err;
  write_file(folder.path("statistics.csv"), toleranced.out);

  const std::string artefacts = std::string(CIRQ_BINARY_DIR) + "/test_artefacts";
  const std::string log =
      run_command("timeout 120 /usr/bin/python3 -B " + std::string(CIRQ_SOURCE_DIR) +
                      "/tool/report/report_browser_check.py " + artefacts + " " +
                      folder.path("LOWPASS.html") + " " + folder.path("LOWPASS.csv") + " " +
                      folder.path("study.html") + " " + folder.path("steps.html") + " " +
                      folder.path("edges.html") + " " + folder.path("large.html") + " " +
                      folder.path("bp.html") + " " + folder.path("bp.csv") + " " +
                      folder.path("bp_measures.csv") + " " + folder.path("ladder.html") + " " +
                      folder.path("ac_steps.html") + " " + folder.path("steps.csv") + " " +
                      folder.path("steps_measures.csv") + " " + folder.path("ac_tolerance.html") +
                      " " + folder.path("envelope.csv") + " " + folder.path("statistics.csv"),
                  status);
  if (status == 77) GTEST_SKIP() << log;
  EXPECT_EQ(status, 0) << log;
  // The figures measured, for the test's log.
  std::cout << log;
  write_file(artefacts + "/report_browser_figures.txt", log);
}

}  // namespace
