// The editing commands and the branch reference lookup.
#include "circuit/branch_editing.h"

#include <gtest/gtest.h>

#include "circuit/circuit_edit.h"
#include "circuit/find_branch.h"
#include "common/command_table.h"
#include "tests/support/circuit_bench.h"

namespace {

// The two refusal texts are spelled out here character for character, so a change of wording or
// colour in the shared texts shows up as a failing test.
const std::string DISREGARDED = lit(R"( \e[41m  Command disregarded \e[40m)");
const std::string CANNOT_MODIFY = lit(R"( \e[35m Cannot Modify a Macromodel, \e[37mDEL\e[35mete it, then \e[37mINS\e[35mert new Macromodel \e[36m)");

// The name must come padded to its 8 stored characters, as in "G7      ", and j is the position
// the branch has after the edit. The sentence breaks off at "due" because the console gets the
// rest, RESTORE, as a record of its own.
std::string lost_reference(const char* name, int j) {
  return lit(R"( \e[31mError:  )") + name + " branch " + right3(j) + " has dependent branch at \"<none>\" due";
}
const std::string RESTORE = lit(R"(  to Deleted dependent branch.  Use \e[37mMOD\e[31mify to restore branch.)");

// n resistors R1..Rn, each from node 1 to ground.
std::string resistors(int n) {
  // With every resistor between node 1 and ground, the highest node is 1 however many branches are
  // made, which suits tests that only care about the count.
  std::string lines;
  for (int j = 1; j <= n; ++j) lines += "R" + std::to_string(j) + ",1,0,1k\n";
  return lines;
}

// Calls find_branch directly instead of running a command, so the number found and the text
// reported can be checked without any edit following. The command index still matters: it decides
// through entering_branches whether a number past the end of the list is accepted, as 150 is for
// ADD and NEW but not for MOD.
TEST(FindBranch, ByNumberOrByNomenclature) {
  CircuitBench bench;
  // Twelve names plus the repeated R1 make 13 branches, so 14 is the first number not in the
  // circuit and R1 can match either branch 1 or branch 13.
  bench.command("add", resistors(12) + "R1,1,0,1\nend\n");  // a second R1 at branch 13
  const std::string suffix = "...check and retry";
  const struct {
    const char* typed;
    std::int16_t command;
    int found;
    Records written;
  } cases[] = {
      {"R12", cmd::MOD, 12, {}},
      {"r12", cmd::DEL, 12, {}},
      {"12", cmd::MOD, 12, {}},
      {"1.6", cmd::INS, 2, {}},  // rounded
      {"2.5", cmd::INS, 3, {}},  // halves away from zero
      {"R1", cmd::OPE, 13, {}},  // the last of two equal names
      {"R1      IGNORED", cmd::OPE, 13, {}},  // 8 characters compared
      {"150", cmd::ADD, 150, {}},  // a branch still to come
      {"150", cmd::NEW, 150, {}},
      {"150", cmd::MOD, 0, {lit(R"( \e[31mBranch Number150 not in circuit)") + suffix}},
      {"14", cmd::CLO, 0, {lit(R"( \e[31mBranch Number 14 not in circuit)") + suffix}},
      // Not a number from 1 to 204: looked up as a nomenclature.
      {"205", cmd::MOD, 0, {lit(R"( \e[31m)"), "  Branch nomenclature \"205\" not in list" + suffix, lit(R"( \e[36m)")}},
      {"0", cmd::MOD, 0, {lit(R"( \e[31m)"), "  Branch nomenclature \"0\" not in list" + suffix, lit(R"( \e[36m)")}},
      {"1e9", cmd::MOD, 0, {lit(R"( \e[31m)"), "  Branch nomenclature \"1E9\" not in list" + suffix, lit(R"( \e[36m)")}},
      {"R99", cmd::DEL, 0, {lit(R"( \e[31m)"), "  Branch nomenclature \"R99\" not in list" + suffix, lit(R"( \e[36m)")}},
      // A reference beginning with a blank is never compared.
      {" R1", cmd::DEL, 0, {lit(R"( \e[31m)"), "  Branch nomenclature \" R1\" not in list" + suffix, lit(R"( \e[36m)")}},
  };
  // Each case gets its own console, so the records compared hold the report of that one lookup;
  // the circuit is shared by all cases.
  for (const auto& c : cases) {
    ScriptedConsole sc;
    bench.s.command.commandIndex = c.command;
    ScreenLines report;
    EXPECT_EQ(find_branch(bench.s.circuit, bench.s.config, entering_branches(bench.s.command),
                          report, FixedText<48>(c.typed)),
              c.found)
        << '"' << c.typed << '"';
    report.write_to(sc.con);
    EXPECT_EQ(sc.records(), c.written) << '"' << c.typed << '"';
  }
}

// R1..R6 along nodes 1 to 4, and G7 controlled by branch 6, typed by number.
const char* const LADDER = "R1,1,0,1\nR2,1,2,1\nR3,2,0,1\nR4,2,3,1\nR5,3,0,1\nR6,3,4,1\nG7,4,0,1m,6\nend\n";

// Inserting at 5 moves branches 5 to 7 up to 6 to 8. G7 lands at 8, and its reference 6 is not
// below the insertion point, so it becomes 6 + 1 = 7, where R6 now stands.
TEST(InsertDelete, InsertRenumbersTheReferenceOfAMovedBranch) {
  CircuitBench bench;
  bench.command("add", LADDER);
  EXPECT_EQ(bench.command("ins 5", "C9,1,0,1u\n"), (Records{ENTRY_COLOURS, branch_prompt(5), solution_node_line(4)}));
  EXPECT_EQ(bench.s.circuit.branch_count, 8);
  EXPECT_EQ(bench.branch(5).nomenclature.str(), "C9      ");
  EXPECT_EQ(bench.branch(8).nomenclature.str(), "G7      ");
  EXPECT_EQ(bench.branch(8).dep_ref, 7);
  EXPECT_EQ(bench.branch(7).nomenclature.str(), "R6      ");
  // The reference was typed as the number 6, yet the stored name is that of the branch it resolved
  // to; the renumbering on insertion changes only the number.
  EXPECT_EQ(bench.branch(8).dep_nomenclature.str(), "R6      ");
}

TEST(InsertDelete, DeletingTheControllingBranchLosesTheReference) {
  CircuitBench bench;
  bench.command("add", LADDER);
  // G7 moves from 7 to 6 before the check pass reports it, so the message names branch 6, the same
  // number the deleted R6 had.
  EXPECT_EQ(bench.command("del 6"), (Records{ENTRY_COLOURS, lost_reference("G7      ", 6), RESTORE, ENTRY_COLOURS, solution_node_line(4)}));
  EXPECT_EQ(bench.s.circuit.branch_count, 6);
  // g refers to slot 6 of the circuit itself, so the expectations after clo and mod below see what
  // those commands wrote.
  const Branch& g = bench.branch(6);
  EXPECT_EQ(g.nomenclature.str(), "G7      ");
  EXPECT_EQ(g.dep_ref, -DELETED_REF);
  EXPECT_EQ(g.dep_nomenclature.str(), "<none>  ");
  // A lost reference is negative, as the reference of an opened branch is, so the check pass
  // counts the branch as open.
  EXPECT_EQ(bench.s.circuit.open_count, 1);
  // clo leaves a lost reference open; mod with a new reference restores the branch.
  EXPECT_EQ(bench.command("clo 6"), (Records{lost_reference("G7      ", 6), RESTORE, ENTRY_COLOURS}));
  // open_close_branch skips a dependent branch whose reference has a magnitude above 205. Without
  // that, clo would turn the marker positive and it would pass for a closed reference.
  EXPECT_EQ(g.dep_ref, -DELETED_REF);
  EXPECT_EQ(bench.command("mod 6", "2m,r5\n"),
            (Records{ENTRY_COLOURS, ENTRY_COLOURS, " G7 Transconductance (S), controlling branch: "}));
  EXPECT_EQ(g.dep_ref, 5);
  EXPECT_EQ(g.dep_nomenclature.str(), "R5      ");
  EXPECT_FLOAT_EQ(g.value1, 2e-3f);
  EXPECT_EQ(bench.s.circuit.open_count, 0);
}

TEST(InsertDelete, ADependentBranchInFrontOfTheEditPointKeepsItsControl) {
  const char* circuit = "G1,1,0,1m,R3\nR2,1,0,1\nR3,1,2,1\nR4,2,0,1\nend\n";
  {
    CircuitBench bench;
    bench.command("add", circuit);
    // G1 names R3 before R3 has been entered, so the reference can only be resolved later in the
    // add. The edits below prove nothing unless it starts out as 3.
    ASSERT_EQ(bench.branch(1).dep_ref, 3);
    // G1 itself stays at branch 1, but its reference equals the insertion point and must follow R3
    // from 3 to 4. Renumbering only the moved branches would miss it.
    bench.command("ins 3", "R9,2,0,1\n");
    EXPECT_EQ(bench.branch(1).dep_ref, 4);
    EXPECT_EQ(bench.branch(4).nomenclature.str(), "R3      ");
  }
  {
    CircuitBench bench;
    bench.command("add", circuit);
    // The removed range is branch 2 alone; reference 3 lies past it and drops to 3 - 1 = 2.
    bench.command("del 2");
    EXPECT_EQ(bench.branch(1).dep_ref, 2);
    EXPECT_EQ(bench.branch(2).nomenclature.str(), "R3      ");
  }
  {
    CircuitBench bench;
    bench.command("add", circuit);
    // Here the reference falls inside the removed range, so it is marked as deleted instead of
    // being shifted.
    bench.command("del 3");
    EXPECT_EQ(bench.branch(1).dep_ref, -DELETED_REF);
    EXPECT_EQ(bench.branch(1).dep_nomenclature.str(), "<none>  ");
  }
}

TEST(InsertDelete, MacromodelMembersFollowTheirGroup) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1\nK2,1,0,2,0\n1,2\n0.5\nend\n");
  // The transformer takes four branches, 2 to 5, and moves to 3 to 6. Its last two members refer
  // to its first two, so their references 3 and 2 must become 4 and 3.
  bench.command("ins 1", "R0,2,0,1\n");
  EXPECT_EQ(bench.branch(5).type_code, 1213);
  EXPECT_EQ(bench.branch(5).dep_ref, 4);
  EXPECT_EQ(bench.branch(6).dep_ref, 3);
  // del on any member removes the whole group.
  EXPECT_EQ(bench.command("del 4"), (Records{ENTRY_COLOURS, solution_node_line(2)}));
  // Branch 4 is the second member of the group at 3 to 6; group_of steps back to 3 and takes all
  // four, leaving 6 - 4 = 2 branches.
  EXPECT_EQ(bench.s.circuit.branch_count, 2);
  EXPECT_EQ(bench.branch(2).nomenclature.str(), "R1      ");
  // A transformer added at 3..6, then another inserted in front of everything at 1..4.
  bench.command("add", "K3,1,0,2,0\n1,2\n0.5\nend\n");
  bench.command("ins 1", "K4,1,0,2,0\n4,2\n0.5\n");
  // K4's members are copied in after renumber_references has run, so their references 2 and 1 stay
  // as entered. Renumbering after the copy would shift them too, turning 2 into 2 + 4 = 6.
  EXPECT_EQ(bench.branch(3).dep_ref, 2);
  EXPECT_EQ(bench.branch(4).dep_ref, 1);
  EXPECT_EQ(bench.branch(7).nomenclature.str(), "K3      ");
  // K3 moved from 3..6 to 7..10, and its inner references 4 and 3 moved by the same four places.
  EXPECT_EQ(bench.branch(9).dep_ref, 8);
  EXPECT_EQ(bench.branch(10).dep_ref, 7);
  bench.command("del K4");
  EXPECT_EQ(bench.branch(3).nomenclature.str(), "K3      ");
  // Deleting the four branches in front undoes the shift: 8 - 4 = 4, and 7 - 4 = 3 below.
  EXPECT_EQ(bench.branch(5).dep_ref, 4);
  EXPECT_EQ(bench.branch(6).dep_ref, 3);
}

