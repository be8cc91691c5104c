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

// The solution keeps phases as 32-bit radians, so the angles below are built in the same precision
// the code under test receives.
constexpr float PI_F = std::numbers::pi_v<float>;

// One row for the frequency list: frequency in Hz, a signed magnitude, and a phase in radians.
struct Point {
  float f, magnitude, phase;
};

// Loads the points into a new session and computes the view of the given quantity once. The same
// magnitude and phase go into the voltage and the impedance arrays, so one table of points serves
// either quantity. The arrays are indexed without a check, so there must be no more than
// MAX_FREQUENCIES points. A caller that changes the solution afterwards has to call
// compute_display_arrays again.
std::unique_ptr<SessionRecord> with_solution(const std::vector<Point>& points, Quantity quantity) {
  auto s = fresh_session();
  s->sweep.sweepCount = static_cast<std::int16_t>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The list counts from 1: points[0] becomes entry 1, and entry 0 is left alone.
    s->sweep.frequencyList[i + 1] = points[i].f;
    s->solution.outputMagnitude[i + 1] = points[i].magnitude;
    s->solution.outputPhase[i + 1] = points[i].phase;
    s->solution.drivingPointMagnitude[i + 1] = points[i].magnitude;
    s->solution.drivingPointPhase[i + 1] = points[i].phase;
    // With phase 0 the cosine is exactly 1, so a magnitude of -LARGEST reaches the real part
    // unchanged. The overflow test relies on that to see the real column absent as well.
    s->solution.drivingPointReal[i + 1] = points[i].magnitude * std::cos(points[i].phase);
    s->solution.drivingPointImaginary[i + 1] = points[i].magnitude * std::sin(points[i].phase);
  }
  s->output.quantityCode = quantity;
  compute_display_arrays(s->solution, s->sweep, s->config, s->output.quantityCode, s->display);
  return s;
}

// The level is 20 log10(|magnitude| / reference), rounded to hundredths of a dB: 0.5 V against 1 V
// is -6.0206, expected as -6.02. EXPECT_FLOAT_EQ allows a few units in the last place, so an
// unrounded level would fail here.
TEST(SolutionQuantities, Levels) {
  const struct {
    float magnitude, reference, level;
  } cases[] = {
      {1.0f, 1.0f, 0.0f},     {0.5f, 1.0f, -6.02f},   {10.0f, 1.0f, 20.0f},
      {-10.0f, 1.0f, 20.0f},  // a negative DC result
      {0.5f, 0.5f, 0.0f},     {0.775f, 0.775f, 0.0f}, {1.0f / std::sqrt(2.0f), 1.0f, -3.01f},
      {2e-6f, 1.0f, -113.98f},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    s->sweep.zeroDbReference = c.reference;
    s->sweep.sweepCount = 1;
    s->sweep.frequencyList[1] = 100.0f;
    s->solution.outputMagnitude[1] = c.magnitude;
    s->output.quantityCode = Quantity::FrequencyResponse;
    compute_display_arrays(s->solution, s->sweep, s->config, s->output.quantityCode, s->display);
    EXPECT_FLOAT_EQ(s->display.response.level.value[1], c.level) << c.magnitude << " / " << c.reference;
    // The volts column keeps the sign that the level drops: -10 V shows as -10 V and 20 dB.
    EXPECT_EQ(s->display.response.volts.value[1], c.magnitude);
    EXPECT_TRUE(s->display.response.level.present(1)) << c.magnitude;
  }
}

TEST(SolutionQuantities, ZeroVoltageHasNoLevelPhaseOrDelay) {
  // A capacitor-coupled node at 0 V at 0 Hz, then 1 V at 100 and 200 Hz.
  auto s = with_solution({{0.0f, 0.0f, 0.0f}, {100.0f, 1.0f, PI_F}, {200.0f, 1.0f, PI_F}}, Quantity::FrequencyResponse);
  const DisplayArrays& d = s->display;
  EXPECT_FALSE(d.response.level.present(1));  // not the reference level 0.00 dB
  EXPECT_FALSE(d.response.phase.present(1));
  EXPECT_TRUE(d.response.volts.present(1));   // the voltage itself is a true 0
  // Entry 2 has a phase of its own, but a delay needs both ends of the step and entry 1 has none.
  EXPECT_FALSE(d.response.delay.present(2));  // no delay from a point without phase
  EXPECT_TRUE(d.response.level.present(2));
  EXPECT_TRUE(d.response.delay.present(3));
  // The phase is pi at both 100 and 200 Hz, so the delay is a real 0 and counts as present. The
  // flag, not the value, tells it from a missing one.
  EXPECT_EQ(d.response.delay.value[3], 0.0f);
  EXPECT_FALSE(d.overflow);
}

