// The exported netlists run in ngspice and give CIRQ's own solution at every frequency.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>

#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"

namespace {

struct SpicePoint {
  double frequency, magnitude, phase;
};

// The rows of ngspice's .print table: index, frequency, vm, vp.
std::vector<SpicePoint> printed_points(const std::string& output) {
  std::vector<SpicePoint> points;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string index;
    SpicePoint p{};
    if (!(words >> index) || index.find_first_not_of("0123456789") != std::string::npos) continue;
    if (words >> p.frequency >> p.magnitude >> p.phase) points.push_back(p);
  }
  return points;
}

struct Case {
  const char* name;
  std::function<void(TestCircuit&, CircuitRecord&)> build;
};

// An AC source of 1 mA at 30 degrees into node 1, and every exactly written plain type.
void plain_types(TestCircuit& t, CircuitRecord&) {
  t.add(AcCurrentSource, 1, 0, 1e-3f, 30.0f);
  const int r1 = t.add(Resistor, 1, 0, 1000.0f);
  const int c1 = t.add(Capacitor, 1, 2, 100e-9f);
  t.add(Inductor, 2, 0, 10e-3f);
  t.add(SeriesRL, 2, 3, 100.0f, 1e-3f);
  t.add(SeriesRC, 3, 0, 220.0f, 1e-6f);
  t.add(ParallelRC, 3, 4, 470.0f, 47e-9f);
  t.add(ParallelRL, 4, 0, 1000.0f, 22e-3f);
  t.add(VoltageControlledSource, 5, 0, 1e-3f, 0.0f, r1);
  const int r5 = t.add(Resistor, 5, 0, 1000.0f);
  t.add(CurrentControlledSource, 5, 0, 0.5f, 0.0f, c1);
  t.add(CurrentControlledSource, 6, 0, 2.0f, 0.0f, r5);
  t.add(Resistor, 6, 0, 2000.0f);
  t.add(DcCurrentSource, 6, 0, 1.0f);
}

// A transformer into a transistor into a non-inverting op-amp stage of gain 11.
void macromodels(TestCircuit& t, CircuitRecord&) {
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 50.0f);
  t.transformer(1, 0, 2, 0, 10e-3f, 2.0f, 0.9f);
  t.add(Resistor, 2, 0, 1000.0f);
  t.transistor(2, 0, 3, 100.0f, 1e6f, 1e-3f, 1e-5f);
  t.add(Resistor, 3, 0, 2000.0f);
  t.op_amp(3, 4, 5, 0, 100.0f, 10.0f, 1e6f, 75.0f);
  t.add(Resistor, 5, 4, 10000.0f);
  t.add(Resistor, 4, 0, 1000.0f);
}

// A transformer whose coupling gains were edited apart (no pair of coupled inductors has
// them): written member by member, the windings' currents sensed for the other side.
void edited_transformer(TestCircuit& t, CircuitRecord& c) {
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 50.0f);
  const int b = t.transformer(1, 0, 2, 0, 10e-3f, 2.0f, 0.9f);
  t.add(Resistor, 2, 0, 1000.0f);
  c.branch(b + 2).value1 = 0.3f;  // 0.45 as entered
}

// The types written with frequency-dependent values: constant-Q L and C, and a line.
void frequency_dependent_types(TestCircuit& t, CircuitRecord&) {
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 50.0f);
  t.add(InductorWithQ, 1, 2, 1e-3f, 20.0f);
  t.add(CapacitorWithQ, 2, 0, 1e-6f, 50.0f);
  t.line(2, 3, 0, 50.0f, 0.66f, 100000.0f, 0.01f);
  t.add(Resistor, 3, 0, 75.0f);
}

