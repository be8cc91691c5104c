// cirqtool plot: the curves carry the data, the axes and legend say what they show.
#include "tool/svg_plot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"

namespace {

struct Point {
  double x, y;
  bool starts_stretch;
};

// One panel as the picture states it: its axis mapping and the points of each curve.
struct PanelRead {
  bool log = false;
  double x_low, x_high, x_from, x_to, y_low, y_high, y_from, y_to;
  std::map<int, std::vector<Point>> curves;

  double frequency(double x) const {
    const double t = (x - x_from) / (x_to - x_from);
    return log ? x_low * std::pow(x_high / x_low, t) : x_low + t * (x_high - x_low);
  }
  double value(double y) const { return y_low + (y - y_from) / (y_to - y_from) * (y_high - y_low); }
  // What a hundredth of a coordinate, the picture's resolution, is worth around x and y.
  double frequency_resolution(double x) const { return std::fabs(frequency(x + 0.006) - frequency(x)); }
  double value_resolution() const { return std::fabs((y_high - y_low) / (y_to - y_from)) * 0.006; }
};

std::map<std::string, PanelRead> read_panels(const std::string& svg) {
  std::map<std::string, PanelRead> panels;
  std::size_t at = 0;
  while ((at = svg.find("<g class=\"panel\"", at)) != std::string::npos) {
    const std::size_t end = svg.find("</g>", at);
    const auto number = [&](const char* name) { return std::stod(tag_attribute(svg, at, name)); };
    PanelRead p;
    p.log = tag_attribute(svg, at, "data-x-scale") == "log";
    p.x_low = number("data-x-low");
    p.x_high = number("data-x-high");
    p.x_from = number("data-x-from");
    p.x_to = number("data-x-to");
    p.y_low = number("data-y-low");
    p.y_high = number("data-y-high");
    p.y_from = number("data-y-from");
    p.y_to = number("data-y-to");
    // Each curve's "M x,y L x,y ..." commands.
    for (std::size_t c = svg.find("<path class=\"curve\"", at); c < end; c = svg.find("<path class=\"curve\"", c + 1)) {
      std::vector<Point>& points = p.curves[std::stoi(tag_attribute(svg, c, "data-series"))];
      std::istringstream d(tag_attribute(svg, c, "d"));
      std::string command, pair;
      while (d >> command >> pair) {
        const std::size_t comma = pair.find(',');
        points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)), command == "M"});
      }
    }
    panels[tag_attribute(svg, at, "id")] = p;
    at = end;
  }
  return panels;
}

void expect_point(const PanelRead& p, const Point& pt, double f, double v, const std::string& what) {
  EXPECT_NEAR(p.frequency(pt.x), f, p.frequency_resolution(pt.x)) << what;
  EXPECT_NEAR(p.value(pt.y), v, p.value_resolution()) << what << " at " << f << " Hz";
}

// Two RC low-passes (corners 1 kHz and 500 Hz) over each other: every point of every curve of
// the three panels inverts to its file's frequency, level, phase and delay.
TEST(SvgPlot, CurvesInvertToTheData) {
  const SolutionImage a = saved_solution(*solved_low_pass(1000.0f));
  const SolutionImage b = saved_solution(*solved_low_pass(2000.0f));
  const std::string svg = svg_plot({{"A", &a}, {"B", &b}}, {false, true});
  const auto panels = read_panels(svg);
  ASSERT_EQ(panels.size(), 3u);
  const SolutionImage* images[] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    const SolutionImage& im = *images[i];
    const auto& level = panels.at("magnitude").curves.at(i);
    const auto& phase = panels.at("phase").curves.at(i);
    const auto& delay = panels.at("delay").curves.at(i);
    ASSERT_EQ(level.size(), 41u);
    ASSERT_EQ(phase.size(), 41u);
    ASSERT_EQ(delay.size(), 40u);
    EXPECT_TRUE(panels.at("magnitude").log);
    for (int k = 1; k <= 41; ++k) {
      const double f = im.frequency[k];
      const std::size_t n = static_cast<std::size_t>(k - 1);
      expect_point(panels.at("magnitude"), level[n], f, 20.0 * std::log10(static_cast<double>(im.magnitude[k])), "dB");
      expect_point(panels.at("phase"), phase[n], f, im.phase[k] * 180.0 / std::numbers::pi, "phase");
      if (k > 1) {
        const double tau = -(static_cast<double>(im.phase[k]) - im.phase[k - 1]) /
                           (2.0 * std::numbers::pi * (f - im.frequency[k - 1]));
        expect_point(panels.at("delay"), delay[n - 1], f, tau, "delay");
      }
    }
  }
  // The two files in distinct colours.
  std::map<std::string, std::string> colours;
  for (std::size_t c = svg.find("<path class=\"curve\""); c != std::string::npos; c = svg.find("<path class=\"curve\"", c + 1)) {
    colours[tag_attribute(svg, c, "data-series")] = tag_attribute(svg, c, "stroke");
  }
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_NE(colours["0"], colours["1"]);
}

