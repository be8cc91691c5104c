// The import keeps the circuit it reads: every node, numbers as SPICE reads them, the cards
// that do nothing in an AC analysis skipped, parameters, subcircuits and included files.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <map>
#include <numbers>
#include <sstream>

#include "files/circuit_file.h"
#include "tests/support/tool_test_support.h"
#include "tool/import/netlist_import.h"
#include "tool/import/parameter_scope.h"
#include "tool/import/spice_number.h"

namespace {

// A refusal fails the calling test with its line and reason, but EXPECT does not stop it: the
// result still comes back. Tests that index into the result rely on the import having succeeded.
NetlistImport imported(const std::string& text, const ImportOptions& options = {}) {
  NetlistImport out = import_netlist(text, "", options);
  EXPECT_FALSE(out.refusal) << (out.refusal
                                    ? std::to_string(out.refusal->line) + ": " + out.refusal->reason
                                    : "");
  return out;
}

std::string refusal_of(const std::string& text, const ImportOptions& options = {}) {
  const NetlistImport out = import_netlist(text, "", options);
  if (!out.refusal) return "accepted";
  return (out.refusal->file.empty() ? "" : out.refusal->file + ":") +
         std::to_string(out.refusal->line) + ": " + out.refusal->reason;
}

// Each item begins with a space, the first too, which is why the expected strings start with one.
std::string node_text(const NetlistImport& r) {
  std::string text;
  for (const ImportedNode& n : r.nodes) text += " " + n.name + "=" + std::to_string(n.number);
  return text;
}

// Compares whole lines, so a message that differs in one character is not found, while further
// messages in the list do no harm.
bool holds(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines) {
    if (l == line) return true;
  }
  return false;
}

TEST(ImportNodes, EveryNodeIsKeptAndNumericNamesKeepTheirNumbers) {
  const NetlistImport rc =
      imported("rc\nV1 in 0 ac 1\nR1 in out 1k\nC1 out 0 1u\n.print ac v(out)\n");
  EXPECT_EQ(node_text(rc), " 0=0 in=1 out=2");
  EXPECT_EQ(rc.circuit.branch_count, 3);
  EXPECT_EQ(rc.output_nodes, std::vector<std::string>{"out"});
  // Names 1 and 2 hold their numbers, so a takes the lowest free one, 3. The circuit fits, so its
  // six elements stay six branches.
  const NetlistImport mixed =
      imported("t\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 1u\nR3 1 a 1k\nC3 a 0 2u\nR5 a 0 1k\n");
  EXPECT_EQ(node_text(mixed), " 0=0 1=1 2=2 a=3");
  EXPECT_EQ(mixed.circuit.branch_count, 6);
  // A name that a numeric name holds is never given to another node: 3 is taken here.
  EXPECT_EQ(node_text(imported("t\nI1 0 x ac 1\nR1 x 3 1\nR2 3 y 1\nR3 y 0 1\n")),
            " 0=0 x=1 3=3 y=2");
}

// 29 numbered nodes and 28 named ones between the R and the C of each stage: one node too many.
std::string ladder_of_stages() {
  // Stage k runs from node k through mk to node k+1, and mk touches nothing but Rk and Ck, which
  // makes it a candidate for a series fold. With V1 and R29 there are 58 branches, well within the
  // limit, so only the node count forces a fold.
  std::string text = "stages\nV1 1 0 ac 1\n";
  for (int k = 1; k <= 28; ++k) {
    const std::string n = std::to_string(k);
    text += "R" + n + " " + n + " m" + n + " 1k\nC" + n + " m" + n + " " + std::to_string(k + 1) +
            " 1n\n";
  }
  return text + "R29 29 0 1k\n.print ac v(m1)\n";
}

