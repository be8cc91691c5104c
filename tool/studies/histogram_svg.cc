// Drawing the histograms of the measures.
#include "tool/studies/histogram_svg.h"

#include <algorithm>
#include <cmath>

#include "tool/number_text.h"
#include "tool/plot_axis.h"
#include "tool/studies/study_csv.h"
#include "tool/svg_text.h"

namespace {

// Draws one SVG image with a histogram panel for each measure, stacked from top to bottom.
// histogram_svg writes the page, its styles and background, then has a HistogramWriter append each
// panel to the same growing string, so the order of calls is the order of painting. Each panel
// takes its bars from histogram_bars, fits its axes to them and to the values to be marked, and
// draws grid, bars and marker lines through those axes.
constexpr double WIDTH = 820.0;
constexpr double LEFT = 90.0;
constexpr double RIGHT = 40.0;
constexpr double PANEL_HEIGHT = 200.0;
constexpr double PANEL_GAP = 80.0;
constexpr double TOP = 50.0;
// Where bins have to be merged, 21 to 40 bars result: the width doubles until the count fits, and
// 41 groups become at least 21.
constexpr int MOST_BARS = 40;

// Labels with an SI prefix for hertz and seconds; bare figures otherwise (dB, degrees, none).
std::string label_unit(const std::string& unit) { return unit == "Hz" || unit == "s" ? unit : ""; }

// The count shows how many of the runs gave a value. The yield is a fraction, 0.95 printed as 95
// %, and is left out when it is not finite.
std::string panel_title(const StudyMeasure& row, const MeasureStatistics& s, std::int64_t runs) {
  const std::string unit = row.unit.empty() ? "" : " " + row.unit;
  std::string title = row.measure + " of " + row.probe + ": mean " + csv_number(s.mean) + unit +
                      ", std " + csv_number(s.std_deviation()) + unit + ", " +
                      std::to_string(s.spread.count()) + " of " + std::to_string(runs) + " runs";
  const double yield = s.yield(runs);
  if (std::isfinite(yield)) title += ", yield " + figure_text(100.0 * yield) + " %";
  return title;
}

// Appends to text only; the caller puts the svg element's opening before the first panel and its
// end after the last.
class HistogramWriter {
 public:
  std::string text;

