// Every example circuit, read by the real cirq and swept, against the figure its physics gives.
#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "tests/session_fixture.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace {

using Complex = std::complex<double>;
constexpr double PI = 3.14159265358979323846;
constexpr Complex J{0.0, 1.0};

// Two impedances side by side: 8 and 8 Ohm give 4. The sum a + b must not be zero, as it would be
// for a lossless coil and capacitor exactly at resonance.
Complex parallel(Complex a, Complex b) { return a * b / (a + b); }

// One row of a printed table: the frequency and the level in dB (or |Z| in Ohm) and the phase.
struct Row {
  double frequency;
  double value;
  double phase;
};

// Turns a printed number and its multiplier letter into a plain value: "2.5" with "k" gives 2500,
// and an empty letter means a factor of 1. A letter outside the map makes at() throw, and text
// that is no number makes stod throw, so a misread column stops the test instead of yielding a
// wrong figure.
double with_multiplier(const std::string& number, const std::string& letter) {
  static const std::map<std::string, double> power = {
      {"", 1.0},   {"T", 1e12}, {"G", 1e9},  {"M", 1e6},   {"k", 1e3},
      {"m", 1e-3}, {"u", 1e-6}, {"n", 1e-9}, {"p", 1e-12}, {"f", 1e-15}};
  return std::stod(number) * power.at(letter);
}

// The rows of every frequency-response and impedance table in the transcript.
std::vector<Row> table_rows(const std::string& transcript) {
  // The voltage column between Hz and db must be present but is not captured, so the groups are
  // frequency, its multiplier, dB and phase. The impedance pattern has one group more, because its
  // value carries a multiplier of its own.
  static const std::regex response(R"(^\s+(\S+) +(\S?)Hz\s+\S+ +\S?V\s+(\S+) db\s+(\S+) deg)");
  static const std::regex impedance(R"(^\s+(\S+) +(\S?)Hz\s+(\S+) +(\S?)Ohm\s+(\S+) deg)");
  std::vector<Row> rows;
  std::istringstream lines(transcript);
  std::string line;
  std::smatch m;
  while (std::getline(lines, line)) {
    // Lines that fit neither pattern are passed over, so the whole transcript can be handed in,
    // prompts and headers included.
    if (std::regex_search(line, m, response)) {
      rows.push_back({with_multiplier(m[1], m[2]), std::stod(m[3]), std::stod(m[4])});
    } else if (std::regex_search(line, m, impedance)) {
      rows.push_back({with_multiplier(m[1], m[2]), with_multiplier(m[3], m[4]), std::stod(m[5])});
    }
  }
  return rows;
}

enum class View { Response, Impedance };

