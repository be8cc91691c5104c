// Digits of reals: the common case from the integer digits of the scaled value, the rest (values
// too near a rounding boundary to decide cheaply, very large or small values, many decimals)
// from std::to_chars, which gives exactly printf's digits.
//
// The scaled value t = |v| * 10^k is formed with one rounding (10^k is exact for |k| <= 22, and
// a negative k divides by 10^-k), so it lies within t * 2^-53 of the exact product. Rounding t to
// an integer gives the exact product's rounding unless t's fraction lies within that distance
// of one half; only then is the slow path needed.
#include "common/number_digits.h"

#include <array>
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

// The number of decimal digits of n (1 for 0).
int digit_count(std::uint64_t n) {
  static constexpr auto TENS = [] {
    std::array<std::uint64_t, 20> t{};
    t[0] = 1;
    for (std::size_t k = 1; k < t.size(); ++k) t[k] = t[k - 1] * 10;
    return t;
  }();
  // From the bit length b, floor(b * log10 2) is the digit count or one more than it.
  if (n == 0) return 1;
  const int bits = 64 - __builtin_clzll(n);
  const int t = (bits * 1233) >> 12;
  return t + 1 - (n < TENS[t] ? 1 : 0);
}

// Writes the lowest `count` decimal digits of n backwards, ending at end, and returns their
// start; n keeps the digits above them. Two digits at a time: the division by a constant is a
// multiplication, a cheaper one in 32 bits.
template <class Digits>
char* put_low_digits(char* end, Digits& n, int count) {
  for (; count >= 2; count -= 2) {
    end -= 2;
    std::memcpy(end, PAIRS + 2 * (n % 100), 2);
    n /= 100;
  }
  if (count > 0) {
    *--end = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  return end;
}

template <class Digits>
char* put_point_digits_back(char* end, Digits n, int integer, int decimals) {
  char* p = put_low_digits(end, n, decimals);
  if (decimals > 0) *--p = '.';
  return put_low_digits(p, n, integer);
}

// Writes the decimal digits of n backwards, ending at end, `integer` of them (at least) before a
// point and `decimals` after it (no point when there are none), and returns their start.
char* put_digits_back(char* end, std::uint64_t n, int integer, int decimals) {
  if (n <= UINT32_MAX) {
    return put_point_digits_back(end, static_cast<std::uint32_t>(n), integer, decimals);
  }
  return put_point_digits_back(end, n, integer, decimals);
}

// width blanks at field: narrow fields by two overlapping stores of a fixed size.
void put_blanks(char* field, int width) {
  static constexpr char BLANKS[] = "        ";
  if (width >= 8 && width <= 16) {
    std::memcpy(field, BLANKS, 8);
    std::memcpy(field + width - 8, BLANKS, 8);
  } else if (width >= 4 && width < 8) {
    std::memcpy(field, BLANKS, 4);
    std::memcpy(field + width - 4, BLANKS, 4);
  } else {
    std::memset(field, ' ', static_cast<std::size_t>(width));
  }
}

// The number of digits before the point: those of n above its decimals, at least `whole`.
int integer_digits(std::uint64_t n, int whole, int decimals) {
  const int above = digit_count(n) - decimals;
  return above > whole ? above : whole;
}

// Writes the decimal digits of n, at least `whole` + `decimals` of them, with a point before the
// last `decimals` (none when there are none), and returns the end.
char* put_digits(char* out, std::uint64_t n, int whole, int decimals) {
  const int integer = integer_digits(n, whole, decimals);
  char* const end = out + integer + (decimals > 0 ? 1 + decimals : 0);
  put_digits_back(end, n, integer, decimals);
  return end;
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

bool put_fixed_right(char* field, int width, int decimals, double value) {
  std::uint64_t n = 0;
  if (!std::isfinite(value) || decimals < 0 || decimals > FAST_DECIMALS ||
      !round_scaled(std::fabs(value) * POWERS[decimals], n)) {
    return false;
  }
  const bool negative = std::signbit(value);
  const int integer = integer_digits(n, 1, decimals);
  const int length = (negative ? 1 : 0) + integer + (decimals > 0 ? 1 + decimals : 0);
  if (length > width) return false;
  put_blanks(field, width);
  char* p = put_digits_back(field + width, n, integer, decimals);
  if (negative) p[-1] = '-';
  return true;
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
