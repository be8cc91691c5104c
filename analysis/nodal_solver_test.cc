// The nodal solver: solutions against the physics, the skip rules, the result rules, the
// progress line and the analysis error.
#include "analysis/nodal_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"

namespace {

using Cx = std::complex<double>;
constexpr double PI = std::numbers::pi;

const std::string ANALYSIS_ERROR_1 =
    lit(R"( \e[31mError in Analysis...may be due to non-contiguous Nodes resulting from Open)");
const std::string ANALYSIS_ERROR_2 = "  Branches interrupting contiguity...please check circuit";
const std::string CLEAR = "+" + std::string(30, ' ');

void set_frequencies(SessionRecord& s, const std::vector<float>& list) {
  s.sweep.sweepCount = static_cast<std::int16_t>(list.size());
  for (std::size_t k = 0; k < list.size(); ++k) s.sweep.frequencyList[k + 1] = list[k];
  s.sweep.sweepStep = list.size() > 1 ? 1.0 : 0.0;
  s.change.sweepPending = PendingState::Pending;
}

struct Outcome {
  bool ok;
  Records records;
};

Outcome solve(SessionRecord& s) {
  prepare_for_solve(s);
  ScriptedConsole sc;
  const bool ok = solve_sweep(s, sc.con);
  return {ok, sc.records()};
}

Cx voltage(const SessionRecord& s, int k) {
  return std::polar(static_cast<double>(s.solution.outputMagnitude[k]), static_cast<double>(s.solution.outputPhase[k]));
}

TEST(NodalSolver, RcLowPassCornerAndGroupDelay) {
  // 1 mA into R = 1 kOhm parallel C: 1 V at low frequency, corner at 1/(2 pi R C) = 1 kHz.
  auto s = fresh_session();
  TestCircuit t(*s);
  const float c = static_cast<float>(1.0 / (2.0 * PI * 1000.0 * 1000.0));
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  t.add(Capacitor, 1, 0, c);
  set_frequencies(*s, {1.0f, 2.0f, 1000.0f});
  ASSERT_TRUE(solve(*s).ok);
  s->output.quantityCode = Quantity::FrequencyResponse;
  compute_display_arrays(s->solution, s->sweep, s->config, s->output.quantityCode, s->display);
  EXPECT_FLOAT_EQ(s->display.response.level.value[1], 0.0f);
  EXPECT_FLOAT_EQ(s->display.response.level.value[3], -3.01f);
  EXPECT_NEAR(s->display.response.phase.value[3], -45.0f, 1e-3f);
  EXPECT_NEAR(s->display.response.volts.value[3], 1.0 / std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(s->display.response.delay.value[2], 1000.0 * c, 1e-4 * 1000.0 * c);  // RC
}

TEST(NodalSolver, ParallelTankPeaksAtResonanceWithImpedanceR) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  t.add(Inductor, 1, 0, 1e-3f);
  t.add(Capacitor, 1, 0, 1e-6f);
  const double f0 = 1.0 / (2.0 * PI * std::sqrt(1e-3 * 1e-6));
  set_frequencies(*s, {static_cast<float>(0.99 * f0), static_cast<float>(f0), static_cast<float>(1.01 * f0)});
  ASSERT_TRUE(solve(*s).ok);
  EXPECT_NEAR(s->solution.drivingPointMagnitude[2], 1000.0f, 1e-2f);
  EXPECT_NEAR(s->solution.drivingPointPhase[2], 0.0f, 1e-4f);
  EXPECT_NEAR(s->solution.outputMagnitude[2], 1.0f, 1e-5f);
  EXPECT_LT(s->solution.outputMagnitude[1], s->solution.outputMagnitude[2]);
  EXPECT_LT(s->solution.outputMagnitude[3], s->solution.outputMagnitude[2]);
  // Below resonance the inductor wins: the impedance is inductive, above it capacitive.
  EXPECT_GT(s->solution.drivingPointPhase[1], 0.0f);
  EXPECT_LT(s->solution.drivingPointPhase[3], 0.0f);
}

TEST(NodalSolver, DividerSolvedAtEachNode) {
  // 1 mA into node 1; 1k from 1 to 2, 1k from 2 to 3, 2k from 3 to ground.
  const struct {
    int node;
    double v, z;
  } cases[] = {{1, 4.0, 4000.0}, {2, 3.0, 3000.0}, {3, 2.0, 2000.0}};
  for (const auto& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
    t.add(Resistor, 1, 2, 1000.0f);
    t.add(Resistor, 2, 3, 1000.0f);
    t.add(Resistor, 3, 0, 2000.0f);
    s->circuit.solution_node = static_cast<std::int16_t>(c.node);
    set_frequencies(*s, {100.0f});
    ASSERT_TRUE(solve(*s).ok) << c.node;
    if (c.node == 2) {
      EXPECT_EQ(s->working.plus[3], 3);   // node 2 became the last row...
      EXPECT_EQ(s->working.minus[3], 2);  // ...and node 3 took its place
    }
    EXPECT_NEAR(s->solution.outputMagnitude[1], c.v, 1e-6 * c.v) << c.node;
    EXPECT_NEAR(s->solution.outputPhase[1], 0.0f, 1e-7f) << c.node;
    // The current source is open for the impedance: node 1 hangs off node 2 unloaded.
    EXPECT_NEAR(s->solution.drivingPointMagnitude[1], c.z, 1e-6 * c.z) << c.node;
  }
}

TEST(NodalSolver, SkippedNodeNumber) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 2, 1000.0f);
  t.add(Resistor, 2, 4, 1000.0f);
  t.add(Resistor, 4, 0, 1000.0f);
  set_frequencies(*s, {10.0f});
  ASSERT_TRUE(solve(*s).ok);
  EXPECT_NEAR(s->solution.outputMagnitude[1], 1.0f, 1e-6f);
  EXPECT_NEAR(s->solution.drivingPointMagnitude[1], 1000.0f, 1e-3f);
}

