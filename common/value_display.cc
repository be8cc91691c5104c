// The value display: interval by the configured thresholds, class by the scaled magnitude.
#include "common/value_display.h"

#include <cmath>

#include "common/text_format.h"

namespace {

// The class of a shown magnitude: 1 for 1..10, 2 for 10..100, 3 for 100..1000, 0 otherwise.
int value_class(float b) {
  if (b >= 1.0f && b < 10.0f) return 1;
  if (b >= 10.0f && b < 100.0f) return 2;
  if (b >= 100.0f && b < 1000.0f) return 3;
  return 0;
}

// True when b, written with the given decimals, reaches the upper bound of its class
// (9.99996 with 4 decimals is written 10.0000).
bool rounds_up_to(float b, int decimals, float bound) {
  return static_cast<double>(b) >= bound - 0.5 * std::pow(10.0, -decimals);
}

}  // namespace

std::string format_value(float value, Width width, const SuffixTable& suffixes) {
  const int w = static_cast<int>(width);
  const int extra = w - 9;  // medium and wide show one and two more decimals
  char letter = ' ';
  // A zero of either sign is written without a sign.
  float shown = value == 0.0f ? 0.0f : value;
  int cls = 3;
  if (value != 0.0f) {
    const float a = std::fabs(value);
    int interval = 0;
    for (int k = 1; k <= 10; ++k) {
      if (suffixes.thresholds[k + 1] <= a && a < suffixes.thresholds[k]) {
        interval = k;
        letter = suffixes.letters[k];
        shown = value * suffixes.thresholds[11 - k];
        break;
      }
    }
    cls = value_class(std::fabs(shown));
    // The class is that of the value as it is written: a value just below a class bound
    // that rounds up to it takes the next class, and past 1000 the next interval (0.99999995
    // is 1.0000, not 1000.00 m).
    if (cls != 0) {
      static constexpr float BOUND[4] = {0.0f, 10.0f, 100.0f, 1000.0f};
      if (rounds_up_to(std::fabs(shown), 4 - cls + extra, BOUND[cls])) {
        if (cls < 3) {
          ++cls;
        } else if (interval > 1) {
          letter = suffixes.letters[interval - 1];
          shown = value * suffixes.thresholds[12 - interval];
          cls = 1;
        } else {
          cls = 0;
          letter = ' ';
          shown = value;
        }
      }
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

float without_negative_zero(float value, int decimals) {
  return std::fabs(static_cast<double>(value)) < 0.5 * std::pow(10.0, -decimals) ? 0.0f : value;
}

void write_value(Console& con, Unit u, float value, Width width, const SuffixTable& suffixes) {
  con.write_open(u, format_value(value, width, suffixes));
}
