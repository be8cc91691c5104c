// The solve against the plain elimination, to the last bit: random circuits of every branch type
// and macromodel, open branches, skipped nodes, the DC point, sweeps through 0 Hz, the failure
// rules, on the baseline registers and on the wide ones.
#include "analysis/nodal_equations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/nodal_solver.h"
#include "analysis/saturating_real.h"
#include "tests/session_fixture.h"
#include "tests/support/reference_solve.h"
#include "tests/support/test_circuit.h"

namespace {

using Cx = std::complex<double>;

bool same_bits(Cx a, Cx b) {
  return std::bit_cast<std::uint64_t>(a.real()) == std::bit_cast<std::uint64_t>(b.real()) &&
         std::bit_cast<std::uint64_t>(a.imag()) == std::bit_cast<std::uint64_t>(b.imag());
}

bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// Random circuits as the editor would store them.
class CircuitMaker {
 public:
  explicit CircuitMaker(unsigned seed) : rng_(seed) {}

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  // A magnitude spread over decades around 10^centre.
  float magnitude(double centre, double spread) {
    return static_cast<float>(
        std::pow(10.0, centre + std::uniform_real_distribution<double>(-spread, spread)(rng_)));
  }

  // Lays a circuit on the node numbers 1..nodes, some of them left unused; a dense one has its
  // first node tied to every other, which fills the whole matrix.
  void lay(SessionRecord& s, int nodes, bool dense = false) {
    std::vector<int> used;
    for (int k = 1; k <= nodes; ++k) {
      if (k == nodes || !chance(0.1)) used.push_back(k);
    }
    const auto node = [&] {
      return chance(0.25) ? 0 : used[uniform(0, static_cast<int>(used.size()) - 1)];
    };
    TestCircuit t(s);
    t.add(AcCurrentSource, used[0], 0, magnitude(-3, 1), static_cast<float>(uniform(-180, 180)));
    // A backbone keeps most nodes tied together, so that most circuits solve.
    for (std::size_t k = 1; k < used.size(); ++k) {
      if (!chance(0.9)) continue;
      t.add(chance(0.5) ? SeriesRL : Resistor, used[k - 1], used[k], magnitude(2, 1),
            magnitude(-5, 2));
    }
    if (dense) {
      for (std::size_t k = 1; k < used.size(); ++k) {
        t.add(SeriesRL, used[0], used[k], magnitude(2, 1), magnitude(-5, 2));
      }
    }
    const int extra = uniform(1, std::min(dense ? 40 : 150, 3 * nodes + 4));
    std::vector<int> controlled;
    for (int e = 0; e < extra && s.circuit.branch_count < MAX_GROWTH_BRANCHES - 5; ++e) {
      const int a = node();
      int b = node();
      if (chance(0.8) && a != 0) b = 0;
      switch (uniform(0, 17)) {
        case 0:
          t.add(Resistor, a, b, magnitude(3, 2));
          break;
        case 1:
          t.add(Capacitor, a, b, magnitude(-8, 3));
          break;
        case 2:
          t.add(Inductor, a, b, magnitude(-4, 2));
          break;
        case 3:
          t.add(InductorWithQ, a, b, magnitude(-4, 2), magnitude(1.5, 1));
          break;
        case 4:
          t.add(CapacitorWithQ, a, b, magnitude(-8, 3), magnitude(1.5, 1));
          break;
        case 5:
          t.add(SeriesRL, a, b, magnitude(2, 2), magnitude(-4, 2));
          break;
        case 6:
          t.add(SeriesRC, a, b, magnitude(2, 2), magnitude(-8, 2));
          break;
        case 7:
          t.add(ParallelRC, a, b, magnitude(3, 2), magnitude(-8, 2));
          break;
        case 8:
          t.add(ParallelRL, a, b, magnitude(3, 2), magnitude(-4, 2));
          break;
        case 9:
          t.add(AcCurrentSource, a, b, magnitude(-3, 2), static_cast<float>(uniform(-180, 180)));
          break;
        case 10:
          t.add(DcCurrentSource, a, b, (chance(0.5) ? -1.0f : 1.0f) * magnitude(-3, 2));
          break;
        case 11:
          controlled.push_back(t.add(VoltageControlledSource, a, b,
                                     (chance(0.5) ? -1.0f : 1.0f) * magnitude(-3, 2)));
          break;
        case 12:
          controlled.push_back(
              t.add(CurrentControlledSource, a, b, (chance(0.5) ? -1.0f : 1.0f) * magnitude(0, 1)));
          break;
        case 13:
          t.transformer(node(), node(), node(), node(), magnitude(-3, 1), magnitude(0, 0.5),
                        chance(0.5) ? 0.9375f : static_cast<float>(uniform(1, 99)) / 100.0f);
          break;
        case 14:
          t.line(node(), node(), node(), magnitude(1.8, 0.3), chance(0.2) ? 0.0f : 0.66f,
                 magnitude(2, 1), chance(0.2) ? 0.0f : magnitude(0, 1));
          break;
        case 15:
          t.transistor(node(), node(), node(), magnitude(2, 0.5), magnitude(6, 1), magnitude(-3, 1),
                       magnitude(-5, 1));
          break;
        case 16:
          t.op_amp(node(), node(), node(), node(), static_cast<float>(uniform(40, 120)),
                   magnitude(1, 1), magnitude(6, 1), magnitude(2, 1));
          break;
        default: {
          // An exact cancellation: a node's conductance taken away again by a source it
          // controls through a branch that carries nothing at 0 Hz.
          const int k = used[uniform(0, static_cast<int>(used.size()) - 1)];
          const int r = t.add(Resistor, k, 0, 1024.0f);
          const int c = t.add(Capacitor, k, 0, 1e-6f);
          controlled.push_back(t.add(VoltageControlledSource, k, 0, -1.0f / 1024.0f, 0.0f, c));
          (void)r;
          break;
        }
      }
    }
    CircuitRecord& c = s.circuit;
    for (int j : controlled) {
      Branch& br = c.branch(j);
      if (br.dep_ref == 1) br.dep_ref = static_cast<std::int16_t>(uniform(1, c.branch_count));
      if (chance(0.03))
        br.dep_ref = chance(0.5) ? PENDING_REF : static_cast<std::int16_t>(-DELETED_REF);
    }
    for (int j = 1; j <= c.branch_count; ++j) {
      if (chance(0.05))
        c.branch(j).dep_ref = static_cast<std::int16_t>(-std::abs(c.branch(j).dep_ref));
    }
    if (chance(0.05)) t.add(Resistor, node(), node(), 0.0f, 1.0f);  // 0 Ohm read from a file: 1/0
    c.solution_node = static_cast<std::int16_t>(
        chance(0.3) ? used[uniform(0, static_cast<int>(used.size()) - 1)] : 0);
  }

