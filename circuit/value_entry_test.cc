// Values typed during entry and mod: the letters after the number, refused with a line on how
// to type them and asked for again, and the M warning.
#include <gtest/gtest.h>

#include "tests/support/circuit_bench.h"
#include "tests/session_fixture.h"

namespace {

// The blank before the name is added here, while the blank after it must come with text: "C1" and
// " Capacitance, F: " make " C1 Capacitance, F: ".
std::string value_prompt(const std::string& name, const std::string& text) { return " " + name + text; }

std::string refused(const std::string& hint) { return lit(R"( \e[31m )") + hint; }

// A refused value costs only its own line. The branch line stops after its nodes, so the bad text
// answers the value prompt and the 4.7n after it answers the repeated one.
TEST(ValueEntry, LettersThatAreNoSiLetterOrUnitAreAskedAgain) {
  const struct {
    const char* typed;
    const char* hint;
  } cases[] = {
      {"100NF", "100NF: n is nano, as in 100n"},
      {"1meg", "1meg: M is mega, as in 1M"},
      // A branch line typed at a value prompt: letters before the number.
      {"R2,1,0,1k", "R2: letters go after the number, as in 1k"},
  };
  for (const auto& c : cases) {
    CircuitBench bench;
    const Records r = bench.command("add", std::string("C1,1,0\n") + c.typed + "\n4.7n\nend\n");
    // The whole exchange is compared in order: the colours come again before the repeated prompt,
    // and branch 2 is asked for only once 4.7n has been taken.
    const Records expected{branch_prompt(1),
                           ENTRY_COLOURS, value_prompt("C1", " Capacitance, F: "),
                           refused(c.hint),
                           ENTRY_COLOURS, value_prompt("C1", " Capacitance, F: "),
                           branch_prompt(2), entry_ended(1), solution_node_line(1)};
    EXPECT_EQ(r, expected) << c.typed;
    EXPECT_FLOAT_EQ(bench.s.circuit.branch(1).value1, 4.7e-9f) << c.typed;
  }
}

// The values stand on the branch line itself, so no value prompt appears. Case decides where a
// letter has two readings: 47F is 47 farads, while 47f is 47 femto, 47e-15.
TEST(ValueEntry, SiLettersAndUnitNamesInEitherCase) {
  const struct {
    const char* line;
    float value1, value2;
  } cases[] = {
      {"R1,1,0,4.7K", 4700.0f, 0.0f},
      {"R1,1,0,100Ohm", 100.0f, 0.0f},
      {"C1,1,0,47F", 47.0f, 0.0f},
      {"C1,1,0,47f", 47e-15f, 0.0f},
      {"C1,1,0,100nF", 100e-9f, 0.0f},
      {"I1,0,1,1mA,-45deg", 1e-3f, -45.0f},
      {"SRL1,1,0,1kOhm,10mH", 1000.0f, 0.01f},
  };
  for (const auto& c : cases) {
    CircuitBench bench;
    const Records r = bench.command("add", std::string(c.line) + "\nend\n");
    // Exact equality also shows that no line drew a refusal, a warning or a value prompt, since
    // each of these would add a record.
    EXPECT_EQ(r, (Records{branch_prompt(1), branch_prompt(2), entry_ended(1), solution_node_line(1)})) << c.line;
    EXPECT_FLOAT_EQ(bench.s.circuit.branch(1).value1, c.value1) << c.line;
    EXPECT_FLOAT_EQ(bench.s.circuit.branch(1).value2, c.value2) << c.line;
  }
}

// Letter codes of part marking and the micro signs of UTF-8, at the branch line, at a value
// prompt of its own, at mod and in a macromodel's parameters.
TEST(ValueEntry, LetterCodesAndMicroSignsAtEveryValuePrompt) {
  CircuitBench bench;
  // A letter inside a number marks the decimal point as well as the scale: 4k7 is 4.7e3 and 4R7 is
  // 4.7. The literals are broken after \xB5 and \xBC because a hex escape takes in every hex digit
  // that follows, and both 2 and F are hex digits.
  bench.command("add", "R1,1,0,4k7\nSRL1,1,0,4R7,2m2\nC1,1,0\n2\xC2\xB5" "2\nCQ1,1,0,1\xCE\xBC" "F,5\n"
                       "U1\n1,2,3,0\n100,10Hz\n1M5,7R5\nend\n");
  const struct {
    int branch;
    float value1, value2;
  } expected[] = {{1, 4.7e3f, 0.0f}, {2, 4.7f, 2.2e-3f}, {3, 2.2e-6f, 0.0f}, {4, 1e-6f, 5.0f}};
  for (const auto& e : expected) {
    EXPECT_FLOAT_EQ(bench.branch(e.branch).value1, e.value1) << e.branch;
    EXPECT_FLOAT_EQ(bench.branch(e.branch).value2, e.value2) << e.branch;
  }
  // Four ordinary branches and the group of five make 9. The values read from 1M5 and 7R5 are not
  // compared here.
  EXPECT_EQ(bench.s.circuit.branch_count, 9);  // the op-amp takes 5
  bench.command("mod 1", "3R3\n");
  EXPECT_FLOAT_EQ(bench.branch(1).value1, 3.3f);
}

// Unlike 1meg, which is refused, 10MH is accepted as 1e7 H: the warning comes straight before the
// prompt for branch 2, with no second request for the value.
TEST(ValueEntry, UpperCaseMBeforeAUnitIsMegaWithAWarning) {
  CircuitBench bench;
  const Records r = bench.command("add", "L1,1,0,10MH\nend\n");
  EXPECT_EQ(r, (Records{branch_prompt(1), lit(R"( \e[35m 10MH read as 10 MH: m is milli)"), branch_prompt(2),
                        entry_ended(1), solution_node_line(1)}));
  EXPECT_FLOAT_EQ(bench.s.circuit.branch(1).value1, 1e7f);
}

// Read as a number, R1 would be refused for its leading letter, as R2 is in the first test, so the
// last field of a G line must not go through the value check.
TEST(ValueEntry, TheControllingBranchFieldIsAName) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1k\nG1,2,0,2m,R1\nR2,2,0,1k\nend\n");
  EXPECT_EQ(bench.s.circuit.branch(2).dep_nomenclature.trimmed(), "R1");
  EXPECT_FLOAT_EQ(bench.s.circuit.branch(2).value1, 2e-3f);
}

