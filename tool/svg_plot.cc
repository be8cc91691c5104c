// The SVG Bode plot.
#include "tool/svg_plot.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <functional>
#include <limits>
#include <optional>

#include "tool/number_text.h"
#include "tool/plot_axis.h"
#include "tool/response.h"
#include "tool/svg_text.h"

namespace {

constexpr double WIDTH = 820.0;
constexpr double LEFT = 90.0;
constexpr double RIGHT = 40.0;
constexpr double PANEL_HEIGHT = 230.0;
constexpr double PANEL_GAP = 60.0;
constexpr double TITLE_HEIGHT = 40.0;
constexpr double LEGEND_LINE = 18.0;
constexpr double BOTTOM = 50.0;
// The line under the plot that says what was left out of it.
constexpr double OVERFLOW_LINE = 20.0;
// The most characters of the bold title that fit across the picture.
constexpr std::size_t TITLE_CHARACTERS = 72;

// Distinct on white and to each other, repeated beyond eight inputs.
constexpr const char* COLOURS[] = {"#1f4fd8", "#d62728", "#2ca02c", "#ff7f0e",
                                   "#9467bd", "#8c564b", "#e377c2", "#17becf"};
// The first input solid, each later one dashed, so that a curve drawn over an equal one (the
// delay of a low-pass and of its matching high-pass) leaves the one beneath in sight.
constexpr const char* DASHES[] = {"", "9 5", "3 4", "12 4 3 4"};

std::string month_name(int month) {
  static constexpr const char* NAMES[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? NAMES[month - 1] : "?";
}

std::string two_digits(int v) { return (v >= 0 && v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

std::string solution_caption(const PlotInput& in) {
  const SolutionImage& im = *in.image;
  std::string text = in.name;
  const std::string circuit(im.circuitName.trimmed());
  if (!circuit.empty()) text += ", circuit " + circuit;
  text += ", node " + std::to_string(im.solutionNode);
  const TimeStamp& t = im.stamp;
  if (t.month == 0) {
    text += ", no save time";
  } else {
    text += ", saved " + two_digits(t.hour) + ":" + two_digits(t.minute) + " " + std::to_string(t.day) + " " +
            month_name(t.month) + " " + std::to_string(t.year);
  }
  return text;
}

namespace {

// What a panel draws of one point: its value, or none where the curve breaks.
using PointValue = std::function<std::optional<double>(const ResponsePoint&)>;

struct Panel {
  std::string id;
  std::string title;
  std::string unit;  // SI unit of the labels, empty for bare figures
  bool degrees = false;
  PointValue value;
  bool breaksAtWrap = false;  // a step of more than half a turn starts a new stretch
  std::string nothing;        // written across the panel when no input has a value to draw
  // The least span of the value axis, in its unit and as a share of the largest value, so
  // that a flat response is drawn flat, not as the noise in its last 32-bit place.
  double leastSpan = 0.0;
  double leastShare = 0.0;
  bool impedances = false;  // draws the impedances' curves, not the others
};

struct Series {
  std::vector<ResponsePoint> points;
  const char* colour;
  const char* dashes;  // the stroke's dash pattern, empty for a solid line
  bool impedance = false;
  std::vector<ResponsePoint> band_low, band_high;  // a shaded band around it, or none
};

std::string stroke(const Series& s) {
  std::string text = "stroke=\"" + std::string(s.colour) + "\"";
  if (*s.dashes != '\0') text += " stroke-dasharray=\"" + std::string(s.dashes) + "\"";
  return text;
}

class SvgWriter {
 public:
  SvgWriter(const std::vector<Series>& series, const PlotAxis& x_axis) : series_(series), x_(x_axis) {}
  std::string text;

  void panel(const Panel& p, double top) {
    const double bottom = top + PANEL_HEIGHT;
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    each_point(p, [&](double, double v) {
      low = std::min(low, v);
      high = std::max(high, v);
    });
    const bool empty = !std::isfinite(low);
    if (empty) low = high = 0.0;
    const double least = std::max(p.leastSpan, p.leastShare * std::max(std::fabs(low), std::fabs(high)));
    if (high - low < least) {
      const double middle = (low + high) / 2;
      low = middle - least / 2;
      high = middle + least / 2;
    }
    const PlotAxis y = value_axis(low, high, bottom, top, p.degrees);
    text += "<g class=\"panel\" id=\"" + p.id + "\" data-x-scale=\"" + (x_.logarithmic ? "log" : "linear") +
            "\" data-x-low=\"" + shortest_text(x_.low) + "\" data-x-high=\"" + shortest_text(x_.high) +
            "\" data-x-from=\"" + shortest_text(x_.from) + "\" data-x-to=\"" + shortest_text(x_.to) +
            "\" data-y-low=\"" + shortest_text(y.low) + "\" data-y-high=\"" + shortest_text(y.high) +
            "\" data-y-from=\"" + shortest_text(y.from) + "\" data-y-to=\"" + shortest_text(y.to) + "\">\n";
    for (const GridLine& g : grid_lines(x_, "Hz")) {
      const std::string x = coordinate(x_.place(g.value));
      text += "<line class=\"" + std::string(g.major ? "grid" : "minor") + "\" x1=\"" + x + "\" y1=\"" +
              coordinate(top) + "\" x2=\"" + x + "\" y2=\"" + coordinate(bottom) + "\"/>\n";
      if (!g.label.empty()) {
        text += "<text class=\"xlabel\" x=\"" + x + "\" y=\"" + coordinate(bottom + 19.0) +
                "\" text-anchor=\"middle\">" + xml_text(g.label) + "</text>\n";
      }
    }
    // An empty panel has no value scale to show.
    for (const GridLine& g : empty ? std::vector<GridLine>{} : grid_lines(y, p.unit)) {
      const std::string yc = coordinate(y.place(g.value));
      text += "<line class=\"grid\" x1=\"" + coordinate(x_.from) + "\" y1=\"" + yc + "\" x2=\"" +
              coordinate(x_.to) + "\" y2=\"" + yc + "\"/>\n";
      text += "<text class=\"ylabel\" x=\"" + coordinate(x_.from - 6.0) + "\" y=\"" + coordinate(y.place(g.value) + 4.0) +
              "\" text-anchor=\"end\">" + xml_text(g.label) + "</text>\n";
    }
    text += "<rect class=\"frame\" x=\"" + coordinate(x_.from) + "\" y=\"" + coordinate(top) + "\" width=\"" +
            coordinate(x_.to - x_.from) + "\" height=\"" + coordinate(PANEL_HEIGHT) + "\"/>\n";
    text += "<text class=\"axis\" transform=\"translate(" + coordinate(18.0) + "," + coordinate(top + PANEL_HEIGHT / 2) +
            ") rotate(-90)\" text-anchor=\"middle\">" + xml_text(p.title) + "</text>\n";
    if (empty) {
      text += "<text class=\"note\" x=\"" + coordinate((x_.from + x_.to) / 2) + "\" y=\"" +
              coordinate(top + PANEL_HEIGHT / 2) + "\" text-anchor=\"middle\">" + xml_text(p.nothing) + "</text>\n";
    }
    for (std::size_t i = 0; i < series_.size(); ++i) {
      if (series_[i].impedance == p.impedances) band(p, y, i);
    }
    for (std::size_t i = 0; i < series_.size(); ++i) {
      if (series_[i].impedance == p.impedances) curve(p, y, i);
    }
    text += "</g>\n";
  }

 private:
  // Calls f(x value, y value) for every point the panel draws.
  template <typename F>
  void each_point(const Panel& p, F f) const {
    for (const Series& s : series_) {
      if (s.impedance != p.impedances) continue;
      for (const auto* points : {&s.points, &s.band_low, &s.band_high}) {
        for (const ResponsePoint& pt : *points) {
          if (x_.logarithmic && !(pt.frequency > 0.0f)) continue;
          if (const auto v = p.value(pt)) f(pt.frequency, *v);
        }
      }
    }
  }

  // The series' band: a closed outline along its low edge and back along its high edge, for
  // each stretch of frequencies where both edges have a value.
  void band(const Panel& p, const PlotAxis& y, std::size_t i) {
    const Series& s = series_[i];
    const std::size_t count = std::min(s.band_low.size(), s.band_high.size());
    std::vector<std::string> low, high;  // the stretch's coordinates
    const auto end_stretch = [&] {
      if (low.size() > 1) {
        std::string d = "M " + low.front();
        for (std::size_t k = 1; k < low.size(); ++k) d += " L " + low[k];
        for (std::size_t k = high.size(); k-- > 0;) d += " L " + high[k];
        text += "<path class=\"band\" data-series=\"" + std::to_string(i) + "\" fill=\"" + s.colour +
                "\" d=\"" + d + " Z\"/>\n";
      }
      low.clear();
      high.clear();
    };
    for (std::size_t k = 0; k < count; ++k) {
      const ResponsePoint& a = s.band_low[k];
      const ResponsePoint& b = s.band_high[k];
      std::optional<double> u, v;
      if (!x_.logarithmic || a.frequency > 0.0f) {
        u = p.value(a);
        v = p.value(b);
      }
      if (!u || !v) {
        end_stretch();
        continue;
      }
      const std::string x = coordinate(x_.place(a.frequency));
      low.push_back(x + "," + coordinate(y.place(*u)));
      high.push_back(x + "," + coordinate(y.place(*v)));
    }
    end_stretch();
  }

  void curve(const Panel& p, const PlotAxis& y, std::size_t i) {
    const Series& s = series_[i];
    std::string d;
    std::string last;      // the coordinates of the stretch's last point
    int stretch = 0;       // points in the stretch being drawn
    double previous = 0.0;
    // A stretch of a single point (a file of two frequencies in the delay panel, a point
    // between two gaps) is a line of no length, which the round caps draw as a dot, and a
    // disc around it that can be seen.
    std::string dots;
    const auto end_stretch = [&] {
      if (stretch == 1) {
        d += " L " + last;
        const std::size_t comma = last.find(',');
        dots += "<circle class=\"dot\" cx=\"" + last.substr(0, comma) + "\" cy=\"" + last.substr(comma + 1) +
                "\" r=\"3.5\" fill=\"" + s.colour + "\"/>\n";
      }
      stretch = 0;
    };
    for (const ResponsePoint& pt : s.points) {
      std::optional<double> v;
      if (!x_.logarithmic || pt.frequency > 0.0f) v = p.value(pt);
      if (!v) {
        end_stretch();
        continue;
      }
      if (p.breaksAtWrap && std::fabs(*v - previous) > 180.0) end_stretch();
      previous = *v;
      last = coordinate(x_.place(pt.frequency)) + "," + coordinate(y.place(*v));
      d += (d.empty() ? "" : " ") + std::string(stretch > 0 ? "L " : "M ") + last;
      ++stretch;
    }
    end_stretch();
    text += "<path class=\"curve\" data-series=\"" + std::to_string(i) + "\" " + stroke(s) + " d=\"" + d + "\"/>\n";
    text += dots;
  }

  const std::vector<Series>& series_;
  const PlotAxis& x_;
};

// Colour and dashes repeat together only after 24 curves.
Series styled(std::vector<ResponsePoint> points, std::size_t i, bool impedance) {
  const char* dashes = DASHES[i == 0 ? 0 : 1 + (i - 1) % (std::size(DASHES) - 1)];
  return {std::move(points), COLOURS[i % std::size(COLOURS)], dashes, impedance, {}, {}};
}

Panel level_panel() {
  return {"magnitude", "Magnitude (dB)", "", false,
          [](const ResponsePoint& p) -> std::optional<double> {
            if (!p.level) return std::nullopt;
            return *p.level;
          },
          false, "No level in dB: the voltage is 0 at every frequency", 1.0};
}

Panel phase_panel(bool wrapped) {
  return {"phase", wrapped ? "Phase (deg, wrapped)" : "Phase (deg)", "", true,
          [wrapped](const ResponsePoint& p) -> std::optional<double> {
            if (!p.phase) return std::nullopt;
            return wrapped ? static_cast<double>(*p.phase) : *p.unwrappedPhase;
          },
          wrapped, "No phase: the voltage is 0 at every frequency", 1.0};
}

Panel delay_panel() {
  return {"delay", "Group delay (s)", "s", false,
          [](const ResponsePoint& p) -> std::optional<double> {
            if (!p.groupDelay) return std::nullopt;
            return *p.groupDelay;
          },
          false, "No group delay: no two neighbouring frequencies with a voltage", 0.0, 0.1};
}

// The whole picture: the title, a legend line for each curve, the panels one below another
// and, where levels were left out for overflowing the stored range, a line that says so.
std::string draw(const std::vector<Series>& series, const std::vector<std::string>& legends,
                 const std::vector<Panel>& panels, bool logarithmic, const std::string& title,
                 bool overflow) {
  double f_low = std::numeric_limits<double>::infinity();
  double f_high = -f_low;
  for (const Series& s : series) {
    for (const ResponsePoint& p : s.points) {
      if (logarithmic && !(p.frequency > 0.0f)) continue;
      f_low = std::min(f_low, static_cast<double>(p.frequency));
      f_high = std::max(f_high, static_cast<double>(p.frequency));
    }
  }
  if (!std::isfinite(f_low)) f_low = f_high = 1.0;
  const double legend_height = LEGEND_LINE * static_cast<double>(legends.size()) + 10.0;
  const double panels_top = TITLE_HEIGHT + legend_height;
  const double axis_label_y =
      panels_top + static_cast<double>(panels.size()) * (PANEL_HEIGHT + PANEL_GAP) - PANEL_GAP + BOTTOM - 12.0;
  const double height = axis_label_y + 12.0 + (overflow ? OVERFLOW_LINE : 0.0);
  const PlotAxis x = frequency_axis(logarithmic, f_low, f_high, LEFT, WIDTH - RIGHT);

  SvgWriter w(series, x);
  w.text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  w.text += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + coordinate(WIDTH) + "\" height=\"" +
            coordinate(height) + "\" viewBox=\"0 0 " + coordinate(WIDTH) + " " + coordinate(height) + "\">\n";
  w.text += "<title>" + xml_text(title) + "</title>\n";
  w.text +=
      "<style>text{font-family:sans-serif;font-size:12px;fill:#222}.title{font-size:16px;font-weight:bold}"
      ".grid{stroke:#c8c8c8;stroke-width:1}.minor{stroke:#ececec;stroke-width:1}"
      ".frame{fill:none;stroke:#444;stroke-width:1}.note{font-size:14px;fill:#666}.curve{fill:none;stroke-width:2;stroke-linejoin:round;stroke-linecap:round}"
      ".band{stroke:none;fill-opacity:0.25}"
      "</style>\n";
  w.text += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  w.text += "<text class=\"title\" x=\"" + coordinate(WIDTH / 2) + "\" y=\"24\" text-anchor=\"middle\">" +
            xml_text(title) + "</text>\n";
  for (std::size_t i = 0; i < legends.size(); ++i) {
    const double y = TITLE_HEIGHT + LEGEND_LINE * static_cast<double>(i) + 8.0;
    w.text += "<line class=\"legend\" x1=\"" + coordinate(LEFT) + "\" y1=\"" + coordinate(y - 4.0) + "\" x2=\"" +
              coordinate(LEFT + 30.0) + "\" y2=\"" + coordinate(y - 4.0) + "\" " + stroke(series[i]) +
              " stroke-width=\"2\"/>\n";
    w.text += "<text class=\"legend\" x=\"" + coordinate(LEFT + 38.0) + "\" y=\"" + coordinate(y) + "\">" +
              xml_text(legends[i]) + "</text>\n";
  }
  for (std::size_t k = 0; k < panels.size(); ++k) {
    w.panel(panels[k], panels_top + static_cast<double>(k) * (PANEL_HEIGHT + PANEL_GAP));
  }
  w.text += "<text class=\"axis\" x=\"" + coordinate((LEFT + WIDTH - RIGHT) / 2) + "\" y=\"" +
            coordinate(axis_label_y) + "\" text-anchor=\"middle\">Frequency</text>\n";
  if (overflow) {
    w.text += "<text class=\"note\" x=\"" + coordinate((LEFT + WIDTH - RIGHT) / 2) + "\" y=\"" +
              coordinate(axis_label_y + OVERFLOW_LINE) +
              "\" text-anchor=\"middle\">Results left out of the plot overflow the stored range (3.4E+38)</text>\n";
  }
  w.text += "</svg>\n";
  return w.text;
}

}  // namespace

std::string svg_plot(const std::vector<PlotInput>& inputs, const PlotOptions& options) {
  std::vector<Series> series;
  std::vector<std::string> legends;
  bool logarithmic = true;
  // A level beyond the stored range is left out of the plot, and a line under it says so.
  bool overflow = false;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const SolutionImage& im = *inputs[i].image;
    series.push_back(styled(response_points(im), i, false));
    legends.push_back(solution_caption(inputs[i]));
    if (!(im.sweepStep < 0.0)) logarithmic = false;
    overflow = overflow || holds_overflow(im);
  }
  std::vector<Panel> panels = {level_panel(), phase_panel(options.wrappedPhase)};
  if (options.delayPanel) panels.push_back(delay_panel());
  // The files by name while they fit across the picture (at most TITLE_CHARACTERS of the
  // title's font), else their number: the legend names each of them.
  std::string title = "Frequency response: ";
  for (std::size_t i = 0; i < inputs.size(); ++i) title += (i == 0 ? "" : ", ") + inputs[i].name;
  if (title.size() > TITLE_CHARACTERS) title = "Frequency response of " + std::to_string(inputs.size()) + " solutions";
  return draw(series, legends, panels, logarithmic, title, overflow);
}

std::string svg_curves_plot(const std::vector<PlotCurve>& curves, bool logarithmic,
                            const std::string& title) {
  std::vector<Series> series;
  std::vector<std::string> legends;
  bool voltages = false;
  bool impedances = false;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    series.push_back(styled(curves[i].points, i, curves[i].impedance));
    series.back().band_low = curves[i].band_low;
    series.back().band_high = curves[i].band_high;
    legends.push_back(curves[i].name);
    (curves[i].impedance ? impedances : voltages) = true;
  }
  std::vector<Panel> panels;
  if (voltages) panels = {level_panel(), phase_panel(false)};
  if (impedances) {
    Panel z = level_panel();
    z.id = "impedance";
    z.title = "Impedance (dB Ohm)";
    z.nothing = "No impedance: it is 0 at every frequency";
    z.impedances = true;
    Panel zp = phase_panel(false);
    zp.id = "impedance-phase";
    zp.title = "Impedance phase (deg)";
    zp.nothing = "No impedance phase: the impedance is 0 at every frequency";
    zp.impedances = true;
    panels.push_back(z);
    panels.push_back(zp);
  }
  return draw(series, legends, panels, logarithmic, title, false);
}
