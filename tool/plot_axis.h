// The axes of the Bode plot: the mapping from values to picture coordinates, both ways, and
// the grid lines with their labels.
#ifndef CIRQ_TOOL_PLOT_AXIS_H
#define CIRQ_TOOL_PLOT_AXIS_H

#include <string>
#include <vector>

struct PlotAxis {
  bool logarithmic = false;
  double low = 0.0;   // the value at from (> 0 on a logarithmic axis)
  double high = 1.0;  // the value at to
  double from = 0.0;  // picture coordinates
  double to = 1.0;
  double step = 0.0;  // the grid step of a linear axis

  // Where a value lies; the inverse of value_at.
  double place(double value) const;
  double value_at(double coordinate) const;
};

struct GridLine {
  double value = 0.0;
  bool major = true;   // drawn darker
  std::string label;   // empty for an unlabelled line
};

// A logarithmic axis from the 1, 2 or 5 times a power of ten at or below low to the one at or
// above high where that spans at most three decades, else from decade to decade; a linear one
// rounded out to a multiple of its grid step. The data range must be finite; a range of no
// width is widened around its value.
PlotAxis frequency_axis(bool logarithmic, double low, double high, double from, double to);
// A linear axis for dB, seconds or degrees (degrees keep to steps of 15, 30, 45, 90, 180,
// 360... once the range spans more than 30).
PlotAxis value_axis(double low, double high, double from, double to, bool degrees);

// Log: a major, labelled line at every decade and minor ones at 2 to 9 times it, over at most
// three decades with the 2 and 5 times labelled too. Linear: a
// major, labelled line at every step. Labels carry SI prefixes before the unit ("1 kHz"), or are bare
// figures when the unit is empty.
std::vector<GridLine> grid_lines(const PlotAxis& axis, const std::string& unit);

#endif  // CIRQ_TOOL_PLOT_AXIS_H