TEST(ImportNodes, PairsFoldOnlyToFitAndNeverThroughNamedNodes) {
  ImportOptions keep;
  // Given in capitals on purpose: it has to protect the netlist's m2, so node names are matched
  // without regard to case.
  keep.keep_nodes = {"M2"};
  const NetlistImport r = imported(ladder_of_stages(), keep);
  // m1 is printed and m2 kept: the fold goes through m3.
  EXPECT_EQ(r.folded_nodes, std::vector<std::string>{"m3"});
  EXPECT_TRUE(holds(r.warnings, "R3 and C3 through node m3 folded into SC R3"));
  // One fold takes one branch from the 58, and one is enough: 57 nodes become 56.
  EXPECT_EQ(r.circuit.branch_count, 57);
  EXPECT_EQ(r.node_number("m3"), -1);
  // Elements stand in netlist order, V1, R1, C1, R2, C2, R3, C3, so index 6 is C3 and index 5 its
  // partner R3.
  const ImportedElement& c3 = r.elements[6];
  ASSERT_EQ(c3.name, "C3");
  EXPECT_EQ(c3.branches, std::vector<int>{r.elements[5].branches});  // R3's branch, the pair
  // A numbered node folded away keeps its number unused: 2 goes, b takes 3.
  ImportOptions small;
  small.branch_limit = 4;
  // Five branches against a limit of four need one fold. Node b joins two resistors, which are no
  // R-L or R-C pair, so only R1 and C1 through node 2 can go.
  const NetlistImport n =
      imported("t\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 1n\nR3 1 b 1k\nR4 b 0 1k\n", small);
  EXPECT_EQ(node_text(n), " 0=0 1=1 b=3");
  EXPECT_TRUE(holds(n.warnings, "R1 and C1 through node 2 folded into SC R1"));
  // Parallel pairs fold where branches alone are too many.
  ImportOptions three;
  three.branch_limit = 3;
  // L1 is written from 0 to 1 and R1 from 1 to 0: the direction does not matter to a parallel
  // fold. One fold brings four branches to three, so R2 stays by itself.
  const NetlistImport p = imported("t\nI1 0 1 ac 1\nR1 1 0 1k\nL1 0 1 1m\nR2 1 0 2k\n", three);
  EXPECT_TRUE(holds(p.warnings, "R1 and L1 in parallel folded into PL R1"));
  // circuit.branch() counts from 1, so the folded pair is the second branch, after I1.
  EXPECT_EQ(p.circuit.branch(2).type_code, ParallelRL);
}

TEST(ImportNodes, SensingResistorsCountOncePerPairTowardsTheFit) {
  // Two E sense 1 and 2, which no branch joins: one resistor for both, and with it the seven
  // branches fit seven, so nothing is folded.
  ImportOptions seven;
  seven.branch_limit = 7;
  // Six elements and one sensing resistor make seven. A resistor for each E would make eight, and
  // R1 and C1 would then be folded through x.
  const NetlistImport r = imported(
      "t\nI1 0 1 ac 1\nR1 1 x 1k\nC1 x 0 1n\nR2 2 0 1k\nE1 3 0 1 2 2\nE2 4 0 2 1 3\n", seven);
  EXPECT_TRUE(r.folded_nodes.empty());
  EXPECT_EQ(r.circuit.branch_count, 7);
  // Branches 5 and 6 are E1 and E2, and both refer to branch 7, the added resistor.
  EXPECT_EQ(r.circuit.branch(5).dep_ref, 7);
  EXPECT_EQ(r.circuit.branch(6).dep_ref, 7);
  // E2 senses from 2 to 1 where the shared resistor runs from 1 to 2, so its gain of 3 is stored
  // as -3. The branches vector counts from 0: index 5 is branch 6.
  EXPECT_DOUBLE_EQ(r.branches[5].value1, -3.0);  // it senses the resistor the other way round
  EXPECT_TRUE(r.elements[5].sense_reversed);
}

TEST(ImportNodes, TooBigEvenFoldedIsRefusedWithWhatItNeeds) {
  ImportOptions keep;
  // With every m node protected no series fold is possible, so the 57 nodes remain and the message
  // mentions no folding.
  for (int k = 1; k <= 28; ++k) keep.keep_nodes.push_back("m" + std::to_string(k));
  EXPECT_EQ(refusal_of(ladder_of_stages(), keep),
            "0: the circuit needs 57 nodes besides ground; CIRQ holds 56");
  ImportOptions tiny;
  tiny.node_limit = 2;
  tiny.branch_limit = 3;
  // The numbers are those after folding. R1 and C1 fold through x, which takes four nodes to three
  // and five branches to four. R2 and R3 are both resistors and stay apart, so both limits are
  // still exceeded and both are reported.
  EXPECT_EQ(
      refusal_of("t\nI1 0 1 ac 1\nR1 1 x 1\nC1 x 2 1n\nR2 2 3 1\nR3 3 0 1\n", tiny),
      "0: the circuit needs 3 nodes besides ground; CIRQ holds 2; and needs 4 branches; CIRQ holds 3 (with 1 "
      "R-L and R-C pairs folded)");
}

