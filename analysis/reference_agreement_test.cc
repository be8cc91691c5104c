// Whole solutions against an independent double-precision nodal analysis of the same
// circuits, built from the physics of each element rather than from the stored members:
// every branch type, every macromodel, and two stiff circuits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/frequency_sweep.h"
#include "analysis/nodal_solver.h"
#include "analysis/solution_quantities.h"
#include "tests/session_fixture.h"
#include "tests/support/test_circuit.h"

namespace {

using Cx = std::complex<double>;
constexpr double PI = std::numbers::pi;
const Cx J(0.0, 1.0);
// The conductance an inductor is taken to have at 0 Hz.
constexpr double DC_SHORT = 1e6;

Cx jw(double f) { return J * (2.0 * PI * f); }
Cx inductor(double f, double l) { return f == 0.0 ? Cx(DC_SHORT) : 1.0 / (jw(f) * l); }

// A circuit as the physics describes it: admittances, injected currents, voltage-controlled
// currents and two-ports, solved for every node with partial pivoting.
class Reference {
 public:
  using Admittance = std::function<Cx(double)>;
  using Ports = std::function<std::array<Cx, 4>(double)>;  // y11, y12, y21, y22

  void admittance(int a, int b, Admittance y) { admittances_.push_back({a, b, std::move(y)}); }
  // Drives i into node a, out of node b; dc_only: only at 0 Hz.
  void current(int a, int b, Cx i, bool dc_only = false) { currents_.push_back({a, b, i, dc_only}); }
  // Drives g(f) (Vc - Vd) into node a, out of node b.
  void controlled(int a, int b, int c, int d, Admittance g) { controlled_.push_back({a, b, c, d, std::move(g)}); }
  // Port 1 from p1 to q1, port 2 from p2 to q2, currents into p1 and p2.
  void two_port(int p1, int q1, int p2, int q2, Ports y) { ports_.push_back({p1, q1, p2, q2, std::move(y)}); }

  // The voltage of node and the impedance seen there.
  std::pair<Cx, Cx> solve(double f, int node) const {
    int n = 0;
    for (const auto& e : admittances_) n = std::max({n, e.a, e.b});
    for (const auto& e : currents_) n = std::max({n, e.a, e.b});
    for (const auto& e : ports_) n = std::max({n, e.p1, e.q1, e.p2, e.q2});
    std::vector<std::vector<Cx>> y(n + 1, std::vector<Cx>(n + 1));
    std::vector<Cx> i(n + 1);
    const auto add = [&](int r, int c, Cx v) {
      if (r != 0 && c != 0) y[r][c] += v;
    };
    for (const auto& e : admittances_) {
      const Cx v = e.y(f);
      add(e.a, e.a, v);
      add(e.b, e.b, v);
      add(e.a, e.b, -v);
      add(e.b, e.a, -v);
    }
    for (const auto& e : currents_) {
      if (e.dc_only && f != 0.0) continue;
      if (e.a != 0) i[e.a] += e.i;
      if (e.b != 0) i[e.b] -= e.i;
    }
    for (const auto& e : controlled_) {
      const Cx g = e.g(f);
      add(e.a, e.c, -g);
      add(e.a, e.d, g);
      add(e.b, e.c, g);
      add(e.b, e.d, -g);
    }
    for (const auto& e : ports_) {
      const std::array<Cx, 4> p = e.y(f);
      const int node_of[2][2] = {{e.p1, e.q1}, {e.p2, e.q2}};
      for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 2; ++c) {
          const Cx v = p[2 * r + c];
          add(node_of[r][0], node_of[c][0], v);
          add(node_of[r][0], node_of[c][1], -v);
          add(node_of[r][1], node_of[c][0], -v);
          add(node_of[r][1], node_of[c][1], v);
        }
      }
    }
    std::vector<Cx> unit(n + 1);
    unit[node] = 1.0;
    return {solve_linear(y, i)[node], solve_linear(y, unit)[node]};
  }

 private:
  static std::vector<Cx> solve_linear(std::vector<std::vector<Cx>> a, std::vector<Cx> b) {
    const int n = static_cast<int>(b.size()) - 1;
    for (int p = 1; p <= n; ++p) {
      int best = p;
      for (int r = p + 1; r <= n; ++r) {
        if (std::abs(a[r][p]) > std::abs(a[best][p])) best = r;
      }
      std::swap(a[p], a[best]);
      std::swap(b[p], b[best]);
      for (int r = p + 1; r <= n; ++r) {
        const Cx m = a[r][p] / a[p][p];
        for (int c = p; c <= n; ++c) a[r][c] -= m * a[p][c];
        b[r] -= m * b[p];
      }
    }
    std::vector<Cx> x(n + 1);
    for (int p = n; p >= 1; --p) {
      Cx sum = b[p];
      for (int c = p + 1; c <= n; ++c) sum -= a[p][c] * x[c];
      x[p] = sum / a[p][p];
    }
    return x;
  }

  struct Adm {
    int a, b;
    Admittance y;
  };
  struct Src {
    int a, b;
    Cx i;
    bool dc_only;
  };
  struct Ctl {
    int a, b, c, d;
    Admittance g;
  };
  struct Port {
    int p1, q1, p2, q2;
    Ports y;
  };
  std::vector<Adm> admittances_;
  std::vector<Src> currents_;
  std::vector<Ctl> controlled_;
  std::vector<Port> ports_;
};

