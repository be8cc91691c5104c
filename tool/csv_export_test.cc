// cirqtool csv: read back by a standard CSV reader, value for value.
#include "tool/csv_export.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <numbers>
#include <sstream>

#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"

namespace {

// Digits of the shortest text: fewer significant digits no longer give the value back.
void expect_shortest(const std::string& text, float value) {
  EXPECT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
  // The significant digits: without leading zeros, and without the trailing zeros of a
  // whole number (1000 has one).
  std::string significant;
  for (const char ch : text.substr(0, text.find_first_of("eE"))) {
    if (ch >= '0' && ch <= '9' && !(significant.empty() && ch == '0')) significant += ch;
  }
  while (!significant.empty() && significant.back() == '0') significant.pop_back();
  const int digits = static_cast<int>(significant.size());
  if (digits <= 1) return;
  char shorter[512];
  std::snprintf(shorter, sizeof shorter, "%.*g", digits - 1, static_cast<double>(value));
  EXPECT_NE(std::strtof(shorter, nullptr), value) << text << " is not the shortest: " << shorter;
}

TEST(CsvExport, StandardReaderGetsEveryStoredValue) {
  if (!program_available("python3")) GTEST_SKIP() << "python3 is not installed (Debian package python3)";
  auto s = solved_low_pass();
  s->solution.outputMagnitude[5] = 0.0f;  // a zero voltage has no level, phase or delay
  TempFolder folder;
  write_file(folder.path("LOWPASS.CQA"), saved_solution_file(*s));
  const ToolRun run = run_tool({"csv", folder.path("LOWPASS.CQA")});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string csv = read_file(folder.path("LOWPASS.csv"));
  EXPECT_EQ(csv.substr(0, csv.find('\n') + 1), "frequency_Hz,magnitude_V,magnitude_dB,phase_deg,group_delay_s\r\n");

  // Python's csv module: every row of five fields, each field as it reads it, tab-separated.
  write_file(folder.path("read.py"),
             "import csv, sys\n"
             "with open(sys.argv[1], newline='') as f:\n"
             "    rows = list(csv.reader(f, strict=True))\n"
             "for row in rows[1:]:\n"
             "    assert len(row) == 5, row\n"
             "    print('\\t'.join(field if field else 'EMPTY' for field in row))\n");
  int status = 0;
  const std::string fields = run_command("python3 " + folder.path("read.py") + " " + folder.path("LOWPASS.csv"), status);
  ASSERT_EQ(status, 0) << fields;

  const SolutionImage image = saved_solution(*s);
  std::istringstream rows(fields);
  std::string line;
  int k = 0;
  while (std::getline(rows, line)) {
    ++k;
    ASSERT_LE(k, image.sweepCount);
    std::istringstream row(line);
    std::string f, v, db, deg, delay;
    ASSERT_TRUE(std::getline(row, f, '\t') && std::getline(row, v, '\t') && std::getline(row, db, '\t') &&
                std::getline(row, deg, '\t') && std::getline(row, delay, '\t'));
    expect_shortest(f, image.frequency[k]);
    expect_shortest(v, image.magnitude[k]);
    const double radians = image.phase[k];
    if (image.magnitude[k] == 0.0f) {
      EXPECT_EQ(db, "EMPTY") << "row " << k;
      EXPECT_EQ(deg, "EMPTY") << "row " << k;
    } else {
      expect_shortest(db, static_cast<float>(20.0 * std::log10(static_cast<double>(image.magnitude[k]) / image.zeroDbReference)));
      expect_shortest(deg, static_cast<float>(radians * 180.0 / std::numbers::pi));
    }
    if (k == 1 || image.magnitude[k] == 0.0f || image.magnitude[k - 1] == 0.0f) {
      EXPECT_EQ(delay, "EMPTY") << "row " << k;
    } else {
      const double step = radians - image.phase[k - 1];
      const double df = static_cast<double>(image.frequency[k]) - image.frequency[k - 1];
      expect_shortest(delay, static_cast<float>(-step / (2.0 * std::numbers::pi * df)));
    }
  }
  EXPECT_EQ(k, 41);
}

// The physics of the corner row: 1 kHz, 1/sqrt 2 of a volt, -3.01 dB, -45 degrees, and the
// group delay over the step from 794.3 Hz, where the phase is -atan(f / fc): 88.3 us.
TEST(CsvExport, CornerRowOfTheLowPass) {
  const auto s = solved_low_pass();
  const SolutionImage image = saved_solution(*s);
  const std::string csv = csv_text(image);
  const std::size_t at = csv.find("\r\n1000,");
  ASSERT_NE(at, std::string::npos) << csv;
  std::istringstream row(csv.substr(at + 2, csv.find("\r\n", at + 2) - at - 2));
  std::string field;
  std::vector<double> values;
  while (std::getline(row, field, ',')) values.push_back(std::strtod(field.c_str(), nullptr));
  ASSERT_EQ(values.size(), 5u);
  EXPECT_NEAR(values[1], 1.0 / std::sqrt(2.0), 1e-5);
  EXPECT_NEAR(values[2], -3.0103, 1e-3);
  EXPECT_NEAR(values[3], -45.0, 1e-3);
  const double before = std::pow(10.0, 2.9);
  EXPECT_NEAR(values[4], (std::atan(1.0) - std::atan(before / 1000.0)) / (2.0 * std::numbers::pi * (1000.0 - before)), 0.05e-6);
}

// Rows as CIRQ shows them: at 0 Hz the sign on the magnitude and phase 0 (the file holds -1 V
// with half a turn there, -1 V at 180 degrees being +1 V); a zero voltage has no phase and no
// delay to or from it; no delay is written as a minus zero.
TEST(CsvExport, DcSignZeroVoltageAndFlatPhaseRows) {
  SolutionImage image;
  image.zeroDbReference = 1.0f;
  image.sweepCount = 4;
  const float pi = static_cast<float>(std::numbers::pi);
  const float f[] = {0.0f, 10000.0f, 20000.0f, 30000.0f};
  const float v[] = {-1.0f, 1.0f, 0.0f, 1.0f};
  const float p[] = {pi, pi, 0.0f, pi};
  for (int k = 1; k <= 4; ++k) {
    image.frequency[k] = f[k - 1];
    image.magnitude[k] = v[k - 1];
    image.phase[k] = p[k - 1];
  }
  EXPECT_EQ(csv_text(image),
            "frequency_Hz,magnitude_V,magnitude_dB,phase_deg,group_delay_s\r\n"
            "0,-1,0,0,\r\n"
            "10000,1,0,180,0\r\n"
            "20000,0,,,\r\n"
            "30000,1,0,180,\r\n");
}

// Levels are against the file's own zero-dB reference: with 0.5 V the corner's 1/sqrt 2 of a
// volt is +3.01 dB.
TEST(CsvExport, LevelAgainstTheFilesReference) {
  auto s = solved_low_pass();
  s->sweep.zeroDbReference = 0.5f;
  const std::string csv = csv_text(saved_solution(*s));
  const std::size_t at = csv.find("\r\n1000,");
  ASSERT_NE(at, std::string::npos) << csv;
  const std::size_t db = csv.find(',', csv.find(',', at + 2) + 1) + 1;
  EXPECT_NEAR(std::strtod(csv.c_str() + db, nullptr), 3.0103, 1e-3) << csv.substr(at, 60);
}

// A comma as the decimal separator of the program's locale changes nothing.
TEST(CsvExport, SameTextWhateverTheLocale) {
  struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  const auto s = solved_low_pass();
  const SolutionImage image = saved_solution(*s);
  const std::string plain = csv_text(image);
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const std::string with_comma = csv_text(image);
  std::locale::global(previous);
  EXPECT_EQ(with_comma, plain);
  EXPECT_NE(plain.find("\r\n1000,0.7071067,-3.0103"), std::string::npos) << plain;
}

// A phase that does not move has a group delay of 0, written as 0 (not -0).
TEST(CsvExport, StillPhaseHasNoDelay) {
  auto s = solved_low_pass();
  for (int k = 1; k <= s->sweep.sweepCount; ++k) {
    s->solution.outputMagnitude[k] = 1.0f;
    s->solution.outputPhase[k] = 0.0f;
  }
  const std::string csv = csv_text(saved_solution(*s));
  EXPECT_NE(csv.find("\r\n10,1,0,0,\r\n12.589254,1,0,0,0\r\n"), std::string::npos) << csv;
  EXPECT_EQ(csv.find("-0"), std::string::npos) << csv;
}

// At 0 Hz the voltage is real and its sign rides on the stored magnitude (the inverting
// stage's -121.3 V is stored with a phase of pi): the row gives the phase as 0, as CIRQ shows
// it, so that magnitude and phase together are the voltage; the delay of the step to 1 kHz is
// the stage's, 14.3 ns.
TEST(CsvExport, DirectCurrentRowCarriesItsSignOnce) {
  const std::string csv = csv_text(example_solution("CE_STAGE", "0,10k,1k"));
  std::istringstream rows(csv);
  std::string header, dc, next;
  ASSERT_TRUE(std::getline(rows, header) && std::getline(rows, dc) && std::getline(rows, next));
  EXPECT_EQ(dc.rfind("0,-121.3", 0), 0u) << dc;
  EXPECT_NE(dc.find(",41.6"), std::string::npos) << dc;
  EXPECT_EQ(dc.substr(dc.size() - 4), ",0,\r") << dc;
  const double delay = std::strtod(next.substr(next.rfind(',') + 1).c_str(), nullptr);
  EXPECT_NEAR(delay, 14.34e-9, 0.01e-9) << next;
}

TEST(CsvExport, DashWritesToStandardOutput) {
  const auto s = solved_low_pass();
  TempFolder folder;
  write_file(folder.path("LOWPASS.CQA"), saved_solution_file(*s));
  const ToolRun run = run_tool({"csv", folder.path("LOWPASS.CQA"), "-o", "-"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, csv_text(saved_solution(*s)));
  EXPECT_EQ(read_file(folder.path("LOWPASS.csv")), "");
}

// A magnitude held at the largest 32-bit real overflowed the stored range: its V and dB fields
// are empty, its phase and delay stay, and a note on standard error says so.
TEST(CsvExport, OverflowedMagnitudeLeavesItsFieldsEmpty) {
  auto s = solved_low_pass();
  s->solution.outputMagnitude[1] = FLT_MAX;
  TempFolder folder;
  write_file(folder.path("OVER.CQA"), saved_solution_file(*s));
  const ToolRun run = run_tool({"csv", folder.path("OVER.CQA"), "-o", "-"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::size_t row = run.out.find("\r\n") + 2;
  const std::string first = run.out.substr(row, run.out.find("\r\n", row) - row);
  // Frequency, no magnitude, no level, the phase, and no delay in the first row.
  const std::string phase = first.substr(5, first.size() - 6);
  EXPECT_EQ(first.substr(0, 5), "10,,,") << first;
  EXPECT_NEAR(std::stod(phase), saved_solution(*s).phase[1] * 180.0 / std::numbers::pi, 1e-4)
      << first;
  EXPECT_EQ(first.back(), ',') << first;
  EXPECT_EQ(run.out.find("3.4028235e+38"), std::string::npos);
  EXPECT_EQ(
      run.err,
      "cirqtool: note: " + folder.path("OVER.CQA") +
          ": results left out overflow the stored range (3.4E+38), their magnitude fields are empty\n");
}

}  // namespace
