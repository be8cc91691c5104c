// Branch admittances against the physics of each branch type and macromodel member.
#include "analysis/branch_admittance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"

namespace {

using Cx = std::complex<double>;
constexpr double PI = std::numbers::pi;
const Cx J(0.0, 1.0);

// The contribution of branch j at f, the branches before it asked for first, as the solve does.
Contribution contribution_at(SessionRecord& s, int j, double f) {
  // FrequencyStep keeps references to the circuit and the working data rather than copies, so the
  // working values must be in place before any contribution is asked for.
  prepare_for_solve(s);
  FrequencyStep step(s.circuit, s.working, f);
  Contribution found;
  for (int i = 1; i <= s.circuit.branch_count; ++i) {
    // The loop goes on past j and found keeps what was copied at j. Skipping earlier branches
    // would break line members 1 and 2, which return the arms that member 0 left in the step.
    const Contribution k = step.contribution(i);
    if (i == j) found = k;
  }
  return found;
}

// The bound is relative, with a floor so small that an expected 0, such as the capacitor's at 0
// Hz, must be met practically exactly. A NaN fails as well, since it compares false.
void expect_close(Cx actual, Cx expected, double relative, const std::string& what) {
  EXPECT_LE(std::abs(actual - expected), relative * std::abs(expected) + 1e-300) << what << ": " << actual
                                                                                  << " expected " << expected;
}

TEST(BranchAdmittance, PassiveBranchesFollowThePhysics) {
  const double f = 1234.5;
  const double w = 2.0 * PI * f;
  const struct {
    int type;
    // Meaning depends on the type: 100 and 1e-6 are ohms and farads for SeriesRC, while 1e-3 and
    // 10 are henries and Q for InductorWithQ.
    float a, b;
    Cx at_f;   // the admittance of the physical branch at f
    Cx at_dc;  // and at 0 Hz
    const char* name;
  } cases[] = {
      {Resistor, 470.0f, 0.0f, 1.0 / 470.0, 1.0 / 470.0, "resistor"},
      {Capacitor, 1e-6f, 0.0f, J * w * 1e-6, 0.0, "capacitor"},
      {Inductor, 1e-3f, 0.0f, 1.0 / (J * w * 1e-3), 1e6, "inductor"},
      {InductorWithQ, 1e-3f, 10.0f, 1.0 / (w * 1e-3 / 10.0 + J * w * 1e-3), 1e6, "L in series with wL/Q"},
      {CapacitorWithQ, 1e-6f, 20.0f, w * 1e-6 / 20.0 + J * w * 1e-6, 0.0, "C in parallel with wC/Q"},
      {SeriesRL, 100.0f, 10e-3f, 1.0 / (100.0 + J * w * 10e-3), 1.0 / 100.0, "series R-L"},
      {SeriesRC, 100.0f, 1e-6f, 1.0 / (100.0 + 1.0 / (J * w * 1e-6)), 0.0, "series R-C"},
      {ParallelRC, 100.0f, 1e-6f, 1.0 / 100.0 + J * w * 1e-6, 1.0 / 100.0, "parallel R-C"},
      // At 0 Hz the inductor's short replaces the conductance of its resistor.
      {ParallelRL, 100.0f, 10e-3f, 1.0 / 100.0 + 1.0 / (J * w * 10e-3), 1e6, "parallel R-L"},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    const int j = t.add(c.type, 1, 0, c.a, c.b);
    const Contribution at_f = contribution_at(*s, j, f);
    EXPECT_EQ(at_f.kind, ContributionKind::Admittance) << c.name;
    // A 32-bit value such as 1e-3f is off by up to about 6e-8 of itself, so 1e-6 leaves room for
    // the rounding of both values.
    expect_close(at_f.value, c.at_f, 1e-6, c.name);
    // At 0 Hz the step holds 0 for 1/f, and the inductive types get their 1e6 from the at_dc
    // choice. Series R-L needs no such choice: 100 / 100^2 is already 0.01.
    const Contribution at_dc = contribution_at(*s, j, 0.0);
    EXPECT_EQ(at_dc.kind, ContributionKind::Admittance) << c.name;
    expect_close(at_dc.value, c.at_dc, 1e-6, std::string(c.name) + " at 0 Hz");
  }
}

TEST(BranchAdmittance, Sources) {
  const struct {
    int type;
    float a, b;
    // A DC source acts only when this is exactly 0; the comparison has no tolerance, which is why
    // 1e-20 already gives None.
    double f;
    ContributionKind kind;
    Cx current;
    const char* name;
  } cases[] = {
      {AcCurrentSource, 2.0f, 90.0f, 1000.0, ContributionKind::Current, 2.0 * J, "AC source at 90 degrees"},
      {AcCurrentSource, 2.0f, 90.0f, 0.0, ContributionKind::Current, 2.0 * J, "AC source at 0 Hz"},
      {AcCurrentSource, 1.0f, -45.0f, 50.0, ContributionKind::Current, std::polar(1.0, -PI / 4.0), "AC at -45"},
      {DcCurrentSource, 3.0f, 0.0f, 0.0, ContributionKind::Current, 3.0, "DC source at 0 Hz"},
      {DcCurrentSource, 3.0f, 0.0f, 100.0, ContributionKind::None, 0.0, "DC source at 100 Hz"},
      {DcCurrentSource, 3.0f, 0.0f, 1e-20, ContributionKind::None, 0.0, "DC source just above 0 Hz"},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(Resistor, 1, 0, 1000.0f);
    const int j = t.add(c.type, 1, 0, c.a, c.b);
    const Contribution k = contribution_at(*s, j, c.f);
    EXPECT_EQ(k.kind, c.kind) << c.name;
    // A None contribution carries no meaningful value, so the 0.0 in those rows is never compared.
    if (c.kind == ContributionKind::Current) expect_close(k.value, c.current, 1e-7, c.name);
  }
}

TEST(BranchAdmittance, ControlledSources) {
  const double f = 2000.0;
  const double w = 2.0 * PI * f;
  {
    auto s = fresh_session();
    TestCircuit t(*s);
    const int r = t.add(Resistor, 1, 0, 1000.0f);
    // The last argument becomes the source's dep_ref, the number of its controlling branch, and
    // comes back as the contribution's controller.
    const int g = t.add(VoltageControlledSource, 2, 0, 0.02f, 0.0f, r);
    const Contribution k = contribution_at(*s, g, f);
    EXPECT_EQ(k.kind, ContributionKind::Controlled);
    EXPECT_EQ(k.controller, r);
    expect_close(k.value, 0.02, 1e-7, "transconductance");
  }
  {
    // The gain scales the controlling capacitor's admittance: the driven current is the gain
    // times the capacitor's current.
    auto s = fresh_session();
    TestCircuit t(*s);
    const int cap = t.add(Capacitor, 1, 0, 1e-6f);
    const int ccs = t.add(CurrentControlledSource, 2, 0, 5.0f, 0.0f, cap);
    const Contribution k = contribution_at(*s, ccs, f);
    EXPECT_EQ(k.kind, ContributionKind::Controlled);
    EXPECT_EQ(k.controller, cap);
    // At 2000 Hz the capacitor has j 0.01257 S, so a gain of 5 gives j 0.0628 S, to be multiplied
    // by the voltage across the capacitor.
    expect_close(k.value, 5.0 * J * w * 1e-6, 1e-6, "gain times capacitor admittance");
    // The source still takes part at 0 Hz; its value is exactly 0 because the capacitor's
    // susceptance is f times a constant, hence the comparison without tolerance.
    EXPECT_EQ(contribution_at(*s, ccs, 0.0).value, Cx(0.0, 0.0));
  }
}

TEST(BranchAdmittance, WhatContributesNothing) {
  const struct {
    int controller_dep_ref;  // of branch 1, the controller
    // Zero stops only a source that senses current. A voltage can still stand across such a
    // branch, so a voltage-controlled source would keep its part.
    float controller_value;
    int source_type;
    // On a controlled source a positive number names the controller and 0 or less opens the
    // source. 150 lies beyond the three branches here and is turned down before branch 150 is
    // looked up.
    int source_dep_ref;
    const char* name;
  } cases[] = {
      {-1, 1000.0f, VoltageControlledSource, 1, "controller open"},
      {-1, 1000.0f, CurrentControlledSource, 1, "controller open, type 13"},
      {1, 1000.0f, VoltageControlledSource, PENDING_REF, "reference pending"},
      {1, 1000.0f, CurrentControlledSource, 150, "reference beyond the list"},
      {1, 1000.0f, VoltageControlledSource, -DELETED_REF, "reference lost by deletion"},
      {1, 1000.0f, CurrentControlledSource, -1, "source open"},
      {1, 0.0f, CurrentControlledSource, 1, "controller has zero values: carries no current"},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(Resistor, 1, 0, c.controller_value, 0.0f, c.controller_dep_ref);
    t.add(Resistor, 2, 0, 1000.0f);
    const int j = t.add(c.source_type, 2, 0, 0.5f, 0.0f, c.source_dep_ref);
    EXPECT_EQ(contribution_at(*s, j, 100.0).kind, ContributionKind::None) << c.name;
  }
}

TEST(BranchAdmittance, ZeroValuedBranchInheritsNothing) {
  // Voltage sources are absent because a source of 0 V still takes part, as a short.
  for (int type : {Resistor, Capacitor, Inductor, SeriesRL, ParallelRL, AcCurrentSource, DcCurrentSource}) {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.add(Resistor, 1, 0, 10.0f);
    const int j = t.add(type, 1, 0, 0.0f, 0.0f);
    // Must come before the values below are planted, or it would overwrite them.
    prepare_for_solve(*s);
    // Even with the previous branch's values left behind in its working values.
    s->working.workingValue1[j] = s->working.workingValue1[j - 1];
    s->working.workingValue2[j] = 1.0;
    // The frequency has to be 0: at any other the DC current source would give None whatever its
    // value, and the check would prove nothing for it.
    FrequencyStep step(s->circuit, s->working, 0.0);
    step.contribution(1);
    // participation judges the entered values and returns before the working values are read. A
    // resistor let through would show the planted 0.1 + j 1.
    EXPECT_EQ(step.contribution(j).kind, ContributionKind::None) << type;
  }
}

// The nodal admittance matrix (nodes 1..4, none grounded) that the members of a group stamp.
using Matrix4 = std::array<std::array<Cx, 5>, 5>;
Matrix4 stamped(SessionRecord& s, double f) {
  prepare_for_solve(s);
  // Stamps are added up, so all entries must start at zero. Row and column 0 are there so that
  // node numbers serve directly as indices.
  Matrix4 m{};
  FrequencyStep step(s.circuit, s.working, f);
  for (int i = 1; i <= s.circuit.branch_count; ++i) {
    const Contribution k = step.contribution(i);
    const int a = s.circuit.branch(i).plus_node;
    const int b = s.circuit.branch(i).minus_node;
    if (k.kind == ContributionKind::Admittance) {
      m[a][a] += k.value;
      m[b][b] += k.value;
      m[a][b] -= k.value;
      m[b][a] -= k.value;
    } else if (k.kind == ContributionKind::Controlled) {
      const int c = s.circuit.branch(k.controller).plus_node;
      const int d = s.circuit.branch(k.controller).minus_node;
      // Row a sums the currents leaving node a, whereas the source drives its current into it,
      // hence the minus. With 0.02 S and 1 V from c to d, 20 mA enter a and the row gets -0.02.
      m[a][c] -= k.value;
      m[a][d] += k.value;
      m[b][c] += k.value;
      m[b][d] -= k.value;
    }
  }
  return m;
}

// Nodal matrix of a two-port with port 1 from p1 to q1 and port 2 from p2 to q2.
Matrix4 two_port(int p1, int q1, int p2, int q2, Cx y11, Cx y12, Cx y21, Cx y22) {
  Matrix4 m{};
  const int node[2][2] = {{p1, q1}, {p2, q2}};
  const Cx y[2][2] = {{y11, y12}, {y21, y22}};
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      m[node[r][0]][node[c][0]] += y[r][c];
      m[node[r][0]][node[c][1]] -= y[r][c];
      m[node[r][1]][node[c][0]] -= y[r][c];
      // Adding rather than assigning matters when ports share a node: for the line, with q1 = q2 =
      // 3, entry 3,3 collects the sum of all four y.
      m[node[r][1]][node[c][1]] += y[r][c];
    }
  }
  return m;
}

