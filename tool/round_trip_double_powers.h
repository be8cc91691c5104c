// The 128-bit powers of ten the shortest writer scales by, made at compile time from exact
// integers, and the floor logarithms that pick them.
#ifndef CIRQ_TOOL_ROUND_TRIP_DOUBLE_POWERS_H
#define CIRQ_TOOL_ROUND_TRIP_DOUBLE_POWERS_H

#include <array>
#include <cstdint>
#include <stdexcept>

namespace round_trip_double {

// floor(e log2 10), floor(q log10 2) and floor(log10(3/4 2^q)) in fixed point, for the exponents
// of a double (the test checks them against exact integers over the whole range).
constexpr int floor_log2_pow10(int e) { return (e * 1741647) >> 19; }
constexpr int floor_log10_pow2(int q) { return (q * 1262611) >> 22; }
constexpr int floor_log10_three_quarters_pow2(int q) { return (q * 1262611 - 524031) >> 22; }

// A 128-bit number in two halves.
struct Power128 {
  std::uint64_t hi;
  std::uint64_t lo;
};

// The exponents e of the table: a double's 2^q is scaled by 10^e with e = -floor_log10_pow2(q).
constexpr int POW10_MIN = -292;
constexpr int POW10_MAX = 324;

namespace detail {

// An unsigned integer of 16 words, least significant first: enough for 2^1023 and 5^324.
struct Big {
  std::array<std::uint64_t, 16> w{};

  constexpr void times5() {
    unsigned __int128 carry = 0;
    for (std::uint64_t& x : w) {
      const unsigned __int128 p = static_cast<unsigned __int128>(x) * 5 + carry;
      x = static_cast<std::uint64_t>(p);
      carry = p >> 64;
    }
    if (carry != 0) throw std::logic_error("overflow");
  }
  // Floor division by 5.
  constexpr void divide5() {
    unsigned __int128 rest = 0;
    for (int i = 15; i >= 0; --i) {
      const unsigned __int128 x = (rest << 64) | w[i];
      w[i] = static_cast<std::uint64_t>(x / 5);
      rest = x % 5;
    }
  }
  constexpr int bit_length() const {
    for (int i = 15; i >= 0; --i) {
      if (w[i] != 0) return 64 * i + 64 - __builtin_clzll(w[i]);
    }
    return 0;
  }
  // Bit n (0 beyond either end).
  constexpr std::uint64_t bit(int n) const {
    return n < 0 || n >= 1024 ? 0 : (w[n / 64] >> (n % 64)) & 1;
  }
  // floor(this / 2^shift), or this * 2^-shift for a negative shift, cut to its low 128 bits.
  constexpr Power128 shifted(int shift) const {
    Power128 r{0, 0};
    for (int i = 127; i >= 0; --i) {
      const std::uint64_t b = bit(i + shift);
      if (i >= 64) r.hi |= b << (i - 64);
      else r.lo |= b << i;
    }
    return r;
  }
};

constexpr Power128 plus_one(Power128 p) {
  return p.lo == ~std::uint64_t{0} ? Power128{p.hi + 1, 0} : Power128{p.hi, p.lo + 1};
}

// Entry e is floor(10^e 2^(127 - floor(log2 10^e))) + 1: the 128 leading bits of 10^e, rounded
// up. For e >= 0 they are the leading bits of 5^e; for e = -m, the leading bits of 2^1023 / 5^m.
constexpr std::array<Power128, POW10_MAX - POW10_MIN + 1> make_powers() {
  std::array<Power128, POW10_MAX - POW10_MIN + 1> table{};
  Big five;  // 5^m
  five.w[0] = 1;
  Big inverse;  // floor(2^1023 / 5^m): floor(floor(a / b) / c) is floor(a / (b c))
  inverse.w[15] = std::uint64_t{1} << 63;
  for (int m = 0; m <= POW10_MAX; ++m) {
    const int length = five.bit_length();
    // 10^m = 5^m 2^m lies in [2^(m + length - 1), 2^(m + length)).
    if (floor_log2_pow10(m) != m + length - 1) throw std::logic_error("floor_log2_pow10");
    table[m - POW10_MIN] = plus_one(five.shifted(length - 128));
    if (m > 0 && -m >= POW10_MIN) {
      // 10^-m lies in [2^(-m - length), 2^(-m - length + 1)), 5^m being no power of two; the
      // entry is floor(2^(127 + length) / 5^m).
      if (floor_log2_pow10(-m) != -m - length) throw std::logic_error("floor_log2_pow10");
      table[-m - POW10_MIN] = plus_one(inverse.shifted(1023 - 127 - length));
    }
    five.times5();
    inverse.divide5();
  }
  return table;
}

}  // namespace detail

inline constexpr std::array<Power128, POW10_MAX - POW10_MIN + 1> POW10 = detail::make_powers();

// The entry for 10^e, POW10_MIN <= e <= POW10_MAX.
constexpr Power128 pow10_128(int e) { return POW10[e - POW10_MIN]; }

}  // namespace round_trip_double

#endif  // CIRQ_TOOL_ROUND_TRIP_DOUBLE_POWERS_H
