// Every unknown, its derivative and the unknowns for further right-hand sides, from the
// solve's own elimination (the lanes or the pivoting fallback), against independent solves:
// each node made the node of solution in turn and solved in long double with full pivoting, a
// central difference of those solves in frequency, and the closed forms of an RC low-pass.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "analysis/nodal_equations.h"
#include "circuit/circuit_check.h"
#include "tests/session_fixture.h"
#include "tests/support/pivoted_reference.h"
#include "tests/support/random_circuit.h"
#include "tests/support/test_circuit.h"

namespace {

using Cx = std::complex<double>;
constexpr double TURN = 2.0 * std::numbers::pi;

// The working node of node k while the node of solution is s and the highest node top.
int working_node(int k, int s, int top) { return k == s ? top : (k == top ? s : k); }

TEST(AllUnknowns, LowPassVoltagesDerivativeAndImpedanceInClosedForm) {
  // 1 V behind 1 kOhm into 1 uF: V2 = 1 / (1 + j w RC); dV2/dw = -j RC / (1 + j w RC)^2; the
  // current leaves the source's plus node through it: -(1 - V2) / R; the impedance at node 2
  // with the source at zero is R / (1 + j w RC).
  auto s = fresh_session();
  TestCircuit t(*s);
  const int v = t.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
  t.add(Resistor, 1, 2, 1024.0f);
  t.add(Capacitor, 2, 0, 0.0009765625e-3f);
  prepare_for_solve(*s);
  NodalEquations eq;
  eq.prepare(s->circuit, s->working);
  eq.want_unknowns(true);
  const int e = eq.add_excitation();
  eq.excite(e, 2, 1.0);
  std::array<double, SOLVE_LANES> f{};
  for (int l = 0; l < SOLVE_LANES; ++l) f[l] = 10.0 * std::pow(1.5, l);
  std::array<PointSolution, SOLVE_LANES> out{};
  eq.solve(f, SOLVE_LANES, out);
  const double rc = 1024.0 * double{0.0009765625e-3f};
  const auto close = [](Cx a, Cx b) { return std::abs(a - b) <= 1e-12 * std::abs(b); };
  for (int l = 0; l < SOLVE_LANES; ++l) {
    ASSERT_TRUE(out[l].ok);
    // The working values take the configuration's 32-bit 2 pi.
    const double w = double{s->config.fullTurn} * f[l];
    const Cx d(1.0, w * rc);
    EXPECT_TRUE(close(eq.unknown(l, 2), 1.0 / d)) << f[l];
    EXPECT_TRUE(close(eq.unknown(l, 1), 1.0)) << f[l];
    EXPECT_TRUE(close(eq.unknown(l, eq.current_unknown(v)), -(1.0 - 1.0 / d) / 1024.0)) << f[l];
    const double scale = double{s->config.fullTurn} / TURN;  // dw' / dw
    EXPECT_TRUE(close(eq.derivative(l, 2), Cx(0.0, -rc) / (d * d) * scale)) << f[l];
    EXPECT_TRUE(close(eq.response(l, e, 2), 1024.0 / d)) << f[l];
    EXPECT_EQ(eq.unknown(l, 2), out[l].voltage);
  }
}

// The unknowns of random circuits of every type against a solve with each node as the node of
// solution; the derivative against a central difference of the reference; the response to 1 A
// into each node against the impedance seen there.
TEST(AllUnknowns, RandomCircuitsAgreeNodeByNode) {
  auto s = fresh_session();
  auto eq = std::make_unique<NodalEquations>();
  int checked = 0;
  int pivoted = 0;
  for (unsigned seed = 1; seed <= 80; ++seed) {
    CircuitMaker maker(seed);
    maker.lay(*s, maker.uniform(2, 9), seed % 10 == 0);
    prepare_for_solve(*s);
    const int top = s->circuit.max_node;
    const int solution = s->circuit.solution_node;
    eq->prepare(s->circuit, s->working);
    eq->want_unknowns(true);
    std::vector<int> excitation(static_cast<std::size_t>(top) + 1);
    for (int k = 1; k <= top; ++k) {
      excitation[static_cast<std::size_t>(k)] = eq->add_excitation();
      eq->excite(excitation[static_cast<std::size_t>(k)], working_node(k, solution, top), 1.0);
    }
    std::array<double, SOLVE_LANES> f{};
    for (int l = 0; l < SOLVE_LANES; ++l) f[l] = 3.0 * std::pow(2.7, l);
    std::array<PointSolution, SOLVE_LANES> out{};
    eq->solve(f, SOLVE_LANES, out);
    for (int l = 0; l < SOLVE_LANES; ++l) {
      if (!out[l].ok) continue;
      pivoted += eq->pivoted(l) ? 1 : 0;
      for (int k = 1; k <= top; ++k) {
        s->circuit.solution_node = static_cast<std::int16_t>(k);
        rebuild_working_nodes(s->circuit, s->working);
        const PivotedReference r = pivoted_reference(*s, f[l]);
        if (!r.solvable || r.condition > 1e8) continue;
        const int u = working_node(k, solution, top);
        const std::string at = "seed " + std::to_string(seed) + " node " + std::to_string(k) +
                               " at " + std::to_string(f[l]) + " Hz";
        ASSERT_TRUE(within_bound(eq->unknown(l, u), r.voltage, r.condition, r.voltage_scale))
            << at << ": " << eq->unknown(l, u) << " " << r.voltage;
        const Cx z = eq->response(l, excitation[static_cast<std::size_t>(k)], u);
        ASSERT_TRUE(within_bound(z, r.impedance, r.condition, r.impedance_scale))
            << at << ": " << z << " " << r.impedance;
        // Central differences of the reference, extrapolated: the error is of the order of h^4,
        // and of the entries' 64-bit rounding times the condition over h.
        if (r.condition > 1e4) continue;
        const auto difference = [&](double h) {
          return (pivoted_reference(*s, f[l] + h).voltage -
                  pivoted_reference(*s, f[l] - h).voltage) / (2.0L * h * TURN);
        };
        const double h = f[l] * 1e-4;
        const std::complex<long double> slope = (4.0L * difference(h / 2) - difference(h)) / 3.0L;
        const Cx d = eq->derivative(l, u);
        const double size = std::abs(Cx(slope)) + double(r.voltage_scale) / (TURN * f[l]);
        ASSERT_LE(std::abs(d - Cx(slope)), 1e-5 * size) << at << ": " << d << " " << Cx(slope);
        ++checked;
      }
      s->circuit.solution_node = static_cast<std::int16_t>(solution);
      rebuild_working_nodes(s->circuit, s->working);
    }
  }
  EXPECT_GT(checked, 1000);
  EXPECT_GT(pivoted, 0);
}

}  // namespace
