// cirqtool plot: the curves carry the data, the axes and legend say what they show.
#include "tool/svg_plot.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <set>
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
  // The two files in distinct colours, the second dashed so that it hides no equal curve
  // beneath, and each legend line drawn as its curves are.
  std::map<std::string, std::string> colours, dashes;
  for (std::size_t c = svg.find("<path class=\"curve\""); c != std::string::npos; c = svg.find("<path class=\"curve\"", c + 1)) {
    colours[tag_attribute(svg, c, "data-series")] = tag_attribute(svg, c, "stroke");
    dashes[tag_attribute(svg, c, "data-series")] = tag_attribute(svg, c, "stroke-dasharray");
  }
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_NE(colours["0"], colours["1"]);
  EXPECT_EQ(dashes["0"], "");
  EXPECT_NE(dashes["1"], "");
  std::size_t legend = svg.find("<line class=\"legend\"");
  for (const char* series : {"0", "1"}) {
    ASSERT_NE(legend, std::string::npos);
    EXPECT_EQ(tag_attribute(svg, legend, "stroke"), colours[series]);
    EXPECT_EQ(tag_attribute(svg, legend, "stroke-dasharray"), dashes[series]);
    legend = svg.find("<line class=\"legend\"", legend + 1);
  }
}

// Each file's levels against its own zero-dB reference: the same low-pass saved with 1 V and
// with 0.5 V is drawn at -3.01 dB and +3.01 dB at its corner.
TEST(SvgPlot, EachFileAgainstItsOwnReference) {
  auto s = solved_low_pass();
  const SolutionImage volt = saved_solution(*s);
  s->sweep.zeroDbReference = 0.5f;
  const SolutionImage half = saved_solution(*s);
  const PanelRead m = read_panels(svg_plot({{"VOLT", &volt}, {"HALF", &half}}, {})).at("magnitude");
  const std::size_t corner = 20;  // 1 kHz, the 21st of 41 points from 10 Hz
  ASSERT_EQ(volt.frequency[corner + 1], 1000.0f);
  expect_point(m, m.curves.at(0).at(corner), 1000.0, -3.0103, "1 V");
  expect_point(m, m.curves.at(1).at(corner), 1000.0, 3.0103, "0.5 V");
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
  // 1 kHz stands alone before the first wrap: a dot, its point given twice.
  std::vector<Point> pieces = wrapped.curves.at(0);
  ASSERT_GE(pieces.size(), 2u);
  EXPECT_TRUE(pieces[0].x == pieces[1].x && pieces[0].y == pieces[1].y && !pieces[1].starts_stretch);
  pieces.erase(pieces.begin() + 1);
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

struct TextBox {
  std::string text;
  double left, right, top, bottom;
};

// Every upright text of the picture with the box its glyphs may fill: a generous 0.6 of the
// font size per character (0.65 bold), 0.8 of it above the baseline and 0.25 below.
std::vector<TextBox> text_boxes(const std::string& svg) {
  std::vector<TextBox> boxes;
  for (std::size_t at = svg.find("<text "); at != std::string::npos; at = svg.find("<text ", at + 1)) {
    if (!tag_attribute(svg, at, "transform").empty()) continue;  // the turned panel titles
    const std::size_t open = svg.find('>', at) + 1;
    const std::string text = svg.substr(open, svg.find("</text>", open) - open);
    const std::string kind = tag_attribute(svg, at, "class");
    const double size = kind == "title" ? 16.0 : kind == "note" ? 14.0 : 12.0;
    double characters = 0.0;
    for (const char ch : text) characters += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1.0 : 0.0;
    const double width = characters * size * (kind == "title" ? 0.65 : 0.6);
    const double x = std::stod(tag_attribute(svg, at, "x"));
    const double y = std::stod(tag_attribute(svg, at, "y"));
    const std::string anchor = tag_attribute(svg, at, "text-anchor");
    const double left = anchor == "middle" ? x - width / 2 : anchor == "end" ? x - width : x;
    boxes.push_back({text, left, left + width, y - 0.8 * size, y + 0.25 * size});
  }
  return boxes;
}

// Over the sweeps of the examples (decades, a fraction of a decade, a linear sweep of a few
// points, a response flat to its last 32-bit place) and with every panel, no text covers
// another or runs off the picture, and no panel labels two lines alike.
TEST(SvgPlot, NoTextCoversAnotherOrLeavesThePicture) {
  const SolutionImage low_pass = example_solution("LOWPASS", "10,100k,-41");
  const SolutionImage crossover = example_solution("XOVER", "500,8k,-41");
  const SolutionImage tank = example_solution("LCTANK", "9.9k,10.1k,50");
  const SolutionImage stub = example_solution("QWSTUB", "50M,150M,-101");
  const SolutionImage amplifier = example_solution("INVAMP", "1k,10M,-31");
  const SolutionImage flat = example_solution("CE_STAGE", "0,10k,1k");
  auto overflowing = solved_low_pass();
  overflowing->solution.outputMagnitude[21] = FLT_MAX;
  const SolutionImage overflow = saved_solution(*overflowing);
  const struct {
    const char* what;
    std::vector<PlotInput> inputs;
  } cases[] = {
      {"decades", {{"LOWPASS", &low_pass}}},
      {"part of a decade", {{"XOVER", &crossover}, {"LOWPASS", &low_pass}}},
      {"linear", {{"LCTANK", &tank}}},
      {"megahertz", {{"QWSTUB", &stub}}},
      {"three files", {{"INVAMP", &amplifier}, {"XOVER", &crossover}, {"LOWPASS", &low_pass}}},
      {"flat", {{"CE_STAGE", &flat}}},
      {"overflow", {{"OVER", &overflow}, {"LOWPASS", &low_pass}}},
      {"eight files",
       {{"CROSSOVER_BEFORE", &crossover}, {"CROSSOVER_AFTER", &crossover}, {"LOWPASS_1", &low_pass},
        {"LOWPASS_2", &low_pass}, {"AMPLIFIER", &amplifier}, {"TANK_A", &tank}, {"TANK_B", &tank}, {"STUB", &stub}}},
  };
  for (const auto& c : cases) {
    const std::string svg = svg_plot(c.inputs, {false, true});
    const double width = std::stod(tag_attribute(svg, svg.find("<svg "), "width"));
    const std::vector<TextBox> boxes = text_boxes(svg);
    ASSERT_GT(boxes.size(), 20u) << c.what;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const TextBox& a = boxes[i];
      EXPECT_GE(a.left, 0.0) << c.what << ": " << a.text;
      EXPECT_LE(a.right, width) << c.what << ": " << a.text;
      for (std::size_t k = i + 1; k < boxes.size(); ++k) {
        const TextBox& b = boxes[k];
        const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
        EXPECT_TRUE(apart) << c.what << ": \"" << a.text << "\" covers \"" << b.text << "\"";
      }
    }
    for (std::size_t at = svg.find("<g class=\"panel\""); at != std::string::npos; at = svg.find("<g class=\"panel\"", at + 1)) {
      const std::size_t end = svg.find("</g>", at);
      std::set<std::string> labels;
      for (std::size_t t = svg.find("<text class=\"ylabel\"", at); t < end; t = svg.find("<text class=\"ylabel\"", t + 1)) {
        const std::size_t open = svg.find('>', t) + 1;
        const std::string label = svg.substr(open, svg.find('<', open) - open);
        EXPECT_TRUE(labels.insert(label).second) << c.what << ", " << tag_attribute(svg, at, "id") << ": " << label << " twice";
      }
    }
  }
}