// Voltage sources: a source behind an R-C, E on the capacitor's voltage, a 0 V source whose
// current F and H follow, G on a capacitor and on the source, a DC source (a short in AC).
void voltage_sources(TestCircuit& t, CircuitRecord&) {
  const int v1 = t.add(AcVoltageSource, 1, 0, 1.0f, 30.0f);
  t.add(Resistor, 1, 2, 1000.0f);
  const int c1 = t.add(Capacitor, 2, 0, 100e-9f);
  t.add(VoltageControlledVoltageSource, 3, 0, 5.0f, 0.0f, c1);
  t.add(Resistor, 3, 4, 1000.0f);
  const int sense = t.add(DcVoltageSource, 4, 0, 0.0f);
  t.add(CurrentControlledSource, 5, 0, 2.0f, 0.0f, sense);
  t.add(Resistor, 5, 0, 1000.0f);
  const int c5 = t.add(Capacitor, 5, 0, 1e-6f);
  t.add(CurrentControlledVoltageSource, 6, 0, 300.0f, 0.0f, sense);
  t.add(Resistor, 6, 5, 100.0f);
  t.add(VoltageControlledSource, 7, 0, 1e-3f, 0.0f, c5);
  t.add(VoltageControlledSource, 8, 0, 1e-4f, 0.0f, v1);
  t.add(Resistor, 7, 0, 1000.0f);
  t.add(SeriesRL, 7, 8, 10.0f, 1e-3f);
  t.add(Resistor, 8, 0, 100.0f);
  t.add(DcVoltageSource, 9, 8, 5.0f);
  t.add(Resistor, 9, 0, 1000.0f);
}

// The hand-checked stages of the voltage sources (0.75 V; 4/3 V at 90 degrees both ways; 0.1 V
// x 1000/1100; 1 V; 1 V).
void divider(TestCircuit& t, CircuitRecord&) {
  t.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
  t.add(Resistor, 1, 2, 1000.0f);
  t.add(Resistor, 2, 0, 3000.0f);
}
void thevenin(TestCircuit& t, CircuitRecord&) {
  t.add(AcVoltageSource, 1, 0, 2.0f, 90.0f);
  t.add(Resistor, 1, 2, 50.0f);
  t.add(Resistor, 2, 0, 100.0f);
}
void norton(TestCircuit& t, CircuitRecord&) {
  t.add(AcCurrentSource, 1, 0, 0.04f, 90.0f);
  t.add(Resistor, 1, 0, 50.0f);
  t.add(Resistor, 1, 0, 100.0f);
}
void controlled_stages(TestCircuit& t, CircuitRecord&) {
  const int r1 = t.add(Resistor, 1, 0, 1000.0f);
  t.add(AcVoltageSource, 1, 0, 1e-3f, 0.0f);
  t.add(VoltageControlledVoltageSource, 2, 0, 100.0f, 0.0f, r1);
  t.add(Resistor, 2, 3, 100.0f);
  t.add(Resistor, 3, 0, 1000.0f);
  t.add(AcCurrentSource, 4, 0, 1e-3f, 0.0f);
  const int r4 = t.add(Resistor, 4, 0, 1000.0f);
  t.add(CurrentControlledVoltageSource, 5, 0, 2000.0f, 0.0f, r4);
  t.add(Resistor, 5, 6, 1000.0f);
  t.add(Resistor, 6, 0, 1000.0f);
  const int sense = t.add(DcVoltageSource, 6, 7, 0.0f);
  t.add(Resistor, 7, 0, 1000.0f);
  t.add(CurrentControlledSource, 8, 0, 10.0f, 0.0f, sense);
  t.add(Resistor, 8, 0, 100.0f);
}

// The netlist of the circuit file, run by ngspice over the sweep, against CIRQ's solution of
// the file over the same frequencies (limits typed as for fre).
void expect_agreement(const TempFolder& folder, const std::string& name, const std::string& limits,
                      const std::string& sweep, int points_wanted) {
  const std::string cqi = folder.path(name + ".CQI");
  auto s = fresh_session();
  ASSERT_TRUE(solve_as_cirq(read_file(cqi), limits, *s)) << name;
  ASSERT_EQ(s->sweep.sweepCount, points_wanted) << name;

  const std::string cir = folder.path(name + ".cir");
  const ToolRun run = run_tool({"spice", cqi, "--sweep", sweep, "-o", cir});
  ASSERT_EQ(run.status, 0) << run.err;
  int status = 0;
  const std::string output = run_command("cd " + folder.dir + " && ngspice -b " + cir, status);
  const std::vector<SpicePoint> points = printed_points(output);
  ASSERT_EQ(points.size(), static_cast<std::size_t>(points_wanted)) << name << "\n" << read_file(cir) << output;
  for (int k = 1; k <= points_wanted; ++k) {
    const SpicePoint& p = points[static_cast<std::size_t>(k - 1)];
    const double f = s->sweep.frequencyList[k];
    const double magnitude = s->solution.outputMagnitude[k];
    const double phase = s->solution.outputPhase[k];
    EXPECT_NEAR(p.frequency, f, f * 1e-6) << name;
    EXPECT_NEAR(p.magnitude, magnitude, 1e-4 * magnitude) << name << " at " << f << " Hz";
    EXPECT_NEAR(std::remainder(p.phase - phase, 2.0 * std::numbers::pi), 0.0, 1e-3)
        << name << " at " << f << " Hz: " << p.phase << " against " << phase;
  }
}

