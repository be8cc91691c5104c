// The circuit editor's test bench.
#include "tests/support/circuit_bench.h"

#include "circuit/branch_entry.h"
#include "common/command_table.h"
#include "session/command_loop.h"

// Drives the circuit editor for tests and spells out the texts it is expected to write. Both bench
// methods put the scripted answers behind a console, run product code on the bench's one session
// record and return the records written. Answers that run out become a test failure, and the
// records written until then are still returned.
Records CircuitBench::command(const std::string& line, const std::string& answers) {
  ScriptedConsole sc(answers);
  s.command.commandLine = line;
  try {
    carry_out_command(s, sc.con, sys);
  } catch (const EndOfInput&) {
    ADD_FAILURE() << "the answers to \"" << line << "\" ran out";
  }
  return sc.records();
}

Records CircuitBench::new_circuit(const std::string& answers) {
  ScriptedConsole sc(answers);
  // List entry is called directly here, with no command line, so the command index and the zero
  // count are set by hand first.
  s.command.commandIndex = cmd::NEW;
  s.circuit.branch_count = 0;
  try {
    list_entry(s.editing(), sc.con, sys, 1);
  } catch (const EndOfInput&) {
    ADD_FAILURE() << "the answers to new ran out";
  }
  return sc.records();
}

Branch make_branch(int type_code, const char* nomenclature, int plus, int minus, float value1, float value2,
                   int dep_ref, const char* dep_nomenclature) {
  Branch b;
  b.type_code = static_cast<std::int16_t>(type_code);
  b.nomenclature = nomenclature;
  b.plus_node = static_cast<std::int16_t>(plus);
  b.minus_node = static_cast<std::int16_t>(minus);
  b.value1 = value1;
  b.value2 = value2;
  b.dep_ref = static_cast<std::int16_t>(dep_ref);
  b.dep_nomenclature = dep_nomenclature;
  return b;
}

std::string right3(int n) {
  const std::string digits = std::to_string(n);
  // The size test keeps the unsigned subtraction from wrapping: 12 gets one space, 1234 gets none
  // and stays four wide.
  return std::string(digits.size() < 3 ? 3 - digits.size() : 0, ' ') + digits;
}

std::string branch_prompt(int b) { return lit(R"( \e[36m Branch)") + right3(b) + " Type, Plus-node, Minus-node: "; }

std::string entry_ended(int count) { return lit(R"( \e[32mList entry ended, Number of Branches =)") + right3(count); }

std::string solution_node_line(int node) {
  return lit(R"( \e[42m\e[37m Node of Solution set at)") + right3(node) + lit(R"( \e[40m)");
}

const std::string ENTRY_COLOURS = lit(R"( \e[40m\e[36m\e[1m)");
