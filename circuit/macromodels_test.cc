// The macromodels: the members they are stored as, and their entry dialogue.
#include "circuit/macromodels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/circuit_bench.h"

namespace {

// Checks macromodels at two levels. The first tests pass parameters straight to
// lay_down_macromodel and compare the resulting members with values worked by hand. The later ones
// type a script into the add command on an empty circuit, then compare the screen records and the
// stored branches. Script lines are consumed in order, and a refused answer makes the next line
// the reply to the repeated prompt, so adding or dropping one line shifts the meaning of those
// after it.
constexpr float TWO_PI = 6.2831853f;

// An expected member, filled by position from brace lists, so the field order must match those
// lists. A dep_ref of 1 is what members without a controlling branch carry.
struct Member {
  int type_code;
  int plus, minus;
  float value1, value2;
  int dep_ref;
};

// Slot 0 of nodes is not read: N1 to N4 sit in slots 1 to 4, which is why the callers' lists begin
// with a 0.
MemberGroup lay_down(int type, std::array<std::int16_t, 5> nodes, float p1, float p2, float p3, float p4, int first) {
  MacromodelInput in;
  in.type = static_cast<std::int16_t>(type);
  in.nomenclature = "X1";
  in.nodes = nodes;
  in.p1 = p1;
  in.p2 = p2;
  in.p3 = p3;
  in.p4 = p4;
  MemberGroup members;
  lay_down_macromodel(in, first, TWO_PI, members);
  return members;
}

// Runs over want rather than got, because a group may fill fewer than the five slots; a
// transmission line leaves the last two untouched. The nomenclature is fixed to the one lay_down
// sets, blank-padded to 8 characters.
void expect_members(const MemberGroup& got, const std::vector<Member>& want, const char* what) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Branch& b = got[i];
    const Member& m = want[i];
    EXPECT_EQ(b.type_code, m.type_code) << what << " member " << i;
    EXPECT_EQ(b.plus_node, m.plus) << what << " member " << i;
    EXPECT_EQ(b.minus_node, m.minus) << what << " member " << i;
    EXPECT_FLOAT_EQ(b.value1, m.value1) << what << " member " << i;
    EXPECT_FLOAT_EQ(b.value2, m.value2) << what << " member " << i;
    EXPECT_EQ(b.dep_ref, m.dep_ref) << what << " member " << i;
    EXPECT_EQ(b.nomenclature.str(), "X1      ") << what << " member " << i;
    EXPECT_TRUE(b.dep_nomenclature.blank()) << what << " member " << i;
  }
}

TEST(Macromodels, TransformerOfOneHenryTwoToOneHalfCoupled) {
  // Nodes in the order typed: Pri-dot, Pri, Sec-dot, Sec. The secondary winding is laid from
  // Sec to Sec-dot; the group starts at branch 7, so the coupling sources name 8 and 7.
  const MemberGroup m = lay_down(Transformer, {0, 1, 2, 3, 4}, 1.0f, 2.0f, 0.5f, 1.0f, 7);
  // The secondary inductance is 1 / 2^2 = 0.25 and the uncoupled share 1 - 0.5^2 = 0.75, giving
  // 0.75 and 0.1875. The coupling sources get 0.5 / 2 = 0.25 and 0.5 x 2 = 1.
  expect_members(m, {{1003, 1, 2, 0.75f, 1.0f, 1},
                     {1103, 4, 3, 0.1875f, 0.25f, 1},
                     {1213, 1, 2, 0.25f, 0.5f, 8},
                     {1313, 4, 3, 1.0f, 2.0f, 7}},
                 "transformer");
}

TEST(Macromodels, TransformerWindingsFollowTheTurnsRatio) {
  // L2 = L1 / n^2, and each member's value1 is the winding's part not coupled, L (1 - k^2).
  const float l1 = 0.01f, n = 10.0f, k = 0.9f;
  const MemberGroup m = lay_down(Transformer, {0, 1, 0, 2, 0}, l1, n, k, 1.0f, 1);
  EXPECT_FLOAT_EQ(m[0].value2, l1);
  EXPECT_FLOAT_EQ(m[1].value2, l1 / (n * n));
  // With k = 0.9 the uncoupled share is 0.19, so about 0.0019 here and 0.000019 for the secondary;
  // the tolerances shrink along with the values.
  EXPECT_NEAR(m[0].value1, l1 * (1 - k * k), 1e-9);
  EXPECT_NEAR(m[1].value1, l1 / (n * n) * (1 - k * k), 1e-11);
  EXPECT_FLOAT_EQ(m[2].value1, k / n);
  EXPECT_FLOAT_EQ(m[3].value1, k * n);
}

TEST(Macromodels, TransmissionLine) {
  const MemberGroup m = lay_down(TransmissionLine, {0, 1, 2, 3, 0}, 50.0f, 0.66f, 12.0f, 0.5f, 3);
  // The nodes are input 1, output 2 and common 3. The first member spans input to common with both
  // values of the first prompt, while length and loss each become value1 of a member of their own,
  // with value2 zero.
  expect_members(m, {{2015, 1, 3, 50.0f, 0.66f, 1}, {2115, 1, 2, 12.0f, 0.0f, 1}, {2215, 2, 3, 0.5f, 0.0f, 1}},
                 "line");
}