  // Working values no entered circuit gives, to reach the rules for values that overflow,
  // underflow or are not finite.
  void unleash(SessionRecord& s) {
    static const double wild[] = {1e300, -1e300, 1e-300, 1e160, 1e-160, 4.9e-324, INFINITY, NAN};
    WorkingData& w = s.working;
    for (int j = 1; j <= s.circuit.branch_count; ++j) {
      if (chance(0.1)) w.workingValue1[j] *= wild[uniform(0, 7)];
      if (chance(0.1)) w.workingValue2[j] *= wild[uniform(0, 7)];
    }
  }

  // Frequencies of a sweep: logarithmic, linear from 0 Hz, the DC point, or anything at all.
  std::vector<float> frequencies() {
    const int count = uniform(1, 40);
    std::vector<float> f;
    switch (uniform(0, 3)) {
      case 0:
        for (int k = 0; k < count; ++k)
          f.push_back(static_cast<float>(10.0 * std::pow(10.0, 7.0 * k / count)));
        break;
      case 1:
        for (int k = 0; k < count; ++k) f.push_back(static_cast<float>(k) * magnitude(3, 2));
        break;
      case 2:
        f.push_back(0.0f);
        break;
      default:
        for (int k = 0; k < count; ++k) f.push_back(chance(0.1) ? 0.0f : magnitude(3, 5));
        break;
    }
    return f;
  }

 private:
  std::mt19937 rng_;
};

void set_frequencies(SessionRecord& s, const std::vector<float>& f) {
  s.sweep.sweepCount = static_cast<std::int16_t>(f.size());
  for (std::size_t k = 0; k < f.size(); ++k) s.sweep.frequencyList[k + 1] = f[k];
  s.sweep.sweepStep = f.size() > 1 ? 1.0 : 0.0;
}

struct Tally {
  int points = 0;
  int failed = 0;
};

// Every frequency solved both ways: the same outcome, and the same bits where it solves.
void expect_same_points(const SessionRecord& s, NodalEquations& fast, Tally& tally,
                        const std::string& what) {
  ReferenceSolve reference;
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
      ASSERT_EQ(got[l].ok, want.ok) << at;
      if (!want.ok) {
        ++tally.failed;
        continue;
      }
      ASSERT_TRUE(same_bits(got[l].voltage, want.voltage))
          << at << ": " << got[l].voltage << " " << want.voltage;
      ASSERT_TRUE(same_bits(got[l].impedance, want.impedance))
          << at << ": " << got[l].impedance << " " << want.impedance;
    }
  }
}

TEST(NodalEquations, RandomCircuitsGiveThePlainEliminationsBits) {
  auto s = fresh_session();
  auto fast = std::make_unique<NodalEquations>();
  std::vector<bool> widths = {false};
  if (NodalEquations::wide_registers_available()) widths.push_back(true);
  Tally tally;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    CircuitMaker maker(seed);
    const int nodes = seed % 10 == 0 ? maker.uniform(30, MAX_NODES) : maker.uniform(1, 12);
    maker.lay(*s, nodes, seed % 20 == 0);
    prepare_for_solve(*s);
    if (seed % 8 == 0) maker.unleash(*s);
    set_frequencies(*s, maker.frequencies());
    for (bool wide : widths) {
      fast->use_wide_registers(wide);
      expect_same_points(*s, *fast, tally,
                         "seed " + std::to_string(seed) + (wide ? " wide" : " baseline"));
      if (HasFatalFailure()) return;
    }
  }
  // The circuits must exercise both outcomes.
  EXPECT_GT(tally.failed, tally.points / 50);
  EXPECT_LT(tally.failed, tally.points / 2);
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

// The whole sweep as an output request runs it: the solution arrays, bit for bit, as the plain
// elimination's 64-bit results give them.
TEST(NodalEquations, SweepFillsTheSolutionFromThePlainEliminationsResults) {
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
    ASSERT_EQ(solve_sweep(*s, sc.con), ok) << seed;
    if (!ok) continue;
    ++solved;
    for (int k = 1; k <= count; ++k) {
      ASSERT_TRUE(same_bits(s->solution.outputMagnitude[k], want.outputMagnitude[k]))
          << seed << " " << k;
      ASSERT_TRUE(same_bits(s->solution.outputPhase[k], want.outputPhase[k])) << seed << " " << k;
      ASSERT_TRUE(same_bits(s->solution.drivingPointMagnitude[k], want.drivingPointMagnitude[k]))
          << seed << " " << k;
      ASSERT_TRUE(same_bits(s->solution.drivingPointPhase[k], want.drivingPointPhase[k]))
          << seed << " " << k;
    }
  }
  EXPECT_GT(solved, 30);
}

}  // namespace
