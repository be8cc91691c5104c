// The report page's HTML and its data.
#include "tool/report/report_page.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <ostream>
#include <sstream>

#include "tool/report/report_assets.h"
#include "tool/svg_text.h"

namespace {

// No request may leave the page: not a script, a style, a font, an image or a connection.
constexpr const char* CONTENT_POLICY =
    "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; img-src data:";

// A name from a file may hold any byte: control characters but the line end are blanks.
std::string html_text(std::string_view text) { return xml_text(text, true); }

// Writes JSON tokens straight to the stream as they come. It keeps no record of nesting or of
// members already written, so the callers place braces, brackets and commas themselves through
// raw. The stream is held by reference and must outlive the writer.
class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}

  // JSON has no spelling for NaN or an infinity, so both become null. Finite values go through
  // std::to_chars without a precision, which gives the shortest text that reads back to the same
  // double and depends neither on the locale nor on the stream's format flags.
  void number(double v) {
    if (!std::isfinite(v)) {
      out_ << "null";
      return;
    }
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 always suffice and the error code needs no test. to_chars adds no terminating null;
    // the length comes from result.ptr.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    out_.write(buffer, result.ptr - buffer);
  }

  // A string that cannot end the script element it stands in: <, > and & are escaped too.
  void text(std::string_view s) {
    out_ << '"';
    for (const char ch : s) {
      // Plain char may be signed. Without the cast a byte from 0x80 up would be negative, pass the
      // test below 0x20 and index HEX out of range. Such bytes are copied unchanged, which keeps
      // UTF-8 sequences whole.
      const auto u = static_cast<unsigned char>(ch);
      if (ch == '"' || ch == '\\') {
        out_ << '\\' << ch;
      } else if (u < 0x20 || ch == '<' || ch == '>' || ch == '&') {
        static constexpr char HEX[] = "0123456789abcdef";
        out_ << "\\u00" << HEX[u >> 4] << HEX[u & 15];
      } else {
        out_ << ch;
      }
    }
    out_ << '"';
  }

  // Names are escaped like any other string, and the colon is included, so a value must be written
  // next.
  void key(std::string_view name) {
    text(name);
    out_ << ':';
  }

  void numbers(const std::vector<double>& values) {
    out_ << '[';
    for (std::size_t k = 0; k < values.size(); ++k) {
      if (k != 0) out_ << ',';
      number(values[k]);
    }
    out_ << ']';
  }

  // Copies the text with no escaping. Use it for punctuation and ready-made JSON, and pass
  // anything from a file or a user through text instead.
  void raw(std::string_view s) { out_ << s; }

  // "name":"text" for each, separated by commas.
  void texts(std::initializer_list<std::pair<const char*, std::string_view>> list) {
    bool first = true;
    for (const auto& [name, value] : list) {
      if (!first) raw(",");
      first = false;
      key(name);
      text(value);
    }
  }

  // ,"name":value for each figure, in order.
  void figures(std::initializer_list<std::pair<const char*, double>> list) {
    // The comma comes before each figure, so the object must already hold a member; the callers
    // write their texts first. A figure that is NaN still appears, as null.
    for (const auto& [name, value] : list) {
      raw(",");
      key(name);
      number(value);
    }
  }

 private:
  std::ostream& out_;
};

const char* kind_name(ReportProbeKind kind) {
  switch (kind) {
    case ReportProbeKind::Voltage:
      return "voltage";
    case ReportProbeKind::Ratio:
      return "ratio";
    case ReportProbeKind::Current:
      return "current";
    case ReportProbeKind::Impedance:
      return "impedance";
  }
  // Reached only by a value outside the enumerators, which a cast could produce; it gives every
  // path a return value.
  return "voltage";
}

// Each probe's name and kind.
void write_probe_list(JsonWriter& j, const ReportData& d) {
  for (std::size_t p = 0; p < d.probes.size(); ++p) {
    j.raw(p == 0 ? "{" : ",{");
    j.key("name");
    j.text(d.probes[p].name);
    j.raw(",");
    j.key("kind");
    j.text(kind_name(d.probes[p].kind));
    j.raw("}");
  }
}

// Each run's values, probe by probe.
void write_runs(JsonWriter& j, const ReportData& d) {
  for (std::size_t r = 0; r < d.runs.size(); ++r) {
    j.raw(r == 0 ? "{" : ",\n{");
    j.key("label");
    j.text(d.runs[r].label);
    j.raw(",");
    j.key("values");
    j.raw("[");
    for (std::size_t p = 0; p < d.runs[r].values.size(); ++p) {
      const ProbeValues& v = d.runs[r].values[p];
      j.raw(p == 0 ? "{" : ",\n{");
      // The table holds pointers, so the value vectors are not copied. Its order is the order of
      // the keys in the page.
      const std::pair<const char*, const std::vector<double>*> columns[] = {
          {"level_db", &v.level_db},
          {"magnitude_ohm", &v.magnitude_ohm},
          {"phase_deg", &v.phase_deg},
          {"delay_s", &v.delay_s}};
      // The comma cannot depend on the column's index because empty columns are skipped. An
      // impedance has no level_db, so magnitude_ohm comes first, and an index test would start the
      // object with a comma and break the JSON.
      bool first = true;
      for (const auto& [name, values] : columns) {
        // A quantity the run does not have loses its key altogether instead of becoming an empty
        // array.
        if (values->empty()) continue;
        if (!first) j.raw(",\n");
        first = false;
        j.key(name);
        j.numbers(*values);
      }
      j.raw("}");
    }
    j.raw("]}");
  }
}

