// The derivative of each probe by each part's value, from one more substitution per part,
// against central differences of separate solves: every kind of branch a study varies, at 0 Hz
// and above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "tests/support/tool_test_support.h"
#include "tool/ac/ac_engine.h"
#include "tool/ac/ac_studies.h"

namespace {

using Cx = std::complex<double>;

// One branch of a circuit file: type, name, nodes, values and reference, in CIRQ's columns.
std::string line(int type, const char* name, int plus, int minus, double v1, double v2,
                 int ref = 1) {
  char text[80];
  std::snprintf(text, sizeof text, "%6d%-8s%4d%3d%15.7E%15.7E%5d\n", type, name, plus, minus, v1,
                v2, ref);
  return text;
}

// The probe's values over f with the circuit as it stands, and with part q's derivatives.
SweepValues solved(const AcCircuit& c, const std::vector<Probe>& probes,
                               const std::vector<double>& f, std::vector<AcEngine::Part> parts,
                               std::vector<Cx>* derivatives = nullptr) {
  AcEngine engine(c, probes);
  engine.set_parts(std::move(parts));
  engine.prepare();
  SweepValues values;
  engine.solve(f, values);
  if (derivatives) *derivatives = engine.part_derivatives();
  return values;
}

TEST(AcSensitivity, EveryKindOfPartAgainstCentralDifferences) {
  TempFolder dir;
  write_file(dir.path("mixed.cir"),
             "every kind\nV1 1 0 ac 2\nR1 1 2 1k\nR7 2 3 1.5k\nC1 3 0 100n\nR2 3 0 4.7k\n"
             "E1 4 0 3 0 5\nR3 4 5 1k\nG1 5 0 2 3 1m\nR4 5 0 2k\nI1 0 5 ac 1m\n"
             "F1 6 0 V1 2\nR5 6 5 1k\nH1 7 0 V1 100\nR6 7 6 1k\n.end\n");
  // At 0 Hz an inductor is a fixed 1 MS short, beside which a difference of a kilohm's value
  // drowns in rounding: the inductive circuit is differenced at 50 Hz and above.
  write_file(dir.path("rl.cir"), "rl\nV1 1 0 ac 1\nR1 1 2 1k\nL1 2 3 10m\nR2 3 0 4.7k\n.end\n");
  write_file(
      dir.path("PAIRS.CQI"),
      "    10    23    44    23    12  2026pairs, Q elements, a current gain               \n" +
          line(22, "V1", 1, 0, 1.0, 0.0) + line(6, "A", 1, 2, 100.0, 1e-3) +
          line(7, "B", 2, 3, 200.0, 1e-6) + line(8, "C", 3, 0, 1e3, 1e-7) +
          line(9, "D", 3, 4, 500.0, 1e-2) + line(4, "E", 4, 0, 1e-3, 5.0) +
          line(5, "F", 4, 0, 1e-8, 20.0) + line(1, "RX", 4, 0, 1e3, 0.0) +
          line(13, "G", 5, 0, 3.0, 0.0, 8) + line(1, "RL", 5, 0, 1e3, 0.0));
  const std::vector<double> all = {0.0, 50.0, 1e3, 2e4}, above = {50.0, 1e3, 2e4};
  const struct {
    const char* file;
    const char* probe;
    std::vector<std::string> parts;
    const std::vector<double>& f;
  } cases[] = {
      {"mixed.cir",
       "v(7)",
       {"V1", "R1", "R7", "C1", "R2", "E1", "R3", "G1", "R4", "I1", "F1", "H1", "R6"},
       all},
      {"mixed.cir", "v(5)/v(3)", {"R1", "C1", "G1", "R4"}, all},
      {"rl.cir", "v(3)", {"R1", "L1", "R2"}, above},
      {"PAIRS.CQI", "v(5)", {"A", "B", "C", "D", "E", "F", "RX", "G", "RL"}, above},
  };
  for (const auto& c : cases) {
    const std::vector<double>& f = c.f;
    AcCircuit circuit;
    ASSERT_EQ(load_ac_circuit(dir.path(c.file), {}, circuit), "") << c.file;
    std::vector<Probe> probes(1);
    ASSERT_EQ(parse_probe(c.probe, circuit, probes[0]), "");
    const std::vector<VariableElement> variable = variable_elements(circuit);
    for (const std::string& name : c.parts) {
      const auto v = std::find_if(variable.begin(), variable.end(),
                                  [&](const VariableElement& e) { return e.name == name; });
      ASSERT_NE(v, variable.end()) << name;
      // A pair's two values are parts each (the R first); both are checked.
      const bool pair = circuit.records->circuit.branch(v->branch).type_code >= 6 &&
                        circuit.records->circuit.branch(v->branch).type_code <= 9;
      for (const bool second : pair ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
        const auto j = static_cast<std::size_t>(v->branch);
        double& value = second ? circuit.values.value2[j] : circuit.values.value1[j];
        const double p = value;
        std::vector<Cx> d;
        const SweepValues nominal =
            solved(circuit, probes, f, {{v->branch, second, p}}, &d);
        constexpr double H = 1e-6;
        SweepValues ends[2];
        for (int side = 0; side < 2; ++side) {
          value = p * (side == 0 ? 1.0 + H : 1.0 - H);
          prepare_values(circuit);
          ends[side] = solved(circuit, probes, f, {});
        }
        value = p;
        prepare_values(circuit);
        for (std::size_t k = 0; k < f.size(); ++k) {
          ASSERT_TRUE(nominal[k].ok && ends[0][k].ok && ends[1][k].ok) << name << " " << f[k];
          const Cx difference = (ends[0][k].value - ends[1][k].value) / (2.0 * H * p);
          const double scale = std::abs(nominal[k].value) / std::fabs(p);
          EXPECT_LE(std::abs(d[k] - difference), 1e-6 * scale + 1e-6 * std::abs(difference))
              << c.file << " " << c.probe << " " << name << (second ? " (second)" : "") << " at "
              << f[k] << " Hz: " << d[k] << " against " << difference;
        }
      }
    }
  }
}

TEST(AcSensitivity, AnInductorAtZeroHertz) {
  // A fixed short: nothing moves with L; V(3) = V1 R2 / (R1 + R2) moves with R1 as its closed
  // form's derivative.
  TempFolder dir;
  write_file(dir.path("rl.cir"), "rl\nV1 1 0 ac 1\nR1 1 2 1k\nL1 2 3 10m\nR2 3 0 4.7k\n.end\n");
  AcCircuit circuit;
  ASSERT_EQ(load_ac_circuit(dir.path("rl.cir"), {}, circuit), "");
  std::vector<Probe> probes(1);
  ASSERT_EQ(parse_probe("v(3)", circuit, probes[0]), "");
  const int r1 = circuit.elements.at("R1").branch, l1 = circuit.elements.at("L1").branch;
  std::vector<Cx> d;
  solved(circuit, probes, {0.0}, {{r1, false, 1e3}, {l1, false, 1e-2}}, &d);
  // To the solve's own accuracy beside the short, about 1e-7 here.
  const double closed = -4.7e3 / (5.7e3 * 5.7e3);
  EXPECT_NEAR(d[0].real(), closed, 1e-6 * -closed);
  EXPECT_EQ(d[0].imag(), 0.0);
  EXPECT_EQ(d[1], Cx(0.0, 0.0));
}

}  // namespace