// One scale, the largest expected entry, serves the whole matrix, so entries that should cancel to
// 0 may keep the rounding of the large ones. Small entries are held less tightly: the transistor's
// 1e-5 S beside 0.037 S only to about 0.4 percent.
void expect_same_matrix(const Matrix4& actual, const Matrix4& expected, double relative, const std::string& what) {
  double scale = 0.0;
  for (const auto& row : expected) {
    for (const Cx& v : row) scale = std::max(scale, std::abs(v));
  }
  for (int r = 1; r <= 4; ++r) {
    for (int c = 1; c <= 4; ++c) {
      EXPECT_LE(std::abs(actual[r][c] - expected[r][c]), relative * scale)
          << what << " entry " << r << "," << c << ": " << actual[r][c] << " expected " << expected[r][c];
    }
  }
}

TEST(BranchAdmittance, TransformerIsTwoCoupledInductorsDottedOnN1AndN3) {
  const struct {
    float l, ratio, k;
    double f;
  } cases[] = {{1.0f, 2.0f, 0.5f, 50.0}, {10e-3f, 0.25f, 0.9f, 20e3}, {1e-6f, 5.0f, 0.001001f, 1e6}};
  for (const auto& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.transformer(1, 2, 3, 4, c.l, c.ratio, c.k);
    // The Z matrix of the windings, primary from N1 (dot) to N2, secondary from N3 (dot) to N4.
    const double l1 = c.l;
    // Inductance goes with the square of the turns: 1 H at ratio 2 gives 0.25 H, and with k 0.5
    // the mutual inductance is 0.25 H.
    const double l2 = l1 / (static_cast<double>(c.ratio) * c.ratio);
    const double m = c.k * std::sqrt(l1 * l2);
    const Cx jw = J * (2.0 * PI * c.f);
    // Equals -w^2 (l1 l2 - m^2), which is zero at k = 1; the inverse taken below exists only for
    // looser coupling.
    const Cx det = jw * l1 * jw * l2 - jw * m * jw * m;
    const Matrix4 expected = two_port(1, 2, 3, 4, jw * l2 / det, -jw * m / det, -jw * m / det, jw * l1 / det);
    expect_same_matrix(stamped(*s, c.f), expected, 2e-6, "transformer k " + std::to_string(c.k));
  }
}