TEST(ImportNodes, EightyThousandElementsAreRefusedQuickly) {
  std::string text = "hub\n";
  // The modulus leaves only 50 nodes, which fit, so the refusal is about branches alone. All
  // elements are resistors, so no pair can be folded; a search that compared each with every other
  // would look at about 3.2 thousand million pairs and miss the time limit.
  for (int k = 1; k <= 80000; ++k)
    text += "R" + std::to_string(k) + " n" + std::to_string(k % 50) + " 0 1k\n";
  // The processor's time, which other programs on a busy machine leave as it is.
  const std::clock_t start = std::clock();
  const std::string why = refusal_of(text);
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  EXPECT_EQ(why, "0: the circuit needs 80000 branches; CIRQ holds 200");
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizers' build is several times slower
  EXPECT_LT(seconds, 1.0);
#endif
}

// ngspice's reading of each form as the value of a resistor, fed 1 A: v(n1), v(n2) ...
std::vector<double> ngspice_readings(const std::vector<std::string>& values) {
  TempFolder folder;
  std::string deck = "forms\n";
  std::string prints;
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string n = std::to_string(k + 1);
    // The source drives its current out of ground into the node, so 1 A makes the node's voltage
    // equal to the resistance, with the right sign. A node for each value lets one ngspice run
    // read the whole list.
    deck += "I" + n + " 0 n" + n + " dc 1\nR" + n + " n" + n + " 0 " + values[k] + "\n";
    prints += " v(n" + n + ")";
  }
  write_file(folder.path("forms.cir"), deck + ".control\nop\nprint" + prints + "\n.endc\n.end\n");
  int status = 0;
  const std::string output =
      run_command("cd " + folder.dir + " && timeout 60 ngspice -b forms.cir 2>&1", status);
  std::vector<double> read;
  for (std::size_t k = 0; k < values.size(); ++k) {
    // The closing bracket belongs to the label, so the search for n1 cannot stop at n10.
    const std::string label = "v(n" + std::to_string(k + 1) + ") = ";
    const std::size_t at = output.find(label);
    if (at == std::string::npos) {
      ADD_FAILURE() << values[k] << "\n" << output;
      // The list returned here is too short, and the callers' size check stops them before they
      // index past its end.
      return read;
    }
    read.push_back(std::stod(output.substr(at + label.size())));
  }
  return read;
}

// Each form as the import reads it, on a card and inside an expression, against ngspice.
TEST(ImportNumbers, ReadAsNgspiceReadsThem) {
  if (!program_available("ngspice"))
    GTEST_SKIP() << "ngspice is not installed (Debian package ngspice)";
  // The list leans on forms that are easily misread: in SPICE M is milli and only MEG is mega, F
  // is femto, and letters after the suffix are ignored, so 10uF is 10 micro but 1e-3F is 1e-18.
  // The bytes c2 b5 are the micro sign in UTF-8.
  const std::vector<std::string> forms = {
      "1",       "4k7",     "1meg",  "1MEG", "1Meg",      "1mil",     "1MIL", "1kohm",
      "1megohm", "10uF",    "1e-3F", "1e3k", "1\xc2\xb5", "2.5e3meg", "1mF",  "1Mohm",
      "1g",      "1T",      "1f",    "1p",   "1n",        "1u",       "1M",   "1K",
      "1x",      "1.5e-3k", "3milm", "1.e3", ".5k",       "4meg7",    "4u7",  "1milli",
      "1e",      "2.2e-3u", "1t5",   "-1k",  "+1k",       "1E3K",     "1mega"};
  const std::vector<double> spice = ngspice_readings(forms);
  ASSERT_EQ(spice.size(), forms.size());
  for (std::size_t k = 0; k < forms.size(); ++k) {
    const auto ours = spice_number(forms[k]);
    ASSERT_TRUE(ours.has_value()) << forms[k];
    // The tolerance is relative, since the values run from femto to tera, and leaves room for the
    // limited digits that ngspice prints.
    EXPECT_NEAR(*ours, spice[k], std::fabs(spice[k]) * 1e-6) << forms[k];
  }
  // In braces ngspice reads mil as milli and refuses digits after a suffix.
  std::vector<std::string> braced;
  for (const std::string& f : forms) {
    // The forms ngspice refuses in braces have to stay out of the deck, which is run as one piece.
    // Signed forms are left out as well. That the import refuses {4k7} too is checked at the end.
    const bool refused = f == "4k7" || f == "4meg7" || f == "4u7" || f == "1t5";
    if (f[0] != '+' && f[0] != '-' && !refused) braced.push_back("{" + f + "}");
  }
  const std::vector<double> in_braces = ngspice_readings(braced);
  ASSERT_EQ(in_braces.size(), braced.size());
  // An empty scope is enough, because these expressions are plain numbers and look up no
  // parameter.
  ParameterScope scope;
  for (std::size_t k = 0; k < braced.size(); ++k) {
    EXPECT_NEAR(evaluate_value(braced[k], scope), in_braces[k], std::fabs(in_braces[k]) * 1e-6)
        << braced[k];
  }
  EXPECT_THROW(evaluate_value("{4k7}", scope), ExpressionError);
}

