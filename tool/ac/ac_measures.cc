// Root searches on re-solves: a level or phase crossing, and a peak or null as the root of
// d|V|/dw from the exact derivative.
#include "tool/ac/ac_measures.h"

#include <cmath>
#include <functional>
#include <limits>

#include "tool/ac/ac_response.h"
#include "tool/import/spice_number.h"

namespace {

// Turns one measure request into rows of figures read off a probe's response. The stored sweep
// values only serve to bracket a sign change between neighbouring frequencies; refine then solves
// the engine again inside that bracket, so a result is not tied to the sweep's spacing. Peaks and
// nulls come from the sign of the magnitude's slope, corners and unity gain from level crossings,
// and the margins combine one kind of crossing with the other quantity read there. Callers parse a
// request or take the full list first, sweep, and then call take_measure with the same probes,
// frequencies and values.
constexpr double HALF_POWER_DB = 3.0103;  // 10 log10 2, to five figures as the issue gives it
constexpr double RELATIVE_TOLERANCE = 1e-9;

using Function = std::function<std::optional<double>(double)>;

// The root of g between lo and hi (g(lo), g(hi) of opposite signs): the Illinois variant of
// regula falsi, with bisection where it stalls, until the bracket is 1e-9 relative.
std::optional<double> refine(const Function& g, double lo, double hi, double g_lo, double g_hi) {
  for (int step = 0; step < 200; ++step) {
    // The bracket is measured against its upper end: at hi = 1000 Hz the loop stops once it is
    // 5e-7 Hz wide. If 200 steps do not get there, the midpoint of what is left is returned.
    if (hi - lo <= RELATIVE_TOLERANCE * std::fabs(hi) * 0.5) break;
    double x = lo - g_lo * (hi - lo) / (g_hi - g_lo);
    // Written as a negation so that a NaN from the secant also falls back to bisection, as does a
    // step that rounds onto an end. Every fourth step bisects regardless, which bounds how slowly
    // the bracket can shrink.
    if (!(x > lo && x < hi) || step % 4 == 3) x = 0.5 * (lo + hi);
    const auto gx = g(x);
    // A solve without a usable value gives no sign to choose a side by, so the whole search ends
    // without a root.
    if (!gx) return std::nullopt;
    if (*gx == 0.0) return x;
    if ((*gx < 0.0) == (g_lo < 0.0)) {
      lo = x;
      g_lo = *gx;
      // Halving the value kept at the far end pulls the next secant point towards that end, so one
      // end does not stay fixed while the other creeps up on the root.
      g_hi *= 0.5;
    } else {
      hi = x;
      g_hi = *gx;
      g_lo *= 0.5;
    }
  }
  return 0.5 * (lo + hi);
}

// Every root of g bracketed between neighbouring sweep points (each sign change), refined;
// rising: only where g goes from negative to positive, falling: the other way; both: any.
enum class Direction { Any, Rising, Falling };
// Results are in ascending frequency, which unity_gain relies on. Only the signs at sweep points
// are seen, so two crossings between the same neighbours leave equal signs and go unnoticed.
std::vector<double> roots(const Function& g, const std::vector<double>& f,
                          const std::vector<std::optional<double>>& grid, Direction d) {
  std::vector<double> found;
  for (std::size_t k = 0; k < f.size(); ++k) {
    if (!grid[k]) continue;
    // A sweep point exactly on zero is a root as it stands, whatever direction was asked for. The
    // intervals on both sides of it are skipped, so it is not reported twice.
    if (*grid[k] == 0.0) {
      found.push_back(f[k]);
      continue;
    }
    if (k + 1 >= f.size() || !grid[k + 1] || *grid[k + 1] == 0.0) continue;
    const bool rises = *grid[k] < 0.0 && *grid[k + 1] > 0.0;
    const bool falls = *grid[k] > 0.0 && *grid[k + 1] < 0.0;
    if ((rises && d != Direction::Falling) || (falls && d != Direction::Rising)) {
      if (const auto r = refine(g, f[k], f[k + 1], *grid[k], *grid[k + 1])) found.push_back(*r);
    }
  }
  return found;
}

// Re(conj(V) V') equals |V| times d|V|/dw, so it has the slope's sign and zeros without a
// division. With V = 3+4i and V' = 1 it is 3, that is 5 times the slope 0.6. At V = 0 the slope is
// undefined and there is none. The engine must be solving with derivatives.
std::optional<double> magnitude_slope(const ProbeValue& v) {
  if (!v.ok || std::abs(v.value) == 0.0) return std::nullopt;
  return (std::conj(v.value) * v.derivative).real();
}

// What the searches need for one probe. values points at that probe's own run of f.size() entries;
// at() costs a new solve, while grid() only maps the stored values. It holds references, so it
// must not outlive the call that builds it.
struct Context {
  AcEngine& engine;
  int probe;
  const std::vector<double>& f;
  const ProbeValue* values;
  ProbeValue at(double x) const { return engine.at(probe, x); }
  template <typename Of>
  std::vector<std::optional<double>> grid(Of of) const {
    std::vector<std::optional<double>> g(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) g[k] = of(values[k]);
    return g;
  }
};

// The largest (peak) or smallest (null) level: where d|V|/dw changes sign, or the sweep's end.
std::optional<std::pair<double, double>> extreme(const Context& c, bool peak) {
  const Function slope = [&](double x) { return magnitude_slope(c.at(x)); };
  const auto grid = c.grid(magnitude_slope);
  std::vector<double> candidates =
      roots(slope, c.f, grid, peak ? Direction::Falling : Direction::Rising);
  // The largest or smallest level may lie at an end of the sweep where the slope is not zero, so
  // both ends compete with the roots. This needs at least one frequency in f.
  candidates.push_back(c.f.front());
  candidates.push_back(c.f.back());
  std::optional<std::pair<double, double>> best;
  for (const double x : candidates) {
    const ProbeValue v = c.at(x);
    if (!v.ok || std::abs(v.value) == 0.0) continue;
    const double level = level_db(v.value);
    // The pair is level in dB, then frequency. The comparison is strict, so on a tie the earlier
    // candidate stays, an interior root before an end.
    if (!best || (peak ? level > best->first : level < best->first)) best = {{level, x}};
  }
  return best;
}

std::vector<double> level_crossings(const Context& c, double level) {
  // The same function serves the stored points and the re-solves, so the signs at a bracket's ends
  // agree with those found inside it. For a level of -3 dB, a point at -1 dB gives 2 and one at -5
  // dB gives -2.
  const auto of = [&](const ProbeValue& v) -> std::optional<double> {
    if (!v.ok || std::abs(v.value) == 0.0) return std::nullopt;
    return level_db(v.value) - level;
  };
  const Function g = [&](double x) { return of(c.at(x)); };
  return roots(g, c.f, c.grid(of), Direction::Any);
}

// The reference of f3db: given, else the larger of the level at 0 Hz and the refined peak.
std::optional<double> reference_level(const Context& c, std::optional<double> given) {
  if (given) return given;
  std::optional<double> ref;
  // Solved at 0 Hz even where the sweep starts higher, so a low-pass response is referred to its
  // level at rest rather than to its first sweep point.
  const ProbeValue dc = c.at(0.0);
  if (dc.ok && std::abs(dc.value) > 0.0) ref = level_db(dc.value);
  if (const auto p = extreme(c, true); p && (!ref || p->first > *ref)) ref = p->first;
  return ref;
}

struct Corners {
  std::optional<double> low, high;
};

// Keeps the nearest crossing on each side of the peak: with the peak at 1000 Hz and crossings at
// 200, 900, 1100 and 5000 Hz, the corners are 900 and 1100. A given reference moves the level
// searched for, not the centre. Either corner may be missing.
Corners corners(const Context& c, std::optional<double> given) {
  Corners k;
  const auto ref = reference_level(c, given);
  if (!ref) return k;
  const auto peak = extreme(c, true);
  const double centre = peak ? peak->second : c.f.front();
  for (const double x : level_crossings(c, *ref - HALF_POWER_DB)) {
    if (x < centre && (!k.low || x > *k.low)) k.low = x;
    if (x > centre && (!k.high || x < *k.high)) k.high = x;
  }
  return k;
}

// The lowest frequency where the level passes 0 dB, in either direction.
std::optional<double> unity_gain(const Context& c) {
  const auto x = level_crossings(c, 0.0);
  if (x.empty()) return std::nullopt;
  return x.front();
}

// The phase at x, unwrapped as the sweep unwraps it near x.
double unwrapped_at(const Context& c, const std::vector<double>& phases, double x) {
  // Finds the last sweep point at or below x, then steps back over points without a phase. An x
  // below the sweep uses the first point, and 0 degrees stands in where no phase is found.
  std::size_t k = 0;
  while (k + 1 < c.f.size() && c.f[k + 1] <= x) ++k;
  while (k > 0 && std::isnan(phases[k])) --k;
  return phase_near(c.at(x).value, std::isnan(phases[k]) ? 0.0 : phases[k]);
}

}  // namespace

