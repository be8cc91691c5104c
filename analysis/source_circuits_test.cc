// Random circuits with voltage sources against their equations written out plainly and solved
// with partial pivoting: whatever rows the sources take, whatever order the elimination takes
// and wherever the node of solution lies, the same voltage and impedance.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "analysis/nodal_equations.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"

namespace {

using Cx = std::complex<double>;

// The circuit's equations written out plainly, one current unknown after the nodes for each
// voltage source, and solved by elimination with partial pivoting: the voltage of the node of
// solution, and the impedance seen there as the voltage a unit current into it gives with the
// sources at zero. Takes R, C, L, I, V, VDC (away from 0 Hz), G, F, E and H on R, C, L or a
// voltage source. False where the equations are singular.
bool plain_solve(const CircuitRecord& c, double f, Cx& voltage, Cx& impedance) {
  const double w = 2.0 * std::numbers::pi * f;
  const auto admittance = [&](const Branch& b) -> Cx {
    if (b.type_code == Resistor) return 1.0 / double{b.value1};
    if (b.type_code == Capacitor) return Cx(0.0, w * b.value1);
    return 1.0 / Cx(0.0, w * b.value1);
  };
  const int n = c.max_node;
  std::vector<int> current(static_cast<std::size_t>(c.branch_count) + 1, 0);
  int size = n;
  for (int j = 1; j <= c.branch_count; ++j) {
    if (is_voltage_source(c.branch(j).type_code)) current[static_cast<std::size_t>(j)] = ++size;
  }
  // Columns 1..size, then the sources' column and the unit current's.
  std::vector<std::vector<Cx>> m(static_cast<std::size_t>(size) + 1,
                                 std::vector<Cx>(static_cast<std::size_t>(size) + 3));
  const auto add = [&](int row, int column, Cx v) {
    if (row > 0 && column > 0)
      m[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] += v;
  };
  const int sources = size + 1;
  // The current through branch k from its plus node to its minus node, as terms of the unknowns.
  const auto add_current_of = [&](int row, int k, Cx factor) {
    const Branch& ctrl = c.branch(k);
    if (current[static_cast<std::size_t>(k)] != 0) {
      add(row, current[static_cast<std::size_t>(k)], factor);
    } else {
      add(row, ctrl.plus_node, factor * admittance(ctrl));
      add(row, ctrl.minus_node, -factor * admittance(ctrl));
    }
  };
  for (int j = 1; j <= c.branch_count; ++j) {
    const Branch& b = c.branch(j);
    const int p = b.plus_node;
    const int q = b.minus_node;
    const int u = current[static_cast<std::size_t>(j)];
    if (u != 0) {  // the current u leaves p through the source into q
      add(p, u, 1.0);
      add(q, u, -1.0);
      add(u, p, 1.0);
      add(u, q, -1.0);
    }
    const Branch* ctrl =
        b.dep_ref >= 1 && b.dep_ref <= c.branch_count ? &c.branch(b.dep_ref) : nullptr;
    switch (b.type_code) {
      case Resistor:
      case Capacitor:
      case Inductor:
        add(p, p, admittance(b));
        add(q, q, admittance(b));
        add(p, q, -admittance(b));
        add(q, p, -admittance(b));
        break;
      case AcCurrentSource: {  // driven into the plus node
        const Cx i = std::polar(double{b.value1}, b.value2 * std::numbers::pi / 180.0);
        add(p, sources, i);
        add(q, sources, -i);
        break;
      }
      case AcVoltageSource:
        add(u, sources, std::polar(double{b.value1}, b.value2 * std::numbers::pi / 180.0));
        break;
      case DcVoltageSource:
        break;                       // 0 V away from 0 Hz
      case VoltageControlledSource:  // g (Vc - Vd) driven into the plus node
        add(p, ctrl->plus_node, -double{b.value1});
        add(p, ctrl->minus_node, double{b.value1});
        add(q, ctrl->plus_node, double{b.value1});
        add(q, ctrl->minus_node, -double{b.value1});
        break;
      case CurrentControlledSource:
        add_current_of(p, b.dep_ref, -double{b.value1});
        add_current_of(q, b.dep_ref, double{b.value1});
        break;
      case VoltageControlledVoltageSource:
        add(u, ctrl->plus_node, -double{b.value1});
        add(u, ctrl->minus_node, double{b.value1});
        break;
      case CurrentControlledVoltageSource:
        add_current_of(u, b.dep_ref, -double{b.value1});
        break;
      default:
        ADD_FAILURE() << "type " << b.type_code;
    }
  }
  m[static_cast<std::size_t>(c.solution_node)][static_cast<std::size_t>(size) + 2] = 1.0;
  for (int col = 1; col <= size; ++col) {
    int best = col;
    for (int r = col + 1; r <= size; ++r) {
      if (std::abs(m[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)]) >
          std::abs(m[static_cast<std::size_t>(best)][static_cast<std::size_t>(col)])) {
        best = r;
      }
    }
    std::swap(m[static_cast<std::size_t>(col)], m[static_cast<std::size_t>(best)]);
    const Cx pivot = m[static_cast<std::size_t>(col)][static_cast<std::size_t>(col)];
    if (std::abs(pivot) < 1e-13) return false;
    for (int r = 1; r <= size; ++r) {
      if (r == col) continue;
      const Cx factor = m[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] / pivot;
      for (int k = col; k <= size + 2; ++k) {
        m[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)] -=
            factor * m[static_cast<std::size_t>(col)][static_cast<std::size_t>(k)];
      }
    }
  }
  const auto& row = m[static_cast<std::size_t>(c.solution_node)];
  voltage = row[static_cast<std::size_t>(sources)] / row[static_cast<std::size_t>(c.solution_node)];
  impedance =
      row[static_cast<std::size_t>(size) + 2] / row[static_cast<std::size_t>(c.solution_node)];
  return true;
}