TEST(ImportNumbers, MicroSignReadGreekMuRefusedAndFourKSevenWarned) {
  // The micro sign U+00B5 and the Greek mu U+03BC look alike in most fonts but differ in their
  // bytes: c2 b5 here, ce bc in the two refusals that follow.
  const NetlistImport micro = imported("t\nI1 0 1 ac 1\nC1 1 0 1\xc2\xb5\n");
  EXPECT_DOUBLE_EQ(micro.branches[1].value1, 1e-6);
  EXPECT_EQ(
      refusal_of("t\nI1 0 1 ac 1\nC1 1 0 1\xce\xbc\n"),
      "3: the capacitance 1\xce\xbc holds the Greek letter mu (U+03BC), which SPICE does not read as micro: "
      "write u for micro");
  // Inside an expression the message names both the whole value and the piece that is at fault, so
  // the reader can find it in a long formula.
  EXPECT_EQ(
      refusal_of("t\nI1 0 1 ac 1\nC1 1 0 {2*1\xce\xbc}\n"),
      "3: the capacitance {2*1\xce\xbc}: \"1\xce\xbc\" holds the Greek letter mu (U+03BC), which SPICE "
      "does not read as micro: write u for micro");
  // The digits after the suffix are dropped, so 4k7 gives 4000 and not 4700. The value is kept as
  // SPICE has it, and the warning tells the user what to write instead.
  const NetlistImport r = imported("t\nI1 0 1 ac 1\nR1 1 0 4k7\nC1 1 0 2u2\n");
  EXPECT_DOUBLE_EQ(r.branches[1].value1, 4000.0);
  EXPECT_TRUE(
      holds(r.warnings, "line 3: 4k7 is read as 4k, as SPICE reads it; write 4.7k for 4.7 kOhm"));
  EXPECT_TRUE(
      holds(r.warnings, "line 4: 2u2 is read as 2u, as SPICE reads it; write 2.2u for 2.2 uF"));
}

TEST(ImportNumbers, ValuesOutsideThe32BitRangeAreRefusedWithTheirLine) {
  // 1e-300 is an ordinary double but far below the smallest 32-bit float. Stored unchecked it
  // would become zero.
  EXPECT_EQ(
      refusal_of("t\nR1 1 2 1e-300\n"),
      "2: the resistance 1e-300 lies outside the range of CIRQ's numbers (1.18e-38 to 3.4e38 in size)");
  EXPECT_EQ(
      refusal_of("t\nR1 1 0 1k\nC1 1 0 1e-46\n"),
      "3: the capacitance 1e-46 lies outside the range of CIRQ's numbers (1.18e-38 to 3.4e38 in size)");
  // Each factor is in range and only the product, 1e40, is not: the check has to be made on the
  // evaluated value, not on the numbers as written.
  EXPECT_EQ(
      refusal_of("t\nR1 1 0 {1e20*1e20}\n"),
      "2: the resistance {1e20*1e20} lies outside the range of CIRQ's numbers (1.18e-38 to 3.4e38 in size)");
}

TEST(ImportCards, NetlistsWithCarriageReturnsAloneAreReadAsLines) {
  const std::string lines = "cr only\nI1 0 1 ac 1\nR1 1 2 1k\nC1 2 0 1n\n";
  std::string cr = lines;
  for (char& c : cr) c = c == '\n' ? '\r' : c;
  const NetlistImport a = imported(lines);
  const NetlistImport b = imported(cr);
  // If a carriage return did not end a line, the whole text would be the title and no element
  // would be left. The title arriving alone shows that the split happened.
  EXPECT_EQ(b.circuit.remarks.trimmed(), "cr only");
  ASSERT_EQ(b.circuit.branch_count, 3);
  EXPECT_EQ(format_circuit_file(a.circuit), format_circuit_file(b.circuit));
  // The first line is the title even when it looks like an element, so R1 is not read and nothing
  // remains to import.
  EXPECT_EQ(refusal_of("R1 1 0 1k\n.end\n"),
            "0: the netlist holds no element to import (its first line is the title)");
}

