// The shortest round-trip digits by a single scaling by a power of ten, as in Schubfach: the
// value's rounding interval is scaled by 10^-k, k chosen so the scaled interval is 1 to 10 wide,
// and the products are rounded to odd so that they compare with multiples of four exactly. Of the
// integers in the interval, the one with a trailing zero (one digit fewer) wins; otherwise the
// nearer of the two beside the value, the even one on a tie.
#include "tool/round_trip_double.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tool/round_trip_double_powers.h"

namespace {

using round_trip_double::Power128;
using u128 = unsigned __int128;

constexpr std::array<std::uint64_t, 20> make_powers_of_ten() {
  std::array<std::uint64_t, 20> p{};
  p[0] = 1;
  for (int i = 1; i < 20; ++i) p[i] = p[i - 1] * 10;
  return p;
}
constexpr std::array<std::uint64_t, 20> TEN_TO = make_powers_of_ten();

// The number of decimal digits of v > 0.
int digit_count(std::uint64_t v) {
  const int t = ((64 - std::countl_zero(v)) * 1233) >> 12;
  return t + 1 - (v < TEN_TO[t] ? 1 : 0);
}

// The eight digits of v < 10^8 as eight characters in memory order, worked out side by side in
// the lanes of one word: two halves of four digits, four pairs, eight digits. Each step puts the
// quotient q of a lane x in its low half and the rest in its high half as (x << w) - q (d 2^w - 1).
std::uint64_t eight_digits(std::uint32_t v) {
  const std::uint64_t x = v;
  const std::uint64_t halves = (x << 32) - (x / 10000) * (10000 * (std::uint64_t{1} << 32) - 1);
  const std::uint64_t hundreds = (halves * 10486 >> 20) & 0x0000007F0000007FULL;
  const std::uint64_t pairs = (halves << 16) - hundreds * (100 * 65536 - 1);
  const std::uint64_t tens = (pairs * 103 >> 10) & 0x000F000F000F000FULL;
  return ((pairs << 8) - tens * (10 * 256 - 1)) | 0x3030303030303030ULL;
}

// The eight digits of a and then of b (each below 10^8) as two words of characters, the same
// steps as eight_digits on four lanes: with SSE2, the halves in 32-bit lanes, the pairs and
// digits in 16-bit ones.
void sixteen_digits(std::uint32_t a, std::uint32_t b, std::uint64_t& first, std::uint64_t& second) {
#if defined(__SSE2__)
  const __m128i v = _mm_set_epi64x(b, a);
  const __m128i q = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi64x(109951163)), 40);  // v / 10^4
  const __m128i r = _mm_sub_epi64(v, _mm_mul_epu32(q, _mm_set1_epi64x(10000)));
  const __m128i halves = _mm_or_si128(q, _mm_slli_epi64(r, 32));
  const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(halves, _mm_set1_epi32(5243)), 3);
  const __m128i below = _mm_sub_epi16(halves, _mm_mullo_epi16(hundreds, _mm_set1_epi32(100)));
  const __m128i pairs = _mm_or_si128(hundreds, _mm_slli_epi32(below, 16));
  const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
  const __m128i ones = _mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10)));
  const __m128i text = _mm_or_si128(_mm_or_si128(tens, _mm_slli_epi16(ones, 8)), _mm_set1_epi8('0'));
  first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(text));
  second = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(text, text)));
#else
  first = eight_digits(a);
  second = eight_digits(b);
#endif
}

// The 24 digits of v < 10^17 with leading zeros.
void write_24_digits(char* p, std::uint64_t v) {
  const std::uint64_t top = v / 10000000000000000;
  const std::uint64_t rest = v % 10000000000000000;
  const std::uint64_t words[3] = {0x3030303030303030ULL | top << 56,
                                  eight_digits(static_cast<std::uint32_t>(rest / 100000000)),
                                  eight_digits(static_cast<std::uint32_t>(rest % 100000000))};
  std::memcpy(p, words, 24);
}

