// The check pass: its findings with their exact lines, and what it leaves for the analysis.
#include "circuit/circuit_check.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/circuit_bench.h"

namespace {

const std::string RED = lit(R"( \e[31m)");
const std::string CYAN = lit(R"( \e[36m)");

// The records of list entry after the prompt of its last branch.
Records after_prompt(const Records& r, int b) {
  const auto at = std::find(r.begin(), r.end(), branch_prompt(b));
  return at == r.end() ? Records{} : Records(at + 1, r.end());
}

TEST(ReportPair, LinesOfEveryKind) {
  CircuitBench bench;
  CircuitRecord& c = bench.s.circuit;
  c.branch_count = 123;
  c.branch(7) = make_branch(1, "R7", 1, 0, 1.0f, 0.0f);
  c.branch(123) = make_branch(13, "ABCDEFGH", 1, 0, 1.0f, 0.0f, 7);
  const std::string dependent = " WARNING! Branch123, \"ABCDEFGH\", is dependent on  ";
  const struct {
    int k;
    int second;
    Records lines;
  } cases[] = {
      // Both values zero: one line naming the branch, not the dependent-branch line.
      {1, 123, {RED, " WARNING! Zero Values in Branch123, \"ABCDEFGH\"                   ", CYAN}},
      {2, 7, {RED, dependent, CYAN, RED, "          non-passive Branch  7, \"R7\"                         ", CYAN}},
      {3, 7, {RED, dependent, CYAN, RED, "          switched-open Branch  7, \"R7\"                         ", CYAN}},
      {5, 7, {RED, " WARNING! Nodes of Branch123, \"ABCDEFGH\"                   ", CYAN,
              RED, "          are the same as Branch  7, \"R7\"                         ", CYAN}},
  };
  for (const auto& kase : cases) {
    ScriptedConsole sc;
    ScreenLines report;
    report_pair(bench.s.circuit, bench.s.config, report, kase.k, 123, kase.second);
    report.write_to(sc.con);
    EXPECT_EQ(sc.records(), kase.lines) << kase.k;
  }
  ScriptedConsole sc;
  ScreenLines report;
  report_pair(bench.s.circuit, bench.s.config, report, 4, 0, 0, "R9      ");
  report.write_to(sc.con);
  EXPECT_EQ(sc.records(), (Records{RED, "  Branch nomenclature \"R9\" not in list...check and retry", CYAN}));
}

TEST(CircuitCheck, MissingNodeIsReportedAndTheCircuitInstalls) {
  CircuitBench bench;
  const Records r = bench.command("add", "R1,1,2,1\nR2,2,0,1\nR3,4,0,1\nend\n");
  EXPECT_EQ(after_prompt(r, 4),
            (Records{entry_ended(3), lit(R"(  \e[31mWARNING!... Node  3 missing in...  4-node-maximum circuit)"), ENTRY_COLOURS,
                     solution_node_line(4)}));
  EXPECT_EQ(bench.s.circuit.max_node, 4);
}

TEST(CircuitCheck, ControllingBranchOpenOpensTheDependentBranch) {
  CircuitBench bench;
  bench.command("add", "L1,1,0,1m\nG2,2,0,1m,L1\nR3,2,0,1\nend\n");
  ASSERT_EQ(bench.branch(2).dep_ref, 1);
  EXPECT_EQ(bench.command("ope 1"),
            (Records{RED, " WARNING! Branch  2, \"G2\", is dependent on        ", CYAN,
                     RED, "          switched-open Branch  1, \"L1\"                         ", CYAN,
                     "     Branch  2 remains in list but is NOT solved", "  "}));
  EXPECT_EQ(bench.branch(2).dep_ref, -1);
  EXPECT_EQ(bench.s.circuit.open_count, 2);
  // Closing the inductor leaves the dependent branch open until it is closed too.
  EXPECT_EQ(bench.command("clo 1"), Records{});
  EXPECT_EQ(bench.branch(2).dep_ref, -1);
  EXPECT_EQ(bench.s.circuit.open_count, 1);
  EXPECT_EQ(bench.command("clo 2"), Records{});
  EXPECT_EQ(bench.branch(2).dep_ref, 1);
  EXPECT_EQ(bench.s.circuit.open_count, 0);
}

TEST(CircuitCheck, ControllingBranchNotPassiveOpensTheDependentBranch) {
  CircuitBench bench;
  // F5 names branch 2, the transistor's base capacitance: a macromodel member.
  const Records r = bench.command("add", "Q1,1,0,2\n100,1e6\n1m,1e-5\nF5,3,0,10,2\nR6,3,0,1\nend\n");
  EXPECT_EQ(after_prompt(r, 7),
            (Records{entry_ended(6), RED, " WARNING! Branch  5, \"F5\", is dependent on        ", CYAN,
                     RED, "          non-passive Branch  2, \"Q1\"                         ", CYAN,
                     "     Branch  5 remains in list but is NOT solved", "  ", solution_node_line(3)}));
  EXPECT_EQ(bench.branch(5).dep_ref, -2);
  // The reference found its branch: the name is the controller's, though it may not control.
  EXPECT_EQ(bench.branch(5).dep_nomenclature.str(), "Q1      ");
  EXPECT_EQ(bench.s.circuit.open_count, 1);
}

TEST(CircuitCheck, ASourceOpenedByItsControllerOpensWhatItControlsWhereverTheListNamesIt) {
  CircuitBench bench;
  // F2 names H3 before H3 is found to depend on the current source I1.
  const Records r = bench.command("add", "I1,1,0,1m\nF2,2,0,10,3\nH3,3,0,1,1\nR4,2,3,1k\nend\n");
  EXPECT_EQ(after_prompt(r, 5),
            (Records{entry_ended(4), RED, " WARNING! Branch  3, \"H3\", is dependent on        ", CYAN,
                     RED, "          non-passive Branch  1, \"I1\"                         ", CYAN,
                     "     Branch  3 remains in list but is NOT solved", "  ",
                     RED, " WARNING! Branch  2, \"F2\", is dependent on        ", CYAN,
                     RED, "          switched-open Branch  3, \"H3\"                         ", CYAN,
                     "     Branch  2 remains in list but is NOT solved", "  ", solution_node_line(3)}));
  EXPECT_EQ(bench.branch(2).dep_ref, -3);
  EXPECT_EQ(bench.branch(3).dep_ref, -1);
  EXPECT_EQ(bench.s.circuit.open_count, 2);
}

TEST(CircuitCheck, DependentBranchAcrossTheNodesOfItsControl) {
  CircuitBench bench;
  const Records r = bench.command("add", "R1,1,0,1\nG2,0,1,1m,R1\nend\n");
  EXPECT_EQ(after_prompt(r, 3),
            (Records{entry_ended(2), "  ", RED, " WARNING! Nodes of Branch  2, \"G2\"                         ", CYAN,
                     RED, "          are the same as Branch  1, \"R1\"                         ", CYAN,
                     solution_node_line(1)}));
  EXPECT_EQ(bench.branch(2).dep_ref, 1);  // reported, still solved
}

TEST(CircuitCheck, ReferenceResolvesToTheLastOfEqualNames) {
  CircuitBench bench;
  bench.command("add", "R7,1,0,1\nR7,1,2,2\nR3,2,0,1\nG4,2,0,1m,r7\nend\n");
  EXPECT_EQ(bench.branch(4).dep_ref, 2);
  EXPECT_EQ(bench.branch(4).dep_nomenclature.str(), "R7      ");
}

TEST(CircuitCheck, NomenclatureNotInTheListStaysPending) {
  CircuitBench bench;
  const Records r = bench.command("add", "R1,1,0,1\nG2,1,0,1m,R9\nend\n");
  EXPECT_EQ(after_prompt(r, 3), (Records{entry_ended(2), RED, "  Branch nomenclature \"R9\" not in list...check and retry", CYAN,
                                         solution_node_line(1)}));
  EXPECT_EQ(bench.branch(2).dep_ref, PENDING_REF);
  EXPECT_EQ(bench.branch(2).dep_nomenclature.str(), "R9      ");
  // Pending: it takes no part in the analysis, and it lists as open.
  EXPECT_EQ(bench.s.circuit.open_count, 1);
  // Once the branch exists, the next pass binds it.
  bench.command("add", "R9,1,0,2\nend\n");
  EXPECT_EQ(bench.branch(2).dep_ref, 3);
}

TEST(CircuitCheck, NumberBeyondTheListStaysPending) {
  CircuitBench bench;
  // Left over from an earlier circuit: a closed resistor at 150 must never be taken.
  bench.branch(150) = make_branch(1, "OLD", 1, 0, 1.0f, 0.0f);
  const Records r = bench.command("add", "R1,1,0,1\nG2,1,0,1m,150\nend\n");
  // During add a number up to 204 is taken without a word; at the end of entry it is still
  // beyond the list: reported by name and number, it stays pending and counts as open.
  EXPECT_EQ(after_prompt(r, 3),
            (Records{entry_ended(2),
                     lit(R"( \e[31mError:  G2       branch   2 has dependent branch at "150", beyond the   2 branches)"),
                     "     Branch  2 remains in list but is NOT solved", "  ", solution_node_line(1)}));
  EXPECT_EQ(bench.branch(2).dep_ref, PENDING_REF);
  EXPECT_EQ(bench.branch(2).dep_nomenclature.str(), "150     ");
  EXPECT_EQ(bench.s.circuit.open_count, 1);
  EXPECT_EQ(bench.s.working.workingValue1[2], 0.0);
  // Any later pass says it alike.
  EXPECT_EQ(bench.command("mod 1", "2\n"),
            (Records{ENTRY_COLOURS, ENTRY_COLOURS, " R1 Resistance, Ohm: ",
                     lit(R"( \e[31mError:  G2       branch   2 has dependent branch at "150", beyond the   2 branches)"),
                     "     Branch  2 remains in list but is NOT solved", "  "}));
  EXPECT_EQ(bench.branch(2).dep_ref, PENDING_REF);
}

TEST(CircuitCheck, ANumberBeyondTheListIsReportedAlikeByInsModAndRea) {
  const std::string beyond = lit(R"( \e[31mError:  G2       branch   1 has dependent branch at "9", beyond the   2 branches)");
  const Records report{beyond, "     Branch  1 remains in list but is NOT solved", "  "};
  const auto expect_pending = [&](CircuitBench& bench, const Records& r, const char* path) {
    EXPECT_NE(std::search(r.begin(), r.end(), report.begin(), report.end()), r.end()) << path;
    EXPECT_EQ(bench.branch(1).dep_nomenclature.str(), "9       ") << path;
    EXPECT_EQ(bench.s.circuit.open_count, 1) << path;
    EXPECT_EQ(bench.s.working.workingValue1[1], 0.0) << path;
  };
  {
    CircuitBench bench;
    bench.command("add", "R1,1,0,1\nend\n");
    const Records r = bench.command("ins 1", "G2,1,0,1m,9\n");
    expect_pending(bench, r, "ins");
    EXPECT_EQ(bench.branch(1).dep_ref, PENDING_REF);
  }
  {
    CircuitBench bench;
    bench.command("add", "G2,1,0,1m,R1\nR1,1,0,1\nend\n");
    const Records r = bench.command("mod 1", "1m,9\n");
    expect_pending(bench, r, "mod");
  }
  {
    // A file that names its controlling branch by a number beyond its list.
    CircuitBench bench;
    CircuitRecord& c = bench.s.circuit;
    c.branch_count = 2;
    c.branch(1) = make_branch(12, "G2", 1, 0, 1e-3f, 0.0f, 9);
    c.branch(2) = make_branch(1, "R1", 1, 0, 1.0f, 0.0f);
    ScriptedConsole sc;
    check_after_edit(bench.s, sc.con, bench.sys, EditMode::FileRead);
    expect_pending(bench, sc.records(), "rea");
    EXPECT_EQ(bench.branch(1).dep_ref, 9);  // written back as it was read
  }
}

TEST(CircuitCheck, AnOpAmpFollowerIsNotWarnedAbout) {
  // In- tied to the output is how a follower is built: the members of one op-amp are not
  // compared with each other.
  CircuitBench bench;
  const Records r = bench.command("add", "I1,0,1,1m\nR1,1,0,1k\nU1,1,2,2,0\n100,10\n1M,75\nR2,2,0,10k\nend\n");
  EXPECT_EQ(after_prompt(r, 9), (Records{entry_ended(8), solution_node_line(2)}));
}

TEST(CircuitCheck, ANumberTypedDuringAddBindsOnceTheBranchExists) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1\nG2,1,0,1m,3\nend\n");
  EXPECT_EQ(bench.branch(2).dep_ref, PENDING_REF);
  bench.command("add", "C3,1,0,1u\nend\n");
  EXPECT_EQ(bench.branch(2).dep_ref, 3);
  EXPECT_EQ(bench.branch(2).dep_nomenclature.str(), "C3      ");
}

