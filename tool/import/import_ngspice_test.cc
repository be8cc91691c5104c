// What the import writes is the circuit ngspice simulates: netlists that use every form the
// import reads, each solved by CIRQ at every node of the netlist and by ngspice.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <numbers>
#include <sstream>

#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/tool_test_support.h"
#include "tool/import/netlist_import.h"

namespace {

// Checks the netlist import against ngspice by solving the same text twice and comparing magnitude
// and phase at three frequencies. A case, from the table or from a data file, goes to
// expect_agreement, which imports it, picks the nodes to compare and has ngspice_voltages run the
// simulator in the same temporary folder. CIRQ then solves the imported circuit once per node. The
// two sides are paired by position alone, so the list of nodes and the order of the frequencies
// must match on both. Both tests are skipped where ngspice cannot be run.
struct Case {
  const char* name;
  const char* netlist;
  // The keys are paths relative to the deck's folder and may name a subfolder, as parts/filter.inc
  // does.
  std::map<std::string, std::string> files;  // beside it, for .include and .lib
};

// The first line of a netlist is its title, never a card, and the text ends in a newline without
// .end, because ngspice_voltages appends its own block. In "params", rload is written before the
// rbase it needs: 2*500 = 1000, so R1 is 2*1000 = 2000 ohms. There g adds up to 4+2+1+2+8+1+2-0 =
// 20, which gives E1 a gain of 20/10 = 2.
const Case CASES[] = {
    {"lowpass", "rc low-pass\nV1 in 0 ac 1\nR1 in out 1k\nC1 out 0 1u\n.print ac v(out)\n", {}},
    {"numbered",
     "numbered and named\nV1 1 0 ac 1\nR1 1 2 1k\nC1 2 0 1u\nR3 1 a 1k\nC3 a 0 2u\nR5 a 0 1k\n",
     {}},
    {"numbers",
     "numbers as SPICE reads them\n"
     "I1 0 1 ac 1m\nR1 1 0 4k7\nC1 1 2 1\xc2\xb5\nR2 2 0 2kOhm\nL1 2 3 40milH\nR3 3 0 1MEG\nC3 3 0 1.5e3pF\n"
     "R4 3 4 1Meg\nC4 4 0 0.47nF\nL4 4 0 2.2e-3H\nR5 4 0 1e3k\nC5 4 5 1e-3F\nR6 5 0 1k\nR7 5 6 1mil\n"
     "C7 6 0 2.2e-3u\nR8 6 0 1kohms\n",
     {}},
    {"skipped",
     "cards that do nothing in an AC analysis\n"
     "V1 in 0 dc 1 ac 1 sin(0 1 1k)\nV2 x 0 pulse(0 1 0 1n 1n 1u 2u)\nV3 y 0 pwl(0 0 1m 1)\n"
     "V4 z 0 exp(0 1 1u 1u 2u 1u)\nV5 w 0 sffm(0 1 1k 2 100)\nI1 0 in ac 1m distof1 0.1 0\nI2 0 w dc 1m\n"
     "R1 in out 1k tc1=0.001 tc2=1e-6\nC1 out 0 1u ic=0\nL1 out a 10m ic=1m\nR2 a 0 100\nR3 x y 1k\nR4 y z 1k\n"
     "R5 z w 1k\nR6 w 0 1k\n.ic v(out)=0\n.nodeset v(a)=0\n.options reltol=1e-4\n.option gmin=1e-12\n"
     ".temp 27\n.global vcc\n.save v(in) v(out) v(a) v(x) v(y) v(z) v(w)\n.tran 1u 1m\n"
     ".noise v(out) V1 dec 10 1 1k\n.disto dec 10 1k 100k\n.sens v(out)\n.pz in 0 out 0 vol pz\n"
     ".four 1k v(out)\n.meas ac vmax max vm(out)\n.probe v(out)\n",
     {}},
    {"real",
     "m, ac= and a port\n"
     "V1 in 0 dc 0 ac 1 portnum 1 z0 100\nR1 in 0 100 m=2\nR2 in a 1k ac=2k\nC2 a 0 100n m=3\n"
     "L3 a b 10m m=2\nR3 b 0 1k tc1=0.01 temp=60\nL4 b c 1m tc1=0.005 dtemp=20\n"
     "C4 c 0 1u tc1=0.01 tc2=1e-4 temp=57\n.temp 50\n.options tnom=20\n",
     {}},
    {"params",
     "parameters and expressions\n"
     ".param rload=2*rbase\n.param rbase=500\n.param fc={1k*2}\n.param cval={1/(2*3.14159265*rbase*fc)}\n"
     ".param g=sqrt(16)+log10(100)+exp(0)+abs(-2)+pow(2,3)+min(1,2)+max(1,2)-log(1)\n"
     ".param ang={atan(1)+sin(0)+cos(0)+tan(0)} p=2^3^2\n.param q=-2**2\n"
     "V1 in 0 ac {ang}\nR1 in out R={2*rload}\nC1 out 0 {cval}\nE1 e 0 out 0 {g/10}\nR2 e f {p}\n"
     "C2 f 0 'abs(q)*1n'\n",
     {}},
    {"subckt",
     "subcircuits\n"
     ".subckt stage in out params: r=1k c=1n\nR1 in n2 {r}\nC1 n2 0 {c}\nE1 out 0 n2 0 2\n.ends\n"
     ".subckt pair a b params: rr=2k\nX1 a m stage r={rr} c=2n\nX2 m b stage\nR1 m 0 10k\n.ends\n"
     "V1 1 0 ac 1\nXp 1 2 pair rr=3k\nR9 2 0 10k\nX3 2 3 stage params: r=500\n",
     {}},
    {"include",
     "included files\n.include parts/filter.inc\n.lib models.lib typical\nV1 in 0 ac 1\nXf in out rcf\n"
     "R2 out 0 10k\n",
     {{"parts/filter.inc", "* a filter\n.subckt rcf a b\nR1 a b {rval}\n.include cap.inc\n.ends\n"},
      {"parts/cap.inc", "C1 b 0 10n\n"},
      {"models.lib",
       "* corners\n.lib fast\n.param rval=1k\n.endl\n.lib typical\n.param rval=4.7k\n.endl typical\n"}}},
    {"controlled",
     "controlled sources and a transformer\n"
     "I1 0 1 ac 1m 30\nR1 1 0 1k\nL1 1 0 10m\nL2 2 0 2.5m\nK1 L1 L2 -0.5\nR2 2 0 1k\nE1 3 0 2 0 10\n"
     "R3 3 4 1k\nG1 4 0 1 0 1m\nVs 4 5 0\nR5 5 0 100\nF1 0 5 Vs 3\nH1 6 0 Vs 1k\nR6 6 0 1\n",
     {}},
};

// ngspice's node voltages at 100 Hz, 1 kHz and 10 kHz, node by node.
std::vector<std::vector<std::complex<double>>> ngspice_voltages(
    const TempFolder& folder, const Case& c, const std::vector<std::string>& nodes) {
  // One point per decade from 100 Hz to 10 kHz gives exactly the three rows read back below.
  std::string deck =
      std::string(c.netlist) + ".control\nac dec 1 100 10k\nwrdata " + folder.path("v.txt");
  // The order of the names here is the order of the columns in v.txt, and so of the result.
  for (const std::string& n : nodes) deck += " v(" + n + ")";
  deck += "\n.endc\n.end\n";
  write_file(folder.path("deck.cir"), deck);
  int status = 0;
  // Running inside the folder lets relative .include and .lib paths resolve. Error output is
  // captured too, so that a failed run can be explained by the message below.
  const std::string output =
      run_command("cd " + folder.dir + " && timeout 60 ngspice -b deck.cir 2>&1", status);
  std::vector<std::vector<std::complex<double>>> v(nodes.size());
  std::istringstream rows(read_file(folder.path("v.txt")));
  for (int point = 0; point < 3; ++point) {
    // Each node has its own frequency, real and imaginary column, so a row holds three numbers per
    // node.
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      double f = 0.0, re = 0.0, im = 0.0;
      // ADD_FAILURE does not leave the function: a zero is still stored, so the caller can index
      // three points for each node.
      if (!(rows >> f >> re >> im)) ADD_FAILURE() << c.name << ": ngspice gave no row\n" << output;
      v[k].push_back({re, im});
    }
  }
  return v;
}