TEST(ValueEntry, BlanksAroundTheControllingBranchDoNotCount) {
  CircuitBench bench;
  const Records r = bench.command("add", "R1,1,0,1k\nG1, 2, 0, 1m, R1\nR2,2,0,1k\nend\n");
  EXPECT_EQ(r, (Records{branch_prompt(1), branch_prompt(2), branch_prompt(3), branch_prompt(4), entry_ended(3),
                        solution_node_line(2)}));
  // A positive reference is the number of the controlling branch, so 1 proves that " R1" was
  // matched to branch 1 despite its blank.
  EXPECT_EQ(bench.branch(2).dep_ref, 1);
  EXPECT_EQ(bench.s.circuit.open_count, 0);
  // At mod's value prompt too.
  bench.command("add", "R3,1,2,1k\nend\n");
  // R3 was added as branch 4, so the reference must move from 1 to 4. The name has blanks on both
  // sides here, and the value changes in the same answer.
  const Records m = bench.command("mod 2", "2m,  R3 \n");
  EXPECT_EQ(m, (Records{ENTRY_COLOURS, ENTRY_COLOURS, value_prompt("G1", " Transconductance (S), controlling branch: ")}));
  EXPECT_EQ(bench.branch(2).dep_ref, 4);
  EXPECT_FLOAT_EQ(bench.branch(2).value1, 2e-3f);
}

