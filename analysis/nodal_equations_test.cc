// The solve against the plain elimination, to the last bit: random circuits of every branch type
// and macromodel, open branches, skipped nodes, the DC point, sweeps through 0 Hz, the failure
// rules, on the baseline registers and on the wide ones.
#include "analysis/nodal_equations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/nodal_solver.h"
#include "analysis/saturating_real.h"
#include "tests/session_fixture.h"
#include "tests/support/pivoted_reference.h"
#include "tests/support/random_circuit.h"
#include "tests/support/reference_solve.h"
#include "tests/support/test_circuit.h"

namespace {

using Cx = std::complex<double>;

bool same_bits(Cx a, Cx b) {
  return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real()) &&
         std::bit_cast<std::uint64_t>(a.imag()) == std::bit_cast<std::uint64_t>(b.imag());
}


struct Tally {
  int points = 0;
  int failed = 0;
  int pivoted = 0;
  int ill_conditioned = 0;
  int rescued = 0;     // fail in natural order without pivots, solve now
  int passed_over = 0;  // solve where a node has no entry left to pivot on
  int numerically_singular = 0;  // solved in natural order by rounding residue alone
};

// The 32-bit values that the solution arrays take from a point.
std::array<float, 4> shown(const PointSolution& p) {
  return {saturate_to_float(std::abs(p.voltage)), static_cast<float>(std::arg(p.voltage)),
          saturate_to_float(std::abs(p.impedance)), static_cast<float>(std::arg(p.impedance))};
}

bool near_ulps(float a, float b, int ulps) {
  if (a == b) return true;
  const float m = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) <= ulps * (std::nextafter(m, INFINITY) - m);
}

// Magnitudes within a few units in the last place, phases within a few units of pi's.
bool near_shown(const std::array<float, 4>& a, const std::array<float, 4>& b) {
  const float pi_ulp = std::nextafter(3.14159265f, 4.0f) - 3.14159265f;
  const auto phase = [&](float x, float y) {
    return std::fabs(std::remainder(double(x) - double(y), 2.0 * 3.14159265358979)) <= 4.0 * pi_ulp;
  };
  return near_ulps(a[0], b[0], 4) && near_ulps(a[2], b[2], 4) && phase(a[1], b[1]) &&
         phase(a[3], b[3]);
}

bool within(const PointSolution& p, const PivotedReference& r) {
  return within_bound(p.voltage, r.voltage, r.condition, r.voltage_scale) &&
         within_bound(p.impedance, r.impedance, r.condition, r.impedance_scale);
}

