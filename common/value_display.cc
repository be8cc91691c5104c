// The value display: interval by the configured thresholds, class by the scaled magnitude.
#include "common/value_display.h"

#include <cmath>

#include "common/text_format.h"

std::string format_value(float value, Width width, const SuffixTable& suffixes) {
  const int w = static_cast<int>(width);
  const int extra = w - 9;  // medium and wide show one and two more decimals
  char letter = ' ';
  float shown = value;
  int cls = 3;
  if (value != 0.0f) {
    const float a = std::fabs(value);
    for (int k = 1; k <= 10; ++k) {
      if (suffixes.thresholds[k + 1] <= a && a < suffixes.thresholds[k]) {
        letter = suffixes.letters[k];
        shown = value * suffixes.thresholds[11 - k];
        break;
      }
    }
    const float b = std::fabs(shown);
    if (b >= 1.0f && b < 10.0f) {
      cls = 1;
    } else if (b >= 10.0f && b < 100.0f) {
      cls = 2;
    } else if (b >= 100.0f && b < 1000.0f) {
      cls = 3;
    } else {
      cls = 0;
    }
  }
  char field[16];
  if (cls == 0) {
    put_sci(field, shown, w, 2 + extra);
  } else {
    const int decimals = 4 - cls + extra;
    put_fixed(field, shown, 7 + extra, decimals);
    field[7 + extra] = ' ';
    field[8 + extra] = letter;
  }
  return std::string(field, w);
}

void write_value(Console& con, Unit u, float value, Width width, const SuffixTable& suffixes) {
  con.write_open(u, format_value(value, width, suffixes));
}