// floor(g cp / 2^128), its last bit set when the product has a fraction: rounded to odd.
std::uint64_t round_to_odd(Power128 g, std::uint64_t cp) {
  const u128 low = static_cast<u128>(g.lo) * cp;
  const u128 y = static_cast<u128>(g.hi) * cp + (low >> 64);
  return static_cast<std::uint64_t>(y >> 64) | (static_cast<std::uint64_t>(y) > 1 ? 1 : 0);
}

struct Decimal {
  std::uint64_t digits;
  int exponent;
};

// The shortest decimal that rounds to c 2^q, the nearest of them when several have as few
// digits. regular: the double below lies as far below as the one above lies above.
Decimal shortest_decimal(std::uint64_t c, int q, bool regular) {
  const std::uint64_t out = c & 1;  // an odd significand does not own its interval's ends
  const std::uint64_t cb = c << 2;
  const std::uint64_t cbr = cb + 2;
  std::uint64_t cbl;
  int k;
  if (regular) {
    cbl = cb - 2;
    k = round_trip_double::floor_log10_pow2(q);
  } else {
    cbl = cb - 1;
    k = round_trip_double::floor_log10_three_quarters_pow2(q);
  }
  const Power128 g = round_trip_double::pow10_128(-k);
  const int h = q + round_trip_double::floor_log2_pow10(-k) + 1;
  // Four times the value and the interval's ends, scaled by 10^-k.
  const std::uint64_t vb = round_to_odd(g, cb << h);
  const std::uint64_t vbl = round_to_odd(g, cbl << h);
  const std::uint64_t vbr = round_to_odd(g, cbr << h);
  const std::uint64_t s = vb >> 2;
  // The interval is under 10 wide and holds the value: of the multiples of ten, only the two
  // beside it may lie in it, and not both (0 never does). Failing those, the integers beside
  // the value: the one in the interval, or the nearer (the even one on a tie).
  const std::uint64_t lowest = vbl + out, highest = vbr - out;  // the ends it owns
  const std::uint64_t sp = s / 10;
  const bool up_in = lowest <= sp * 40;
  const bool wp_in = sp * 40 + 40 <= highest;
  const bool u_in = lowest <= s * 4;
  const bool w_in = s * 4 + 4 <= highest;
  const bool nearer_s = vb < s * 4 + 2 || (vb == s * 4 + 2 && (s & 1) == 0);
  const bool take_s = u_in && (!w_in || nearer_s);
  const bool shorter = up_in != wp_in;
  return {shorter ? sp + wp_in : s + !take_s, k + shorter};
}

// The integer c 2^q (below 10^22), all its digits.
char* write_integer(char* out, std::uint64_t c, int q) {
  const u128 v = q >= 0 ? static_cast<u128>(c) << q : c >> -q;
  const auto high = static_cast<std::uint64_t>(v / 10000000000000000);
  const auto low = static_cast<std::uint64_t>(v % 10000000000000000);
  char digits[40];
  write_24_digits(digits, high);
  const std::uint64_t words[2] = {eight_digits(static_cast<std::uint32_t>(low / 100000000)),
                                  eight_digits(static_cast<std::uint32_t>(low % 100000000))};
  std::memcpy(digits + 24, words, 16);
  const int count = high != 0 ? digit_count(high) + 16 : digit_count(low);
  std::memcpy(out, digits + 40 - count, static_cast<std::size_t>(count));
  return out + count;
}

// "e+05", "e-308": the exponents of a double's scientific form, from -324 to 308, in words of
// eight characters (the last one the length).
constexpr int EXPONENT_MIN = -324;
constexpr std::array<std::uint64_t, 308 - EXPONENT_MIN + 1> make_exponents() {
  std::array<std::uint64_t, 308 - EXPONENT_MIN + 1> table{};
  for (int x = EXPONENT_MIN; x <= 308; ++x) {
    const int size = x < 0 ? -x : x;
    char text[8] = {'e', x < 0 ? '-' : '+'};
    int length = 2;
    if (size >= 100) text[length++] = static_cast<char>('0' + size / 100);
    text[length++] = static_cast<char>('0' + size / 10 % 10);
    text[length++] = static_cast<char>('0' + size % 10);
    text[7] = static_cast<char>(length);
    std::uint64_t word = 0;
    for (int i = 7; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(text[i]);
    table[x - EXPONENT_MIN] = word;
  }
  return table;
}
constexpr std::array<std::uint64_t, 308 - EXPONENT_MIN + 1> EXPONENTS = make_exponents();

}  // namespace