TEST(InsertDelete, InsertBacksUpGroupByGroup) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1\nK2,1,0,2,0\n1,2\n0.5\nR6,2,0,1\nend\n");
  // The insertion point is the start of the group that holds the branch named.
  const Records r = bench.command("ins", "5\n<\n<\n<\nR0,2,0,1\n");
  // Branch 5 belongs to K2 at 2 to 5, so the first prompt is for 2. The first "<" moves to 1, and
  // the other two stay there, since the insertion point never goes below 1.
  EXPECT_EQ(r, (Records{ENTRY_COLOURS, "  Insert branch: ", branch_prompt(2), branch_prompt(1), branch_prompt(1),
                        branch_prompt(1), solution_node_line(2)}));
  EXPECT_EQ(bench.branch(1).nomenclature.str(), "R0      ");
  EXPECT_EQ(bench.branch(2).nomenclature.str(), "R1      ");
}

TEST(InsertDelete, InsertAcceptsEqualNodes) {
  CircuitBench bench;
  bench.command("add", resistors(2) + "end\n");
  EXPECT_EQ(bench.command("ins 2", "R9,1,1,5\n"), (Records{ENTRY_COLOURS, branch_prompt(2), solution_node_line(1)}));
  EXPECT_EQ(bench.branch(2).plus_node, 1);
  EXPECT_EQ(bench.branch(2).minus_node, 1);
}