// Every frequency solved by the solver and by the plain elimination in natural order.
//
// In natural order the solver's lanes take exactly the plain elimination's steps: where a lane
// was not sent to the pivoting solve it gives the same outcome and the same bits.
//
// In the solver's own order the roundings differ: the 32-bit values agree within a few units in
// the last place, except where the equations are so ill-conditioned (the random gains of the
// controlled sources nearly cancel the conductances) that two correct 64-bit solves differ by
// more; there both lie within the error bound of a pivoted long-double solve. Where the plain
// elimination fails on a zero pivot while the equations are not singular, the solver solves and
// agrees with the pivoted solve.
void expect_agreement(const SessionRecord& s, NodalEquations& fast, bool natural, bool unleashed,
                      Tally& tally, const std::string& what) {
  ReferenceSolve reference;
  fast.use_natural_order(natural);
  fast.prepare(s.circuit, s.working);
  const int count = s.sweep.sweepCount;
  for (int first = 1; first <= count; first += SOLVE_LANES) {
    std::array<double, SOLVE_LANES> f{};
    for (int l = 0; l < SOLVE_LANES; ++l) f[l] = s.sweep.frequencyList[std::min(first + l, count)];
    std::array<PointSolution, SOLVE_LANES> got{};
    fast.solve(f, std::min(SOLVE_LANES, count - first + 1), got);
    for (int l = 0; l < SOLVE_LANES && first + l <= count; ++l) {
      const PointSolution want = reference.solve(s, f[l]);
      const std::string at = what + " at " + std::to_string(f[l]) + " Hz";
      ++tally.points;
      if (fast.pivoted(l)) ++tally.pivoted;
      if (natural && !fast.pivoted(l)) {
        ASSERT_EQ(got[l].ok, want.ok) << at;
        if (want.ok) {
          ASSERT_TRUE(same_bits(got[l].voltage, want.voltage))
              << at << ": " << got[l].voltage << " " << want.voltage;
          ASSERT_TRUE(same_bits(got[l].impedance, want.impedance))
              << at << ": " << got[l].impedance << " " << want.impedance;
        }
      }
      if (!want.ok) ++tally.failed;
      if (want.ok) {
        if (!got[l].ok) {
          // Only where the plain elimination's result was rounding residue of equations that are
          // singular to within 64-bit rounding, and the solver's order met the singularity
          // exactly.
          const PivotedReference r = pivoted_reference(s, f[l]);
          ASSERT_TRUE(got[l].singular && (!r.solvable || r.condition > 1e15))
              << at << ": " << want.voltage << " " << want.impedance << " condition " << double(r.condition);
          ++tally.numerically_singular;
          continue;
        }
        if (near_shown(shown(got[l]), shown(want))) continue;
        const PivotedReference r = pivoted_reference(s, f[l]);
        ++tally.ill_conditioned;
        // Singular to within 64-bit rounding: both results are rounding residue.
        if (!r.solvable || r.condition > 1e15) continue;
        ASSERT_TRUE(within(got[l], r) && within(want, r))
            << at << ": " << got[l].voltage << " " << want.voltage << " " << r.voltage << " Z "
            << got[l].impedance << " " << want.impedance << " " << r.impedance << " condition "
            << double(r.condition) << " pivoted " << fast.pivoted(l);
      } else if (!unleashed) {
        // Equations nearer singular than this may fail in 64 bits, pivots or not.
        const PivotedReference r = pivoted_reference(s, f[l]);
        if (r.solvable && r.condition < 1e10) {
          ASSERT_TRUE(got[l].ok) << at << ": " << r.voltage << " condition " << double(r.condition);
          ASSERT_TRUE(within_bound(got[l].voltage, r.voltage, r.condition, r.voltage_scale))
              << at << ": " << got[l].voltage << " " << r.voltage;
          ++tally.rescued;
        } else if (got[l].ok) {
          ++tally.passed_over;
        }
      }
    }
  }
}

TEST(NodalEquations, RandomCircuitsAgreeWithThePlainElimination) {
  auto s = fresh_session();
  auto fast = std::make_unique<NodalEquations>();
  std::vector<bool> widths = {false};
  if (NodalEquations::wide_registers_available()) widths.push_back(true);
  Tally natural;
  Tally ordered;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    CircuitMaker maker(seed);
    const int nodes = seed % 10 == 0 ? maker.uniform(30, MAX_NODES) : maker.uniform(1, 12);
    maker.lay(*s, nodes, seed % 20 == 0);
    prepare_for_solve(*s);
    const bool unleashed = seed % 8 == 0;
    if (unleashed) maker.unleash(*s);
    set_frequencies(*s, maker.frequencies());
    for (bool wide : widths) {
      fast->use_wide_registers(wide);
      const std::string what = "seed " + std::to_string(seed) + (wide ? " wide" : " baseline");
      expect_agreement(*s, *fast, true, unleashed, natural, what + " natural");
      if (HasFatalFailure()) return;
      expect_agreement(*s, *fast, false, unleashed, ordered, what);
      if (HasFatalFailure()) return;
    }
  }
  // The circuits must exercise both outcomes, the pivoting solve and the rescue of circuits the
  // plain elimination fails on.
  EXPECT_GT(ordered.failed, ordered.points / 50);
  EXPECT_LT(ordered.failed, ordered.points / 2);
  EXPECT_GT(ordered.pivoted, 0);
  std::printf("%d points: %d fail in natural order, %d pivoted, %d rescued, %d ill-conditioned, "
              "%d passed over, %d singular to within rounding\n",
              ordered.points, ordered.failed, ordered.pivoted, ordered.rescued,
              ordered.ill_conditioned, ordered.passed_over, ordered.numerically_singular);
}

