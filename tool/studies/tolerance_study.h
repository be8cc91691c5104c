// A whole tolerance study, as cirqtool ac runs it: the parts resolved from the elements, the
// random runs, the worst case where asked, and the texts of its outputs.
#ifndef CIRQ_TOOL_STUDIES_TOLERANCE_STUDY_H
#define CIRQ_TOOL_STUDIES_TOLERANCE_STUDY_H

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/studies/study_request.h"
#include "tool/studies/study_statistics.h"
#include "tool/studies/worst_case.h"

struct ToleranceStudy {
  StudyShape shape;
  std::vector<StudyPart> parts;  // in the order of the elements
  StudyStatistics statistics;
  std::optional<WorstCase> worst_case;

  std::string statistics_csv() const;  // standard output's table, with --measure
  std::string envelope_csv() const;    // --envelope
  std::string histogram_svg() const;   // --histograms
};

// Runs the study that request asks for (request.toleranced()) on the circuit whose elements
// (names and main values) are given, solved by solve. The values handed to solve are those of
// result.parts, in that order. With --keep-runs, keep_runs takes the header and then each
// run's rows, in run order. An empty text on success, else the reason (a pattern that matches
// no element, a limit that names no measure row), and nothing is run.
// sensitivities, where given, gives the worst case the derivatives of the quantities by the
// parts' values (as solve_worst_case takes them).
using SensitivityTable = std::function<std::vector<double>(const std::vector<StudyPart>& parts)>;
std::string run_tolerance_study(const StudyRequest& request,
                                const std::vector<NamedValue>& elements, const StudyShape& shape,
                                const SolveRun& solve,
                                const std::function<void(std::string_view)>& keep_runs,
                                std::optional<ToleranceStudy>& result,
                                const SensitivityTable& sensitivities = nullptr);

#endif  // CIRQ_TOOL_STUDIES_TOLERANCE_STUDY_H
