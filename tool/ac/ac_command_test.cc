// cirqtool ac against ngspice (its .ac with wrdata and 15 digits) node by node, current by
// current and impedance by impedance, and its measures against closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <numbers>
#include <regex>
#include <set>
#include <sstream>

#include "circuit/working_values.h"
#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/csv_table.h"
#include "tests/support/program_run.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"
#include "tool/ac/ac_engine.h"
#include "tool/number_text.h"

namespace {

using Cx = std::complex<double>;
constexpr double PI = std::numbers::pi;

// ngspice's wrdata of the vectors at the frequencies of its "ac" line: frequency, then the
// real and imaginary part of each vector; empty where ngspice is not installed.
std::vector<std::vector<double>> ngspice(const TempFolder& dir, const std::string& netlist,
                                         const std::string& ac,
                                         const std::vector<std::string>& vectors) {
  std::string list;
  for (const std::string& v : vectors) list += " " + v;
  const std::string data = dir.path("ngspice.txt");
  write_file(dir.path("run.cir"), netlist + ".control\nset wr_singlescale\nset numdgt=15\nac " +
                                      ac + "\nwrdata " + data + list + "\n.endc\n.end\n");
  int status = 0;
  run_command("cd " + dir.dir + " && ngspice -b run.cir 2>&1", status);
  std::vector<std::vector<double>> rows;
  std::istringstream lines(read_file(data));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::vector<double> row;
    for (double x; words >> x;) row.push_back(x);
    if (row.size() == 1 + 2 * vectors.size()) rows.push_back(row);
  }
  return rows;
}

Table run_ac(const std::vector<std::string>& args) {
  const ToolRun r = run_tool(args);
  EXPECT_EQ(r.status, 0) << r.err;
  return csv_table(r.out);
}

Cx probe_value(const Table& t, std::size_t row, const std::string& probe, bool impedance = false) {
  const std::string ohm = impedance ? "_ohm" : "";
  return {t.at(row, "re" + ohm + "(" + probe + ")"), t.at(row, "im" + ohm + "(" + probe + ")")};
}

struct NetlistCase {
  const char* name;
  const char* body;  // the title line first, no .end
  std::vector<std::string> nodes;
};

const NetlistCase NETLISTS[] = {
    {"r_l_c_v_i",
     "rlc\nV1 in 0 ac 1 30\nR1 in a 1k\nL1 a b 10m\nC1 b 0 100n\nR2 b c 2.2k\nC2 c 0 47n\n"
     "I1 0 c ac 1m -45\nR3 c 0 3.3k\n",
     {"in", "a", "b", "c"}},
    {"e_g",
     "eg\nV1 1 0 ac 1\nR1 1 2 1k\nR2 2 0 1k\nE1 3 0 2 0 10\nR3 3 4 1k\nC3 4 0 1u\n"
     "G1 0 5 4 0 1m\nR5 5 0 1k\nL5 5 0 1m\n",
     {"1", "2", "3", "4", "5"}},
    {"f_h",
     "fh\nV1 1 0 ac 1\nR1 1 2 1k\nVS 2 3 dc 0\nR2 3 0 1k\nC2 3 0 1u\nF1 0 4 VS 3\nR4 4 0 1k\n"
     "H1 5 0 VS 500\nR5 5 0 1k\n",
     {"1", "2", "3", "4", "5"}},
    {"k",
     "k\nV1 1 0 ac 1\nR1 1 2 50\nL1 2 0 10m\nL2 3 0 2.5m\nK1 L1 L2 0.9\nR2 3 0 1k\nC2 3 0 100n\n",
     {"1", "2", "3"}},
};

// Every node of every netlist, at 7 frequencies: within 1e-9 of the largest node voltage.
TEST(AcCommand, EveryNodeAgreesWithNgspice) {
  if (!program_available("ngspice")) GTEST_SKIP() << "ngspice is not installed";
  for (const NetlistCase& c : NETLISTS) {
    TempFolder dir;
    write_file(dir.path("n.cir"), std::string(c.body) + ".end\n");
    std::vector<std::string> args = {"ac", dir.path("n.cir"), "--sweep", "lin 7 10 300k"};
    std::vector<std::string> vectors;
    for (const std::string& n : c.nodes) {
      args.push_back("--probe");
      args.push_back("v(" + n + ")");
      vectors.push_back("v(" + n + ")");
    }
    const Table ours = run_ac(args);
    const auto theirs = ngspice(dir, c.body, "lin 7 10 300k", vectors);
    ASSERT_EQ(theirs.size(), 7u) << c.name;
    ASSERT_EQ(ours.rows.size(), 7u) << c.name;
    for (std::size_t k = 0; k < 7; ++k) {
      EXPECT_NEAR(ours.at(k, "frequency_Hz"), theirs[k][0], 1e-12 * theirs[k][0]) << c.name;
      double largest = 0.0;
      for (std::size_t v = 0; v < vectors.size(); ++v) {
        largest = std::max(largest, std::abs(Cx(theirs[k][1 + 2 * v], theirs[k][2 + 2 * v])));
      }
      for (std::size_t v = 0; v < vectors.size(); ++v) {
        std::string upper = vectors[v];
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        upper[0] = 'v';
        const Cx want(theirs[k][1 + 2 * v], theirs[k][2 + 2 * v]);
        EXPECT_LE(std::abs(probe_value(ours, k, upper) - want), 1e-9 * largest)
            << c.name << " " << vectors[v] << " at " << theirs[k][0]
            << " Hz: " << probe_value(ours, k, upper) << " " << want;
      }
    }
  }
}

