// cirqtool import: SPICE numbers and cards, every element of the subset, the series and
// parallel pairs, node numbers, refusals with their lines, and the two 56-node netlists.
#include "tool/import/netlist_import.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/nodal_solver.h"
#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"
#include "tool/cirq_files.h"
#include "tool/import/import_command.h"
#include "tool/spice_netlist.h"

namespace {

NetlistImport imported(const std::string& text, const ImportOptions& options = {}) {
  NetlistImport out = import_netlist(text, "", options);
  const auto& error = out.refusal;
  EXPECT_FALSE(error.has_value()) << (error ? std::to_string(error->line) + ": " + error->reason
                                            : "");
  return out;
}

// One row per branch in circuit order. dep_ref is the 1-based number of the controlling branch;
// branches that control nothing and sense nothing carry 1, which the importer fills in.
struct Expected {
  int type;
  int plus, minus;
  float v1, v2;
  int dep_ref;
  const char* name;
};

void expect_branches(const CircuitRecord& c, const std::vector<Expected>& e) {
  // Stops the helper when the counts differ, so no row is compared with a branch that isn't there.
  // It returns only from this helper; the calling test goes on.
  ASSERT_EQ(c.branch_count, static_cast<int>(e.size()));
  for (std::size_t k = 0; k < e.size(); ++k) {
    // Branches are numbered from 1, the rows from 0.
    const Branch& b = c.branch(static_cast<int>(k) + 1);
    const std::string at = "branch " + std::to_string(k + 1);
    EXPECT_EQ(b.type_code, e[k].type) << at;
    EXPECT_EQ(b.plus_node, e[k].plus) << at;
    EXPECT_EQ(b.minus_node, e[k].minus) << at;
    EXPECT_FLOAT_EQ(b.value1, e[k].v1) << at;
    EXPECT_FLOAT_EQ(b.value2, e[k].v2) << at;
    EXPECT_EQ(b.dep_ref, e[k].dep_ref) << at;
    EXPECT_EQ(b.nomenclature.trimmed(), e[k].name) << at;
  }
}

TEST(SpiceNumber, SuffixesOfAnyCaseAndUnitsAfterThem) {
  const struct {
    const char* text;
    double value;
  } cases[] = {{"1", 1},        {"-2.5", -2.5},    {".5", 0.5},   {"1e3", 1e3},
               {"1E-3", 1e-3},  {"2.2k", 2200},    {"1meg", 1e6}, {"1MEG", 1e6},
               {"1Meg", 1e6},   {"1m", 1e-3},      {"1M", 1e-3},  {"2mil", 50.8e-6},
               {"10uF", 10e-6}, {"4.7nH", 4.7e-9}, {"3p", 3e-12}, {"3f", 3e-15},
               {"1F", 1e-15},   {"2g", 2e9},       {"1t", 1e12},  {"10v", 10},
               {"5ohm", 5},     {"1e3k", 1e6}};
  for (const auto& c : cases) {
    const auto v = spice_number(c.text);
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_NEAR(*v, c.value, std::fabs(c.value) * 1e-12) << c.text;
  }
  for (const char* bad : {"", "k", "abc", "rmod", ".", "-", "e3"})
    EXPECT_FALSE(spice_number(bad).has_value()) << bad;
}

const char* const EVERY_ELEMENT =
    "every element\n"
    "* a comment line\n"
    "Vin in 0 dc 0 ac 1 30\n"
    "Rs in 1 50 ; a comment after the card\n"
    "C1 1 0\n+ 10n\n"
    "Lp 1 0 10m\n"
    "Ls 2 0 2.5m\n"
    "Kt Lp Ls 0.5\n"
    "R2 2 0 1k $ and another\n"
    "Vdc 3 gnd 5\n"
    "Ibias 0 2 dc 1m\n"
    "Iac 2 0 ac 2m 90\n"
    "E1 3 4 2 0 10\n"
    "G1 4 0 2 0 1m\n"
    "Vsense 4 5 0\n"
    "R5 5 0 100\n"
    "F1 0 5 Vsense 3\n"
    "H1 6 0 Vsense 1k\n"
    "R6 6 0 1\n"
    ".ac dec 10 10 100k\n"
    ".print ac vm(6)\n"
    ".end\n"
    "R99 after the end is not read\n";

TEST(NetlistImport, EveryElementOfTheSubset) {
  const NetlistImport r = imported(EVERY_ELEMENT);
  // Node "in" takes the first free number, 7; the others keep theirs.
  expect_branches(
      r.circuit,
      {
          {AcVoltageSource, 7, 0, 1.0f, 30.0f, 1, "VIN"},
          {Resistor, 7, 1, 50.0f, 0.0f, 1, "RS"},
          {Capacitor, 1, 0, 10e-9f, 0.0f, 1, "C1"},
          // The transformer: primary 10 mH, turns ratio sqrt(10m / 2.5m) = 2, coupling 0.5.
          {1003, 1, 0, 7.5e-3f, 10e-3f, 1, "KT"},
          {1103, 0, 2, 1.875e-3f, 2.5e-3f, 1, "KT"},
          {1213, 1, 0, 0.25f, 0.5f, 5, "KT"},
          {1313, 0, 2, 1.0f, 2.0f, 4, "KT"},
          {Resistor, 2, 0, 1000.0f, 0.0f, 1, "R2"},
          {DcVoltageSource, 3, 0, 5.0f, 0.0f, 1, "VDC"},
          // SPICE's I, G and F drive into n-: CIRQ's branch has the nodes the other way round.
          {DcCurrentSource, 2, 0, 1e-3f, 0.0f, 1, "IBIAS"},
          {AcCurrentSource, 0, 2, 2e-3f, 90.0f, 1, "IAC"},
          // E and G sense nodes 2 and 0: across R2, branch 8.
          {VoltageControlledVoltageSource, 3, 4, 10.0f, 0.0f, 8, "E1"},
          {VoltageControlledSource, 0, 4, 1e-3f, 0.0f, 8, "G1"},
          {DcVoltageSource, 4, 5, 0.0f, 0.0f, 1, "VSENSE"},
          {Resistor, 5, 0, 100.0f, 0.0f, 1, "R5"},
          {CurrentControlledSource, 5, 0, 3.0f, 0.0f, 14, "F1"},
          {CurrentControlledVoltageSource, 6, 0, 1000.0f, 0.0f, 14, "H1"},
          {Resistor, 6, 0, 1.0f, 0.0f, 1, "R6"},
      });
  EXPECT_EQ(r.circuit.remarks.trimmed(), "every element");
  ASSERT_EQ(r.notes.size(), 2u);
  EXPECT_EQ(r.notes[0], "line 21: .ac skipped (set the sweep and the output in CIRQ)");
  EXPECT_EQ(r.nodes.front().name, "0");
  EXPECT_EQ(r.nodes.front().number, 0);
  EXPECT_EQ(r.nodes[1].name, "in");
  EXPECT_EQ(r.nodes[1].number, 7);
}

TEST(NetlistImport, NegativeCouplingTurnsTheSecondaryRound) {
  // K -0.5 with the secondary from 2 to 0 is K 0.5 with it from 0 to 2: the dot at node 0.
  const std::string rest = "I1 0 1 ac 1m\nL1 1 0 10m\nR2 2 0 1k\n";
  // The importer swaps the secondary's nodes when the coupling is negative: L2 from 2 to 0 is
  // handed on as 0, 2, which is what the second deck writes out directly.
  const NetlistImport negative = imported("neg\n" + rest + "L2 2 0 2.5m\nK1 L1 L2 -0.5\n.end\n");
  const NetlistImport turned = imported("pos\n" + rest + "L2 0 2 2.5m\nK1 L1 L2 0.5\n.end\n");
  const CircuitRecord& a = negative.circuit;
  const CircuitRecord& b = turned.circuit;
  ASSERT_EQ(a.branch_count, 6);  // I1, R2 and the four members where K stands
  ASSERT_EQ(b.branch_count, 6);
  // Values are compared exactly, because both decks give the same inductances and the same
  // absolute coupling, so the same arithmetic runs on both.
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ(a.branch(j).type_code, b.branch(j).type_code) << j;
    EXPECT_EQ(a.branch(j).plus_node, b.branch(j).plus_node) << j;
    EXPECT_EQ(a.branch(j).minus_node, b.branch(j).minus_node) << j;
    EXPECT_EQ(a.branch(j).value1, b.branch(j).value1) << j;
    EXPECT_EQ(a.branch(j).value2, b.branch(j).value2) << j;
  }
  // The secondary member runs from N4 to N3: from 2 to 0, the dot (N3) at node 0.
  EXPECT_EQ(a.branch(4).type_code, 1103);
  EXPECT_EQ(a.branch(4).plus_node, 2);
  EXPECT_EQ(a.branch(4).minus_node, 0);
}