// The word end and an empty line both finish the insertion, and insert_branch then returns before
// it changes the list or calls check_after_edit.
TEST(InsertDelete, EndWordAtTheInsertPromptChangesNothing) {
  for (const char* end : {"end\n", "\n"}) {
    CircuitBench bench;
    bench.command("add", "R1,1,0,1k\nR2,1,2,1k\nR3,2,0,1k\nend\n");
    // Node 1 is deliberately not the highest node, 2, on which the other insertions here end up,
    // so a check pass that moved the node of solution would be noticed.
    bench.command("nod 1");
    const TimeStamp stamp = bench.s.circuit.circuit_stamp;
    // The clock is moved after the stamp was copied, so a command that stamped the circuit again
    // would store a different minute.
    bench.sys.clock.minute = 59;
    // Neither the node of solution nor the time stamp is touched, and no check pass runs.
    EXPECT_EQ(bench.command("ins 2", end), (Records{ENTRY_COLOURS, branch_prompt(2), entry_ended(3)}));
    EXPECT_EQ(bench.s.circuit.branch_count, 3);
    EXPECT_EQ(bench.branch(2).nomenclature.str(), "R2      ");
    EXPECT_EQ(bench.s.circuit.solution_node, 1);
    EXPECT_EQ(bench.s.circuit.circuit_stamp.minute, stamp.minute);
  }
}