TEST(BranchAdmittance, TransmissionLineIsItsExactTwoPort) {
  const struct {
    float zo, velocity, length, loss;
    double f;
    double vp;  // the velocity factor in use
  } cases[] = {
      {50.0f, 0.66f, 100.0f, 3.0f, 10e6, 0.66},
      {75.0f, 0.0f, 39.37f, 10.0f, 123e6, 0.75},  // velocity factor 0 stands for 0.75
      {300.0f, 0.95f, 1000.0f, 0.5f, 1e3, 0.95},
      {50.0f, 0.66f, 10.0f, 0.0f, 50e6, 0.66},  // no loss: member 2 has zero values, keeps its arm
      {-50.0f, 0.66f, 100.0f, 3.0f, 10e6, 0.66},  // negative Zo: the negated line
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    TestCircuit t(*s);
    t.line(1, 2, 3, c.zo, c.velocity, c.length, c.loss);
    const double metres = c.length * 0.0254;
    // Nepers over the whole line, from a loss in dB per 1200 inches: 3 dB and 100 inches give
    // 0.0288. The 1e-18 matches the floor that line_attenuation adds.
    const double alpha = c.loss * std::log(10.0) / 20.0 * (c.length / 1200.0) + 1e-18;
    // Also a total, in radians: the first case is 2.54 m long and turns the phase by about 0.807.
    const double beta = 2.0 * PI * c.f * metres / (c.vp * 299792458.0);
    const Cx gl(alpha, beta);
    const Cx y11 = std::cosh(gl) / (std::sinh(gl) * static_cast<double>(c.zo));
    // The series arm alone joins the two ends, so y12 is its negative; y11 is that arm plus one
    // shunt arm, (cosh - 1) / (Zo sinh).
    const Cx y12 = -1.0 / (std::sinh(gl) * static_cast<double>(c.zo));
    const Matrix4 expected = two_port(1, 3, 2, 3, y11, y12, y12, y11);
    expect_same_matrix(stamped(*s, c.f), expected, 1e-6, "line Zo " + std::to_string(c.zo));
  }
}

