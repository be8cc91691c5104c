// Circuits that need row exchanges, solved through the whole sweep: values against the physics,
// the held node's zero impedance, and the analysis error for equations that are singular.
#include "analysis/pivoting_solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/frequency_sweep.h"
#include "analysis/nodal_solver.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"

namespace {

constexpr double PI = std::numbers::pi;

Records solve(SessionRecord& s, bool& ok) {
  prepare_for_solve(s);
  ScriptedConsole sc;
  ok = solve_sweep(s, sc.con);
  return sc.records();
}

void sweep(SessionRecord& s, const char* limits) {
  s.command.argumentText = limits;
  ScriptedConsole sc;
  enter_sweep(s, sc.con, true);
  ASSERT_TRUE(sc.records().empty()) << limits;
}

TEST(PivotingSolve, SelfAdmittanceThatCancelsExactly) {
  // Node 1's two 1024 Ohm resistors are cancelled by a source of 2/1024 S it controls through
  // the first: the elimination meets a zero pivot at node 1. Node 1's equation then says
  // V2 / 1024 = -1 mA: V2 = -1.024 V, and node 3 takes half of it through the 1k-1k divider.
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  const int r1 = t.add(Resistor, 1, 0, 1024.0f);
  t.add(Resistor, 1, 2, 1024.0f);
  t.add(Resistor, 2, 0, 1000.0f);
  t.add(Resistor, 2, 3, 1000.0f);
  t.add(Resistor, 3, 0, 1000.0f);
  t.add(VoltageControlledSource, 1, 0, 1.953125e-3f, 0.0f, r1);
  s->circuit.solution_node = 3;
  sweep(*s, "1k,2k,1k");
  bool ok = false;
  solve(*s, ok);
  ASSERT_TRUE(ok);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(s->solution.outputMagnitude[k], 0.512f, 1e-6f) << k;
    EXPECT_NEAR(std::fabs(s->solution.outputPhase[k]), PI, 1e-6) << k;
    // Node 2 is held by node 1's equation: node 3 sees its 1k to ground beside the 1k to node 2.
    EXPECT_NEAR(s->solution.drivingPointMagnitude[k], 500.0f, 1e-3f) << k;
    EXPECT_NEAR(s->solution.drivingPointPhase[k], 0.0f, 1e-6f) << k;
  }
}

TEST(PivotingSolve, NodeOfSolutionHeldByTheRestHasImpedanceZero) {
  // Node 1 has no conductance at 0 Hz, only a source driven by node 2's voltage: its equation
  // -1 mS x V2 = 1 mA holds node 2 at -1 V whatever is connected there, so the impedance seen
  // at node 2 is 0.
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  const int r2 = t.add(Resistor, 2, 0, 1000.0f);
  t.add(VoltageControlledSource, 1, 0, 1e-3f, 0.0f, r2);
  const int c1 = t.add(Capacitor, 1, 0, 1e-6f);
  t.add(VoltageControlledSource, 2, 0, 1e-3f, 0.0f, c1);
  set_dc_point(*s);
  bool ok = false;
  solve(*s, ok);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(s->solution.outputMagnitude[1], -1.0f, 1e-6f);
  EXPECT_EQ(s->solution.drivingPointMagnitude[1], 0.0f);
}

TEST(PivotingSolve, SingularEquationsNameTheFrequency) {
  // Nothing ties the two nodes to ground: their equations are singular at every frequency (and
  // with 1024 Ohm exactly so, without a rounding residue left in the last pivot).
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 2, 1, 1e-3f, 0.0f);
  t.add(Resistor, 1, 2, 1024.0f);
  sweep(*s, "1k,2k,1k");
  bool ok = true;
  const Records records = solve(*s, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(records, (Records{"  Working!", "+/", "+" + std::string(30, ' '),
                              lit(R"( \e[31mError in Analysis...may be due to non-contiguous Nodes resulting from Open)"),
                              "  Branches interrupting contiguity...please check circuit",
                              "  The circuit has no unique solution at  1.00000 kHz "}));
  EXPECT_NE(s->change.circuitPending, PendingState::Current);
}

}  // namespace