// Splits the probe off at the colon first, then the frequency at the @: "F3dB:v(4)" gives the name
// f3db and the probe text v(4). The probe comes back as text only, and m.probe stays 0. On an
// error m may already be partly filled.
std::string parse_measure(const std::string& text, const std::vector<Probe>& probes,
                          MeasureRequest& m, std::string& probe_text) {
  std::string t;
  for (const char ch : text) {
    if (ch != ' ') t += ch;
  }
  m = MeasureRequest{};
  probe_text.clear();
  const std::size_t colon = t.find(':');
  if (colon != std::string::npos) {
    probe_text = t.substr(colon + 1);
    t.resize(colon);
  }
  const std::size_t at = t.find('@');
  m.name = lower(t.substr(0, at));
  if (at != std::string::npos) {
    const auto x = spice_number(t.substr(at + 1));
    // The negated comparison refuses NaN along with negative numbers; 0 Hz is allowed.
    if (!x || !(*x >= 0.0)) return "not a frequency: " + t.substr(at + 1);
    m.frequency = *x;
    // The name keeps the frequency as typed, so the row carries the user's own spelling;
    // take_measure cuts it off again.
    m.name += "@" + t.substr(at + 1);
  }
  const std::string base = m.name.substr(0, m.name.find('@'));
  const bool at_f = base == "gain" || base == "delay";
  const bool plain = base == "peak" || base == "min" || base == "f3db" || base == "bw" ||
                     base == "q" || base == "ugf" || base == "pm" || base == "gm";
  // gain and delay must have a frequency, and the other measures must not.
  if ((at_f && at == std::string::npos) || (!at_f && !plain) ||
      (plain && at != std::string::npos)) {
    return "not a measure: " + text;
  }
  (void)probes;
  return "";
}