// Lays each element both into the record, as the editor stores it, and into the reference.
class Both {
 public:
  explicit Both(SessionRecord& s) : s_(s), t_(s) {}
  Reference ref;

  int r(int a, int b, float v) { return passive(t_.add(Resistor, a, b, v), a, b, [=](double) { return Cx(1.0 / v); }); }
  int c(int a, int b, float v) { return passive(t_.add(Capacitor, a, b, v), a, b, [=](double f) { return jw(f) * double(v); }); }
  int l(int a, int b, float v) { return passive(t_.add(Inductor, a, b, v), a, b, [=](double f) { return inductor(f, v); }); }
  int lq(int a, int b, float l, float q) {
    return passive(t_.add(InductorWithQ, a, b, l, q), a, b, [=](double f) {
      return f == 0.0 ? Cx(DC_SHORT) : 1.0 / (2.0 * PI * f * l / q + jw(f) * double(l));
    });
  }
  int cq(int a, int b, float c, float q) {
    return passive(t_.add(CapacitorWithQ, a, b, c, q), a, b,
                   [=](double f) { return 2.0 * PI * f * c / q + jw(f) * double(c); });
  }
  int srl(int a, int b, float r, float l) {
    return passive(t_.add(SeriesRL, a, b, r, l), a, b, [=](double f) { return 1.0 / (double(r) + jw(f) * double(l)); });
  }
  int src(int a, int b, float r, float c) {
    return passive(t_.add(SeriesRC, a, b, r, c), a, b,
                   [=](double f) { return f == 0.0 ? Cx(0.0) : 1.0 / (double(r) + 1.0 / (jw(f) * double(c))); });
  }
  int prc(int a, int b, float r, float c) {
    return passive(t_.add(ParallelRC, a, b, r, c), a, b, [=](double f) { return 1.0 / r + jw(f) * double(c); });
  }
  int prl(int a, int b, float r, float l) {
    return passive(t_.add(ParallelRL, a, b, r, l), a, b,
                   [=](double f) { return f == 0.0 ? Cx(DC_SHORT) : 1.0 / r + 1.0 / (jw(f) * double(l)); });
  }
  void iac(int a, int b, float amplitude, float degrees) {
    t_.add(AcCurrentSource, a, b, amplitude, degrees);
    ref.current(a, b, std::polar(double(amplitude), degrees * PI / 180.0));
  }
  void idc(int a, int b, float amplitude) {
    t_.add(DcCurrentSource, a, b, amplitude);
    ref.current(a, b, amplitude, true);
  }
  void vcs(int a, int b, float g, int controller) {
    t_.add(VoltageControlledSource, a, b, g, 0.0f, controller);
    const Branch& k = s_.circuit.branch(controller);
    ref.controlled(a, b, k.plus_node, k.minus_node, [=](double) { return Cx(g); });
  }
  // The gain times the current through the controller.
  void ccs(int a, int b, float gain, int controller) {
    t_.add(CurrentControlledSource, a, b, gain, 0.0f, controller);
    const Branch& k = s_.circuit.branch(controller);
    const Reference::Admittance y = admittance_of_[controller];
    ref.controlled(a, b, k.plus_node, k.minus_node, [=](double f) { return double(gain) * y(f); });
  }
  void transformer(int n1, int n2, int n3, int n4, float l1, float ratio, float k) {
    t_.transformer(n1, n2, n3, n4, l1, ratio, k);
    ref.two_port(n1, n2, n3, n4, [=](double f) {
      const double l2 = l1 / (double(ratio) * ratio);
      const double m = k * std::sqrt(l1 * l2);
      const Cx z11 = jw(f) * double(l1), z12 = jw(f) * m, z22 = jw(f) * l2;
      const Cx det = z11 * z22 - z12 * z12;
      return std::array<Cx, 4>{z22 / det, -z12 / det, -z12 / det, z11 / det};
    });
  }
  void line(int n1, int n2, int n3, float zo, float velocity, float inches, float db_per_100ft) {
    t_.line(n1, n2, n3, zo, velocity, inches, db_per_100ft);
    const double vp = velocity == 0.0f ? 0.75 : velocity;
    ref.two_port(n1, n3, n2, n3, [=](double f) {
      const double alpha = db_per_100ft * (std::log(10.0) / 20.0) * (inches / 1200.0) + 1e-18;
      const double beta = 2.0 * PI * f * (inches * 0.0254) / (vp * 299792458.0);
      const Cx gl(alpha, beta);
      const Cx y11 = std::cosh(gl) / (double(zo) * std::sinh(gl));
      const Cx y12 = -1.0 / (double(zo) * std::sinh(gl));
      return std::array<Cx, 4>{y11, y12, y12, y11};
    });
  }
  // Hybrid pi: r_pi = hfe Vt / Ic with Vt = 27 mV, C_pi for the beta corner, gm = hfe / r_pi.
  void transistor(int b, int e, int c, float hfe, float f_beta, float ic, float hoe) {
    t_.transistor(b, e, c, hfe, f_beta, ic, hoe);
    const double r_pi = hfe * 0.027 / ic;
    const double c_pi = 1.0 / (2.0 * PI * f_beta * r_pi);
    ref.admittance(b, e, [=](double f) { return 1.0 / r_pi + jw(f) * c_pi; });
    ref.admittance(c, e, [=](double) { return Cx(hoe); });
    ref.controlled(c, e, b, e, [=](double) { return Cx(-hfe / r_pi); });
  }
  // Open-loop gain A / (1 + j f / fc) from the difference of the inputs, behind R-out.
  void op_amp(int in_plus, int in_minus, int out, int common, float gain_db, float corner, float r_in, float r_out) {
    t_.op_amp(in_plus, in_minus, out, common, gain_db, corner, r_in, r_out);
    ref.admittance(in_plus, common, [=](double) { return Cx(1.0 / r_in); });
    ref.admittance(in_minus, common, [=](double) { return Cx(1.0 / r_in); });
    ref.admittance(out, common, [=](double) { return Cx(1.0 / r_out); });
    const auto g = [=](double f) { return std::pow(10.0, gain_db / 20.0) / r_out / (1.0 + J * f / double(corner)); };
    ref.controlled(out, common, in_plus, common, g);
    ref.controlled(out, common, in_minus, common, [=](double f) { return -g(f); });
  }