TEST(Macromodels, TransistorOfHfe100At1MHzAnd1mA) {
  const MemberGroup m = lay_down(Transistor, {0, 1, 0, 2, 0}, 100.0f, 1e6f, 0.001f, 1e-5f, 4);
  const float h = 2700.0f;  // hfe x 27 mV / Ic
  // The base capacitance is 1 / (2 pi x 1 MHz x 2700), about 59 pF. The collector source is
  // controlled by the group's first branch, hence reference 4, and the output resistance is 1 /
  // hoe = 1e5.
  expect_members(m, {{3001, 1, 0, h, 100.0f, 1},
                     {3102, 1, 0, 1.0f / (1e6f * TWO_PI * h), 1e6f, 1},
                     {3213, 2, 0, -100.0f, 0.001f, 4},
                     {3301, 2, 0, 1e5f, 1e-5f, 1}},
                 "transistor");
  // The input RC of the base rolls off at f-cutoff.
  EXPECT_NEAR(1.0 / (2 * M_PI * m[0].value1 * m[1].value1), 1e6, 1.0);
}

TEST(Macromodels, OpAmpOf100dBWithTenKilohmOutput) {
  const MemberGroup m = lay_down(OpAmp, {0, 1, 2, 3, 0}, 100.0f, 10.0f, 1e6f, 1e4f, 10);
  // A gain of 100 dB is 10^(100/20) = 1e5, which over 1e4 ohm gives a transconductance of 10; the
  // 0.1 is 1 / corner frequency. The two sources have opposite signs and refer to the two input
  // branches, 10 and 11, so the output follows the input difference.
  expect_members(m, {{4001, 1, 0, 1e6f, 100.0f, 1},
                     {4101, 2, 0, 1e6f, 10.0f, 1},
                     {4201, 3, 0, 1e4f, 0.0f, 1},
                     {4312, 3, 0, 10.0f, -0.1f, 10},
                     {4412, 3, 0, -10.0f, 0.1f, 11}},
                 "op-amp");
  // The output transconductance times the output resistance is the open-loop gain, 1e5.
  EXPECT_FLOAT_EQ(m[3].value1 * m[2].value1, 1e5f);
}

// The macromodel dialogue, typed into add on an empty circuit.
const std::string RETRY = "...check and retry";

TEST(MacromodelEntry, CouplingMustLieStrictlyWithinItsBounds) {
  CircuitBench bench;
  // Only the coupling prompt repeats; the accepted 1,2 stays. Both bounds are refused because the
  // comparison is strict, and 0 meets the zero test first, so it draws the caution instead of the
  // coupling message.
  const Records r = bench.command("add", "K1,1,2,3,4\n1,2\n0.001\n0.999999\n0\n0.9999\nend\n");
  const std::string coupling = " K1 Coefficient of coupling k (0.001-0.999):";
  const std::string refused = lit(R"( \e[31mCoefficient of Coupling must be within 0.001 and 0.999)") + RETRY;
  const Records expected{branch_prompt(1),
                         ENTRY_COLOURS, " K1 Primary L (H), turns ratio Pri:Sec:",
                         ENTRY_COLOURS, coupling, refused,
                         ENTRY_COLOURS, coupling, refused,
                         ENTRY_COLOURS, coupling, lit(R"( \e[31mCaution:  One or both values zero)") + RETRY,
                         ENTRY_COLOURS, coupling,
                         branch_prompt(5),
                         lit(R"( \e[32mList entry ended, Number of Branches =  4)"),
                         lit(R"( \e[42m\e[37m Node of Solution set at  4 \e[40m)")};
  EXPECT_EQ(r, expected);
  // Branch 3 is the first coupling source: value2 holds k itself, value1 holds k divided by the
  // turns ratio of 2.
  EXPECT_FLOAT_EQ(bench.branch(3).value2, 0.9999f);
  EXPECT_FLOAT_EQ(bench.branch(3).value1, 0.9999f / 2.0f);
}