char* write_shortest(char* out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  *out = '-';
  out += bits >> 63;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const auto biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0x7ff || (bits << 1) == 0) {
    if (biased != 0x7ff) {
      *out = '0';
      return out + 1;
    }
    std::memcpy(out, fraction != 0 ? "nan" : "inf", 3);
    return out + 3;
  }
  const std::uint64_t c = biased == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  const int q = biased == 0 ? -1074 : biased - 1075;
  const Decimal d = shortest_decimal(c, q, fraction != 0 || biased <= 1);
  // The digits as 17 characters, padded with zeros at the end: two words of eight and the
  // last. A normal double's have 15 to 17 digits.
  int digits;
  std::uint64_t all;
  if (d.digits >= TEN_TO[15]) {
    const bool seventeen = d.digits >= TEN_TO[16];
    digits = seventeen ? 17 : 16;
    all = seventeen ? d.digits : d.digits * 10;
  } else {
    digits = digit_count(d.digits);
    all = d.digits * TEN_TO[17 - digits];
  }
  const int x = d.exponent + digits - 1;  // the scientific exponent
  const std::uint64_t nine = all % 1000000000;
  std::uint64_t high, middle;
  sixteen_digits(static_cast<std::uint32_t>(all / 1000000000), static_cast<std::uint32_t>(nine / 10),
                 high, middle);
  const auto last = static_cast<char>('0' + nine % 10);
  // The zeros at the end are not shown (a word's last character is its highest byte).
  const int middle_zeros = std::countl_zero(middle ^ 0x3030303030303030ULL) >> 3;
  const int high_zeros = std::countl_zero(high ^ 0x3030303030303030ULL) >> 3;
  const int n = last != '0' ? 17 : middle_zeros < 8 ? 16 - middle_zeros : 8 - high_zeros;
  // The fixed form is no longer than the scientific one (n digits, a point after the first of
  // several, "e+05"): to three zeros after the point, four with a point anyway; and to three
  // zeros before it, or four with a point in the scientific form.
  const int point = n > 1 ? 1 : 0;
  const bool fixed = x >= -3 - point && x <= n + 3 + point;
  if (fixed && x >= n - 1) return write_integer(out, c, q);
  const std::uint64_t exponent = EXPONENTS[x - EXPONENT_MIN];
  if (!fixed) {
    // The first character, the point over its old place, the rest and the exponent.
    std::memcpy(out + 1, &high, 8);
    std::memcpy(out + 9, &middle, 8);
    out[17] = last;
    out[0] = static_cast<char>(high);
    out[1] = '.';
    char* const end = out + (n > 1 ? n + 1 : 1);
    std::memcpy(end, &exponent, 8);
    return end + (exponent >> 56);
  }
  if (x < 0) {
    std::memcpy(out, "0.000000", 8);
    std::memcpy(out + 1 - x, &high, 8);
    std::memcpy(out + 9 - x, &middle, 8);
    out[17 - x] = last;
    return out + n + 1 - x;
  }
  // The 17 characters, then those after the first x + 1 again one place on, past the point:
  // shifted out of one 128-bit word (byte i the i-th character).
  const u128 text = high | static_cast<u128>(middle) << 64;
  const u128 after = x < 15 ? text >> 8 * (x + 1) : 0;
  std::memcpy(out, &high, 8);
  std::memcpy(out + 8, &middle, 8);
  std::memcpy(out + x + 2, &after, 16);
  out[x + 1] = '.';
  out[17] = last;
  return out + n + 1;
}
