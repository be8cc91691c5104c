// The solve's texts.
#include "session/sweep_solve.h"

#include <string>
#include <string_view>

#include "analysis/nodal_solver.h"
#include "common/ansi.h"
#include "common/console.h"
#include "common/shared_texts.h"
#include "common/value_display.h"
#include "session/session_record.h"

namespace {

// "Working!", a turning character for every frequency, and the line that clears it.
class ScreenProgress : public SolveProgress {
 public:
  ScreenProgress(Console& con, const ConfigData& config) : con_(con), config_(config) {}
  void started() override { con_.say("  Working!"); }
  void frequency_done(int k) override {
    // The index runs from 1 to 8 and round again: k = 1 gives 2, k = 7 gives 8, k = 8 gives 1. The
    // leading + is a carriage-control character that keeps the output on the same line.
    const char progress[2] = {'+', config_.progressCharacters[k % 8 + 1]};
    // The length is given because the array has no terminating zero.
    con_.say(std::string_view(progress, 2));
  }
  // The 30 blanks go over the "Working!" line, again by way of the +.
  void finished() override { con_.say("+" + std::string(30, ' ')); }

 private:
  // Both members are references, so the console and the configuration must outlive this object;
  // solve_sweep keeps it as a local for one solve.
  Console& con_;
  const ConfigData& config_;
};

// Shared by the Singular and AnalysisError outcomes; Singular adds the frequency at which the
// solution failed.
void write_analysis_error(Console& con) {
  con.say(" " ANSI_RED
          "Error in Analysis...may be due to non-contiguous Nodes resulting from Open");
  con.say("  Branches interrupting contiguity...please check circuit");
}

void write_failure(const SessionRecord& s, Console& con, const SweepResult& result) {
  // Every outcome listed returns by itself. Solved writes nothing, and solve_sweep does not call
  // this function for it.
  switch (result.outcome) {
    case SweepOutcome::NoCircuit:
      con.say(texts::NO_CIRCUIT);
      return;
    case SweepOutcome::NoFrequencies:
      con.say(texts::NO_FREQUENCIES);
      return;
    case SweepOutcome::SourceFaults:
      con.say(" " ANSI_RED "Voltage sources in a loop or shorted...circuit NOT solved" +
              std::string(s.config.messageSuffix.view()));
      return;
    case SweepOutcome::Singular:
      write_analysis_error(con);
      con.say("  The circuit has no unique solution at" +
              format_value(result.frequency, Width::Wide, s.config.suffixes) +
              std::string(s.config.frequency_unit_label()));
      return;
    case SweepOutcome::AnalysisError:
      write_analysis_error(con);
      return;
    case SweepOutcome::Solved:
      return;
  }
}

}  // namespace

bool solve_sweep(SessionRecord& s, Console& con) {
  ScreenProgress progress(con, s.config);
  // Calls the overload that does the numerical work. Asking the workspace for its equations
  // allocates them at the session's first solve and reuses them afterwards.
  const SweepResult result = solve_sweep(s.circuit, s.working, s.sweep, s.config,
                                         s.workspace.equations(), s.solution, progress);
  if (result.outcome != SweepOutcome::Solved) {
    write_failure(s, con, result);
    return false;
  }
  // Reached only after a full solve. A failed one returns earlier and leaves both states as they
  // were, so pending changes stay pending.
  s.change.circuitPending = PendingState::Current;
  s.change.sweepPending = PendingState::Current;
  return true;
}