TEST(VoltageSources, RandomCircuitsAgreeWithThePlainEquations) {
  // Random circuits of resistors, capacitors, inductors and every kind of source, the node of
  // solution anywhere, against the plain solve above: the order, the rows the sources take, the
  // held node of solution and the pivoting solve where lanes need it.
  std::mt19937 random(19);
  const auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  static NodalEquations eq;
  std::array<double, SOLVE_LANES> f{};
  for (int l = 0; l < SOLVE_LANES; ++l) f[l] = 10.0 * std::pow(10.0, l * 0.35);
  int compared = 0;
  int held = 0;
  for (int circuit = 0; circuit < 300; ++circuit) {
    auto s = fresh_session();
    TestCircuit t(*s);
    const int nodes = pick(2, 8);
    std::vector<int> passive;
    std::vector<int> voltage;
    // Every node has a resistor to ground (a circuit that floats is singular, and what it
    // gives is rounding) and may have one to another node.
    for (int k = 1; k <= nodes; ++k) {
      const int other = pick(0, nodes);
      passive.push_back(t.add(Resistor, k, 0, static_cast<float>(std::pow(10.0, uniform(1, 5)))));
      if (other != k)
        passive.push_back(
            t.add(Resistor, k, other, static_cast<float>(std::pow(10.0, uniform(1, 5)))));
    }
    for (int k = pick(0, 3); k > 0; --k) {
      const int a = pick(1, nodes);
      // 0.1 nF to 10 uF, 1 uH to 100 mH
      const bool capacitor = pick(0, 1) != 0;
      const double value =
          capacitor ? std::pow(10.0, uniform(-10, -5)) : std::pow(10.0, uniform(-6, -1));
      passive.push_back(
          t.add(capacitor ? Capacitor : Inductor, a, pick(0, a - 1), static_cast<float>(value)));
    }
    const auto any_passive = [&] {
      return passive[static_cast<std::size_t>(pick(0, static_cast<int>(passive.size()) - 1))];
    };
    t.add(AcCurrentSource, pick(1, nodes), 0, 1e-3f, static_cast<float>(uniform(-180, 180)));
    // Sources without a loop among them: each joins two groups of nodes not yet joined.
    std::vector<int> group(static_cast<std::size_t>(nodes) + 1);
    std::iota(group.begin(), group.end(), 0);
    const auto root = [&](int n) {
      while (group[static_cast<std::size_t>(n)] != n) n = group[static_cast<std::size_t>(n)];
      return n;
    };
    for (int k = pick(1, 3); k > 0; --k) {
      const int a = pick(0, nodes);
      const int b = pick(0, nodes);
      if (root(a) == root(b)) continue;
      group[static_cast<std::size_t>(root(a))] = root(b);
      switch (pick(0, 3)) {
        case 0:
          voltage.push_back(
              t.add(AcVoltageSource, a, b, static_cast<float>(uniform(0.1, 2)), 30.0f));
          break;
        case 1:
          voltage.push_back(t.add(DcVoltageSource, a, b, 0.0f));
          break;
        case 2:
          voltage.push_back(t.add(VoltageControlledVoltageSource, a, b,
                                  static_cast<float>(uniform(-3, 3)), 0.0f, any_passive()));
          break;
        default: {
          // On a resistor or, where there is one, on an earlier source's current.
          const int k2 = !voltage.empty() && pick(0, 1) ? voltage.back() : any_passive();
          voltage.push_back(t.add(CurrentControlledVoltageSource, a, b,
                                  static_cast<float>(uniform(10, 1000)), 0.0f, k2));
        }
      }
    }
    if (!voltage.empty() && pick(0, 1)) {
      const int k =
          voltage[static_cast<std::size_t>(pick(0, static_cast<int>(voltage.size()) - 1))];
      t.add(pick(0, 1) ? CurrentControlledSource : VoltageControlledSource, pick(1, nodes), 0,
            static_cast<float>(uniform(-2, 2) * 1e-3), 0.0f, k);
    }
    s->circuit.solution_node = static_cast<std::int16_t>(pick(1, nodes));
    prepare_for_solve(*s);
    eq.prepare(s->circuit, s->working);
    std::array<PointSolution, SOLVE_LANES> out{};
    eq.solve(f, SOLVE_LANES, out);
    for (int l = 0; l < SOLVE_LANES; ++l) {
      Cx v;
      Cx z;
      if (!plain_solve(s->circuit, f[l], v, z)) continue;
      const std::string at =
          "circuit " + std::to_string(circuit) + " at " + std::to_string(f[l]) + " Hz";
      ASSERT_TRUE(out[l].ok) << at;
      ++compared;
      if (std::abs(z) < 1e-9) ++held;
      EXPECT_NEAR(std::abs(out[l].voltage - v), 0.0, 1e-6 * std::abs(v) + 1e-12) << at;
      EXPECT_NEAR(std::abs(out[l].impedance - z), 0.0, 1e-6 * std::abs(z) + 1e-9) << at;
    }
  }
  EXPECT_GT(compared, 3000);
  EXPECT_GT(held, 300);
}

}  // namespace
