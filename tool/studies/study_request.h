// The design-study options of cirqtool ac, as its command line gives them: their forms for the
// command-line reader, and the study they ask for, checked.
#ifndef CIRQ_TOOL_STUDIES_STUDY_REQUEST_H
#define CIRQ_TOOL_STUDIES_STUDY_REQUEST_H

#include <cstdint>
#include <string>
#include <vector>

#include "tool/command_line.h"
#include "tool/studies/step_grid.h"
#include "tool/studies/study_options.h"
#include "tool/studies/study_plan.h"

// The most runs and threads a study takes.
constexpr std::int64_t MAX_RUNS = 100000000;
constexpr std::int64_t MAX_THREADS = 1024;

struct StudyRequest {
  std::vector<StepSpec> steps;             // --step, at most two
  std::vector<ToleranceEntry> tolerances;  // --tolerance; empty: no tolerance study
  std::vector<StudyLimit> limits;          // --limits
  Distribution distribution = Distribution::Uniform;
  std::uint64_t seed = 1;
  std::int64_t runs = 1000;
  int threads = 1;  // --threads, else every CPU the process may use
  bool worst_case = false;
  std::string envelope_path;  // --envelope, --histograms, --keep-runs; empty: none
  std::string histograms_path;
  std::string keep_runs_path;

  bool stepped() const { return !steps.empty(); }
  bool toleranced() const { return !tolerances.empty(); }
};

// --step (repeatable), --tolerance, --runs, --seed, --distribution, --worst-case, --threads,
// --limits, --envelope, --histograms, --keep-runs: to be added to the command's own forms.
std::vector<OptionForm> study_option_forms();

// The study the options ask for. Throws UsageError for a value it refuses, a third --step, an
// option of the tolerance study without --tolerance, and --step with --tolerance.
StudyRequest read_study_request(const ParsedArguments& args);

// Refuses (with the reason) a limit that names no measure row of the shape.
std::string check_limits(const std::vector<StudyLimit>& limits, const StudyShape& shape);

#endif  // CIRQ_TOOL_STUDIES_STUDY_REQUEST_H