TEST(NodalSolver, LeftOutOfTheMatrix) {
  // 1 mA into 1 kOhm gives 1 V; the branches of each case must not change that.
  const struct {
    const char* name;
    void (*extra)(TestCircuit&, SessionRecord&);
  } cases[] = {
      {"open resistor", [](TestCircuit& t, SessionRecord&) { t.add(Resistor, 1, 0, 1000.0f, 0.0f, -1); }},
      // With its controller closed this source would cancel the node's conductance exactly.
      {"source controlled by an open branch",
       [](TestCircuit& t, SessionRecord&) {
         const int r = t.add(Resistor, 1, 0, 1000.0f, 0.0f, -1);
         t.add(VoltageControlledSource, 1, 0, 2e-3f, 0.0f, r);
       }},
      {"source with a pending reference",
       [](TestCircuit& t, SessionRecord&) { t.add(VoltageControlledSource, 1, 0, 1e-3f, 0.0f, PENDING_REF); }},
      {"source with a reference beyond the list",
       [](TestCircuit& t, SessionRecord&) { t.add(VoltageControlledSource, 1, 0, 1e-3f, 0.0f, 150); }},
      {"source whose reference was deleted",
       [](TestCircuit& t, SessionRecord&) { t.add(CurrentControlledSource, 1, 0, 1.0f, 0.0f, -DELETED_REF); }},
      {"zero-valued resistor", [](TestCircuit& t, SessionRecord&) { t.add(Resistor, 1, 0, 0.0f, 0.0f); }},
      {"zero-valued inductor", [](TestCircuit& t, SessionRecord&) { t.add(Inductor, 1, 0, 0.0f, 0.0f); }},
      {"source controlled by a zero-valued inductor",
       [](TestCircuit& t, SessionRecord&) {
         const int l = t.add(Inductor, 1, 0, 0.0f, 0.0f);
         t.add(CurrentControlledSource, 1, 0, 1.0f, 0.0f, l);
       }},
      {"DC source away from 0 Hz", [](TestCircuit& t, SessionRecord&) { t.add(DcCurrentSource, 1, 0, 5.0f, 0.0f); }},
      {"open transmission line",
       [](TestCircuit& t, SessionRecord& s) {
         const int b = t.line(1, 0, 0, 50.0f, 0.66f, 100.0f, 1.0f);
         for (int i = b; i < b + 3; ++i) s.circuit.branch(i).dep_ref = -1;
       }},
      {"line whose member 0 has zero values", [](TestCircuit& t, SessionRecord&) { t.line(1, 0, 0, 0.0f, 0.0f, 100.0f, 1.0f); }},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
    t.add(Resistor, 1, 0, 1000.0f);
    c.extra(t, *s);
    set_frequencies(*s, {1000.0f});
    const Outcome o = solve(*s);
    ASSERT_TRUE(o.ok) << c.name;
    EXPECT_NEAR(s->solution.outputMagnitude[1], 1.0f, 1e-6f) << c.name;
    EXPECT_NEAR(s->solution.drivingPointMagnitude[1], 1000.0f, 1e-3f) << c.name;
  }
}