// The node of solution (the highest) is the output of an E: an E on a capacitor's voltage, and
// a second E in a loop through an R-C, whose output is the node looked at.
void held_output(TestCircuit& t, CircuitRecord&) {
  t.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
  t.add(Resistor, 1, 2, 1000.0f);
  const int c2 = t.add(Capacitor, 2, 0, 100e-9f);
  t.add(VoltageControlledVoltageSource, 3, 0, 2.0f, 0.0f, c2);
  const int rf = t.add(Resistor, 3, 4, 1000.0f);
  t.add(Capacitor, 4, 5, 47e-9f);
  t.add(Resistor, 5, 0, 2200.0f);
  t.add(VoltageControlledVoltageSource, 5, 0, -3.0f, 0.0f, rf);
}

TEST(NgspiceAgreement, NetlistsGiveCirqsSolutionAtEveryFrequency) {
  if (!program_available("ngspice")) GTEST_SKIP() << "ngspice is not installed (Debian package ngspice)";
  const Case cases[] = {{"plain", plain_types},
                        {"macro", macromodels},
                        {"freq", frequency_dependent_types},
                        {"edited", edited_transformer},
                        {"vsources", voltage_sources},
                        {"divider", divider},
                        {"thevenin", thevenin},
                        {"norton", norton},
                        {"stages", controlled_stages},
                        {"held", held_output}};
  TempFolder folder;
  for (const Case& c : cases) {
    auto built = fresh_session();
    TestCircuit t(*built);
    c.build(t, built->circuit);
    name_members_after_groups(built->circuit);
    write_file(folder.path(std::string(c.name) + ".CQI"), format_circuit_file(built->circuit));
    expect_agreement(folder, c.name, "10,100k,-41", "dec 10 10 100k", 41);
  }
}

// The example circuits as they are shipped, each over a sweep of its own that is a list of
// SPICE's dec or oct kind (the twin-T is left out: its null is as deep as 32-bit values go).
TEST(NgspiceAgreement, ExampleCircuitsGiveCirqsSolution) {
  if (!program_available("ngspice")) GTEST_SKIP() << "ngspice is not installed (Debian package ngspice)";
  const struct {
    const char* name;
    const char* limits;
    const char* sweep;
    int points;
  } cases[] = {{"LOWPASS", "10,100k,-41", "dec 10 10 100k", 41},  {"SALLENKY", "10,100k,-41", "dec 10 10 100k", 41},
               {"XOVER", "10,100k,-41", "dec 10 10 100k", 41},    {"LCTANK", "1k,100k,-41", "dec 20 1k 100k", 41},
               {"CE_STAGE", "1k,10M,-41", "dec 10 1k 10meg", 41}, {"INVAMP", "1k,10M,-41", "dec 10 1k 10meg", 41},
               {"XFMR", "10,100k,-41", "dec 10 10 100k", 41},     {"QWSTUB", "10M,1G,-21", "dec 10 10meg 1g", 21},
               // The stub at an eighth, a quarter, a half, one and two waves.
               {"QWSTUB", "50M,800M,-5", "oct 1 50meg 800meg", 5}};
  TempFolder folder;
  for (const auto& c : cases) {
    write_file(folder.path(std::string(c.name) + ".CQI"),
               read_file(std::string(CIRQ_SOURCE_DIR) + "/examples/" + c.name + ".CQI"));
    expect_agreement(folder, c.name, c.limits, c.sweep, c.points);
  }
}

}  // namespace