TEST(InsertDelete, InsertRefusedPast200Branches) {
  const Records refused{ENTRY_COLOURS, branch_prompt(1), lit(R"( \e[35m Insufficient space for an Insert \e[36m)"),
                        DISREGARDED};
  CircuitBench bench;
  bench.new_circuit(resistors(200) + "end\n");
  // The limit is tested on the size after the insertion: 200 + 1 = 201 is too many.
  EXPECT_EQ(bench.command("ins 1", "R0,1,0,1\n"), refused);
  EXPECT_EQ(bench.s.circuit.branch_count, 200);

  bench.new_circuit(resistors(197) + "end\n");
  // A transformer needs four branches and 197 + 4 = 201. The room is checked right after the entry
  // line, before any values are asked for, so the bare name K1 is enough input.
  EXPECT_EQ(bench.command("ins 1", "K1\n"), refused);
  EXPECT_EQ(bench.s.circuit.branch_count, 197);
  // One branch fewer leaves 196, and 196 + 4 = 200 just fits.
  bench.command("del 1");
  bench.command("ins 1", "K1,1,0,2,0\n1,1\n0.5\n");
  EXPECT_EQ(bench.s.circuit.branch_count, 200);
}

TEST(InsertDelete, DeleteRefusedOnOneBranch) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1\nend\n");
  EXPECT_EQ(bench.command("del 1"), (Records{ENTRY_COLOURS, DISREGARDED}));
  // The same refusal applies when the reference is answered at the prompt rather than given on the
  // command line.
  EXPECT_EQ(bench.command("del", "R1\n"), (Records{ENTRY_COLOURS, "  Delete branch: ", DISREGARDED}));
  EXPECT_EQ(bench.s.circuit.branch_count, 1);
}

TEST(InsertDelete, DeleteNeverEmptiesTheCircuit) {
  // An op-amp alone is five branches: deleting it would leave a circuit no command can use.
  CircuitBench bench;
  bench.command("add", "U1,1,2,3,0\n100,10\n1M,75\nend\n");
  bench.command("nod 2");
  // Branch 3 leads to the whole group, 1 to 5, whose size equals the branch count, so the deletion
  // is refused although more than one branch exists.
  EXPECT_EQ(bench.command("del 3"), (Records{ENTRY_COLOURS, DISREGARDED}));
  EXPECT_EQ(bench.s.circuit.branch_count, 5);
  EXPECT_EQ(bench.s.circuit.solution_node, 2);
  // With a branch beside it, the op-amp goes.
  bench.command("add", "R6,3,0,1k\nend\n");
  // Now the count is 6 and the group 5, so one branch remains and moves down to 1.
  bench.command("del 2");
  EXPECT_EQ(bench.s.circuit.branch_count, 1);
  EXPECT_EQ(bench.branch(1).nomenclature.str(), "R6      ");
}