// A circuit laid straight into the record, as a file leaves it.
void lay_circuit(CircuitBench& bench) {
  CircuitRecord& c = bench.s.circuit;
  c.branch_count = 5;
  c.branch(1) = make_branch(1, "R1", 1, 0, 1000.0f, 0.0f);
  c.branch(2) = make_branch(2, "C2", 1, 2, 0.0f, 0.0f);
  c.branch(3) = make_branch(2015, "T3", 2, 3, 50.0f, 0.66f);
  c.branch(4) = make_branch(2115, "T3", 2, 0, 12.0f, 0.0f);
  c.branch(5) = make_branch(2215, "T3", 0, 3, 0.0f, 0.0f);
}

TEST(CircuitCheck, BranchesWithoutValuesAreReportedAndContributeNothing) {
  CircuitBench bench;
  lay_circuit(bench);
  bench.s.working.workingValue1[2] = 7.0;  // left by an earlier circuit
  bench.s.working.workingValue2[2] = 7.0;
  ScriptedConsole sc;
  check_after_edit(bench.s, sc.con, bench.sys, EditMode::FileRead);
  EXPECT_EQ(sc.records(),
            (Records{RED, " WARNING! Zero Values in Branch  2, \"C2\"                         ", CYAN,
                     RED, " WARNING! Zero Values in Branch  5, \"T3\"                         ", CYAN,
                     solution_node_line(3)}));
  EXPECT_EQ(bench.s.working.workingValue1[2], 0.0);
  EXPECT_EQ(bench.s.working.workingValue2[2], 0.0);
  EXPECT_EQ(bench.s.circuit.branch(2).dep_ref, 1);  // reported, not opened
}