  // top is the upper edge of the frame: the title stands 12 above it and the axis labels 19 below
  // the bottom edge, both within PANEL_GAP. corners points to two values, low then high, or is
  // null when there are none to mark.
  void panel(const StudyMeasure& row, const MeasureStatistics& s, std::int64_t runs,
             const double* corners, double top) {
    const double bottom = top + PANEL_HEIGHT;
    text += "<text class=\"title\" x=\"" + coordinate(LEFT) + "\" y=\"" + coordinate(top - 12.0) +
            "\">" + xml_text(panel_title(row, s, runs)) + "</text>\n";
    const std::vector<HistogramBar> bars = histogram_bars(s.spread, MOST_BARS);
    // The axis spans the bars and every marked value, so that a limit or corner outside the
    // runs still shows.
    double low = std::isfinite(s.nominal) ? s.nominal : 0.0;
    // Without a finite nominal value the range starts from 0, so 0 is then on the axis too.
    double high = low;
    // One infinite or NaN value would spoil the scale for everything else, so it leaves the range
    // alone; marker skips the same values.
    const auto include = [&](double v) {
      if (!std::isfinite(v)) return;
      low = std::min(low, v);
      high = std::max(high, v);
    };
    if (!bars.empty()) {
      include(bars.front().low);
      include(bars.back().high);
    }
    if (s.limited) {
      include(s.low);
      include(s.high);
    }
    if (corners) {
      include(corners[0]);
      include(corners[1]);
    }
    const PlotAxis x = value_axis(low, high, LEFT, WIDTH - RIGHT, row.unit == "deg");
    // Starts at 1 so that the count axis keeps a height when there are no bars.
    std::int64_t most = 1;
    for (const HistogramBar& b : bars) most = std::max(most, b.count);
    // SVG's y grows downwards, so 0 is placed at bottom and the highest count towards top.
    const PlotAxis y = value_axis(0.0, static_cast<double>(most), bottom, top, false);
    text += "<g class=\"histogram\" data-measure=\"" + xml_text(row.measure) + "\" data-probe=\"" +
            xml_text(row.probe) + "\" data-x-low=\"" + shortest_text(x.low) + "\" data-x-high=\"" +
            shortest_text(x.high) + "\" data-x-from=\"" + shortest_text(x.from) +
            "\" data-x-to=\"" + shortest_text(x.to) + "\">\n";
    for (const GridLine& g : grid_lines(x, label_unit(row.unit))) {
      const std::string xc = coordinate(x.place(g.value));
      text += "<line class=\"grid\" x1=\"" + xc + "\" y1=\"" + coordinate(top) + "\" x2=\"" + xc +
              "\" y2=\"" + coordinate(bottom) + "\"/>\n";
      text += "<text class=\"xlabel\" x=\"" + xc + "\" y=\"" + coordinate(bottom + 19.0) +
              "\" text-anchor=\"middle\">" + xml_text(g.label) + "</text>\n";
    }
    // The label's y is its baseline; 4 below the grid line centres the 12 px figures on it.
    for (const GridLine& g : grid_lines(y, "")) {
      const std::string yc = coordinate(y.place(g.value));
      text += "<text class=\"ylabel\" x=\"" + coordinate(LEFT - 6.0) + "\" y=\"" +
              coordinate(y.place(g.value) + 4.0) + "\" text-anchor=\"end\">" + xml_text(g.label) +
              "</text>\n";
      text += "<line class=\"grid\" x1=\"" + coordinate(LEFT) + "\" y1=\"" + yc + "\" x2=\"" +
              coordinate(WIDTH - RIGHT) + "\" y2=\"" + yc + "\"/>\n";
    }
    text += "<rect class=\"frame\" x=\"" + coordinate(LEFT) + "\" y=\"" + coordinate(top) +
            "\" width=\"" + coordinate(WIDTH - RIGHT - LEFT) + "\" height=\"" +
            coordinate(PANEL_HEIGHT) + "\"/>\n";
    if (bars.empty()) {
      text += "<text class=\"note\" x=\"" + coordinate((LEFT + WIDTH - RIGHT) / 2) + "\" y=\"" +
              coordinate(top + PANEL_HEIGHT / 2) +
              "\" text-anchor=\"middle\">no value in any run</text>\n";
    }
    for (const HistogramBar& b : bars) {
      const double x1 = x.place(b.low), x2 = x.place(b.high),
                   yc = y.place(static_cast<double>(b.count));
      text += "<rect class=\"bar\" data-count=\"" + std::to_string(b.count) + "\" data-low=\"" +
              shortest_text(b.low) + "\" data-high=\"" + shortest_text(b.high) + "\" x=\"" +
              coordinate(x1) + "\" y=\"" + coordinate(yc) + "\" width=\"" + coordinate(x2 - x1) +
              "\" height=\"" + coordinate(bottom - yc) + "\"/>\n";
    }
    // kind is the line's class and needs a rule of that name in histogram_svg's style element, as
    // a line without a stroke is not visible.
    const auto marker = [&](const char* kind, double v) {
      if (!std::isfinite(v)) return;
      const std::string xc = coordinate(x.place(v));
      text += "<line class=\"" + std::string(kind) + "\" data-value=\"" + shortest_text(v) +
              "\" x1=\"" + xc + "\" y1=\"" + coordinate(top) + "\" x2=\"" + xc + "\" y2=\"" +
              coordinate(bottom) + "\"/>\n";
    };
    marker("nominal", s.nominal);
    // With no value in any run there is no mean to mark.
    if (s.spread.count() > 0) marker("mean", s.mean);
    if (s.limited) {
      marker("limit", s.low);
      marker("limit", s.high);
    }
    if (corners) {
      marker("corner", corners[0]);
      marker("corner", corners[1]);
    }
    text += "</g>\n";
  }
};

}  // namespace

