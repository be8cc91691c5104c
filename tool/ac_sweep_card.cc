// Checking the .ac card.
#include "tool/ac_sweep_card.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

// A frequency in SPICE number syntax: digits, point, exponent and a scale suffix; none for
// anything else.
std::optional<double> spice_frequency(const std::string& word) {
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  if (end == word.c_str() || !std::isfinite(v)) return std::nullopt;
  std::string rest(end);
  for (char& ch : rest) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  static const std::map<std::string, double> SUFFIXES = {
      {"", 1.0},     {"t", 1e12},  {"g", 1e9},   {"meg", 1e6},   {"k", 1e3},   {"m", 1e-3},  {"u", 1e-6},
      {"n", 1e-9},   {"p", 1e-12}, {"f", 1e-15}, {"mil", 25.4e-6}, {"hz", 1.0}, {"khz", 1e3}, {"meghz", 1e6},
      {"ghz", 1e9}};
  const auto scale = SUFFIXES.find(rest);
  if (scale == SUFFIXES.end()) return std::nullopt;
  return v * scale->second;
}

}  // namespace

bool valid_ac_sweep(std::string_view sweep) {
  std::istringstream words{std::string(sweep)};
  std::string kind, count, start, stop, extra;
  if (!(words >> kind >> count >> start >> stop) || (words >> extra)) return false;
  for (char& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (kind != "dec" && kind != "oct" && kind != "lin") return false;
  if (count.find_first_not_of("0123456789") != std::string::npos || std::atoi(count.c_str()) < 1) return false;
  const auto from = spice_frequency(start);
  const auto to = spice_frequency(stop);
  // ngspice refuses a sweep that runs downwards, and a dec or oct sweep from 0 Hz.
  if (!from || !to || *from < 0.0 || *to < *from) return false;
  return kind == "lin" || *from > 0.0;
}
