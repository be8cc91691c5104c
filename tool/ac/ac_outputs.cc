// Writing the sweep and the measures; numbers in the shortest form that reads back the same.
#include "tool/ac/ac_outputs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tool/ac/ac_parallel.h"
#include "tool/ac/ac_response.h"
#include "tool/round_trip_double.h"
#include "tool/svg_plot.h"

namespace {

// Formats a solved sweep and its measures as CSV, JSON, plot curves or an SVG. The sweep is read
// as one run of f.size() values per probe, so probes, frequencies and values must belong together.
// The CSV and JSON writers cut their output into pieces that are formatted independently on the
// pool's threads and handed to the caller's function in order; ac_csv and ac_json wrap them and
// collect the pieces in one string. Numbers that do not exist become empty fields in CSV and null
// in JSON, so columns and array positions still line up.
void append(std::string& out, double x) {
  char buffer[SHORTEST_DOUBLE_ROOM];
  out.append(buffer, write_shortest(buffer, x));
}

// Writes nothing for NaN or infinity. The caller has already written the comma, so the field stays
// in place, empty.
void append_field(std::string& out, double x) {
  if (std::isfinite(x)) append(out, x);
}

// A field with a comma, quote or line break is wrapped in quotes and its own quotes are doubled:
// v(1,2) becomes "v(1,2)". Without this a comma inside a probe's text would shift the columns
// after it.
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

// JSON has no notation for NaN or infinity, so these become null.
void append_json(std::string& out, double x) {
  if (std::isfinite(x)) {
    append(out, x);
  } else {
    out += "null";
  }
}

}  // namespace

// take gets the header first, then the rows in sweep order; an empty sweep gives the header alone.
// open is set to the number of values, over all probes, that are not solved.
void write_ac_csv(const std::vector<Probe>& probes, const std::vector<double>& f,
                  const SweepValues& values, int& open, WorkerPool& pool,
                  const std::function<void(std::string_view)>& take) {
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
  // Unwrapped over the whole sweep before the rows are shared out, since a piece starting in the
  // middle could not tell which turn the phase is on. The threads only read these.
  std::vector<std::vector<double>> phases;
  for (std::size_t p = 0; p < probes.size(); ++p) {
    phases.push_back(unwrapped_phases(values.data() + p * count, count));
  }
  open = 0;
  for (const ProbeValue& v : values) open += v.ok ? 0 : 1;
  // Rows in pieces of about 500 to 4000 numbers, 20000 numbers a thread at least.
  const std::size_t numbers = 6 * probes.size() + 1;
  const int threads = threads_worth(pool, count * numbers, 20000);
  // Two probes make up to 13 numbers a row, so a piece is bounded by 39 and 308 rows. The added 1
  // keeps a piece at one row or more even when a single row holds over 4000 numbers.
  const std::size_t rows = piece_size(count, threads, 500 / numbers + 1, 4000 / numbers + 1);
  // For each number 25 bytes with its comma, and 2 for the line end: 327 bytes a row for two
  // probes. It only sizes the reservation, so that the text need not grow while it is written.
  const std::size_t row_bytes = 25 * (6 * probes.size() + 1) + 2;  // the longest numbers
  const auto write = [&](std::size_t piece, std::string& text) {
    text.reserve(rows * row_bytes);
    for (std::size_t k = piece * rows; k < std::min(count, (piece + 1) * rows); ++k) {
      append(text, f[k]);
      for (std::size_t p = 0; p < probes.size(); ++p) {
        const ProbeValue& v = values[p * count + k];
        const bool z = probes[p].impedance();
        if (!v.ok) {
          // As many commas as the probe has columns, four or six, so that the probes after it stay
          // under their headings.
          text += z ? ",,,," : ",,,,,,";
          continue;
        }
        const double mag = std::abs(v.value);
        text += ',';
        append_field(text, mag);
        if (!z) {
          text += ',';
          // A magnitude of zero gives minus infinity here, which append_field leaves empty.
          append_field(text, 20.0 * std::log10(mag));
        }
        text += ',';
        // A zero value has no phase, and below no delay; the comma is written all the same.
        if (mag > 0.0) append_field(text, phases[p][k]);
        text += ',';
        append_field(text, v.value.real());
        text += ',';
        append_field(text, v.value.imag());
        if (!z) {
          text += ',';
          if (mag > 0.0) append_field(text, group_delay(v));
        }
      }
      text += "\r\n";
    }
  };
  take(out);
  // The piece count rounds up: 100 rows in pieces of 39 make three, the last with 22.
  write_in_order(pool, threads, (count + rows - 1) / rows, write, take);
}

// The pool lives only for this call; a caller with its own pool uses write_ac_csv.
std::string ac_csv(const std::vector<Probe>& probes, const std::vector<double>& f,
                   const SweepValues& values, int& open, int threads) {
  std::string text;
  WorkerPool pool(threads);
  write_ac_csv(probes, f, values, open, pool, [&](std::string_view piece) { text += piece; });
  return text;
}