// A response flat to the noise of its 32-bit values is drawn flat: the level axis spans at
// least 1 dB, the phase at least 1 degree and the delay at least a tenth of its size, so that
// the last place of a stored value is not blown up to the panel's height.
TEST(SvgPlot, FlatResponseDrawnFlat) {
  const SolutionImage im = example_solution("CE_STAGE", "0,10k,1k");
  const auto panels = read_panels(svg_plot({{"CE_STAGE", &im}}, {false, true}));
  EXPECT_GE(panels.at("magnitude").y_high - panels.at("magnitude").y_low, 1.0);
  EXPECT_GE(panels.at("phase").y_high - panels.at("phase").y_low, 1.0);
  const PanelRead& delay = panels.at("delay");
  EXPECT_GE(delay.y_high - delay.y_low, 0.1 * delay.y_high);
  EXPECT_NEAR(delay.y_high, 14.3e-9, 1.5e-9);
}

// A sweep of part of a decade fills its axis: 500 Hz to 8 kHz runs from 500 Hz to 10 kHz,
// with the 1, 2 and 5 of each decade labelled at their places.
TEST(SvgPlot, ShortSweepFillsItsAxis) {
  const SolutionImage im = example_solution("XOVER", "500,8k,-41");
  const std::string svg = svg_plot({{"XOVER", &im}}, {});
  const PanelRead m = read_panels(svg).at("magnitude");
  EXPECT_EQ(m.x_low, 500.0);
  EXPECT_EQ(m.x_high, 10000.0);
  std::vector<std::string> labels;
  const std::size_t panel_end = svg.find("</g>", svg.find("id=\"magnitude\""));
  for (std::size_t at = svg.find("<text class=\"xlabel\""); at < panel_end; at = svg.find("<text class=\"xlabel\"", at + 1)) {
    const std::size_t open = svg.find('>', at) + 1;
    labels.push_back(svg.substr(open, svg.find('<', open) - open));
    const double x = std::stod(tag_attribute(svg, at, "x"));
    const double f = std::stod(labels.back()) * (labels.back().find(" kHz") != std::string::npos ? 1000.0 : 1.0);
    EXPECT_NEAR(m.frequency(x), f, m.frequency_resolution(x)) << labels.back();
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"500 Hz", "1 kHz", "2 kHz", "5 kHz", "10 kHz"}));
}

