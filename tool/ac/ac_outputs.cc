// Writing the sweep and the measures; numbers in the shortest form that reads back the same.
#include "tool/ac/ac_outputs.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "tool/ac/ac_response.h"
#include "tool/svg_plot.h"

namespace {

void append(std::string& out, double x) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, x).ptr;
  out.append(buffer, end);
}

void append_field(std::string& out, double x) {
  if (std::isfinite(x)) append(out, x);
}

std::string quoted(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string q = "\"";
  for (const char ch : field) {
    if (ch == '"') q += '"';
    q += ch;
  }
  return q + "\"";
}

std::string json_string(const std::string& s) {
  std::string q = "\"";
  for (const char ch : s) {
    if (ch == '"' || ch == '\\') q += '\\';
    q += ch;
  }
  return q + "\"";
}

void append_json(std::string& out, double x) {
  if (std::isfinite(x)) {
    append(out, x);
  } else {
    out += "null";
  }
}

}  // namespace

std::string ac_csv(const std::vector<Probe>& probes, const std::vector<double>& f,
                   const std::vector<ProbeValue>& values, int& open) {
  std::string out = "frequency_Hz";
  for (const Probe& p : probes) {
    const char* const voltage[] = {"mag", "db", "phase_deg", "re", "im", "delay_s"};
    const char* const impedance[] = {"mag_ohm", "phase_deg", "re_ohm", "im_ohm"};
    if (p.impedance()) {
      for (const char* c : impedance) out += "," + quoted(std::string(c) + "(" + p.text + ")");
    } else {
      for (const char* c : voltage) out += "," + quoted(std::string(c) + "(" + p.text + ")");
    }
  }
  out += "\r\n";
  const std::size_t count = f.size();
  std::vector<std::vector<double>> phases;
  for (std::size_t p = 0; p < probes.size(); ++p) {
    phases.push_back(unwrapped_phases(values.data() + p * count, count));
  }
  open = 0;
  for (std::size_t k = 0; k < count; ++k) {
    append(out, f[k]);
    for (std::size_t p = 0; p < probes.size(); ++p) {
      const ProbeValue& v = values[p * count + k];
      const bool z = probes[p].impedance();
      if (!v.ok) {
        out += z ? ",,,," : ",,,,,,";
        ++open;
        continue;
      }
      const double mag = std::abs(v.value);
      out += ',';
      append_field(out, mag);
      if (!z) {
        out += ',';
        append_field(out, 20.0 * std::log10(mag));
      }
      out += ',';
      if (mag > 0.0) append_field(out, phases[p][k]);
      out += ',';
      append_field(out, v.value.real());
      out += ',';
      append_field(out, v.value.imag());
      if (!z) {
        out += ',';
        if (mag > 0.0) append_field(out, group_delay(v));
      }
    }
    out += "\r\n";
  }
  return out;
}

std::string ac_json(const std::vector<Probe>& probes, const std::vector<double>& f,
                    const std::vector<ProbeValue>& values, const std::vector<MeasureRow>& rows) {
  const std::size_t count = f.size();
  std::string out = "{\"frequencies_Hz\": [";
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) out += ", ";
    append_json(out, f[k]);
  }
  out += "], \"probes\": {";
  for (std::size_t p = 0; p < probes.size(); ++p) {
    if (p > 0) out += ", ";
    out += json_string(probes[p].text) + ": {";
    const char* const parts[] = {"re", "im", "delay_s"};
    const int part_count = probes[p].impedance() ? 2 : 3;
    for (int q = 0; q < part_count; ++q) {
      if (q > 0) out += ", ";
      out += std::string("\"") + parts[q] + "\": [";
      for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) out += ", ";
        const ProbeValue& v = values[p * count + k];
        const double x = !v.ok                     ? NAN
                         : q == 0                  ? v.value.real()
                         : q == 1                  ? v.value.imag()
                         : std::abs(v.value) > 0.0 ? group_delay(v)
                                                   : NAN;
        append_json(out, x);
      }
      out += "]";
    }
    out += "}";
  }
  out += "}, \"measures\": [";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += ", ";
    out += "{\"measure\": " + json_string(rows[r].measure) +
           ", \"probe\": " + json_string(rows[r].probe) + ", \"value\": ";
    append_json(out, rows[r].value ? *rows[r].value : NAN);
    out += ", \"unit\": " + json_string(rows[r].unit) + "}";
  }
  out += "]}\n";
  return out;
}

bool logarithmic_sweep(const std::vector<double>& f) {
  const std::size_t count = f.size();
  bool logarithmic = count > 1 && f.front() > 0.0;
  for (std::size_t k = 2; k < count && logarithmic; ++k) {
    logarithmic = std::fabs(f[k] / f[k - 1] - f[1] / f[0]) <= 1e-9 * (f[1] / f[0]);
  }
  return logarithmic;
}

std::vector<PlotCurve> ac_curves(const std::vector<Probe>& probes, const std::vector<double>& f,
                                 const std::vector<ProbeValue>& values, const std::string& suffix) {
  const std::size_t count = f.size();
  std::vector<PlotCurve> curves;
  for (std::size_t p = 0; p < probes.size(); ++p) {
    const ProbeValue* v = values.data() + p * count;
    const std::vector<double> phases = unwrapped_phases(v, count);
    PlotCurve c;
    c.name = probes[p].text + suffix;
    c.impedance = probes[p].impedance();
    for (std::size_t k = 0; k < count; ++k) {
      ResponsePoint r;
      r.frequency = static_cast<float>(f[k]);
      if (v[k].ok && std::abs(v[k].value) > 0.0) {
        r.magnitude = static_cast<float>(std::abs(v[k].value));
        r.level = static_cast<float>(level_db(v[k].value));
        r.phase = static_cast<float>(std::arg(v[k].value) * 180.0 / std::numbers::pi);
        r.unwrappedPhase = phases[k];
        if (!c.impedance) r.groupDelay = static_cast<float>(group_delay(v[k]));
      }
      c.points.push_back(r);
    }
    curves.push_back(std::move(c));
  }
  return curves;
}

std::string ac_svg(const std::vector<Probe>& probes, const std::vector<double>& f,
                   const std::vector<ProbeValue>& values, const std::string& title) {
  return svg_curves_plot(ac_curves(probes, f, values, ""), logarithmic_sweep(f), title);
}

std::string measure_table(const std::vector<MeasureRow>& rows) {
  std::string out = "measure,probe,value,unit\r\n";
  for (const MeasureRow& r : rows) {
    out += quoted(r.measure) + "," + quoted(r.probe) + ",";
    if (r.value) append(out, *r.value);
    out += "," + r.unit + "\r\n";
  }
  return out;
}