TEST(NetlistImport, PairsFoldedThroughNodesNothingElseTouchesOnlyToFit) {
  // 17 branches over 9 nodes: to fit 7 nodes and 13 branches, two series pairs fold (through
  // mid and x, the first names that free a node) and two parallel pairs.
  ImportOptions small;
  small.node_limit = 7;
  small.branch_limit = 13;
  const NetlistImport r = imported(
      "pairs\n"
      "I1 0 1 ac 1m\n"
      "R1 1 mid 10\nL1 mid 2 1m\n"                     // series R-L: mid is theirs alone
      "R2 2 x 1k\nC2 x 0 1n\n"                         // series R-C to ground
      "R3 2 3 100\nC3 3 2 1u\n"                        // parallel R-C
      "L4 3 0 1m\nR4 3 0 1k\n"                         // parallel R-L, the R second
      "R5 3 y 1\nC5 y 0 1n\nR6 y 5 1\n"                // y has three: no pair
      "R7 3 z 1\nL7 z 0 1m\nE1 4 0 z 0 2\nR8 4 0 1\n"  // z is sensed: no pair
      "R9 5 0 1\n"
      ".end\n",
      small);
  // y and z take the first free numbers, 6 and 7.
  expect_branches(r.circuit, {
                                 {AcCurrentSource, 1, 0, 1e-3f, 0.0f, 1, "I1"},
                                 {SeriesRL, 1, 2, 10.0f, 1e-3f, 1, "R1"},
                                 {SeriesRC, 2, 0, 1000.0f, 1e-9f, 1, "R2"},
                                 {ParallelRC, 2, 3, 100.0f, 1e-6f, 1, "R3"},
                                 {ParallelRL, 3, 0, 1000.0f, 1e-3f, 1, "R4"},
                                 {Resistor, 3, 6, 1.0f, 0.0f, 1, "R5"},
                                 {Capacitor, 6, 0, 1e-9f, 0.0f, 1, "C5"},
                                 {Resistor, 6, 5, 1.0f, 0.0f, 1, "R6"},
                                 {Resistor, 3, 7, 1.0f, 0.0f, 1, "R7"},
                                 {Inductor, 7, 0, 1e-3f, 0.0f, 1, "L7"},
                                 {VoltageControlledVoltageSource, 4, 0, 2.0f, 0.0f, 10, "E1"},
                                 {Resistor, 4, 0, 1.0f, 0.0f, 1, "R8"},
                                 {Resistor, 5, 0, 1.0f, 0.0f, 1, "R9"},
                             });
}