 private:
  int passive(int j, int a, int b, Reference::Admittance y) {
    admittance_of_[j] = y;
    ref.admittance(a, b, std::move(y));
    return j;
  }
  SessionRecord& s_;
  TestCircuit t_;
  std::array<Reference::Admittance, MAX_BRANCHES + 1> admittance_of_;
};

void sweep(SessionRecord& s, const char* limits) {
  s.command.argumentText = limits;
  ScriptedConsole sc;
  enter_sweep(s, sc.con, true);
  ASSERT_TRUE(sc.records().empty()) << limits;
}

// The phase of a voltage; 0 for none at all.
double phase(Cx v) { return v == 0.0 ? 0.0 : std::arg(v); }

// Solves and compares voltage, level, phase, group delay and impedance at every frequency.
void expect_agreement(SessionRecord& s, const Reference& ref, double tolerance, const std::string& name) {
  prepare_for_solve(s);
  ScriptedConsole sc;
  ASSERT_TRUE(solve_sweep(s, sc.con)) << name;
  const int count = s.sweep.sweepCount;
  const int node = s.circuit.solution_node;
  std::vector<Cx> v(count + 1), z(count + 1);
  for (int k = 1; k <= count; ++k) std::tie(v[k], z[k]) = ref.solve(s.sweep.frequencyList[k], node);

  s.output.quantityCode = Quantity::FrequencyResponse;
  compute_display_arrays(s.solution, s.sweep, s.config, s.output.quantityCode, s.display);
  for (int k = 1; k <= count; ++k) {
    const double f = s.sweep.frequencyList[k];
    const std::string at = name + " at " + std::to_string(f) + " Hz";
    const float mag = s.solution.outputMagnitude[k];
    const Cx got = std::polar(std::fabs(double(mag)), double(s.solution.outputPhase[k]));
    EXPECT_LE(std::abs(got - v[k]), tolerance * std::abs(v[k])) << at << ": " << got << " expected " << v[k];
    // Every 0 Hz entry carries its sign in the magnitude.
    EXPECT_EQ(mag < 0.0f, f == 0.0 && std::fabs(std::arg(v[k])) > PI / 2.0) << at;
    // A node at exactly 0 V has no level.
    EXPECT_EQ(s.display.response.level.present(k), mag != 0.0f) << at;
    if (mag != 0.0f) {
      const double level = std::round(20.0 * std::log10(std::abs(v[k]) / s.sweep.zeroDbReference) * 100.0) / 100.0;
      EXPECT_NEAR(s.display.response.level.value[k], level, 0.0051) << at;
    }
    if (f != 0.0) {
      const double degrees =
          std::remainder(s.display.response.phase.value[k] - phase(v[k]) * 180.0 / PI, 360.0);
      EXPECT_NEAR(degrees, 0.0, 1e-4 + 60.0 * tolerance) << at;
    }
    if (k > 1 && mag != 0.0f && s.solution.outputMagnitude[k - 1] != 0.0f) {
      // Minus the same difference of phases, the short way round, from the reference, each
      // phase as close as the voltages agree.
      double step = phase(v[k]) - phase(v[k - 1]);
      if (step > PI) step -= 2.0 * PI;
      if (step < -PI) step += 2.0 * PI;
      const double df = 2.0 * PI * (f - s.sweep.frequencyList[k - 1]);
      const double delay = -step / df;
      EXPECT_NEAR(s.display.response.delay.value[k], delay,
                  tolerance * std::fabs(delay) + 2.0 * tolerance / df)
          << at;
    }
  }
  s.output.quantityCode = Quantity::Impedance;
  compute_display_arrays(s.solution, s.sweep, s.config, s.output.quantityCode, s.display);
  for (int k = 1; k <= count; ++k) {
    const std::string at = name + " at " + std::to_string(s.sweep.frequencyList[k]) + " Hz";
    const Cx got(s.display.impedance.real.value[k], s.display.impedance.imaginary.value[k]);
    EXPECT_LE(std::abs(got - z[k]), tolerance * std::abs(z[k])) << at << ": Z " << got << " expected " << z[k];
    EXPECT_NEAR(std::fabs(s.display.impedance.magnitude.value[k]), std::abs(z[k]),
                tolerance * std::abs(z[k]))
        << at;
  }
}