// Currents, differences, ratios and impedances of the first netlist: i(V1) and i(E1) as ngspice
// gives them, the others from its node voltages and the elements' closed forms; z and zin from
// ngspice with a 1 A test source in place of the sources.
TEST(AcCommand, CurrentsRatiosAndImpedancesAgreeWithNgspice) {
  if (!program_available("ngspice")) GTEST_SKIP() << "ngspice is not installed";
  TempFolder dir;
  const std::string body = NETLISTS[0].body;
  write_file(dir.path("n.cir"), body + ".end\n");
  const std::string sweep = "lin 5 100 100k";
  const Table ours =
      run_ac({"ac",      dir.path("n.cir"), "--sweep", sweep,        "--probe", "i(V1)",
              "--probe", "i(R1)",           "--probe", "i(L1)",      "--probe", "i(I1)",
              "--probe", "v(a,b)",          "--probe", "v(b)/v(in)", "--probe", "z(b)",
              "--probe", "zin(V1)",         "--probe", "zin(I1)"});
  const auto nodes = ngspice(dir, body, sweep, {"v(in)", "v(a)", "v(b)", "i(v1)"});
  // Sources at zero, 1 A into b; V1 taken out, 1 A into in; I1 taken out, 1 A from b to 0
  // through it (into c from ground is the same as its own direction).
  const auto zero = [](std::string t) {
    t.replace(t.find("ac 1 30"), 7, "ac 0");
    t.replace(t.find("ac 1m -45"), 9, "ac 0");
    return t;
  };
  const auto z_b = ngspice(dir, zero(body) + "IT 0 b ac 1\n", sweep, {"v(b)"});
  std::string no_v1 = zero(body);
  no_v1.replace(no_v1.find("V1 in 0 ac 0\n"), 13, "IT 0 in ac 1\n");
  const auto zin_v1 = ngspice(dir, no_v1, sweep, {"v(in)"});
  std::string no_i1 = zero(body);
  no_i1.replace(no_i1.find("I1 0 c ac 0\n"), 12, "IT 0 c ac 1\n");
  const auto zin_i1 = ngspice(dir, no_i1, sweep, {"v(c)"});
  ASSERT_EQ(nodes.size(), 5u);
  ASSERT_EQ(z_b.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    const double f = nodes[k][0];
    const Cx in(nodes[k][1], nodes[k][2]), a(nodes[k][3], nodes[k][4]), b(nodes[k][5], nodes[k][6]);
    const Cx i_v1(nodes[k][7], nodes[k][8]);
    const auto near = [](Cx got, Cx want) { return std::abs(got - want) <= 1e-9 * std::abs(want); };
    EXPECT_TRUE(near(probe_value(ours, k, "i(V1)"), i_v1))
        << f << " " << probe_value(ours, k, "i(V1)");
    EXPECT_TRUE(near(probe_value(ours, k, "i(R1)"), (in - a) / 1e3)) << f;
    EXPECT_TRUE(near(probe_value(ours, k, "i(L1)"), (a - b) / Cx(0.0, 2 * PI * f * 10e-3))) << f;
    // SPICE's direction: from its first node through it to its second.
    EXPECT_TRUE(near(probe_value(ours, k, "i(I1)"), std::polar(1e-3, -PI / 4))) << f;
    EXPECT_TRUE(near(probe_value(ours, k, "v(A,B)"), a - b)) << f;
    EXPECT_TRUE(near(probe_value(ours, k, "v(B)/v(IN)"), b / in)) << f;
    EXPECT_TRUE(near(probe_value(ours, k, "z(B)", true), Cx(z_b[k][1], z_b[k][2]))) << f;
    EXPECT_TRUE(near(probe_value(ours, k, "zin(V1)", true), Cx(zin_v1[k][1], zin_v1[k][2]))) << f;
    EXPECT_TRUE(near(probe_value(ours, k, "zin(I1)", true), Cx(zin_i1[k][1], zin_i1[k][2]))) << f;
  }
  // The controlled sources of the second netlist: i(E1) as ngspice gives it, i(G1) from n+
  // through G1 to n-, its gain times the voltage it senses.
  const std::string eg = NETLISTS[1].body;
  write_file(dir.path("eg.cir"), eg + ".end\n");
  const Table sources =
      run_ac({"ac", dir.path("eg.cir"), "--sweep", sweep, "--probe", "i(E1)", "--probe", "i(G1)"});
  const auto eg_values = ngspice(dir, eg, sweep, {"i(e1)", "v(4)"});
  ASSERT_EQ(eg_values.size(), 5u);
  for (std::size_t k = 0; k < 5; ++k) {
    const Cx i_e1(eg_values[k][1], eg_values[k][2]);
    const Cx v4(eg_values[k][3], eg_values[k][4]);
    EXPECT_LE(std::abs(probe_value(sources, k, "i(E1)") - i_e1), 1e-9 * std::abs(i_e1));
    EXPECT_LE(std::abs(probe_value(sources, k, "i(G1)") - 1e-3 * v4), 1e-9 * std::abs(1e-3 * v4));
  }
}