TEST(NetlistImport, SensingResistorsAndShortenedNames) {
  const NetlistImport r = imported(
      "sensing\nVIN 1 0 ac 1\nRA 1 2 1k\nRB 2 0 1k\nRLOADRESISTOR1 3 0 1k\nRLOADRESISTOR2 3 0 2k\n"
      "E1 3 0 1 2 5\nE2 4 0 2 1 5\nGVERYLONGNAME 0 4 1 0 1m\nR4 4 0 1\n.end\n");
  const CircuitRecord& c = r.circuit;
  ASSERT_EQ(c.branch_count, 9);
  EXPECT_EQ(c.branch(4).nomenclature.trimmed(), "RLOADRES");
  EXPECT_EQ(c.branch(5).nomenclature.trimmed(), "RLOADRE1");
  EXPECT_EQ(c.branch(8).nomenclature.trimmed(), "GVERYLON");
  // E1 senses 1 to 2 across RA; E2 the other way round, its gain negated; G senses VIN.
  EXPECT_EQ(c.branch(6).dep_ref, 2);
  EXPECT_FLOAT_EQ(c.branch(6).value1, 5.0f);
  EXPECT_EQ(c.branch(7).dep_ref, 2);
  EXPECT_FLOAT_EQ(c.branch(7).value1, -5.0f);
  EXPECT_EQ(c.branch(8).dep_ref, 1);
  ASSERT_EQ(r.warnings.size(), 3u);
  const NetlistImport s =
      imported("sense\nI1 0 1 ac 1\nR1 1 2 1\nR2 2 3 1\nR3 3 0 1\nE1 4 0 1 3 2\nR4 4 0 1\n.end\n");
  ASSERT_EQ(s.circuit.branch_count, 7);
  const Branch& added = s.circuit.branch(7);
  EXPECT_EQ(added.type_code, Resistor);
  EXPECT_EQ(added.plus_node, 1);
  EXPECT_EQ(added.minus_node, 3);
  EXPECT_FLOAT_EQ(added.value1, 1e15f);
  EXPECT_EQ(s.circuit.branch(5).dep_ref, 7);
  ASSERT_EQ(s.warnings.size(), 1u);
  EXPECT_EQ(s.warnings[0],
            "line 6: no branch joins 1 and 3, which E1 senses: a 1e15 Ohm resistor is added");
}