// The measures with the frequency each is marked at.
void write_measures(JsonWriter& j, const ReportData& d) {
  for (std::size_t m = 0; m < d.measures.size(); ++m) {
    const ReportMeasure& e = d.measures[m];
    j.raw(m == 0 ? "\n{" : ",\n{");
    j.key("measure");
    j.text(e.measure);
    j.raw(",");
    j.key("probe");
    j.text(e.probe);
    j.raw(",");
    j.key("value");
    // A measure without a value keeps its key with null, so every row has the same six keys.
    j.number(e.value);
    j.raw(",");
    j.key("unit");
    j.text(e.unit);
    j.raw(",");
    j.key("frequency_Hz");
    j.number(e.frequency);
    j.raw(",");
    j.key("step");
    j.text(e.step);
    j.raw("}");
  }
}

// The tolerance bands of level and phase.
void write_bands(JsonWriter& j, const ReportData& d) {
  for (std::size_t b = 0; b < d.bands.size(); ++b) {
    const ReportBand& e = d.bands[b];
    j.raw(b == 0 ? "\n{" : ",\n{");
    j.key("probe");
    j.text(e.probe);
    const std::pair<const char*, const std::vector<double>*> columns[] = {
        {"min_db", &e.min_db},   {"max_db", &e.max_db},    {"low_db", &e.low_db},
        {"high_db", &e.high_db}, {"min_deg", &e.min_deg},  {"max_deg", &e.max_deg},
        {"low_deg", &e.low_deg}, {"high_deg", &e.high_deg}};
    // Unlike the columns of a run, empty vectors are written here too, as []. Since the probe name
    // always stands before them, every column can start with a comma.
    for (const auto& [name, values] : columns) {
      j.raw(",\n");
      j.key(name);
      j.numbers(*values);
    }
    j.raw("}");
  }
}

// A histogram per measure, with its nominal, limits and corners.
void write_histograms(JsonWriter& j, const ReportData& d) {
  for (std::size_t h = 0; h < d.histograms.size(); ++h) {
    const ReportHistogram& e = d.histograms[h];
    j.raw(h == 0 ? "\n{" : ",\n{");
    j.texts({{"measure", e.measure}, {"probe", e.probe}, {"unit", e.unit}});
    j.figures({{"low", e.low},
               {"high", e.high},
               {"nominal", e.nominal},
               {"limit_low", e.limit_low},
               {"limit_high", e.limit_high}});
    // A worst case's corners only where it was solved.
    if (std::isfinite(e.corner_low)) j.figures({{"corner_low", e.corner_low}});
    // Each corner is tested on its own, so one can appear without the other. A corner that is NaN
    // leaves no key, while a missing limit above stays as null.
    if (std::isfinite(e.corner_high)) j.figures({{"corner_high", e.corner_high}});
    j.raw(",");
    j.key("counts");
    j.raw("[");
    for (std::size_t k = 0; k < e.counts.size(); ++k) {
      if (k != 0) j.raw(",");
      // Counts are integers and skip number, whose shortest form may use an exponent: 100000.0
      // would come out as 1e+05.
      j.raw(std::to_string(e.counts[k]));
    }
    j.raw("]}");
  }
}

// The statistics table of a tolerance study.
void write_statistics(JsonWriter& j, const ReportData& d) {
  for (std::size_t m = 0; m < d.statistics.size(); ++m) {
    const ReportStatistics& e = d.statistics[m];
    j.raw(m == 0 ? "\n{" : ",\n{");
    j.texts({{"measure", e.measure}, {"probe", e.probe}, {"unit", e.unit}});
    // Several keys differ from the fields they carry: std_deviation is std, low is p0.135, median
    // is p50, high is p99.865 and the corners are wc_low and wc_high. Renaming one here changes
    // what the page's script has to look up.
    j.figures({{"nominal", e.nominal},
               {"mean", e.mean},
               {"std", e.std_deviation},
               {"min", e.min},
               {"max", e.max},
               {"p0.135", e.low},
               {"p50", e.median},
               {"p99.865", e.high},
               {"yield", e.yield},
               {"wc_low", e.corner_low},
               {"wc_high", e.corner_high}});
    j.raw("}");
  }
}