// A netlist that fits CIRQ only with two series folds (through m1 and m2, each element lying
// either way round in its pair) and two parallel ones (LP and CQ the other way round from their
// resistors): each element's own current, from ngspice's node voltages and its own admittance.
TEST(AcCommand, CurrentsOfFoldedElementsAreTheirOwn) {
  if (!program_available("ngspice")) GTEST_SKIP() << "ngspice is not installed";
  TempFolder dir;
  std::ostringstream body;
  body << "fold\nV1 in 0 ac 1\nRA m1 in 100\nCA m1 a 1u\nRB a m2 220\nLB b m2 10m\n"
          "RP b 0 1k\nLP 0 b 5m\nRQ b c 470\nCQ c b 100n\nRC c 0 1k\n";
  // 52 numbered nodes of resistors only: 58 nodes and 202 branches, beyond CIRQ's 56 and 200.
  for (int k = 1; k <= 52; ++k) {
    body << "RF" << k << " " << (k == 1 ? std::string("c") : std::to_string(k - 1)) << " " << k
         << " 10\nRG" << k << " " << k << " 0 1k\nRH" << k << " " << k << " 0 2k\n";
    if (k <= 38) body << "RI" << k << " " << k << " 0 3k\n";
  }
  write_file(dir.path("fold.cir"), body.str() + ".end\n");
  const ToolRun import = run_tool({"import", dir.path("fold.cir"), "-o", "-"});
  for (const char* fold :
       {"RA and CA through node m1 folded into SC RA",
        "RB and LB through node m2 folded into SL RB", "RP and LP in parallel folded into PL RP",
        "RQ and CQ in parallel folded into PC RQ"}) {
    EXPECT_NE(import.err.find(fold), std::string::npos) << import.err;
  }
  const std::vector<std::string> elements = {"RA", "CA", "RB", "LB", "RP", "LP", "RQ", "CQ"};
  // Each element's current from a row of ngspice's node voltages: from its first node to its
  // second, the voltage across times its admittance.
  const auto currents = [](const std::vector<double>& row) {
    const Cx jw(0.0, 2 * PI * row[0]);
    std::map<std::string, Cx> node = {{"0", 0.0}};
    const char* names[] = {"in", "m1", "a", "m2", "b", "c"};
    for (std::size_t n = 0; n < 6; ++n) node[names[n]] = Cx(row[1 + 2 * n], row[2 + 2 * n]);
    return std::map<std::string, Cx>{{"RA", (node["m1"] - node["in"]) / 100.0},
                                     {"CA", (node["m1"] - node["a"]) * jw * 1e-6},
                                     {"RB", (node["a"] - node["m2"]) / 220.0},
                                     {"LB", (node["b"] - node["m2"]) / (jw * 10e-3)},
                                     {"RP", node["b"] / 1e3},
                                     {"LP", -node["b"] / (jw * 5e-3)},
                                     {"RQ", (node["b"] - node["c"]) / 470.0},
                                     {"CQ", (node["c"] - node["b"]) * jw * 100e-9}};
  };
  const std::vector<std::string> nodes = {"v(in)", "v(m1)", "v(a)", "v(m2)", "v(b)", "v(c)"};
  // At three frequencies; at 1 kHz and 1e-4 to either side, for the group delay's difference.
  for (const std::string sweep : {"lin 3 100 10k", "lin 3 999.9 1000.1"}) {
    std::vector<std::string> args = {"ac", dir.path("fold.cir"), "--sweep", sweep};
    for (const std::string& e : elements) args.insert(args.end(), {"--probe", "i(" + e + ")"});
    const Table ours = run_ac(args);
    const auto v = ngspice(dir, body.str(), sweep, nodes);
    ASSERT_EQ(v.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
      const std::map<std::string, Cx> want = currents(v[k]);
      for (const std::string& e : elements) {
        const Cx got = probe_value(ours, k, "i(" + e + ")");
        EXPECT_LE(std::abs(got - want.at(e)), 1e-9 * std::abs(want.at(e)))
            << e << " at " << v[k][0] << " Hz: " << got << " " << want.at(e);
      }
    }
    if (sweep.find("999.9") == std::string::npos) continue;
    const auto below = currents(v[0]), above = currents(v[2]);
    for (const std::string& e : elements) {
      const double turn = std::arg(above.at(e) / below.at(e));
      const double delay = -turn / (2 * PI * (v[2][0] - v[0][0]));
      EXPECT_NEAR(ours.at(1, "delay_s(i(" + e + "))"), delay, 1e-6 * std::fabs(delay)) << e;
    }
  }
}

// A row of CIRQ's prf table: the frequency, the level, dB and phase as shown, and half a unit
// of each one's last digit.
struct ShownRow {
  double volts, db, phase;
  double volts_half, db_half, phase_half;
};

// The shown number in its unit (an SI letter before it) and half a unit of its last digit.
void shown_number(const std::string& digits, const std::string& prefix, double& value,
                  double& half) {
  const std::map<std::string, double> scale = {{"", 1.0},   {"m", 1e-3},  {"u", 1e-6},
                                               {"n", 1e-9}, {"p", 1e-12}, {"k", 1e3}};
  const std::size_t point = digits.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
  value = std::stod(digits) * scale.at(prefix);
  half = 0.5 * std::pow(10.0, -decimals) * scale.at(prefix);
}

// prf of the example, as the build's cirq shows it after rea and fre.
std::vector<ShownRow> prf_rows(const std::string& name, const std::string& limits) {
  TempFolder dir;
  write_file(dir.path(name + ".CQI"),
             read_file(std::string(CIRQ_SOURCE_DIR) + "/examples/" + name + ".CQI"));
  const ProgramRun r = run_program(std::filesystem::path(CIRQ_RUN_DIR) / "cirq", {}, dir.dir,
                                   "rea " + name + "\nfre " + limits + "\nprf\nexi\n");
  EXPECT_EQ(r.status, 0) << r.err;
  static const std::regex row(R"(^ +[0-9.]+ +k?Hz +([0-9.]+) +([munpk]?)V +(-?[0-9.]+) db +)"
                              R"((-?[0-9.]+) deg)");
  std::vector<ShownRow> rows;
  std::istringstream lines(std::regex_replace(r.out, std::regex("\x1b\\[[0-9;]*[A-Za-z]"), ""));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, row)) continue;
    ShownRow shown;
    shown_number(m[1], m[2], shown.volts, shown.volts_half);
    shown_number(m[3], "", shown.db, shown.db_half);
    shown_number(m[4], "", shown.phase, shown.phase_half);
    rows.push_back(shown);
  }
  return rows;
}