TEST(InsertDelete, ANumberTypedDuringInsIsTheBranchAsTheListStood) {
  // G typed in front of branch 2 with controlling branch 3: R3 of the list the user sees,
  // branch 4 once the insertion has made room.
  CircuitBench bench;
  bench.command("add", "R1,1,0,1k\nR2,1,2,1k\nR3,2,0,1k\nend\n");
  bench.command("ins 2", "G9,2,0,1m,3\n");
  // The typed 3 is not below the insertion point 2, so insert_branch stores 3 + 1 = 4; the check
  // pass then finds the name R3 there.
  EXPECT_EQ(bench.branch(2).dep_ref, 4);
  EXPECT_EQ(bench.branch(2).dep_nomenclature.str(), "R3      ");
  // A number in front of the insertion point keeps its number.
  bench.command("ins 1", "G8,2,0,1m,1\n");
  // The typed 1 equals the insertion point 1, so it too moves up by one and still means R1.
  EXPECT_EQ(bench.branch(1).dep_ref, 2);
  EXPECT_EQ(bench.branch(1).dep_nomenclature.str(), "R1      ");
  // G9 itself has moved to branch 3, and its stored reference went from 4 to 5 through
  // renumber_references, not through the handling of typed numbers.
  EXPECT_EQ(bench.branch(3).dep_ref, 5);  // the first G followed its controlling branch
  // The voltage sources controlled by a branch alike: 4 is R2 as the list stands, then 6 is R3.
  bench.command("ins 1", "E7,3,0,2,4\n");
  EXPECT_EQ(bench.branch(1).dep_ref, 5);
  EXPECT_EQ(bench.branch(1).dep_nomenclature.str(), "R2      ");
  bench.command("ins 1", "H6,4,0,1k,6\n");
  // Before this insertion the list is E7, G8, R1, G9, R2, R3, so 6 is R3, which the insertion
  // moves to 7.
  EXPECT_EQ(bench.branch(1).dep_ref, 7);
  EXPECT_EQ(bench.branch(1).dep_nomenclature.str(), "R3      ");
}

TEST(InsertDelete, ReferencesThatNameNothingChangeNothing) {
  CircuitBench bench;
  bench.command("add", resistors(3) + "end\n");
  const std::string not_in = lit(R"( \e[31mBranch Number  4 not in circuit...check and retry)");
  EXPECT_EQ(bench.command("del 4"), (Records{ENTRY_COLOURS, not_in}));
  EXPECT_EQ(bench.command("ins 4"), (Records{ENTRY_COLOURS, not_in}));
  EXPECT_EQ(bench.command("mod 4"), (Records{ENTRY_COLOURS, not_in}));
  // ope does not show the entry colours before looking up its branch, so the report is its only
  // record.
  EXPECT_EQ(bench.command("ope 4"), (Records{not_in}));
  EXPECT_EQ(bench.s.circuit.branch_count, 3);
}

TEST(Modify, ReentersTheValuesOnly) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1k\nC2,1,2,1u\nR3,2,0,1\nend\n");
  // C2 is opened first so that the end of the test can show that mod leaves the open state alone.
  bench.command("ope 2");
  EXPECT_EQ(bench.command("mod", "2\n0\n2.2u\n"),
            (Records{ENTRY_COLOURS, "  Modify branch: ", ENTRY_COLOURS, " C2 Capacitance, F: ",
                     lit(R"( \e[31mCaution:  One or both values zero...check and retry)"), ENTRY_COLOURS,
                     " C2 Capacitance, F: "}));
  const Branch& c = bench.branch(2);
  EXPECT_FLOAT_EQ(c.value1, 2.2e-6f);
  EXPECT_EQ(c.plus_node, 1);
  // mod enters the values into a copy of the whole branch, so the sign of the reference survives.
  // For a branch without a controlling branch the magnitude is just 1, not its own number.
  EXPECT_EQ(c.dep_ref, -1);  // still open
}

