// The digits of reals against the C library's own formatted output, which they replace: a table
// of values chosen for their edges, and a million random ones.
#include "common/number_digits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "common/text_format.h"

namespace {

std::string printf_form(const char* form, int decimals, double value) {
  char buf[NUMBER_DIGITS_ROOM];
  std::snprintf(buf, sizeof buf, form, decimals, value);
  return buf;
}

std::string fixed(int decimals, double value) {
  char buf[NUMBER_DIGITS_ROOM];
  return std::string(buf, print_fixed(buf, decimals, value));
}

std::string sci(int decimals, double value) {
  char buf[NUMBER_DIGITS_ROOM];
  return std::string(buf, print_sci(buf, decimals, value));
}

// The fields as they were written through the C library.
std::string printf_field(const std::string& text, int width) {
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

const double EDGES[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, 1.5, 2.5, -2.5, 0.125, 0.375, 0.05, 0.005, 0.0005, 0.00005,
    9.9995, -9.9995, 9.99949999, 99.995, 999.95, 999.5, 9.5, 0.95, 1.005, 1.015, 1.025, 2.675,
    1e-5, 1e-7, 123.456, -123.456, 1000.0, 9999.9999, 1e15, 1e16, 1e17, 1e22, 1e23, 4.35e-7,
    static_cast<double>(1.0005f), static_cast<double>(9.9995f), static_cast<double>(-0.015f),
    static_cast<double>(0.1f), static_cast<double>(3.3f), static_cast<double>(1e-3f),
    FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN, FLT_TRUE_MIN, DBL_MAX, DBL_MIN, DBL_TRUE_MIN,
    4.9e-324 * 3, 1e-310, 0x1p52, 0x1p52 + 1, 0x1p53, 4503599627370495.5, 0.49999999999999994,
    INFINITY, -INFINITY, NAN, -NAN};

TEST(NumberDigits, EdgesInEveryPrecision) {
  for (const double v : EDGES) {
    for (int decimals = 0; decimals <= 18; ++decimals) {
      EXPECT_EQ(fixed(decimals, v), printf_form("%.*f", decimals, v)) << v << " " << decimals;
      EXPECT_EQ(sci(decimals, v), printf_form("%.*E", decimals, v)) << v << " " << decimals;
    }
  }
}

// Every field width and precision that the tables, plots, listings and files use.
TEST(NumberDigits, FieldsAsTheyWereWritten) {
  const struct {
    int width, decimals;
  } fixed_fields[] = {{7, 4}, {7, 3}, {7, 2}, {8, 5}, {8, 4}, {8, 3}, {8, 2}, {9, 6}, {9, 5},
                      {9, 4}, {10, 2}, {6, 3}, {5, 3}, {6, 1}, {7, 1}};
  const struct {
    int width, decimals;
  } sci_fields[] = {{9, 2}, {10, 3}, {11, 4}, {15, 7}};
  for (const double v : EDGES) {
    if (!std::isfinite(v)) continue;
    for (const auto& f : fixed_fields) {
      std::string text = printf_form("%.*f", f.decimals, v);
      if (static_cast<int>(text.size()) > f.width) {
        if (text.rfind("0.", 0) == 0) {
          text.erase(0, 1);
        } else if (text.rfind("-0.", 0) == 0) {
          text.erase(1, 1);
        }
      }
      EXPECT_EQ(format_fixed(v, f.width, f.decimals), printf_field(text, f.width))
          << v << " " << f.width << "." << f.decimals;
    }
    for (const auto& f : sci_fields) {
      EXPECT_EQ(format_sci(v, f.width, f.decimals),
                printf_field(printf_form("%.*E", f.decimals, v), f.width))
          << v << " " << f.width << "." << f.decimals;
    }
  }
}

// Fixed-point fields of random widths and precisions, written in place between neighbours that
// must stay as they are.
TEST(NumberDigits, RandomFieldsLeaveTheirNeighboursAlone) {
  std::mt19937_64 rng(20261224);
  std::uniform_int_distribution<int> width_of(4, 17);
  std::uniform_int_distribution<int> precision(0, 8);
  std::uniform_real_distribution<double> decades(-9.0, 9.0);
  for (int k = 0; k < 200000; ++k) {
    double v = (rng() & 1 ? -1.0 : 1.0) * std::pow(10.0, decades(rng));
    if (k % 3 == 0) v = static_cast<float>(v);
    if (k % 3 == 1) {  // a few decimals exactly: rounding boundaries
      v = static_cast<double>(static_cast<std::int64_t>(rng() % 20000001) - 10000000) / 2000.0;
    }
    const int width = width_of(rng);
    const int decimals = precision(rng);
    std::string line(40, '#');
    const bool fits = put_fixed_right(line.data() + 10, width, decimals, v);
    std::string want = printf_form("%.*f", decimals, v);
    if (fits) {
      ASSERT_EQ(line,
                std::string(10, '#') + printf_field(want, width) + std::string(30 - width, '#'))
          << v << " " << width << "." << decimals;
    } else {
      // The text does not fit, or lies too near a rounding boundary: left to the general path.
      ASSERT_EQ(line, std::string(40, '#'));
    }
  }
}

TEST(NumberDigits, AMillionRandomValues) {
  std::mt19937_64 rng(20261223);
  std::uniform_int_distribution<int> precision(0, 7);
  std::uniform_real_distribution<double> decades(-8.0, 8.0);
  for (int k = 0; k < 1000000; ++k) {
    double v;
    switch (k % 4) {
      case 0: {  // any finite 32-bit real
        float f;
        do {
          f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        } while (!std::isfinite(f));
        v = f;
        break;
      }
      case 1:  // what the tables show: 32-bit reals of ordinary size
        v = static_cast<float>((rng() & 1 ? -1.0 : 1.0) * std::pow(10.0, decades(rng)));
        break;
      case 2:  // a few decimals exactly, or a hair beside them: rounding boundaries
        v = static_cast<double>(static_cast<std::int64_t>(rng() % 2000001) - 1000000) / 2000.0;
        if (rng() & 1) v = std::nextafter(v, (rng() & 1) ? INFINITY : -INFINITY);
        break;
      default:
        v = (rng() & 1 ? -1.0 : 1.0) * std::pow(10.0, decades(rng));
        break;
    }
    const int decimals = precision(rng);
    if (k & 1) {
      ASSERT_EQ(fixed(decimals, v), printf_form("%.*f", decimals, v)) << v << " " << decimals;
    } else {
      ASSERT_EQ(sci(decimals, v), printf_form("%.*E", decimals, v)) << v << " " << decimals;
    }
  }
}

}  // namespace
