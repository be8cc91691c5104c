// The branch entry line: blanks around fields, names that begin with a letter, and lines
// typed with blanks between their fields.
#include <gtest/gtest.h>

#include "tests/support/circuit_bench.h"

namespace {

TEST(EntryLine, BlanksAroundANodeDoNotMoveIt) {
  const char* lines[] = {"R1,1, 2,1k", "R1, 1, 2, 1k", "R1,1 ,2 ,1k", "R1 1 2 1k", "R1   1  2 1k"};
  for (const char* line : lines) {
    CircuitBench bench;
    const Records r = bench.command("add", std::string(line) + "\nR2,2,0,1k\nend\n");
    EXPECT_EQ(r, (Records{branch_prompt(1), branch_prompt(2), branch_prompt(3), entry_ended(2), solution_node_line(2)}))
        << line;
    const Branch& b = bench.branch(1);
    EXPECT_EQ(b.nomenclature.str(), "R1      ") << line;
    EXPECT_EQ(b.plus_node, 1) << line;
    EXPECT_EQ(b.minus_node, 2) << line;
    EXPECT_FLOAT_EQ(b.value1, 1000.0f) << line;
  }
}

TEST(EntryLine, ANodeThatIsNoNumberIsGround) {
  CircuitBench bench;
  bench.command("add", "R1,1,G,1k\nR2,2,-3,1k\nR3, 1 , 2 ,1k\nend\n");
  EXPECT_EQ(bench.branch(1).minus_node, 0);
  EXPECT_EQ(bench.branch(2).minus_node, 0);
  EXPECT_EQ(bench.branch(3).plus_node, 1);
  EXPECT_EQ(bench.branch(3).minus_node, 2);
}

TEST(EntryLine, ALineWithBlanksTakesThemForSeparators) {
  // As typed for other programs: in a script the next line no longer becomes the nodes.
  CircuitBench bench;
  bench.command("add", "C1 1 2 10n\nR2 2 0 1k\nI3 0 1 1m 45\nend\n");
  EXPECT_EQ(bench.s.circuit.branch_count, 3);
  EXPECT_EQ(bench.branch(1).nomenclature.str(), "C1      ");
  EXPECT_EQ(bench.branch(1).minus_node, 2);
  EXPECT_FLOAT_EQ(bench.branch(1).value1, 10e-9f);
  EXPECT_FLOAT_EQ(bench.branch(3).value2, 45.0f);
  // A line with a separator keeps its blanks.
  CircuitBench other;
  other.command("add", "R1 X,1,0,1k\nend\n");
  EXPECT_EQ(other.branch(1).nomenclature.str(), "R1 X    ");
}

TEST(EntryLine, ANodeLineAskedForTakesItsBlanksForSeparators) {
  // "1 2" at the node prompt was node 12 to ground; an op-amp's "1 2 3 0" was refused as node 1230.
  CircuitBench bench;
  bench.command("add", "R1\n1 2\n1k\nU2\n 2 3 3 0\n100,10\n1M,75\nend\n");
  EXPECT_EQ(bench.branch(1).plus_node, 1);
  EXPECT_EQ(bench.branch(1).minus_node, 2);
  EXPECT_FLOAT_EQ(bench.branch(1).value1, 1000.0f);
  EXPECT_EQ(bench.s.circuit.branch_count, 6);
  EXPECT_EQ(bench.branch(2).plus_node, 2);  // In+
  EXPECT_EQ(bench.branch(3).plus_node, 3);  // In-
  EXPECT_EQ(bench.branch(4).plus_node, 3);  // the output
}

TEST(EntryLine, AWordOfLettersAfterAValueBelongsToIt) {
  // As at the value prompt; the nodes and a controlling branch's name stay fields of their own.
  CircuitBench bench;
  bench.command(
      "add",
      "RLOAD 1 G 4.7 k\nSRL2 1 2 1 k 10 mH\nG3 2 0 2 m RLOAD\nU4 1 2 2 G\n100,10\n1M,75\nend\n");
  EXPECT_EQ(bench.branch(1).minus_node, 0);
  EXPECT_FLOAT_EQ(bench.branch(1).value1, 4700.0f);
  EXPECT_FLOAT_EQ(bench.branch(2).value1, 1000.0f);
  EXPECT_FLOAT_EQ(bench.branch(2).value2, 10e-3f);
  EXPECT_FLOAT_EQ(bench.branch(3).value1, 2e-3f);
  EXPECT_EQ(bench.branch(3).dep_ref, 1);
  ASSERT_EQ(bench.s.circuit.branch_count, 8);
  EXPECT_EQ(bench.branch(4).plus_node, 1);  // the op-amp's In+, In-, output and ground
  EXPECT_EQ(bench.branch(6).plus_node, 2);
}

TEST(EntryLine, TabsAreBlanks) {
  CircuitBench bench;
  bench.command("add", "L1\t2\t0\t1m\nR2\n\t2 \t1\n\t1k\nend\n");
  EXPECT_EQ(bench.branch(1).nomenclature.str(), "L1      ");
  EXPECT_EQ(bench.branch(1).plus_node, 2);
  EXPECT_EQ(bench.branch(1).minus_node, 0);
  EXPECT_FLOAT_EQ(bench.branch(1).value1, 1e-3f);
  EXPECT_EQ(bench.branch(2).plus_node, 2);
  EXPECT_EQ(bench.branch(2).minus_node, 1);
  EXPECT_FLOAT_EQ(bench.branch(2).value1, 1000.0f);
}

TEST(EntryLine, ANodeFieldWithABlankBetweenDigitsIsAskedAgain) {
  // R9,1 2,0,9k made node 12 without a word.
  const std::string nodes_prompt = lit(R"( \e[36m Branch  1 Type "R9" Plus-node, Minus-node: )");
  CircuitBench bench;
  const Records r = bench.command("add", "R9,1 2,0,9k\n1,2\n9k\nend\n");
  EXPECT_EQ(r, (Records{branch_prompt(1), lit(R"( \e[31m 1 2: one node a field, as in 1,2 \e[36m)"), nodes_prompt,
                        ENTRY_COLOURS, " R9 Resistance, Ohm: ", branch_prompt(2), entry_ended(1),
                        solution_node_line(2)}));
  EXPECT_EQ(bench.branch(1).plus_node, 1);
  EXPECT_EQ(bench.branch(1).minus_node, 2);
  // In a macromodel's node line too; blanks around a node still do not count.
  CircuitBench other;
  const Records m = other.command("add", "U1,1,2, 3  4 ,0\n1, 2 ,3,0\n100,10\n1M,75\nend\n");
  EXPECT_EQ(m[1], lit(R"( \e[31m 3  4: one node a field, as in 3,4 \e[36m)"));
  EXPECT_EQ(other.branch(3).plus_node, 3);
}

TEST(EntryLine, ANameMustBeginWithALetter) {
  // The codes 4 to 9 of the type words are digits: a branch called 8 would be branch 8.
  const std::string refused = lit(R"( \e[35m Branch name must begin with a letter...check and retry \e[36m)");
  for (const char* name : {"8", "4X", "6"}) {
    CircuitBench bench;
    const Records r = bench.command("add", std::string(name) + ",1,0,1k,1n\nPC8,1,0,1k,1n\nend\n");
    EXPECT_EQ(r, (Records{branch_prompt(1), refused, branch_prompt(1), branch_prompt(2), entry_ended(1),
                          solution_node_line(1)}))
        << name;
    EXPECT_EQ(bench.branch(1).nomenclature.str(), "PC8     ") << name;
  }
  // The words and letters that are no names still work.
  CircuitBench bench;
  bench.command("add", "R1,1,0,1k\n<\n?\nn\n.\n");
  EXPECT_EQ(bench.s.circuit.branch_count, 1);
}

}  // namespace