// The example solved by the engine from the record's 32-bit values and CIRQ's 32-bit 2 pi, as
// the interactive solve takes them, at the node of solution.
SweepValues solved_as_rounded(const std::string& file, const std::vector<double>& f) {
  AcCircuit c;
  EXPECT_EQ(load_ac_circuit(file, {}, c), "");
  const CircuitRecord& r = c.records->circuit;
  for (int j = 1; j <= r.branch_count; ++j) {
    c.values.value1[j] = r.branch(j).value1;
    c.values.value2[j] = r.branch(j).value2;
    if (r.branch(j).value1 != 0.0f || r.branch(j).value2 != 0.0f) {
      prepare_working_values(r, j, c.records->config, c.records->working);
    }
  }
  std::vector<Probe> probes(1);
  EXPECT_EQ(parse_probe(c.default_probe, c, probes[0]), "");
  AcEngine engine(c, probes);
  SweepValues values;
  engine.solve(f, values);
  return values;
}

// The example circuits at CIRQ's node of solution: the level and phase (modulo a turn) that sav
// stores, to 1e-6 relative, and that prf shows, to its last digit (half a unit, widened by
// 1e-6 relative where a value lies on the edge of a digit). CIRQ rounds the values and 2 pi to
// 32 bits, cirqtool takes the values as the file's text gives them and 2 pi in 64 bits: where
// the response is that sensitive (XFMR's coupling of 0.999, the twin-T's null, the tank's
// resonance) the two differ by up to 3e-5 in level (8 % at the null's bottom) and 1e-3 degrees.
// Solved from the 32-bit values with the 32-bit 2 pi, every example agrees with both: the
// rounding is the whole difference.
TEST(AcCommand, CircuitFileGivesWhatCirqShowsAndSaves) {
  const std::string limits = "10,100k,-41";
  const std::set<std::string> sensitive = {"XFMR", "TWIN_T", "LCTANK"};
  for (const char* name : {"LOWPASS", "SALLENKY", "TWIN_T", "XOVER", "LCTANK", "CE_STAGE", "INVAMP",
                           "QWSTUB", "XFMR"}) {
    const std::string file = std::string(CIRQ_SOURCE_DIR) + "/examples/" + name + ".CQI";
    auto s = fresh_session();
    ASSERT_TRUE(solve_as_cirq(read_file(file), limits, *s)) << name;
    const SolutionImage saved = saved_solution(*s);
    const std::vector<ShownRow> shown = prf_rows(name, limits);
    ASSERT_EQ(static_cast<int>(shown.size()), saved.sweepCount) << name;
    std::vector<double> f;
    std::string list = "list ";
    for (int k = 1; k <= saved.sweepCount; ++k) {
      f.push_back(saved.frequency[k]);
      list += (k > 1 ? "," : "") + shortest_text(saved.frequency[k]);
    }
    const SweepValues rounded = solved_as_rounded(file, f);
    const Table t = run_ac({"ac", file, "--sweep", list});
    ASSERT_EQ(t.rows.size(), f.size()) << name;
    const std::string probe = t.names[1].substr(4, t.names[1].size() - 5);  // mag(P)
    for (std::size_t row = 0; row < f.size(); ++row) {
      const double rounded_phase = std::arg(rounded[row].value) * 180.0 / PI;
      struct Result {
        const char* how;
        double mag, db, phase;
      };
      std::vector<Result> results = {{"rounded", std::abs(rounded[row].value),
                                      20.0 * std::log10(std::abs(rounded[row].value)),
                                      rounded_phase}};
      if (sensitive.count(name) == 0) {
        results.push_back({"cirqtool ac", t.at(row, "mag(" + probe + ")"),
                           t.at(row, "db(" + probe + ")"), t.at(row, "phase_deg(" + probe + ")")});
      }
      const double saved_mag = std::fabs(saved.magnitude[row + 1]);
      const double saved_phase = saved.phase[row + 1] * 180.0 / PI;
      const ShownRow& prf = shown[row];
      for (const Result& r : results) {
        const auto turns = [&](double a, double b) {
          return std::fabs(std::remainder(a - b, 360.0));
        };
        const std::string at = std::string(name) + " " + r.how + " at " + std::to_string(f[row]);
        EXPECT_NEAR(r.mag, saved_mag, 1e-6 * saved_mag) << at;
        EXPECT_LE(turns(r.phase, saved_phase), 1e-6 * std::max(1.0, std::fabs(saved_phase))) << at;
        EXPECT_NEAR(r.mag, prf.volts, prf.volts_half + 1e-6 * prf.volts) << at;
        EXPECT_NEAR(r.db, prf.db, prf.db_half + 1e-6 * std::fabs(prf.db)) << at;
        EXPECT_LE(turns(r.phase, prf.phase), prf.phase_half + 1e-6 * std::fabs(prf.phase)) << at;
      }
    }
  }
}