// A solution of zero volts throughout (as CIRQ saves one it has not solved) has no level,
// phase or delay to draw: each panel says so, with no scale of values.
TEST(SvgPlot, NoLevelAnywhereSaysSo) {
  auto s = solved_low_pass();
  for (int k = 1; k <= s->sweep.sweepCount; ++k) s->solution.outputMagnitude[k] = 0.0f;
  const SolutionImage im = saved_solution(*s);
  const std::string svg = svg_plot({{"ZEROS", &im}}, {false, true});
  const auto panels = read_panels(svg);
  const struct {
    const char* id;
    const char* note;
  } cases[] = {{"magnitude", "No level in dB: the voltage is 0 at every frequency"},
               {"phase", "No phase: the voltage is 0 at every frequency"},
               {"delay", "No group delay: no two neighbouring frequencies with a voltage"}};
  for (const auto& c : cases) {
    const std::size_t at = svg.find(std::string("id=\"") + c.id + "\"");
    ASSERT_NE(at, std::string::npos) << c.id;
    const std::string panel = svg.substr(at, svg.find("</g>", at) - at);
    EXPECT_NE(panel.find(std::string(">") + c.note + "</text>"), std::string::npos) << panel;
    EXPECT_EQ(panel.find("class=\"ylabel\""), std::string::npos) << panel;
    EXPECT_TRUE(panels.at(c.id).curves.at(0).empty()) << c.id;
  }
}

// The picture is well-formed XML whatever the names hold: python3's XML reader takes it, and
// gives the title and legend back as written.
TEST(SvgPlot, WellFormedWithAnyName) {
  if (!program_available("python3")) GTEST_SKIP() << "python3 is not installed (Debian package python3)";
  auto s = solved_low_pass();
  s->circuit.circuit_name = FixedText<8>("R&D<1>");
  const SolutionImage im = saved_solution(*s);
  TempFolder folder;
  write_file(folder.path("plot.svg"), svg_plot({{"\"A&B\" <2>", &im}}, {true, true}));
  write_file(folder.path("read.py"),
             "import sys, xml.etree.ElementTree as ET\n"
             "root = ET.parse(sys.argv[1]).getroot()\n"
             "ns = '{http://www.w3.org/2000/svg}'\n"
             "print(root.find(ns + 'title').text)\n"
             "print([t.text for t in root.iter(ns + 'text') if t.get('class') == 'legend'][0])\n");
  int status = 0;
  const std::string said = run_command("python3 " + folder.path("read.py") + " " + folder.path("plot.svg"), status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said, "Frequency response: \"A&B\" <2>\n\"A&B\" <2>, circuit R&D<1>, node 1, saved 09:05 3 Mar 1994\n");
}