TEST(BranchAdmittance, LineWithoutLossIsAShortAtZeroHertz) {
  // The second frequency is about 4.43 MHz. At both, sinh(gamma l) all but vanishes, while cosh is
  // 1 at the first and -1 at the second, so the shunt arms are 0 and -2 times the series arm.
  for (double f : {0.0, 1.0 / (5.323446e-10 * 1000.0 / 0.75) * PI}) {  // 0 Hz; theta = pi
    auto s = fresh_session();
    TestCircuit t(*s);
    t.line(1, 2, 3, 50.0f, 0.75f, 1000.0f, 0.0f);
    const Matrix4 m = stamped(*s, f);
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) {
        // At 0 Hz |sinh| is only the 1e-18 floor, and plain division by Zo sinh would give some
        // 2e16 S; the LINE_SHORT_IMPEDANCE branch holds the arm at 1e6.
        EXPECT_TRUE(std::isfinite(m[r][c].real()) && std::isfinite(m[r][c].imag())) << f << " " << r << c;
      }
    }
    // The series arm is the inductor's 0 Hz short, in the direction of conj(sinh(gamma l)).
    EXPECT_NEAR(std::abs(m[1][2]), 1e6, 1.0) << f;
  }
}

TEST(BranchAdmittance, LineWhoseMemberZeroHasZeroValuesTakesNoPart) {
  auto s = fresh_session();
  TestCircuit t(*s);
  // Length and loss are not zero, yet members 1 and 2 drop out too: a member 0 with zero values
  // resets the line start they are checked against.
  t.line(1, 2, 3, 0.0f, 0.0f, 100.0f, 3.0f);
  const Matrix4 m = stamped(*s, 10e6);
  for (int r = 1; r <= 3; ++r) {
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(m[r][c], Cx(0.0, 0.0)) << r << c;
  }
}