// Without a separator a new value starts at the next number: "1 k 10 mH" gives 1 k and 10 mH, not
// four fields.
TEST(ValueEntry, BlanksSeparateTheValuesOfALineWithoutSeparators) {
  const struct {
    const char* entry;  // the entry line, then the answer at the value prompt
    const char* typed;
    float value1, value2;
  } cases[] = {
      {"SRL1,1,0", "1k 1m", 1000.0f, 1e-3f},
      {"SRL1,1,0", "  1k   1m  ", 1000.0f, 1e-3f},
      {"SRL1,1,0", "1k\t1m", 1000.0f, 1e-3f},
      // A word of letters alone belongs to the number before it.
      {"SRL1,1,0", "1 k 10 mH", 1000.0f, 10e-3f},
      {"C1,1,0", "4.7 n", 4.7e-9f, 0.0f},
      {"I1,0,1", "1 mA 45 deg", 1e-3f, 45.0f},
      // With a separator the blanks stay inside the field, as before.
      {"SRL1,1,0", "1 k,1m", 1000.0f, 1e-3f},
  };
  for (const auto& c : cases) {
    CircuitBench bench;
    const Records r = bench.command("add", std::string(c.entry) + "\n" + c.typed + "\nend\n");
    // The six are the first branch prompt, the colours, the value prompt, the second branch prompt
    // and the two closing lines.
    EXPECT_EQ(r.size(), 6u) << c.typed;  // no refusal, no caution
    EXPECT_FLOAT_EQ(bench.branch(1).value1, c.value1) << c.typed;
    EXPECT_FLOAT_EQ(bench.branch(1).value2, c.value2) << c.typed;
  }
}

// In "2 m RLOAD" the m joins the 2, but RLOAD must not, although it too is a word of letters
// alone.
TEST(ValueEntry, BlanksSeparateTheReferenceAndTheMacromodelParameters) {
  CircuitBench bench;
  // The controlling branch's name stays a name, even when it is made of letters.
  bench.command("add", "RLOAD,1,0,1k\nG2,2,0\n2 m RLOAD\nR3,2,0,1k\nU4\n1 2 3 0\n100 10\n1 M 75\nend\n");
  EXPECT_EQ(bench.branch(2).dep_ref, 1);
  EXPECT_FLOAT_EQ(bench.branch(2).value1, 2e-3f);
  // Three ordinary branches come first, so the op-amp's group is branches 4 to 8. A wrong count
  // ends the test here, before the members are read by number.
  ASSERT_EQ(bench.s.circuit.branch_count, 8);
  // The op-amp's members from gain 100 dB, corner 10 Hz, input 1 MOhm, output 75 Ohm.
  EXPECT_FLOAT_EQ(bench.branch(4).value1, 1e6f);
  // The gain is stored in dB as typed, beside the input resistance in the group's first member.
  EXPECT_FLOAT_EQ(bench.branch(4).value2, 100.0f);
  EXPECT_FLOAT_EQ(bench.branch(5).value2, 10.0f);
  EXPECT_FLOAT_EQ(bench.branch(6).value1, 75.0f);
}

// A refusal at one parameter asks for the whole pair again, so the gain is typed a second time
// with the corrected corner frequency. The hint reuses the number typed, 10, in its examples.
TEST(ValueEntry, MacromodelParametersAreCheckedAlike) {
  CircuitBench bench;
  const Records r = bench.command("add", "R1,1,0,1k\nU1\n1,2,3,0\n100,10Hzz\n100,10Hz\n1M,100\nend\n");
  EXPECT_NE(std::find(r.begin(), r.end(), refused("10Hzz: type an SI letter and a unit, as in 10k or 10nF")), r.end());
  EXPECT_EQ(bench.s.circuit.branch_count, 6);
}

