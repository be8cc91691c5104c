// Character plots.
#include "output/character_plot.h"

#include <cmath>
#include <string>

#include "analysis/solution_quantities.h"
#include "output/circuit_pages.h"
#include "common/console.h"
#include "common/number_entry.h"
#include "common/platform.h"
#include "common/value_display.h"
#include "output/output_job.h"
#include "output/output_texts.h"
#include "output/output_records.h"

namespace {

// Plots a solved sweep as text, one line per frequency, with a symbol for each quantity placed in
// a 61-column row. The display arrays are computed first, because the plot setup keeps pointers
// into them and finds its default limits there. The user may then replace those limits, and only
// after that are pages written, every row being scaled by the settled setup. The chosen form and
// typed response phase limits go into the shared output settings, so the phase limits carry over
// to the next plot.
constexpr std::string_view SYMBOLS = "<>*:^";

// Labels of the limits dialogue and titles of the axis lines.
constexpr std::string_view LEVEL_LABEL = "       Voltage";
constexpr std::string_view PHASE_LABEL = "   Phase Angle";
constexpr std::string_view MAGNITUDE_LABEL = "   Z Magnitude";
constexpr std::string_view Z_PHASE_LABEL = " Z Phase Angle";
constexpr std::string_view REAL_LABEL = "   Z Real-part";
constexpr std::string_view IMAGINARY_LABEL = "   Z Imaginary";
constexpr std::string_view DELAY_LABEL = "   Group Delay";
// Each title is padded to 15 characters so that the upper limit after it starts at the same place
// on every axis line. The bracketed symbol must agree with the one SYMBOLS gives that quantity's
// number.
constexpr std::string_view MAGNITUDE_TITLE = " Magnitude [*] ";
constexpr std::string_view PHASE_TITLE = "Phase Angle [:]";
constexpr std::string_view DELAY_TITLE = "Group Delay [^]";
constexpr std::string_view REAL_TITLE = "Z Real Part [*]";
constexpr std::string_view IMAGINARY_TITLE = "Z Imag Part [:]";

std::string narrow(const OutputRecords& s, float v) {
  return format_value(v, Width::Narrow, s.config.suffixes);
}

// Widens the limits to take in every value of the quantity.
void take_extremes(const OutputRecords& s, PlotQuantity& q) {
  for (int i = q.firstRow; i <= s.sweep.sweepCount; ++i) {
    // An absent value must not stretch the scale; plot_row leaves the same values undrawn.
    if (!q.column->present(i)) continue;
    const float v = q.column->value[i];
    if (v < q.lower) q.lower = v;
    if (v > q.upper) q.upper = v;
  }
}

// Quantity 1 draws SYMBOLS[2], '*', quantity 2 ':' and quantity 3 '^'. Only quantity 1 marks a
// value beyond the limits, with an arrow at the edge; the others leave the row as it was. The
// range test comes before the cast, so the column index always lies in 1 to 61.
void place_symbol(FixedText<61>& row, int quantity, const PlotQuantity& q, float v) {
  const double position = plot_position(v, q.lower, q.upper);
  if (position >= 1.0 && position <= 61.0) {
    row.col(static_cast<std::size_t>(position)) = SYMBOLS[quantity + 1];
  } else if (quantity == 1 && position > 61.0) {
    row.col(61) = '>';
  } else if (quantity == 1 && position < 1.0) {
    row.col(1) = '<';
  }
}

}  // namespace

double plot_position(float v, float lower, float upper) {
  const double span = static_cast<double>(upper) - static_cast<double>(lower);
  if (span == 0.0) return 31.0;
  // std::round takes halves away from zero.
  return std::round((static_cast<double>(v) - lower) / span * 60.0 + 1.49);
}

void choose_plot_form(const OutputRecords& s, Console& con) {
  con.prompt("  Polar form rather than Rectangular? [Y/n] ");
  // Any answer other than 'N' selects the polar form. plot_quantities reads this setting, so the
  // question has to come first.
  s.output.polarForm = con.read_answer_letter() != 'N';
}

PlotSetup plot_quantities(const OutputRecords& s) {
  const ConfigData& cf = s.config;
  const DisplayArrays& d = s.display;
  const float range = cf.plotRangeDefault;
  auto quantity = [](const DisplayColumn& column, std::string_view unit, std::string_view label,
                     std::string_view title, float lower, float upper) {
    PlotQuantity q;
    // Only the address is kept, so the display arrays must outlive the setup and already hold this
    // solution.
    q.column = &column;
    q.unit = unit;
    q.label = label;
    q.title = title;
    q.lower = lower;
    q.upper = upper;
    return q;
  };
  PlotSetup p;
  p.kind = s.output.quantityCode == Quantity::Impedance ? Quantity::Impedance
                                                        : Quantity::FrequencyResponse;
  if (p.kind == Quantity::FrequencyResponse) {
    p.count = 3;
    // The limits start upside down, so that values pull them into place: levels of -3 and 5 turn
    // 180 and -180 into -3 and 5. With no value present they stay reversed.
    p.quantity[1] = quantity(d.response.level, cf.level_unit_label(), LEVEL_LABEL, MAGNITUDE_TITLE,
                             180.0f, -180.0f);
    p.quantity[2] = quantity(d.response.phase, cf.phase_unit_label(), PHASE_LABEL, PHASE_TITLE,
                             s.output.phasePlotLower, s.output.phasePlotUpper);
    p.quantity[3] =
        quantity(d.response.delay, cf.delay_unit_label(), DELAY_LABEL, DELAY_TITLE, range, -range);
    // Row 1 of the delay is left out both of the extremes here and of the drawing in plot_row.
    p.quantity[3].firstRow = 2;
    // The phase keeps its limits from plot to plot instead of following the data.
    take_extremes(s, p.quantity[1]);
    take_extremes(s, p.quantity[3]);
  } else {
    p.count = 2;
    const std::string_view ohm = cf.impedance_unit_label();
    if (s.output.polarForm) {
      p.quantity[1] =
          quantity(d.impedance.magnitude, ohm, MAGNITUDE_LABEL, MAGNITUDE_TITLE, range, -range);
      p.quantity[2] = quantity(d.impedance.phase, cf.phase_unit_label(), Z_PHASE_LABEL, PHASE_TITLE,
                               range, -range);
    } else {
      p.quantity[1] = quantity(d.impedance.real, ohm, REAL_LABEL, REAL_TITLE, range, -range);
      p.quantity[2] =
          quantity(d.impedance.imaginary, ohm, IMAGINARY_LABEL, IMAGINARY_TITLE, range, -range);
    }
    take_extremes(s, p.quantity[1]);
    // Unlike the response phase, the impedance phase takes its limits from the data on each plot.
    take_extremes(s, p.quantity[2]);
  }
  return p;
}