TEST(ImportCards, WhatDoesNothingInAnAcAnalysisIsSkippedWithOneNoteEach) {
  const NetlistImport r = imported(
      "skipped\nV1 in 0 dc 1 ac 1 sin(0 1 1k)\nV2 x 0 PULSE 0 1 0 1n\nI1 0 in ac 1m distof1 0.1 0 distof2 0.1\n"
      "R1 in out 1k tc1=0.001 tc2=1e-6\nC1 out 0 1u ic=0\nL1 out x 10m ic=1m\n"
      ".ic v(out)=0\n.nodeset v(x)=0\n.options reltol=1e-4\n.option gmin=1e-12\n.temp 27\n.global vcc\n"
      ".save v(out)\n.sp lin 10 1k 10k\n.pss 1k 1m 1 1024 10\n.noise v(out) V1 dec 10 1 1k\n"
      ".disto dec 10 1k 100k\n.sens v(out)\n.pz in 0 out 0 vol pz\n.four 1k v(out)\n.meas ac vmax max vm(out)\n"
      ".probe v(out)\n");
  // The whole list is compared, so order counts: the notes on dot cards come first, then those on
  // elements, each group by line. A card that gave two notes or none would fail as well.
  const std::vector<std::string> expected = {
      "line 8: .ic skipped (it does nothing in an AC analysis)",
      "line 9: .nodeset skipped (it does nothing in an AC analysis)",
      "line 10: .options skipped (it does nothing in an AC analysis)",
      "line 11: .option skipped (it does nothing in an AC analysis)",
      "line 12: .temp skipped (it does nothing in an AC analysis)",
      "line 13: .global skipped (its nodes are the same in every subcircuit)",
      "line 14: .save skipped (set the sweep and the output in CIRQ)",
      "line 15: .sp skipped (set the sweep and the output in CIRQ)",
      "line 16: .pss skipped (set the sweep and the output in CIRQ)",
      "line 17: .noise skipped (set the sweep and the output in CIRQ)",
      "line 18: .disto skipped (set the sweep and the output in CIRQ)",
      "line 19: .sens skipped (set the sweep and the output in CIRQ)",
      "line 20: .pz skipped (set the sweep and the output in CIRQ)",
      "line 21: .four skipped (set the sweep and the output in CIRQ)",
      "line 22: .meas skipped (set the sweep and the output in CIRQ)",
      "line 23: .probe skipped (set the sweep and the output in CIRQ)",
      "line 2: V1: SIN(...) (transient only; the ac and dc parts are kept) skipped",
      "line 3: V2: PULSE(...) (transient only; the ac and dc parts are kept) skipped",
      "line 4: I1: distof1 (distortion analysis only), distof2 (distortion analysis only) skipped",
      "line 5: R1: tc1=, tc2=, temp= (temperature is not modelled; at this temperature they change nothing) skipped",
      "line 6: C1: ic=0 (it does nothing in an AC analysis) skipped",
      "line 7: L1: ic=1m (it does nothing in an AC analysis) skipped",
  };
  EXPECT_EQ(r.notes, expected);
  // The ac and dc parts are kept.
  EXPECT_EQ(r.circuit.branch(1).type_code, AcVoltageSource);
  // V2 has a transient part and neither a dc nor an ac value, and it still becomes a branch, as a
  // DC source. Dropping it would leave node x without its connection to ground.
  EXPECT_EQ(r.circuit.branch(2).type_code, DcVoltageSource);
  EXPECT_DOUBLE_EQ(r.branches[2].value1, 1e-3);
  // Every output card's node is an output node, the first first.
  EXPECT_EQ(r.output_nodes, std::vector<std::string>{"out"});
}

TEST(ImportCards, MultiplierAcResistanceTemperatureAndPort) {
  const NetlistImport r = imported(
      "t\nV1 in 0 dc 0 ac 2 portnum 1 z0 75\nR1 in 0 100 m=4\nL1 in a 10m m=2\nC1 a 0 1n m=3\nR2 a b 1k ac=2k\n"
      "R3 b 0 1k tc1=0.01 tc2=1e-4 temp=57\n");
  // The port: 75 Ohm from in to V1.p, the source from V1.p to ground; both V1's.
  EXPECT_EQ(node_text(r), " 0=0 in=1 V1.p=2 a=3 b=4");
  // This vector counts from 0, while the branch numbers held in an element count from 1: V1's
  // branches 1 and 2 are b[0] and b[1].
  const std::vector<ImportedBranch>& b = r.branches;
  EXPECT_EQ(b[0].type, Resistor);
  EXPECT_EQ(b[0].plus_node, 1);
  EXPECT_EQ(b[0].minus_node, 2);
  EXPECT_DOUBLE_EQ(b[0].value1, 75.0);
  EXPECT_EQ(b[1].type, AcVoltageSource);
  EXPECT_EQ(b[1].plus_node, 2);
  EXPECT_DOUBLE_EQ(b[1].value1, 2.0);
  EXPECT_EQ(r.elements[0].branches, (std::vector<int>{1, 2}));
  // The multiplier divides a resistance or an inductance and multiplies a capacitance: 100 / 4 =
  // 25, 10m / 2 = 5m, 1n * 3 = 3n.
  EXPECT_DOUBLE_EQ(b[2].value1, 25.0);  // 4 in parallel
  EXPECT_DOUBLE_EQ(b[3].value1, 5e-3);  // 2 in parallel
  EXPECT_DOUBLE_EQ(b[4].value1, 3e-9);
  EXPECT_DOUBLE_EQ(b[5].value1, 2000.0);  // the AC resistance
  // 30 degrees above the nominal 27: (1 + 0.01 * 30 + 1e-4 * 900) 1k.
  EXPECT_NEAR(b[6].value1, 1000.0 * (1.0 + 0.3 + 0.09), 1e-9);
}