TEST(NetlistImport, RefusedWithTheLineAndWhy) {
  std::string many_nodes = "nodes\n";
  for (int k = 1; k <= 57; ++k)
    many_nodes += "R" + std::to_string(k) + " " + std::to_string(k) + " 0 1\n";
  std::string many_branches = "branches\n";
  for (int k = 1; k <= 201; ++k) many_branches += "R" + std::to_string(k) + " 1 0 1\n";
  const struct {
    std::string text;
    int line;
    const char* why;
  } cases[] = {
      {"t\nR1 1 0 1k\n.model dmod d\n", 3, "device models (.model) are not supported"},
      {"t\n.subckt amp 1 2\nR1 1 2 1k\n", 2, ".subckt amp without its .ends"},
      {"t\nX1 1 2 amp\n", 2, "the subcircuit amp is not defined"},
      {"t\nR1 1 0 1\nD1 1 0 dmod\n", 3, "devices with models (D) are not supported"},
      {"t\nQ1 1 2 0 npn\n", 2, "devices with models (Q) are not supported"},
      {"t\nR1 1 0 rmod\n", 2,
       "the resistance \"rmod\" is not a number (models are not supported; a parameter is written {rmod})"},
      {"t\nR1 1 0 1k tc3=0.001\n", 2, "tc3= is outside the subset: R n+ n- VALUE [m=N]"},
      {"t\nR1 1 0 0\n", 2, "a resistance of 0 cannot be imported"},
      {"t\nR1 1 1 1k\n", 2, "both nodes of R1 are 1"},
      {"t\nL1 1 0 1m\nL2 2 0 1m\nK1 L1 L2 1\n", 4,
       "K1 has k = 1: CIRQ's transformer needs 0.001 < k < 0.999999; k = 1 is an ideal transformer, which CIRQ "
       "cannot represent"},
      {"t\nL1 1 0 1m\nL2 2 0 1m\nK1 L1 L2 -0.9999995\n", 4,
       "K1 has k = -0.9999995: CIRQ's transformer needs 0.001 < k < 0.999999; k = 1 is an ideal transformer, which "
       "CIRQ cannot represent"},
      {"t\nL1 1 0 1m\nL2 2 0 1m\nL3 3 0 1m\nK1 L1 L2 0.9\nK2 L2 L3 0.9\n", 6,
       "L2 is coupled twice: only pairs of windings make a CIRQ transformer"},
      {"t\nL1 1 0 1m\nK1 L1 R2 0.9\n", 3, "K1 couples R2, which is no inductor of the netlist"},
      // SPICE divides a coupled winding's own inductance by m, not its mutual one: no CIRQ
      // transformer.
      {"t\nL1 1 0 1m m=2\nL2 2 0 4m\nK1 L1 L2 0.95\n", 4,
       "K1 couples L1, which has m=: SPICE divides its own inductance by m but not the coupling's; write the "
       "winding's inductance instead"},
      // m= on an instance is so many instances in parallel, not a parameter of the subcircuit.
      {"t\n.subckt rr a b\nR1 a b 1k\n.ends\nX1 1 2 rr m=2\nR2 2 0 1k\n", 5,
       "m= on the instance X1 (so many in parallel) is not read: repeat the instance instead"},
      {"t\nR1 1 0 1\nF1 2 0 R1 2\n", 3,
       "F1 senses the current in R1, which is no voltage source of the netlist"},
      {"t\nE1 2 0 poly(1) 1 0 0 1\n", 2, "polynomial sources are not supported"},
      {"t\nE1 2 0 1 1 2\n", 2, "E1 senses a node against itself"},
      {"t\nR1 1 0 1k\nG1 0 2 1 0 1m m=3\n", 3,
       "too many fields: the subset takes G n+ n- nc+ nc- GAIN"},
      // A comparison is not read: said where it stands, not as a bracket missing.
      {"t\n.param p={1<2 ? 1k : 2k}\nR1 1 0 {p}\n", 3,
       "the resistance {p}: \"{1<2 ? 1k : 2k}\" cannot be read at \"<2 ? 1k : 2k}\" (the import reads + - * / "
       "^, brackets and functions)"},
      {"t\nR1 1 0 {(1k}\n", 2, "the resistance {(1k}: \"(1k\" lacks a ')'"},
      {"t\n+ 1k\n", 2, "a continuation line with no card before it"},
      {"t\nR1 1 0 1\nr1 2 0 1\n", 3, "a second element named R1"},
      {"t\n.func f(x) {2*x}\n", 2, "the card .func is outside the subset CIRQ can import"},
      {"t\n.control\nrun\n", 2, ".control without its .endc"},
      {many_nodes, 0, "the circuit needs 57 nodes besides ground; CIRQ holds 56"},
      {many_branches, 0, "the circuit needs 201 branches; CIRQ holds 200"},
  };
  for (const auto& c : cases) {
    const NetlistImport out = import_netlist(c.text, "", {});
    const auto& error = out.refusal;
    ASSERT_TRUE(error.has_value()) << c.text;
    EXPECT_EQ(error->line, c.line) << c.text;
    EXPECT_EQ(error->reason, c.why) << c.text;
  }
}

