// cirqtool ac -o NAME.html: the page holds the same run's CSV values, marks each measure where
// it is read (against closed forms), and lists the circuit as CIRQ lists it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/csv_table.h"
#include "tests/support/report_test_support.h"
#include "tests/support/tool_test_support.h"

namespace {

// Runs the tool from its command line on small circuits in a temporary folder and searches the
// HTML page it writes. One test holds the page's arrays against the CSV of the same run, one holds
// the marked frequencies against formulas for a three-pole low-pass, and one looks for the
// listing, sweep and settings as literal text. The searches depend on the page's exact spelling,
// such as the order of keys in a measure, so a change of the page's format has to be followed
// here.
constexpr double PI = std::numbers::pi;

// K / (1 + j f / f1)^3, K = 5, f1 = 1 kHz: three buffered RC sections.
constexpr const char* THREE_POLE_LOOP =
    "loop\nV1 in 0 ac 5\nR1 in 1 1k\nC1 1 0 159.15494309189535n\nE1 2 0 1 0 1\n"
    "R2 2 3 1k\nC2 3 0 159.15494309189535n\nE2 4 0 3 0 1\nR3 4 5 1k\n"
    "C3 5 0 159.15494309189535n\n.end\n";

// The frequency_Hz of the page's measure of that name and probe: NaN for null, or when the
// page has no such measure.
double marker_frequency(const std::string& page, const std::string& measure,
                        const std::string& probe) {
  // The probe must follow the measure directly, which keeps apart rows of one measure taken on
  // several probes.
  const std::size_t at = page.find("{\"measure\":\"" + measure + "\",\"probe\":\"" + probe + "\"");
  const std::string key = "\"frequency_Hz\":";
  // When the measure was not found, at is npos and this search finds nothing either; the next line
  // then returns for both.
  const std::size_t value = page.find(key, at);
  if (at == std::string::npos || value == std::string::npos) return NAN;
  // Twenty characters are enough to start the number; stod stops at the first character that
  // cannot belong to it.
  const std::string field = page.substr(value + key.size(), 20);
  return field.rfind("null", 0) == 0 ? NAN : std::stod(field);
}

// Both outputs come from the same arguments and differ only in -o, so the CSV serves as the
// reference for the page. The four probes cover voltage, ratio, current and impedance.
TEST(AcReport, PageHoldsTheRunsCsvValuesOfEveryProbeKind) {
  TempFolder dir;
  write_file(dir.path("loop.cir"), THREE_POLE_LOOP);
  const std::vector<std::string> probes = {"--probe", "v(5)",  "--probe", "v(5)/v(1)",
                                           "--probe", "i(R1)", "--probe", "z(3)"};
  // The first sweep is logarithmic. The second is linear and starts at 0 Hz, where C1 ideally lets
  // no current through R1, a point at which a level or phase may have no value.
  for (const char* sweep : {"dec 10 10 100k", "lin 11 0 2k"}) {
    std::vector<std::string> html = {"ac", dir.path("loop.cir"), "--sweep", sweep};
    html.insert(html.end(), probes.begin(), probes.end());
    std::vector<std::string> csv = html;
    html.insert(html.end(), {"-o", dir.path("loop.html")});
    csv.insert(csv.end(), {"-o", dir.path("loop.csv")});
    for (const auto& args : {html, csv}) {
      const ToolRun r = run_tool(args);
      ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::string page = read_file(dir.path("loop.html"));
    const Table t = csv_table(read_file(dir.path("loop.csv")));
    expect_same(data_array(page, "frequencies_Hz"), t.column("frequency_Hz"), sweep);
    // The scale follows from the spacing of the frequencies: a constant ratio for dec, a constant
    // step for lin.
    const bool log = std::string(sweep).starts_with("dec");
    EXPECT_NE(page.find(log ? "\"scale\":\"log\"" : "\"scale\":\"lin\""), std::string::npos)
        << sweep;
    // The level, phase and delay arrays stand in the probes' order; impedances have no level.
    const char* const voltages[] = {"v(5)", "v(5)/v(1)", "i(R1)"};
    // p picks the p-th array of that name in the page. This matches the probes' order because
    // z(3), the one without a level or delay, was given last.
    for (int p = 0; p < 3; ++p) {
      const std::string name = voltages[p];
      expect_same(data_array(page, "level_db", p), t.column("db(" + name + ")"), name);
      expect_same(data_array(page, "phase_deg", p), t.column("phase_deg(" + name + ")"), name);
      expect_same(data_array(page, "delay_s", p), t.column("delay_s(" + name + ")"), name);
    }
    expect_same(data_array(page, "magnitude_ohm"), t.column("mag_ohm(z(3))"), "z(3)");
    // Impedances do have a phase, so z(3) holds the fourth phase array, index 3, although its
    // magnitude array is the first of its kind.
    expect_same(data_array(page, "phase_deg", 3), t.column("phase_deg(z(3))"), "z(3)");
    for (const char* kind :
         {"\"name\":\"v(5)\",\"kind\":\"voltage\"", "\"name\":\"v(5)/v(1)\",\"kind\":\"ratio\"",
          "\"name\":\"i(R1)\",\"kind\":\"current\"", "\"name\":\"z(3)\",\"kind\":\"impedance\""}) {
      EXPECT_NE(page.find(kind), std::string::npos) << kind;
    }
  }
}

// Sweeps with only four points a decade, so corner, unity gain and crossover fall between the
// points and must be found more finely than the grid. The circuit's closed form gives the expected
// places.
TEST(AcReport, EachMeasureIsMarkedWhereItIsRead) {
  TempFolder dir;
  write_file(dir.path("loop.cir"), THREE_POLE_LOOP);
  const ToolRun r = run_tool({"ac", dir.path("loop.cir"), "--sweep", "dec 4 10 100k", "--probe",
                              "v(5)", "--measure", "all", "--measure", "gain@1.5k", "--measure",
                              "delay@2k", "-o", dir.path("loop.html")});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = read_file(dir.path("loop.html"));
  // |H| = 5 / (1 + x^2)^1.5 with x = f / 1 kHz: 3.0103 dB below 5 where (1 + x^2)^3 =
  // 10^0.30103, 1 where (1 + x^2)^1.5 = 5; the phase -3 atan x is -180 degrees at x = sqrt 3.
  const double f1 = 1.0 / (2 * PI * 1e3 * 159.15494309189535e-9);
  // The cube root of 10^0.30103 is about 1.25992, so x is the root of 0.25992, 0.5098, and the
  // corner lies near 509.8 Hz.
  const double corner = f1 * std::sqrt(std::pow(10.0, 0.30103 / 3.0) - 1.0);
  // 5^(2/3) is about 2.924, so x is the root of 1.924 and unity gain lies near 1387 Hz.
  const double unity = f1 * std::sqrt(std::pow(5.0, 2.0 / 3.0) - 1.0);
  const double crossover = f1 * std::sqrt(3.0);
  // The phase margin is marked at unity gain and the gain margin where the phase reaches -180
  // degrees. The gain only falls with frequency, so the peak is the sweep's first point and the
  // minimum its last. A low-pass has no lower corner, hence no mark for bw and q.
  const struct {
    const char* measure;
    double frequency;  // NaN: not marked
  } cases[] = {{"f3db_high", corner},
               {"ugf", unity},
               {"pm", unity},
               {"gm", crossover},
               {"peak", 10.0},
               {"fpeak", 10.0},
               {"min", 1e5},
               {"fmin", 1e5},
               {"gain@1.5k", 1500.0},
               {"phase@1.5k", 1500.0},
               {"delay@2k", 2000.0},
               {"bw", NAN},
               {"q", NAN}};
  for (const auto& c : cases) {
    const double at = marker_frequency(page, c.measure, "v(5)");
    // NaN equals nothing, itself included, so the unmarked cases need their own test; a null
    // frequency and an absent row both satisfy it.
    if (std::isnan(c.frequency)) {
      EXPECT_TRUE(std::isnan(at)) << c.measure << " marked at " << at;
    } else {
      // The tolerance is relative: 1e-6 Hz at 10 Hz and 0.01 Hz at 100 kHz.
      EXPECT_NEAR(at, c.frequency, 1e-7 * c.frequency) << c.measure;
    }
  }
}

// Covers both kinds of input: a CIRQ file, whose page has the listing alone, and a netlist, whose
// page also names the nodes by number.
TEST(AcReport, ListsTheCircuitAsCirqDoesWithTheSweepAndSettings) {
  TempFolder dir;
  // The copy keeps its name because the page's title is taken from it.
  write_file(dir.path("LOWPASS.CQI"),
             read_file(std::string(CIRQ_SOURCE_DIR) + "/examples/LOWPASS.CQI"));
  write_file(dir.path("bp.cir"),
             "band-pass\nV1 in 0 ac 1\nL1 in a 10m\nC1 a out 1u\nR1 out 0 50\n.ac dec 5 100 10k\n"
             ".end\n");
  const ToolRun cqi = run_tool({"ac", dir.path("LOWPASS.CQI"), "--sweep", "dec 10 100 10k",
                                "--measure", "f3db", "--ref", "0", "-o", dir.path("lp.html")});
  // Neither a sweep nor a probe is given: the sweep comes from the netlist's .ac card.
  const ToolRun cir = run_tool({"ac", dir.path("bp.cir"), "-o", dir.path("bp.html")});
  ASSERT_EQ(cqi.status, 0) << cqi.err;
  ASSERT_EQ(cir.status, 0) << cir.err;
  // The opening tag is part of the text, so nothing may stand between it and the column heads.
  const std::string heading =
      "<pre id=\"listing\"> Br#  Descr.   +Node -Node              Values\n"
      " ===  ========   ++   --    =============   =============\n";
  const std::string lowpass = read_file(dir.path("lp.html"));
  EXPECT_NE(lowpass.find(heading + "   1  V1          1    0     1.0000  V     \n"
                                   "   2  R1          1    2     1.0000 kOhm   \n"
                                   "   3  C1          2    0     159.15 nF     \n</pre>"),
            std::string::npos)
      << lowpass.substr(lowpass.find("<pre"), 400);
  // From 100 Hz to 10 kHz are two decades of 10 points, and the end point makes 21. No probe was
  // typed, yet v(2) is expected among the settings.
  for (const char* fact :
       {"<dt>Sweep</dt><dd>dec 10 100 10k, 21 points</dd>", "<dt>probes</dt><dd>v(2)</dd>",
        "<dt>measures</dt><dd>f3db</dd>", "<dt>reference</dt><dd>0 dB</dd>",
        "<dt>remarks</dt><dd>RC low-pass: 1 kOhm, 159.155 nF, corner 1 kHz</dd>",
        "<title>AC response: LOWPASS</title>", " by cirqtool "}) {
    EXPECT_NE(lowpass.find(fact), std::string::npos) << fact;
  }
  // A netlist: the imported circuit, and the numbers its nodes took.
  const std::string bandpass = read_file(dir.path("bp.html"));
  // The closing tag right after the nodes shows that nothing follows them. Names appear in upper
  // case, numbered in the order the netlist first uses them, and node 0 is not listed.
  EXPECT_NE(bandpass.find(heading + "   1  V1          1    0     1.0000  V     \n"
                                    "   2  L1          1    2     10.000 mH     \n"
                                    "   3  C1          2    3     1.0000 uF     \n"
                                    "   4  R1          3    0     50.000  Ohm   \n"
                                    "\nNodes: 1 IN, 2 A, 3 OUT\n</pre>"),
            std::string::npos)
      << bandpass.substr(bandpass.find("<pre"), 500);
  // The card's 10k is expected as 10000, unlike a sweep from the command line, which keeps its
  // typed form. Two decades of 5 points and the end point make 11.
  EXPECT_NE(bandpass.find("<dt>Sweep</dt><dd>dec 5 100 10000, 11 points (the netlist's .ac "
                          "card)</dd>"),
            std::string::npos);
}

}  // namespace