TEST(ImportParameters, ExpressionsInAnyOrderAgainstTheirClosedForms) {
  const struct {
    const char* expression;
    double value;
  } cases[] = {
      {"{1k}", 1000.0},
      {"{2*rload}", 2000.0},
      {"{rload/4+1k}", 1250.0},
      {"{-(rload-500)*2}", -1000.0},
      {"{2^3^2}", 64.0},  // from the left, as ngspice groups it
      {"{-2**2}", -4.0},
      {"{2^-1}", 0.5},
      {"{sqrt(16)+log10(1000)+exp(1)}", 4.0 + 3.0 + std::exp(1.0)},
      {"{log(100)}", std::log(100.0)},
      {"{sin(0.5)+cos(0.5)+tan(0.5)+atan(2)}",
       std::sin(0.5) + std::cos(0.5) + std::tan(0.5) + std::atan(2.0)},
      {"{abs(-3)+pow(2,10)+min(1,2)+max(1,2)}", 3.0 + 1024.0 + 1.0 + 2.0},
      {"{later*2}", 6e-6},
      {"'1k + rload'", 2000.0},
      {"{ ( 1 + 2 ) * 3meg }", 9e6},
  };
  for (const auto& c : cases) {
    const NetlistImport r = imported(std::string("t\n.param rload=1k\nI1 0 1 ac 1\nR1 1 0 ") +
                                     c.expression + "\n.param later=3u\n");
    ASSERT_EQ(r.branches.size(), 2u) << c.expression;
    EXPECT_NEAR(r.branches[1].value1, c.value, std::fabs(c.value) * 1e-12) << c.expression;
  }
  const NetlistImport chained =
      imported("t\n.param a={b*2} b=c+1\n.param c=1k\nI1 0 1 ac 1\nR1 1 0 R={a}\n");
  EXPECT_DOUBLE_EQ(chained.branches[1].value1, 2002.0);
  const NetlistImport pi = imported("t\nI1 0 1 ac 1\nR1 1 0 {2*pi}\n");
  EXPECT_DOUBLE_EQ(pi.branches[1].value1, 2.0 * std::numbers::pi);
  EXPECT_TRUE(holds(pi.notes,
                    "line 3: pi is read as 3.14159265358979 (ngspice's .param does not know it)"));
  EXPECT_EQ(refusal_of("t\n.param a={b}\n.param b={c*2}\n.param c=a\nR1 1 0 {a}\n"),
            "5: the resistance {a}: the parameters are defined in a cycle: a -> b -> c -> a");
  EXPECT_EQ(refusal_of("t\nR1 1 0 {rx}\n"),
            "2: the resistance {rx}: the parameter rx is not defined");
}

TEST(ImportParameters, AChangedParameterIsEvaluatedAgain) {
  const std::string text =
      "t\n.param rload=1k\n.param rtwo={2*rload}\nI1 0 1 ac 1\nR1 1 0 {rtwo}\n";
  EXPECT_DOUBLE_EQ(imported(text).branches[1].value1, 2000.0);
  ImportOptions changed;
  // The option replaces the netlist's own value of rload, and rtwo must follow it: 2 * 4700 =
  // 9400.
  changed.parameters["rload"] = 4700.0;
  const NetlistImport r = imported(text, changed);
  EXPECT_DOUBLE_EQ(r.branches[1].value1, 9400.0);
  ASSERT_EQ(r.parameters.size(), 2u);
  EXPECT_EQ(r.parameters[1].name, "rtwo");
  // The list keeps the text of the definition, not its value, so it is the same whatever rload was
  // set to.
  EXPECT_EQ(r.parameters[1].expression, "{2*rload}");
}

