// The session record: everything the commands share, one per run, allocated once and passed
// explicitly to every handler. The layers below take only the records they use.
#ifndef CIRQ_SESSION_SESSION_RECORD_H
#define CIRQ_SESSION_SESSION_RECORD_H

#include <cstdint>
#include <memory>

#include "analysis/frequency_sweep.h"
#include "analysis/nodal_equations.h"
#include "analysis/solution_quantities.h"
#include "circuit/change_state.h"
#include "circuit/circuit_edit.h"
#include "circuit/circuit_record.h"
#include "circuit/working_data.h"
#include "common/argument_fetch.h"
#include "common/config_image.h"
#include "common/output_settings.h"
#include "files/file_records.h"
#include "files/file_state.h"
#include "output/output_records.h"

// The solve's workspace, large (the equations of a full circuit): made at the first solve, so
// that a session that never solves never touches it, and not copied with a session (it holds
// nothing from one solve to the next).
class SolveWorkspace {
 public:
  SolveWorkspace() = default;
  SolveWorkspace(const SolveWorkspace&) {}
  SolveWorkspace& operator=(const SolveWorkspace&) { return *this; }

  NodalEquations& equations() {
    if (!equations_) equations_ = std::make_unique<NodalEquations>();
    return *equations_;
  }

 private:
  std::unique_ptr<NodalEquations> equations_;
};

struct SessionRecord {
  ConfigData config;

  CircuitRecord circuit;
  WorkingData working;
  FrequencySweep sweep;
  Solution solution;
  DisplayArrays display;
  ChangeState change;
  CommandLineFields command;
  OutputSettings output;
  FileState files;
  SolveWorkspace workspace;

  // What each layer is handed of it.
  CircuitEdit editing() { return {circuit, working, change, command, config}; }
  OutputRecords output_records() { return {config, circuit, sweep, solution, display, output}; }
  FileRecords file_records() {
    return {config, circuit, working, change, command, sweep, solution, output, files};
  }
  // The same views wherever a layer's function is handed the session (the tests do).
  operator CircuitEdit() { return editing(); }
  operator OutputRecords() { return output_records(); }
  operator FileRecords() { return file_records(); }
};

// The screen-only commands (set, dat, nod, new, add, mod, ins, del, ope, clo, rea) write on the
// screen for the rest of the command; the next prompt restores the selected output.
inline void make_screen_only(SessionRecord& s) { s.output.currentOutput = Unit::Screen; }

// The initial values of a session whose configuration has been loaded.
inline void set_initial_values(SessionRecord& s) {
  s.files.dataDirectory = s.config.dataDirectory;
  s.circuit.solution_node = 1;
  s.output.currentOutput = Unit::Screen;
  s.output.selectedOutput = Unit::Screen;
  s.change.circuitPending = PendingState::Pending;
  s.change.sweepPending = PendingState::Pending;
  s.output.phasePlotLower = -180.0f;
  s.output.phasePlotUpper = 180.0f;
  s.sweep.zeroDbReference = 1.0f;
  s.files.waveformFlag = 0;
  s.files.waveformCheck = -99;
  s.circuit.circuit_name.clear();
  s.files.solutionName.clear();
  s.output.topMargin = 3;
  s.output.leftMargin = 5;
  s.output.linesPerPage = static_cast<std::int16_t>(57 - 2 * s.output.topMargin);
}

#endif  // CIRQ_SESSION_SESSION_RECORD_H