// Merges neighbouring bins in powers of two until at most most bars remain. The bars run without a
// gap from the first filled bin to the last, empty ones between them having count 0; no filled bin
// gives no bars. most must be at least 2, since bins on both sides of zero end as groups -1 and 0,
// which no shift joins.
std::vector<HistogramBar> histogram_bars(const SpreadHistogram& h, int most) {
  const auto& bins = h.bins();
  int first = SpreadHistogram::BINS, last = -1;
  for (int i = 0; i < SpreadHistogram::BINS; ++i) {
    if (bins[i] == 0) continue;
    first = std::min(first, i);
    last = i;
  }
  std::vector<HistogramBar> bars;
  if (last < 0) return bars;
  int shift = 0;
  // Shifting the absolute bin number, not i, keeps bar edges on multiples of the bar width. Bins 5
  // to 104 with most 40: shift 1 gives groups 2 to 52, 51 of them; shift 2 gives 1 to 26, which
  // fits. Negative numbers round down, -3 >> 1 being -2, so the groups beside zero are as wide as
  // the others.
  const auto group = [&](int i) { return (h.first_bin() + i) >> shift; };
  while (group(last) - group(first) + 1 > most) ++shift;
  for (int i = first; i <= last; ++i) {
    const std::int64_t g = group(i);
    // Comparing doubles for equality works here because the same g and exponent give the same
    // edge.
    if (bars.empty() ||
        bars.back().low != std::ldexp(static_cast<double>(g), h.bin_exponent() + shift)) {
      bars.push_back({std::ldexp(static_cast<double>(g), h.bin_exponent() + shift),
                      std::ldexp(static_cast<double>(g + 1), h.bin_exponent() + shift), 0});
    }
    bars.back().count += bins[i];
  }
  return bars;
}

// worst_case may be null. Otherwise its two arrays, like the statistics, are indexed as
// shape.measures is and need an entry for each row.
std::string histogram_svg(const StudyShape& shape, const StudyStatistics& statistics,
                          const WorstCase* worst_case) {
  const std::size_t rows = shape.measures.size();
  // Three measures give 50 + 3 * 280 = 890, with frames starting at 50, 330 and 610; the gap after
  // the last one holds its axis labels.
  const double height = TOP + static_cast<double>(rows) * (PANEL_HEIGHT + PANEL_GAP);
  HistogramWriter w;
  w.text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + coordinate(WIDTH) +
           "\" height=\"" + coordinate(height) + "\" viewBox=\"0 0 " + coordinate(WIDTH) + " " +
           coordinate(height) + "\">\n";
  w.text +=
      "<style>text{font-family:sans-serif;font-size:12px} .title{font-weight:bold} "
      ".grid{stroke:#ddd} .frame{fill:none;stroke:#333} .bar{fill:#1f4fd8;fill-opacity:0.6;stroke:#1f4fd8} "
      ".nominal{stroke:#000;stroke-width:2} .mean{stroke:#2ca02c;stroke-width:2;stroke-dasharray:6 4} "
      ".limit{stroke:#d62728;stroke-width:2} .corner{stroke:#ff7f0e;stroke-width:2;stroke-dasharray:2 3} "
      ".note{fill:#666}</style>\n";
  w.text += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  for (std::size_t m = 0; m < rows; ++m) {
    double corners[2] = {0.0, 0.0};
    if (worst_case) {
      corners[0] = worst_case->measure_low[m];
      corners[1] = worst_case->measure_high[m];
    }
    // A null pointer, not the zeros in corners, tells panel that there is no worst case; zeros
    // would be drawn as corners at 0.
    w.panel(shape.measures[m], statistics.measures()[m], statistics.runs(),
            worst_case ? corners : nullptr,
            TOP + static_cast<double>(m) * (PANEL_HEIGHT + PANEL_GAP));
  }
  w.text += "</svg>\n";
  return w.text;
}
