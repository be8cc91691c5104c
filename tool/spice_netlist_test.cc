// cirqtool spice: the elements each branch becomes, names, comments and warnings.
#include "tool/spice_netlist.h"

#include <gtest/gtest.h>

#include "circuit/circuit_check.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"
#include "tool/ac_sweep_card.h"

namespace {

// The netlist of the circuit built, after the check pass a file read gets.
SpiceNetlist netlist_of(SessionRecord& s, const SpiceOptions& options = {}) {
  name_members_after_groups(s.circuit);
  ScriptedConsole sc;
  FakePlatform platform;
  check_after_edit(s, sc.con, platform, EditMode::FileRead);
  return spice_netlist(s.circuit, s.working, options);
}

bool has_line(const SpiceNetlist& n, const std::string& line) {
  return ("\n" + n.text).find("\n" + line + "\n") != std::string::npos;
}

TEST(SpiceNetlist, EachPlainTypeAsItsElements) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 2e-3f, -90.0f);  // X1
  t.add(Resistor, 1, 0, 4700.0f);
  t.add(Capacitor, 1, 2, 4.7e-9f);
  t.add(Inductor, 2, 0, 1e-3f);
  t.add(SeriesRL, 2, 3, 10.0f, 2e-3f);  // X5
  t.add(SeriesRC, 3, 0, 22.0f, 1e-6f);
  t.add(ParallelRC, 3, 4, 1e3f, 1e-9f);
  t.add(ParallelRL, 4, 0, 2e3f, 5e-3f);
  t.add(VoltageControlledSource, 5, 0, -0.25f, 0.0f, 2);  // X9, by X2's voltage
  t.add(CurrentControlledSource, 5, 0, 3.0f, 0.0f, 7);    // X10, by X7's current
  t.add(DcCurrentSource, 5, 0, 1.0f);
  t.add(Resistor, 5, 0, 100.0f);
  const SpiceNetlist n = netlist_of(*s);
  const char* lines[] = {"IX1 0 1 DC 0 AC 0.002 -90",
                         "RX2 1 0 4700",
                         "CX3 1 2 4.7e-09",
                         "LX4 2 0 0.001",
                         "RX5 2 b5_1 10",
                         "LX5 b5_1 3 0.002",
                         "RX6 3 b6_1 22",
                         "CX6 b6_1 0 1e-06",
                         // The controlling current is sensed by a zero-volt source at its plus end.
                         "VX7_SENSE 3 b7_0 0",
                         "RX7 b7_0 4 1000",
                         "CX7 b7_0 4 1e-09",
                         "RX8 4 0 2000",
                         "LX8 4 0 0.005",
                         // A negative gain turns the source round: -0.25 V(1) into node 5.
                         "GX9 5 0 1 0 0.25",
                         "FX10 0 5 VX7_SENSE 3",
                         "IX11 0 5 DC 1",
                         "RX12 5 0 100",
                         ".ac dec 20 10 1meg",
                         ".print ac vm(5) vp(5)",
                         ".end"};
  for (const char* line : lines) EXPECT_TRUE(has_line(n, line)) << line << "\n" << n.text;
  EXPECT_TRUE(n.warnings.empty());
  EXPECT_EQ(n.text.rfind("CIRQ circuit", 0), 0u);
}

// Open branches and branches that cannot take part are comments; a dependent branch whose
// controlling branch is open is opened by the check pass and left out as well.
TEST(SpiceNetlist, OpenBranchesLeftOutWithAComment) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  t.add(Resistor, 1, 2, 1000.0f, 0.0f, -1);           // X3 open
  t.add(CurrentControlledSource, 2, 0, 2.0f, 0.0f, 3);  // X4: its controller is open
  t.add(Capacitor, 2, 0, 1e-6f);
  const SpiceNetlist n = netlist_of(*s);
  EXPECT_TRUE(has_line(n, "* branch 3 (X3): open: left out")) << n.text;
  EXPECT_TRUE(has_line(n, "* branch 4 (X4): open: left out")) << n.text;
  EXPECT_EQ(n.text.find("RX3 "), std::string::npos);
  EXPECT_EQ(n.text.find("FX4 "), std::string::npos);
}

// Names come from the branch names, each unique: a name taken twice gets a number.
TEST(SpiceNetlist, ElementNamesUniqueAndFromBranchNames) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(Resistor, 1, 0, 1000.0f);
  t.add(Resistor, 1, 2, 1000.0f);
  t.add(Capacitor, 2, 0, 1e-6f);
  s->circuit.branch(2).nomenclature = FixedText<8>("LOAD");
  s->circuit.branch(3).nomenclature = FixedText<8>("LOAD");
  s->circuit.branch(4).nomenclature = FixedText<8>("C1");
  SpiceOptions options;
  options.sweep = "lin 5 1k 5k";
  options.node = 1;
  const SpiceNetlist n = netlist_of(*s, options);
  EXPECT_TRUE(has_line(n, "RLOAD 1 0 1000")) << n.text;
  EXPECT_TRUE(has_line(n, "RLOAD_2 1 2 1000")) << n.text;
  EXPECT_TRUE(has_line(n, "C1 2 0 1e-06")) << n.text;
  EXPECT_TRUE(has_line(n, ".ac lin 5 1k 5k"));
  EXPECT_TRUE(has_line(n, ".print ac vm(1) vp(1)"));
}

