// Circuits laid straight into the record for the analysis tests, with the members of each
// macromodel stored as the editor stores them, and the preparation the check pass makes.
#ifndef CIRQ_TESTS_SUPPORT_TEST_CIRCUIT_H
#define CIRQ_TESTS_SUPPORT_TEST_CIRCUIT_H

#include <cstdint>
#include <string>

#include "session/session_record.h"

// Appends branches to s.circuit; each call returns the number of the (first) branch it laid.
class TestCircuit {
 public:
  // Starts an empty list; the node of solution becomes the highest node unless a test sets it.
  explicit TestCircuit(SessionRecord& s) : s_(s) {
    s_.circuit.branch_count = 0;
    s_.circuit.solution_node = 0;
  }

  int add(int type_code, int plus, int minus, float value1, float value2 = 0.0f, int dep_ref = 1);
  // Primary L (H), turns ratio Pri:Sec, coupling k; nodes Pri-dot, Pri, Sec-dot, Sec.
  int transformer(int n1, int n2, int n3, int n4, float l, float ratio, float k);
  // Zo, velocity factor, length (inch), loss (dB per 100 ft); nodes input, output, common.
  int line(int n1, int n2, int n3, float zo, float velocity, float length, float loss);
  // hfe, f-cutoff (Hz), Ic (A), hoe (S); nodes base, emitter, collector.
  int transistor(int base, int emitter, int collector, float hfe, float f_cutoff, float ic, float hoe);
  // Gain (dB), corner (Hz), R-in, R-out; nodes In+, In-, Output, Common.
  int op_amp(int in_plus, int in_minus, int out, int common, float gain_db, float corner, float r_in, float r_out);

 private:
  SessionRecord& s_;
};

// What the check pass leaves for the analysis: max_node, the node of solution (kept when it
// lies in 1..max_node, else max_node), the working values (zero for a branch whose values are
// both zero, except line members 1 and 2), the working nodes with solution_node and max_node
// exchanged, and circuitPending.
void prepare_for_solve(SessionRecord& s);

// The content of a circuit file: a 1 mA AC source driving 1 kOhm parallel to 1 uF at node 1.
std::string rc_low_pass_file();

#endif  // CIRQ_TESTS_SUPPORT_TEST_CIRCUIT_H