TEST(ReferenceAgreement, EveryTwoTerminalType) {
  // At 0 Hz the series R-C cuts nodes 4 and 5 off: the 0 Hz point of a linear sweep shows
  // them at 0 V, the DC point alone is solved at node 3.
  const struct {
    const char* limits;
    int node;
  } cases[] = {{"10,1M,-31", 5}, {"10,1M,-31", 3}, {"0,50k,5k", 5}, {"0,0,0", 3}};
  for (const auto& [limits, node] : cases) {
    {
      auto s = fresh_session();
      Both b(*s);
      b.iac(1, 0, 1e-3f, 30.0f);
      b.idc(0, 1, 2e-3f);
      b.r(1, 0, 1000.0f);
      b.srl(1, 2, 100.0f, 10e-3f);
      b.c(2, 0, 100e-9f);
      b.lq(2, 3, 4.7e-3f, 30.0f);
      b.cq(3, 0, 47e-9f, 50.0f);
      b.src(3, 4, 220.0f, 220e-9f);
      b.prc(4, 0, 10e3f, 10e-9f);
      b.prl(4, 5, 2.2e3f, 22e-3f);
      b.l(5, 0, 100e-3f);
      b.r(5, 0, 1000.0f);
      s->circuit.solution_node = static_cast<std::int16_t>(node);
      sweep(*s, limits);
      expect_agreement(*s, b.ref, 1e-5, std::string("two-terminal node ") + std::to_string(node) + " " + limits);
    }
  }
}

