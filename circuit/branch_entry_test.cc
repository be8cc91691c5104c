// List entry: the branch dialogue, its refusals, the type words, and how entry ends.
#include "circuit/branch_entry.h"

#include <gtest/gtest.h>

#include "circuit/entry_dialogue.h"
#include "common/command_table.h"
#include "session/command_loop.h"
#include "tests/support/circuit_bench.h"

namespace {

// The tests drive list entry as a user would: a script of typed answers is fed to the add or new
// command on a CircuitBench, and the screen records that come back are compared in order with the
// expected ones. The circuit record is then read to see what was stored, after the check pass has
// resolved references and set the node of solution. Branches persist from one command to the next
// on the same bench, and each test starts with a fresh one. The two TypeWords tests bypass the
// dialogue and ask recognise_type directly.
const std::string RETRY = "...check and retry";

// The name is passed without the padding it has in the record, "L3" and not "L3      ". Records
// are compared whole, so every blank and colour sequence here has to match the screen.
std::string node_prompt(int b, const std::string& name) {
  return lit(R"( \e[36m Branch)") + right3(b) + " Type \"" + name + "\" Plus-node, Minus-node: ";
}

// n resistors R1..Rn between node 1 and ground, typed one a line.
std::string resistors(int n) {
  // Each line carries its own newline, so callers can append "end\n" or further branches directly.
  // With every resistor from node 1 to ground, the highest node stays 1 however many there are.
  std::string lines;
  for (int j = 1; j <= n; ++j) lines += "R" + std::to_string(j) + ",1,0,1k\n";
  return lines;
}

// Several words can fit one name, so the order of trial decides: LQ1 must reach entry 4 and not
// stop at the plain inductor, entry 3, that L1 chooses. Zero means no entry fits, and a leading
// blank is enough for that, as " R1" shows.
TEST(TypeWords, TriedFromTheLastEntryDown) {
  const struct {
    const char* typed;
    int entry;
  } cases[] = {
      {"R1", 1}, {"RES", 1}, {"ROUT", 1}, {"C1", 2}, {"L1", 3}, {"LQ1", 4}, {"CQ", 5}, {"SL1", 6},
      {"SC", 7}, {"SRC1", 7}, {"RL1", 1}, {"RLOAD", 1}, {"RC", 1}, {"RCOL", 1}, {"PC2", 8}, {"PL", 9}, {"I1", 10}, {"ID1", 11}, {"D", 11}, {"G1", 12}, {"VCS", 12},
      {"F1", 13}, {"K1", 14}, {"XFR", 14}, {"T1", 15}, {"Q1", 16}, {"U1", 17}, {"OPAMP", 17},
      {"<", 18}, {"BAK", 18}, {"?", 19}, {"HELP", 19}, {"END", 20}, {".", 20}, {"", 21}, {"*", 21},
      // An inductor named IND is taken for a current source: the 1-character code I comes first.
      {"IND", 10},
      {"X1", 0}, {" R1", 0}, {"1", 0}, {"ZZ", 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(recognise_type(shipped_config(), FixedText<8>(c.typed)), c.entry) << '"' << c.typed << '"';
  }
}

// Entries 22 to 25 get a name after entries 21 down to 1 have passed it over: VCS1 stays with 12
// and END with 20, while V1 and E1 fall through to 22 and 24. The fixed cases show this by
// example, the loops below over all short names.
TEST(TypeWords, VoltageSourcesTakeOnlyNamesNothingElseTakes) {
  const ConfigData& config = shipped_config();
  const struct {
    const char* typed;
    int entry;
  } cases[] = {{"V1", 22}, {"VIN", 22}, {"V", 22}, {"VDRIVE", 22}, {"VAC", 22}, {"VDC", 23},
               {"VDC1", 23}, {"E1", 24}, {"EOUT", 24}, {"H1", 25}, {"HX", 25},
               // Names that chose a type before keep it.
               {"VCS1", 12}, {"VCSX", 12}, {"END", 20}, {"ENDX", 20}, {"HEL", 19}, {"HELP", 19}};
  for (const auto& c : cases) {
    EXPECT_EQ(recognise_type(config, FixedText<8>(c.typed)), c.entry) << '"' << c.typed << '"';
  }
  // Every name of up to three characters that entries 21 down to 1 recognise keeps its entry.
  ConfigData before = config;
  // The voltage source words are overwritten with '#', which the alphabet below does not contain,
  // so in this copy they can match none of the generated names. It therefore answers as if those
  // entries did not exist.
  for (int i = entry_word::FIRST_VOLTAGE_SOURCE; i <= entry_word::LAST; ++i) {
    before.typeWords[static_cast<std::size_t>(i)] = TypeWord{"###", "##", '#'};
  }
  // 41 characters give 41 x 41 x 41 = 68921 names. The trailing blank in the alphabet brings in
  // the shorter ones, such as "R  ".
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789<?.* ";
  int kept = 0;
  for (const char a : alphabet) {
    for (const char b : alphabet) {
      for (const char c : alphabet) {
        const FixedText<8> name(std::string{a, b, c});
        const int old_entry = recognise_type(before, name);
        // A name that nothing took before is free for a voltage source, so its new entry is not
        // compared.
        if (old_entry == 0) continue;
        ++kept;
        ASSERT_EQ(recognise_type(config, name), old_entry) << '"' << name.str() << '"';
      }
    }
  }
  // Without this count the loops would also pass if recognise_type returned 0 for every name.
  EXPECT_GT(kept, 10000);
}

TEST(ListEntry, NodesAndValuesOnTheLineOrAskedFor) {
  CircuitBench bench;
  // Whatever a branch line leaves out is asked for next. C2 gives its nodes but no value, so 10n
  // answers the value prompt; L3 gives neither, so two questions follow. C5 has one node, which is
  // not enough, and both are typed again.
  const Records r = bench.command("add", "r1,1,0,4.7k\nc2,1,2\n10n\nL3\n2,0\n1m\nsl4,2,3,10,1m\nC5,3\n3,0,,1p\nend\n");
  // A node line asked for holds the nodes in fields 1 and 2, and may hold the values in 4 and 5.
  const Records expected{branch_prompt(1),
                         branch_prompt(2), ENTRY_COLOURS, " C2 Capacitance, F: ",
                         branch_prompt(3), node_prompt(3, "L3"), ENTRY_COLOURS, " L3 Inductance, H: ",
                         branch_prompt(4),
                         branch_prompt(5), node_prompt(5, "C5"),
                         branch_prompt(6), entry_ended(5), solution_node_line(3)};
  EXPECT_EQ(r, expected);
  const CircuitRecord& c = bench.s.circuit;
  EXPECT_EQ(c.branch_count, 5);
  EXPECT_EQ(c.branch(1).nomenclature.str(), "R1      ");
  EXPECT_EQ(c.branch(1).type_code, Resistor);
  EXPECT_FLOAT_EQ(c.branch(1).value1, 4700.0f);
  // On a resistor this is no reference to a branch. The check pass reads a negative dep_ref as
  // open, so the positive value says the branch is closed.
  EXPECT_EQ(c.branch(1).dep_ref, 1);
  EXPECT_EQ(c.branch(2).plus_node, 1);
  EXPECT_EQ(c.branch(2).minus_node, 2);
  EXPECT_FLOAT_EQ(c.branch(2).value1, 10e-9f);
  EXPECT_EQ(c.branch(3).type_code, Inductor);
  EXPECT_FLOAT_EQ(c.branch(3).value1, 1e-3f);
  EXPECT_EQ(c.branch(4).type_code, SeriesRL);
  EXPECT_FLOAT_EQ(c.branch(4).value1, 10.0f);
  EXPECT_FLOAT_EQ(c.branch(4).value2, 1e-3f);
  EXPECT_EQ(c.branch(5).plus_node, 3);
  EXPECT_FLOAT_EQ(c.branch(5).value1, 1e-12f);
}

// A refusal goes back to the question that failed and no further. X1 brings the branch prompt
// again, a bad node pair the node prompt for R1, and a zero value the value prompt, with the name
// and nodes already accepted still in force.
TEST(ListEntry, RefusalsAskTheSamePromptAgain) {
  CircuitBench bench;
  const Records r = bench.command(
      "add",
      "X1,1,0\n"        // no such type
      "R1,1,57\n"       // node above 56
      "1e9,0\n"         // far above: refused, never wrapped
      "2,2\n"           // equal nodes
      "G,0\n"           // both ground
      "-3,1\n"          // -3 is ground
      "0\n"             // no value
      "1k\n"
      "LQ2,1,0,1m,0\n"  // an inductor with Q needs both values
      "1m,50\n"
      "G3,2,0,1m\n"     // no controlling branch
      "1m,R1\n"
      "END\n");
  const std::string caution = lit(R"( \e[31mCaution:  One or both values zero)") + RETRY;
  const std::string above = lit(R"( \e[31m Node number cannot exceed 56...check and retry \e[36m)");
  const std::string equal = lit(R"( \e[31m Entered Nodes may not be equal...check and retry \e[36m)");
  const Records expected{branch_prompt(1),
                         lit(R"( \e[35m Branch type unrecognized...check and retry \e[36m)"),
                         branch_prompt(1), above, node_prompt(1, "R1"), above, node_prompt(1, "R1"), equal,
                         node_prompt(1, "R1"), equal, node_prompt(1, "R1"),
                         ENTRY_COLOURS, " R1 Resistance, Ohm: ", caution, ENTRY_COLOURS, " R1 Resistance, Ohm: ",
                         branch_prompt(2), caution, ENTRY_COLOURS, " LQ2 Inductance (H), Q: ",
                         branch_prompt(3), lit(R"( \e[31mNo dependent branch entry)") + RETRY, ENTRY_COLOURS,
                         " G3 Transconductance (S), controlling branch: ",
                         branch_prompt(4), entry_ended(3), solution_node_line(2)};
  EXPECT_EQ(r, expected);
  const CircuitRecord& c = bench.s.circuit;
  // The typed -3 is stored as plain ground, 0, so later code never meets a negative node.
  EXPECT_EQ(c.branch(1).plus_node, 0);
  EXPECT_EQ(c.branch(1).minus_node, 1);
  EXPECT_FLOAT_EQ(c.branch(1).value1, 1000.0f);
  EXPECT_FLOAT_EQ(c.branch(2).value2, 50.0f);
  EXPECT_EQ(c.branch(3).dep_ref, 1);  // resolved to R1 by the check pass
  // The check pass copies the controlling branch's name from the list, padded to eight characters.
  EXPECT_EQ(c.branch(3).dep_nomenclature.str(), "R1      ");
}

TEST(ListEntry, DependentBranchWithoutReferenceIsAskedAgain) {
  CircuitBench bench;
  // Here the gain is typed alone at the value prompt, where the G3 case above left the reference
  // off the branch line itself. Both get the same refusal, and the answer that follows gives both
  // values again. The "." ends entry just as END does.
  const Records r = bench.command("add", "R1,1,0,1k\nF2,2,0\n5\n5,R1\n.\n");
  const std::string prompt = " F2 Current gain, controlling branch: ";
  const Records expected{branch_prompt(1), branch_prompt(2), ENTRY_COLOURS, prompt,
                         lit(R"( \e[31mNo dependent branch entry)") + RETRY, ENTRY_COLOURS, prompt,
                         branch_prompt(3), entry_ended(2), solution_node_line(2)};
  EXPECT_EQ(r, expected);
  EXPECT_EQ(bench.branch(2).type_code, CurrentControlledSource);
  EXPECT_FLOAT_EQ(bench.branch(2).value1, 5.0f);
}

TEST(ListEntry, NomenclatureIsCutToEightAndUpperCased) {
  CircuitBench bench;
  bench.command("add", "resistor9x,1,0,1\nend\n");
  EXPECT_EQ(bench.branch(1).nomenclature.str(), "RESISTOR");
  // The check pass clears this field on a branch that is not controlled.
  EXPECT_TRUE(bench.branch(1).dep_nomenclature.blank());
}

TEST(ListEntry, EndWordAtTheFirstPrompt) {
  CircuitBench bench;
  bench.command("add", resistors(3) + "end\n");
  EXPECT_EQ(bench.command("add", "end\n"), (Records{branch_prompt(4), entry_ended(3), solution_node_line(1)}));
  EXPECT_EQ(bench.s.circuit.branch_count, 3);
  // new at its first prompt leaves no branch at all, and so no circuit.
  EXPECT_EQ(bench.new_circuit("\n"), (Records{branch_prompt(1), entry_ended(0), solution_node_line(0)}));
  // The three resistors are gone, and recounting an empty list gives 0 as the highest node.
  EXPECT_EQ(bench.s.circuit.branch_count, 0);
  EXPECT_EQ(bench.s.circuit.max_node, 0);
}

TEST(ListEntry, NewEndsByItselfAfterBranch204) {
  CircuitBench bench;
  // The surplus R205 line must stay unread: entry ends once branch 204 is stored, without an end
  // word.
  const Records r = bench.new_circuit(resistors(204) + "R205,1,0,1k\n");
  EXPECT_EQ(bench.s.circuit.branch_count, 204);
  // The indexes below count back from the end and would wrap on a shorter result.
  ASSERT_GE(r.size(), 3u);
  EXPECT_EQ(r[r.size() - 3], branch_prompt(204));
  EXPECT_EQ(r[r.size() - 2], entry_ended(204));
  EXPECT_EQ(bench.branch(204).nomenclature.str(), "R204    ");
}

// 200 limits whether add may start, not how far it may run. The refusal comes before any prompt,
// so no script is needed.
TEST(ListEntry, AddRefusedOn200Branches) {
  CircuitBench bench;
  bench.new_circuit(resistors(200) + "end\n");
  const Records refused{lit(R"( \e[35mCannot increase this circuit of 200 branches \e[36m)"),
                        lit(R"( \e[35mMaximum number of branches allowed is 200 \e[36m)")};
  EXPECT_EQ(bench.command("add"), refused);
  EXPECT_EQ(bench.s.circuit.branch_count, 200);
}

TEST(ListEntry, AddOn199BranchesRunsOnTo204) {
  CircuitBench bench;
  bench.new_circuit(resistors(199) + "end\n");
  // Five answers fill branches 200 to 204 exactly. Starting from 199 is still allowed, and entry
  // then continues to the same end as under new.
  const Records r = bench.command("add", "R,1,0,1\nR,1,0,1\nR,1,0,1\nR,1,0,1\nR,1,0,1\n");
  EXPECT_EQ(r.front(), branch_prompt(200));
  EXPECT_EQ(r[r.size() - 2], entry_ended(204));
  EXPECT_EQ(bench.s.circuit.branch_count, 204);
}

TEST(ListEntry, MacromodelPastBranch204IsRefused) {
  CircuitBench bench;
  const std::string no_room = lit(R"( \e[35m Insufficient space for a Macromodel past branch 204 \e[36m)");
  // A transformer at 202 would need 202..205; a line at 202 fits exactly.
  const Records r = bench.new_circuit(resistors(201) + "K1,1,2,3,4\nT1,1,2,3\n50,1\n12,1\n");
  ASSERT_GE(r.size(), 9u);
  // Counted back from the end: prompt 202, the refusal, prompt 202 again, four records for the
  // line's two value questions, the end of entry and the node of solution. K1 is refused before
  // its values are asked for.
  EXPECT_EQ(r[r.size() - 9], branch_prompt(202));
  EXPECT_EQ(r[r.size() - 8], no_room);
  EXPECT_EQ(r[r.size() - 7], branch_prompt(202));
  EXPECT_EQ(r[r.size() - 2], entry_ended(204));
  EXPECT_EQ(bench.s.circuit.branch_count, 204);
  // The hundreds digit is the member's position in its group, so 2015 at 202 is the first member
  // and 2215 at 204 the third.
  EXPECT_EQ(bench.branch(202).type_code, 2015);
  EXPECT_EQ(bench.branch(204).type_code, 2215);
}

TEST(ListEntry, BackingUpReentersTheBranchBeforeAndStopsAtOne) {
  CircuitBench bench;
  const Records r = bench.command("add", "<\nR1,1,0,1\nR2,1,0,2\n<\n<\nC1,1,0,1u\nend\n");
  const Records expected{branch_prompt(1), branch_prompt(1), branch_prompt(2), branch_prompt(3),
                         branch_prompt(2), branch_prompt(1), branch_prompt(2), entry_ended(2), solution_node_line(1)};
  EXPECT_EQ(r, expected);
  // Branch 1 was typed again; branch 2 stays as first typed.
  EXPECT_EQ(bench.branch(1).type_code, Capacitor);
  EXPECT_EQ(bench.branch(2).nomenclature.str(), "R2      ");
  // Entry ended at the prompt for branch 2, yet the count is not cut back to 1: backing up
  // discards nothing.
  EXPECT_EQ(bench.s.circuit.branch_count, 2);
}

TEST(ListEntry, BackingUpNeverSplitsAMacromodel) {
  CircuitBench bench;
  // K1 takes four places, branches 2 to 5, so the next add opens at 6.
  bench.command("add", "R1,1,0,1k\nK1,1,0,2,0\n1,2\n0.5\nend\n");
  // Back into the transformer's last member: a resistor there is refused; the whole group
  // typed again from its first member replaces it.
  const std::string cannot = lit(R"( \e[35m Cannot Modify a Macromodel, \e[37mDEL\e[35mete it, then \e[37mINS\e[35mert new Macromodel \e[36m)");
  // Backing up goes one branch at a time, through 5, 4 and 3, and K2 is accepted at 2, where the
  // old group starts. The next prompt is then 6, past the whole group.
  const Records r = bench.command("add", "<\nR9,1,0,1\n<\n<\n<\nK2,1,0,2,0\n2,4\n0.9\nend\n");
  const Records expected{branch_prompt(6), branch_prompt(5), cannot, branch_prompt(5), branch_prompt(4),
                         branch_prompt(3), branch_prompt(2), ENTRY_COLOURS, " K2 Primary L (H), turns ratio Pri:Sec:",
                         ENTRY_COLOURS, " K2 Coefficient of coupling k (0.001-0.999):", branch_prompt(6), entry_ended(5),
                         solution_node_line(2)};
  EXPECT_EQ(r, expected);
  EXPECT_EQ(bench.branch(2).nomenclature.str(), "K2      ");
  // Position 3, the last of the four members, so the new group ends exactly where the old one did.
  EXPECT_EQ(bench.branch(5).type_code, 1313);
  EXPECT_EQ(bench.branch(5).plus_node, 0);  // from Sec to Sec-dot, typed 2, 0
  EXPECT_EQ(bench.branch(5).minus_node, 2);
}

TEST(ListEntry, WritesOnTheScreenEvenWithThePrinterSelected) {
  CircuitBench bench;
  bench.s.output.selectedOutput = Unit::Printer;
  bench.s.output.currentOutput = Unit::Printer;
  ScriptedConsole sc("R1,1,0,1\nend\n");
  // The command loop sends the screen-only commands to the screen before their handler runs.
  bench.s.command.commandLine = "add";
  // The command goes through the loop and not straight to its handler, because the switch to the
  // screen happens there.
  carry_out_command(bench.s, sc.con, bench.sys);
  EXPECT_EQ(bench.s.output.currentOutput, Unit::Screen);
  for (const auto& e : sc.con.log()) EXPECT_EQ(e.unit, Unit::Screen) << e.text;
}

}  // namespace
