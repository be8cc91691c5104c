// Character plots of the frequency response and the impedance: one line per frequency with up
// to three quantities marked across a 61-position field.
#ifndef CIRQ_OUTPUT_CHARACTER_PLOT_H
#define CIRQ_OUTPUT_CHARACTER_PLOT_H

#include <array>
#include <string>
#include <string_view>

#include "analysis/solution_quantities.h"
#include "common/fixed_text.h"
#include "common/output_settings.h"

class Console;
class Platform;
struct OutputJob;
struct OutputRecords;

// One plotted quantity: its display column, limits, unit label, dialogue label and axis title.
struct PlotQuantity {
  const DisplayColumn* column = nullptr;  // indexed 1..sweepCount
  int firstRow = 1;                       // the group delay exists from the second frequency on
  float lower = 0.0f;
  float upper = 0.0f;
  std::string_view unit;
  std::string_view label;  // 14 characters, for the limits dialogue
  std::string_view title;  // 15 characters, for the axis line
};

// Quantities 1..count (slot 0 unused), drawn as '*', ':' and '^'.
struct PlotSetup {
  Quantity kind = Quantity::FrequencyResponse;
  int count = 0;
  std::array<PlotQuantity, 4> quantity;
};

// The plot of the quantity asked for (the frequency response or the impedance) on the current
// output: starts the job, computes the display arrays, asks the impedance form and the limits
// on the screen, and writes the pages.
void plot_solution(const OutputRecords& s, Console& con, Platform& sys);

// The impedance plot's form question on the screen; sets polarForm.
void choose_plot_form(const OutputRecords& s, Console& con);
// The quantities of the quantity asked for (and of polarForm) with their automatic limits; the
// phase of the frequency response takes phasePlotLower and phasePlotUpper.
PlotSetup plot_quantities(const OutputRecords& s);
// The limits dialogue on the screen, quantity by quantity; a frequency-response phase answer is
// kept in phasePlotLower and phasePlotUpper for later plots.
void ask_plot_limits(const OutputRecords& s, Console& con, PlotSetup& plot);
// The pages of a started job: top margin, and on every page the summary header, the axis lines
// and ruler, the rows and the closing ruler.
void write_plot_pages(const OutputRecords& s, Console& con, Platform& sys, OutputJob& job,
                      const PlotSetup& plot);

// The rounded position (31 for equal limits) of v between the limits, in double precision so
// that no position, however far outside 1..61, wraps.
double plot_position(float v, float lower, float upper);
// The 61 plot positions of row i (1..sweepCount).
FixedText<61> plot_row(const OutputRecords& s, const PlotSetup& plot, int i);

#endif  // CIRQ_OUTPUT_CHARACTER_PLOT_H
