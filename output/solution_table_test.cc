// Solution tables: rows of both kinds, asterisks, headings, pages on the screen and the printer.
#include "output/solution_table.h"

#include <gtest/gtest.h>

#include <cmath>

#include "output/output_job.h"
#include "tests/support/output_test_support.h"

namespace {

// An RC low-pass with its corner at 1 kHz (1 kOhm, 159.155 nF) at 100 Hz, 1 kHz and 10 kHz: the
// display arrays of both views as the physics gives them.
void rc_low_pass(SessionRecord& s) {
  // One decade below the corner, the corner itself and one decade above, so x below is 0.1, 1 and
  // 10. The record arrays count from 1, hence f[i - 1].
  const float f[] = {100.0f, 1000.0f, 10000.0f};
  s.sweep.sweepCount = 3;
  for (int i = 1; i <= 3; ++i) {
    const double x = f[i - 1] / 1000.0;
    s.sweep.frequencyList[i] = f[i - 1];
    s.solution.outputMagnitude[i] = static_cast<float>(1.0 / std::sqrt(1.0 + x * x));
    // In radians, as the solution keeps its phase; the two views convert to degrees for display.
    s.solution.outputPhase[i] = static_cast<float>(-std::atan(x));
  }
}

// Fills the display arrays by hand instead of through compute_display_arrays, so the row tests
// depend on formatting alone. A test can then overwrite a single field to reach an edge case.
void frequency_view(SessionRecord& s) {
  rc_low_pass(s);
  s.output.quantityCode = Quantity::FrequencyResponse;
  for (int i = 1; i <= 3; ++i) {
    const float v = s.solution.outputMagnitude[i];
    s.display.response.level.value[i] = std::round(20.0f * std::log10(v) * 100.0f) / 100.0f;
    s.display.response.phase.value[i] = s.solution.outputPhase[i] * 57.29578f;
    s.display.response.volts.value[i] = v;
    // A delay needs the frequency below it, so entry 1 gets none. At 1 kHz the phase step is
    // 0.7854 - 0.0997 = 0.6857 rad over 900 Hz, and 0.6857 / (900 * 2 pi) = 121.26 us.
    if (i >= 2) {
      const double step = std::fabs(s.solution.outputPhase[i] - s.solution.outputPhase[i - 1]);
      s.display.response.delay.value[i] = static_cast<float>(
          step / ((s.sweep.frequencyList[i] - s.sweep.frequencyList[i - 1]) * 6.283185307179586));
    }
  }
}

// The impedance of 1 kOhm parallel to 159.155 nF.
void impedance_view(SessionRecord& s) {
  // Called for the frequencies and sweepCount; the impedance is worked out afresh below. At 1 kHz
  // x is 1: 707.1 Ohm at -45 degrees, or 500 - j500 Ohm.
  rc_low_pass(s);
  s.output.quantityCode = Quantity::Impedance;
  for (int i = 1; i <= 3; ++i) {
    const double x = s.sweep.frequencyList[i] / 1000.0;
    const double magnitude = 1000.0 / std::sqrt(1.0 + x * x);
    const double phase = -std::atan(x);
    s.display.impedance.magnitude.value[i] = static_cast<float>(magnitude);
    s.display.impedance.phase.value[i] = static_cast<float>(phase * 180.0 / 3.141592653589793);
    s.display.impedance.real.value[i] = static_cast<float>(magnitude * std::cos(phase));
    s.display.impedance.imaginary.value[i] = static_cast<float>(magnitude * std::sin(phase));
  }
}

TEST(TableRow, FrequencyResponseOfAnRcLowPass) {
  auto s = fresh_session();
  frequency_view(*s);
  // The first row has no group delay: two blanks end it after 54 characters.
  EXPECT_EQ(table_row(*s, Quantity::FrequencyResponse, 1),
            "  100.000  Hz   995.04 mV     -0.04 db     -5.71 deg  ");
  // At the corner: -3.01 dB and -45 degrees.
  EXPECT_EQ(table_row(*s, Quantity::FrequencyResponse, 2),
            "  1.00000 kHz   707.11 mV     -3.01 db    -45.00 deg  121.26 us  ");
  EXPECT_EQ(table_row(*s, Quantity::FrequencyResponse, 3),
            "  10.0000 kHz   99.504 mV    -20.04 db    -84.29 deg  12.126 us  ");
  // The rows are equal up to column 52. The first then ends with two blanks, the others with a
  // 13-character delay field: 52 + 2 = 54 and 52 + 13 = 65.
  EXPECT_EQ(table_row(*s, Quantity::FrequencyResponse, 1).size(), 54u);
  EXPECT_EQ(table_row(*s, Quantity::FrequencyResponse, 2).size(), 65u);
}

// The imaginary part is -99.01 Ohm at both 100 Hz and 10 kHz because x / (1 + x * x) is the same
// for 0.1 and 10. The real part tells the two rows apart: 990.1 against 9.901 Ohm.
TEST(TableRow, ImpedanceOfAnRcParallel) {
  auto s = fresh_session();
  impedance_view(*s);
  EXPECT_EQ(table_row(*s, Quantity::Impedance, 1),
            "  100.000  Hz   995.0  Ohm    -5.71 deg   990.1  Ohm  -99.01  Ohm");
  EXPECT_EQ(table_row(*s, Quantity::Impedance, 2),
            "  1.00000 kHz   707.1  Ohm   -45.00 deg   500.0  Ohm  -500.0  Ohm");
  EXPECT_EQ(table_row(*s, Quantity::Impedance, 3),
            "  10.0000 kHz   99.50  Ohm   -84.29 deg   9.901  Ohm  -99.01  Ohm");
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(table_row(*s, Quantity::Impedance, i).size(), 65u) << i;
}

TEST(TableRow, FixedPointFieldsThatDoNotFitAreAsterisks) {
  auto s = fresh_session();
  frequency_view(*s);
  s->display.response.level.value[2] = -123456.0f;  // "-123456.00" needs 10 of the 8 places
  // "1000000000.00" needs 13 of the 10 places. The asterisks fill exactly the field's width, so
  // the units and the delay after it keep their columns.
  s->display.response.phase.value[2] = 1e9f;
  EXPECT_EQ(table_row(*s, Quantity::FrequencyResponse, 2),
            "  1.00000 kHz   707.11 mV  ******** db********** deg  121.26 us  ");
  s->display.response.level.value[2] = -9999.99f;  // just fits
  // "9999999.00" takes all 10 places, and a float holds this whole number exactly, so no rounding
  // adds a digit.
  s->display.response.phase.value[2] = 9999999.0f;
  // Frequency and voltage take the first 27 columns; level, phase and their units take the next
  // 25.
  EXPECT_EQ(table_row(*s, Quantity::FrequencyResponse, 2).substr(27, 25),
            "-9999.99 db9999999.00 deg");
  // The same session now gets the other view. table_row goes by the kind passed to it, so the
  // response values left in the record don't matter.
  impedance_view(*s);
  s->display.impedance.phase.value[1] = 123456.0f;
  EXPECT_EQ(table_row(*s, Quantity::Impedance, 1).substr(27, 13), "******** deg ");
}

TEST(TableRow, NoMinusSignOnAValueThatRoundsToZero) {
  auto s = fresh_session();
  frequency_view(*s);
  // To two decimals this would read "-0.00"; the sign has to go after rounding is considered,
  // since the value itself is not zero.
  s->display.response.level.value[2] = -0.004f;
  s->display.response.phase.value[2] = -1e-6f;
  EXPECT_EQ(table_row(*s, Quantity::FrequencyResponse, 2).substr(27, 25),
            "    0.00 db      0.00 deg");
  impedance_view(*s);
  s->display.impedance.phase.value[1] = -0.001f;
  // The imaginary part is written by append_value and not as a two-decimal field, so it checks the
  // sign of zero on a separate path.
  s->display.impedance.imaginary.value[1] = -0.0f;
  EXPECT_EQ(table_row(*s, Quantity::Impedance, 1),
            "  100.000  Hz   995.0  Ohm     0.00 deg   990.1  Ohm     0.0  Ohm");
}

TEST(TablePages, DirectCurrentTableOnTheScreen) {
  OutputRun r(Unit::Screen);
  SessionRecord& s = *r.s;
  s.circuit.circuit_name = "DIVIDER";
  s.circuit.solution_node = 2;
  s.circuit.circuit_stamp = TimeStamp{8, 0, 2, 3, 1994};
  s.sweep.sweepCount = 1;
  s.sweep.frequencyList[1] = 0.0f;
  s.output.quantityCode = Quantity::FrequencyResponse;
  // Half the reference voltage at DC: -6.02 dB, no phase.
  s.display.response.level.value[1] = -6.02f;
  s.display.response.phase.value[1] = 0.0f;
  s.display.response.volts.value[1] = 0.5f;
  OutputJob job = start_job(s.output, r.sc.con, 1);
  // write_table_pages takes the display arrays as they stand. print_table would recompute them
  // from the solution and overwrite the values set above.
  write_table_pages(s, r.sc.con, r.sys, job);
  std::string underline = "   ";
  for (int k = 0; k < 5; ++k) underline += "-----------  ";
  // The two lines skipped before the column heading are missing here because skipLines writes
  // nothing on the screen. The single empty line belongs to the summary header, and a job that
  // ends on page 1 has no footer on the screen.
  EXPECT_EQ(r.screen_lines(),
            (std::vector<std::string>{
                " Circuit filename: DIVIDER,  Created at  8:00 on  2 Mar 1994",
                " Remarks: " + std::string(48, ' '),
                " Node of Solution =  2,  Current Time is  9:05 on  3 Mar 1994",
                " No Branches Open",
                "",
                "    Frequency" + std::string(6, ' ') + "Output" + std::string(9, ' ') + "db" +
                    std::string(6, ' ') + "Phase Angle  Group Delay",
                underline,
                "     0.000  Hz   500.00 mV     -6.02 db      0.00 deg  ",
                lit(R"(\e[1m)"),
            }));
}

TEST(TablePages, ImpedanceHeading) {
  OutputRun r(Unit::Screen);
  impedance_view(*r.s);
  OutputJob job = start_job(r.s->output, r.sc.con, 3);
  write_table_pages(*r.s, r.sc.con, r.sys, job);
  const auto lines = r.screen_lines();
  // Five header lines, two heading lines and three rows make ten. The assertion stops the test
  // before a shorter output is indexed out of range.
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[5], "    Frequency" + std::string(4, ' ') + "Magnitude" + std::string(3, ' ') +
                          "Phase Angle" + std::string(5, ' ') + "Z Real" + std::string(4, ' ') +
                          "Z Imaginary");
  // Rows start at index 7, after the header and the heading, so index 8 is row 2.
  EXPECT_EQ(lines[8], " " + table_row(*r.s, Quantity::Impedance, 2));
}