// Writes the whole data object. The section writers emit only the elements of their arrays; the
// key and the brackets come from the loop here, so an empty list still gives a valid [] under its
// name.
void write_data(const ReportData& d, std::ostream& out) {
  JsonWriter j(out);
  j.raw("{");
  j.key("frequencies_Hz");
  j.numbers(d.frequencies);
  j.raw(",\n");
  j.key("scale");
  j.text(d.logarithmic ? "log" : "lin");
  // To add a section, write a function of this signature and list it here; the commas need no
  // change, because the frequencies and the scale always stand before the first section.
  const std::pair<const char*, void (*)(JsonWriter&, const ReportData&)> sections[] = {
      {"probes", write_probe_list},     {"runs", write_runs},
      {"measures", write_measures},     {"bands", write_bands},
      {"histograms", write_histograms}, {"statistics", write_statistics}};
  for (const auto& [name, write] : sections) {
    j.raw(",\n");
    j.key(name);
    j.raw("[");
    write(j, d);
    j.raw("]");
  }
  j.raw("}");
}

// "2027-01-01 17:20:00 by cirqtool 1.0.0", or whichever of the two is given.
std::string made_text(const ReportData& d) {
  // At least one of the two is empty here, so joining them yields the other one, or an empty text
  // when neither is given.
  if (d.made.empty() || d.version.empty()) return html_text(d.made + d.version);
  return html_text(d.made) + " by " + html_text(d.version);
}

// These facts are plain markup rather than part of the JSON, so they can be read with scripting
// off, as the noscript note promises.
void write_settings(const ReportData& d, std::ostream& out) {
  out << "<section class=\"group facts\" aria-labelledby=\"run-title\">\n<h2 id=\"run-title\">Run</h2>\n<dl>\n";
  out << "<dt>Sweep</dt><dd>" << html_text(d.sweep.empty() ? "not given" : d.sweep) << "</dd>\n";
  for (const auto& [name, value] : d.settings) {
    out << "<dt>" << html_text(name) << "</dt><dd>" << html_text(value) << "</dd>\n";
  }
  // made_text returns escaped HTML already. Passing it through html_text again would turn &amp;
  // into &amp;amp;.
  if (const std::string made = made_text(d); !made.empty())
    out << "<dt>Made</dt><dd>" << made << "</dd>\n";
  out << "</dl>\n";
  out << "<h2>Circuit</h2>\n";
  if (d.listing.empty()) {
    out << "<p class=\"note\">The input holds no circuit listing.</p>\n";
  } else {
    out << "<pre id=\"listing\">" << html_text(d.listing) << "</pre>\n";
  }
  out << "</section>\n";
}

}  // namespace

// Writes the page from top to bottom in one pass. The title is escaped once and used for both the
// title element and the heading; an empty one falls back to a general name.
void write_report(const ReportData& data, std::ostream& out) {
  const std::string title = html_text(data.title.empty() ? "AC analysis" : data.title);
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta http-equiv=\"Content-Security-Policy\" content=\""
      << CONTENT_POLICY
      << "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"color-scheme\" content=\"light dark\">\n<title>"
      << title << "</title>\n<style>\n"
      << report_style() << "</style>\n</head>\n<body>\n<header>\n<h1>" << title
      << "</h1>\n<p class=\"made\">" << made_text(data)
      << "</p>\n</header>\n<main>\n"
         "<div class=\"toolbar\">\n<div id=\"legend\" role=\"group\" aria-label=\"Probes shown\"></div>\n"
         "<div id=\"readout\" aria-live=\"polite\"></div>\n</div>\n"
         "<noscript><p class=\"note\">The plots, readout and measures table need JavaScript; the "
         "run's facts stand below.</p></noscript>\n"
         "<div id=\"plots\"></div>\n"
         "<p class=\"keys\">Pointer or arrow keys (Shift: ten points) move the cursor; drag a range "
         "or press + to zoom, \u2212 to zoom out, double click or Escape for the whole sweep.</p>\n"
         "<section class=\"group tables\" id=\"measures-group\" aria-labelledby=\"measures-title\" hidden>\n"
         "<h2 id=\"measures-title\">Measures</h2>\n<table id=\"measures\"></table>\n"
         "<table id=\"statistics\" hidden></table>\n"
         "<div id=\"histograms\"></div>\n</section>\n";
  write_settings(data, out);
  // The data element has a JSON type, so the browser does not run it. An inline script runs as
  // soon as the parser reaches it, so the data and the elements it fills must stand before it;
  // moving the script up would leave it without them.
  out << "</main>\n<script type=\"application/json\" id=\"data\">";
  write_data(data, out);
  out << "</script>\n<script>\n" << report_script() << "</script>\n</body>\n</html>\n";
}

std::string report_page(const ReportData& data) {
  std::ostringstream out;
  write_report(data, out);
  return out.str();
}