void ask_plot_limits(const OutputRecords& s, Console& con, PlotSetup& plot) {
  for (int k = 1; k <= plot.count; ++k) {
    PlotQuantity& q = plot.quantity[k];
    const std::string unit(q.unit);
    // A new line with an empty line before it.
    con.say("0  " + std::string(q.label) + " extremes are" + narrow(s, q.lower) + unit + " and" +
            narrow(s, q.upper) + unit + " ");
    // Letters that are no multiplier or unit (1meg, -10NF) are refused and the limits asked again.
    ThreeNumbers typed;
    do {
      con.prompt(" Desired Plot Limits [Min,Max] : ");
      typed = read_three_numbers(con.read_line<48>(), s.config.suffixes);
    } while (!number_accepted(con, typed.letters, typed.note));
    // Two zeros keep the limits just shown, so a range of 0 to 0 cannot be typed. Other pairs are
    // taken without an order check; a first number above the second mirrors the axis, since
    // plot_position then divides by a negative span.
    if (typed.first == 0.0f && typed.second == 0.0f) continue;
    q.lower = typed.first;
    q.upper = typed.second;
    if (plot.kind == Quantity::FrequencyResponse && k == 2) {
      // Saved in the output settings, where plot_quantities picks them up as the starting limits
      // of the next response plot.
      s.output.phasePlotLower = q.lower;
      s.output.phasePlotUpper = q.upper;
    }
  }
}

FixedText<61> plot_row(const OutputRecords& s, const PlotSetup& plot, int i) {
  // Works on a copy of the template, whose characters remain wherever no symbol lands.
  FixedText<61> row = s.config.plotRowTemplate;
  // The last quantity first, so that '*' wins over ':' and ':' over '^'.
  for (int k = plot.count; k >= 1; --k) {
    const PlotQuantity& q = plot.quantity[k];
    // A value that is not there (no level of a zero voltage, an overflow) is not drawn.
    if (i >= q.firstRow && q.column->present(i)) place_symbol(row, k, q, q.column->value[i]);
  }
  return row;
}

void write_plot_pages(const OutputRecords& s, Console& con, Platform& sys, OutputJob& job,
                      const PlotSetup& plot) {
  const Unit u = s.output.currentOutput;
  const std::string ruler = std::string(14, ' ') + s.config.plotRuler.str();
  const std::string hertz(s.config.frequency_unit_label());
  auto heading = [&] {
    write_summary_header(s, con, sys);
    if (plot.kind == Quantity::Impedance) con.write(u, " ");
    for (int k = 1; k <= plot.count; ++k) {
      const PlotQuantity& q = plot.quantity[k];
      const std::string unit(q.unit);
      startLine(s.output, con);
      con.write(u, std::string(11, ' ') + narrow(s, q.lower) + unit + std::string(14, ' ') +
                       std::string(q.title) + std::string(11, ' ') + narrow(s, q.upper) + unit);
    }
    startLine(s.output, con);
    con.write(u, ruler);
  };
  write_pages(job, s, con, sys, PageClose::Plot, heading, [&](std::string& line, int i) {
    // A row number past the last frequency has no values to index, so that line carries the
    // overflow notice instead.
    if (i > s.sweep.sweepCount) {
      line += output_texts::PLOTTED_RESULTS_OVERFLOW;
      return;
    }
    append_value(line, s.sweep.frequencyList[i], Width::Wide, s.config.suffixes);
    line += hertz;
    line += plot_row(s, plot, i).str();
  });
}

void plot_solution(const OutputRecords& s, Console& con, Platform& sys) {
  compute_display_arrays(s.solution, s.sweep, s.config, s.output.quantityCode, s.display);
  OutputJob job = start_job(s.output, con, printed_rows(s, s.sweep.sweepCount));
  if (s.output.quantityCode == Quantity::Impedance) choose_plot_form(s, con);
  PlotSetup plot = plot_quantities(s);
  ask_plot_limits(s, con, plot);
  // All questions are answered before this point, so the page writer only reads the setup and can
  // be called again with the same scale.
  write_job(job, s, con, s.sweep.sweepCount, [&](OutputJob& j) { write_plot_pages(s, con, sys, j, plot); });
  if (s.display.overflow) {
    con.say(std::string(output_texts::NOTE_COLOUR) + std::string(output_texts::PLOTTED_RESULTS_OVERFLOW));
  }
}