// Impedance probes are left out, having no derivative to find a peak by. gain and delay are not
// listed because they need a frequency.
std::vector<MeasureRequest> every_measure(const std::vector<Probe>& probes) {
  std::vector<MeasureRequest> all;
  for (std::size_t p = 0; p < probes.size(); ++p) {
    if (probes[p].impedance()) continue;
    for (const char* name : {"peak", "min", "f3db", "bw", "q", "ugf", "pm", "gm"}) {
      all.push_back({name, 0.0, static_cast<int>(p)});
    }
  }
  return all;
}

std::vector<MeasureRow> take_measure(const MeasureRequest& m, AcEngine& engine,
                                     const std::vector<Probe>& probes, const std::vector<double>& f,
                                     const SweepValues& values,
                                     std::optional<double> reference_db,
                                     std::vector<std::string>& notes) {
  const std::string& probe = probes[static_cast<std::size_t>(m.probe)].text;
  const Context c{engine, m.probe, f, values.data() + static_cast<std::size_t>(m.probe) * f.size()};
  const std::string base = m.name.substr(0, m.name.find('@'));
  const std::string at =
      m.name.find('@') == std::string::npos ? "" : m.name.substr(m.name.find('@'));
  std::vector<MeasureRow> rows;
  // A missing value still gets its row, without a frequency, and adds a note, so the output shows
  // that the measure was asked for.
  const auto row = [&](const std::string& name, std::optional<double> v, const char* unit,
                       std::optional<double> at_frequency) {
    if (!v) notes.push_back(name + " of " + probe + " does not exist in the sweep");
    rows.push_back({name, probe, v, unit, v ? at_frequency : std::nullopt});
  };
  const std::vector<double> phases = unwrapped_phases(c.values, f.size());
  if (base == "gain" || base == "delay") {
    const ProbeValue v = c.at(m.frequency);
    const bool ok = v.ok && std::abs(v.value) > 0.0;
    if (base == "delay") {
      row(m.name, ok ? std::optional<double>(group_delay(v)) : std::nullopt, "s", m.frequency);
    } else {
      row(m.name, ok ? std::optional<double>(level_db(v.value)) : std::nullopt, "dB", m.frequency);
      row("phase" + at,
          ok ? std::optional<double>(unwrapped_at(c, phases, m.frequency)) : std::nullopt, "deg",
          m.frequency);
    }
  } else if (base == "peak" || base == "min") {
    const auto e = extreme(c, base == "peak");
    const std::optional<double> where = e ? std::optional<double>(e->second) : std::nullopt;
    row(base, e ? std::optional<double>(e->first) : std::nullopt, "dB", where);
    row(base == "peak" ? "fpeak" : "fmin", where, "Hz", where);
  } else if (base == "f3db") {
    // A response with one corner, such as a low-pass, gives one row and no note about the other;
    // only when both are missing does an empty f3db row appear.
    const Corners k = corners(c, reference_db);
    if (k.low) row("f3db_low", k.low, "Hz", k.low);
    if (k.high) row("f3db_high", k.high, "Hz", k.high);
    if (!k.low && !k.high) row("f3db", std::nullopt, "Hz", std::nullopt);
  } else if (base == "bw" || base == "q") {
    // Both corners are needed. Corners at 900 and 1100 Hz around a peak at 1000 Hz give a bw of
    // 200 Hz and a q of 5.
    const Corners k = corners(c, reference_db);
    std::optional<double> v;
    if (k.low && k.high) {
      v = *k.high - *k.low;
      // The centre is the peak between the corners.
      if (base == "q") {
        const auto e = extreme(c, true);
        v = e ? std::optional<double>(e->second / *v) : std::nullopt;
      }
    }
    row(base, v, base == "q" ? "" : "Hz", std::nullopt);
  } else if (base == "ugf") {
    const auto u = unity_gain(c);
    row("ugf", u, "Hz", u);
  } else if (base == "pm") {
    // An unwrapped phase of -120 degrees at the crossing gives a margin of 60; one of 200 gives
    // remainder(380, 360) = 20.
    const auto u = unity_gain(c);
    // Within one turn either side of zero: a loop whose phase starts at +180 degrees (a sign
    // turned round) has its margin as far below zero as the unwrapped figure lies above 180.
    row("pm",
        u ? std::optional<double>(std::remainder(180.0 + unwrapped_at(c, phases, *u), 360.0))
          : std::nullopt,
        "deg", u);
  } else if (base == "gm") {
    // Where the unwrapped phase crosses -180 degrees.
    const auto of = [&](double x, double near) -> std::optional<double> {
      const ProbeValue v = c.at(x);
      if (!v.ok || std::abs(v.value) == 0.0) return std::nullopt;
      return phase_near(v.value, near) + 180.0;
    };
    // Shifted by 180 degrees so that the crossing becomes a sign change: phases of -170 and -190
    // give 10 and -10. Points without a phase stay empty and cannot bracket.
    std::vector<std::optional<double>> grid(f.size());
    for (std::size_t k = 0; k < f.size(); ++k) {
      if (!std::isnan(phases[k])) grid[k] = phases[k] + 180.0;
    }
    std::optional<double> gm, crossover;
    // The lowest crossing that refines successfully is the one reported.
    for (std::size_t k = 0; k + 1 < f.size() && !gm; ++k) {
      if (!grid[k] || !grid[k + 1] || (*grid[k] < 0.0) == (*grid[k + 1] < 0.0)) continue;
      // Re-solved phases are taken near the one at the bracket's lower end. Otherwise a phase just
      // past -180 could come back as just under +180, and the sign change would be lost.
      const double near = phases[k];
      const Function g = [&](double x) { return of(x, near); };
      if (const auto x = refine(g, f[k], f[k + 1], *grid[k], *grid[k + 1])) {
        // The margin is the level's distance below 0 dB: -12 dB at the crossing gives 12.
        gm = -level_db(c.at(*x).value);
        crossover = x;
      }
    }
    row("gm", gm, "dB", crossover);
  }
  return rows;
}