TEST(CircuitCheck, WhatEachKindOfChangeRecountsStampsAndReports) {
  const struct {
    EditMode mode;
    bool recount;
    bool node_to_max;
    bool stamp;
    bool node_line;
  } cases[] = {
      {EditMode::ListEntry, true, true, true, true},     {EditMode::InsertDelete, true, true, true, true},
      {EditMode::FileRead, true, true, false, true},     {EditMode::Modify, true, false, true, false},
      {EditMode::SolutionNode, false, false, false, true}, {EditMode::OpenClose, false, false, false, false},
  };
  for (const auto& c : cases) {
    CircuitBench bench;
    lay_circuit(bench);
    CircuitRecord& r = bench.s.circuit;
    r.branch(2).value1 = 1e-6f;
    r.branch(5).value1 = 0.5f;
    r.max_node = 3;
    r.solution_node = 2;
    r.branch(1).plus_node = 4;  // changed since the last recount
    bench.s.change.circuitPending = PendingState::Current;
    ScriptedConsole sc;
    check_after_edit(bench.s, sc.con, bench.sys, c.mode);
    const int mode = static_cast<int>(c.mode);
    EXPECT_EQ(r.max_node, c.recount ? 4 : 3) << mode;
    EXPECT_EQ(r.solution_node, c.node_to_max ? 4 : 2) << mode;
    EXPECT_EQ(r.circuit_stamp.month, c.stamp ? 3 : 0) << mode;
    if (c.stamp) {
      EXPECT_EQ(r.circuit_stamp.hour, 9) << mode;
      EXPECT_EQ(r.circuit_stamp.minute, 5) << mode;
      EXPECT_EQ(r.circuit_stamp.year, 1994) << mode;
    }
    EXPECT_NE(bench.s.change.circuitPending, PendingState::Current) << mode;
    EXPECT_EQ(bench.s.change.editMode, c.mode) << mode;
    Records expected;
    if (c.node_line) expected.push_back(solution_node_line(r.solution_node));
    EXPECT_EQ(sc.records(), expected) << mode;
  }
}

TEST(CircuitCheck, WorkingNodesExchangeTheNodeOfSolutionWithTheHighest) {
  CircuitBench bench;
  bench.command("add", "R1,1,2,1\nR2,2,3,1\nR3,3,0,1\nend\n");
  const WorkingData& w = bench.s.working;
  EXPECT_EQ(w.plus[1], 1);
  EXPECT_EQ(w.minus[2], 3);
  bench.command("nod 1");
  EXPECT_EQ(w.plus[1], 3);
  EXPECT_EQ(w.minus[1], 2);
  EXPECT_EQ(w.minus[2], 1);
  EXPECT_EQ(w.plus[3], 1);
  EXPECT_EQ(w.minus[3], 0);
  EXPECT_EQ(w.plus[4], 0);  // nothing beyond the list
  // A node of solution outside the circuit (a solution read back) is taken as the highest.
  bench.s.circuit.solution_node = 9;
  rebuild_working_nodes(bench.s.circuit, bench.s.working);
  EXPECT_EQ(w.plus[1], 1);
  EXPECT_EQ(w.minus[2], 3);
  EXPECT_EQ(bench.s.circuit.solution_node, 9);
}

}  // namespace
