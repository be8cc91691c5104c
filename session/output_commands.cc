// The solve-when-stale rule of the output commands.
#include "session/output_commands.h"

#include <string>

#include "circuit/circuit_check.h"
#include "common/ansi.h"
#include "common/console.h"
#include "common/text_format.h"
#include "output/character_plot.h"
#include "output/solution_table.h"
#include "session/session_record.h"
#include "session/session_texts.h"
#include "session/sweep_solve.h"

namespace {

// Solves the circuit in memory. A node of solution brought back from a file may lie outside
// it: the solve then takes its highest node, as the check pass sets it, and the user is told;
// the node changes only once the solve has replaced the brought-back solution.
bool solve_circuit(SessionRecord& s, Console& con) {
  CircuitRecord& c = s.circuit;
  const bool outside = c.solution_node < 1 || c.solution_node > c.max_node;
  if (outside) {
    con.say(" " ANSI_MAGENTA " Node of Solution" + format_int(c.solution_node, 3) +
            " is not in the circuit in memory: its highest node is solved");
  }
  if (!solve_sweep(s, con)) return false;
  s.change.solutionBroughtBack = false;
  if (outside) {
    c.solution_node = c.max_node;
    rebuild_working_nodes(c, s.working);
    con.say(solution_node_line(c));
  }
  return true;
}

}  // namespace

void separate_program(Console& con) {
  con.say(texts::SEPARATE_PROGRAM);
  con.say(texts::NOT_IMPLEMENTED);
}

bool circuit_installed(SessionRecord& s, Console& con) {
  if (s.circuit.max_node != 0) return true;
  con.say(texts::NO_CIRCUIT);
  return false;
}

void produce_output(SessionRecord& s, Console& con, Platform& sys) {
  const Quantity q = s.output.quantityCode;
  if (q == Quantity::Spectrum || q == Quantity::Time || q == Quantity::Envelope) {
    separate_program(con);
    return;
  }
  const bool impedance_missing = q == Quantity::Impedance && s.change.solutionBroughtBack;
  if (s.change.circuitPending != PendingState::Current ||
      s.change.sweepPending != PendingState::Current || impedance_missing) {
    if (!circuit_installed(s, con)) return;
    if (s.sweep.sweepCount == 0) {
      con.say(texts::NO_FREQUENCIES);
      return;
    }
    if (impedance_missing) {
      con.say(" " ANSI_MAGENTA
              " The solution file holds no impedance: the circuit in memory is solved");
    }
    if (!solve_circuit(s, con)) return;
  }
  if (s.output.outputMode == OutputMode::Table) {
    print_table(s.output_records(), con, sys);
  } else {
    plot_solution(s.output_records(), con, sys);
  }
}