// The netlist imported and solved by CIRQ at every node it keeps, against ngspice.
void expect_agreement(const Case& c) {
  TempFolder folder;
  for (const auto& [name, text] : c.files) {
    std::filesystem::create_directories(std::filesystem::path(folder.path(name)).parent_path());
    write_file(folder.path(name), text);
  }
  // deck.cir is not written yet: the import gets the text itself, and the path places it beside
  // the files just written.
  const NetlistImport r = import_netlist(c.netlist, folder.path("deck.cir"), {});
  // A failed ASSERT returns from this function only, so the cases after this one still run.
  ASSERT_FALSE(r.refusal) << c.name << ": " << r.refusal->line << ": " << r.refusal->reason;
  // Every node of the netlist (the ports' internal nodes are the import's own), but those a
  // DC source holds against ground: CIRQ solves at no such node (its AC voltage is 0).
  const auto held = [&](int node) {
    // The source may be written either way round. One that joins two nodes other than ground does
    // not exclude them.
    for (const ImportedBranch& b : r.branches) {
      if (b.type == DcVoltageSource && ((b.plus_node == node && b.minus_node == 0) ||
                                        (b.minus_node == node && b.plus_node == 0))) {
        return true;
      }
    }
    return false;
  };
  std::vector<std::string> nodes;
  std::vector<int> numbers;
  for (const ImportedNode& n : r.nodes) {
    if (n.number == 0 || held(n.number) ||
        (n.name.size() > 2 && n.name.substr(n.name.size() - 2) == ".p"))
      continue;
    nodes.push_back(n.name);
    numbers.push_back(n.number);
  }
  const auto spice = ngspice_voltages(folder, c, nodes);
  const std::string circuit = format_circuit_file(r.circuit);
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    // A session is solved for one output node, so each node starts again from the same circuit
    // text.
    auto s = fresh_session();
    ASSERT_TRUE(solve_as_cirq(circuit, "100,10k,-3", *s, numbers[k]))
        << c.name << " node " << nodes[k];
    ASSERT_EQ(s->sweep.sweepCount, 3);
    // CIRQ's arrays count from 1 and ngspice's rows from 0: p = 1 is the 100 Hz point,
    // spice[k][0].
    for (int p = 1; p <= 3; ++p) {
      const std::complex<double> expected = spice[k][static_cast<std::size_t>(p - 1)];
      const double magnitude = s->solution.outputMagnitude[p];
      const std::string at = std::string(c.name) + " node " + nodes[k] + " at " +
                             std::to_string(s->sweep.frequencyList[p]) + " Hz";
      // The absolute 1e-12 keeps the tolerance above zero at a node whose expected voltage is 0.
      EXPECT_NEAR(magnitude, std::abs(expected), 1e-5 * std::abs(expected) + 1e-12) << at;
      // The phase of a voltage this close to zero is only rounding noise, so it is not compared.
      if (std::abs(expected) > 1e-9) {
        // The remainder removes whole turns: 3.1415 against -3.1415 differs by 6.283, which
        // becomes about -0.0002.
        EXPECT_NEAR(
            std::remainder(s->solution.outputPhase[p] - std::arg(expected), 2.0 * std::numbers::pi),
            0.0, 1e-4)
            << at;
      }
    }
  }
}

TEST(ImportNgspice, EveryFormSolvesToNgspicesAnswerAtEveryNode) {
  if (!program_available("ngspice"))
    GTEST_SKIP() << "ngspice is not installed (Debian package ngspice)";
  for (const Case& c : CASES) expect_agreement(c);
}

// Netlists beyond CIRQ's 56 nodes: the pairs folded to fit leave every node kept as it was.
TEST(ImportNgspice, FoldedNetlistsSolveToNgspicesAnswerAtEveryNodeKept) {
  if (!program_available("ngspice"))
    GTEST_SKIP() << "ngspice is not installed (Debian package ngspice)";
  for (const std::string name : {"ladder", "hub"}) {
    const std::string whole = read_file(std::string(CIRQ_IMPORT_DATA) + "/" + name + ".cir");
    // The cut keeps the newline before .end, since ngspice_voltages adds a .control block and an
    // .end of its own directly after the text.
    const std::string netlist = whole.substr(0, whole.find("\n.end") + 1);
    expect_agreement({name.c_str(), netlist.c_str(), {}});
  }
}

}  // namespace
