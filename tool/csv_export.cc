// CSV rows of a solution.
#include "tool/csv_export.h"

#include "tool/number_text.h"
#include "tool/response.h"

namespace {

constexpr const char* CSV_LINE_END = "\r\n";

std::string field(const std::optional<float>& value) { return value ? shortest_text(*value) : ""; }

}  // namespace

std::string csv_text(const SolutionImage& image) {
  std::string out = "frequency_Hz,magnitude_V,magnitude_dB,phase_deg,group_delay_s";
  out += CSV_LINE_END;
  for (ResponsePoint& p : response_points(image)) {
    // At 0 Hz the voltage is real and its sign rides on the magnitude: the phase is 0, as CIRQ
    // shows it, so that the row's magnitude and phase give the voltage.
    if (p.frequency == 0.0f && p.phase) p.phase = 0.0f;
    const std::string magnitude = p.overflowed ? "" : shortest_text(p.magnitude);
    out += shortest_text(p.frequency) + "," + magnitude + "," + field(p.level) + "," +
           field(p.phase) + "," + field(p.groupDelay) + CSV_LINE_END;
  }
  return out;
}
