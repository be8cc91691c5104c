// CSV rows of a solution.
#include "tool/csv_export.h"

#include "tool/number_text.h"
#include "tool/response.h"

namespace {

constexpr const char* CSV_LINE_END = "\r\n";

std::string field(const std::optional<float>& value) { return value ? shortest_text(*value) : ""; }

// At 0 Hz the sign of the voltage rides on the magnitude and the phase is 0, as CIRQ shows it:
// a file holds -1 V there with the phase of a half turn, which together would mean +1 V.
float shown_phase(const ResponsePoint& p) { return p.frequency == 0.0f ? 0.0f : p.phase; }

}  // namespace

std::string csv_text(const SolutionImage& image) {
  std::string out = "frequency_Hz,magnitude_V,magnitude_dB,phase_deg,group_delay_s";
  out += CSV_LINE_END;
  for (const ResponsePoint& p : response_points(image)) {
    out += shortest_text(p.frequency) + "," + shortest_text(p.magnitude) + "," + field(p.level) + "," +
           shortest_text(shown_phase(p)) + "," + field(p.groupDelay) + CSV_LINE_END;
  }
  return out;
}