// A hundred frequencies printed with the default margins: pages of 48, 51 and 1 rows, the summary
// header on every page.
TEST(TablePages, PrintedInThreePages) {
  OutputRun r(Unit::Printer);
  SessionRecord& s = *r.s;
  s.output.quantityCode = Quantity::FrequencyResponse;
  s.sweep.sweepCount = 100;
  for (int i = 1; i <= 100; ++i) {
    // Level and phase are not set: the rows are compared with what table_row gives for the same
    // record, so this test is about where each row lands and not about its text.
    s.sweep.frequencyList[i] = 100.0f * static_cast<float>(i);
    s.display.response.volts.value[i] = 1.0f;
  }
  OutputJob job = start_job(s.output, r.sc.con, 100);
  write_table_pages(s, r.sc.con, r.sys, job);
  const auto lines = r.printed_lines();
  // Page 1: 3 top margin, 5 header, 2 + 2 heading, 48 rows, closing, empty, footer, 3 bottom (66).
  // Later pages: 3 top margin and the continuation line first, then the same with 51 rows, the
  // last page filled up with empty lines to that length (70).
  ASSERT_EQ(lines.size(), 66u + 70u + 70u);
  // Each start is the sum of the page lengths before it: 66, then 66 + 70 = 136.
  const struct {
    int start;
    int first_row;
    int rows;
    int page;
  } pages[] = {{0, 1, 48, 1}, {66, 49, 51, 2}, {136, 100, 1, 3}};
  for (const auto& p : pages) {
    // Index of the first summary header line, past the top margin and, on later pages, the
    // continuation line.
    const int header = p.start + 3 + (p.page > 1 ? 1 : 0);
    if (p.page > 1) {
      EXPECT_EQ(lines[header - 1], "              continued from Page" +
                                       std::to_string(p.page - 1).insert(0, 2, ' ') +
                                       ";  Time is  9:05 on  3 Mar 1994  ");
    }
    EXPECT_EQ(lines[header].substr(0, 23), "     Circuit filename: ") << "page " << p.page;
    // Five header lines and two skipped lines put the column heading at header + 7, the underline
    // at header + 8 and the first row at header + 9.
    EXPECT_EQ(lines[header + 8],
              "     " + std::string(2, ' ') +
                  "-----------  -----------  -----------  -----------  -----------  ");
    for (int k = 0; k < p.rows; ++k)
      EXPECT_EQ(lines[header + 9 + k],
                "     " + table_row(s, Quantity::FrequencyResponse, p.first_row + k));
    // Counted from the page's full capacity and not from p.rows, because the fill lines bring a
    // short last page to the same footer line. On page 1 this is 3 + 9 + 48 + 2 = 62, and three
    // bottom lines complete the 66.
    const int footer =
        header + 9 + (p.page == 1 ? 48 : 51) + 2;  // after the closing and empty lines
    // On a full page this covers just the closing line and the empty line before the footer; on
    // page 3 it covers 50 fill lines as well.
    for (int k = header + 9 + p.rows; k < footer; ++k) EXPECT_EQ(lines[k], "") << "line " << k;
    EXPECT_EQ(lines[footer], std::string(58, ' ') + "Page  " + std::to_string(p.page) + " of  3");
    for (int k = footer + 1; k <= footer + 3; ++k) EXPECT_EQ(lines[k], "") << "line " << k;
  }
  EXPECT_EQ(r.screen_records(),
            (Records{lit(R"(             \e[44m\e[5m PRINTING \e[0m\e[37m\e[1m)"),
                     "+" + std::string(30, ' ')}));
}

}  // namespace