TEST(ReferenceAgreement, ControlledSources) {
  for (const char* limits : {"10,1M,-31", "0,100k,10k"}) {
    auto s = fresh_session();
    Both b(*s);
    b.iac(1, 0, 1e-3f, 0.0f);
    const int r1 = b.r(1, 0, 1000.0f);
    b.vcs(2, 0, 5e-3f, r1);
    b.r(2, 0, 2000.0f);
    const int c2 = b.c(2, 0, 10e-9f);
    b.ccs(3, 0, 3.0f, c2);
    const int rl = b.srl(3, 0, 500.0f, 1e-3f);
    b.ccs(1, 0, -0.5f, rl);  // feedback to the input
    b.vcs(4, 3, 1e-3f, rl);  // between two live nodes
    b.prc(4, 0, 1000.0f, 100e-9f);
    b.r(4, 3, 4700.0f);
    sweep(*s, limits);
    expect_agreement(*s, b.ref, 1e-5, std::string("controlled ") + limits);
  }
}

TEST(ReferenceAgreement, Transformer) {
  for (bool inverted : {false, true}) {
    auto s = fresh_session();
    Both b(*s);
    b.iac(1, 0, 1e-3f, 0.0f);
    b.r(1, 0, 50.0f);
    // The secondary dot is on N3: the output is inverted when N3 is grounded. A coupling whose
    // square and 1 - k^2 are exact 32-bit reals keeps the stored inductances exact too.
    if (inverted) {
      b.transformer(1, 3, 0, 2, 10e-3f, 0.5f, 0.9375f);
      b.r(3, 0, 10.0f);
    } else {
      b.transformer(1, 0, 2, 0, 10e-3f, 0.5f, 0.9375f);
    }
    b.r(2, 0, 1000.0f);
    s->circuit.solution_node = 2;
    sweep(*s, "10,1M,-31");
    expect_agreement(*s, b.ref, 1e-5, inverted ? "transformer inverted" : "transformer");
  }
}

TEST(ReferenceAgreement, TransmissionLine) {
  const struct {
    float velocity, loss;
    int node;
    const char* limits;
    const char* name;
  } cases[] = {
      {0.66f, 2.0f, 2, "1M,100M,1M", "lossy line, output"},
      {0.66f, 2.0f, 1, "1M,100M,1M", "lossy line, input"},
      {0.0f, 2.0f, 2, "100,100M,-40", "velocity factor 0"},
      {0.8f, 0.0f, 2, "1.01M,50M,1M", "lossless line"},
  };
  for (const auto& c : cases) {
    auto s = fresh_session();
    Both b(*s);
    b.iac(1, 0, 1e-3f, 0.0f);
    b.r(1, 0, 50.0f);
    b.line(1, 2, 0, 75.0f, c.velocity, 1000.0f, c.loss);
    b.r(2, 0, 200.0f);
    s->circuit.solution_node = static_cast<std::int16_t>(c.node);
    sweep(*s, c.limits);
    expect_agreement(*s, b.ref, 1e-5, c.name);
  }
}

TEST(ReferenceAgreement, CommonEmitterStage) {
  auto s = fresh_session();
  Both b(*s);
  b.iac(1, 0, 10e-6f, 0.0f);
  b.r(1, 0, 10e3f);
  b.transistor(1, 2, 3, 150.0f, 1e6f, 2e-3f, 20e-6f);
  b.prc(2, 0, 100.0f, 100e-6f);
  b.r(3, 0, 4700.0f);
  b.c(3, 0, 10e-12f);
  sweep(*s, "10,100M,-36");
  expect_agreement(*s, b.ref, 1e-5, "common emitter");
}