TEST(BranchAdmittance, OpAmpGainHasOneLaggingPoleOnBothInputs) {
  const float corner = 10.0f;
  // At, below and far above the corner: the pole factor is 1 at 0 Hz, 0.5 - j 0.5 at 10 Hz and
  // about -j 0.01 at 1000 Hz.
  for (double f : {0.0, 10.0, 1000.0}) {
    auto s = fresh_session();
    TestCircuit t(*s);
    const int b = t.op_amp(1, 2, 3, 4, 100.0f, corner, 1e6f, 100.0f);
    prepare_for_solve(*s);
    FrequencyStep step(s->circuit, s->working, f);
    Contribution k[5];
    for (int i = 0; i < 5; ++i) k[i] = step.contribution(b + i);
    const Cx pole = 1.0 / (1.0 + J * f / static_cast<double>(corner));
    // 100 dB is a voltage gain of 1e5; driven as a current into the 100 ohm output resistance, it
    // takes a coefficient of 1000 S.
    const double g = 1e5 / 100.0;
    expect_close(k[3].value, g * pole, 1e-6, "In+ at " + std::to_string(f));
    // The opposite sign must not turn the lag into a lead; op_amp_gain takes the magnitude of the
    // frequency coefficient so that both inputs share one pole.
    expect_close(k[4].value, -g * pole, 1e-6, "In- at " + std::to_string(f));
    EXPECT_EQ(k[3].controller, b);
    EXPECT_EQ(k[4].controller, b + 1);
    expect_close(k[0].value, 1e-6, 1e-6, "input resistance");
    expect_close(k[2].value, 1e-2, 1e-6, "output resistance");
  }
}

TEST(BranchAdmittance, TransistorIsAHybridPi) {
  const double f = 3e5;
  auto s = fresh_session();
  TestCircuit t(*s);
  t.transistor(1, 2, 3, 100.0f, 1e6f, 1e-3f, 1e-5f);
  const double r_pi = 100.0 * 0.027 / 1e-3;  // 2700 ohm
  const Cx jw = J * (2.0 * PI * f);
  // The capacitance whose reactance equals r_pi at 1 MHz, about 58.9 pF; at 300 kHz its
  // susceptance is therefore 0.3 / 2700 S.
  const double c_pi = 1.0 / (2.0 * PI * 1e6 * r_pi);
  const double gm = 100.0 / r_pi;
  Matrix4 expected{};
  const auto branch = [&](int a, int b, Cx y) {
    expected[a][a] += y;
    expected[b][b] += y;
    expected[a][b] -= y;
    expected[b][a] -= y;
  };
  // Node 1 is the base, 2 the emitter and 3 the collector.
  branch(1, 2, 1.0 / r_pi + jw * c_pi);
  branch(3, 2, 1e-5);
  // gm times the base-emitter voltage flows from collector to emitter.
  expected[3][1] += gm;
  expected[3][2] -= gm;
  expected[2][1] -= gm;
  expected[2][2] += gm;
  expect_same_matrix(stamped(*s, f), expected, 1e-6, "transistor");
}

}  // namespace