TEST(ImportSubcircuits, FlattenedWithUniqueNamesAndParameters) {
  // The stage is used at three depths of parameters: X1 takes both defaults, Xa inside X2 sets r
  // alone, and XLONGNAME sets c alone after params:. A value that leaked from one use into another
  // would show up in the table below.
  const NetlistImport r = imported(
      "t\n.subckt stage in out params: r=1k c=1n\nR3 in n2 {r}\nC1 n2 out {c}\n.ends\n"
      ".subckt two a b\nXa a m stage r=2k\nXb m b stage\n.ends\n"
      "I1 0 1 ac 1\nX1 1 2 stage\nX2 2 3 two\nXLONGNAME 3 0 stage params: c=3n\n");
  // Nodes 1 to 3 keep their numbers, so inner nodes start at 4 in the order they are met. Names of
  // instances are upper-cased in the path, while the node's own name keeps its case.
  EXPECT_EQ(node_text(r), " 0=0 1=1 X1.n2=4 2=2 X2.XA.n2=5 X2.m=6 X2.XB.n2=7 3=3 XLONGNAME.n2=8");
  const std::vector<std::pair<std::string, double>> values = {
      {"X1.R3", 1e3},    {"X1.C1", 1e-9},    {"X2.XA.R3", 2e3},     {"X2.XA.C1", 1e-9},
      {"X2.XB.R3", 1e3}, {"X2.XB.C1", 1e-9}, {"XLONGNAME.R3", 1e3}, {"XLONGNAME.C1", 3e-9}};
  for (std::size_t k = 0; k < values.size(); ++k) {
    // Element 0 is I1, which the table leaves out, hence the shift by one.
    const ImportedElement& e = r.elements[k + 1];
    EXPECT_EQ(e.name, values[k].first);
    ASSERT_EQ(e.branches.size(), 1u);
    EXPECT_DOUBLE_EQ(r.branches[e.branches[0] - 1].value1, values[k].second) << e.name;
  }
  // Names of more than 8 characters are shortened uniquely, each listed beside its full name.
  using Names = std::vector<std::pair<std::string, std::string>>;
  // Cut to 8 characters both names would be XLONGNAM. The first keeps that, and the second gives
  // up its last letter for a digit. X2.XA.R3 has exactly 8 characters and is not touched.
  EXPECT_EQ(r.shortened, (Names{{"XLONGNAME.R3", "XLONGNAM"}, {"XLONGNAME.C1", "XLONGNA1"}}));
  EXPECT_TRUE(holds(r.warnings, "the name XLONGNAME.C1 is shortened to XLONGNA1"));
}

TEST(ImportSubcircuits, NestingDeepAndRefusalsNamingBothLines) {
  // s0 holds the resistor and every further definition wraps the one before it, so the X1 on the
  // last line opens exactly the given number of levels: 10 is the deepest accepted, 11 the first
  // refused.
  const auto nested = [](int levels) {
    std::string text = "t\n.subckt s0 a b\nR1 a b 1k\n.ends\n";
    for (int k = 1; k < levels; ++k) {
      text +=
          ".subckt s" + std::to_string(k) + " a b\nX1 a b s" + std::to_string(k - 1) + "\n.ends\n";
    }
    return text + "I1 0 1 ac 1\nX1 1 0 s" + std::to_string(levels - 1) + "\n";
  };
  EXPECT_EQ(imported(nested(10)).elements[1].name, "X1.X1.X1.X1.X1.X1.X1.X1.X1.X1.R1");
  EXPECT_NE(
      refusal_of(nested(11))
          .find("subcircuits nested deeper than 10 levels, at X1.X1.X1.X1.X1.X1.X1.X1.X1.X1.X1"),
      std::string::npos);
  // The refusal stands at the device's own line inside the definition, and also names the
  // definition and the call, since the same body may be used from several places.
  EXPECT_EQ(
      refusal_of(
          "t\n.subckt amp in out\nR1 in out 1k\nQ1 out in 0 npn\n.ends\nV1 1 0 ac 1\nX1 1 2 amp\n"),
      "4: devices with models (Q) are not supported (in subcircuit amp at line 2, used by X1 at line 7)");
  EXPECT_EQ(refusal_of("t\n.subckt amp in out\nR1 in out 1k\n.ends\nX1 1 2 3 amp\n"),
            "5: X1 joins 3 nodes; the subcircuit amp has 2");
  // A subcircuit that calls itself is stopped by the depth limit. Only the first 45 characters are
  // compared, which leaves out the long path that follows.
  EXPECT_EQ(refusal_of("t\n.subckt loop a b\nX1 a b loop\n.ends\nX1 1 0 loop\n").substr(0, 45),
            "3: subcircuits nested deeper than 10 levels, ");
}