// A file of two frequencies has one group delay: its curve is a line of no length (a dot with
// round caps) and a disc around it, where the value lies.
TEST(SvgPlot, LonePointDrawnAsADot) {
  SolutionImage im = saved_solution(*solved_low_pass());
  im.sweepCount = 2;
  const std::string svg = svg_plot({{"TWO", &im}}, {false, true});
  const PanelRead delay = read_panels(svg).at("delay");
  const auto& dot = delay.curves.at(0);
  ASSERT_EQ(dot.size(), 2u);
  EXPECT_TRUE(dot[0].starts_stretch);
  EXPECT_FALSE(dot[1].starts_stretch);
  EXPECT_EQ(dot[0].x, dot[1].x);
  EXPECT_EQ(dot[0].y, dot[1].y);
  const double tau = -(static_cast<double>(im.phase[2]) - im.phase[1]) / (2.0 * std::numbers::pi * (im.frequency[2] - im.frequency[1]));
  expect_point(delay, dot[0], im.frequency[2], tau, "delay");
  EXPECT_NE(svg.find("stroke-linecap:round"), std::string::npos);
  const std::size_t disc = svg.find("<circle class=\"dot\"", svg.find("id=\"delay\""));
  ASSERT_NE(disc, std::string::npos);
  EXPECT_EQ(std::stod(tag_attribute(svg, disc, "cx")), dot[0].x);
  EXPECT_EQ(std::stod(tag_attribute(svg, disc, "cy")), dot[0].y);
  EXPECT_EQ(svg.find("<circle", disc + 1), std::string::npos);  // only the lone point has one
}

// One zero voltage amid the sweep breaks the level, phase and delay curves there, and the
// phase unwraps across the gap from the point before it.
TEST(SvgPlot, ZeroVoltageBreaksEveryCurve) {
  auto s = solved_low_pass();
  s->solution.outputMagnitude[21] = 0.0f;  // 1 kHz
  const SolutionImage im = saved_solution(*s);
  const auto panels = read_panels(svg_plot({{"GAP", &im}}, {false, true}));
  const auto& level = panels.at("magnitude").curves.at(0);
  const auto& phase = panels.at("phase").curves.at(0);
  const auto& delay = panels.at("delay").curves.at(0);
  ASSERT_EQ(level.size(), 40u);
  ASSERT_EQ(phase.size(), 40u);
  ASSERT_EQ(delay.size(), 38u);  // none at 10 Hz, 1 kHz and the step after it
  EXPECT_TRUE(level[20].starts_stretch);
  EXPECT_TRUE(phase[20].starts_stretch);
  EXPECT_TRUE(delay[19].starts_stretch);
  const PanelRead& p = panels.at("phase");
  expect_point(p, phase[20], im.frequency[22], im.phase[22] * 180.0 / std::numbers::pi, "after the gap");
}

// A magnitude held at the largest 32-bit real overflowed the stored range: its level is left out
// of the plot (which keeps the scale of the others), its phase stays, and a line under the plot
// says so.
TEST(SvgPlot, OverflowedLevelLeftOutWithALineUnderThePlot) {
  const std::string note = "Results left out of the plot overflow the stored range (3.4E+38)";
  auto s = solved_low_pass();
  const SolutionImage sound = saved_solution(*s);
  EXPECT_EQ(svg_plot({{"SOUND", &sound}}, {}).find(note), std::string::npos);
  s->solution.outputMagnitude[21] = FLT_MAX;  // 1 kHz
  const SolutionImage im = saved_solution(*s);
  const std::string svg = svg_plot({{"OVER", &im}}, {});
  const auto panels = read_panels(svg);
  const PanelRead& level = panels.at("magnitude");
  ASSERT_EQ(level.curves.at(0).size(), 40u);
  EXPECT_TRUE(level.curves.at(0)[20].starts_stretch);
  EXPECT_EQ(panels.at("phase").curves.at(0).size(), 41u);
  EXPECT_LT(level.y_high, 10.0);  // not scaled to the 770 dB of 3.4E+38 V
  const std::size_t line = svg.find(note);
  ASSERT_NE(line, std::string::npos);
  const std::size_t tag = svg.rfind("<text", line);
  EXPECT_GT(std::stod(tag_attribute(svg, tag, "y")),
            std::stod(tag_attribute(svg, svg.find(">Frequency<") - 60, "y")));
  EXPECT_LT(std::stod(tag_attribute(svg, tag, "y")),
            std::stod(tag_attribute(svg, svg.find("<svg "), "height")));
}

}  // namespace
