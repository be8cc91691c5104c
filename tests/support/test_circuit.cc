// Test circuits and their preparation.
#include "tests/support/test_circuit.h"

#include <algorithm>
#include <cmath>

#include "analysis/branch_admittance.h"
#include "circuit/working_values.h"
#include "files/circuit_file.h"
#include "tests/session_fixture.h"

// Lays branches into a circuit record and derives the working state an analysis starts from. Each
// macromodel helper turns its parameters into member branches through add, which numbers them from
// 1 in the order of the calls; a dependent member names its controlling branch by that number, so
// the order inside a helper matters. prepare_for_solve comes after the last add, because it scans
// the finished list for the highest node.
int TestCircuit::add(int type_code, int plus, int minus, float value1, float value2, int dep_ref) {
  CircuitRecord& c = s_.circuit;
  const int j = ++c.branch_count;
  Branch& b = c.branch(j);
  b = Branch{};
  b.type_code = static_cast<std::int16_t>(type_code);
  b.nomenclature = FixedText<8>("X" + std::to_string(j));
  b.plus_node = static_cast<std::int16_t>(plus);
  b.minus_node = static_cast<std::int16_t>(minus);
  b.value1 = value1;
  b.value2 = value2;
  b.dep_ref = static_cast<std::int16_t>(dep_ref);
  return j;
}

int TestCircuit::transformer(int n1, int n2, int n3, int n4, float l, float ratio, float k) {
  // With l = 4, ratio = 2 and k = 0.5, ls is 1 and c is 0.75, so the first two members get 3 and
  // 0.75 as their first values.
  const float ls = l / (ratio * ratio);
  const float c = 1.0f - k * k;
  const int b = add(1003, n1, n2, l * c, l);
  add(1103, n4, n3, ls * c, ls);
  add(1213, n1, n2, k / ratio, k, b + 1);
  add(1313, n4, n3, k * ratio, ratio, b);
  return b;
}

int TestCircuit::line(int n1, int n2, int n3, float zo, float velocity, float length, float loss) {
  const int b = add(2015, n1, n3, zo, velocity);
  add(2115, n1, n2, length, 0.0f);
  add(2215, n2, n3, loss, 0.0f);
  return b;
}

int TestCircuit::transistor(int base, int emitter, int collector, float hfe, float f_cutoff, float ic, float hoe) {
  // An hfe of 100 at 1 mA gives h = 2700. The second member divides by h, so the product of the
  // two first values depends on f_cutoff alone.
  const float h = hfe * 0.027f / ic;
  const int b = add(3001, base, emitter, h, hfe);
  add(3102, base, emitter, 1.0f / (f_cutoff * s_.config.fullTurn * h), f_cutoff);
  add(3213, collector, emitter, -hfe, ic, b);
  add(3301, collector, emitter, 1.0f / hoe, hoe);
  return b;
}

int TestCircuit::op_amp(int in_plus, int in_minus, int out, int common, float gain_db, float corner, float r_in,
                        float r_out) {
  const float t = 1.0f / corner;
  // Dividing by r_out lets the output resistance restore the voltage gain: 40 dB over 50 ohm gives
  // 100 / 50 = 2. The last two members carry g with opposite signs, one for each input, so the
  // output follows their difference.
  const float g = std::pow(10.0f, gain_db / 20.0f) / r_out;
  const int b = add(4001, in_plus, common, r_in, gain_db);
  add(4101, in_minus, common, r_in, corner);
  add(4201, out, common, r_out, 0.0f);
  add(4312, out, common, g, -t, b);
  add(4412, out, common, -g, t, b + 1);
  return b;
}

void prepare_for_solve(SessionRecord& s) {
  CircuitRecord& c = s.circuit;
  c.max_node = 0;
  for (int j = 1; j <= c.branch_count; ++j) {
    c.max_node = std::max({c.max_node, c.branch(j).plus_node, c.branch(j).minus_node});
  }
  if (c.solution_node < 1 || c.solution_node > c.max_node) c.solution_node = c.max_node;
  for (int j = 1; j <= c.branch_count; ++j) {
    const Branch& b = c.branch(j);
    const SplitCode sc = split_type_code(b.type_code);
    // Zero branches never reach prepare_working_values; the excepted line members keep whatever
    // working values they already hold.
    if (b.value1 == 0.0f && b.value2 == 0.0f) {
      const bool line_member = sc.kind == 2 && sc.base == TransmissionLine && sc.position >= 1;
      if (!line_member) {
        s.working.workingValue1[j] = 0.0;
        s.working.workingValue2[j] = 0.0;
      }
      continue;
    }
    prepare_working_values(c, j, s.config, s.working);
  }
  // Only the working nodes are renumbered, not the circuit's own. With solution node 2 and
  // max_node 5, 2 becomes 5, 5 becomes 2, and ground stays 0.
  const auto exchange = [&](std::int16_t node) -> std::int16_t {
    if (node == c.solution_node) return c.max_node;
    if (node == c.max_node) return c.solution_node;
    return node;
  };
  for (int j = 1; j <= c.branch_count; ++j) {
    s.working.plus[j] = exchange(c.branch(j).plus_node);
    s.working.minus[j] = exchange(c.branch(j).minus_node);
  }
  s.change.circuitPending = PendingState::Pending;
}

std::string rc_low_pass_file() {
  auto s = fresh_session();
  TestCircuit t(*s);
  t.add(AcCurrentSource, 0, 1, 1.0e-3f);
  t.add(Resistor, 1, 0, 1.0e3f);
  t.add(Capacitor, 1, 0, 1.0e-6f);
  s->circuit.remarks = "RC low-pass";
  return format_circuit_file(s->circuit);
}