TEST(SpiceNetlist, MacromodelsAsTheirElements) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.transformer(1, 0, 2, 3, 1.0f, 2.0f, 0.5f);           // X2..X5, secondary from 3 to dotted 2
  t.op_amp(2, 3, 4, 0, 100.0f, 10.0f, 1e6f, 100.0f);     // X6..X10
  const SpiceNetlist n = netlist_of(*s);
  const char* lines[] = {"LX2_PRI 1 0 1",
                         "LX2_SEC 2 3 0.25",
                         "KX2 LX2_PRI LX2_SEC 0.5",
                         "RX6_INP 2 0 1e+06",
                         "RX6_INN 3 0 1e+06",
                         "RX6_OUT 4 0 100",
                         // g = 10^5 / 100 into 1 ohm with C = 0.1 s / 2 pi (of the 32-bit 0.1):
                         // the pole at 10 Hz.
                         "GX6_P 0 b9_1 2 0 1000",
                         "RX6_P_POLE b9_1 0 1",
                         "CX6_P_POLE b9_1 0 0.01591549454634888",
                         "GX6_P_OUT 0 4 b9_1 0 1",
                         "GX6_N 0 b10_1 3 0 -1000"};
  for (const char* line : lines) EXPECT_TRUE(has_line(n, line)) << line << "\n" << n.text;
  EXPECT_TRUE(n.warnings.empty());
}

// Coupling gains edited apart fit no pair of coupled inductors: the members are written as
// they are, each winding's current sensed for the source on the other side.
TEST(SpiceNetlist, EditedTransformerMemberByMember) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  const int b = t.transformer(1, 0, 2, 0, 1.0f, 2.0f, 0.5f);  // X2..X5
  s->circuit.branch(b + 2).value1 = 0.3f;
  const SpiceNetlist n = netlist_of(*s);
  const char* lines[] = {"VX2_PRI_SENSE 1 b2_0 0", "LX2_PRI b2_0 0 0.75", "VX2_SEC_SENSE 0 b3_0 0",
                         "LX2_SEC b3_0 2 0.1875", "FX2_PRI 1 0 VX2_SEC_SENSE 0.3", "FX2_SEC 0 2 VX2_PRI_SENSE 1"};
  for (const char* line : lines) EXPECT_TRUE(has_line(n, line)) << line << "\n" << n.text;
  EXPECT_EQ(n.text.find("KX2"), std::string::npos);
}

// The frequency-dependent types: a comment in the netlist and a warning for each.
TEST(SpiceNetlist, FrequencyDependentTypesWarned) {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 1, 0, 1e-3f, 0.0f);
  t.add(InductorWithQ, 1, 2, 1e-3f, 20.0f);
  t.add(CapacitorWithQ, 2, 0, 1e-6f, 50.0f);
  t.line(2, 3, 0, 50.0f, 0.66f, 1000.0f, 1.0f);
  t.add(Resistor, 3, 0, 50.0f);
  const SpiceNetlist n = netlist_of(*s);
  ASSERT_EQ(n.warnings.size(), 3u) << n.text;
  EXPECT_EQ(n.warnings[0].rfind("branch 2 (X2): constant-Q inductor", 0), 0u) << n.warnings[0];
  EXPECT_EQ(n.warnings[1].rfind("branch 3 (X3): constant-Q capacitor", 0), 0u) << n.warnings[1];
  EXPECT_EQ(n.warnings[2].rfind("branch 4 (X4): transmission line", 0), 0u) << n.warnings[2];
  for (const std::string& w : n.warnings) EXPECT_NE(n.text.find("* " + w + "\n"), std::string::npos) << w;
  EXPECT_TRUE(has_line(n, "RX2_Q b2_1 2 R='2*pi*max(hertz,1e-12)*0.001/20'")) << n.text;
  EXPECT_TRUE(has_line(n, "RX3_Q 2 0 R='50/(2*pi*max(hertz,1e-12)*1e-06)'")) << n.text;
  for (const char* arm : {"RX4_IN 2 0 R=", "CX4_IN 2 0 C=", "RX4_SERIES 2 3 R=", "CX4_SERIES 2 3 C=", "RX4_OUT 3 0 R="}) {
    EXPECT_NE(n.text.find(std::string("\n") + arm), std::string::npos) << arm;
  }
}

TEST(SpiceNetlist, AcSweepCards) {
  const struct {
    const char* sweep;
    bool valid;
  } cases[] = {{"dec 20 10 1meg", true}, {"DEC 10 10 100k", true}, {"oct 5 1k 64k", true}, {"lin 11 0 1e3", true},
               {"dec 10 10", false},     {"dec x 10 100", false},  {"log 10 10 100", false}, {"dec 10 10 100 x", false},
               {"dec 0 10 100", false},  {"dec 10 ten 100", false}, {"dec 10 1q 100", false},
               {"dec 10 0 1k", false},   {"oct 3 1k 100", false},   {"lin 3 0 1k", true},
               {"dec 10 1meg 1g", true}, {"dec 10 2k 1.5khz", false}, {"lin 5 -1 1", false}};
  for (const auto& c : cases) EXPECT_EQ(valid_ac_sweep(c.sweep), c.valid) << c.sweep;
}

}  // namespace
