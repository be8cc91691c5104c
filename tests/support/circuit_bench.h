// Tests of the circuit editor: one session record kept across commands, each command carried
// out as the loop hands it over, on scripted answers.
#ifndef CIRQ_TESTS_SUPPORT_CIRCUIT_BENCH_H
#define CIRQ_TESTS_SUPPORT_CIRCUIT_BENCH_H

#include <memory>
#include <string>

#include "tests/session_fixture.h"

struct CircuitBench {
  std::unique_ptr<SessionRecord> record = fresh_session();
  SessionRecord& s = *record;
  FakePlatform sys;

  // Carries out one command line ("add", "del 6", "nod") with the typed answers (lines ended by
  // '\n'); returns the records it wrote.
  Records command(const std::string& line, const std::string& answers = "");
  // new: the count set to 0 and list entry from branch 1.
  Records new_circuit(const std::string& answers);
  // An ordinary branch (or member) of the record, for setting up a circuit directly.
  Branch& branch(int j) { return s.circuit.branch(j); }
};

// The texts the editor's dialogue writes again and again, spelt out for the tests.
std::string right3(int n);                 // n right-aligned in 3 columns
std::string branch_prompt(int b);          // " \e[36m Branch  b Type, Plus-node, Minus-node: "
std::string entry_ended(int count);        // " \e[32mList entry ended, Number of Branches =" n
std::string solution_node_line(int node);  // " \e[42m\e[37m Node of Solution set at" n " \e[40m"
extern const std::string ENTRY_COLOURS;    // " \e[40m\e[36m\e[1m"

// A branch as the record holds it.
Branch make_branch(int type_code, const char* nomenclature, int plus, int minus, float value1, float value2,
                   int dep_ref = 1, const char* dep_nomenclature = "");

#endif  // CIRQ_TESTS_SUPPORT_CIRCUIT_BENCH_H