TEST(Modify, RefusedOnAMacromodelMember) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1\nT2,1,2,0\n50,1\n12,1\nend\n");
  // The refusal comes before any value prompt, so the command needs no answers.
  EXPECT_EQ(bench.command("mod 3"), (Records{ENTRY_COLOURS, CANNOT_MODIFY, DISREGARDED}));
  EXPECT_FLOAT_EQ(bench.branch(3).value1, 12.0f);
}

TEST(Modify, KeepsTheNodeOfSolution) {
  CircuitBench bench;
  bench.command("add", "R1,1,2,1\nR2,2,3,1\nR3,3,4,1\nR4,4,5,1\nR5,5,0,1\nend\n");
  EXPECT_EQ(bench.command("nod 3"), (Records{solution_node_line(3)}));
  bench.command("mod 4", "2\n");
  EXPECT_EQ(bench.s.circuit.solution_node, 3);
  // Nodes 3 and 5 stay exchanged for the solve.
  EXPECT_EQ(bench.s.working.plus[2], 2);
  // Node 5 is the highest and 3 the chosen one. R2 runs from 2 to 3, so its minus node reads 5 in
  // the working arrays, while R4, from 4 to 5, ends on 3.
  EXPECT_EQ(bench.s.working.minus[2], 5);
  EXPECT_EQ(bench.s.working.plus[3], 5);
  EXPECT_EQ(bench.s.working.minus[3], 4);
  EXPECT_EQ(bench.s.working.plus[4], 4);
  EXPECT_EQ(bench.s.working.minus[4], 3);
  EXPECT_EQ(bench.s.working.plus[5], 3);
}

TEST(OpenClose, ActOnTheWholeGroup) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1k\nU2,1,2,3,0\n100,10\n1e6,75\nR7,3,2,10k\nend\n");
  EXPECT_EQ(bench.command("ope 4"), Records{});
  for (int j = 2; j <= 6; ++j) EXPECT_LT(bench.branch(j).dep_ref, 0) << j;
  // Opening only flips the sign: the magnitude 2 still names the controlling member, which is what
  // lets clo restore the reference.
  EXPECT_EQ(bench.branch(5).dep_ref, -2);
  EXPECT_EQ(bench.branch(6).dep_ref, -3);
  EXPECT_EQ(bench.branch(1).dep_ref, 1);
  EXPECT_EQ(bench.s.circuit.open_count, 5);
  EXPECT_EQ(bench.command("clo", "U2\n"), Records{"   Close branch: "});
  for (int j = 2; j <= 6; ++j) EXPECT_GT(bench.branch(j).dep_ref, 0) << j;
  EXPECT_EQ(bench.branch(6).dep_ref, 3);
  EXPECT_EQ(bench.s.circuit.open_count, 0);
}

TEST(OpenClose, APendingReferenceIsLeftAsItIs) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1\nG2,1,0,1m,R9\nend\n");
  // No R9 exists, so the reference stays pending after the add; this must hold for the step below
  // to test anything.
  ASSERT_EQ(bench.branch(2).dep_ref, PENDING_REF);
  bench.command("ope 2");
  EXPECT_EQ(bench.branch(2).dep_ref, PENDING_REF);
}

TEST(SolutionNode, InRangeOrRefused) {
  CircuitBench bench;
  bench.command("add", "R1,1,2,1\nR2,2,3,1\nR3,3,0,1\nend\n");
  const std::string refused = lit(R"( \e[31m Node Number must be in range 1 to  3...check and retry)");
  const struct {
    const char* line;
    const char* answer;
    Records written;
    int node;
  } cases[] = {
      {"nod 2", "", {solution_node_line(2)}, 2},
      {"nod 0", "", {refused}, 2},
      {"nod 4", "", {refused}, 2},
      {"nod 1e9", "", {refused}, 2},
      {"nod -1e9", "", {refused}, 2},
      {"nod 1.4", "", {solution_node_line(1)}, 1},
      {"nod x", "3\n", {"  Solution Node Number: ", solution_node_line(3)}, 3},
      {"nod", "G\n", {"  Solution Node Number: ", refused}, 3},
  };
  // The cases share one circuit and run in order, so a refused row expects the node left by the
  // row before it. The argument x leads to the prompt, whereas G answered at the prompt is refused
  // without asking again.
  for (const auto& c : cases) {
    EXPECT_EQ(bench.command(c.line, c.answer), c.written) << c.line;
    EXPECT_EQ(bench.s.circuit.solution_node, c.node) << c.line;
  }
}

}  // namespace