// Node 57 refuses the entry line, 1,0,0 has a single node above ground, and 1,0,2 passes. Non-zero
// nodes are counted without asking whether they differ, so the op-amp's 3,3,4,0 counts as three.
TEST(MacromodelEntry, NodesAreCheckedAndAskedAgain) {
  CircuitBench bench;
  // Nodes on the entry line skip the node prompt unless they are refused; equal nodes are
  // accepted; a blank fourth node is ground.
  const Records r = bench.command("add", "Q1,1,57,2\n1,0,0\n1,0,2\n100,1e6\n1m,1e-5\nU1,3,3,4,0\n100,10\n1e6,75\nend\n");
  const std::string nodes = " Nodes Base, Emitter, Collector: ";
  const Records expected{
      branch_prompt(1),
      lit(R"( \e[31m Node number cannot exceed 56...check and retry \e[36m)"),
      nodes,
      lit(R"( \e[31m At least 2 Nodes must be non-zero...check and retry \e[36m)"),
      nodes,
      ENTRY_COLOURS, " Q1 hfe, f-cutoff (Hz) = fT/hfe:",
      ENTRY_COLOURS, " Q1 Ic (A), hoe (mho):",
      branch_prompt(5),
      ENTRY_COLOURS, " U1 Open-loop gain (dB), corner freq (Hz):",
      ENTRY_COLOURS, " U1 R-input each (Ohm), R-output (Ohm):",
      branch_prompt(10),
      lit(R"( \e[32mList entry ended, Number of Branches =  9)"),
      lit(R"( \e[42m\e[37m Node of Solution set at  4 \e[40m)")};
  EXPECT_EQ(r, expected);
  EXPECT_EQ(bench.branch(3).plus_node, 2);   // collector
  EXPECT_EQ(bench.branch(3).minus_node, 0);  // emitter
  EXPECT_EQ(bench.branch(5).plus_node, 3);   // op-amp inputs both on node 3
  EXPECT_EQ(bench.branch(6).plus_node, 3);
  EXPECT_EQ(bench.branch(9).type_code, 4412);
  // The transistor takes branches 1 to 4, so the op-amp starts at 5 and its last source refers to
  // the second input, 5 + 1.
  EXPECT_EQ(bench.branch(9).dep_ref, 6);
}

// The entry line holds just a name, so the node prompt follows at once. One zero in either
// position rejects the whole pair, and both numbers must be typed again, but the pair accepted at
// the earlier prompt is kept.
TEST(MacromodelEntry, ZeroParametersAreAskedAgain) {
  CircuitBench bench;
  const Records r = bench.command("add", "TL1\n1,2,0\n50,0\n50,0.66\n0,1\n12,0.5\nend\n");
  const std::string caution = lit(R"( \e[31mCaution:  One or both values zero)") + RETRY;
  const std::string first = " TL1 Zo (Ohm), velocity factor (e.g. 0.66):";
  const std::string second = " TL1 Length (inch), loss (dB per 100 ft):";
  const Records expected{branch_prompt(1), " Nodes Input, Output, Common: ",
                         ENTRY_COLOURS, first, caution, ENTRY_COLOURS, first,
                         ENTRY_COLOURS, second, caution, ENTRY_COLOURS, second,
                         branch_prompt(4),
                         lit(R"( \e[32mList entry ended, Number of Branches =  3)"),
                         lit(R"( \e[42m\e[37m Node of Solution set at  2 \e[40m)")};
  EXPECT_EQ(r, expected);
  EXPECT_EQ(bench.branch(1).nomenclature.str(), "TL1     ");
  EXPECT_FLOAT_EQ(bench.branch(1).value2, 0.66f);
  EXPECT_FLOAT_EQ(bench.branch(2).value1, 12.0f);
  EXPECT_FLOAT_EQ(bench.branch(3).value1, 0.5f);
}

}  // namespace

namespace {

// The range test needs all four parameters, so it runs after the second prompt, and a refusal goes
// back to the first. That is why the script repeats 1e6,75 although that answer was not at fault.
TEST(MacromodelEntry, ParametersGivingInfiniteMembersAreAskedAgain) {
  CircuitBench bench;
  // A gain of 1e12 dB overflows the output transconductance; 100 dB is then accepted.
  const Records r = bench.command("add", "U1,1,2,3,0\n1T,10\n1e6,75\n100,10\n1e6,75\nend\n");
  const std::string gain = " U1 Open-loop gain (dB), corner freq (Hz):";
  const std::string resistances = " U1 R-input each (Ohm), R-output (Ohm):";
  const Records expected{branch_prompt(1),
                         ENTRY_COLOURS, gain, ENTRY_COLOURS, resistances,
                         lit(R"( \e[31m Values out of range for this Macromodel)") + RETRY,
                         ENTRY_COLOURS, gain, ENTRY_COLOURS, resistances,
                         branch_prompt(6),
                         lit(R"( \e[32mList entry ended, Number of Branches =  5)"),
                         lit(R"( \e[42m\e[37m Node of Solution set at  3 \e[40m)")};
  EXPECT_EQ(r, expected);
  EXPECT_FLOAT_EQ(bench.branch(4).value1, 1e5f / 75.0f);
  // A transistor whose collector current is too small for a finite base resistance.
  CircuitBench transistor;
  // 1e-40 is not zero, so it passes the zero test, but 100 x 0.027 / 1e-40 = 2.7e40 exceeds the
  // largest float, about 3.4e38. The retry with 1 mA gives 2700 ohm.
  transistor.command("add", "Q1,1,0,2\n100,1e6\n1e-40,1e-5\n100,1e6\n1m,1e-5\nend\n");
  EXPECT_FLOAT_EQ(transistor.branch(1).value1, 2700.0f);
}

}  // namespace
