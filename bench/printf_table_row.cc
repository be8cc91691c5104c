// The table row's fields as snprintf wrote them.
#include "bench/printf_table_row.h"

#include <cmath>
#include <cstdio>

namespace {

// Builds one row of the solution table as text, each number padded on the left to a fixed width or
// replaced by asterisks when it does not fit. The kind chooses the columns. Scaled values get a
// suffix letter and fixed decimals, or exponent form when their size does not suit that; both
// forms pad through this function.
std::string fit(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string fixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  // The zero before the point goes only when the text is too wide: 0.25 in 3 columns becomes .25,
  // and -0.5 becomes -.5.
  if (static_cast<int>(text.size()) > width) {
    if (text.rfind("0.", 0) == 0) {
      text.erase(0, 1);
    } else if (text.rfind("-0.", 0) == 0) {
      text.erase(1, 1);
    }
  }
  return fit(text, width);
}

std::string sci(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", decimals, value);
  return fit(buf, width);
}

std::string value(const SessionRecord& s, float v, int w) {
  const SuffixTable& suffixes = s.config.suffixes;
  const int extra = w - 9;
  char letter = ' ';
  float shown = v;
  int cls = 3;
  if (v != 0.0f) {
    const float a = std::fabs(v);
    for (int k = 1; k <= 10; ++k) {
      // Bands include their lower bound and exclude the upper; the multiplier comes from the
      // mirrored end of the table. Without a match the number stays unscaled and the letter blank.
      if (suffixes.thresholds[k + 1] <= a && a < suffixes.thresholds[k]) {
        letter = suffixes.letters[k];
        shown = v * suffixes.thresholds[11 - k];
        break;
      }
    }
    const float b = std::fabs(shown);
    // Counts the digits before the point, 1 to 3; 0 sends the number to exponent form.
    cls = b >= 1.0f && b < 10.0f ? 1 : b >= 10.0f && b < 100.0f ? 2 : b >= 100.0f && b < 1000.0f ? 3 : 0;
  }
  if (cls == 0) return sci(shown, w, 2 + extra);
  // For w = 10 and 12.3456, extra is 1 and cls 2: 3 decimals in 8 columns, 12.346, and the blank
  // and letter complete the 10.
  return fixed(shown, 7 + extra, 4 - cls + extra) + ' ' + letter;
}

}  // namespace

std::string printf_table_row(const SessionRecord& s, int kind, int i) {
  const ConfigData& cf = s.config;
  const DisplayArrays& d = s.display;
  std::string row = value(s, s.sweep.frequencyList[i], 11) + std::string(cf.frequencyUnitLabel());
  if (kind == 1) {
    row += value(s, d.array4[i], 10) + std::string(cf.voltageUnitLabel());
    row += fixed(d.array1[i], 8, 2) + " db";
    row += fixed(d.array2[i], 10, 2) + " " + std::string(cf.phaseUnitLabel());
    row += i >= 2 ? value(s, d.array3[i], 10) + std::string(cf.delayUnitLabel()) : "  ";
  } else {
    const std::string ohm(cf.impedanceUnitLabel());
    row += value(s, d.array1[i], 9) + ohm + " ";
    row += fixed(d.array2[i], 8, 2) + " " + std::string(cf.phaseUnitLabel()) + " ";
    row += value(s, d.array3[i], 9) + ohm + " ";
    row += value(s, d.array4[i], 9) + ohm;
  }
  return row;
}