// The solution at node 56 over a sweep, as CIRQ computes it.
std::vector<float> solved(SessionRecord& s) {
  s.circuit.solution_node = 56;
  prepare_for_solve(s);
  s.sweep.sweepCount = 41;
  for (int k = 1; k <= 41; ++k)
    s.sweep.frequencyList[k] = static_cast<float>(10.0 * std::pow(10.0, (k - 1) / 6.0));
  ScriptedConsole sc;
  EXPECT_TRUE(solve_sweep(s, sc.con));
  std::vector<float> v;
  for (int k = 1; k <= 41; ++k) {
    v.push_back(s.solution.outputMagnitude[k]);
    v.push_back(s.solution.outputPhase[k]);
  }
  return v;
}

TEST(NetlistImport, PerformanceNetlistsSolveAsTheirBranchLists) {
  for (const std::string name : {"ladder", "hub"}) {
    const NetlistImport r =
        imported(read_file(std::string(CIRQ_IMPORT_DATA) + "/" + name + ".cir"));
    auto from_netlist = fresh_session();
    from_netlist->circuit = r.circuit;
    EXPECT_EQ(r.nodes.size(), 57u) << name;  // ground and 56 nodes: the internal ones merged away
    auto from_list = fresh_session();
    TestCircuit t(*from_list);
    std::istringstream rows(read_file(std::string(CIRQ_IMPORT_DATA) + "/" + name + ".br"));
    int type, plus, minus;
    float v1, v2;
    while (rows >> type >> plus >> minus >> v1 >> v2) t.add(type, plus, minus, v1, v2);
    const std::vector<float> a = solved(*from_netlist);
    const std::vector<float> b = solved(*from_list);
    for (std::size_t k = 0; k < a.size(); ++k) {
      EXPECT_NEAR(a[k], b[k], 1e-4 * std::fabs(b[k]) + (k % 2 ? 1e-4 : 0.0))
          << name << " value " << k;
    }
  }
}

