// The shortest writer against texts known by hand, against std::to_chars over millions of values,
// and its table of powers of ten against exact integer arithmetic.
#include "tool/round_trip_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tool/round_trip_double_powers.h"

namespace {

std::string written(double value) {
  char buffer[SHORTEST_DOUBLE_ROOM];
  return std::string(buffer, write_shortest(buffer, value));
}

std::string expected(double value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

double from_bits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(ShortestDouble, EdgeCases) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {from_bits(1), "5e-324"},                                      // the smallest subnormal
      {from_bits(2), "1e-323"},                                      // one digit, not "9.9e-324"
      {from_bits(0x000fffffffffffff), "2.225073858507201e-308"},     // the largest subnormal
      {from_bits(0x0010000000000000), "2.2250738585072014e-308"},    // the smallest normal
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
      {std::ldexp(1.0, 1023), "8.98846567431158e+307"},
      {0.1, "0.1"},
      {0.3, "0.3"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1e23, "1e+23"},
      {5e-324, "5e-324"},
      {-1.5, "-1.5"},
      {4.7e-9, "4.7e-09"},
      {2.5e-5, "2.5e-05"},
      {1e100, "1e+100"},
      {1e-100, "1e-100"},
      {1.23e-300, "1.23e-300"},
      // Fixed or scientific, whichever is shorter, fixed on a tie.
      {1e4, "10000"},
      {1e5, "1e+05"},
      {120000.0, "120000"},
      {123456.0, "123456"},
      {1e15, "1e+15"},
      {1e-3, "0.001"},
      {1e-4, "1e-04"},
      {-1e-4, "-1e-04"},
      {1.2e-4, "0.00012"},
      {1.5e17, "1.5e+17"},
      {1e21, "1e+21"},
      {1234567890123456.8, "1234567890123456.8"},
      {123456789012.5, "123456789012.5"},
      // Integers: every digit of the double's own value once the fixed form wins.
      {9007199254740992.0, "9007199254740992"},
      {9007199254740993.0, "9007199254740992"},  // reads as 2^53
      {9007199254740996.0, "9007199254740996"},
      {12345678901234567.0, "12345678901234568"},
      {123456789012345680.0, "123456789012345680"},
      {std::ldexp(1.0, 60), "1152921504606846976"},
      {std::ldexp(1.0, 64), "18446744073709551616"},
      {std::ldexp(1.0, 70), "1180591620717411303424"},
      {1e21 + 131072, "1000000000000000131072"},
      {std::ldexp(1.0, 100), "1.2676506002282294e+30"},
      {inf, "inf"},
      {-inf, "-inf"},
      {nan, "nan"},
      {-nan, "-nan"},
      {from_bits(0x7ff0000000000001), "nan"},  // a signalling payload
  };
  for (const auto& c : cases) {
    // Nothing is written past the room.
    char buffer[SHORTEST_DOUBLE_ROOM + 16];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    char* const end = write_shortest(buffer, c.value);
    EXPECT_EQ(std::string(buffer, end), c.text) << c.text;
    EXPECT_EQ(expected(c.value), c.text) << c.text;
    EXPECT_TRUE(std::all_of(buffer + SHORTEST_DOUBLE_ROOM, std::end(buffer), [](char ch) { return ch == '#'; }))
        << c.text;
  }
}

// Compares the writer with std::to_chars on each value, naming the first few that differ.
class Differences {
 public:
  void check(double value) {
    ++checked_;
    const std::string mine = written(value), theirs = expected(value);
    if (mine != theirs && ++count_ <= 10) {
      ADD_FAILURE() << "bits " << std::hex << std::bit_cast<std::uint64_t>(value) << ": " << mine
                    << " for " << theirs;
    }
  }
  // The double and its neighbours up to three steps either side.
  void check_around(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int step = -3; step <= 3; ++step) check(from_bits(bits + static_cast<std::uint64_t>(step)));
  }
  long checked() const { return checked_; }

 private:
  long checked_ = 0;
  int count_ = 0;
};

TEST(ShortestDouble, PowersOfTwoAndTenAndTheirNeighbours) {
  Differences d;
  // Every power of two is also where the double below lies nearer than the one above.
  for (int e = -1074; e <= 1023; ++e) d.check_around(std::ldexp(1.0, e));
  for (int e = -323; e <= 308; ++e) {
    const std::string text = "1e" + std::to_string(e);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    d.check_around(value);
    d.check_around(-value);
  }
  // The subnormals with the fewest digits, every one.
  for (std::uint64_t bits = 1; bits < 70000; ++bits) d.check(from_bits(bits));
  EXPECT_GT(d.checked(), 80000);
}