// The largest float marks a saturated result with either sign: the voltage case uses +LARGEST, the
// impedance case -LARGEST.
TEST(SolutionQuantities, OverflowedResultsAreNoValues) {
  constexpr float LARGEST = std::numeric_limits<float>::max();
  auto s = with_solution({{1.0f, LARGEST, 0.1f}, {10.0f, 2.0f, 0.0f}}, Quantity::FrequencyResponse);
  EXPECT_FALSE(s->display.response.level.present(1));
  EXPECT_FALSE(s->display.response.volts.present(1));
  // Overflow is judged column by column: the magnitude is lost, but the phase of 0.1 rad is still
  // a value.
  EXPECT_TRUE(s->display.response.phase.present(1));
  EXPECT_TRUE(s->display.response.level.present(2));
  EXPECT_TRUE(s->display.overflow);
  auto z = with_solution({{1.0f, -LARGEST, 0.0f}}, Quantity::Impedance);
  EXPECT_FALSE(z->display.impedance.magnitude.present(1));
  EXPECT_FALSE(z->display.impedance.real.present(1));
  EXPECT_TRUE(z->display.overflow);
  // 3e38 lies just under the largest float, about 3.403e38, so it must pass as an ordinary value:
  // 20 log10(3e38) = 769.54 dB.
  auto fine = with_solution({{1.0f, 3e38f, 0.0f}}, Quantity::FrequencyResponse);
  EXPECT_FALSE(fine->display.overflow);
  EXPECT_NEAR(fine->display.response.level.value[1], 769.54f, 0.01f);
}

// Entry 1 stores a phase of pi but has to show 0, because it is at 0 Hz. The other entries are
// converted by 180 / pi.
TEST(SolutionQuantities, PhaseInDegreesIsZeroAtZeroHertz) {
  auto s = with_solution({{0.0f, 1.0f, PI_F}, {100.0f, 1.0f, PI_F / 4.0f}, {200.0f, 1.0f, -PI_F / 2.0f}}, Quantity::FrequencyResponse);
  EXPECT_EQ(s->display.response.phase.value[1], 0.0f);
  EXPECT_NEAR(s->display.response.phase.value[2], 45.0f, 1e-5f);
  EXPECT_NEAR(s->display.response.phase.value[3], -90.0f, 1e-5f);
}

TEST(SolutionQuantities, GroupDelay) {
  // Minus the phase step over the step in angular frequency: a falling phase delays, a rising
  // one leads (a negative delay); the step is taken the short way round.
  const float d170 = 170.0f / 180.0f * PI_F;
  // The expected delays follow from minus degrees / 360 / frequency step. From +170 to -170 the
  // raw step is -340 degrees, which wraps to +20; over 2 Hz that gives -20 / 360 / 2 = -0.0278 s.
  // Without the wrap it would come out as a lag of 0.47 s.
  const struct {
    const char* name;
    Point previous, point;
    double delay;
  } cases[] = {
      {"10 degrees lag over 1 Hz", {1000.0f, 1.0f, 0.0f}, {1001.0f, 1.0f, -10.0f / 180.0f * PI_F}, 10.0 / 360.0},
      {"a lead is a negative delay", {1000.0f, 1.0f, 0.0f}, {1001.0f, 1.0f, 10.0f / 180.0f * PI_F}, -10.0 / 360.0},
      {"+170 to -170 is a 20 degree lead", {1000.0f, 1.0f, d170}, {1002.0f, 1.0f, -d170}, -20.0 / 360.0 / 2.0},
      {"-170 to +170 a 20 degree lag", {1000.0f, 1.0f, -d170}, {1002.0f, 1.0f, d170}, 20.0 / 360.0 / 2.0},
      {"from a 0 Hz entry", {0.0f, 1.0f, 0.0f}, {10.0f, 1.0f, -PI_F / 2.0f}, 0.25 / 10.0},
  };
  for (const auto& c : cases) {
    auto s = with_solution({c.previous, c.point}, Quantity::FrequencyResponse);
    // The relative part of the tolerance allows for the rounding of 32-bit phases and frequencies.
    EXPECT_NEAR(s->display.response.delay.value[2], c.delay, 2e-6 * std::fabs(c.delay) + 1e-12) << c.name;
    EXPECT_TRUE(s->display.response.delay.present(2)) << c.name;
    // Entry 1 has no predecessor to step from, so its delay stays 0.
    EXPECT_EQ(s->display.response.delay.value[1], 0.0f) << c.name;
  }
}

