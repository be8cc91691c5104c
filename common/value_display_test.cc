// The value display in its three widths.
#include "common/value_display.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/session_fixture.h"

namespace {

// Checks format_value against exact strings in all three widths, then without_negative_zero on
// both sides of its rounding limit. The expected letters rest on the suffix table of the shipped
// configuration.
TEST(FormatValue, ClassesWidthsAndLetters) {
  const SuffixTable& si = shipped_config().suffixes;
  // One value may change class in one width only. Narrow shows 999.96 with one decimal, and as it
  // is not below 999.95 it becomes 1.000 k; medium has two decimals and a limit of 999.995, so it
  // stays 999.96.
  const struct {
    float value;
    const char* narrow;
    const char* medium;
    const char* wide;
  } cases[] = {
      {0.0f, "    0.0  ", "    0.00  ", "    0.000  "},
      {1500.0f, "  1.500 k", "  1.5000 k", "  1.50000 k"},
      {47000.0f, "  47.00 k", "  47.000 k", "  47.0000 k"},
      {470000.0f, "  470.0 k", "  470.00 k", "  470.000 k"},
      {1.0f, "  1.000  ", "  1.0000  ", "  1.00000  "},
      {-2.5e-6f, " -2.500 u", " -2.5000 u", " -2.50000 u"},
      {1e-13f, "  100.0 f", "  100.00 f", "  100.000 f"},
      {3.3e13f, "  33.00 T", "  33.000 T", "  33.0000 T"},
      {1.5e15f, " 1.50E+15", " 1.500E+15", " 1.5000E+15"},    // above every interval
      {-2e-16f, "-2.00E-16", "-2.000E-16", "-2.0000E-16"},    // below every interval
      {999.96f, "  1.000 k", "  999.96  ", "  999.960  "},     // rounding to 1000 takes the next letter
      // The class is that of the value as written: -1 V from a solve is -0.99999994.
      {0.99999995f, "  1.000  ", "  1.0000  ", "  1.00000  "},
      {-0.99999994f, " -1.000  ", " -1.0000  ", " -1.00000  "},
      {999.9996f, "  1.000 k", "  1.0000 k", "  1.00000 k"},
      {9.99996f, "  10.00  ", "  10.000  ", "  9.99996  "},
      {99.9996e-6f, "  100.0 u", "  100.00 u", "  99.9996 u"},
      {999.9999e12f, " 1.00E+15", " 1.000E+15", " 1.0000E+15"},  // past the last letter
      {-0.0f, "    0.0  ", "    0.00  ", "    0.000  "},      // no sign on a zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_value(c.value, Width::Narrow, si), c.narrow) << c.value;
    EXPECT_EQ(format_value(c.value, Width::Medium, si), c.medium) << c.value;
    EXPECT_EQ(format_value(c.value, Width::Wide, si), c.wide) << c.value;
  }
}

TEST(WithoutNegativeZero, OnlyValuesThatRoundToZero) {
  // The limit is half of the last decimal: 0.005 for two decimals, so -0.004 becomes 0 and -0.006
  // is kept. -0.05f is kept at one decimal because the float lies slightly beyond 0.05.
  const struct {
    float value;
    int decimals;
    float kept;
  } cases[] = {{-0.004f, 2, 0.0f}, {-0.0f, 2, 0.0f}, {-0.006f, 2, -0.006f}, {-0.04f, 1, 0.0f},
               {-0.05f, 1, -0.05f}, {0.001f, 2, 0.0f}, {-12.5f, 2, -12.5f}};
  for (const auto& c : cases) {
    const float got = without_negative_zero(c.value, c.decimals);
    EXPECT_EQ(got, c.kept) << c.value;
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign bit needs its own check.
    EXPECT_FALSE(got == 0.0f && std::signbit(got)) << c.value;
  }
}

}  // namespace
