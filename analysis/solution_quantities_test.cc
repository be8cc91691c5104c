// Solution quantities: decibels, degrees, group delay, impedance forms, and dbr.
#include "analysis/solution_quantities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "common/command_table.h"
#include "tests/session_fixture.h"

namespace {

constexpr float PI_F = std::numbers::pi_v<float>;

struct Point {
  float f, magnitude, phase;
};

std::unique_ptr<SessionRecord> with_solution(const std::vector<Point>& points, std::int16_t quantity) {
  auto s = fresh_session();
  s->sweep.sweepCount = static_cast<std::int16_t>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    s->sweep.frequencyList[i + 1] = points[i].f;
    s->solution.outputMagnitude[i + 1] = points[i].magnitude;
    s->solution.outputPhase[i + 1] = points[i].phase;
    s->solution.drivingPointMagnitude[i + 1] = points[i].magnitude;
    s->solution.drivingPointPhase[i + 1] = points[i].phase;
  }
  s->quantityCode = quantity;
  compute_display_arrays(*s);
  return s;
}

TEST(SolutionQuantities, Levels) {
  const struct {
    float magnitude, reference, level;
  } cases[] = {
      {1.0f, 1.0f, 0.0f},     {0.5f, 1.0f, -6.02f},   {0.0f, 1.0f, 0.0f},       {10.0f, 1.0f, 20.0f},
      {-10.0f, 1.0f, 20.0f},  // a negative DC result
      {0.5f, 0.5f, 0.0f},     {0.775f, 0.775f, 0.0f}, {1.0f / std::sqrt(2.0f), 1.0f, -3.01f},
      {2e-6f, 1.0f, -113.98f},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    s->zeroDbReference = c.reference;
    s->sweep.sweepCount = 1;
    s->sweep.frequencyList[1] = 100.0f;
    s->solution.outputMagnitude[1] = c.magnitude;
    s->quantityCode = 1;
    compute_display_arrays(*s);
    EXPECT_FLOAT_EQ(s->display.array1[1], c.level) << c.magnitude << " / " << c.reference;
    EXPECT_EQ(s->display.array4[1], c.magnitude);
  }
}

TEST(SolutionQuantities, PhaseInDegreesIsZeroAtZeroHertz) {
  auto s = with_solution({{0.0f, 1.0f, PI_F}, {100.0f, 1.0f, PI_F / 4.0f}, {200.0f, 1.0f, -PI_F / 2.0f}}, 1);
  EXPECT_EQ(s->display.array2[1], 0.0f);
  EXPECT_NEAR(s->display.array2[2], 45.0f, 1e-5f);
  EXPECT_NEAR(s->display.array2[3], -90.0f, 1e-5f);
}

TEST(SolutionQuantities, GroupDelay) {
  const float d170 = 170.0f / 180.0f * PI_F;
  const struct {
    const char* name;
    Point previous, point;
    double delay;
  } cases[] = {
      {"10 degrees over 1 Hz", {1000.0f, 1.0f, 0.0f}, {1001.0f, 1.0f, -10.0f / 180.0f * PI_F}, 10.0 / 360.0},
      {"a lead counts the same", {1000.0f, 1.0f, 0.0f}, {1001.0f, 1.0f, 10.0f / 180.0f * PI_F}, 10.0 / 360.0},
      {"+170 to -170 is a 20 degree step", {1000.0f, 1.0f, d170}, {1002.0f, 1.0f, -d170}, 20.0 / 360.0 / 2.0},
      {"-170 to +170 likewise", {1000.0f, 1.0f, -d170}, {1002.0f, 1.0f, d170}, 20.0 / 360.0 / 2.0},
      {"from a 0 Hz entry", {0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, -PI_F / 2.0f}, 0.25 / 10.0},
      {"equal neighbouring frequencies", {1e7f, 1.0f, 0.1f}, {1e7f, 1.0f, 0.2f}, 0.0},
  };
  for (const auto& c : cases) {
    auto s = with_solution({c.previous, c.point}, 1);
    EXPECT_NEAR(s->display.array3[2], c.delay, 2e-6 * c.delay + 1e-12) << c.name;
    EXPECT_EQ(s->display.array3[1], 0.0f) << c.name;
  }
}

