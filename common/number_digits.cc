// Digits of reals: the common case from the integer digits of the scaled value, the rest (values
// too near a rounding boundary to decide cheaply, very large or small values, many decimals)
// from std::to_chars, which gives exactly printf's digits.
//
// The scaled value t = |v| * 10^k is formed with one rounding (10^k is exact for |k| <= 22, and
// a negative k divides by 10^-k), so it lies within t * 2^-53 of the exact product. Rounding t to
// an integer gives the exact product's rounding unless t's fraction lies within that distance
// of one half; only then is the slow path needed.
#include "common/number_digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr double POWERS[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int EXACT_POWER = 22;
constexpr char PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";
constexpr int FAST_DECIMALS = 14;  // 10^15 scaled values keep a fraction to look at

// Writes the decimal digits of n, at least `whole` + `decimals` of them, with a point before the
// last `decimals` (none when there are none), and returns the end. The digits are divided off by
// ten, which the compiler turns into a multiplication.
char* put_digits(char* out, std::uint64_t n, int whole, int decimals) {
  char reversed[24];
  int len = 0;
  // Two digits at a time, then the last one.
  while (n >= 100) {
    const char* pair = PAIRS + 2 * (n % 100);
    reversed[len++] = pair[1];
    reversed[len++] = pair[0];
    n /= 100;
  }
  if (n >= 10) {
    const char* pair = PAIRS + 2 * n;
    reversed[len++] = pair[1];
    reversed[len++] = pair[0];
  } else {
    reversed[len++] = static_cast<char>('0' + n);
  }
  while (len < whole + decimals) reversed[len++] = '0';
  while (len > decimals) *out++ = reversed[--len];
  if (decimals > 0) {
    *out++ = '.';
    while (len > 0) *out++ = reversed[--len];
  }
  return out;
}

// t rounded to the integer the exact scaled value rounds to (halves to even, as printf), or
// false where t lies too near a half to tell.
bool round_scaled(double t, std::uint64_t& n) {
  if (!(t < 0x1p52)) return false;
  const auto whole = static_cast<std::uint64_t>(t);  // t is not negative: truncation is floor
  const double fraction = t - static_cast<double>(whole);  // exact
  if (!(std::fabs(fraction - 0.5) > t * 0x1p-53)) return false;
  n = whole + (fraction > 0.5 ? 1 : 0);
  return true;
}

int put_special(char* out, double value, bool upper) {
  char* p = out;
  if (std::signbit(value)) *p++ = '-';
  const char* word = std::isnan(value) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
  std::memcpy(p, word, 3);
  return static_cast<int>(p + 3 - out);
}

int slow_fixed(char* out, int decimals, double value) {
  const auto r = std::to_chars(out, out + NUMBER_DIGITS_ROOM, value, std::chars_format::fixed,
                               decimals);
  return static_cast<int>(r.ptr - out);
}

int slow_sci(char* out, int decimals, double value) {
  const auto r = std::to_chars(out, out + NUMBER_DIGITS_ROOM, value,
                               std::chars_format::scientific, decimals);
  for (char* p = out; p != r.ptr; ++p) {
    if (*p == 'e') *p = 'E';
  }
  return static_cast<int>(r.ptr - out);
}

}  // namespace

int print_fixed(char* out, int decimals, double value) {
  if (!std::isfinite(value)) return put_special(out, value, false);
  std::uint64_t n = 0;
  if (decimals < 0 || decimals > FAST_DECIMALS ||
      !round_scaled(std::fabs(value) * POWERS[decimals], n)) {
    return slow_fixed(out, decimals, value);
  }
  char* p = out;
  if (std::signbit(value)) *p++ = '-';
  p = put_digits(p, n, 1, decimals);
  return static_cast<int>(p - out);
}

int print_sci(char* out, int decimals, double value) {
  if (!std::isfinite(value)) return put_special(out, value, true);
  if (decimals < 0 || decimals > FAST_DECIMALS) return slow_sci(out, decimals, value);
  const double a = std::fabs(value);
  int exponent = 0;
  std::uint64_t n = 0;
  if (a != 0.0) {
    // floor(log2 a * log10 2), at most one below the decimal exponent.
    exponent = (std::ilogb(a) * 78913) >> 18;
    const double low = POWERS[decimals];
    const double high = POWERS[decimals + 1];
    double t = 0.0;
    bool fits = false;
    for (int attempt = 0; attempt < 2 && !fits; ++attempt) {
      const int k = decimals - exponent;
      if (k > EXACT_POWER || k < -EXACT_POWER) return slow_sci(out, decimals, value);
      t = k >= 0 ? a * POWERS[k] : a / POWERS[-k];
      if (t < low) {
        --exponent;
      } else if (t >= high) {
        ++exponent;
      } else {
        fits = true;
      }
    }
    if (!fits || !round_scaled(t, n)) return slow_sci(out, decimals, value);
    if (n == static_cast<std::uint64_t>(high)) {
      n = static_cast<std::uint64_t>(low);
      ++exponent;
    }
  }
  char* p = out;
  if (std::signbit(value)) *p++ = '-';
  p = put_digits(p, n, 1, decimals);  // n has exactly decimals + 1 digits (or is 0)
  *p++ = 'E';
  *p++ = exponent < 0 ? '-' : '+';
  p = put_digits(p, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent), 2, 0);
  return static_cast<int>(p - out);
}
