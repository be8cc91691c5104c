// cirqtool ac against ngspice (its .ac with wrdata and 15 digits) node by node, current by
// current and impedance by impedance, and its measures against closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <numbers>
#include <sstream>

#include "files/circuit_file.h"
#include "tests/session_fixture.h"
#include "tests/support/csv_table.h"
#include "tests/support/test_circuit.h"
#include "tests/support/tool_test_support.h"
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

// The example circuits: CIRQ's node of solution as sav stores it (32-bit level and phase), to
// 1e-6 relative; the phase modulo a turn. cirqtool takes the values as the file's text gives
// them, CIRQ rounds them (and 2 pi) to 32 bits: where the response is that sensitive to its
// values (XFMR's coupling of 0.999, the twin-T's null, the tank's resonance) the two differ by
// more, up to 3e-5, and the 64-bit result is the text's.
TEST(AcCommand, CircuitFileGivesWhatCirqSaves) {
  for (const char* name : {"LOWPASS", "SALLENKY", "XOVER", "CE_STAGE", "INVAMP", "QWSTUB"}) {
    const std::string file = std::string(CIRQ_SOURCE_DIR) + "/examples/" + name + ".CQI";
    auto s = fresh_session();
    ASSERT_TRUE(solve_as_cirq(read_file(file), "10,100k,-41", *s)) << name;
    const SolutionImage saved = saved_solution(*s);
    std::string list = "list ";
    for (int k = 1; k <= saved.sweepCount; ++k) {
      list += (k > 1 ? "," : "") + shortest_text(saved.frequency[k]);
    }
    const Table t = run_ac({"ac", file, "--sweep", list});
    ASSERT_EQ(static_cast<int>(t.rows.size()), saved.sweepCount) << name;
    const std::string probe = t.names[1].substr(4, t.names[1].size() - 5);  // mag(P)
    for (int k = 1; k <= saved.sweepCount; ++k) {
      const std::size_t row = static_cast<std::size_t>(k - 1);
      const double mag = saved.magnitude[k];
      EXPECT_NEAR(t.at(row, "mag(" + probe + ")"), std::fabs(mag), 1e-6 * std::fabs(mag))
          << name << k;
      const double phase = saved.phase[k] * 180.0 / PI;
      const double turns = std::remainder(t.at(row, "phase_deg(" + probe + ")") - phase, 360.0);
      EXPECT_NEAR(turns, 0.0, 1e-6 * std::max(1.0, std::fabs(phase))) << name << k;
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
  EXPECT_NE(r.err.find("left empty"), std::string::npos) << r.err;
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