TEST(SolutionQuantities, NothingInfiniteReachesTheDisplay) {
  auto s = fresh_session();
  s->zeroDbReference = std::numeric_limits<float>::denorm_min();
  s->sweep.sweepCount = 2;
  s->sweep.frequencyList[1] = 0.0f;
  s->sweep.frequencyList[2] = std::numeric_limits<float>::denorm_min();
  s->solution.outputMagnitude[1] = std::numeric_limits<float>::max();
  s->solution.outputMagnitude[2] = std::numeric_limits<float>::max();
  s->solution.outputPhase[2] = PI_F / 2.0f;
  s->quantityCode = 1;
  compute_display_arrays(*s);
  for (int k = 1; k <= 2; ++k) {
    for (float v : {s->display.array1[k], s->display.array2[k], s->display.array3[k], s->display.array4[k]}) {
      EXPECT_TRUE(std::isfinite(v)) << k;
    }
  }
  EXPECT_NEAR(s->display.array1[1], 20.0 * std::log10(3.4028235e38 / 1.4012985e-45), 0.01);
  EXPECT_EQ(s->display.array3[2], std::numeric_limits<float>::max());
}

TEST(SolutionQuantities, ImpedanceForms) {
  const struct {
    float magnitude, phase;
    float degrees, real, imag;
  } cases[] = {
      {1000.0f, 0.0f, 0.0f, 1000.0f, 0.0f},
      {1000.0f, PI_F / 3.0f, 60.0f, 500.0f, 866.0254f},
      {50.0f, -PI_F / 2.0f, -90.0f, 0.0f, -50.0f},
      {2000.0f, 3.0f * PI_F / 4.0f, 135.0f, -1414.2136f, 1414.2136f},
      // A DC impedance of -3 kOhm is kept as -3000 at 180 degrees: its real part is -3 kOhm.
      {-3000.0f, PI_F, 180.0f, -3000.0f, 0.0f},
  };
  for (const auto& c : cases) {
    auto s = with_solution({{0.0f, c.magnitude, c.phase}}, 2);
    EXPECT_EQ(s->display.array1[1], c.magnitude);
    EXPECT_NEAR(s->display.array2[1], c.degrees, 1e-4f) << c.magnitude;  // not forced to 0 at 0 Hz
    EXPECT_NEAR(s->display.array3[1], c.real, 2e-3f) << c.magnitude;
    EXPECT_NEAR(s->display.array4[1], c.imag, 2e-3f) << c.magnitude;
  }
}

using ZeroDbReference = SessionTest;

TEST_F(ZeroDbReference, SetAndRefused) {
  const std::string prompt = "  Zero-db Reference Voltage: ";
  const Records refused = {lit(R"( \e[31m Zero reference voltage unacceptible...check and retry)"), lit(R"( \e[40m)"), " "};
  run("dbr 0.5\nset\ndbr\n775m\ndbr -1\ndbr x\n0\ndb 2\nexi\n");
  EXPECT_EQ(replies_to("dbr 0.5"), (Records{"  "}));
  EXPECT_EQ(replies_to("dbr"), (Records{"  ", prompt}));
  EXPECT_EQ(replies_to("775m"), Records{});
  Records after_dbr = {"  "};
  after_dbr.insert(after_dbr.end(), refused.begin(), refused.end());
  EXPECT_EQ(replies_to("dbr -1"), after_dbr);
  EXPECT_EQ(replies_to("dbr x"), (Records{"  ", prompt}));
  EXPECT_EQ(replies_to("0"), refused);
  EXPECT_EQ(replies_to("db 2"), (Records{"  "}));
}

TEST(ZeroDbReferenceValue, KeptWhenRefused) {
  const struct {
    const char* typed;
    float reference;
  } cases[] = {{"0.5", 0.5f}, {"775m", 0.775f}, {"1k", 1000.0f}, {"-1", 2.0f}, {"0", 2.0f}, {"", 2.0f}};
  for (const auto& c : cases) {
    auto s = fresh_session();
    s->zeroDbReference = 2.0f;
    s->circuitPending = 0;
    s->sweepPending = 0;
    s->commandIndex = cmd::DBR;
    s->secondWordPresent = false;
    ScriptedConsole sc(std::string(c.typed) + "\n");
    set_zero_db_reference(*s, sc.con);
    EXPECT_FLOAT_EQ(s->zeroDbReference, c.reference) << c.typed;
    EXPECT_EQ(s->circuitPending, 0) << c.typed;  // decibels are worked out at output time
    EXPECT_EQ(s->sweepPending, 0) << c.typed;
  }
}

}  // namespace