TEST(ReferenceAgreement, OpAmpStages) {
  {
    // Inverting amplifier of gain -10 from a 1 V, 1 kOhm source.
    auto s = fresh_session();
    Both b(*s);
    b.iac(1, 0, 1e-3f, 0.0f);
    b.r(1, 0, 1000.0f);
    b.r(1, 2, 1000.0f);
    b.r(2, 3, 10e3f);
    b.op_amp(0, 2, 3, 0, 100.0f, 10.0f, 1e6f, 100.0f);
    s->circuit.solution_node = 3;
    sweep(*s, "10,10M,-31");
    expect_agreement(*s, b.ref, 1e-5, "inverting");
  }
  {
    // Unity-gain follower: at 1.6 kHz its output barely lags (a pole on the inverting input
    // in the right half-plane would turn it round by 179 degrees).
    auto s = fresh_session();
    Both b(*s);
    b.iac(1, 0, 1e-3f, 0.0f);
    b.r(1, 0, 1000.0f);
    b.op_amp(1, 2, 2, 0, 100.0f, 10.0f, 1e6f, 100.0f);
    s->circuit.solution_node = 2;
    sweep(*s, "1.6k,1.6M,-4");
    expect_agreement(*s, b.ref, 1e-5, "follower");
    EXPECT_LT(std::fabs(s->solution.outputPhase[1]), 0.002f);
    EXPECT_NEAR(s->solution.outputMagnitude[1], 1e-3 * (1e3 * 1e6 / (1e3 + 1e6)), 1e-4);  // 1 mA into 1k || R-in
  }
}

TEST(ReferenceAgreement, OpenLoopOpAmpAtItsCorner) {
  // 1 V on either input: 100 dB less 3.01 dB and 45 degrees of lag at the 10 Hz corner.
  for (int input : {1, 2}) {
    auto s = fresh_session();
    Both b(*s);
    b.iac(input, 0, 1e-6f, 0.0f);
    b.op_amp(1, 2, 3, 0, 100.0f, 10.0f, 1e6f, 100.0f);
    s->circuit.solution_node = 3;
    sweep(*s, "1,10,9");
    expect_agreement(*s, b.ref, 1e-5, "open loop input " + std::to_string(input));
    s->output.quantityCode = Quantity::FrequencyResponse;
    compute_display_arrays(s->solution, s->sweep, s->config, s->output.quantityCode, s->display);
    EXPECT_FLOAT_EQ(s->display.response.level.value[2], 96.99f) << input;
    EXPECT_NEAR(s->display.response.phase.value[2], input == 1 ? -45.0f : 135.0f, 1e-3f) << input;
  }
}

// The two circuits that a 32-bit solve gets badly wrong.
TEST(ReferenceAgreement, StiffCircuits) {
  {
    // At 0 Hz the inductor's 1 MS short sits between two 50 Ohm nodes.
    auto s = fresh_session();
    Both b(*s);
    b.iac(1, 0, 1e-3f, 0.0f);
    b.r(1, 0, 50.0f);
    b.l(1, 2, 1e-3f);
    b.r(2, 0, 50.0f);
    sweep(*s, "0,0,0");
    expect_agreement(*s, b.ref, 2e-4, "inductor at 0 Hz");
    EXPECT_NEAR(s->solution.outputMagnitude[1], 0.025f, 1e-6f);
  }
  {
    // A 10 uF coupling capacitor swept to 100 MHz.
    auto s = fresh_session();
    Both b(*s);
    b.iac(1, 0, 1e-3f, 0.0f);
    b.r(1, 0, 50.0f);
    b.c(1, 2, 10e-6f);
    b.r(2, 0, 50.0f);
    sweep(*s, "1,100M,-33");
    expect_agreement(*s, b.ref, 2e-4, "coupling capacitor");
  }
}

TEST(ReferenceAgreement, EveryMacromodelTogether) {
  // An op-amp buffer drives a transformer into a line, which a transistor stage terminates.
  auto s = fresh_session();
  Both b(*s);
  b.iac(1, 0, 1e-3f, 45.0f);
  b.r(1, 0, 1000.0f);
  b.op_amp(1, 2, 2, 0, 80.0f, 100.0f, 1e6f, 50.0f);
  b.r(2, 3, 50.0f);
  b.transformer(3, 0, 4, 0, 1e-3f, 2.0f, 0.9375f);
  b.line(4, 5, 0, 50.0f, 0.66f, 200.0f, 5.0f);
  b.r(5, 0, 50.0f);
  b.c(5, 6, 1e-6f);
  b.transistor(6, 0, 7, 100.0f, 1e6f, 1e-3f, 1e-5f);
  b.r(7, 0, 2200.0f);
  sweep(*s, "100,10M,-41");
  expect_agreement(*s, b.ref, 1e-5, "every macromodel");
}

}  // namespace