// Chains whose first node's self-admittance cancels exactly (a controlled source takes away the
// conductances of its resistors, all powers of two): the plain elimination meets a zero pivot
// there and fails, though the equations are not singular. The solver solves them and agrees with
// the pivoted solve.
TEST(NodalEquations, CircuitsThatOnlyAZeroPivotStopped) {
  auto fast = std::make_unique<NodalEquations>();
  int rescued = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    auto s = fresh_session();
    CircuitMaker maker(seed);
    const int nodes = maker.uniform(2, 20);
    TestCircuit t(*s);
    t.add(AcCurrentSource, maker.uniform(1, nodes), 0, 1e-3f, 0.0f);
    const float to_ground = static_cast<float>(1 << maker.uniform(6, 12));
    const float onward = static_cast<float>(1 << maker.uniform(6, 12));
    const int r1 = t.add(Resistor, 1, 0, to_ground);
    t.add(Resistor, 1, 2, onward);
    t.add(VoltageControlledSource, 1, 0, 1.0f / to_ground + 1.0f / onward, 0.0f, r1);
    for (int k = 2; k <= nodes; ++k) {
      if (k < nodes) t.add(maker.chance(0.5) ? Resistor : Inductor, k, k + 1, maker.magnitude(2, 1));
      t.add(maker.chance(0.5) ? Resistor : Capacitor, k, 0, maker.chance(0.5) ? maker.magnitude(3, 1) : maker.magnitude(-8, 1));
    }
    s->circuit.solution_node = static_cast<std::int16_t>(maker.uniform(1, nodes));
    prepare_for_solve(*s);
    set_frequencies(*s, maker.frequencies());
    fast->prepare(s->circuit, s->working);
    ReferenceSolve reference;
    const int count = std::min<int>(s->sweep.sweepCount, SOLVE_LANES);
    std::array<double, SOLVE_LANES> f{};
    for (int l = 0; l < SOLVE_LANES; ++l) f[l] = s->sweep.frequencyList[std::min(l + 1, count)];
    std::array<PointSolution, SOLVE_LANES> got{};
    fast->solve(f, count, got);
    for (int l = 0; l < count; ++l) {
      const std::string at = "seed " + std::to_string(seed) + " at " + std::to_string(f[l]) + " Hz";
      const PivotedReference r = pivoted_reference(*s, f[l]);
      ASSERT_TRUE(r.solvable) << at;
      if (r.condition > 1e10) continue;
      ASSERT_TRUE(got[l].ok) << at;
      EXPECT_TRUE(within(got[l], r)) << at << ": " << got[l].voltage << " " << r.voltage << " Z "
                                     << got[l].impedance << " " << r.impedance;
      if (!reference.solve(*s, f[l]).ok) ++rescued;
    }
  }
  EXPECT_GT(rescued, 20);
}

