// The table row's fields as snprintf wrote them, under today's display rules.
#include "bench/printf_table_row.h"

#include <cmath>
#include <cstdio>

namespace {

// Right-justifies; text too long becomes a field of stars, so the columns stay aligned. The size
// test also keeps the unsigned subtraction below from wrapping.
std::string fit(std::string text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string fixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) return std::string(width, '*');
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string text = buf;
  if (static_cast<int>(text.size()) > width) {
    // The zero before the point is dropped only when the text is too wide: -0.1234 in six
    // characters becomes -.1234.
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

// The rules of today's value display (class of the value as written, no minus zero), with every
// field through snprintf.
bool rounds_up_to(float b, int decimals, float bound) {
  // With 3 decimals and bound 10, the limit is 9.9995, from where the text would read 10.000.
  return static_cast<double>(b) >= bound - 0.5 * std::pow(10.0, -decimals);
}

float without_minus_zero(float v, int decimals) {
  return std::fabs(static_cast<double>(v)) < 0.5 * std::pow(10.0, -decimals) ? 0.0f : v;
}

// Digits before the point, 1 to 3; 0 stands for everything else, NaN included, and leads to
// exponent form.
int value_class(float b) {
  return b >= 1.0f && b < 10.0f ? 1 : b >= 10.0f && b < 100.0f ? 2 : b >= 100.0f && b < 1000.0f ? 3 : 0;
}

// Fills w characters: the number in w - 2, a space and the suffix letter, or exponent form across
// all w. At w = 9, classes 1, 2 and 3 get 3, 2 and 1 decimals.
std::string value(const SessionRecord& s, float v, int w) {
  const SuffixTable& suffixes = s.config.suffixes;
  const int extra = w - 9;
  char letter = ' ';
  float shown = v == 0.0f ? 0.0f : v;
  int cls = 3;
  if (v != 0.0f) {
    const float a = std::fabs(v);
    int interval = 0;
    for (int k = 1; k <= 10; ++k) {
      if (suffixes.thresholds[k + 1] <= a && a < suffixes.thresholds[k]) {
        interval = k;
        letter = suffixes.letters[k];
        // The table supplies its own multipliers: shown starts at 1 only if entries k + 1 and 11 -
        // k are reciprocals.
        shown = v * suffixes.thresholds[11 - k];
        break;
      }
    }
    cls = value_class(std::fabs(shown));
    static constexpr float BOUND[4] = {0.0f, 10.0f, 100.0f, 1000.0f};
    // Rounding can add a digit: at w = 9, 9.9996 moves to class 2 and prints 10.00, while 999.96
    // takes the next larger suffix and prints 1.000. With no larger suffix to take, the unscaled
    // value goes out in exponent form.
    if (cls != 0 && rounds_up_to(std::fabs(shown), 4 - cls + extra, BOUND[cls])) {
      if (cls < 3) {
        ++cls;
      } else if (interval > 1) {
        letter = suffixes.letters[interval - 1];
        shown = v * suffixes.thresholds[12 - interval];
        cls = 1;
      } else {
        cls = 0;
        letter = ' ';
        shown = v;
      }
    }
  }
  if (cls == 0) return sci(shown, w, 2 + extra);
  return fixed(shown, 7 + extra, 4 - cls + extra) + ' ' + letter;
}

}  // namespace

std::string printf_table_row(const SessionRecord& s, int kind, int i) {
  const ConfigData& cf = s.config;
  const DisplayArrays& d = s.display;
  const auto shown = [&](int array, float v, int w) {
    return d.present(array, i) ? value(s, v, w) : std::string(w, '*');
  };
  const auto two = [&](int array, float v, int w) {
    return d.present(array, i) ? fixed(without_minus_zero(v, 2), w, 2) : std::string(w, '*');
  };
  std::string row = value(s, s.sweep.frequencyList[i], 11) + std::string(cf.frequency_unit_label());
  if (kind == 1) {
    row += shown(4, d.array4[i], 10) + std::string(cf.voltage_unit_label());
    row += two(1, d.array1[i], 8) + " db";
    row += two(2, d.array2[i], 10) + " " + std::string(cf.phase_unit_label());
    if (i < 2) {
      row += "  ";
    } else if (!d.present(3, i)) {
      // An absent delay is left blank at full width, where shown would print stars.
      row += std::string(10 + cf.delay_unit_label().size(), ' ');
    } else {
      row += value(s, d.array3[i], 10) + std::string(cf.delay_unit_label());
    }
  } else {
    const std::string ohm(cf.impedance_unit_label());
    row += shown(1, d.array1[i], 9) + ohm + " ";
    row += two(2, d.array2[i], 8) + " " + std::string(cf.phase_unit_label()) + " ";
    row += shown(3, d.array3[i], 9) + ohm + " ";
    row += shown(4, d.array4[i], 9) + ohm;
  }
  return row;
}