struct Example {
  std::string name;      // for the test's name
  std::string file;      // the example's file stem
  std::string commands;  // typed after reading it
  View view;
  // Each must match a row the sweep prints, to one part in 10,000; otherwise the test fails with
  // "no row at".
  std::vector<double> frequencies;            // rows to check
  std::function<Complex(double f)> expected;  // volts per volt, or Ohm
  double deepest_db = 0;  // when below 0: the row at frequencies[0] must be at most this deep
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to show the parameter;
// without it the struct would be printed as raw bytes.
void PrintTo(const Example& e, std::ostream* os) { *os << e.name; }

double level_db(Complex h) { return 20.0 * std::log10(std::abs(h)); }
double phase_deg(Complex h) { return std::arg(h) * 180.0 / PI; }
double angle_difference(double a, double b) { return std::remainder(a - b, 360.0); }

// The op-amp macromodel typed in the examples: 100 dB with its corner at 10 Hz.
Complex open_loop_gain(double f) { return 1e5 / (1.0 + J * f / 10.0); }

// The crossover's two sections from an ideal 1 V source: L in series and C across the woofer,
// C in series and L across the tweeter, each driver 8 Ohm.
enum class Driver { Woofer, Tweeter };
// Each section is a voltage divider: the driver in parallel with its shunt part, over that plus
// the series part. At 2 kHz the coil and the capacitor both have a reactance of about 11.31 Ohm,
// which is 8 times the square root of 2, so both outputs are 3.01 dB down, the woofer at -90
// degrees and the tweeter at +90.
Complex crossover(double f, Driver driver) {
  const Complex w = J * 2.0 * PI * f, zl = w * 900.32e-6, zc = 1.0 / (w * 7.0337e-6);
  const Complex woofer = zl + parallel(zc, 8.0), tweeter = zc + parallel(zl, 8.0);
  return driver == Driver::Woofer ? parallel(zc, 8.0) / woofer : parallel(zl, 8.0) / tweeter;
}

const std::vector<Example>& examples() {
  // Built on the first call and shared by the parameter generator and the folder test, so it is
  // ready whichever of them asks first.
  static const std::vector<Example> all = {
      {"RcLowPass",
       "lowpass",
       "fre 100,10k,-5\nprf\n",
       View::Response,
       {100, 1000, 10000},
       [](double f) { return 1.0 / (1.0 + J * 2.0 * PI * f * 1e3 * 159.155e-9); }},
      {"SallenKeyButterworth",
       "sallenky",
       "fre 100,10k,-5\nprf\n",
       View::Response,
       {100, 1000, 10000},
       [](double f) {
         // The op-amp is a follower with gain k = a / (1 + a). With an ideal one k is 1, the r1 *
         // c1 term drops out and the level at 1 kHz is -3.01 dB. At 1 kHz the open-loop gain is
         // only about 1000, so k is slightly off 1 and the term has to stay.
         const Complex s = J * 2.0 * PI * f, a = open_loop_gain(f), k = a / (1.0 + a);
         const double r1 = 10e3, r2 = 10e3, c1 = 22.508e-9, c2 = 11.254e-9;
         return k / (1.0 + s * ((r1 + r2) * c2 + r1 * c1 * (1.0 - k)) + s * s * r1 * r2 * c1 * c2);
       }},
      {"TwinTNotchSkirts",
       "twin_t",
       "fre 100,10k,-5\nprf\n",
       View::Response,
       {100, 316.228, 10000},
       [](double f) {
         // x is the frequency relative to the 1 kHz notch. At 100 Hz it is 0.1, so the result is
         // 0.99 / (0.99 + 0.4j), or -0.66 dB at -22 degrees. Near x = 1 the numerator vanishes and
         // the dB value plunges, which is why the null has an entry of its own with only a limit.
         const double x = 2.0 * PI * f * 10e3 * 15.9155e-9;
         return (1.0 - x * x) / (1.0 - x * x + 4.0 * J * x);
       }},
      {"TwinTNotchNull", "twin_t", "fre 100,10k,-5\nprf\n", View::Response, {1000}, nullptr, -80.0},
      {"CrossoverTweeter",
       "xover",
       "fre 500,8k,-5\nprf\n",
       View::Response,
       {500, 2000, 8000},
       [](double f) { return crossover(f, Driver::Tweeter); }},
      {"CrossoverWoofer",
       "xover",
       "fre 500,8k,-5\nnod 2\nprf\n",
       View::Response,
       {500, 2000, 8000},
       [](double f) { return crossover(f, Driver::Woofer); }},
      {"LcTankImpedance",
       "lctank",
       "fre 9.9k,10.1k,50\nprz\n",
       View::Impedance,
       {9900, 10000, 10050},
       [](double f) {
         // The admittances of resistor, coil and capacitor are added and inverted. At 10 kHz the
         // last two cancel and leave the 10 kOhm resistor.
         const Complex w = J * 2.0 * PI * f;
         return 1.0 / (1.0 / 10e3 + 1.0 / (w * 1e-3) + w * 253.303e-9);
       }},
      {"CommonEmitterStage",
       "ce_stage",
       "fre 1k,10M,-5\nprf\n",
       View::Response,
       {1000, 1e6, 1e7},
       [](double f) {
         // r_pi comes to 2700 Ohm, and c_pi, about 19.6 pF, is chosen so that the two have their
         // corner at 3 MHz.
         const double hfe = 100, r_pi = hfe * 0.027 / 1e-3, c_pi = 1.0 / (3e6 * 2.0 * PI * r_pi);
         const Complex z_pi = parallel(r_pi, 1.0 / (J * 2.0 * PI * f * c_pi));
         const Complex v_base = z_pi / (1e3 + z_pi);  // 1 V behind 1 kOhm
         // The base current times hfe flows into 4.7 kOhm in parallel with 100 kOhm (1 / 10e-6),
         // about 4489 Ohm. At 1 kHz v_base is 2700 / 3700, so the gain is about -121, or 41.7 dB;
         // the minus sign is the stage's inversion.
         return -hfe * (v_base / r_pi) * parallel(4.7e3, 1.0 / 10e-6);
       }},
      {"InvertingAmplifier",
       "invamp",
       "fre 1k,90.91k,-3\nprf\n",
       View::Response,
       {1000, 90910},
       [](double f) { return -10.0 / (1.0 + 11.0 / open_loop_gain(f)); }},
      {"TransformerCoupling",
       "xfmr",
       "fre 10,100k,-5\nprf\n",
       View::Response,
       {100, 1000, 100000},
       [](double f) {
         // The turns ratio squared is 75, so the 8 Ohm load looks like 600 Ohm from the primary
         // and matches the source. The coupling of 0.999 leaves a little leakage, felt at the top
         // of the sweep.
         const double w = 2.0 * PI * f, l1 = 1.0, n = 8.66025, l2 = l1 / (n * n);
         const double m = 0.999 * std::sqrt(l1 * l2);
         const Complex z2 = J * w * l2 + 8.0, z_in = J * w * l1 + w * w * m * m / z2;
         const Complex v1 = z_in / (600.0 + z_in);  // 1 V behind 600 Ohm
         // The primary current v1 / z_in induces j * w * m times itself in the secondary; dividing
         // by z2 gives the secondary current, and 8 Ohm turns that into the output voltage.
         return v1 * J * w * m * 8.0 / (z_in * z2);
       }},
      {"QuarterWaveStub",
       "qwstub",
       "fre 50M,200M,-3\nprf\n",
       View::Response,
       {50e6, 100e6, 200e6},
       [](double f) {
         const double length = 19.4746 * 0.0254, vp = 0.66, c = 299792458.0;
         // 5 dB per 1200 inches, scaled to 19.4746 inches and converted to nepers: about 0.0093.
         // At 100 MHz the open line is a quarter wave long and this loss alone sets its impedance,
         // about 0.47 Ohm, so the level there is near -40.8 dB instead of minus infinity.
         const double loss = 5.0 * std::log(10.0) / 20.0 * 19.4746 / 1200.0;  // nepers
         const Complex z_stub = 50.0 / std::tanh(loss + J * 2.0 * PI * f * length / (vp * c));
         const Complex load = parallel(50.0, z_stub);
         return load / (50.0 + load);  // 1 V behind 50 Ohm, 50 Ohm load
       }},
  };
  return all;
}

class ExampleTest : public SessionTest, public ::testing::WithParamInterface<Example> {};

TEST_P(ExampleTest, FigureFollowsThePhysics) {
  const Example& e = GetParam();
  std::string stem = e.file;
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // copy_file throws if the target exists, so the fixture's folder must not already hold this
  // circuit.
  fs::copy_file(fs::path(CIRQ_SOURCE_DIR) / "examples" / (stem + ".CQI"),
                fs::path(dir) / (stem + ".CQI"));
  const ProgramRun run = run_program(fs::path(CIRQ_RUN_DIR) / "cirq", {}, dir,
                                     "rea " + e.file + "\n" + e.commands + "exi\n");
  ASSERT_EQ(run.status, 0);
  ASSERT_NE(run.out.find("New Circuit  read in"), std::string::npos) << run.out;
  // The table's header carries the remark line that names the circuit.
  static const std::regex remark(R"(\n Remarks: \S)");
  EXPECT_TRUE(std::regex_search(run.out, remark)) << "no remark line in " << stem;
  const std::vector<Row> rows = table_rows(run.out);
  ASSERT_FALSE(rows.empty()) << run.out;
  for (const double f : e.frequencies) {
    const Row* row = nullptr;
    for (const Row& r : rows) {
      // The tolerance is relative, 0.1 Hz at 1 kHz, to allow for rounding in the printed
      // frequency. If several rows match, the last one counts.
      if (std::abs(r.frequency - f) <= 1e-4 * f) row = &r;
    }
    ASSERT_NE(row, nullptr) << "no row at " << f << " Hz\n" << run.out;
    // With a limit set, expected is never called and may be nullptr, and the phase is not
    // compared.
    if (e.deepest_db < 0) {
      EXPECT_LE(row->value, e.deepest_db) << f << " Hz";
      continue;
    }
    // Evaluated at the frequency in the row, not at f, so that the difference allowed above does
    // not show up as an error in level or phase.
    const Complex h = e.expected(row->frequency);
    if (e.view == View::Response) {
      EXPECT_NEAR(row->value, level_db(h), 0.011) << f << " Hz";
    } else {
      // Impedance is allowed a relative error, 10 Ohm at 10 kOhm, while dB and degrees have
      // absolute limits.
      EXPECT_NEAR(row->value, std::abs(h), 1e-3 * std::abs(h)) << f << " Hz";
    }
    EXPECT_NEAR(angle_difference(row->phase, phase_deg(h)), 0.0, 0.011) << f << " Hz";
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(examples()),
                         [](const ::testing::TestParamInfo<Example>& info) {
                           // GoogleTest needs these names unique and free of punctuation, so
                           // circuits used twice, such as twin_t and xover, have two different
                           // names.
                           return info.param.name;
                         });

// Every circuit in the folder has its entry in the folder's README and its figure checked above.
TEST(ExamplesFolder, EveryCircuitHasAnEntryAndAFigure) {
  std::ifstream page(fs::path(CIRQ_SOURCE_DIR) / "examples" / "README.md");
  const std::string readme{std::istreambuf_iterator<char>(page), std::istreambuf_iterator<char>()};
  int circuits = 0;
  for (const auto& entry : fs::directory_iterator(fs::path(CIRQ_SOURCE_DIR) / "examples")) {
    if (entry.path().extension() != ".CQI") continue;
    ++circuits;
    const std::string name = entry.path().filename().string();
    // The bytes are a UTF-8 em dash. The leading newline ties the heading to the start of a line,
    // so a circuit merely mentioned in the text does not count.
    EXPECT_NE(readme.find("\n### " + name + " \xE2\x80\x94 "), std::string::npos) << name;
    std::string stem = entry.path().stem().string();
    // The table holds lower-case stems and the folder upper-case file names; this reverses the
    // conversion made in ExampleTest.
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(std::any_of(examples().begin(), examples().end(),
                            [&](const Example& e) { return e.file == stem; }))
        << name << " has no figure checked";
  }
  // Without a minimum, a folder with no circuits would pass, since the loop would check nothing.
  EXPECT_GE(circuits, 8);
}

}  // namespace
