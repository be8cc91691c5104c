// The number scan with its quirks: a 7-digit mantissa, at most 9 decimals, an exponent that
// stops growing at 29, and signs that count wherever they are typed.
#include "common/number_entry.h"

#include <cfloat>
#include <cmath>
#include <limits>

Fields split_fields(FixedText<64> line) {
  const std::size_t length = line.length();
  for (std::size_t c = 61; c <= 64; ++c) line.col(c) = ';';
  Fields fields;
  std::array<std::size_t, 6> separator{};  // 1..5
  std::size_t found = 0;
  for (std::size_t c = 1; c <= 64 && found < 5; ++c) {
    const char ch = line.col(c);
    if (ch == ';' || ch == '/' || ch == ',') separator[++found] = c;
  }
  if (found < 5) separator[5] = length;
  std::size_t start = 1;
  for (std::size_t k = 1; k <= 5; ++k) {
    const std::size_t end = separator[k];  // exclusive
    if (end > start) fields[k] = line.columns(start, end - 1);
    start = end + 1;
  }
  return fields;
}

ThreeNumbers read_three_numbers(const FixedText<48>& text, const SuffixTable& suffixes) {
  FixedText<64> line(text.view());
  line.col(49) = ';';
  line.col(50) = ';';
  const Fields f = split_fields(line);
  return {parse_number(f[1], suffixes), parse_number(f[2], suffixes), parse_number(f[3], suffixes)};
}

float parse_number(const FixedText<48>& field, const SuffixTable& suffixes) {
  const std::size_t n = field.length();
  if (n == 0) return 0.0f;
  std::int32_t mantissa = 0;
  std::int32_t exponent = 0;
  std::int32_t scale = 0;
  std::int32_t sign = 1;
  bool point = false;
  bool in_exponent = false;
  for (std::size_t i = 1; i <= n; ++i) {
    const char c = field.col(i);
    if (c > 'u') continue;
    if (c < '0') {
      if (c == '+') {
        sign = 1;
      } else if (c == '-') {
        sign = -1;
      } else if (c == '.') {
        if (in_exponent) break;
        point = true;
      }
      continue;
    }
    if (c <= '9') {
      const int d = c - '0';
      if (in_exponent) {
        // Exponent digits stop once the exponent has reached 29: 1e300 reads as 1E+30.
        if (exponent < 29) exponent = 10 * exponent + d;
      } else if (mantissa < 999999) {
        mantissa = 10 * mantissa + d;
        if (point && scale > -9) --scale;
      }
      // Digits after the mantissa is full are dropped unscaled: 12345678 reads as 1234567.
      continue;
    }
    if (c == 'E' || c == 'e') {
      in_exponent = true;
      if (mantissa == 0) mantissa = 1;
      mantissa *= sign;
      sign = 1;
      continue;
    }
    // A multiplier letter ends the scan; of several equal letters the last one counts.
    int letter = 0;
    for (int k = 1; k <= 10; ++k) {
      if (suffixes.letters[k] == c) letter = k;
    }
    if (letter != 0) {
      exponent = suffixes.powers[letter];
      if (mantissa == 0) mantissa = 1;
      break;
    }
  }
  if (in_exponent) {
    exponent *= sign;
  } else {
    mantissa *= sign;
  }
  exponent += scale;
  const double value = static_cast<double>(mantissa) * std::pow(10.0, exponent);
  // Saturate rather than overflow a 32-bit real to infinity (1e39, 1e99).
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

std::int16_t round_to_int16(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::round(value);  // halves away from zero
  if (r >= std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
  if (r <= std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
  return static_cast<std::int16_t>(r);
}

std::int16_t text_to_integer(const FixedText<48>& text, const SuffixTable& suffixes) {
  if (text[0] < '0' || text[0] > '9') return -1;
  return round_to_int16(parse_number(text, suffixes));
}
