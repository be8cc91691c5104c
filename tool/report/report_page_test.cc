// The report page's text: its data read back exactly, nothing that can end its script or fetch
// anything, and the run's facts shown.
#include "tool/report/report_page.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/report_test_support.h"

namespace {

constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

// The run the tests share: a voltage probe with level, phase and delay, and an impedance probe
// with magnitude and phase, over four frequencies. The title, listing and one setting hold &,
// quotes, < or > so that escaping shows in the output.
ReportData two_probe_run() {
  ReportData d;
  d.title = "RC & \"friends\"";
  d.frequencies = {10.0, 100.0, 1000.0, 1.0e4};
  d.probes = {{"v(2)", ReportProbeKind::Voltage}, {"z(2)", ReportProbeKind::Impedance}};
  ProbeValues v;
  // 0.1 + 0.2 is 0.30000000000000004 as a double, and the others also need many digits, so output
  // at a stream's default six digits would fail the comparison. The NaN stands for a frequency
  // without a solution.
  v.level_db = {0.1 + 0.2, -1.0 / 3.0, NAN_VALUE, -20.000000000000004};
  v.phase_deg = {-0.57, -5.7, -45.0, -84.3};
  v.delay_s = {1.5915e-4, 1.57e-4, 7.9577e-5, 1.5e-6};
  ProbeValues z;
  z.magnitude_ohm = {1000.0, 995.0, 707.1, 99.5};
  z.phase_deg = {-0.5, -5.7, -45.0, -84.3};
  d.runs.push_back({"", {v, z}});
  d.measures.push_back({"f3db_high", "v(2)", 1000.0000000000002, "Hz", 1000.0000000000002, ""});
  // A measure that does not exist in the sweep: both its value and its frequency must come out as
  // null.
  d.measures.push_back({"q", "v(2)", NAN_VALUE, "", NAN_VALUE, ""});
  d.listing = "  1  V1   1  0  1\n  2  R1   1  2  1k <b>\n";
  d.sweep = "dec 1 10 10k";
  d.settings = {{"seed", "1"}, {"tolerances", "R*=1%<2>"}};
  d.made = "2027-01-01 17:20:00";
  d.version = "cirqtool 1.0.0";
  return d;
}

// The search resumes one character after each match, so overlapping matches count as well: "aa" is
// found twice in "aaa".
std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ReportPage, DataReadsBackToTheSameValues) {
  const ReportData d = two_probe_run();
  const std::string page = report_page(d);
  // n tells apart arrays that share a key, counted from 0 in page order. Runs are written probe by
  // probe, so phase_deg 0 belongs to the voltage and phase_deg 1 to the impedance.
  const struct {
    const char* key;
    int n;
    std::vector<double> want;
  } arrays[] = {{"frequencies_Hz", 0, d.frequencies},
                {"level_db", 0, d.runs[0].values[0].level_db},
                {"phase_deg", 0, d.runs[0].values[0].phase_deg},
                {"delay_s", 0, d.runs[0].values[0].delay_s},
                {"magnitude_ohm", 0, d.runs[0].values[1].magnitude_ohm},
                {"phase_deg", 1, d.runs[0].values[1].phase_deg}};
  for (const auto& a : arrays) {
    const std::vector<double> got = data_array(page, a.key, a.n);
    // Has to be an ASSERT, since the loop below indexes both vectors by the size of one.
    ASSERT_EQ(got.size(), a.want.size()) << a.key << " #" << a.n;
    for (std::size_t k = 0; k < got.size(); ++k) {
      // Bit for bit: the shortest form reads back to the same 64-bit value; NaN is null.
      if (std::isnan(a.want[k])) {
        // NaN compares unequal even to itself, so EXPECT_EQ could not check it.
        EXPECT_TRUE(std::isnan(got[k])) << a.key << "[" << k << "]";
      } else {
        EXPECT_EQ(got[k], a.want[k]) << a.key << "[" << k << "]";
      }
    }
  }
  // Checks the spelling as well as the value: a longer form such as 17 digits throughout would
  // read back equally but fail here.
  EXPECT_NE(
      page.find("\"level_db\":[0.30000000000000004,-0.3333333333333333,null,-20.000000000000004]"),
      std::string::npos);
  EXPECT_NE(
      page.find(
          "{\"measure\":\"f3db_high\",\"probe\":\"v(2)\",\"value\":1000.0000000000002,\"unit\":\"Hz\","
          "\"frequency_Hz\":1000.0000000000002,\"step\":\"\"}"),
      std::string::npos);
  EXPECT_NE(page.find("\"value\":null,\"unit\":\"\",\"frequency_Hz\":null"), std::string::npos);
  // A measure or histogram given no figures has none, not zeros (a zero would be a marker).
  ReportData bare = d;
  bare.measures = {ReportMeasure{}};
  // Only the figures that default to NaN are expected as null; the bounds low and high of a
  // default histogram are 0.
  bare.histograms = {ReportHistogram{}};
  const std::string unset = report_page(bare);
  EXPECT_NE(unset.find("\"value\":null,\"unit\":\"\",\"frequency_Hz\":null"), std::string::npos);
  EXPECT_NE(unset.find("\"nominal\":null,\"limit_low\":null,\"limit_high\":null"),
            std::string::npos);
  EXPECT_NE(page.find("\"scale\":\"log\""), std::string::npos);
  EXPECT_NE(page.find("{\"name\":\"z(2)\",\"kind\":\"impedance\"}"), std::string::npos);
  // An impedance has no level or delay, a voltage no ohms: absent, not empty arrays.
  EXPECT_EQ(occurrences(page, "\"delay_s\":["), 1u);
  EXPECT_EQ(occurrences(page, "\"magnitude_ohm\":["), 1u);
}

