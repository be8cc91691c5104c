// Sweep texts into frequencies.
#include "tool/ac/ac_sweep.h"

#include <cmath>
#include <sstream>

#include "tool/import/spice_number.h"

namespace {

// Splits a sweep text at blanks, tabs and commas, lets the first word choose the spacing and fills
// f with frequencies in Hz. f is cleared before anything is judged, and a list refused halfway
// leaves its earlier values there, so f counts only when the returned text is empty.
std::string word_list(const std::string& text, std::vector<std::string>& words) {
  std::string t = text;
  for (char& ch : t) {
    if (ch == ',' || ch == '\t') ch = ' ';
  }
  std::istringstream in(t);
  for (std::string w; in >> w;) words.push_back(w);
  return "";
}

}  // namespace

std::string parse_ac_sweep(const std::string& text, std::vector<double>& f) {
  std::vector<std::string> w;
  word_list(text, w);
  f.clear();
  if (w.empty()) return "the sweep is empty";
  const std::string kind = lower(w[0]);
  if (kind == "list") {
    for (std::size_t k = 1; k < w.size(); ++k) {
      const auto x = spice_number(w[k]);
      // The negated >= refuses NaN as well as negative numbers.
      if (!x || !(*x >= 0.0) || !std::isfinite(*x)) return "not a frequency: " + w[k];
      f.push_back(*x);
    }
    if (f.empty()) return "list needs a frequency";
  } else if (kind == "dec" || kind == "oct" || kind == "lin") {
    if (w.size() != 4) return "\"" + kind + "\" wants a point count and two frequencies";
    const auto n = spice_number(w[1]);
    const auto a = spice_number(w[2]);
    const auto b = spice_number(w[3]);
    // NaN differs from its own floor and infinity exceeds the maximum, so the cast below gets a
    // whole number.
    if (!n || *n < 1 || *n != std::floor(*n) || *n > double(MAX_AC_POINTS)) {
      return "not a point count: " + w[1];
    }
    if (!a || !b || !std::isfinite(*a) || !std::isfinite(*b) || *a < 0.0 || *b < *a) {
      return "the frequencies must run upward from 0 Hz or above";
    }
    const auto points = static_cast<std::size_t>(*n);
    if (kind == "lin") {
      for (std::size_t k = 0; k < points; ++k) {
        // "lin 5 0 100" gives 0, 25, 50, 75, 100; a single point would divide zero by zero.
        f.push_back(points == 1 ? *a : *a + (*b - *a) * double(k) / double(points - 1));
      }
    } else {
      if (*a <= 0.0) return kind + " needs a start above 0 Hz";
      const double base = kind == "dec" ? 10.0 : 2.0;
      const double steps = std::log(*b / *a) / std::log(base) * double(points);
      // "oct 1 1 10" has 3.32 steps, so 4 points: 1, 2, 4, 8. The 1e-9 keeps an end point that
      // rounding puts just below a whole step.
      const auto count = static_cast<std::size_t>(std::floor(steps + 1e-9)) + 1;
      if (count > MAX_AC_POINTS) return "the sweep has more than 100000 points";
      for (std::size_t k = 0; k < count; ++k) {
        f.push_back(*a * std::pow(base, double(k) / double(points)));
      }
    }
  } else {
    return "a sweep is dec, oct, lin or list, not " + w[0];
  }
  if (f.size() > MAX_AC_POINTS) return "the sweep has more than 100000 points";
  return "";
}