TEST(NodalSolver, DcPointStoresNegativeValuesOfAnInvertingStage) {
  // 1 V on node 1 drives -10 mA into node 2's 1 kOhm: -10 V. Node 3 sees its own voltage
  // driven back at twice its conductance: -1 kOhm.
  const auto lay = [](SessionRecord& s, int node) {
    TestCircuit t(s);
    t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
    const int r1 = t.add(Resistor, 1, 0, 1000.0f);
    t.add(VoltageControlledSource, 2, 0, -0.01f, 0.0f, r1);
    t.add(Resistor, 2, 0, 1000.0f);
    const int r3 = t.add(Resistor, 3, 0, 1000.0f);
    t.add(VoltageControlledSource, 3, 0, 2e-3f, 0.0f, r3);
    t.add(VoltageControlledSource, 3, 0, 1e-3f, 0.0f, r1);
    s.circuit.solution_node = static_cast<std::int16_t>(node);
  };
  {
    auto s = fresh_session();
    lay(*s, 2);
    set_dc_point(*s);
    ASSERT_TRUE(solve(*s).ok);
    EXPECT_NEAR(s->solution.outputMagnitude[1], -10.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(s->solution.outputPhase[1]), PI, 1e-6);
    EXPECT_NEAR(s->solution.drivingPointMagnitude[1], 1000.0f, 1e-3f);
  }
  {
    auto s = fresh_session();
    lay(*s, 3);
    set_dc_point(*s);
    ASSERT_TRUE(solve(*s).ok);
    EXPECT_NEAR(s->solution.drivingPointMagnitude[1], -1000.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(s->solution.drivingPointPhase[1]), PI, 1e-6);
    // 1 mA driven into node 3 by node 1's volt, into -1 kOhm: -1 V.
    EXPECT_NEAR(s->solution.outputMagnitude[1], -1.0f, 1e-6f);
    s->output.quantityCode = Quantity::Impedance;
    compute_display_arrays(s->solution, s->sweep, s->config, s->output.quantityCode, s->display);
    EXPECT_NEAR(s->display.impedance.real.value[1], -1000.0f, 1e-3f);  // the real part
  }
  {
    // The same stage in a sweep that starts at 0 Hz: the 0 Hz entry carries the sign in its
    // magnitude as the DC point does; the next entry is 10 V at 180 degrees.
    auto s = fresh_session();
    lay(*s, 2);
    set_frequencies(*s, {0.0f, 10.0f});
    ASSERT_TRUE(solve(*s).ok);
    EXPECT_NEAR(s->solution.outputMagnitude[1], -10.0f, 1e-5f);
    EXPECT_NEAR(s->solution.outputMagnitude[2], 10.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(s->solution.outputPhase[2]), PI, 1e-6);
  }
}

