// Voltage sources in the editor: entry with their prompts, what may control what, and the check
// pass's report of shorted sources and loops of sources.
#include <gtest/gtest.h>

#include "circuit/source_faults.h"
#include "tests/support/circuit_bench.h"

namespace {

const std::string RED = lit(R"( \e[31m)");
const std::string CYAN = lit(R"( \e[36m)");

TEST(VoltageSourceEntry, EveryTypeWithItsPromptAndStoredFields) {
  CircuitBench bench;
  const Records r = bench.command("add", "V1,1,0\n2,30\nVDC2,2,0\n0\nR3,1,2,1k\nE4,3,0\n10,R3\nH5,4,0,1k,V1\nend\n");
  EXPECT_EQ(r, (Records{branch_prompt(1), ENTRY_COLOURS, " V1 AC voltage (V), phase (deg): ",
                        branch_prompt(2), ENTRY_COLOURS, " VDC2 DC voltage (V): ",
                        branch_prompt(3),
                        branch_prompt(4), ENTRY_COLOURS, " E4 Voltage gain, controlling branch: ",
                        branch_prompt(5), branch_prompt(6), entry_ended(5), solution_node_line(4)}));
  const struct {
    int j;
    int type;
    float v1, v2;
    int dep_ref;
    const char* dep_name;
  } expected[] = {
      {1, AcVoltageSource, 2.0f, 30.0f, 1, "        "},
      // A 0 V source is a short whose current may control: zero is accepted.
      {2, DcVoltageSource, 0.0f, 0.0f, 1, "        "},
      // value2 holds the reference as a number reads it, as for G and F.
      {4, VoltageControlledVoltageSource, 10.0f, 3.0f, 3, "R3      "},
      {5, CurrentControlledVoltageSource, 1000.0f, 1.0f, 1, "V1      "},
  };
  for (const auto& e : expected) {
    const Branch& b = bench.branch(e.j);
    EXPECT_EQ(b.type_code, e.type) << e.j;
    EXPECT_FLOAT_EQ(b.value1, e.v1) << e.j;
    EXPECT_FLOAT_EQ(b.value2, e.v2) << e.j;
    EXPECT_EQ(b.dep_ref, e.dep_ref) << e.j;
    EXPECT_EQ(b.dep_nomenclature.str(), e.dep_name) << e.j;
  }
  // mod asks the prompt of its type again.
  EXPECT_EQ(bench.command("mod 1", "3\n"), (Records{ENTRY_COLOURS, ENTRY_COLOURS, " V1 AC voltage (V), phase (deg): "}));
  EXPECT_FLOAT_EQ(bench.branch(1).value1, 3.0f);
}

TEST(VoltageSourceEntry, DependentSourcesNeedTheirReferenceAndAValue) {
  CircuitBench bench;
  const Records r = bench.command("add", "R1,1,0,1k\nE2,2,0\n10\n0,RX\n10,R1\nend\n");
  const std::string prompt = " E2 Voltage gain, controlling branch: ";
  EXPECT_EQ(r, (Records{branch_prompt(1), branch_prompt(2), ENTRY_COLOURS, prompt,
                        " \x1b[31mNo dependent branch entry...check and retry", ENTRY_COLOURS, prompt,
                        lit(R"( \e[31mCaution:  One or both values zero...check and retry)"), ENTRY_COLOURS, prompt,
                        branch_prompt(3), entry_ended(2), solution_node_line(2)}));
}

TEST(VoltageSourceCheck, SourcesControlAndAreControlled) {
  CircuitBench bench;
  // F and H follow the current through V1; G and E the voltage across it; E may control too.
  bench.command("add", "V1,1,0,1\nR2,1,2,1k\nF3,2,0,2,V1\nH4,3,0,100,V1\nG5,4,0,1m,V1\nE6,5,0,2,E7\nE7,6,0,3,R2\n"
                       "R8,2,3,1\nR9,4,5,1\nR10,5,6,1\nend\n");
  for (int j : {3, 4, 5, 6, 7}) EXPECT_GT(bench.branch(j).dep_ref, 0) << j;
  EXPECT_EQ(bench.branch(3).dep_ref, 1);
  EXPECT_EQ(bench.branch(6).dep_ref, 7);
  // A current source still may not control.
  const Records r = bench.command("add", "I11,6,0,1m\nG12,6,0,1m,I11\nend\n");
  EXPECT_LT(bench.branch(12).dep_ref, 0);
  EXPECT_NE(std::find(r.begin(), r.end(), "          non-passive Branch 11, \"I11\"                        "), r.end());
}

TEST(VoltageSourceCheck, LoopsAndShortedSourcesAreNamedAndNotSolved) {
  const struct {
    const char* entry;
    std::vector<SourceFault> faults;
  } cases[] = {
      {"V1,1,0,1\nR2,1,0,1\nend\n", {}},
      // Two sources in parallel, and a loop through ground of three.
      {"V1,1,0,1\nV2,1,0,2\nend\n", {{false, {1, 2}}}},
      {"V1,1,0,1\nE2,2,1,1,R4\nVDC3,2,0,0\nR4,1,0,1\nend\n", {{false, {2, 1, 3}}}},
      // A current source or a resistor in the loop breaks it; an open source is no part of it.
      {"V1,1,0,1\nI2,1,0,1\nR3,1,0,1\nend\n", {}},
      {"V1,1,2,1\nV2,2,0,1\nH3,1,0,1,V1\nR4,1,2,1\nend\n", {{false, {1, 2, 3}}}},
      // An E whose reference names no branch is not solved, and so closes no loop.
      {"V1,1,0,1\nE2,1,0,2,RX\nR3,1,0,1\nend\n", {}},
      // Nor does an E that such an E controls: the solve leaves it out as well.
      {"V1,1,0,1\nE2,2,0,2,RX\nE3,1,0,1,E2\nR4,2,0,1\nend\n", {}},
  };
  for (const auto& c : cases) {
    CircuitBench bench;
    bench.command("add", c.entry);
    const auto found = find_source_faults(bench.s.circuit);
    ASSERT_EQ(found.size(), c.faults.size()) << c.entry;
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].shorted, c.faults[k].shorted) << c.entry;
      EXPECT_EQ(found[k].branches, c.faults[k].branches) << c.entry;
    }
    EXPECT_EQ(bench.s.working.sourceFaults, !c.faults.empty()) << c.entry;
  }

  CircuitBench bench;
  bench.command("add", "V1,1,0,1\nR2,1,2,1k\nV3,2,0,1\nend\n");
  // ins skips the equal-node test: a source across one node.
  const Records ins = bench.command("ins 2", "VX,2,2,1\n");
  const Records report{lit(R"(  \e[31mWARNING! Voltage source shorted, both nodes the same:)"),
                       lit(R"( \e[31m         Branch  2, "VX")"), ENTRY_COLOURS,
                       lit(R"( \e[31m     Circuit remains in list but is NOT solved...check and retry)"),
                       ENTRY_COLOURS};
  ASSERT_GE(ins.size(), report.size() + 1);
  EXPECT_EQ(Records(ins.end() - static_cast<long>(report.size()) - 1, ins.end() - 1), report);
  EXPECT_TRUE(bench.s.working.sourceFaults);
  EXPECT_EQ(bench.command("ope 2"), Records{});
  EXPECT_FALSE(bench.s.working.sourceFaults);
  // Closing it again reports the loop before any solve, and the solve refuses.
  const Records clo = bench.command("clo 2");
  EXPECT_EQ(clo.front(), lit(R"(  \e[31mWARNING! Voltage source shorted, both nodes the same:)"));
  bench.command("fre", "10,1000,10\n");
  const Records prf = bench.command("prf");
  EXPECT_EQ(prf, (Records{lit(R"( \e[31mVoltage sources in a loop or shorted...circuit NOT solved...check and retry)")}));
}

}  // namespace
