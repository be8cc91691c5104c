// The plot's value axes: round ends and steps, degrees in the steps of a turn.
#include "tool/plot_axis.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotAxis, ValueAxesEndOnRoundSteps) {
  const struct {
    double low, high;
    bool degrees;
    double axis_low, axis_high, step;
  } cases[] = {
      {-89.4, 0.0, true, -90.0, 0.0, 15.0},      // a first-order low-pass: its 90 degrees on a line
      {138.0, 180.0, true, 135.0, 180.0, 15.0},  // an inverting stage rolling off
      {-72.0, 72.0, true, -90.0, 90.0, 30.0},    // a tank around its peak
      {-157.0, 157.0, true, -180.0, 180.0, 45.0},
      {-315.0, 0.0, true, -315.0, 0.0, 45.0},
      {-700.0, 0.0, true, -720.0, 0.0, 90.0},
      {-3000.0, 0.0, true, -3600.0, 0.0, 720.0},  // many turns: whole turns, doubled
      {-10.0, 0.0, true, -10.0, 0.0, 2.0},  // a few degrees: round figures
      {-40.0, 0.0, false, -40.0, 0.0, 5.0},
      {-134.3, -9.1, false, -140.0, 0.0, 20.0},
      {-40.0004, -0.0004, false, -40.0, 0.0, 5.0},  // a low-pass over four decades
      {-40.1, 0.0, false, -50.0, 0.0, 10.0},        // beyond the slack: the next step
  };
  for (const auto& c : cases) {
    const PlotAxis a = value_axis(c.low, c.high, 300.0, 100.0, c.degrees);
    EXPECT_DOUBLE_EQ(a.low, c.axis_low) << c.low << " to " << c.high;
    EXPECT_DOUBLE_EQ(a.high, c.axis_high) << c.low << " to " << c.high;
    EXPECT_DOUBLE_EQ(a.step, c.step) << c.low << " to " << c.high;
    EXPECT_LE((a.high - a.low) / a.step, 8.0 + 1e-9);
  }
}

}  // namespace