TEST(ReportPage, NamesCannotEndTheScriptOrTheMarkup) {
  ReportData d = two_probe_run();
  d.probes[0].name = "v(</script><script>alert(1)//)";
  d.measures[0].probe = d.probes[0].name;
  d.title = "<img src=x onerror=alert(1)>";
  d.listing = "</pre><script>alert(2)</script>";
  const std::string page = report_page(d);
  // Only the page's own two scripts end.
  EXPECT_EQ(occurrences(page, "</script>"), 2u);
  EXPECT_EQ(occurrences(page, "<script"), 2u);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  EXPECT_NE(page.find("\"name\":\"v(\\u003c/script\\u003e\\u003cscript\\u003ealert(1)//)\""),
            std::string::npos);
  EXPECT_NE(page.find("<title>&lt;img src=x onerror=alert(1)&gt;</title>"), std::string::npos);
  // The listing's own closing tag must appear escaped, followed by the page's real one.
  EXPECT_NE(page.find("&lt;/pre&gt;&lt;script&gt;alert(2)&lt;/script&gt;</pre>"),
            std::string::npos);
}

TEST(ReportPage, FetchesNothingAndShowsTheRunsFacts) {
  ReportData d = two_probe_run();
  const std::string page = report_page(d);
  EXPECT_NE(
      page.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "),
      std::string::npos);
  // The search covers the whole page, so the built-in style and script are held to these rules
  // along with the markup and the data. A comment in either that mentions one of these words would
  // fail the test as well.
  for (const char* outside : {"http:", "https:", "//cdn", "@import", "url(", " src=", "fetch(",
                              "XMLHttpRequest", "localStorage", "document.cookie"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  for (const char* shown :
       {"<dt>Sweep</dt><dd>dec 1 10 10k</dd>", "<dt>seed</dt><dd>1</dd>",
        "<dt>tolerances</dt><dd>R*=1%&lt;2&gt;</dd>",
        "<dt>Made</dt><dd>2027-01-01 17:20:00 by cirqtool 1.0.0</dd>",
        "<pre id=\"listing\">  1  V1   1  0  1\n  2  R1   1  2  1k &lt;b&gt;\n</pre>",
        "<h1>RC &amp; &quot;friends&quot;</h1>", "<div id=\"readout\"",
        "<script type=\"application/json\" id=\"data\">{"}) {
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  }
  // From here d changes, while page still holds the text made from the full run; later checks on
  // page refer to that first version.
  d.listing.clear();
  d.logarithmic = false;
  const std::string bare = report_page(d);
  EXPECT_NE(bare.find("<p class=\"note\">The input holds no circuit listing.</p>"),
            std::string::npos);
  EXPECT_NE(bare.find("\"scale\":\"lin\""), std::string::npos);
  EXPECT_NE(page.find("<p class=\"made\">2027-01-01 17:20:00 by cirqtool 1.0.0</p>"),
            std::string::npos);
  // With the time gone only the version remains, without the joining word. Once the version is
  // cleared too, the Made row disappears but the paragraph under the heading stays, empty.
  d.made.clear();
  EXPECT_NE(report_page(d).find("<p class=\"made\">cirqtool 1.0.0</p>"), std::string::npos);
  d.version.clear();
  const std::string unmade = report_page(d);
  EXPECT_EQ(unmade.find("<dt>Made</dt>"), std::string::npos);
  EXPECT_NE(unmade.find("<p class=\"made\"></p>"), std::string::npos);
}

TEST(ReportPage, StepsBandsAndHistogramsInTheData) {
  ReportData d = two_probe_run();
  d.runs[0].label = "R1=1k";
  // The braces build a complete ReportCurves, with its own copy of the values, before push_back
  // can move the vector's storage, so reading d.runs[0] in the same statement works.
  d.runs.push_back({"R1=2k", d.runs[0].values});
  ReportBand band;
  band.probe = "v(2)";
  band.min_db = {-0.2, -0.5, -3.5, -21.0};
  band.max_db = {0.2, 0.5, -2.5, -19.0};
  // The percentiles are set equal to the extremes because only their passage into the page
  // matters. The four phase vectors stay empty and are expected as [] below.
  band.low_db = band.min_db;
  band.high_db = band.max_db;
  d.bands.push_back(band);
  // The fields are filled by position: low 900, high 1100, five counts, nominal 1000, limits 950
  // and none. Reordering ReportHistogram would change their meaning. The corners keep their NaN
  // default, so the expected text goes straight from limit_high to counts.
  d.histograms.push_back(
      {"f3db_high", "v(2)", "Hz", 900.0, 1100.0, {1, 4, 10, 4, 1}, 1000.0, 950.0, NAN_VALUE});
  const std::string page = report_page(d);
  EXPECT_NE(page.find("{\"label\":\"R1=1k\",\"values\":"), std::string::npos);
  EXPECT_NE(page.find("{\"label\":\"R1=2k\",\"values\":"), std::string::npos);
  EXPECT_EQ(data_array(page, "max_db"), band.max_db);
  EXPECT_TRUE(data_array(page, "min_deg").empty() &&
              page.find("\"min_deg\":[]") != std::string::npos);
  EXPECT_NE(
      page.find("\"unit\":\"Hz\",\"low\":900,\"high\":1100,\"nominal\":1000,\"limit_low\":950,"
                "\"limit_high\":null,\"counts\":[1,4,10,4,1]}"),
      std::string::npos);
}

}  // namespace
