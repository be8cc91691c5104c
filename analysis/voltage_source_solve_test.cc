// Voltage sources in the nodal equations: each against the values worked out by hand, the
// impedance seen with the sources shorted, and the lane kernel (not the pivoting solve) taking
// circuits with voltage sources.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "analysis/nodal_equations.h"
#include "analysis/nodal_solver.h"
#include "analysis/source_rows.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"

namespace {

using Cx = std::complex<double>;

struct Expected {
  Cx voltage;
  double impedance;  // real: every case below is resistive
};

// Solves at 1 kHz (or the given frequency) and returns the voltage and impedance stored.
PointSolution solved(SessionRecord& s, float f = 1000.0f) {
  prepare_for_solve(s);
  s.sweep.sweepCount = 1;
  s.sweep.frequencyList[1] = f;
  ScriptedConsole sc;
  PointSolution p;
  p.ok = solve_sweep(s, sc.con);
  p.voltage = std::polar(double{s.solution.outputMagnitude[1]}, double{s.solution.outputPhase[1]});
  p.impedance = std::polar(double{s.solution.drivingPointMagnitude[1]}, double{s.solution.drivingPointPhase[1]});
  return p;
}

void expect_solution(SessionRecord& s, Expected e, const char* what, float f = 1000.0f) {
  const PointSolution p = solved(s, f);
  ASSERT_TRUE(p.ok) << what;
  EXPECT_NEAR(p.voltage.real(), e.voltage.real(), 1e-6 * std::abs(e.voltage) + 1e-9) << what;
  EXPECT_NEAR(p.voltage.imag(), e.voltage.imag(), 1e-6 * std::abs(e.voltage) + 1e-9) << what;
  EXPECT_NEAR(std::abs(p.impedance), e.impedance, 1e-5 * e.impedance) << what;
}

TEST(VoltageSources, DividerAndTheNortonEquivalent) {
  // 1 V across 1k over 3k: 0.75 V; the impedance at node 2 with the source shorted, 1k || 3k.
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
  t.add(Resistor, 1, 2, 1000.0f);
  t.add(Resistor, 2, 0, 3000.0f);
  expect_solution(*s, {{0.75, 0.0}, 750.0}, "divider");

  // 2 V at 90 degrees behind 50 Ohm into 100 Ohm, and its Norton equivalent: 40 mA at 90
  // degrees into 50 || 100 Ohm. Both give 4/3 V at 90 degrees and 33.3 Ohm.
  auto thevenin = fresh_session();
  TestCircuit a(*thevenin);
  a.add(AcVoltageSource, 1, 0, 2.0f, 90.0f);
  a.add(Resistor, 1, 2, 50.0f);
  a.add(Resistor, 2, 0, 100.0f);
  auto norton = fresh_session();
  TestCircuit b(*norton);
  b.add(AcCurrentSource, 2, 0, 0.04f, 90.0f);
  b.add(Resistor, 2, 0, 50.0f);
  b.add(Resistor, 2, 0, 100.0f);
  const Expected both{{0.0, 4.0 / 3.0}, 100.0 / 3.0};
  expect_solution(*thevenin, both, "source behind 50 Ohm");
  expect_solution(*norton, both, "Norton equivalent");
}

TEST(VoltageSources, ControlledSourcesAgainstHandValues) {
  {
    // E: 1 mV across R1, gain 100, behind 100 Ohm into 1k: 0.1 V x 1000/1100.
    auto s = fresh_session();
    TestCircuit t(*s);
    const int r1 = t.add(Resistor, 1, 0, 1000.0f);
    t.add(AcVoltageSource, 1, 0, 1e-3f, 0.0f);
    t.add(VoltageControlledVoltageSource, 3, 0, 100.0f, 0.0f, r1);
    t.add(Resistor, 3, 2, 100.0f);
    t.add(Resistor, 2, 0, 1000.0f);
    s->circuit.solution_node = 2;
    expect_solution(*s, {{0.1 * 1000.0 / 1100.0, 0.0}, 100.0 * 1000.0 / 1100.0}, "E amplifier");
  }
  {
    // H: 1 mA into R1, transresistance 2k: 2 V, behind 1k into 1k: 1 V; 500 Ohm seen.
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
    const int r1 = t.add(Resistor, 1, 0, 1000.0f);
    t.add(CurrentControlledVoltageSource, 3, 0, 2000.0f, 0.0f, r1);
    t.add(Resistor, 3, 2, 1000.0f);
    t.add(Resistor, 2, 0, 1000.0f);
    s->circuit.solution_node = 2;
    expect_solution(*s, {{1.0, 0.0}, 500.0}, "H transresistance");
  }
  {
    // A 0 V source senses 1 mA (1 V over 1k); F drives 10 x that into 100 Ohm: 1 V.
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
    t.add(Resistor, 1, 2, 1000.0f);
    const int sense = t.add(DcVoltageSource, 2, 0, 0.0f, 0.0f);
    t.add(CurrentControlledSource, 3, 0, 10.0f, 0.0f, sense);
    t.add(Resistor, 3, 0, 100.0f);
    expect_solution(*s, {{1.0, 0.0}, 100.0}, "V controlling F");
    // H on the same current, 500 Ohm: 0.5 V; G on the voltage across the source of node 1.
    auto h = fresh_session();
    TestCircuit th(*h);
    const int v = th.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
    th.add(Resistor, 1, 2, 1000.0f);
    const int z = th.add(AcVoltageSource, 2, 0, 0.0f, 0.0f);
    th.add(CurrentControlledVoltageSource, 3, 0, 500.0f, 0.0f, z);
    th.add(VoltageControlledSource, 0, 4, 2e-3f, 0.0f, v);
    th.add(Resistor, 3, 4, 1000.0f);
    th.add(Resistor, 4, 0, 1000.0f);
    // Node 4: 2 mA out of it... G drives 2 mA into its plus node 0, out of node 4, and the
    // 0.5 V through 1k: V4 = (0.5 / 1k - 2m) / (2 / 1k) = -0.75 V; 500 Ohm seen.
    expect_solution(*h, {{-0.75, 0.0}, 500.0}, "V controlling H and G");
  }
}

TEST(VoltageSources, DcSourceActsAtZeroHertzAndIsAShortElsewhere) {
  const auto circuit = [] {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(DcVoltageSource, 1, 0, 5.0f, 0.0f);
    t.add(Resistor, 1, 2, 1000.0f);
    t.add(Resistor, 2, 0, 1000.0f);
    t.add(AcCurrentSource, 2, 0, 1e-3f, 0.0f);
    return s;
  };
  auto ac = circuit();
  expect_solution(*ac, {{0.5, 0.0}, 500.0}, "1 kHz: the DC source a short", 1000.0f);
  auto dc = circuit();
  expect_solution(*dc, {{3.0, 0.0}, 500.0}, "0 Hz: 2.5 V from the source and 0.5 V", 0.0f);
}

TEST(VoltageSources, LaneKernelSolvesWithoutThePivotingSolve) {
  // A chain of sources and resistors over all 56 nodes: 56 currents beside the 56 nodes.
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
  for (int k = 2; k <= 56; ++k) {
    if (k % 2 == 0) {
      t.add(Resistor, k, k - 1, 100.0f);
      t.add(Resistor, k, 0, 100.0f);
    } else {
      t.add(VoltageControlledVoltageSource, k, 0, 1.0f, 0.0f, s->circuit.branch_count);
    }
  }
  prepare_for_solve(*s);
  static NodalEquations eq;
  eq.prepare(s->circuit, s->working);
  std::array<double, SOLVE_LANES> f{};
  for (int l = 0; l < SOLVE_LANES; ++l) f[l] = 100.0 * (l + 1);
  std::array<PointSolution, SOLVE_LANES> out{};
  eq.solve(f, SOLVE_LANES, out);
  EXPECT_EQ(eq.pivoted_lanes(), 0);
  // Each stage halves: node 2 is 0.5 V, node 3 copies the 100 Ohm's 0.5 V... down to node 56.
  for (int l = 0; l < SOLVE_LANES; ++l) {
    ASSERT_TRUE(out[l].ok) << l;
    EXPECT_NEAR(out[l].voltage.real(), std::pow(0.5, 28), 1e-12) << l;
    EXPECT_NEAR(std::abs(out[l].impedance), 50.0, 1e-9) << l;
  }

  // F and H on the current of a 0 V source, with a reactive load.
  auto m = fresh_session();
  TestCircuit u(*m);
  u.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
  u.add(SeriesRC, 1, 2, 1000.0f, 1e-6f);
  const int sense = u.add(DcVoltageSource, 2, 0, 0.0f);
  u.add(CurrentControlledVoltageSource, 3, 0, 500.0f, 0.0f, sense);
  u.add(Resistor, 3, 4, 100.0f);
  u.add(CurrentControlledSource, 4, 0, 2.0f, 0.0f, sense);
  u.add(ParallelRL, 4, 0, 1000.0f, 1e-3f);
  prepare_for_solve(*m);
  eq.prepare(m->circuit, m->working);
  eq.solve(f, SOLVE_LANES, out);
  EXPECT_EQ(eq.pivoted_lanes(), 0);
  for (int l = 0; l < SOLVE_LANES; ++l) EXPECT_TRUE(out[l].ok) << l;
}

TEST(VoltageSources, LaneKernelTakesSourcesWhereverTheyLie) {
  // Where a source's equation, whose entries are 1 and gains, would lie below a pivot of a
  // conductance, or a node has no admittance but its source's current, or the source holds the
  // node of solution (the output of an ideal amplifier is where one looks: its voltage, and no
  // impedance seen), the lane kernel still takes every frequency.
  struct Case {
    const char* what;
    void (*build)(TestCircuit&);
    Cx voltage;
    double impedance;
    bool lane_kernel;
  };
  const Case cases[] = {
      {"E on 1 mV across R1, gain 100: 0.1 V",
       [](TestCircuit& t) {
         const int r1 = t.add(Resistor, 1, 0, 1000.0f);
         t.add(AcVoltageSource, 1, 0, 1e-3f, 0.0f);
         t.add(VoltageControlledVoltageSource, 2, 0, 100.0f, 0.0f, r1);
         t.add(Resistor, 2, 0, 1000.0f);
       },
       {0.1, 0.0},
       0.0,
       true},
      {"1 V at 90 degrees and 2 V in a chain: 2 + j V",
       [](TestCircuit& t) {
         t.add(AcVoltageSource, 1, 0, 1.0f, 90.0f);
         t.add(Resistor, 1, 0, 50.0f);
         t.add(AcVoltageSource, 2, 1, 2.0f, 0.0f);
         t.add(Resistor, 2, 0, 50.0f);
       },
       {2.0, 1.0},
       0.0,
       true},
      {"non-inverting E stage, A = 100, divider 1k/1k: 2A/(A+2)",
       [](TestCircuit& t) {
         t.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
         const int sense = t.add(Resistor, 1, 2, 1e15f);
         t.add(VoltageControlledVoltageSource, 3, 0, 100.0f, 0.0f, sense);
         t.add(Resistor, 3, 2, 1000.0f);
         t.add(Resistor, 2, 0, 1000.0f);
       },
       {200.0 / 102.0, 0.0},
       0.0,
       true},
      {"E on R0's 1 V, gain 3, into 2k over 2k: 1.5 V, 2k || 2k seen with E shorted",
       [](TestCircuit& t) {
         t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
         const int r0 = t.add(Resistor, 1, 0, 1000.0f);
         t.add(VoltageControlledVoltageSource, 2, 0, 3.0f, 0.0f, r0);
         t.add(Resistor, 2, 3, 2000.0f);
         t.add(Resistor, 3, 0, 2000.0f);
       },
       {1.5, 0.0},
       1000.0,
       true},
      // 1 mA into 2k at node 1, 1 V from node 1 up to node 2, 2k and 2k from there: the
      // supernode gives 4 = 3 V1 + 1, V1 = 1 V and V3 = 1 V; seen at node 3, (2k + 2k) || 2k.
      {"a source between two nodes",
       [](TestCircuit& t) {
         t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
         t.add(Resistor, 1, 0, 2000.0f);
         t.add(AcVoltageSource, 2, 1, 1.0f, 0.0f);
         t.add(Resistor, 2, 3, 2000.0f);
         t.add(Resistor, 3, 0, 2000.0f);
       },
       {1.0, 0.0},
       4000.0 / 3.0,
       true},
      // Node 1 holds only the current source and the 0 V source that senses its 1 mA at 30 deg:
      // F drives 2 mA into 1k.
      {"a 0 V source in series, its current followed by F",
       [](TestCircuit& t) {
         t.add(AcCurrentSource, 1, 0, 1e-3f, 30.0f);
         const int sense = t.add(DcVoltageSource, 1, 2, 0.0f);
         t.add(Resistor, 2, 3, 100.0f);
         t.add(Resistor, 3, 0, 1000.0f);
         t.add(CurrentControlledSource, 4, 0, 2.0f, 0.0f, sense);
         t.add(Resistor, 4, 0, 1000.0f);
       },
       std::polar(2.0, std::numbers::pi / 6.0), 1000.0, true},
      // H from node 2 to 1 on the current of the 0 V source below it: 1 A into node 2 across
      // 100 Ohm gives V = 100 (1 - V/100), 50 V, and 100 || 100 Ohm is seen: not held.
      {"H on the current of its own chain",
       [](TestCircuit& t) {
         const int zero = t.add(DcVoltageSource, 1, 0, 0.0f);
         t.add(CurrentControlledVoltageSource, 2, 1, 100.0f, 0.0f, zero);
         t.add(Resistor, 2, 0, 100.0f);
         t.add(AcCurrentSource, 2, 0, 1.0f, 0.0f);
       },
       {50.0, 0.0},
       50.0,
       false},
  };
  static NodalEquations eq;
  std::array<double, SOLVE_LANES> f{};
  for (int l = 0; l < SOLVE_LANES; ++l) f[l] = 100.0 * (l + 1);
  for (const Case& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    c.build(t);
    prepare_for_solve(*s);
    eq.prepare(s->circuit, s->working);
    std::array<PointSolution, SOLVE_LANES> out{};
    eq.solve(f, SOLVE_LANES, out);
    if (c.lane_kernel) {
      EXPECT_EQ(eq.pivoted_lanes(), 0) << c.what;
    }
    // The values are typed as 32-bit reals: 1e-3f is 1e-3 to 5e-8.
    for (int l = 0; l < SOLVE_LANES; ++l) {
      ASSERT_TRUE(out[l].ok) << c.what;
      EXPECT_NEAR(std::abs(out[l].voltage - c.voltage), 0.0, 1e-6 * std::abs(c.voltage)) << c.what;
      EXPECT_NEAR(std::abs(out[l].impedance), c.impedance, 1e-6 * c.impedance + 1e-12) << c.what;
    }
  }
}

TEST(SourceRows, EachSourceTakesTheRowOfTheNodeItReachesNeverTheLast) {
  // Nodes 1..5, node 5 last; currents are unknowns 6..9.
  // 0 -a- 1 -b- 2 from ground; 3 -c- 5 from the node of solution; 0 -d- 4.
  const std::vector<SourceEnds> sources = {{1, 0, 6}, {2, 1, 7}, {3, 5, 8}, {0, 4, 9}};
  const SourceRows rows = pair_source_rows(9, 5, 5, sources);
  const int expected[10] = {0, 6, 7, 8, 9, 5, 1, 2, 3, 4};
  for (int u = 0; u <= 9; ++u)
    EXPECT_EQ(rows.row_of[static_cast<std::size_t>(u)], expected[u]) << u;
  EXPECT_FALSE(rows.held);
  // A chain from ground to the node of solution (0 -a- 1 -b- 2, node 2 last): its last source
  // takes that node's row, which then holds a source's equation.
  const SourceRows held = pair_source_rows(4, 2, 2, {{1, 0, 3}, {2, 1, 4}});
  EXPECT_TRUE(held.held);
  EXPECT_EQ(held.row_of[1], 3);
  EXPECT_EQ(held.row_of[2], 4);
  EXPECT_EQ(held.row_of[4], 2);
  // Where an F or H follows a current of that chain, the node keeps its own row.
  const SourceRows sensed = pair_source_rows(4, 2, 2, {{1, 0, 3, true}, {2, 1, 4}});
  EXPECT_FALSE(sensed.held);
  EXPECT_EQ(sensed.row_of[2], 2);
  EXPECT_EQ(sensed.row_of[4], 4);
}

TEST(VoltageSources, SourceAtTheNodeOfSolutionHoldsItsVoltage) {
  // The node is held by the source: its voltage, and no impedance seen there.
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(Resistor, 1, 2, 1000.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  t.add(AcVoltageSource, 2, 0, 3.0f, 0.0f);
  const PointSolution p = solved(*s);
  ASSERT_TRUE(p.ok);
  EXPECT_NEAR(p.voltage.real(), 3.0, 1e-6);
  EXPECT_NEAR(std::abs(p.impedance), 0.0, 1e-9);
}

}  // namespace