namespace {

TEST(PrintTable, PrintedRequestShowsOnlyTheBannerOnTheScreen) {
  OutputRun r(Unit::Printer);
  SessionRecord& s = *r.s;
  s.output.quantityCode = Quantity::Impedance;
  s.sweep.sweepCount = 1;
  s.sweep.frequencyList[1] = 1000.0f;
  // The whole path: the display arrays are computed from the solution, the job is started and its
  // pages are written. The solution is left unset, so the checks below keep to the layout and the
  // frequency.
  print_table(s, r.sc.con, r.sys);
  // An exact match also shows that no table line and no overflow note reached the screen.
  EXPECT_EQ(r.screen_records(),
            (Records{lit(R"(             \e[44m\e[5m PRINTING \e[0m\e[37m\e[1m)"),
                     "+" + std::string(30, ' ')}));
  const auto lines = r.printed_lines();
  // One row still takes a whole first page of 66 lines, with 47 fill lines below it.
  ASSERT_EQ(lines.size(), 66u);
  // Three margin lines, five header lines and two skipped lines come first, so the column heading
  // is at index 10, the underline at 11 and the row at 12. The substr starts at 5 to pass over the
  // left margin.
  EXPECT_EQ(lines[10].substr(5, 12), "   Frequency");
  EXPECT_EQ(lines[12].substr(5, 14), "  1.00000 kHz ");
}

}  // namespace