TEST(NodalSolver, NodeNotDrivenFails) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  t.add(Resistor, 2, 0, 1000.0f);
  set_frequencies(*s, {10.0f, 20.0f});
  const Outcome o = solve(*s);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.records, (Records{"  Working!", "+/", "+-", CLEAR, ANALYSIS_ERROR_1, ANALYSIS_ERROR_2}));
  EXPECT_NE(s->change.circuitPending, PendingState::Current);
  EXPECT_NE(s->change.sweepPending, PendingState::Current);
}

TEST(NodalSolver, FailedSolveKeepsTheLastSolution) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(Resistor, 1, 0, 1000.0f);  // nothing drives the node
  set_frequencies(*s, {10.0f, 20.0f});
  s->solution.outputMagnitude[1] = 0.5f;  // as a solution brought back from a file left it
  s->solution.outputPhase[2] = -1.0f;
  s->change.circuitPending = PendingState::Current;
  s->change.sweepPending = PendingState::Current;
  EXPECT_FALSE(solve(*s).ok);
  EXPECT_EQ(s->solution.outputMagnitude[1], 0.5f);
  EXPECT_EQ(s->solution.outputPhase[2], -1.0f);
  EXPECT_EQ(s->solution.drivingPointMagnitude[1], 0.0f);
}

TEST(NodalSolver, ValidResultsTheOldRulesRefused) {
  const struct {
    const char* name;
    int second_type;
    float a, b;
    float phase;                  // of the 1 mA source, degrees
    std::vector<float> sweep;
    int k;
    Cx v;  // expected at entry k
  } cases[] = {
      // 1 mA at 90 degrees into 1 kOhm: a voltage without real part.
      {"real part zero", Resistor, 1000.0f, 0.0f, 90.0f, {100.0f}, 1, Cx(0.0, 1.0)},
      // Inductor and capacitor alone: an impedance without real part.
      {"purely reactive", Inductor, 1e-3f, 0.0f, 0.0f, {1000.0f}, 1, 0.0},
      // A capacitor-coupled node is at 0 V at the 0 Hz point of the sweep only.
      {"zero at 0 Hz only", SeriesRC, 1000.0f, 1e-6f, 0.0f, {0.0f, 1000.0f}, 1, 0.0},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(AcCurrentSource, 1, 0, 1e-3f, c.phase);
    if (c.second_type == Inductor) {
      t.add(Inductor, 1, 0, c.a);
      t.add(Capacitor, 1, 0, 1e-6f);
    } else if (c.second_type == SeriesRC) {
      t.add(Resistor, 1, 0, 1000.0f);
      t.add(Capacitor, 1, 2, 1e-6f);
      t.add(Resistor, 2, 0, 1000.0f);
    } else {
      t.add(c.second_type, 1, 0, c.a, c.b);
    }
    set_frequencies(*s, c.sweep);
    const Outcome o = solve(*s);
    ASSERT_TRUE(o.ok) << c.name;
    if (c.second_type == Inductor) {
      // X = 1 / (1/(wL) - wC)
      const double w = 2.0 * PI * 1000.0;
      const double x = 1.0 / (1.0 / (w * 1e-3) - w * 1e-6);
      EXPECT_NEAR(s->solution.drivingPointMagnitude[1], std::fabs(x), 1e-6 * std::fabs(x)) << c.name;
      EXPECT_NEAR(s->solution.drivingPointPhase[1], PI / 2.0, 1e-6) << c.name;
    } else {
      EXPECT_LE(std::abs(voltage(*s, c.k) - c.v), 1e-6) << c.name;
      if (c.v == 0.0) {
        EXPECT_EQ(s->solution.outputPhase[c.k], 0.0f) << c.name;  // no voltage, no phase
      }
    }
    EXPECT_EQ(s->change.circuitPending, PendingState::Current) << c.name;
    EXPECT_EQ(s->change.sweepPending, PendingState::Current) << c.name;
  }
}