void write_ac_json(const std::vector<Probe>& probes, const std::vector<double>& f,
                   const SweepValues& values, const std::vector<MeasureRow>& rows,
                   WorkerPool& pool, const std::function<void(std::string_view)>& take) {
  const std::size_t count = f.size();
  // The arrays: the frequencies, then each probe's parts.
  const char* const parts[] = {"re", "im", "delay_s"};
  // One JSON array to write: a probe and an index into parts. Impedance probes get re and im only,
  // the others delay_s as well.
  struct Array {
    std::size_t probe;
    int part;  // -1: the frequencies
  };
  std::vector<Array> arrays{{0, -1}};
  for (std::size_t p = 0; p < probes.size(); ++p) {
    for (int q = 0; q < (probes[p].impedance() ? 2 : 3); ++q) arrays.push_back({p, q});
  }
  // The numbers of all arrays one after the other, in pieces (a place for an empty sweep's
  // arrays to open and close).
  const std::size_t places = std::max<std::size_t>(count, 1);
  const std::size_t total = places * arrays.size();
  const int threads = threads_worth(pool, total, 20000);  // numbers a thread at least
  const std::size_t size = piece_size(total, threads, 500, 4000);
  // Something that does not exist, an unsolved value or the delay of a zero, comes back as NaN and
  // is written as null, so each array keeps one entry per frequency.
  const auto number = [&](const Array& a, std::size_t k) {
    if (a.part < 0) return f[k];
    const ProbeValue& v = values[a.probe * count + k];
    return !v.ok                     ? NAN
           : a.part == 0             ? v.value.real()
           : a.part == 1             ? v.value.imag()
           : std::abs(v.value) > 0.0 ? group_delay(v)
                                     : NAN;
  };
  // A piece may begin or end inside an array, so the brackets, names and commas are decided from i
  // alone and no piece depends on another. With 3 frequencies and one voltage probe there are 12
  // places, and i = 7 is array 2, im, at its second frequency.
  const auto write = [&](std::size_t piece, std::string& text) {
    text.reserve(26 * size + 64);  // the longest numbers
    for (std::size_t i = piece * size; i < std::min(total, (piece + 1) * size); ++i) {
      const Array& a = arrays[i / places];
      const std::size_t k = i % places;
      if (k == 0 && a.part < 0) {
        text += "{\"frequencies_Hz\": [";
      } else if (k == 0) {
        // The re array is a probe's first, so it also opens the probe's object.
        if (a.part == 0)
          text += (a.probe > 0 ? ", " : "") + json_string(probes[a.probe].text) + ": {";
        text += std::string(a.part > 0 ? ", " : "") + "\"" + parts[a.part] + "\": [";
      }
      // An empty sweep still has one place per array, which opens and closes it without a number,
      // giving [].
      if (k < count) {
        if (k > 0) text += ", ";
        append_json(text, number(a, k));
      }
      if (k + 1 == places) {
        // A probe's object closes after its last array: im for an impedance, delay_s otherwise.
        const bool last_part = a.part + 1 == (probes[a.probe].impedance() ? 2 : 3);
        text += a.part < 0 ? "], \"probes\": {" : last_part ? "]}" : "]";
      }
    }
  };
  write_in_order(pool, threads, (total + size - 1) / size, write, take);
  // Closes the probes object and adds the measures. It must be sent after write_in_order has
  // handed over the arrays.
  std::string out;
  out += "}, \"measures\": [";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += ", ";
    out += "{\"measure\": " + json_string(rows[r].measure) +
           ", \"probe\": " + json_string(rows[r].probe) + ", \"value\": ";
    // A measure that does not exist keeps its entry with a null value.
    append_json(out, rows[r].value ? *rows[r].value : NAN);
    out += ", \"unit\": " + json_string(rows[r].unit) + "}";
  }
  out += "]}\n";
  take(out);
}

std::string ac_json(const std::vector<Probe>& probes, const std::vector<double>& f,
                    const SweepValues& values, const std::vector<MeasureRow>& rows,
                    int threads) {
  std::string text;
  WorkerPool pool(threads);
  write_ac_json(probes, f, values, rows, pool, [&](std::string_view piece) { text += piece; });
  return text;
}

// True when each step has the first step's ratio to within 1e-9 relative: 1, 10, 100 passes and 1,
// 2, 3 does not. The first frequency must be positive, as the ratios divide by it. Two points have
// a single ratio and so pass.
bool logarithmic_sweep(const std::vector<double>& f) {
  const std::size_t count = f.size();
  bool logarithmic = count > 1 && f.front() > 0.0;
  for (std::size_t k = 2; k < count && logarithmic; ++k) {
    logarithmic = std::fabs(f[k] / f[k - 1] - f[1] / f[0]) <= 1e-9 * (f[1] / f[0]);
  }
  return logarithmic;
}

// One curve per probe, with the suffix added to its name. Each frequency gets a point, but an
// unsolved or zero value leaves everything except the frequency at the point's defaults.
std::vector<PlotCurve> ac_curves(const std::vector<Probe>& probes, const std::vector<double>& f,
                                 const SweepValues& values, const std::string& suffix) {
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
        // The phase within one turn, from -180 to 180 degrees; unwrappedPhase beside it carries on
        // across turns.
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
                   const SweepValues& values, const std::string& title) {
  return svg_curves_plot(ac_curves(probes, f, values, ""), logarithmic_sweep(f), title);
}

// A missing value leaves its field empty. The frequency a measure was read at is not written.
std::string measure_table(const std::vector<MeasureRow>& rows) {
  std::string out = "measure,probe,value,unit\r\n";
  for (const MeasureRow& r : rows) {
    out += quoted(r.measure) + "," + quoted(r.probe) + ",";
    if (r.value) append(out, *r.value);
    out += "," + r.unit + "\r\n";
  }
  return out;
}
