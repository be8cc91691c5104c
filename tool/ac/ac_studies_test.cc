// cirqtool ac's studies through the command: each stepped run against a separate run with the
// value written in, a tolerance study of an RC low-pass against the integrals over R, the same
// output on any number of threads, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <sstream>
#include <tuple>

#include "tests/support/tool_test_support.h"
#include "tool/number_text.h"

namespace {

constexpr double PI = std::numbers::pi;

std::string low_pass(const std::string& r, const std::string& c) {
  return "rc low-pass\nV1 1 0 ac 1\nR1 1 2 " + r + "\nC1 2 0 " + c + "\n.ac dec 5 100 10k\n.end\n";
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AcStudies, EachSteppedRunIsTheRunWithThatValueWrittenIn) {
  TempFolder dir;
  write_file(dir.path("rc.cir"), low_pass("1k", "159.155n"));
  const ToolRun steps =
      run_tool({"ac", dir.path("rc.cir"), "--step", "R1=1k,2.2k,4.7k", "--step",
                "C1 oct 1 100n 200n", "--measure", "f3db", "-o", dir.path("steps.csv")});
  ASSERT_EQ(steps.status, 0) << steps.err;
  const std::vector<std::string> sweep = lines_of(read_file(dir.path("steps.csv")));
  const std::vector<std::string> table = lines_of(steps.out);
  std::size_t at_sweep = 1, at_table = 1;
  for (int run = 1; run <= 6; ++run) {
    {
      // The values as the run's columns give them, written into the netlist.
      std::istringstream columns(sweep[at_sweep]);
      std::string number, r, c;
      std::getline(columns, number, ',');
      std::getline(columns, r, ',');
      std::getline(columns, c, ',');
      ASSERT_EQ(number, std::to_string(run));
      write_file(dir.path("one.cir"), low_pass(r, c));
      const ToolRun one =
          run_tool({"ac", dir.path("one.cir"), "--measure", "f3db", "-o", dir.path("one.csv")});
      ASSERT_EQ(one.status, 0) << one.err;
      const std::string prefix = number + "," + r + "," + c + ",";
      const std::vector<std::string> single = lines_of(read_file(dir.path("one.csv")));
      EXPECT_EQ(sweep[0], "run,R1,C1," + single[0]);
      for (std::size_t k = 1; k < single.size(); ++k)
        EXPECT_EQ(sweep[at_sweep++], prefix + single[k]) << run;
      const std::vector<std::string> rows = lines_of(one.out);
      EXPECT_EQ(table[0], "run,R1,C1," + rows[0]);
      for (std::size_t k = 1; k < rows.size(); ++k)
        EXPECT_EQ(table[at_table++], prefix + rows[k]) << run;
    }
  }
  EXPECT_EQ(at_sweep, sweep.size());
  EXPECT_EQ(sweep[1].substr(0, 9), "1,1000,1.");  // 100n read as SPICE reads it: 100 * 1e-9
  EXPECT_EQ(at_table, table.size());
}

// R1 = rr and R2 = 2 rr from C1 to ground: the corner 3 / (4 pi rr C) moves with both.
std::string parameter_low_pass(const std::string& rr) {
  return "parameter low-pass\n.param rr=" + rr +
         "\n.param rtwo={2*rr}\nV1 1 0 ac 1\nR1 1 2 {rr}\nR2 2 0 {rtwo}\nC1 2 0 100n\n"
         ".ac dec 5 100 10k\n.end\n";
}

TEST(AcStudies, ASteppedParameterMovesEveryValueThatUsesIt) {
  TempFolder dir;
  write_file(dir.path("p.cir"), parameter_low_pass("1k"));
  const ToolRun steps = run_tool({"ac", dir.path("p.cir"), "--step", "rr=1k,2.2k,4.7k", "--measure",
                                  "f3db", "-o", dir.path("steps.csv")});
  ASSERT_EQ(steps.status, 0) << steps.err;
  const std::vector<std::string> sweep = lines_of(read_file(dir.path("steps.csv")));
  const std::vector<std::string> table = lines_of(steps.out);
  ASSERT_EQ(table.size(), 4u);
  std::size_t at = 1;
  for (const std::string rr : {"1000", "2200", "4700"}) {
    // The same run with the value written into the .param card, bit for bit.
    write_file(dir.path("one.cir"), parameter_low_pass(rr));
    const ToolRun one =
        run_tool({"ac", dir.path("one.cir"), "--measure", "f3db", "-o", dir.path("one.csv")});
    ASSERT_EQ(one.status, 0) << one.err;
    const std::string run = std::to_string(at) + "," + rr + ",";
    const std::vector<std::string> single = lines_of(read_file(dir.path("one.csv")));
    EXPECT_EQ(sweep[0], "run,RR," + single[0]);
    for (std::size_t k = 1; k < single.size(); ++k) {
      EXPECT_EQ(sweep[(at - 1) * (single.size() - 1) + k], run + single[k]) << rr;
    }
    EXPECT_EQ(table[at], run + lines_of(one.out)[1]);
    const std::string value = table[at].substr(table[at].find("v(2),") + 5);
    const double f = 3.0 / (4.0 * PI * std::stod(rr) * 100e-9);
    EXPECT_NEAR(std::stod(value), f, 1e-7 * f) << rr;
    ++at;
  }
  // A tolerance on the parameter, named in full: the worst case is rr at its two ends.
  const ToolRun tolerance =
      run_tool({"ac", dir.path("p.cir"), "--tolerance", "RR=10%", "--runs", "200", "--worst-case",
                "--measure", "f3db", "-o", dir.path("nominal.csv")});
  ASSERT_EQ(tolerance.status, 0) << tolerance.err;
  std::vector<std::string> f;
  std::istringstream row(lines_of(tolerance.out).at(1));
  for (std::string field; std::getline(row, field, ',');) f.push_back(field);
  ASSERT_EQ(f.size(), 14u);
  const double k = 3.0 / (4.0 * PI * 100e-9);
  EXPECT_NEAR(std::stod(f[11]), k / 1100.0, 1e-7 * k / 1100.0);
  EXPECT_NEAR(std::stod(f[12]), k / 900.0, 1e-7 * k / 900.0);
  EXPECT_GT(std::stod(f[4]), 0.0);  // the runs moved it
}

// The common-emitter stage of the examples with its transistor's RPI and RO (and so RO's
// conductance) written in: gain hfe (RO || R2) / (RS + RPI) at low frequencies.
std::string ce_stage(double rpi, double ro) {
  const auto field = [](double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%15.7E", x);
    return std::string(text);
  };
  return "     7    23    44    23    12  2026Common-emitter stage: Ic 1 mA, 4.7 kOhm load    \n"
         "    22V1         1  0  1.0000000E+00  0.0000000E+00    1\n"
         "     1RS         1  2  1.0000000E+03  0.0000000E+00    1\n"
         "  3001Q1         2  0" +
         field(rpi) +
         "  1.0000000E+02    1\n"
         "  3102Q1         2  0  1.9648758E-11  3.0000000E+06    1\n"
         "  3213Q1         3  0 -1.0000000E+02  1.0000000E-03    3\n"
         "  3301Q1         3  0" +
         field(ro) + field(1.0 / ro) +
         "    1\n"
         "     1R2         3  0  4.7000000E+03  0.0000000E+00    1\n";
}

// The runs of a --step sweep (the CSV's lines, the stepped names' count given) each against a
// separate run of the circuit that circuit_with(the run's value fields) writes, bit for bit.
void expect_runs_as_written_in(
    const std::vector<std::string>& sweep, std::size_t names,
    const std::function<std::string(const std::vector<std::string>&)>& circuit_with,
    const std::string& file, const std::vector<std::string>& options) {
  TempFolder dir;
  std::size_t at = 1;
  while (at < sweep.size()) {
    std::vector<std::string> fields;
    std::istringstream columns(sweep[at]);
    for (std::string field; fields.size() <= names && std::getline(columns, field, ',');) {
      fields.push_back(field);
    }
    write_file(dir.path(file), circuit_with({fields.begin() + 1, fields.end()}));
    std::vector<std::string> args = {"ac", dir.path(file)};
    args.insert(args.end(), options.begin(), options.end());
    const ToolRun one = run_tool(args);
    ASSERT_EQ(one.status, 0) << one.err;
    const std::vector<std::string> single = lines_of(one.out);
    std::string prefix;
    for (const std::string& f : fields) prefix += f + ",";
    ASSERT_GT(single.size(), 1u);
    for (std::size_t k = 1; k < single.size(); ++k) {
      ASSERT_LT(at, sweep.size());
      EXPECT_EQ(sweep[at++], prefix + single[k]) << fields[0];
    }
  }
}

TEST(AcStudies, MacromodelMembersAndFoldedPairsByTheirNames) {
  TempFolder dir;
  write_file(dir.path("CE.CQI"), ce_stage(2700.0, 1e5));
  const std::vector<std::string> options = {"--sweep", "dec 2 10 100meg", "--probe",
                                            "v(3)",    "--probe",         "i(Q1.GM)"};
  std::vector<std::string> args = {"ac",     dir.path("CE.CQI"), "--step", "Q1.RPI=2.7k,5.4k",
                                   "--step", "Q1.RO=100k,10k"};
  args.insert(args.end(), options.begin(), options.end());
  const ToolRun members = run_tool(args);
  ASSERT_EQ(members.status, 0) << members.err;
  const std::vector<std::string> sweep = lines_of(members.out);
  ASSERT_EQ(sweep[0].rfind("run,Q1.RPI,Q1.RO,frequency_Hz,", 0), 0u);
  expect_runs_as_written_in(
      sweep, 2,
      [](const std::vector<std::string>& v) { return ce_stage(std::stod(v[0]), std::stod(v[1])); },
      "ONE.CQI", options);
  const ToolRun whole =
      run_tool({"ac", dir.path("CE.CQI"), "--sweep", "list 10", "--step", "Q1=1,2"});
  EXPECT_EQ(whole.status, 2);
  EXPECT_NE(whole.err.find("Q1 is a macromodel: name a member as Q1.LABEL"), std::string::npos);
  // At 10 Hz (the first row of each run) the level is hfe (RO || R2) / (RS + RPI).
  const std::size_t points = (sweep.size() - 1) / 4;
  for (const auto& [run, rpi, ro] :
       {std::tuple{0u, 2700.0, 1e5}, {1u, 2700.0, 1e4}, {2u, 5400.0, 1e5}, {3u, 5400.0, 1e4}}) {
    std::vector<std::string> f;
    std::istringstream columns(sweep[1 + run * points]);
    for (std::string field; std::getline(columns, field, ',');) f.push_back(field);
    ASSERT_EQ(f[3], "10");
    const double gain = 100.0 * (ro * 4700.0 / (ro + 4700.0)) / (1000.0 + rpi);
    EXPECT_NEAR(std::stod(f[4]), gain, 1e-6 * gain) << rpi << " " << ro;
  }

  // 60 R-C sections: the first five fold to fit, the first inside a subcircuit. Their elements
  // keep their names, and each its own value in the pair (the group delays written too).
  const auto sections = [](const std::vector<std::string>& v) {
    std::string text = "folds\n.subckt sec a\nR1 a m " + v[0] + "\nC1 m 0 " + v[1] +
                       "\n.ends\nV1 in 0 ac 1\nX1 in sec\n";
    for (int k = 2; k <= 60; ++k) {
      const std::string n = std::to_string(k);
      text += "R" + n + " in m" + n + " " + n + "k\nC" + n + " m" + n + " 0 " + n + "n\n";
    }
    return text + ".ac dec 2 100 10k\n.end\n";
  };
  write_file(dir.path("fold.cir"), sections({"1k", "1n"}));
  const ToolRun folded = run_tool({"ac", dir.path("fold.cir"), "--probe", "i(V1)", "--probe",
                                   "i(X1.C1)", "--step", "X1.R1=1k,3k", "--step", "X1.C1=1n,4n"});
  ASSERT_EQ(folded.status, 0) << folded.err;
  const ToolRun plain = run_tool({"import", dir.path("fold.cir"), "-o", "-"});
  EXPECT_NE(plain.err.find("X1.R1 and X1.C1 through node X1.m folded"), std::string::npos)
      << plain.err;
  const std::vector<std::string> runs = lines_of(folded.out);
  ASSERT_EQ(runs.size(), 1u + 4u * 5u);
  expect_runs_as_written_in(runs, 2, sections, "one.cir",
                            {"--probe", "i(V1)", "--probe", "i(X1.C1)"});
}

TEST(AcStudies, LowPassCornerOverATenPercentResistor) {
  // f = 1 / (2 pi R C), R uniform on R0 (1 +- 0.1): mean k ln(1.1 / 0.9) / (0.2 R0), mean
  // square k^2 / (0.99 R0^2); the corners k / (1.1 R0) and k / (0.9 R0).
  TempFolder dir;
  write_file(dir.path("rc.cir"), low_pass("1k", "159.155n"));
  constexpr double N = 4000;
  const auto study = [&](const char* threads) {
    return run_tool({"ac", dir.path("rc.cir"), "--measure", "f3db", "--tolerance", "R*=10%",
                     "--runs", "4000", "--threads", threads, "--worst-case", "--limits",
                     "f3db_high=950..1050", "-o", dir.path("nominal.csv")});
  };
  const ToolRun one = study("1");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(study("3").out, one.out);
  const std::vector<std::string> lines = lines_of(one.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(
      lines[0],
      "measure,probe,nominal,mean,std,min,max,p0.135,p50,p99.865,yield,wc_low,wc_high,unit\r");
  std::vector<std::string> f;
  std::istringstream row(lines[1]);
  for (std::string field; std::getline(row, field, ',');) f.push_back(field);
  ASSERT_EQ(f.size(), 14u);
  EXPECT_EQ(f[0], "f3db_high");
  EXPECT_EQ(f[1], "v(2)");
  const double k = 1.0 / (2.0 * PI * 159.155e-9), r0 = 1000.0;
  const double mean = k * std::log(1.1 / 0.9) / (0.2 * r0);
  const double sigma = std::sqrt(k * k / (0.99 * r0 * r0) - mean * mean);
  EXPECT_NEAR(std::stod(f[2]), k / r0, 1e-7 * k / r0);
  EXPECT_NEAR(std::stod(f[3]), mean, 4.0 * sigma / std::sqrt(N));
  EXPECT_NEAR(std::stod(f[4]), sigma, 4.0 * sigma / std::sqrt(N));
  const double inside = (k / 950.0 - k / 1050.0) / (0.2 * r0);
  EXPECT_NEAR(std::stod(f[10]), inside, 4.0 * std::sqrt(inside * (1.0 - inside) / N));
  EXPECT_NEAR(std::stod(f[11]), k / (1.1 * r0), 1e-7 * k / r0);
  EXPECT_NEAR(std::stod(f[12]), k / (0.9 * r0), 1e-7 * k / r0);
  EXPECT_GE(std::stod(f[5]), std::stod(f[11]));
  EXPECT_LE(std::stod(f[6]), std::stod(f[12]));
  EXPECT_EQ(f[13], "Hz\r");
  // The nominal sweep went where -o sent it.
  EXPECT_EQ(read_file(dir.path("nominal.csv")).rfind("frequency_Hz,", 0), 0u);
}

TEST(AcStudies, WorstCaseOfADividerIsItsHandSolvedCorners) {
  // R1 over R2 || C1: the level falls as R1 or C1 grows and rises with R2 at every frequency,
  // so its extremes are two corners of the box; the signs come from the solve's derivatives.
  TempFolder dir;
  write_file(dir.path("div.cir"),
             "divider\nV1 1 0 ac 1\nR1 1 2 1k\nR2 2 0 3k\nC1 2 0 10n\n.ac dec 1 100 100k\n.end\n");
  const ToolRun r =
      run_tool({"ac", dir.path("div.cir"), "--tolerance", "R*=5%,C1=10%", "--worst-case", "--runs",
                "2000", "--envelope", dir.path("env.csv"), "-o", dir.path("nominal.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto level = [](double f, double r1, double r2, double c) {
    const std::complex<double> y2 = 1.0 / r2 + std::complex<double>(0.0, 2.0 * PI * f * c);
    return 20.0 * std::log10(std::abs(1.0 / (1.0 + r1 * y2)));
  };
  const std::vector<std::string> env = lines_of(read_file(dir.path("env.csv")));
  ASSERT_EQ(env.size(), 5u);
  const std::vector<std::string> header = {"frequency_Hz", "min_db", "max_db", "wc_low_db",
                                           "wc_high_db"};
  std::vector<std::size_t> at;
  {
    std::vector<std::string> names;
    std::istringstream row(env[0].substr(0, env[0].size() - 1));
    for (std::string field; std::getline(row, field, ',');) names.push_back(field);
    for (const std::string& h : header) {
      at.push_back(
          static_cast<std::size_t>(std::find(names.begin(), names.end(), h) - names.begin()));
      ASSERT_LT(at.back(), names.size()) << h;
    }
  }
  for (std::size_t k = 1; k < env.size(); ++k) {
    std::vector<std::string> f;
    std::istringstream row(env[k]);
    for (std::string field; std::getline(row, field, ',');) f.push_back(field);
    const double hz = std::stod(f[at[0]]);
    const double low = level(hz, 1050.0, 2850.0, 11e-9), high = level(hz, 950.0, 3150.0, 9e-9);
    EXPECT_NEAR(std::stod(f[at[3]]), low, 1e-9) << hz;
    EXPECT_NEAR(std::stod(f[at[4]]), high, 1e-9) << hz;
    EXPECT_GE(std::stod(f[at[1]]), low - 1e-12) << hz;
    EXPECT_LE(std::stod(f[at[2]]), high + 1e-12) << hz;
  }

  // Level and phase at 10 kHz: their signs from the derivatives too, so that only the corners
  // are solved (two for the levels, two for the phase: R1, R2 and C1 all high, all low).
  const ToolRun at10k =
      run_tool({"ac", dir.path("div.cir"), "--tolerance", "R*=5%,C1=10%", "--worst-case", "--runs",
                "200", "--measure", "gain@10k", "-o", dir.path("page.html")});
  ASSERT_EQ(at10k.status, 0) << at10k.err;
  const std::vector<std::string> rows = lines_of(at10k.out);
  ASSERT_EQ(rows.size(), 3u);
  const auto corners = [&](const std::string& row) {
    std::vector<std::string> f;
    std::istringstream columns(row);
    for (std::string field; std::getline(columns, field, ',');) f.push_back(field);
    return std::pair{std::stod(f.at(11)), std::stod(f.at(12))};
  };
  const auto phase = [](double r1, double r2, double c) {
    return -std::atan(2.0 * PI * 1e4 * r1 * c / (1.0 + r1 / r2)) * 180.0 / PI;
  };
  EXPECT_NEAR(corners(rows[1]).first, level(1e4, 1050.0, 2850.0, 11e-9), 1e-9);
  EXPECT_NEAR(corners(rows[1]).second, level(1e4, 950.0, 3150.0, 9e-9), 1e-9);
  EXPECT_NEAR(corners(rows[2]).first, phase(1050.0, 3150.0, 11e-9), 1e-9);
  EXPECT_NEAR(corners(rows[2]).second, phase(950.0, 2850.0, 9e-9), 1e-9);
  EXPECT_NE(read_file(dir.path("page.html")).find(">4 solves of the corners"), std::string::npos);
}

TEST(AcStudies, EnvelopeWithoutMeasures) {
  // The level of the low-pass at its nominal corner spreads between the levels at R's ends.
  TempFolder dir;
  write_file(dir.path("rc.cir"), low_pass("1k", "159.155n"));
  const ToolRun r =
      run_tool({"ac", dir.path("rc.cir"), "--sweep", "list 1000", "--tolerance", "R1=10%", "--runs",
                "2000", "--envelope", dir.path("env.csv"), "-o", dir.path("nominal.csv")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const std::vector<std::string> env = lines_of(read_file(dir.path("env.csv")));
  ASSERT_EQ(env.size(), 2u);
  std::vector<double> v;
  std::istringstream row(env[1].substr(env[1].find("v(2),") + 5));
  for (std::string field; std::getline(row, field, ',');) v.push_back(std::stod(field));
  const auto level = [](double r) {
    const double x = 2.0 * PI * 1000.0 * r * 159.155e-9;
    return -10.0 * std::log10(1.0 + x * x);
  };
  EXPECT_NEAR(v[0], level(1000.0), 1e-9);
  EXPECT_GE(v[1], level(1100.0) - 1e-9);
  EXPECT_LE(v[2], level(900.0) + 1e-9);
  EXPECT_NEAR(v[1], level(1100.0), 0.01);
  EXPECT_NEAR(v[2], level(900.0), 0.01);
}

TEST(AcStudies, PlotsOfStepsAndOfATolerance) {
  // A curve for each stepped run, named with its values; the nominal curve and the runs'
  // smallest and largest level either side of it.
  TempFolder dir;
  write_file(dir.path("rc.cir"), low_pass("1k", "159.155n"));
  ASSERT_EQ(
      run_tool({"ac", dir.path("rc.cir"), "--step", "R1=1k,2.2k", "-o", dir.path("steps.svg")})
          .status,
      0);
  const std::string steps = read_file(dir.path("steps.svg"));
  EXPECT_NE(steps.find("v(2) R1=1000<"), std::string::npos);
  EXPECT_NE(steps.find("v(2) R1=2200<"), std::string::npos);
  ASSERT_EQ(run_tool({"ac", dir.path("rc.cir"), "--tolerance", "R1=10%", "--runs", "100", "-o",
                      dir.path("tol.svg")})
                .status,
            0);
  const std::string tolerance = read_file(dir.path("tol.svg"));
  EXPECT_NE(tolerance.find(">v(2)<"), std::string::npos);
  EXPECT_EQ(tolerance.find(">v(2) min<"), std::string::npos);
  // The band of the level: out along one edge and back along the other, each of the sweep's
  // points under the nominal curve's inside it (the lower level below, the higher above).
  const auto points_of = [&](const std::string& tag) {
    const std::size_t at = tolerance.find(tag);
    EXPECT_NE(at, std::string::npos) << tag;
    std::vector<std::pair<double, double>> points;
    std::istringstream d(tag_attribute(tolerance, at, "d"));
    for (std::string word; d >> word;) {
      const std::size_t comma = word.find(',');
      if (comma != std::string::npos) {
        points.emplace_back(std::stod(word.substr(0, comma)), std::stod(word.substr(comma + 1)));
      }
    }
    return points;
  };
  const auto band = points_of("<path class=\"band\" data-series=\"0\"");
  const auto curve = points_of("<path class=\"curve\" data-series=\"0\"");
  ASSERT_EQ(curve.size(), 11u);
  ASSERT_EQ(band.size(), 2 * curve.size());
  for (std::size_t k = 0; k < curve.size(); ++k) {
    const auto& low = band[k];
    const auto& high = band[band.size() - 1 - k];
    EXPECT_EQ(low.first, curve[k].first);
    EXPECT_EQ(high.first, curve[k].first);
    EXPECT_GE(low.second, curve[k].second) << k;  // y grows downwards
    EXPECT_LE(high.second, curve[k].second) << k;
  }
  EXPECT_GT(band[10].second, band[11].second);  // spread at the top of the sweep
}

TEST(AcStudies, OutputsToADeviceAreWrittenIntoIt) {
  // --envelope, --histograms and --keep-runs write as every output does: a device stays one.
  TempFolder dir;
  write_file(dir.path("rc.cir"), low_pass("1k", "159.155n"));
  const ToolRun r = run_tool({"ac", dir.path("rc.cir"), "--tolerance", "R1=1%", "--runs", "10",
                              "--envelope", "/dev/null", "--histograms", "/dev/null", "--keep-runs",
                              "/dev/null", "-o", dir.path("nominal.csv")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST(AcStudies, Refusals) {
  TempFolder dir;
  write_file(dir.path("rc.cir"), low_pass("1k", "159.155n"));
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {{{"--tolerance", "Q9=1%"}, "--tolerance: Q9 matches no element"},
               {{"--step", "Q9=1,2"}, "--step: Q9 is no element of the circuit, nor a .param"},
               {{"--step", "R1=1,2", "-o", "x.json"}, "--step writes its runs as CSV or SVG"},
               {{"--runs", "10"}, "--runs needs --tolerance"},
               {{"--tolerance", "R1=1%", "--limits", "q=1..2", "--measure", "f3db"},
                "--limits: q is no measure row"},
               {{"--tolerance", "R1=1%", "--envelope", "X.CQA"},
                "will not write over CIRQ's own file X.CQA"}};
  for (const auto& c : cases) {
    std::vector<std::string> args = {"ac", dir.path("rc.cir")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun r = run_tool(args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

}  // namespace