TEST(NodalSolver, NoVoltageHasNoPhase) {
  // Away from 0 Hz nothing drives the node: 0 V, whatever the sign of the zero that the
  // negative, inductive impedance there (-1 kOhm in parallel with 1 H) makes of it.
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(DcCurrentSource, 1, 0, 1e-3f);
  const int r = t.add(Resistor, 1, 0, 1000.0f);
  t.add(VoltageControlledSource, 1, 0, 2e-3f, 0.0f, r);
  t.add(Inductor, 1, 0, 1.0f);
  set_frequencies(*s, {0.0f, 1000.0f});
  ASSERT_TRUE(solve(*s).ok);
  EXPECT_EQ(s->solution.outputMagnitude[2], 0.0f);
  EXPECT_EQ(s->solution.outputPhase[2], 0.0f);
  EXPECT_FALSE(std::signbit(s->solution.outputPhase[2]));
  EXPECT_GT(std::fabs(s->solution.drivingPointPhase[2]), PI / 2.0);
}

TEST(NodalSolver, NodeHeldAtZeroByACancelledNodeFails) {
  // Node 1's conductance is cancelled exactly by a source it controls through a capacitor
  // (which carries nothing at 0 Hz). The equations are not singular, but node 1's holds node 2
  // at 0 V: no voltage reaches the node of solution.
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 2, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 2, 1024.0f);
  const int cap = t.add(Capacitor, 1, 0, 1e-6f);
  t.add(VoltageControlledSource, 1, 0, 1.0f / 1024.0f, 0.0f, cap);
  set_dc_point(*s);
  const Outcome o = solve(*s);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.records, (Records{"  Working!", "+/", CLEAR, ANALYSIS_ERROR_1, ANALYSIS_ERROR_2}));
}

TEST(NodalSolver, ValueThatIsNotFiniteFails) {
  // A resistor of 0 Ohm read from a file (its second value keeps it from counting as empty).
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 0.0f, 1.0f);
  set_frequencies(*s, {10.0f});
  const Outcome o = solve(*s);
  EXPECT_FALSE(o.ok);
  EXPECT_EQ(o.records.back(), ANALYSIS_ERROR_2);
}

TEST(NodalSolver, ProgressLineAndFlags) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  std::vector<float> sweep;
  for (int k = 1; k <= 9; ++k) sweep.push_back(static_cast<float>(k));
  set_frequencies(*s, sweep);
  const Outcome o = solve(*s);
  ASSERT_TRUE(o.ok);
  // The progress characters are |/-\|/-\ and frequency k shows character k mod 8 + 1.
  EXPECT_EQ(o.records, (Records{"  Working!", "+/", "+-", "+\\", "+|", "+/", "+-", "+\\", "+|", "+/", CLEAR}));
  EXPECT_EQ(s->change.circuitPending, PendingState::Current);
  EXPECT_EQ(s->change.sweepPending, PendingState::Current);
}

TEST(NodalSolver, NothingToSolve) {
  {
    auto s = fresh_session();
    set_frequencies(*s, {10.0f});
    ScriptedConsole sc;
    EXPECT_FALSE(solve_sweep(*s, sc.con));
    EXPECT_EQ(sc.records(), (Records{lit(R"(   \e[35mNo circuit installed...)")}));
  }
  {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(Resistor, 1, 0, 1000.0f);
    prepare_for_solve(*s);
    ScriptedConsole sc;
    EXPECT_FALSE(solve_sweep(*s, sc.con));
    EXPECT_EQ(sc.records(), (Records{lit(R"(   \e[35mNo frequencies set...)")}));
  }
}

}  // namespace
