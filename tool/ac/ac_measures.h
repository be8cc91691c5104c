// cirqtool ac's measurements: figures read off a response by solving again where a root search
// asks, bracketed on the sweep and refined to 1e-9 relative in frequency.
#ifndef CIRQ_TOOL_AC_AC_MEASURES_H
#define CIRQ_TOOL_AC_AC_MEASURES_H

#include <optional>
#include <string>
#include <vector>

#include "tool/ac/ac_engine.h"

struct MeasureRow {
  std::string measure;  // gain@1k, phase@1k, peak, fpeak, f3db_low, ...
  std::string probe;
  std::optional<double> value;  // none: it does not exist in the sweep
  std::string unit;
  // Where on the curve the value is read: a corner, ugf, fpeak or fmin is its own value; peak
  // and min at fpeak and fmin; gain@F, phase@F and delay@F at F; pm at the ugf; gm where the
  // phase crosses -180 degrees. None for bw and q, and where the measure does not exist.
  std::optional<double> frequency;
};

struct MeasureRequest {
  std::string name;        // gain@F, peak, min, f3db, bw, q, ugf, pm, gm, delay@F
  double frequency = 0.0;  // gain@F, delay@F
  int probe = 0;
};

// "gain@1k", "f3db:v(4)", ... into a request (the probe by index in probes, already parsed);
// an empty text on success.
std::string parse_measure(const std::string& text, const std::vector<Probe>& probes,
                          MeasureRequest& m, std::string& probe_text);
// Every measure that applies to every probe.
std::vector<MeasureRequest> every_measure(const std::vector<Probe>& probes);

// The rows of one measure, from the sweep's values (values[p * f.size() + k]) and re-solves;
// notes on what does not exist go to notes.
std::vector<MeasureRow> take_measure(const MeasureRequest& m, AcEngine& engine,
                                     const std::vector<Probe>& probes, const std::vector<double>& f,
                                     const SweepValues& values,
                                     std::optional<double> reference_db,
                                     std::vector<std::string>& notes);

#endif  // CIRQ_TOOL_AC_AC_MEASURES_H
