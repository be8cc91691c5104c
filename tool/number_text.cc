// Shortest round-trip numbers and SI labels.
#include "tool/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "tool/round_trip_double.h"

std::string figure_text(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
  std::string text(buffer, result.ptr);
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  if (text == "-0") text = "0";
  return text;
}

std::string shortest_text(float value) {
  char buffer[64];
  // to_chars neither looks at the locale nor adds digits beyond the shortest round trip.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string shortest_text(double value) {
  char buffer[SHORTEST_DOUBLE_ROOM];
  return std::string(buffer, write_shortest(buffer, value));
}

std::string si_text(double value, const std::string& unit) {
  static constexpr struct {
    double scale;
    const char* prefix;
  } PREFIXES[] = {{1e12, "T"}, {1e9, "G"}, {1e6, "M"}, {1e3, "k"}, {1.0, ""},
                  {1e-3, "m"}, {1e-6, "\u00b5"}, {1e-9, "n"}, {1e-12, "p"}, {1e-15, "f"}};
  const double size = std::fabs(value);
  if (size == 0.0 || !std::isfinite(size)) return figure_text(value) + " " + unit;
  for (const auto& p : PREFIXES) {
    // Rounding may carry a figure up to the next prefix (999.9996 k is 1 M).
    if (size >= p.scale * (1.0 - 1e-9)) return figure_text(value / p.scale) + " " + p.prefix + unit;
  }
  return figure_text(value / 1e-15) + " f" + unit;
}
