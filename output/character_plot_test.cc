// Character plots: symbol positions, precedence, limits and their dialogue, the pages.
#include "output/character_plot.h"

#include <gtest/gtest.h>

#include <cmath>

#include "output/output_job.h"
#include "tests/support/output_test_support.h"

namespace {

// Tests the character plots from the arithmetic outward: the position of one value, one row of 61
// positions, the limits dialogue, the form question, whole pages and finally the complete request.
// Rows are compared with an empty field on which the expected symbols are set, so precedence and
// clipping show up as plain text. The dialogue and page tests feed typed answers through an
// OutputRun and compare what reached the screen or the printer. Where the steps are called singly,
// the form question comes before the quantities, the dialogue adjusts their limits, and the pages
// are written last.
constexpr const char* TEMPLATE = "|         .         .         |         .         .         |";
// The '+' marks stand at positions 1, 11, 21 and so on to 61, over the '|' and '.' marks of the
// row template.
constexpr const char* RULER = "+---------+---------+---------+---------+---------+---------+";

// Positions count from 1, as in the plot field, hence the -1: {31, '*'} sets row[30]. The row is
// taken by value, so the template is unchanged for the next case. Positions must lie within the
// row, since the index is not checked.
std::string with(std::string row, std::initializer_list<std::pair<int, char>> marks) {
  for (const auto& [position, symbol] : marks) row[position - 1] = symbol;
  return row;
}

// The expected positions follow 60 * (v - lower) / (upper - lower) + 1.49, rounded to the nearest
// whole number. Between -10 and 10 a value of 10 gives 61.49 and so 61, and 0 gives 31.49 and so
// 31. Equal limits would divide by zero, so they have a result of their own.
TEST(PlotPosition, EndsMiddleAndRounding) {
  const struct {
    float v, lower, upper;
    double position;
  } cases[] = {
      {-10.0f, -10.0f, 10.0f, 1.0},  // the lower limit
      {10.0f, -10.0f, 10.0f, 61.0},  // the upper limit
      {0.0f, -10.0f, 10.0f, 31.0},   // midway
      {-5.0f, -10.0f, 10.0f, 16.0},  // 15 + 1.49
      {1.0f, 0.0f, 6000.0f, 2.0},    // 0.01 + 1.49 = 1.50 rounds up
      {0.0f, 0.0f, 6000.0f, 1.0},    // 1.49 rounds down
      {7.0f, 3.0f, 3.0f, 31.0},      // equal limits
      {10.0f, 10.0f, -10.0f, 1.0},   // reversed limits mirror the plot
      {-10.0f, 10.0f, -10.0f, 61.0}, {-10.0f, 0.0f, 10.0f, -59.0},  // below: -60 + 1.49
  };
  for (const auto& c : cases) {
    // Exact comparison is right here although the type is double, because a rounded position is a
    // whole number.
    EXPECT_EQ(plot_position(c.v, c.lower, c.upper), c.position)
        << c.v << " in " << c.lower << ".." << c.upper;
  }
}

// The upper limit is the next float above 1, about 1.2e-7 away. A value of 3 is then some 1e9
// positions up the scale, which a 16-bit integer cannot hold; the sign must survive as well as the
// size.
TEST(PlotPosition, NarrowLimitsGivePositionsFarBeyondSixteenBits) {
  const float upper = 1.0000001f;
  EXPECT_GT(plot_position(3.0f, 1.0f, upper), 1e8);
  EXPECT_LT(plot_position(-1.0f, 1.0f, upper), -1e8);
}

// A frequency-response plot set up by hand: level -10..10 dB, phase -180..180, delay 0..1 ms.
struct HandPlot {
  // The plot holds pointers into the display columns of the session, so s has to live as long as
  // plot is used. Slot 0 stays empty, and the delay starts at row 2 as in a real sweep.
  HandPlot() : s(fresh_session()) {
    s->output.quantityCode = Quantity::FrequencyResponse;
    s->sweep.sweepCount = 2;
    plot.kind = Quantity::FrequencyResponse;
    plot.count = 3;
    plot.quantity[1] = {&s->display.response.level, 1, -10.0f, 10.0f, "dB ", "", ""};
    plot.quantity[2] = {&s->display.response.phase, 1, -180.0f, 180.0f, "deg", "", ""};
    plot.quantity[3] = {&s->display.response.delay, 2, 0.0f, 1e-3f, "s  ", "", ""};
  }
  // Writes the three values into row i and renders that row alone. Row 2 is the default because
  // the delay is not drawn in row 1.
  std::string row(float level, float phase, float delay, int i = 2) {
    s->display.response.level.value[i] = level;
    s->display.response.phase.value[i] = phase;
    s->display.response.delay.value[i] = delay;
    return plot_row(*s, plot, i).str();
  }
  std::unique_ptr<SessionRecord> s;
  PlotSetup plot;
};

// With these limits a level of 5 dB gives 60 * 15 / 20 + 1.49 = 46.49, position 46. A level
// outside its limits leaves '<' or '>' at the edge, while a phase or delay outside leaves no mark
// at all.
TEST(PlotRow, SymbolsAndPrecedence) {
  HandPlot h;
  const struct {
    float level, phase, delay;
    std::string row;
  } cases[] = {
      {0.0f, 0.0f, 0.5e-3f, with(TEMPLATE, {{31, '*'}})},              // '*' over ':' over '^'
      {-10.0f, 0.0f, 0.5e-3f, with(TEMPLATE, {{1, '*'}, {31, ':'}})},  // ':' over '^'
      {-10.0f, 180.0f, 0.0f, with(TEMPLATE, {{1, '*'}, {61, ':'}})},   // '*' over '^'
      {-20.0f, 0.0f, 1e-3f,
       with(TEMPLATE, {{1, '<'}, {31, ':'}, {61, '^'}})},  // below: the others still drawn
      {20.0f, -180.0f, 0.5e-3f, with(TEMPLATE, {{61, '>'}, {1, ':'}, {31, '^'}})},
      {20.0f, 0.0f, 1e-3f, with(TEMPLATE, {{61, '>'}, {31, ':'}})},  // '>' over '^'
      {5.0f, 200.0f, -1e-3f, with(TEMPLATE, {{46, '*'}})},           // others outside: not drawn
      {5.0f, -200.0f, 2e-3f, with(TEMPLATE, {{46, '*'}})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(h.row(c.level, c.phase, c.delay), c.row)
        << c.level << " dB, " << c.phase << " deg, " << c.delay << " s";
  }
  // The first frequency has no group delay to draw.
  EXPECT_EQ(h.row(0.0f, 90.0f, 0.0f, 1), with(TEMPLATE, {{31, '*'}, {46, ':'}}));
}

// A value of 1e6 over a span of 1.2e-7 gives a position near 5e14, beyond even 32 bits. A wrapped
// position could land inside the field as a false symbol. The delay of 0 sits at position 1, where
// it shows as '^' in the first row and is covered by '<' in the second.
TEST(PlotRow, HugePositionsNeverWrap) {
  HandPlot h;
  h.plot.quantity[1].lower = 1.0f;
  h.plot.quantity[1].upper = 1.0000001f;
  h.plot.quantity[2].lower = 1.0f;
  h.plot.quantity[2].upper = 1.0000001f;
  EXPECT_EQ(h.row(1e6f, 1e6f, 0.0f), with(TEMPLATE, {{61, '>'}, {1, '^'}}));
  EXPECT_EQ(h.row(-1e6f, -1e6f, 0.0f), with(TEMPLATE, {{1, '<'}}));
}

// An RC low-pass with its corner at 1 kHz at 100 Hz, 1 kHz and 10 kHz, as the frequency-response
// view shows it: level, phase, delay from the phase steps, volts.
void rc_low_pass(SessionRecord& s) {
  const float f[] = {100.0f, 1000.0f, 10000.0f};
  s.output.quantityCode = Quantity::FrequencyResponse;
  s.sweep.sweepCount = 3;
  double previous = 0.0;
  for (int i = 1; i <= 3; ++i) {
    const double x = f[i - 1] / 1000.0;
    const double phase = -std::atan(x);
    s.sweep.frequencyList[i] = f[i - 1];
    // Rounding to hundredths of a dB gives -0.04, -3.01 and -20.04, so the tests can compare the
    // limits exactly with literals such as -20.04f.
    s.display.response.level.value[i] =
        static_cast<float>(std::round(-10.0 * std::log10(1.0 + x * x) * 100.0) / 100.0);
    s.display.response.phase.value[i] = static_cast<float>(phase * 180.0 / 3.141592653589793);
    // The delay is the phase step divided by the step in angular frequency, so it needs a previous
    // row. Both steps turn the phase by about 0.686 rad: over 900 Hz that is 121.3 us, over 9000
    // Hz 12.13 us.
    if (i >= 2)
      s.display.response.delay.value[i] = static_cast<float>(
          (previous - phase) / ((f[i - 1] - f[i - 2]) * 2.0 * 3.141592653589793));
    s.display.response.volts.value[i] = static_cast<float>(1.0 / std::sqrt(1.0 + x * x));
    previous = phase;
  }
}

// The parts have fixed widths: 14 characters of label, 9 for each limit and 3 for the unit. The
// last character of a limit is its SI letter or a blank, so -0.04 dB reads " -40.00 m" followed by
// "dB ".
std::string dialogue_line(const std::string& label, const std::string& lower,
                          const std::string& upper, const std::string& unit) {
  return "0  " + label + " extremes are" + lower + unit + " and" + upper + unit + " ";
}

const std::string LIMITS_PROMPT = " Desired Plot Limits [Min,Max] : ";

// One answer is consumed per quantity, and an empty one keeps the limits shown. The phase is
// offered as -180..180 although the data run from about -5.7 to -84.3 degrees, because its limits
// come from the session and not from the column.
TEST(PlotLimits, AutomaticExtremesAndTheDialogue) {
  OutputRun r(Unit::Screen, "-40,0\n\n\n");
  rc_low_pass(*r.s);
  PlotSetup plot = plot_quantities(*r.s);
  ask_plot_limits(*r.s, r.sc.con, plot);
  EXPECT_EQ(r.screen_records(),
            (Records{
                dialogue_line("       Voltage", " -20.04  ", " -40.00 m", "dB "),
                LIMITS_PROMPT,
                dialogue_line("   Phase Angle", " -180.0  ", "  180.0  ", "deg"),
                LIMITS_PROMPT,
                dialogue_line("   Group Delay", "  12.13 u", "  121.3 u", "s  "),
                LIMITS_PROMPT,
            }));
  EXPECT_EQ(plot.quantity[1].lower, -40.0f);
  EXPECT_EQ(plot.quantity[1].upper, 0.0f);
  EXPECT_EQ(plot.quantity[2].lower, -180.0f);
  // The second row holds the largest delay, so it is the automatic upper limit.
  EXPECT_FLOAT_EQ(plot.quantity[3].upper, r.s->display.response.delay.value[2]);
}

TEST(PlotLimits, FlatResponsePutsTheLevelInTheMiddle) {
  auto s = fresh_session();
  rc_low_pass(*s);
  for (int i = 1; i <= 3; ++i) s->display.response.level.value[i] = -6.02f;
  const PlotSetup plot = plot_quantities(*s);
  EXPECT_EQ(plot.quantity[1].lower, -6.02f);
  EXPECT_EQ(plot.quantity[1].upper, -6.02f);
  // Index 30 is position 31, the place given to a value when both limits are equal.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(plot_row(*s, plot, i)[30], '*') << i;
}

// The six answers serve two dialogues of three quantities. Only the second answer is not empty, so
// the second dialogue can show -90..90 only if the first one stored it in the session.
TEST(PlotLimits, PhaseLimitsStayForTheNextPlot) {
  OutputRun r(Unit::Screen, "\n-90,90\n\n\n\n\n");
  rc_low_pass(*r.s);
  PlotSetup first = plot_quantities(*r.s);
  ask_plot_limits(*r.s, r.sc.con, first);
  EXPECT_EQ(r.s->output.phasePlotLower, -90.0f);
  EXPECT_EQ(r.s->output.phasePlotUpper, 90.0f);
  PlotSetup second = plot_quantities(*r.s);
  ask_plot_limits(*r.s, r.sc.con, second);
  // Each quantity leaves two records, its extremes and the prompt. The second dialogue starts at
  // record 6, which puts its phase line at 8.
  EXPECT_EQ(r.screen_records()[8],
            dialogue_line("   Phase Angle", " -90.00  ", "  90.00  ", "deg"));
  EXPECT_EQ(second.quantity[2].lower, -90.0f);
  EXPECT_EQ(second.quantity[2].upper, 90.0f);
}

// A missing second number counts as 0, so "5" means 5..0. A single zero is a real limit, and
// reversed limits are taken as typed; an empty answer reads as two zeros and keeps the automatic
// ones.
TEST(PlotLimits, OnlyTwoZerosKeepTheLimitsShown) {
  const struct {
    const char* typed;
    float lower, upper;
  } cases[] = {{"", -20.04f, -0.04f},
               {"0,0", -20.04f, -0.04f},
               {"5", 5.0f, 0.0f},
               {"0,-3", 0.0f, -3.0f},
               {"10,-10", 10.0f, -10.0f}};
  for (const auto& c : cases) {
    OutputRun r(Unit::Screen, std::string(c.typed) + "\n\n\n");
    rc_low_pass(*r.s);
    PlotSetup plot = plot_quantities(*r.s);
    ask_plot_limits(*r.s, r.sc.con, plot);
    EXPECT_EQ(plot.quantity[1].lower, c.lower) << '"' << c.typed << '"';
    EXPECT_EQ(plot.quantity[1].upper, c.upper) << '"' << c.typed << '"';
  }
}

TEST(PlotLimits, LettersThatAreNoSiLetterOrUnitAreAskedAgain) {
  // -10NF was read as -10 (N skipped, F a unit) and 1meg as 1 m: both are asked again.
  OutputRun r(Unit::Screen, "-10NF,10\n1meg,2\n-10,10\n\n\n");
  rc_low_pass(*r.s);
  PlotSetup plot = plot_quantities(*r.s);
  ask_plot_limits(*r.s, r.sc.con, plot);
  const Records records = r.screen_records();
  ASSERT_GE(records.size(), 6u);
  // Record 0 is the line of extremes. After a refused answer the message and a new prompt follow,
  // without that line being repeated.
  EXPECT_EQ(Records(records.begin() + 1, records.begin() + 6),
            (Records{LIMITS_PROMPT, lit(R"( \e[31m -10NF: n is nano, as in -10n)"), LIMITS_PROMPT,
                     lit(R"( \e[31m 1meg: M is mega, as in 1M)"), LIMITS_PROMPT}));
  EXPECT_EQ(plot.quantity[1].lower, -10.0f);
  EXPECT_EQ(plot.quantity[1].upper, 10.0f);
}

// With one frequency the delay has no row to scan from row 2 on, so its limits keep the starting
// values of the search, 1e30 and -1e30. The dialogue shows them as they are, and an empty answer
// leaves them in place.
TEST(PlotLimits, SingleFrequencyHasNoGroupDelay) {
  OutputRun r(Unit::Screen, "\n\n\n");
  rc_low_pass(*r.s);
  r.s->sweep.sweepCount = 1;
  r.s->display.response.phase.value[1] = 90.0f;
  r.s->display.response.delay.value[1] = 0.0f;
  PlotSetup plot = plot_quantities(*r.s);
  ask_plot_limits(*r.s, r.sc.con, plot);
  EXPECT_EQ(r.screen_records()[4],
            dialogue_line("   Group Delay", " 1.00E+30", "-1.00E+30", "s  "));
  // The level alone sets both its limits: the middle of the plot.
  EXPECT_EQ(plot_row(*r.s, plot, 1).str(), with(TEMPLATE, {{31, '*'}, {46, ':'}}));
}

// The first letter decides: "n", "N" and "no" choose the rectangular form, while an empty answer
// or another letter such as "x" leaves the polar one.
TEST(PlotForm, AnswerNGivesTheRectangularForm) {
  const struct {
    const char* typed;
    bool polar;
    const char* first_label;
  } cases[] = {{"n", false, "   Z Real-part"},  {"N", false, "   Z Real-part"},
               {"", true, "   Z Magnitude"},    {"y", true, "   Z Magnitude"},
               {"no", false, "   Z Real-part"}, {"x", true, "   Z Magnitude"}};
  for (const auto& c : cases) {
    OutputRun r(Unit::Screen, std::string(c.typed) + "\n");
    r.s->output.quantityCode = Quantity::Impedance;
    r.s->sweep.sweepCount = 1;
    // Both forms describe the same impedance, 500 - j500 Ohm, whose magnitude is 707.1 and whose
    // angle is -45 degrees. With a single frequency the automatic limits equal the value itself,
    // so the lower limit tells which column was chosen.
    r.s->display.impedance.magnitude.value[1] = 707.1f;
    r.s->display.impedance.phase.value[1] = -45.0f;
    r.s->display.impedance.real.value[1] = 500.0f;
    r.s->display.impedance.imaginary.value[1] = -500.0f;
    choose_plot_form(*r.s, r.sc.con);
    EXPECT_EQ(r.screen_records(), Records{"  Polar form rather than Rectangular? [Y/n] "});
    EXPECT_EQ(r.s->output.polarForm, c.polar) << '"' << c.typed << '"';
    const PlotSetup plot = plot_quantities(*r.s);
    EXPECT_EQ(plot.quantity[1].label, c.first_label) << '"' << c.typed << '"';
    EXPECT_EQ(plot.count, 2);
    EXPECT_EQ(plot.quantity[1].lower, c.polar ? 707.1f : 500.0f);
    EXPECT_EQ(plot.quantity[2].lower, c.polar ? -45.0f : -500.0f);
    EXPECT_EQ(plot.quantity[2].unit, c.polar ? "deg" : "Ohm");
  }
}

// The level is plotted on -40..0: at the corner, 60 * 36.99 / 40 + 1.49 = 56.98 gives position 57.
// The phase of -45 degrees on -180..180 gives 22.5 + 1.49 = 23.99, position 24.
TEST(PlotPages, RcLowPassOnTheScreen) {
  OutputRun r(Unit::Screen, "-40,0\n\n\n");
  rc_low_pass(*r.s);
  r.s->circuit.circuit_name = "RCLP";
  PlotSetup plot = plot_quantities(*r.s);
  ask_plot_limits(*r.s, r.sc.con, plot);
  // The dialogue went to the same screen, so its lines are counted here and removed before the
  // plot is compared.
  const std::size_t dialogue_lines = r.screen_lines().size();
  OutputJob job = start_job(r.s->output, r.sc.con, 3);
  write_plot_pages(*r.s, r.sc.con, r.sys, job, plot);
  std::vector<std::string> lines = r.screen_lines();
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(dialogue_lines));
  const std::string gap(14, ' ');
  EXPECT_EQ(
      lines,
      (std::vector<std::string>{
          " Circuit filename: RCLP,  <No Time/Date>",
          " Remarks: " + std::string(48, ' '),
          " Node of Solution =  1,  Current Time is  9:05 on  3 Mar 1994",
          " No Branches Open",
          "",
          " " + std::string(11, ' ') + " -40.00  dB " + gap + " Magnitude [*] " +
              std::string(11, ' ') + "    0.0  dB ",
          " " + std::string(11, ' ') + " -180.0  deg" + gap + "Phase Angle [:]" +
              std::string(11, ' ') + "  180.0  deg",
          " " + std::string(11, ' ') + "  12.13 us  " + gap + "Group Delay [^]" +
              std::string(11, ' ') + "  121.3 us  ",
          " " + gap + RULER,
          // 100 Hz: -0.04 dB near the top, -5.7 degrees just below the middle.
          " " + std::string("  100.000  Hz ") + with(TEMPLATE, {{31, ':'}, {61, '*'}}),
          // The corner: -3.01 dB and -45 degrees; the largest delay.
          " " + std::string("  1.00000 kHz ") + with(TEMPLATE, {{24, ':'}, {57, '*'}, {61, '^'}}),
          " " + std::string("  10.0000 kHz ") + with(TEMPLATE, {{1, '^'}, {17, ':'}, {31, '*'}}),
          " " + gap + RULER,
      }));
  // From the axis lines on, every line is one margin blank, 14 characters for the frequency and 61
  // positions, 76 in all.
  for (std::size_t k = 5; k < lines.size(); ++k) EXPECT_EQ(lines[k].size(), 76u) << lines[k];
}

// The magnitudes run from 101 to 160, which puts the first row at position 1 and the last at 61.
// The phase is 0 throughout, so its limits are equal and it stays at 31. Sixty rows are enough to
// need a second page.
TEST(PlotPages, PrintedImpedancePlotWithItsDialogueOnTheScreen) {
  OutputRun r(Unit::Printer, "\n\n\n");
  SessionRecord& s = *r.s;
  s.output.quantityCode = Quantity::Impedance;
  s.sweep.sweepCount = 60;
  for (int i = 1; i <= 60; ++i) {
    s.sweep.frequencyList[i] = 10.0f * static_cast<float>(i);
    s.display.impedance.magnitude.value[i] = 100.0f + static_cast<float>(i);
    s.display.impedance.phase.value[i] = 0.0f;
  }
  // The job is started before the questions, as a printed request does it, so the banner is the
  // first record on the screen.
  OutputJob job = start_job(s.output, r.sc.con, 60);
  choose_plot_form(s, r.sc.con);
  PlotSetup plot = plot_quantities(s);
  ask_plot_limits(s, r.sc.con, plot);
  write_plot_pages(s, r.sc.con, r.sys, job, plot);
  EXPECT_EQ(r.screen_records(),
            (Records{
                lit(R"(             \e[44m\e[5m PRINTING \e[0m\e[37m\e[1m)"),
                "  Polar form rather than Rectangular? [Y/n] ",
                dialogue_line("   Z Magnitude", "  101.0  ", "  160.0  ", "Ohm"),
                LIMITS_PROMPT,
                dialogue_line(" Z Phase Angle", "    0.0  ", "    0.0  ", "deg"),
                LIMITS_PROMPT,
                "+" + std::string(30, ' '),
            }));
  const auto lines = r.printed_lines();
  // Page 1: 3 top margin, 5 header, an empty line, 2 axis lines, the ruler, 48 rows, the closing
  // ruler, an empty line, the footer, 3 bottom margin.
  ASSERT_EQ(lines.size(), 66u + 70u);
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "     " + std::string(11, ' ') + "  101.0  Ohm" + std::string(14, ' ') +
                          " Magnitude [*] " + std::string(11, ' ') + "  160.0  Ohm");
  EXPECT_EQ(lines[11], "     " + std::string(14, ' ') + RULER);
  EXPECT_EQ(lines[12],
            "     " + std::string("  10.0000  Hz ") + with(TEMPLATE, {{1, '*'}, {31, ':'}}));
  EXPECT_EQ(lines[60], "     " + std::string(14, ' ') + RULER);
  EXPECT_EQ(lines[62], std::string(58, ' ') + "Page  1 of  2");
  // Page 2 repeats the header and the axis lines; its last row is the upper limit.
  EXPECT_EQ(lines[66 + 4].substr(0, 23), "     Circuit filename: ");
  EXPECT_EQ(lines[66 + 10], lines[9]);
  EXPECT_EQ(lines[66 + 13 + 11],
            "     " + std::string("  600.000  Hz ") + with(TEMPLATE, {{31, ':'}, {61, '*'}}));
  EXPECT_EQ(lines[66 + 13 + 12], "     " + std::string(14, ' ') + RULER);  // then the fill lines
  EXPECT_EQ(lines[66 + 13 + 53], std::string(58, ' ') + "Page  2 of  2");
}

}  // namespace

