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
  for (const ResponsePoint& p : response_points(image)) {
    out += shortest_text(p.frequency) + "," + shortest_text(p.magnitude) + "," + field(p.level) + "," +
           shortest_text(p.phase) + "," + field(p.groupDelay) + CSV_LINE_END;
  }
  return out;
}
