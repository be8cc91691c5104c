// The design studies of cirqtool ac on the circuit it solves: --step (each run a solve with the
// stepped values written in) and --tolerance (random runs on every thread, their statistics and
// worst case).
#ifndef CIRQ_TOOL_AC_AC_STUDIES_H
#define CIRQ_TOOL_AC_AC_STUDIES_H

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tool/ac/ac_engine.h"
#include "tool/ac/ac_measures.h"
#include "tool/report/report_data.h"
#include "tool/studies/study_request.h"
#include "tool/studies/tolerance_study.h"

// What the study solves: the circuit, its probes and measures, the sweep and the reference.
struct AcStudyCircuit {
  const AcCircuit& circuit;
  const std::vector<Probe>& probes;
  const std::vector<MeasureRequest>& requests;
  const std::vector<double>& f;
  std::optional<double> reference_db;
};

// An element a study can vary: its main value and where it is kept; or a netlist's .param.
struct VariableElement {
  std::string name;
  int branch = 0;
  bool second = false;  // the branch's second value (the L or C of a pair folded from two)
  double value = 0.0;
  bool parameter = false;    // a .param of the netlist: the circuit is read again with its value
  bool conductance = false;  // a transistor's RO: its resistance first, and 1 / it second
};

// The elements a study can vary: every element of a branch of its own (its first value), and
// the two elements of a pair folded to fit (the R its first value, the L or C its second); not
// elements merged into one branch otherwise. A macromodel's members (NAME.LABEL) and a
// netlist's .param values are found by name where a study names them.
std::vector<VariableElement> variable_elements(const AcCircuit& circuit);

// The tolerance study on the circuit, nominal measure rows given; its outputs' files written
// (--envelope, --histograms, --keep-runs). Throws UsageError for a name or limit it refuses;
// false (the reason on err) where a file could not be written.
bool run_ac_tolerance(const StudyRequest& request, const AcStudyCircuit& in,
                      const std::vector<MeasureRow>& nominal_rows,
                      std::optional<ToleranceStudy>& study, std::ostream& err);

// The plot of a tolerance study: each probe's nominal curve in a band shaded in its colour
// from the smallest to the largest level (and phase) over the runs.
std::string tolerance_svg(const ToleranceStudy& study, const AcStudyCircuit& in,
                          const SweepValues& nominal, const std::string& title);

// The stepped runs: the sweep to target ("-": standard output; empty: none) as CSV in long form
// (a run column and the stepped names before cirqtool ac's own columns), or with svg as a plot
// of a curve for each probe and run, named with the run's values, or with page (the nominal
// run's report page, its steps still to come) as that page with every step on it; with
// measures, their table in the same long form on standard output. Throws UsageError for a name
// it refuses.
int run_ac_steps(const StudyRequest& request, const AcStudyCircuit& in, const std::string& target,
                 bool svg, const std::string& title, std::ostream& out, std::ostream& err,
                 ReportData* page = nullptr);

#endif  // CIRQ_TOOL_AC_AC_STUDIES_H