// The rules for values out of the ordinary, each on a circuit that reaches it, with working values
// set beyond what any entered circuit gives.
TEST(NodalEquations, RulesForValuesOutOfTheOrdinary) {
  const struct {
    const char* name;
    void (*lay)(SessionRecord&);
    bool solves;  // at 0 Hz
    std::array<double, SOLVE_LANES> f = {};
  } cases[] = {
      // At 0 Hz node 1 has a zero pivot and nothing below it, though its row is not empty (node
      // 2 drives it); at the other frequencies of the same group it takes part.
      {"node tied by a capacitor alone, in a group through 0 Hz",
       [](SessionRecord& s) {
         TestCircuit t(s);
         t.add(Capacitor, 1, 2, 1e-6f);
         t.add(AcCurrentSource, 2, 0, 1e-3f, 0.0f);
         const int r2 = t.add(Resistor, 2, 0, 1000.0f);
         t.add(VoltageControlledSource, 1, 0, 1e-3f, 0.0f, r2);
         prepare_for_solve(s);
       },
       true,
       {0.0, 1000.0, 0.0, 50.0, 1e6, 0.0, 3.0, 7.0, 0.0, 2.0, 0.0, 0.0, 5.0, 9e5, 0.0, 1.0}},
      // At 0 Hz the capacitor leaves node 1's row empty right of its tiny pivot, while node 2
      // depends on node 1 through a huge gain: the multiplier overflows, and is never used.
      {"multiplier that overflows meets an empty pivot row",
       [](SessionRecord& s) {
         TestCircuit t(s);
         const int r1 = t.add(Resistor, 1, 0, 1e12f);
         t.add(Capacitor, 1, 2, 1e-6f);
         const int g = t.add(VoltageControlledSource, 2, 0, 1.0f, 0.0f, r1);
         t.add(AcCurrentSource, 2, 0, 1e-3f, 0.0f);
         t.add(Resistor, 2, 0, 1000.0f);
         prepare_for_solve(s);
         s.working.workingValue1[g] = 1e300;
       },
       true},
      // Node 2 depends on node 1 through an infinite gain, but node 1's row is empty right of
      // its pivot: the multiplier that is not finite reaches nothing.
      {"multiplier that is not finite meets an empty pivot row",
       [](SessionRecord& s) {
         TestCircuit t(s);
         const int r1 = t.add(Resistor, 1, 0, 1000.0f);
         const int g = t.add(VoltageControlledSource, 2, 0, 1.0f, 0.0f, r1);
         t.add(AcCurrentSource, 2, 0, 1e-3f, 0.0f);
         t.add(Resistor, 2, 0, 1000.0f);
         prepare_for_solve(s);
         s.working.workingValue1[g] = INFINITY;
       },
       false},
      // Node 1 depends on node 2 through an infinite gain, but nothing depends on node 1.
      {"value that is not finite where nothing uses it",
       [](SessionRecord& s) {
         TestCircuit t(s);
         t.add(Resistor, 1, 0, 1000.0f);
         const int r2 = t.add(Resistor, 2, 0, 1000.0f);
         const int g = t.add(VoltageControlledSource, 1, 0, 1.0f, 0.0f, r2);
         t.add(AcCurrentSource, 2, 0, 1e-3f, 0.0f);
         prepare_for_solve(s);
         s.working.workingValue1[g] = INFINITY;
       },
       false},
      {"value that is not finite between ground and ground",
       [](SessionRecord& s) {
         TestCircuit t(s);
         t.add(Resistor, 1, 0, 1000.0f);
         t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
         t.add(Resistor, 0, 0, 0.0f, 1.0f);
         prepare_for_solve(s);
       },
       false},
      {"pivot whose square underflows",
       [](SessionRecord& s) {
         TestCircuit t(s);
         const int r1 = t.add(Resistor, 1, 0, 1000.0f);
         t.add(Resistor, 2, 0, 1000.0f);
         t.add(AcCurrentSource, 2, 0, 1e-3f, 0.0f);
         prepare_for_solve(s);
         s.working.workingValue1[r1] = 1e-170;
       },
       false},
      {"pivot whose square overflows",
       [](SessionRecord& s) {
         TestCircuit t(s);
         const int r1 = t.add(Resistor, 1, 0, 1000.0f);
         t.add(Resistor, 1, 2, 1000.0f);
         t.add(Resistor, 2, 0, 1000.0f);
         t.add(AcCurrentSource, 2, 0, 1e-3f, 0.0f);
         prepare_for_solve(s);
         s.working.workingValue1[r1] = 1e200;
       },
       false},
  };
  auto fast = std::make_unique<NodalEquations>();
  ReferenceSolve reference;
  for (const auto& c : cases) {
    auto s = fresh_session();
    c.lay(*s);
    for (bool wide : {false, true}) {
      fast->use_wide_registers(wide);
      fast->prepare(s->circuit, s->working);
      std::array<PointSolution, SOLVE_LANES> got{};
      fast->solve(c.f, SOLVE_LANES, got);
      EXPECT_EQ(reference.solve(*s, 0.0).ok, c.solves) << c.name;
      for (int l = 0; l < SOLVE_LANES; ++l) {
        const PointSolution want = reference.solve(*s, c.f[l]);
        EXPECT_EQ(got[l].ok, want.ok) << c.name << (wide ? " wide" : "") << " at " << c.f[l];
        if (want.ok) {
          EXPECT_TRUE(same_bits(got[l].voltage, want.voltage)) << c.name << " at " << c.f[l];
          EXPECT_TRUE(same_bits(got[l].impedance, want.impedance)) << c.name << " at " << c.f[l];
        }
      }
    }
  }
}

