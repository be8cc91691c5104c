// Axis mapping and grid lines.
#include "tool/plot_axis.h"

#include <algorithm>
#include <cmath>

#include "tool/number_text.h"

namespace {

constexpr int MOST_STEPS = 8;
// A value within this share of a step beyond a grid line is taken to lie on it: the -40.0004
// dB of a low-pass two decades up ends its axis at -40, not at -50. The curve then passes the
// frame by a thousandth of a step, less than a hundredth of a pixel.
constexpr double SLACK = 1e-3;
// The widest logarithmic axis, as a ratio, whose ends may fall at 2 or 5 times a decade and
// whose 2 and 5 lines are labelled; a little over three decades for rounding.
constexpr double FINE_SPAN = 1000.0 * (1.0 + 1e-9);

// The grid step of a linear axis: 1, 2 or 5 times a power of ten, or for a range of degrees
// wider than 30 one of 15, 30, 45, 90, 180 or a multiple of 360 (the 90 degrees of a
// first-order pole on a line, not within a span to -100), giving at most MOST_STEPS steps
// over span.
double grid_step(double span, bool degrees) {
  if (degrees && span > 30.0) {
    for (const double step : {15.0, 30.0, 45.0, 90.0, 180.0}) {
      if (span / step <= MOST_STEPS + SLACK) return step;
    }
    double step = 360.0;
    while (span / step > MOST_STEPS + SLACK) step *= 2.0;
    return step;
  }
  const double unit = std::pow(10.0, std::floor(std::log10(span / MOST_STEPS)));
  for (const double m : {1.0, 2.0, 5.0, 10.0}) {
    if (span / (m * unit) <= MOST_STEPS + SLACK) return m * unit;
  }
  return 10.0 * unit;
}

// A linear axis rounded out to whole steps.
PlotAxis rounded_axis(double low, double high, double from, double to, bool degrees) {
  if (!(high > low)) {
    const double pad = low == 0.0 ? 1.0 : std::fabs(low) * 0.1;
    low -= pad;
    high += pad;
  }
  const double step = grid_step(high - low, degrees);
  PlotAxis a;
  a.step = step;
  // Adding 0 turns a rounded -0 into 0.
  a.low = std::floor(low / step + SLACK) * step + 0.0;
  a.high = std::ceil(high / step - SLACK) * step + 0.0;
  a.from = from;
  a.to = to;
  return a;
}

}  // namespace

double PlotAxis::place(double value) const {
  const double t = logarithmic ? std::log10(value / low) / std::log10(high / low) : (value - low) / (high - low);
  return from + t * (to - from);
}

double PlotAxis::value_at(double coordinate) const {
  const double t = (coordinate - from) / (to - from);
  return logarithmic ? low * std::pow(high / low, t) : low + t * (high - low);
}

PlotAxis frequency_axis(bool logarithmic, double low, double high, double from, double to) {
  if (logarithmic) {
    // Over at most three decades, out to the 1, 2 or 5 times a power of ten at or beyond each
    // end, so that a sweep of a fraction of a decade fills the panel instead of a sliver of
    // two whole decades; over more, out to whole decades.
    const auto round_down = [](double v) {
      const double decade = std::pow(10.0, std::floor(std::log10(v) + 1e-9));
      for (const double m : {5.0, 2.0}) {
        if (v >= decade * m * (1.0 - 1e-9)) return decade * m;
      }
      return decade;
    };
    const auto round_up = [](double v) {
      const double decade = std::pow(10.0, std::ceil(std::log10(v) - 1e-9));
      for (const double m : {0.2, 0.5}) {
        if (v <= decade * m * (1.0 + 1e-9)) return decade * m;
      }
      return decade;
    };
    PlotAxis a;
    a.logarithmic = true;
    a.low = round_down(low);
    a.high = round_up(high);
    if (!(a.high > a.low)) a.high = round_up(a.low * 1.5);
    if (a.high / a.low > FINE_SPAN) {
      a.low = std::pow(10.0, std::floor(std::log10(low) + 1e-9));
      a.high = std::pow(10.0, std::ceil(std::log10(high) - 1e-9));
    }
    a.from = from;
    a.to = to;
    return a;
  }
  return rounded_axis(low, high, from, to, false);
}

PlotAxis value_axis(double low, double high, double from, double to, bool degrees) {
  return rounded_axis(low, high, from, to, degrees);
}

std::vector<GridLine> grid_lines(const PlotAxis& axis, const std::string& unit) {
  const auto label = [&](double v) { return unit.empty() ? figure_text(v) : si_text(v, unit); };
  std::vector<GridLine> lines;
  if (axis.logarithmic) {
    // Over a few decades the 2 and 5 of each decade are labelled too.
    const bool fine = axis.high / axis.low <= FINE_SPAN;
    const double first = std::pow(10.0, std::floor(std::log10(axis.low) + 1e-9));
    for (double decade = first; decade <= axis.high * (1.0 + 1e-9); decade *= 10.0) {
      for (int m = 1; m <= 9; ++m) {
        const double v = decade * m;
        if (v < axis.low * (1.0 - 1e-9) || v > axis.high * (1.0 + 1e-9)) continue;
        const bool labelled = m == 1 || (fine && (m == 2 || m == 5));
        lines.push_back({v, m == 1, labelled ? label(v) : ""});
      }
    }
    return lines;
  }
  const int steps = static_cast<int>(std::lround((axis.high - axis.low) / axis.step));
  for (int k = 0; k <= steps; ++k) {
    // Counted from the low end, so that no sum of steps drifts off the round figures.
    double v = axis.low + k * axis.step;
    if (std::fabs(v) < axis.step * 1e-9) v = 0.0;
    lines.push_back({v, true, label(v)});
  }
  return lines;
}
