// Shortest numbers and SI labels.
#include "tool/number_text.h"

#include <gtest/gtest.h>

namespace {

// The float member selects the 32-bit overload; widened to double, 0.1f would print as
// 0.10000000149011612.
TEST(NumberText, ShortestRoundTrip) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{0.1f, "0.1"}, {4.7e-9f, "4.7e-09"}, {-3.0f, "-3"}, {1000.0f, "1000"}, {0.0f, "0"},
               {12.589254f, "12.589254"}, {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"}};
  for (const auto& c : cases) EXPECT_EQ(shortest_text(c.value), c.text) << c.text;
}

// 999.9999999 lies below 1e3 but above 1e3 * (1 - 1e-9) = 999.999999, so it takes the k prefix and
// rounds to 1 instead of reading 1000 Hz.
TEST(NumberText, SiLabels) {
  const struct {
    double value;
    const char* unit;
    const char* text;
  } cases[] = {{10.0, "Hz", "10 Hz"},     {1000.0, "Hz", "1 kHz"},     {1e6, "Hz", "1 MHz"},
               {2500.0, "Hz", "2.5 kHz"}, {100e-6, "s", "100 \u00b5s"}, {0.0, "s", "0 s"},
               {-2e-3, "s", "-2 ms"},     {999.9999999, "Hz", "1 kHz"}, {1.5e-9, "s", "1.5 ns"}};
  for (const auto& c : cases) EXPECT_EQ(si_text(c.value, c.unit), c.text) << c.value;
  EXPECT_EQ(figure_text(-45.0), "-45");
  EXPECT_EQ(figure_text(2.5), "2.5");
  // Formatted as -0.000 and trimmed to -0, which then drops its sign.
  EXPECT_EQ(figure_text(-0.0), "0");
}

}  // namespace