// The whole sweep as an output request runs it: every sweep that solved in natural order still
// solves, and its solution arrays agree with what the plain elimination's 64-bit results give
// within a few units in the last place, except at frequencies where the equations are too
// ill-conditioned for two 64-bit solves to agree that closely.
TEST(NodalEquations, SweepFillsTheSolutionAsThePlainEliminationDid) {
  int solved = 0;
  for (unsigned seed = 1000; seed < 1100; ++seed) {
    auto s = fresh_session();
    CircuitMaker maker(seed);
    maker.lay(*s, maker.uniform(1, 20));
    prepare_for_solve(*s);
    set_frequencies(*s, maker.frequencies());
    const int count = s->sweep.sweepCount;
    ReferenceSolve reference;
    Solution want;
    bool ok = true;
    bool driven = false;
    for (int k = 1; k <= count && ok; ++k) {
      const PointSolution p = reference.solve(*s, s->sweep.frequencyList[k]);
      ok = p.ok;
      Cx v = p.voltage;
      if (v != 0.0) {
        driven = true;
      } else {
        v = 0.0;
      }
      float vm = saturate_to_float(std::hypot(v.real(), v.imag()));
      float zm = saturate_to_float(std::hypot(p.impedance.real(), p.impedance.imag()));
      want.outputPhase[k] = static_cast<float>(std::atan2(v.imag(), v.real()));
      want.drivingPointPhase[k] =
          static_cast<float>(std::atan2(p.impedance.imag(), p.impedance.real()));
      const bool dc = s->sweep.frequencyList[k] == 0.0f;
      if (dc && std::fabs(want.outputPhase[k]) > s->config.quarterTurn) vm = -vm;
      if (dc && std::fabs(want.drivingPointPhase[k]) > s->config.quarterTurn) zm = -zm;
      want.outputMagnitude[k] = vm;
      want.drivingPointMagnitude[k] = zm;
    }
    ok = ok && driven;
    ScriptedConsole sc;
    const bool solves = solve_sweep(*s, sc.con);
    if (!ok) continue;
    ASSERT_TRUE(solves) << seed;
    ++solved;
    for (int k = 1; k <= count; ++k) {
      const Solution& got = s->solution;
      const auto phase = [](float a, float b) {
        return std::fabs(std::remainder(double(a) - double(b), 2.0 * 3.14159265358979)) <= 1e-6;
      };
      if (near_ulps(got.outputMagnitude[k], want.outputMagnitude[k], 4) &&
          near_ulps(got.drivingPointMagnitude[k], want.drivingPointMagnitude[k], 4) &&
          phase(got.outputPhase[k], want.outputPhase[k]) &&
          phase(got.drivingPointPhase[k], want.drivingPointPhase[k])) {
        continue;
      }
      const PivotedReference r = pivoted_reference(*s, s->sweep.frequencyList[k]);
      EXPECT_TRUE(!r.solvable || r.condition > 1e8) << seed << " " << k << " condition " << double(r.condition);
    }
  }
  EXPECT_GT(solved, 30);
}

}  // namespace
