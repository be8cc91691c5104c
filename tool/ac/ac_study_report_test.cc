// cirqtool ac -o NAME.html with a study: each step's curves are a separate run's with the value
// written in, its corners the closed form's; a tolerance study's band, statistics and histogram
// are the figures its CSV outputs and the kept runs give, with the settings it ran with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/support/csv_table.h"
#include "tests/support/report_test_support.h"
#include "tests/support/tool_test_support.h"

namespace {

constexpr double PI = std::numbers::pi;
// Chosen so that 1 / (2 pi R C) is 1000 Hz at R = 1k; 500 ohms then gives 2000 Hz and 2.2k about
// 454.5 Hz.
constexpr const char* CAPACITANCE = "159.15494309189535n";

// The resistance is pasted in as text, so a value such as "2.2k" passes through the tool's own
// number parsing.
std::string low_pass(const std::string& r) {
  return std::string("rc low-pass\nV1 1 0 ac 1\nR1 1 2 ") + r + "\nC1 2 0 " + CAPACITANCE +
         "\n.end\n";
}

// The number after "key": in the page's data, the n-th (from 0) after the first mark.
double data_figure(const std::string& page, const std::string& mark, const std::string& key,
                   int n = 0) {
  const std::size_t data = page.find("id=\"data\">");
  // The search starts at the data block, so the same words earlier in the page can't match. A
  // fragment cut from the page has no such block and is searched from its beginning.
  std::size_t at = page.find(mark, data == std::string::npos ? 0 : data);
  const std::string field = "\"" + key + "\":";
  for (int k = 0; k <= n && at != std::string::npos; ++k) {
    // The first search starts at the mark itself; later ones step past the field just found, or
    // they would find it again. With n = 1 the result is the second occurrence.
    at = page.find(field, at + (k == 0 ? 0 : field.size()));
  }
  if (at == std::string::npos) return NAN;
  // 24 characters hold the longest shortest-form double, such as -1.7976931348623157e+308;
  // std::stod stops at the comma or bracket that follows a shorter one.
  const std::string text = page.substr(at + field.size(), 24);
  // A null reads as NAN, like a missing key. NAN equals nothing, so an exact comparison with
  // either one fails.
  return text.rfind("null", 0) == 0 ? NAN : std::stod(text);
}

// The stepped page is compared with three separate runs, one for each resistance, and the corners
// with the closed form. The stepped study is run both with and without a measure, as the delay
// must come out the same either way.
TEST(AcStudyReport, EachStepIsALabelledRunOfThatValueWithItsCorner) {
  TempFolder dir;
  write_file(dir.path("rc.cir"), low_pass("1k"));
  // Without a measure too, whose root searches need the derivative that gives the delay.
  const ToolRun plain = run_tool({"ac", dir.path("rc.cir"), "--sweep", "dec 10 10 100k", "--step",
                                  "R1=500,1k,2.2k", "-o", dir.path("plain.html")});
  ASSERT_EQ(plain.status, 0) << plain.err;
  const ToolRun r = run_tool({"ac", dir.path("rc.cir"), "--sweep", "dec 10 10 100k", "--step",
                              "R1=500,1k,2.2k", "--measure", "f3db", "-o", dir.path("rc.html")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string without = read_file(dir.path("plain.html"));
  // Standard output keeps the measures in long form, as with a CSV or SVG.
  EXPECT_EQ(r.out.substr(0, r.out.find('\r')), "run,R1,measure,probe,value,unit");
  const std::string page = read_file(dir.path("rc.html"));
  // The value is written as in the netlist, the label as the page prints it: "2.2k" becomes
  // "R1=2200".
  const struct {
    const char* value;
    const char* label;
  } steps[] = {{"500", "R1=500"}, {"1k", "R1=1000"}, {"2.2k", "R1=2200"}};
  for (int s = 0; s < 3; ++s) {
    // The one-value netlist and its CSV are overwritten on each pass, so they must be read before
    // the next step.
    write_file(dir.path("one.cir"), low_pass(steps[s].value));
    const ToolRun one = run_tool(
        {"ac", dir.path("one.cir"), "--sweep", "dec 10 10 100k", "-o", dir.path("one.csv")});
    ASSERT_EQ(one.status, 0) << one.err;
    const Table t = csv_table(read_file(dir.path("one.csv")));
    // The last argument picks the s-th array of that key, which relies on the page keeping its
    // runs in the order of the step values.
    expect_same(data_array(page, "level_db", s), t.column("db(v(2))"), steps[s].label);
    expect_same(data_array(page, "phase_deg", s), t.column("phase_deg(v(2))"), steps[s].label);
    expect_same(data_array(page, "delay_s", s), t.column("delay_s(v(2))"), steps[s].label);
    expect_same(data_array(without, "delay_s", s), t.column("delay_s(v(2))"), steps[s].label);
    EXPECT_NE(page.find("{\"label\":\"" + std::string(steps[s].label) + "\""), std::string::npos);
    // The corner of each step, marked on that step's curve: 1 / (2 pi R C).
    const double corner = 1.0 / (2 * PI * std::stod(steps[s].label + 3) * 159.15494309189535e-9);
    // The step label closes a measure's object, so the quote and brace make the match exact and
    // mark where the object ends.
    const std::string step = ",\"step\":\"" + std::string(steps[s].label) + "\"}";
    const std::size_t row = page.find(step, page.find("\"measures\":["));
    ASSERT_NE(row, std::string::npos) << step;
    // Searches backwards from the step label to the start of the nearest f3db_high row of v(2), so
    // the frequency is read from between the two and not from another step's row.
    const std::size_t from = page.rfind("{\"measure\":\"f3db_high\",\"probe\":\"v(2)\"", row);
    // The empty mark matches at position 0, so the key is looked for from the start of the cut-out
    // row.
    const double at = data_figure(page.substr(from, row - from), "", "frequency_Hz");
    // The bound is relative: for the 1000 Hz corner it allows 1e-4 Hz.
    EXPECT_NEAR(at, corner, 1e-7 * corner) << steps[s].label;
  }
  EXPECT_NE(page.find("<dt>step R1</dt><dd>500, 1000, 2200</dd>"), std::string::npos);
  EXPECT_NE(page.find("<dt>runs</dt><dd>3</dd>"), std::string::npos);
}

// A single run writes the page, the envelope, the kept runs and the statistics on standard output,
// so all of them describe the same 400 samples and can be compared without a second draw.
TEST(AcStudyReport, ToleranceBandStatisticsAndHistogramAreTheStudysOwn) {
  TempFolder dir;
  write_file(dir.path("rc.cir"), low_pass("1k"));
  const std::vector<std::string> study = {"ac",
                                          dir.path("rc.cir"),
                                          "--sweep",
                                          "dec 5 100 10k",
                                          "--probe",
                                          "v(2)",
                                          "--probe",
                                          "z(2)",
                                          "--measure",
                                          "f3db:v(2)",
                                          "--tolerance",
                                          "R*=10%",
                                          "--runs",
                                          "400",
                                          "--seed",
                                          "7",
                                          "--distribution",
                                          "gauss",
                                          "--worst-case",
                                          "--limits",
                                          "f3db_high=950..1.05k",
                                          "--envelope",
                                          dir.path("env.csv"),
                                          "--keep-runs",
                                          dir.path("runs.csv"),
                                          "--threads",
                                          "2"};
  std::vector<std::string> args = study;
  args.insert(args.end(), {"-o", dir.path("rc.html")});
  const ToolRun r = run_tool(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = read_file(dir.path("rc.html"));

  // The band of v(2), its rows in the envelope first of each frequency's two; z(2) has none.
  std::string text = read_file(dir.path("env.csv"));
  // Blanks the probe names, leaving empty fields in a table that is read for its numbers. The
  // inner loop ends because the replacement no longer contains the name.
  for (const std::string probe : {",v(2),", ",z(2),"}) {
    for (std::size_t at; (at = text.find(probe)) != std::string::npos;)
      text.replace(at, probe.size(), ",,");
  }
  const Table envelope = csv_table(text);
  // Pairs each key of the page's band with its column in the envelope; the low and high edges are
  // the 0.135 and 99.865 percentiles.
  const char* const columns[][2] = {{"min_db", "min_db"},      {"max_db", "max_db"},
                                    {"low_db", "p0.135_db"},   {"high_db", "p99.865_db"},
                                    {"min_deg", "min_deg"},    {"max_deg", "max_deg"},
                                    {"low_deg", "p0.135_deg"}, {"high_deg", "p99.865_deg"}};
  for (const auto& [key, column] : columns) {
    std::vector<double> v;
    // Rows alternate between v(2) and z(2), so rows 0, 2, 4 and on belong to v(2).
    for (std::size_t k = 0; k < envelope.rows.size(); k += 2) v.push_back(envelope.at(k, column));
    expect_same(data_array(page, key), v, key);
    // Index 1 asks for a second array of the same key, which would exist if the impedance had been
    // given a band too.
    EXPECT_TRUE(data_array(page, key, 1).empty()) << key << ": a band for z(2)";
  }
  EXPECT_NE(page.find("{\"probe\":\"v(2)\",\n\"min_db\""), std::string::npos);

  // The statistics are standard output's table, figure for figure (its text fields left out).
  std::string numbers = r.out;
  const std::string named = "f3db_high,v(2),";
  // The measure and probe names become empty fields, which keeps the number columns in place under
  // their headings.
  numbers.replace(numbers.find(named), named.size(), ",,");
  // Removes the last ",Hz", comma included, as the unit is text as well.
  numbers.erase(numbers.rfind(",Hz"), 3);
  const Table statistics = csv_table(numbers);
  // One measure on one probe gives a single row, so row 0 below is the f3db_high row.
  ASSERT_EQ(statistics.rows.size(), 1u);
  const std::string row = "{\"measure\":\"f3db_high\",\"probe\":\"v(2)\",\"unit\":\"Hz\"";
  ASSERT_NE(page.find(row), std::string::npos);
  for (const char* key : {"nominal", "mean", "std", "min", "max", "p0.135", "p50", "p99.865",
                          "yield", "wc_low", "wc_high"}) {
    // Compared exactly, without a tolerance: the page and the table must print the same double.
    EXPECT_EQ(data_figure(page, row, key), statistics.at(0, key)) << key;
  }

  // The histogram: counts of the corners 1 / (2 pi R C) of the kept runs' R, binned alike.
  const Table kept = csv_table(read_file(dir.path("runs.csv")));
  std::vector<double> corners;
  for (std::size_t k = 0; k < kept.rows.size(); ++k) {
    // The kept runs have a row for every frequency, and R1 repeats on each. Taking the 100 Hz row,
    // the start of the sweep, counts each run once.
    if (kept.at(k, "frequency_Hz") == 100.0)
      corners.push_back(1.0 / (2 * PI * kept.at(k, "R1") * 159.15494309189535e-9));
  }
  ASSERT_EQ(corners.size(), 400u);
  const std::string histogram = "\"histograms\":[";
  // The key is matched with its opening quote, so "low" does not match inside "limit_low" or
  // "corner_low".
  const double low = data_figure(page, histogram, "low");
  const double high = data_figure(page, histogram, "high");
  const std::vector<double> counts = data_array(page, "counts");
  ASSERT_FALSE(counts.empty());
  // 40 is the page's own cap on bars, PAGE_BARS in ac_study_report.cc.
  EXPECT_LE(counts.size(), 40u);
  // The range must enclose the corners, since the binning below takes its indexes from it.
  EXPECT_LE(low, *std::min_element(corners.begin(), corners.end()));
  EXPECT_GE(high, *std::max_element(corners.begin(), corners.end()));
  std::vector<double> binned(counts.size(), 0.0);
  const double width = (high - low) / static_cast<double>(counts.size());
  // The bar index is the distance from the low edge in whole bar widths: with a low of 900 and a
  // width of 10, a corner of 925 falls in bar 2.
  for (const double c : corners) binned[static_cast<std::size_t>((c - low) / width)] += 1.0;
  expect_same(counts, binned, "histogram counts");
  EXPECT_EQ(data_figure(page, histogram, "nominal"), statistics.at(0, "nominal"));
  // The limit was given as 950..1.05k, so this also checks that the SI suffix was read as 1050.
  EXPECT_EQ(data_figure(page, histogram, "limit_low"), 950.0);
  EXPECT_EQ(data_figure(page, histogram, "limit_high"), 1050.0);
  EXPECT_EQ(data_figure(page, histogram, "corner_low"), statistics.at(0, "wc_low"));
  EXPECT_EQ(data_figure(page, histogram, "corner_high"), statistics.at(0, "wc_high"));

  // The settings the study ran with.
  for (const char* fact :
       {"<dt>tolerances</dt><dd>R*=10%</dd>", "<dt>parts varied</dt><dd>R1 1 k \u00b1 100</dd>",
        "<dt>distribution</dt><dd>gauss (the tolerance at 3 sigma, clipped there)</dd>",
        "<dt>runs</dt><dd>400</dd>", "<dt>seed</dt><dd>7</dd>",
        "<dt>limits</dt><dd>f3db_high=950..1050</dd>", "<dt>yield, every limit met</dt>",
        "<dt>worst case</dt>"}) {
    // The yield and the worst case are looked up by their names alone, while the other facts are
    // matched with their values. R1 shows ± 100 because 10% of 1 k is 100 ohms.
    EXPECT_NE(page.find(fact), std::string::npos) << fact;
  }
}

}  // namespace