// Near 1e7 neighbouring floats are 1 Hz apart, so sweep points closer than that can become equal.
// The delay would then divide by a zero step; it has to be absent instead, without raising the
// overflow flag.
TEST(SolutionQuantities, AStepOfNoFrequencyHasNoGroupDelay) {
  // A fine sweep rounded to one 32-bit frequency, or two 0 Hz rows of a file.
  const struct {
    const char* name;
    Point previous, point;
  } cases[] = {
      {"equal neighbouring frequencies", {1e7f, 1.0f, 0.1f}, {1e7f, 1.0f, 0.2f}},
      {"two 0 Hz entries", {0.0f, 1.0f, 0.0f}, {0.0f, 2.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    auto s = with_solution({c.previous, c.point, {2e7f, 1.0f, 0.0f}}, Quantity::FrequencyResponse);
    EXPECT_FALSE(s->display.response.delay.present(2)) << c.name;
    EXPECT_FALSE(s->display.overflow) << c.name;
    // The next step has its delay again.
    EXPECT_TRUE(s->display.response.delay.present(3)) << c.name;
  }
}

// Extreme but finite input. 1e38 over the smallest denormal is about 7e82, too large for a float,
// yet its level is only about 1657 dB, so the ratio must not be formed in 32 bits. The delay is
// 0.25 / 1.4e-45, about 1.8e44 s, which a float cannot hold.
TEST(SolutionQuantities, NothingInfiniteReachesTheDisplay) {
  auto s = fresh_session();
  s->sweep.zeroDbReference = std::numeric_limits<float>::denorm_min();
  s->sweep.sweepCount = 2;
  s->sweep.frequencyList[1] = 0.0f;
  s->sweep.frequencyList[2] = std::numeric_limits<float>::denorm_min();
  s->solution.outputMagnitude[1] = 1e38f;
  s->solution.outputMagnitude[2] = 1e38f;
  s->solution.outputPhase[2] = -PI_F / 2.0f;
  s->output.quantityCode = Quantity::FrequencyResponse;
  compute_display_arrays(s->solution, s->sweep, s->config, s->output.quantityCode, s->display);
  for (int k = 1; k <= 2; ++k) {
    // Absent entries are checked too: the flag does not excuse an infinity or NaN left in the
    // value.
    for (float v : {s->display.response.level.value[k], s->display.response.phase.value[k], s->display.response.delay.value[k], s->display.response.volts.value[k]}) {
      EXPECT_TRUE(std::isfinite(v)) << k;
    }
  }
  EXPECT_NEAR(s->display.response.level.value[1], 20.0 * std::log10(1e38 / 1.4012985e-45), 0.01);
  // The delay over a step of the smallest frequency is held at the largest real: no value.
  EXPECT_EQ(s->display.response.delay.value[2], std::numeric_limits<float>::max());
  EXPECT_FALSE(s->display.response.delay.present(2));
  EXPECT_TRUE(s->display.overflow);
}

TEST(SolutionQuantities, ImpedanceForms) {
  const struct {
    float f, magnitude, phase;
    float degrees;
  } cases[] = {
      {100.0f, 1000.0f, 0.0f, 0.0f},
      {100.0f, 1000.0f, PI_F / 3.0f, 60.0f},
      {100.0f, 50.0f, -PI_F / 2.0f, -90.0f},
      {100.0f, 2000.0f, 3.0f * PI_F / 4.0f, 135.0f},
      // At 0 Hz the sign rides on the magnitude and the phase shows 0, as for the voltage.
      {0.0f, -3000.0f, PI_F, 0.0f},
  };
  for (const auto& c : cases) {
    auto s = with_solution({{c.f, c.magnitude, c.phase}}, Quantity::Impedance);
    // These parts deliberately disagree with the polar values. For 1000 Ohm at 60 degrees, parts
    // rebuilt from magnitude and phase would be 500 and 866, so the checks below would catch it.
    s->solution.drivingPointReal[1] = 12.5f;
    s->solution.drivingPointImaginary[1] = -7.25f;
    // The view still holds what with_solution computed, so it must be filled again from the
    // changed parts.
    compute_display_arrays(s->solution, s->sweep, s->config, s->output.quantityCode, s->display);
    EXPECT_EQ(s->display.impedance.magnitude.value[1], c.magnitude);
    EXPECT_NEAR(s->display.impedance.phase.value[1], c.degrees, 1e-4f) << c.magnitude;
    // The rectangular parts are the solve's own, not rebuilt from the 32-bit phase.
    EXPECT_EQ(s->display.impedance.real.value[1], 12.5f) << c.magnitude;
    EXPECT_EQ(s->display.impedance.imaginary.value[1], -7.25f) << c.magnitude;
  }
}

using ZeroDbReference = SessionTest;

// The whole script runs first, then the replies are looked up by the line typed. A dbr without a
// usable number asks for one, and the next line is taken as the answer: 775m answers the bare dbr,
// and 0 answers dbr x.
TEST_F(ZeroDbReference, SetAndRefused) {
  const std::string prompt = "  Zero-db Reference Voltage: ";
  const Records refused = {lit(R"( \e[31m Zero reference voltage unacceptible...check and retry)"), lit(R"( \e[40m)"), " "};
  run("dbr 0.5\nset\ndbr\n775m\ndbr -1\ndbr x\n0\ndb 2\nexi\n");
  EXPECT_EQ(replies_to("dbr 0.5"), (Records{"  "}));
  EXPECT_EQ(replies_to("dbr"), (Records{"  ", prompt}));
  EXPECT_EQ(replies_to("775m"), Records{});
  Records after_dbr = {"  "};
  after_dbr.insert(after_dbr.end(), refused.begin(), refused.end());
  // A number given on the command line and refused brings the message at once, without a prompt.
  // The leading blank record belongs to the command line, so the refused answer 0 lacks it.
  EXPECT_EQ(replies_to("dbr -1"), after_dbr);
  EXPECT_EQ(replies_to("dbr x"), (Records{"  ", prompt}));
  EXPECT_EQ(replies_to("0"), refused);
  EXPECT_EQ(replies_to("db 2"), (Records{"  "}));
}

// The reference starts at 2, which no accepted case sets, so a refused entry shows as 2 left in
// place. The suffixes scale the number: 775m is 0.775 and 1k is 1000. An empty line also keeps the
// old value.
TEST(ZeroDbReferenceValue, KeptWhenRefused) {
  const struct {
    const char* typed;
    float reference;
  } cases[] = {{"0.5", 0.5f}, {"775m", 0.775f}, {"1k", 1000.0f}, {"-1", 2.0f}, {"0", 2.0f}, {"", 2.0f}};
  for (const auto& c : cases) {
    auto s = fresh_session();
    s->sweep.zeroDbReference = 2.0f;
    // Both states start as Current so that a change to either one by the command would show.
    s->change.circuitPending = PendingState::Current;
    s->change.sweepPending = PendingState::Current;
    s->command.commandIndex = cmd::DBR;
    // Without a second word the value is read from the console, which is where the scripted line
    // waits.
    s->command.secondWordPresent = false;
    ScriptedConsole sc(std::string(c.typed) + "\n");
    set_zero_db_reference(*s, sc.con);
    EXPECT_FLOAT_EQ(s->sweep.zeroDbReference, c.reference) << c.typed;
    EXPECT_EQ(s->change.circuitPending, PendingState::Current) << c.typed;  // decibels are worked out at output time
    EXPECT_EQ(s->change.sweepPending, PendingState::Current) << c.typed;
  }
}

}  // namespace