TEST(NetlistImport, ImportExportImportGivesTheSameCircuit) {
  // Every element, and the series and parallel pairs, through cirqtool spice and back: limits
  // two nodes and three branches short of the netlist fold R10-L10, R12-C12 and R11 || C11.
  const std::string text =
      std::string(EVERY_ELEMENT).substr(0, std::string(EVERY_ELEMENT).find(".end")) +
      "R10 6 m 10\nL10 m 7 1m\nR11 7 0 1k\nC11 7 0 1n\nR12 7 n 5\nC12 n 0 1u\n.end\n";
  const NetlistImport whole = imported(text);
  ImportOptions fit;
  fit.node_limit = static_cast<int>(whole.nodes.size()) - 3;
  fit.branch_limit = whole.circuit.branch_count - 3;
  const NetlistImport first = imported(text, fit);
  EXPECT_EQ(first.folded_nodes, (std::vector<std::string>{"m", "n"}));
  EXPECT_EQ(first.circuit.branch_count, whole.circuit.branch_count - 3);
  const std::string path = ::testing::TempDir() + "ROUNDTR.CQI";
  {
    std::ofstream out(path, std::ios::binary);
    out << format_circuit_file(first.circuit);
  }
  auto s = tool_session();
  ASSERT_EQ(load_circuit(path, *s), "");
  SpiceOptions options;
  options.source = path;
  const std::string netlist = spice_netlist(s->circuit, s->working, options).text;
  const NetlistImport second = imported(netlist, fit);
  const CircuitRecord& a = first.circuit;
  const CircuitRecord& b = second.circuit;
  ASSERT_EQ(a.branch_count, b.branch_count) << netlist;
  for (int j = 1; j <= a.branch_count; ++j) {
    const Branch& x = a.branch(j);
    const Branch& y = b.branch(j);
    EXPECT_EQ(x.type_code, y.type_code) << j << "\n" << netlist;
    EXPECT_EQ(x.plus_node, y.plus_node) << j;
    EXPECT_EQ(x.minus_node, y.minus_node) << j;
    EXPECT_NEAR(x.value1, y.value1, 1e-6 * std::fabs(x.value1)) << j;
    EXPECT_NEAR(x.value2, y.value2, 1e-6 * std::fabs(x.value2)) << j;
    EXPECT_EQ(x.dep_ref, y.dep_ref) << j;
  }
}

TEST(ImportCommand, DefaultNameAndArguments) {
  EXPECT_EQ(default_import_name("dir/ladder.cir"), "dir/LADDER.CQI");
  EXPECT_EQ(default_import_name("a-very-long-name.cir"), "A_VERY_L.CQI");
  EXPECT_EQ(default_import_name("7seg.cir"), "C7SEG.CQI");
  EXPECT_EQ(run_tool({"import"}).status, 2);
  EXPECT_EQ(run_tool({"import", "a.cir", "b.cir"}).err,
            "cirqtool: import takes one file, not 2 (see cirqtool import --help)\n");
  EXPECT_EQ(run_tool({"import", "--help"}).status, 0);
}