// A pure delay of 0.44 ms on a linear sweep: the stored phase wraps at 1.14, 3.41, 5.68 and
// 7.95 kHz; unwrapped it is the straight line -360 f tau, and wrapped it is the stored phase,
// broken at every wrap.
TEST(SvgPlot, PhaseUnwrappedUnlessWrapped) {
  SolutionImage im;
  im.zeroDbReference = 1.0f;
  im.sweepStart = 1000.0;
  im.sweepStop = 10000.0;
  im.sweepStep = 250.0;
  im.sweepCount = 37;
  for (int k = 1; k <= 37; ++k) {
    im.frequency[k] = 1000.0f + 250.0f * static_cast<float>(k - 1);
    im.magnitude[k] = 1.0f;
    im.phase[k] = static_cast<float>(std::remainder(-2.0 * std::numbers::pi * im.frequency[k] * 0.44e-3, 2.0 * std::numbers::pi));
  }
  const auto unwrapped = read_panels(svg_plot({{"DELAY", &im}}, {false, false})).at("phase");
  EXPECT_FALSE(unwrapped.log);
  const auto& line = unwrapped.curves.at(0);
  ASSERT_EQ(line.size(), 37u);
  // The first point keeps its stored phase, -158.4 degrees at 1 kHz.
  for (int k = 1; k <= 37; ++k) {
    const double f = im.frequency[k];
    expect_point(unwrapped, line[static_cast<std::size_t>(k - 1)], f, -360.0 * f * 0.44e-3, "unwrapped");
    EXPECT_EQ(line[static_cast<std::size_t>(k - 1)].starts_stretch, k == 1);
  }
  const auto wrapped = read_panels(svg_plot({{"DELAY", &im}}, {true, false})).at("phase");
  const auto& pieces = wrapped.curves.at(0);
  ASSERT_EQ(pieces.size(), 37u);
  int stretches = 0;
  for (int k = 1; k <= 37; ++k) {
    const Point& pt = pieces[static_cast<std::size_t>(k - 1)];
    expect_point(wrapped, pt, im.frequency[k], im.phase[k] * 180.0 / std::numbers::pi, "wrapped");
    stretches += pt.starts_stretch ? 1 : 0;
  }
  EXPECT_EQ(stretches, 5);
}

// Decade lines with SI labels at their places, the legend, and a zero voltage breaking the
// level curve.
TEST(SvgPlot, AxisLabelsLegendAndGaps) {
  auto s = solved_low_pass(1000.0f);
  s->solution.outputMagnitude[11] = 0.0f;
  const SolutionImage im = saved_solution(*s);
  const std::string svg = svg_plot({{"LOWPASS", &im}}, {});
  const auto panels = read_panels(svg);
  const PanelRead& m = panels.at("magnitude");
  EXPECT_EQ(m.x_low, 10.0);
  EXPECT_EQ(m.x_high, 100000.0);
  const struct {
    double f;
    const char* label;
  } decades[] = {{10, "10 Hz"}, {100, "100 Hz"}, {1000, "1 kHz"}, {10000, "10 kHz"}, {100000, "100 kHz"}};
  for (const auto& d : decades) {
    const std::size_t text = svg.find(std::string(">") + d.label + "</text>");
    ASSERT_NE(text, std::string::npos) << d.label;
    ASSERT_EQ(tag_attribute(svg, text, "class"), "xlabel") << d.label;
    const double x = std::stod(tag_attribute(svg, text, "x"));
    EXPECT_NEAR(m.frequency(x), d.f, m.frequency_resolution(x));
  }
  EXPECT_NE(svg.find(">LOWPASS, node 1, saved 09:05 3 Mar 1994</text>"), std::string::npos) << svg;
  EXPECT_EQ(panels.size(), 2u);
  const auto& level = m.curves.at(0);
  ASSERT_EQ(level.size(), 40u);
  EXPECT_TRUE(level[10].starts_stretch);  // the point after the zero voltage at 100 Hz
  EXPECT_NEAR(m.frequency(level[10].x), im.frequency[12], m.frequency_resolution(level[10].x));
}

}  // namespace