TEST(ShortestDouble, AgreesWithToCharsOnMillionsOfValues) {
  std::mt19937_64 random(20270101);
  Differences d;
  // Random bit patterns: every exponent, NaN and infinity among them.
  for (int i = 0; i < 1000000; ++i) d.check(from_bits(random()));
  // Random decimals of 1 to 17 digits at every exponent, as a reader would take them.
  for (int i = 0; i < 700000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 17);
    std::uint64_t significand = 1 + random() % 9;
    for (int k = 1; k < digits; ++k) significand = significand * 10 + random() % 10;
    const int exponent = -340 + static_cast<int>(random() % 650);
    const std::string text = std::to_string(significand) + "e" + std::to_string(exponent);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    d.check(value);
  }
  // A sweep's numbers: random magnitudes from 1e-12 to 1e6, either sign.
  std::uniform_real_distribution<double> magnitude(-12.0, 6.0);
  for (int i = 0; i < 500000; ++i) d.check(std::pow(10.0, magnitude(random)) * (i % 2 == 0 ? 1 : -1));
  // Integers to 2^53 and beyond, where the fixed form shows the double's own digits.
  for (int i = 0; i < 300000; ++i) {
    d.check(static_cast<double>(random() >> (random() % 64)));
    d.check(static_cast<double>(i));
  }
  EXPECT_EQ(d.checked(), 2800000);
}

// A non-negative integer of 32-bit words, least significant first: just enough to check the
// table by multiplying, where the table was made by dividing.
using Words = std::vector<std::uint32_t>;

Words times(const Words& a, const Words& b) {
  Words r(a.size() + b.size(), 0);
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::uint64_t carry = 0;
    for (std::size_t j = 0; j < b.size(); ++j) {
      const std::uint64_t t = static_cast<std::uint64_t>(a[i]) * b[j] + r[i + j] + carry;
      r[i + j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    r[i + b.size()] = static_cast<std::uint32_t>(carry);
  }
  while (r.size() > 1 && r.back() == 0) r.pop_back();
  return r;
}

int compare(Words a, Words b) {
  while (a.size() > 1 && a.back() == 0) a.pop_back();
  while (b.size() > 1 && b.back() == 0) b.pop_back();
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// f 2^two 10^ten, the exponents of either sign.
struct Scaled {
  Words f;
  int two, ten;
};

// Compares scaled numbers exactly, with the powers of two and ten it has made kept for the next.
class Exact {
 public:
  int compare(const Scaled& a, const Scaled& b) {
    const int two = std::max({0, -a.two, -b.two}), ten = std::max({0, -a.ten, -b.ten});
    const auto whole = [&](const Scaled& s) {
      return times(times(s.f, power(twos_, 2, s.two + two)), power(tens_, 10, s.ten + ten));
    };
    return ::compare(whole(a), whole(b));
  }

 private:
  static const Words& power(std::vector<Words>& known, std::uint32_t base, int n) {
    if (known.empty()) known.push_back({1});
    while (static_cast<int>(known.size()) <= n) known.push_back(times(known.back(), {base}));
    return known[n];
  }
  std::vector<Words> twos_, tens_;
};

Words words_of(round_trip_double::Power128 p) {
  return {static_cast<std::uint32_t>(p.lo), static_cast<std::uint32_t>(p.lo >> 32),
          static_cast<std::uint32_t>(p.hi), static_cast<std::uint32_t>(p.hi >> 32)};
}

TEST(ShortestDouble, PowersOfTenMatchExactArithmetic) {
  using namespace round_trip_double;
  Exact exact;
  const auto compare = [&exact](const Scaled& a, const Scaled& b) { return exact.compare(a, b); };
  for (int e = POW10_MIN; e <= POW10_MAX; ++e) {
    // 2^b <= 10^e < 2^(b + 1).
    const int b = floor_log2_pow10(e);
    ASSERT_LE(compare({{1}, b, 0}, {{1}, 0, e}), 0) << e;
    ASSERT_LT(compare({{1}, 0, e}, {{1}, b + 1, 0}), 0) << e;
    // g - 1 <= 10^e 2^(127 - b) < g, and g - 1 has 128 bits.
    const Power128 g = pow10_128(e);
    Power128 below = g;
    if (below.lo-- == 0) --below.hi;
    ASSERT_EQ(below.hi >> 63, 1u) << e;
    ASSERT_LE(compare({words_of(below), 0, 0}, {{1}, 127 - b, e}), 0) << e;
    ASSERT_LT(compare({{1}, 127 - b, e}, {words_of(g), 0, 0}), 0) << e;
  }
  // 10^k <= 2^q < 10^(k + 1) and 10^k <= 3/4 2^q < 10^(k + 1) over a double's exponents.
  for (int q = -1074; q <= 971; ++q) {
    const int k = floor_log10_pow2(q);
    ASSERT_LE(compare({{1}, 0, k}, {{1}, q, 0}), 0) << q;
    ASSERT_LT(compare({{1}, q, 0}, {{1}, 0, k + 1}), 0) << q;
    const int k34 = floor_log10_three_quarters_pow2(q);
    ASSERT_LE(compare({{1}, 2, k34}, {{3}, q, 0}), 0) << q;
    ASSERT_LT(compare({{3}, q, 0}, {{1}, 2, k34 + 1}), 0) << q;
  }
}

}  // namespace