TEST(ImportCommand, RealProgramWritesOnlyWhatItImports) {
  namespace fs = std::filesystem;
  // A folder of its own: another build's tests may run at the same time.
  const TempFolder folder;
  const fs::path dir = folder.dir;
  fs::copy_file(std::string(CIRQ_IMPORT_DATA) + "/ladder.cir", dir / "ladder.cir");
  {
    std::ofstream bad(dir / "bad.cir");
    bad << "bad\nR1 1 0 1k\nQ1 1 2 0 npn\n.end\n";
  }
  const auto run = [&](const std::string& args) {
    const std::string command = "cd '" + dir.string() + "' && '" + CIRQ_RUN_DIR +
                                "/cirqtool' import " + args + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("ladder.cir"), 0) << read_file((dir / "err.txt").string());
  // 279 branches over 139 nodes: 83 series pairs fold to bring the nodes down to 56.
  const std::string out = read_file((dir / "out.txt").string());
  EXPECT_EQ(out.substr(0, 47), "ladder.cir: 196 branches written to LADDER.CQI\n");
  // The node numbers as they were mapped: the ladder's numeric names keep theirs.
  EXPECT_EQ(out.substr(47, 24), "nodes: 0=0 1=1 2=2 3=3 4");
  EXPECT_NE(read_file((dir / "err.txt").string()).find("ladder.cir: note: line 281: .ac skipped"),
            std::string::npos);
  CircuitRecord c;
  EXPECT_FALSE(parse_circuit_file(read_file((dir / "LADDER.CQI").string()), c).has_value());
  EXPECT_EQ(c.branch_count, 196);
  // An existing file is never replaced; a refused netlist writes nothing.
  EXPECT_EQ(run("ladder.cir"), 1);
  const std::string err = read_file((dir / "err.txt").string());
  EXPECT_EQ(err.substr(err.find("cirqtool")),
            "cirqtool import: LADDER.CQI exists already; name another with -o\n");
  EXPECT_EQ(run("bad.cir -o BAD.CQI"), 1);
  EXPECT_EQ(read_file((dir / "err.txt").string()),
            "bad.cir:3: devices with models (Q) are not supported; nothing written\n");
  EXPECT_FALSE(fs::exists(dir / "BAD.CQI"));
  EXPECT_EQ(run(""), 2);
}

}  // namespace

namespace {

TEST(ImportCommand, StandardOutputNamesAndTheOutputNode) {
  TempFolder folder;
  write_file(folder.path("rc.cir"),
             "rc\nV1 in 0 ac 1\nR1 in out 1k\nC1 out 0 1u\nR2 out x 1k\nC2 x 0 1u\n"
             ".print ac v(out)\n");
  // -o -: the circuit on standard output, the summary and the node list with the messages.
  const ToolRun piped = run_tool({"import", folder.path("rc.cir"), "-o", "-"});
  ASSERT_EQ(piped.status, 0) << piped.err;
  CircuitRecord c;
  EXPECT_FALSE(parse_circuit_file(piped.out, c).has_value());
  EXPECT_EQ(c.branch_count, 5);
  const std::string name = folder.path("rc.cir");
  EXPECT_EQ(piped.err,
            name + ": note: line 7: .print skipped (set the sweep and the output in CIRQ)\n" +
                name +
                ": 5 branches written to standard output\nnodes: 0=0 in=1 out=2 x=3\n"
                "output node out is node 2: type nod 2 after rea\n");
  // The last part of -o upper-cased, .CQI added where it has none; the name written printed.
  const ToolRun named = run_tool({"import", name, "-o", folder.path("imfb")});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out.substr(0, named.out.find('\n')),
            name + ": 5 branches written to " + folder.path("IMFB.CQI"));
  EXPECT_TRUE(std::filesystem::exists(folder.path("IMFB.CQI")));
  EXPECT_EQ(run_tool({"import", name, "-o", folder.path("lp.cqi")}).status, 0);
  EXPECT_TRUE(std::filesystem::exists(folder.path("LP.CQI")));
  // --keep may repeat; -o may not.
  EXPECT_EQ(run_tool({"import", name, "--keep", "x", "--keep", "in", "-o", "-"}).status, 0);
  const ToolRun twice = run_tool({"import", name, "-o", "A.CQI", "-o", "B.CQI"});
  EXPECT_EQ(twice.status, 2);
  EXPECT_EQ(twice.err, "cirqtool: option -o given twice (see cirqtool import --help)\n");
}

}  // namespace