TEST(ImportIncludes, RelativeToTheIncludingFileAtMostEightDeep) {
  // These names act as paths in a file system held in memory. They have to match the path the
  // import works out, with .. resolved: ../lib/parts.lib asked for from d/sub is looked up as
  // d/lib/parts.lib.
  std::map<std::string, std::string> files = {
      {"d/sub/a.inc", "R1 1 2 1k\n.include b.inc\n"},
      {"d/sub/b.inc", ".lib ../lib/parts.lib fast\n"},
      {"d/lib/parts.lib", ".lib slow\nC1 2 0 1u\n.endl\n.lib fast\nC1 2 0 1n\n.endl fast\n"},
      {"d/self.inc", ".include self.inc\n"},
  };
  // deep0 to deep8 each include the next one, and deep9 ends the chain with a resistor, so the
  // file a test starts from sets the depth.
  for (int k = 0; k < 9; ++k)
    files["d/deep" + std::to_string(k) + ".inc"] =
        ".include deep" + std::to_string(k + 1) + ".inc\n";
  files["d/deep9.inc"] = "R9 1 0 1\n";
  ImportOptions options;
  // The reader returns an empty string on success and the reason otherwise. That reason appears
  // word for word in the import's refusal.
  options.read_file = [&](const std::string& path, std::string& text) {
    const auto found = files.find(path);
    if (found == files.end()) return std::string("cannot be read: No such file or directory");
    text = found->second;
    return std::string();
  };
  const NetlistImport r =
      import_netlist("t\nI1 0 1 ac 1\n.include sub/a.inc\n", "d/main.cir", options);
  ASSERT_FALSE(r.refusal) << r.refusal->reason;
  ASSERT_EQ(r.elements.size(), 3u);
  // C1 comes by way of three files and still carries the place where it was written. Its 1n shows
  // that the section fast was read and not slow, which has 1u.
  EXPECT_EQ(r.elements[2].place.file, "d/lib/parts.lib");
  EXPECT_DOUBLE_EQ(r.branches[2].value1, 1e-9);
  const auto refused = [&](const std::string& text) {
    const NetlistImport x = import_netlist(text, "d/main.cir", options);
    return x.refusal ? (x.refusal->file.empty() ? "main" : x.refusal->file) + ":" +
                           std::to_string(x.refusal->line) + ": " + x.refusal->reason
                     : "accepted";
  };
  EXPECT_EQ(
      refused("t\nR1 1 0 1\n.include nothere.inc\n"),
      "main:3: .include nothere.inc: d/nothere.inc cannot be read: No such file or directory");
  // The loop is reported at the include that closes it, in self.inc, with the chain of files from
  // the main netlist on. It is recognised at once and does not run into the depth limit.
  EXPECT_EQ(
      refused("t\n.include self.inc\n"),
      "d/self.inc:1: the files include each other in a loop: d/main.cir -> d/self.inc -> d/self.inc");
  EXPECT_EQ(refused("t\n.include deep2.inc\n"), "accepted");  // deep2 to deep9: 8 levels
  // deep1 to deep9 would be nine levels. The eighth file, deep8, is still read, and its own
  // include is the one refused.
  EXPECT_EQ(refused("t\n.include deep1.inc\n"),
            "d/deep8.inc:1: .include nests files deeper than 8 levels");
  EXPECT_EQ(refused("t\n.lib lib/parts.lib typical\n"),
            "main:2: .lib lib/parts.lib typical: d/lib/parts.lib has no section typical");
}

TEST(ImportMessages, NearlyIdealCouplingIsWarnedOf) {
  // Here 1 - k is 5e-4, a small difference between two nearly equal numbers, so rounding k to 32
  // bits costs it several digits. With k = 0.99 the leakage is 1e-2, and no warning is given.
  const NetlistImport r =
      imported("t\nI1 0 1 ac 1\nL1 1 0 1m\nL2 2 0 1m\nR2 2 0 1k\nK1 L1 L2 0.9995\n");
  EXPECT_TRUE(
      holds(r.warnings,
            "line 6: K1 has k = 0.9995: its leakage 1 - k is held to about 7 digits (32-bit "
            "storage), so results near resonance may differ from SPICE by up to about 1e-3"));
  EXPECT_EQ(
      imported("t\nI1 0 1 ac 1\nL1 1 0 1m\nL2 2 0 1m\nR2 2 0 1k\nK1 L1 L2 0.99\n").warnings.size(),
      0u);
}

}  // namespace
