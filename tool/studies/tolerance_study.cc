// Running a tolerance study from its request.
#include "tool/studies/tolerance_study.h"

#include "tool/studies/histogram_svg.h"
#include "tool/studies/study_csv.h"
#include "tool/studies/study_driver.h"

// Runs a tolerance study from request to result and renders its outputs. run_tolerance_study
// resolves the parts and checks the limits before anything is solved, then lets the random runs
// fill the statistics, adds the worst case if asked, and hands over the finished study. The three
// text methods pass the worst case on as a pointer, null when there is none.
std::string ToleranceStudy::statistics_csv() const {
  return ::statistics_csv(shape, statistics, worst_case ? &*worst_case : nullptr);
}

std::string ToleranceStudy::envelope_csv() const {
  return ::envelope_csv(shape, statistics, worst_case ? &*worst_case : nullptr);
}

std::string ToleranceStudy::histogram_svg() const {
  return ::histogram_svg(shape, statistics, worst_case ? &*worst_case : nullptr);
}

std::string run_tolerance_study(const StudyRequest& request,
                                const std::vector<NamedValue>& elements, const StudyShape& shape,
                                const SolveRun& solve,
                                const std::function<void(std::string_view)>& keep_runs,
                                std::optional<ToleranceStudy>& result,
                                const SensitivityTable& sensitivities) {
  // A refusal must not leave the study of an earlier call in result.
  result.reset();
  std::vector<StudyPart> parts;
  std::string problem = resolve_tolerances(request.tolerances, elements, parts);
  if (problem.empty()) problem = check_limits(request.limits, shape);
  if (!problem.empty()) return problem;
  const MonteCarloPlan plan{parts, request.distribution, request.seed, request.runs,
                            request.threads};
  ToleranceStudy study{shape, parts, StudyStatistics(shape, request.limits), std::nullopt};
  RunSink sink;
  // Without both the path and the callback, sink stays empty and no rows are made.
  if (!request.keep_runs_path.empty() && keep_runs) {
    keep_runs(kept_runs_header(parts, shape));
    sink = [&](const StudyRun& r) { keep_runs(kept_run_rows(r, shape)); };
  }
  run_monte_carlo(plan, shape, solve, study.statistics, sink);
  if (request.worst_case) {
    // With no sensitivities the empty vector makes solve_worst_case estimate each slope from two
    // extra solves per part.
    study.worst_case =
        solve_worst_case(parts, shape, solve, request.threads,
                         sensitivities ? sensitivities(parts) : std::vector<double>{});
  }
  // Filled last, so result holds a study only when the returned text is empty.
  result.emplace(std::move(study));
  return "";
}