namespace {

// The whole request: the banner comes first, then the form question and the limits dialogue,
// all on the screen; the plot itself on the printer.
TEST(PlotSolution, PrintedRequestAsksOnTheScreen) {
  // The first answer chooses the rectangular form, and the two empty ones keep the limits of the
  // real and the imaginary part.
  OutputRun r(Unit::Printer, "n\n\n\n");
  SessionRecord& s = *r.s;
  s.output.quantityCode = Quantity::Impedance;
  s.sweep.sweepCount = 1;
  s.sweep.frequencyList[1] = 1000.0f;
  plot_solution(s, r.sc.con, r.sys);
  const Records shown = r.screen_records();
  // The banner, the form question, two records for each of the two quantities and the closing '+'
  // record make seven.
  ASSERT_EQ(shown.size(), 7u);
  EXPECT_EQ(shown[0], lit(R"(             \e[44m\e[5m PRINTING \e[0m\e[37m\e[1m)"));
  EXPECT_EQ(shown[1], "  Polar form rather than Rectangular? [Y/n] ");
  EXPECT_EQ(shown[2].substr(0, 17), "0     Z Real-part");
  EXPECT_EQ(shown[4].substr(0, 17), "0     Z Imaginary");
  EXPECT_EQ(shown[6], "+" + std::string(30, ' '));
  const auto lines = r.printed_lines();
  ASSERT_EQ(lines.size(), 66u);
  // The offset adds the left margin, 11 blanks, a 9-character limit, its 3-character unit and the
  // gap of 14; the title takes the next 15 characters.
  EXPECT_EQ(lines[9].substr(5 + 11 + 9 + 3 + 14, 15), "Z Real Part [*]");
  EXPECT_EQ(lines[10].substr(5 + 11 + 9 + 3 + 14, 15), "Z Imag Part [:]");
}

}  // namespace