TEST(ValueEntry, BackingUpAtTheValuePromptAbandonsTheBranch) {
  // The prompt shows that RLOAD is taken for a resistor; backing up asks its entry line again.
  CircuitBench bench;
  // The back-up word drops RLOAD before it is stored, so number 2 is offered again and R2 takes
  // it.
  const Records r = bench.command("add", "C1,1,0,1u\nRLOAD,1,0\n<\nR2,1,0,1k\nend\n");
  EXPECT_EQ(r, (Records{branch_prompt(1), branch_prompt(2), ENTRY_COLOURS,
                        value_prompt("RLOAD", " Resistance, Ohm: "), branch_prompt(2), branch_prompt(3),
                        entry_ended(2), solution_node_line(1)}));
  EXPECT_EQ(bench.branch(2).nomenclature.str(), "R2      ");
  // In a macromodel's value prompts too.
  const Records m = bench.command("add", "U3,1,2,3,0\nBAK\nR3,2,0,1k\nend\n");
  EXPECT_EQ(m, (Records{branch_prompt(3), ENTRY_COLOURS, value_prompt("U3", " Open-loop gain (dB), corner freq (Hz):"),
                        branch_prompt(3), branch_prompt(4), entry_ended(3), solution_node_line(2)}));
}

TEST(ValueEntry, BackingUpDuringInsKeepsTheInsertionPoint) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1k\nR2,1,0,1k\nend\n");
  // C9 is given up and the prompt for branch 2 returns, so L9 goes in at the same place and the
  // old R2 moves to 3.
  const Records r = bench.command("ins 2", "C9,1,0\n<\nL9,1,0,1m\n");
  EXPECT_EQ(r, (Records{ENTRY_COLOURS, branch_prompt(2), ENTRY_COLOURS, value_prompt("C9", " Capacitance, F: "),
                        branch_prompt(2), solution_node_line(1)}));
  EXPECT_EQ(bench.s.circuit.branch_count, 3);
  EXPECT_EQ(bench.branch(2).nomenclature.str(), "L9      ");
  EXPECT_EQ(bench.branch(3).nomenclature.str(), "R2      ");
}

// Backing up at mod ends the command after a single prompt, with the old value of 1 uF kept.
TEST(ValueEntry, BackingUpDuringModLeavesTheBranchUnchanged) {
  CircuitBench bench;
  bench.command("add", "R1,1,0,1k\nC2,1,0,1u\nend\n");
  bench.command("nod 1");
  const Records r = bench.command("mod 2", "<\n");
  EXPECT_EQ(r, (Records{ENTRY_COLOURS, ENTRY_COLOURS, value_prompt("C2", " Capacitance, F: ")}));
  EXPECT_FLOAT_EQ(bench.branch(2).value1, 1e-6f);
}

using NumberEntryInCommands = SessionTest;

// The same reading of numbers serves commands outside branch entry. After a refusal mar repeats
// its own prompt, which the next line, 3,2, answers.
TEST_F(NumberEntryInCommands, FreDbrAndMarRefuseLettersTheyCannotRead) {
  run("fre 100,10MEG,-3\nset\ndbr 1meg\nmar\n3,2X\n3,2\nfre 1,10MHz,-3\nexi\n");
  EXPECT_EQ(replies_to("fre 100,10MEG,-3"), (Records{"  ", refused("10MEG: M is mega, as in 10M")}));
  EXPECT_EQ(replies_to("dbr 1meg"), (Records{"  ", refused("1meg: M is mega, as in 1M")}));
  EXPECT_EQ(replies_to("3,2X"), (Records{refused("2X: type an SI letter and a unit, as in 2k or 2nF"),
                                         " Printer Top margin lines (1-6), Left margin columns (1-7): "}));
  EXPECT_EQ(replies_to("fre 1,10MHz,-3"), (Records{"  "}));

  // The values are checked through what set prints: 1k5 and 4k7 come back as 1.500 and 4.700 kHz,
  // and the micro sign is shown as a plain u.
  run("fre 1k5,4k7,-3\ndbr 2\xC2\xB5V\nset\nexi\n");
  const Records set = replies_to("set");
  EXPECT_NE(std::find(set.begin(), set.end(), "     1.500 kHz  Min.,   4.700 kHz  Max.,    3 Logarithmic Intervals"),
            set.end());
  EXPECT_NE(std::find(set.begin(), set.end(), "0 Zero-db reference voltage:   2.0000 uV  "), set.end());
}

}  // namespace