// CIRQ's own types (the Q forms, the pairs, every macromodel) in the example circuits, through
// the netlist cirqtool spice writes for ngspice: every node within 1e-6 of the largest. XFMR's
// coupling of 0.999 makes its response a thousand times as sensitive to the last digits of its
// members' values (written with 8 digits in the file, 9 in the netlist): a transformer of
// coupling 0.9 into a transistor into an op-amp stage stands in for it.
TEST(AcCommand, CirqTypesAgreeWithNgspiceThroughTheExportedNetlist) {
  if (!program_available("ngspice")) GTEST_SKIP() << "ngspice is not installed";
  TempFolder own;
  {
    auto built = fresh_session();
    TestCircuit t(*built);
    t.add(AcVoltageSource, 1, 0, 1.0f, 0.0f);
    t.add(Resistor, 1, 2, 50.0f);
    t.transformer(2, 0, 3, 0, 10e-3f, 2.0f, 0.9f);
    t.add(Resistor, 3, 0, 1000.0f);
    t.transistor(3, 0, 4, 100.0f, 1e6f, 1e-3f, 1e-5f);
    t.add(Resistor, 4, 0, 2000.0f);
    t.op_amp(4, 5, 6, 0, 100.0f, 10.0f, 1e6f, 75.0f);
    t.add(Resistor, 6, 5, 10000.0f);
    t.add(Resistor, 5, 0, 1000.0f);
    name_members_after_groups(built->circuit);
    write_file(own.path("MACROS.CQI"), format_circuit_file(built->circuit));
  }
  for (const char* name : {"LOWPASS", "SALLENKY", "TWIN_T", "XOVER", "LCTANK", "CE_STAGE", "INVAMP",
                           "QWSTUB", "MACROS"}) {
    TempFolder dir;
    const std::string file = std::string(name) == "MACROS"
                                 ? own.path("MACROS.CQI")
                                 : std::string(CIRQ_SOURCE_DIR) + "/examples/" + name + ".CQI";
    const ToolRun exported = run_tool({"spice", file, "-o", "-"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    std::string netlist;
    std::istringstream lines(exported.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(".ac", 0) != 0 && line.rfind(".print", 0) != 0 && line.rfind(".end", 0) != 0) {
        netlist += line + "\n";
      }
    }
    auto s = fresh_session();
    ASSERT_TRUE(solve_as_cirq(read_file(file), "10,100k,-3", *s)) << name;
    std::vector<std::string> args = {"ac", file, "--sweep", "lin 5 100 100k"};
    std::vector<std::string> vectors;
    for (int k = 1; k <= s->circuit.max_node; ++k) {
      args.insert(args.end(), {"--probe", "v(" + std::to_string(k) + ")"});
      vectors.push_back("v(" + std::to_string(k) + ")");
    }
    const Table ours = run_ac(args);
    const auto theirs = ngspice(dir, netlist, "lin 5 100 100k", vectors);
    ASSERT_EQ(theirs.size(), 5u) << name;
    for (std::size_t k = 0; k < 5; ++k) {
      double largest = 0.0;
      for (std::size_t v = 0; v < vectors.size(); ++v) {
        largest = std::max(largest, std::abs(Cx(theirs[k][1 + 2 * v], theirs[k][2 + 2 * v])));
      }
      for (std::size_t v = 0; v < vectors.size(); ++v) {
        const Cx want(theirs[k][1 + 2 * v], theirs[k][2 + 2 * v]);
        EXPECT_LE(std::abs(probe_value(ours, k, vectors[v]) - want), 1e-6 * largest)
            << name << " " << vectors[v] << " at " << theirs[k][0] << " Hz";
      }
    }
  }
}

TEST(AcCommand, RefusesWhatDoesNotExist) {
  TempFolder dir;
  write_file(dir.path("n.cir"), std::string(NETLISTS[0].body) + ".end\n");
  for (const std::vector<std::string>& extra :
       std::vector<std::vector<std::string>>{{"--probe", "v(nowhere)"},
                                             {"--probe", "i(R9)"},
                                             {"--probe", "zin(R1)"},
                                             {"--probe", "w(in)"},
                                             {"--measure", "f4db"},
                                             {"--sweep", "dec 0 1 10"}}) {
    std::vector<std::string> args = {"ac", dir.path("n.cir"), "--sweep", "lin 3 10 1k"};
    if (extra[0] == "--sweep") args.resize(2);
    args.insert(args.end(), extra.begin(), extra.end());
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 2) << extra[1];
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

// all gives no measure of an impedance probe: it is refused rather than the sweep given where
// measures were asked for.
TEST(AcCommand, AllOfAnImpedanceProbeIsRefused) {
  TempFolder dir;
  write_file(dir.path("n.cir"), "rc\nV1 in 0 ac 1\nR1 in out 1k\nC1 out 0 1u\n.end\n");
  const ToolRun r = run_tool(
      {"ac", dir.path("n.cir"), "--sweep", "list 1k", "--probe", "zin(V1)", "--measure", "all"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("name one, as peak:zin(V1)"), std::string::npos) << r.err;
}

// A netlist folded to fit says so, fold by fold, as cirqtool import does; a probed node is
// never folded away.
TEST(AcCommand, FoldsMadeToFitAreWarnings) {
  TempFolder dir;
  std::string netlist = "ladder of series R-C pairs\nV1 a1 0 ac 1\n";
  for (int i = 1; i <= 40; ++i) {
    const std::string k = std::to_string(i), next = std::to_string(i + 1);
    netlist += "R" + k + " a" + k + " m" + k + " 1k\nC" + k + " m" + k + " a" + next + " 1u\nRS" +
               k + " a" + next + " 0 10k\n";
  }
  write_file(dir.path("fold.cir"), netlist + ".end\n");
  const ToolRun r =
      run_tool({"ac", dir.path("fold.cir"), "--sweep", "list 1k", "--probe", "v(m7)"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("fold.cir: warning: R1 and C1 through node m1 folded into SC R1\n"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("through node m7 "), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("--keep"), std::string::npos) << r.err;
}

// A refusal in an included file names that file and its line, as cirqtool import does.
TEST(AcCommand, RefusalInAnIncludedFileNamesIt) {
  TempFolder dir;
  write_file(dir.path("top.cir"), "top\nV1 1 0 ac 1\n.include sub.inc\nR2 2 0 1k\n.end\n");
  write_file(dir.path("sub.inc"), "* sub\nR1 1 2 1k\nB1 2 0 v=1\n");
  const ToolRun ac = run_tool({"ac", dir.path("top.cir"), "--sweep", "list 1k"});
  const ToolRun import = run_tool({"import", dir.path("top.cir"), "-o", "-"});
  EXPECT_EQ(ac.status, import.status);
  const std::string refusal = dir.path("sub.inc") + ":3: behavioural sources (B) are not supported";
  EXPECT_EQ(ac.err, "cirqtool: " + refusal + "\n");
  EXPECT_EQ(import.err, refusal + "; nothing written\n");
}

// The worked examples of README.md, cirqtool.1 and cirqtool ac --help: each shows these netlists'
// cards, and each value and row it shows is what the program prints for the command shown.
TEST(AcCommand, WorkedExamplesShowWhatItPrints) {
  TempFolder dir;
  const std::map<std::string, std::string> netlists = {
      {"bp.cir",
       "band-pass and low-pass from one source\nV1 in 0 ac 1\nL1 in a 10m\nC1 a out 1u\n"
       "R1 out 0 50\nR2 in lp 1k\nC2 lp 0 159.15494309189535n\n.end\n"},
      {"loop.cir",
       "three-pole loop, 5 / (1 + jf/1k)^3\nV1 in 0 ac 5\nR1 in 1 1k\nC1 1 0 159.15494309189535n\n"
       "E1 2 0 1 0 1\nR2 2 3 1k\nC2 3 0 159.15494309189535n\nE2 4 0 3 0 1\nR3 4 5 1k\n"
       "C3 5 0 159.15494309189535n\n.end\n"}};
  const ToolRun help = run_tool({"ac", "--help"});
  std::string manual = read_file(std::string(CIRQ_SOURCE_DIR) + "/tool/cirqtool.1");
  for (std::size_t at = 0; (at = manual.find("\\-", at)) != std::string::npos;) manual.erase(at, 1);
  const std::map<std::string, std::string> documents = {
      {"README.md", read_file(std::string(CIRQ_SOURCE_DIR) + "/README.md")},
      {"cirqtool.1", manual},
      {"--help", help.out}};
  for (const auto& [name, text] : netlists) {
    write_file(dir.path(name), text);
    std::istringstream cards(text);
    std::string card;
    std::getline(cards, card);  // the title
    while (std::getline(cards, card) && card != ".end") {
      for (const auto& [document, shown] : documents) {
        EXPECT_NE(shown.find(card), std::string::npos) << document << ": " << card;
      }
    }
  }
  const std::string invamp = std::string(CIRQ_SOURCE_DIR) + "/examples/INVAMP.CQI";
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> shown;  // values or whole rows, each as printed
  } examples[] = {
      {{dir.path("bp.cir"), "--sweep", "list 1k", "--probe", "v(out)", "--probe", "v(in,out)",
        "--probe", "v(lp)/v(in)", "--probe", "i(L1)", "--probe", "z(out)", "--probe", "zin(V1)"},
       {",0.4607142986619479,", ",0.8875484972712362,", ",0.7071067811865477,",
        ",0.009214285973238957,", ",44.37742486356181,", ",101.10487259254377,"}},
      {{invamp, "--sweep", "list 1k", "--probe", "i(U1.RO)"}, {",9.998295153454603,"}},
      {{dir.path("bp.cir"),
        "--sweep",
        "dec 10 100 100k",
        "--probe",
        "v(out)",
        "--measure",
        "gain@1k",
        "--measure",
        "delay@1k",
        "--measure",
        "peak",
        "--measure",
        "min",
        "--measure",
        "f3db",
        "--measure",
        "bw",
        "--measure",
        "q",
        "--measure",
        "f3db:v(lp)"},
       {"measure,probe,value,unit\r\n", "gain@1k,v(OUT),-6.731366176755919,dB\r\n",
        "phase@1k,v(OUT),62.5667905006037,deg\r\n", "delay@1k,v(OUT),0.00014998252226883777,s\r\n",
        "peak,v(OUT),0,dB\r\n", "fpeak,v(OUT),1591.549431036352,Hz\r\n",
        "min,v(OUT),-41.982271991050254,dB\r\n", "fmin,v(OUT),1e+05,Hz\r\n",
        "f3db_low,v(OUT),1242.644242217933,Hz\r\n", "f3db_high,v(OUT),2038.418965845327,Hz\r\n",
        "bw,v(OUT),795.774723627394,Hz\r\n", "q,v(OUT),1.9999999796193124,\r\n",
        "f3db_high,v(LP),1000.0000099849017,Hz\r\n"}},
      {{dir.path("loop.cir"), "--sweep", "dec 4 10 100k", "--probe", "v(5)", "--measure", "ugf",
        "--measure", "pm", "--measure", "gm"},
       {"ugf,v(5),1387.0896647483214,Hz\r\n", "pm,v(5),17.367338302339334,deg\r\n",
        "gm,v(5),4.082399654692671,dB\r\n"}},
  };
  for (const auto& e : examples) {
    std::vector<std::string> args = e.args;
    args.insert(args.begin(), "ac");
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const std::string& printed : e.shown) {
      EXPECT_NE(r.out.find(printed), std::string::npos) << printed << " in\n" << r.out;
      // A value is shown as a word, a row on a line of its own.
      const bool row = printed.back() == '\n';
      const std::string shown = printed.substr(row ? 0 : 1, printed.size() - 2);
      for (const auto& [document, text] : documents) {
        bool found = false;
        for (std::size_t at = 0; !found && (at = text.find(shown, at)) != std::string::npos; ++at) {
          const char before = at == 0 ? '\n' : text[at - 1];
          const char after = at + shown.size() < text.size() ? text[at + shown.size()] : '\n';
          found = (before == ' ' || before == '\n') &&
                  (row ? after == '\n' : after < '0' || after > '9');
        }
        EXPECT_TRUE(found) << document << ": " << shown;
      }
    }
  }
}

// A node left floating (a DC source alone touches it) has no value: empty fields, a note; the
// others are solved.
TEST(AcCommand, FloatingNodeGivesEmptyFields) {
  TempFolder dir;
  write_file(dir.path("f.cir"), "float\nV1 1 0 ac 1\nR1 1 3 1k\nR3 3 0 1k\nI2 2 0 dc 1\n.end\n");
  const ToolRun r = run_tool(
      {"ac", dir.path("f.cir"), "--sweep", "list 1k", "--probe", "v(3)", "--probe", "v(2)"});
  EXPECT_EQ(r.status, 0);
  const Table t = csv_table(r.out);
  EXPECT_NEAR(t.at(0, "re(v(3))"), 0.5, 1e-15);
  for (const char* column :
       {"mag(v(2))", "db(v(2))", "phase_deg(v(2))", "re(v(2))", "im(v(2))", "delay_s(v(2))"}) {
    EXPECT_TRUE(std::isnan(t.at(0, column))) << column;
  }
  EXPECT_NE(r.err.find("note: 1 values the solve cannot determine"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("left empty"), std::string::npos) << r.err;
  // Every output says so, each in its own terms.
  for (const auto& [out, shown] : std::vector<std::pair<std::string, std::string>>{
           {"o.json", "are null"}, {"o.svg", "left out of the plot"}, {"o.html", "left out"}}) {
    const ToolRun o = run_tool({"ac", dir.path("f.cir"), "--sweep", "list 1k,2k", "--probe", "v(3)",
                                "--probe", "v(2)", "-o", dir.path(out)});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.err.find("note: 2 values the solve cannot determine"), std::string::npos) << out;
    EXPECT_NE(o.err.find(shown), std::string::npos) << o.err;
  }
}

// The JSON's numbers read back (python's reader) as the same 64-bit values the CSV gives, the
// measures beside them; the SVG has a curve per probe, impedances in their own panels.
TEST(AcCommand, JsonAndSvgHoldEveryProbe) {
  TempFolder dir;
  write_file(dir.path("n.cir"), std::string(NETLISTS[0].body) + ".end\n");
  const std::vector<std::string> args = {
      "ac", dir.path("n.cir"), "--sweep", "dec 3 10 10k", "--probe", "v(b)", "--probe", "z(b)"};
  const Table csv = run_ac(args);
  std::vector<std::string> json_args = args;
  json_args.insert(json_args.end(), {"--measure", "gain@1k", "-o", dir.path("out.json")});
  const ToolRun json = run_tool(json_args);
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(json.out.substr(0, 24), "measure,probe,value,unit");
  if (program_available("/usr/bin/python3")) {
    int status = 0;
    const std::string got = run_command(
        "/usr/bin/python3 -c \"import json; d = json.load(open('" + dir.path("out.json") +
            "')); print(repr(d['probes']['v(B)']['delay_s'][5]), repr(d['probes']['z(B)']['im'][5]), "
            "d['measures'][1]['measure'], len(d['frequencies_Hz']))\"",
        status);
    std::ostringstream want;
    want.precision(17);
    want << csv.at(5, "delay_s(v(B))") << " " << csv.at(5, "im_ohm(z(B))") << " phase@1k "
         << csv.rows.size() << "\n";
    EXPECT_EQ(got, want.str());
  }
  std::vector<std::string> svg_args = args;
  svg_args.insert(svg_args.end(), {"-o", dir.path("out.svg")});
  ASSERT_EQ(run_tool(svg_args).status, 0);
  const std::string svg = read_file(dir.path("out.svg"));
  for (const char* id : {"id=\"magnitude\"", "id=\"phase\"", "id=\"impedance\"",
                         "id=\"impedance-phase\"", "v(B)", "z(B)"}) {
    EXPECT_NE(svg.find(id), std::string::npos) << id;
  }
}

// The measures' rows on standard output: measure -> value.
std::map<std::string, double> measures(const TempFolder& dir, const std::string& netlist,
                                       std::vector<std::string> args) {
  write_file(dir.path("m.cir"), netlist);
  args.insert(args.begin(), {"ac", dir.path("m.cir")});
  const ToolRun r = run_tool(args);
  EXPECT_EQ(r.status, 0) << r.err;
  std::map<std::string, double> m;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "measure,probe,value,unit\r");
  while (std::getline(lines, line)) {
    const std::size_t comma = line.find(',');
    const std::size_t value = line.find(',', line.find(')', comma) + 1);
    const std::string text = line.substr(value + 1, line.find(',', value + 1) - value - 1);
    m[line.substr(0, comma)] = text.empty() ? NAN : std::stod(text);
  }
  return m;
}

// A doubly terminated Butterworth LC ladder of order n for corner fc, from 1 kOhm to 1 kOhm:
// g_k = 2 sin((2k - 1) pi / 2n), shunt capacitors first.
std::string butterworth(int n, double fc) {
  std::ostringstream t;
  t.precision(17);
  t << "butterworth\nV1 in 0 ac 1\nRS in 1 1k\n";
  for (int k = 1; k <= n; ++k) {
    const double g = 2.0 * std::sin((2 * k - 1) * PI / (2 * n));
    if (k % 2 == 1) {
      t << "C" << k << " " << (k + 1) / 2 << " 0 " << g / (2 * PI * fc * 1e3) << "\n";
    } else {
      t << "L" << k << " " << k / 2 << " " << k / 2 + 1 << " " << g * 1e3 / (2 * PI * fc) << "\n";
    }
  }
  t << "RL " << (n + 1) / 2 << " 0 1k\n.end\n";
  return t.str();
}

TEST(AcMeasures, ButterworthCornersAtTheirDesignFrequency) {
  TempFolder dir;
  for (const int n : {3, 5}) {
    // The level 3.0103 dB below that at 0 Hz: (f / fc)^2n = 10^0.30103 - 1, whatever sweep.
    const double fc = 1000.0;
    const double want = fc * std::pow(std::pow(10.0, 0.30103) - 1.0, 1.0 / (2 * n));
    const auto m = measures(dir, butterworth(n, fc),
                            {"--sweep", "dec 7 37 90k", "--probe",
                             "v(" + std::to_string((n + 1) / 2) + ")", "--measure", "f3db"});
    EXPECT_NEAR(m.at("f3db_high"), want, 1e-7 * want) << n;
    EXPECT_EQ(m.count("f3db_low"), 0u) << n;
  }
}

TEST(AcMeasures, SeriesResonanceCentreBandwidthAndQ) {
  // R / (R + j w L + 1 / (j w C)): the peak at 1 / (2 pi sqrt(LC)); the level 3.0103 dB down
  // where x = (w L - 1 / (w C)) / R is +-sqrt(10^0.30103 - 1), so the corners lie x R / L
  // apart in w.
  TempFolder dir;
  const double r = 50.0, l = 10e-3, c = 1e-6;
  const auto m = measures(dir, "rlc\nV1 1 0 ac 1\nL1 1 2 10m\nC1 2 3 1u\nR1 3 0 50\n.end\n",
                          {"--sweep", "dec 5 100 100k", "--probe", "v(3)", "--measure", "peak",
                           "--measure", "bw", "--measure", "q", "--measure", "f3db"});
  const double centre = 1.0 / (2 * PI * std::sqrt(l * c));
  const double bw = std::sqrt(std::pow(10.0, 0.30103) - 1.0) * r / l / (2 * PI);
  EXPECT_NEAR(m.at("fpeak"), centre, 1e-7 * centre);
  EXPECT_NEAR(m.at("peak"), 0.0, 1e-9);
  EXPECT_NEAR(m.at("bw"), bw, 1e-7 * bw);
  EXPECT_NEAR(m.at("q"), centre / bw, 1e-7 * centre / bw);
  EXPECT_NEAR(m.at("f3db_high") - m.at("f3db_low"), bw, 1e-7 * bw);
}

TEST(AcMeasures, IntegratorUnityGainAndThreePoleMargins) {
  TempFolder dir;
  // An inverting integrator round an amplifier of gain 1e12: |H| = 1 at 1 / (2 pi R C).
  const auto ugf =
      measures(dir, "int\nV1 in 0 ac 1\nR1 in m 10k\nC1 m out 10n\nE1 out 0 0 m 1e12\n.end\n",
               {"--sweep", "dec 3 1 1meg", "--probe", "v(out)", "--measure", "ugf"});
  const double f_unity = 1.0 / (2 * PI * 10e3 * 10e-9);
  EXPECT_NEAR(ugf.at("ugf"), f_unity, 1e-7 * f_unity);
  // K / (1 + j f / f1)^3 from three buffered RC sections, K = 5: |H| = 1 where
  // (1 + x^2)^1.5 = K; the phase -180 degrees at x = sqrt 3, where |H| = K / 8.
  const auto loop =
      measures(dir,
               "loop\nV1 in 0 ac 5\nR1 in 1 1k\nC1 1 0 159.15494309189535n\nE1 2 0 1 0 1\n"
               "R2 2 3 1k\nC2 3 0 159.15494309189535n\nE2 4 0 3 0 1\nR3 4 5 1k\n"
               "C3 5 0 159.15494309189535n\n.end\n",
               {"--sweep", "dec 4 10 100k", "--probe", "v(5)", "--measure", "ugf", "--measure",
                "pm", "--measure", "gm"});
  const double f1 = 1.0 / (2 * PI * 1e3 * 159.15494309189535e-9);
  const double x = std::sqrt(std::pow(5.0, 2.0 / 3.0) - 1.0);
  EXPECT_NEAR(loop.at("ugf"), f1 * x, 1e-7 * f1 * x);
  const double pm = 180.0 - 3.0 * std::atan(x) * 180.0 / PI;
  EXPECT_NEAR(loop.at("pm"), pm, 1e-7 * pm);
  const double gm = -20.0 * std::log10(5.0 / 8.0);
  EXPECT_NEAR(loop.at("gm"), gm, 1e-7 * std::fabs(gm));
  // The same loop with its sign turned round, -K / (1 + j f / f1)^3: its phase starts at +180
  // degrees and is 180 - 3 atan x at the unity-gain point, so the margin is -3 atan x (a loop
  // that oscillates), not 360 - 3 atan x.
  const auto inverted =
      measures(dir,
               "loop\nV1 in 0 ac 5\nR1 in 1 1k\nC1 1 0 159.15494309189535n\nE1 2 0 1 0 -1\n"
               "R2 2 3 1k\nC2 3 0 159.15494309189535n\nE2 4 0 3 0 1\nR3 4 5 1k\n"
               "C3 5 0 159.15494309189535n\n.end\n",
               {"--sweep", "dec 4 10 100k", "--probe", "v(5)", "--measure", "pm"});
  const double turned = -3.0 * std::atan(x) * 180.0 / PI;
  EXPECT_NEAR(inverted.at("pm"), turned, 1e-7 * std::fabs(turned));
}

// A first-order all-pass, the low-pass node less the high-pass node of the same RC:
// (1 - j w RC) / (1 + j w RC), delay 2RC / (1 + (w RC)^2), at any spacing and at one point.
TEST(AcMeasures, AllPassGroupDelayIsExact) {
  TempFolder dir;
  const double rc = 1e3 * 100e-9;
  write_file(dir.path("ap.cir"),
             "allpass\nV1 in 0 ac 1\nR1 in lp 1k\nC1 lp 0 100n\nC2 in hp 100n\nR2 hp 0 1k\n.end\n");
  for (const char* sweep : {"list 100,1591.5,20k", "list 777"}) {
    const Table t = run_ac({"ac", dir.path("ap.cir"), "--sweep", sweep, "--probe", "v(lp,hp)"});
    ASSERT_FALSE(t.rows.empty());
    for (std::size_t k = 0; k < t.rows.size(); ++k) {
      const double w = 2 * PI * t.at(k, "frequency_Hz");
      const double want = 2 * rc / (1 + w * rc * w * rc);
      EXPECT_NEAR(t.at(k, "delay_s(v(LP,HP))"), want, 1e-9 * want) << sweep;
      EXPECT_NEAR(t.at(k, "mag(v(LP,HP))"), 1.0, 1e-12);
    }
  }
  const auto m =
      measures(dir, read_file(dir.path("ap.cir")),
               {"--sweep", "list 100,20k", "--probe", "v(lp,hp)", "--measure", "delay@1k"});
  const double w = 2 * PI * 1e3;
  EXPECT_NEAR(m.at("delay@1k"), 2 * rc / (1 + w * rc * w * rc), 1e-9 * 2 * rc);
}

}  // namespace
