// Random circuits for the solver's tests.
#include "tests/support/random_circuit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tests/support/test_circuit.h"

// Draws circuits, working values and sweeps from one seeded generator, so in one build the same
// seed and order of calls repeat the same results. lay appends branches through TestCircuit in
// stages: a source and a backbone, then random branches, then changes to the controlling
// references and the node of solution. unleash scales working values that must already have been
// prepared, and set_frequencies stores a list in the session. Magnitudes are drawn evenly in the
// exponent, so a centre of 3 and a spread of 2 give values from 10 to 100,000.
float CircuitMaker::magnitude(double centre, double spread) {
  return static_cast<float>(
      std::pow(10.0, centre + std::uniform_real_distribution<double>(-spread, spread)(rng_)));
}

void CircuitMaker::lay(SessionRecord& s, int nodes, bool dense) {
  std::vector<int> used;
  for (int k = 1; k <= nodes; ++k) {
    // The highest number is kept without a draw, so used is not empty for nodes of 1 or more.
    // Nodes 1 to 5 may become 1, 2, 4, 5.
    if (k == nodes || !chance(0.1)) used.push_back(k);
  }
  const auto node = [&] {
    // A quarter of the draws give ground, node 0; the rest fall evenly on the numbers in use.
    return chance(0.25) ? 0 : used[uniform(0, static_cast<int>(used.size()) - 1)];
  };
  TestCircuit t(s);
  // This source is laid before the others, so the first node is driven even when the random
  // branches hold no source.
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
  // Ten nodes allow up to 34 passes, dense or not; twenty allow 64, or 40 when dense.
  const int extra = uniform(1, std::min(dense ? 40 : 150, 3 * nodes + 4));
  std::vector<int> controlled;
  // A pass adds at most five branches, for an op_amp. Starting at MAX_GROWTH_BRANCHES - 6 or less,
  // it ends at MAX_GROWTH_BRANCHES - 1 or less, which leaves room for the zero resistor laid at
  // the end.
  for (int e = 0; e < extra && s.circuit.branch_count < MAX_GROWTH_BRANCHES - 5; ++e) {
    const int a = node();
    int b = node();
    // Most branches are tied to ground at the minus end; a branch whose plus end is already ground
    // keeps its drawn node.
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
        // 1024 is a power of two, so a float holds both it and 1/1024 exactly and the two
        // magnitudes match without rounding.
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
    // Drawn only now that the branch count is final, so a source may refer to a branch laid after
    // it, or to itself. The source that names its capacitor keeps it, since that number is above
    // 1.
    if (br.dep_ref == 1) br.dep_ref = static_cast<std::int16_t>(uniform(1, c.branch_count));
    if (chance(0.03))
      br.dep_ref = chance(0.5) ? PENDING_REF : static_cast<std::int16_t>(-DELETED_REF);
  }
  for (int j = 1; j <= c.branch_count; ++j) {
    // Taking the absolute value first keeps a reference that is already negative from turning
    // positive; 0 stays 0.
    if (chance(0.05))
      c.branch(j).dep_ref = static_cast<std::int16_t>(-std::abs(c.branch(j).dep_ref));
  }
  if (chance(0.05)) t.add(Resistor, node(), node(), 0.0f, 1.0f);  // 0 Ohm read from a file: 1/0
  // A 0 here is replaced by the highest node in prepare_for_solve.
  c.solution_node = static_cast<std::int16_t>(
      chance(0.3) ? used[uniform(0, static_cast<int>(used.size()) - 1)] : 0);
}

void CircuitMaker::unleash(SessionRecord& s) {
  static const double wild[] = {1e300, -1e300, 1e-300, 1e160, 1e-160, 4.9e-324, INFINITY, NAN};
  WorkingData& w = s.working;
  for (int j = 1; j <= s.circuit.branch_count; ++j) {
    // Scaling instead of assigning keeps a zero at zero for the finite factors, while infinity or
    // NaN turns it into NaN. The index range must match the eight entries of wild.
    if (chance(0.1)) w.workingValue1[j] *= wild[uniform(0, 7)];
    if (chance(0.1)) w.workingValue2[j] *= wild[uniform(0, 7)];
  }
}

std::vector<float> CircuitMaker::frequencies() {
  const int count = uniform(1, 40);
  std::vector<float> f;
  switch (uniform(0, 3)) {
    case 0:
      // With a count of 7 this gives 10, 100 and so on up to 1e7; 1e8 itself is not reached.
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

void set_frequencies(SessionRecord& s, const std::vector<float>& f) {
  s.sweep.sweepCount = static_cast<std::int16_t>(f.size());
  // The list counts from 1: f[0] goes to frequencyList[1], and entry 0 is left alone. The caller
  // must keep f within the list's size.
  for (std::size_t k = 0; k < f.size(); ++k) s.sweep.frequencyList[k + 1] = f[k];
  s.sweep.sweepStep = f.size() > 1 ? 1.0 : 0.0;
}
