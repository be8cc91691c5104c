// The CSV outputs of a design study (RFC 4180, every line ended by CR LF, numbers in the
// shortest text that reads back as the same 64-bit value, an empty field for no value).
#ifndef CIRQ_TOOL_STUDIES_STUDY_CSV_H
#define CIRQ_TOOL_STUDIES_STUDY_CSV_H

#include <string>
#include <string_view>
#include <vector>

#include "tool/studies/step_grid.h"
#include "tool/studies/study_driver.h"
#include "tool/studies/study_statistics.h"
#include "tool/studies/worst_case.h"

// A field as RFC 4180 writes it: in double quotes, quotes doubled, where it holds a comma, a
// quote or a line end ("mag(v(A,B))" comes out as "\"mag(v(A,B))\"").
std::string csv_field(std::string_view text);
// The shortest round-trip text of a number; empty for NaN and infinities.
std::string csv_number(double value);

// The envelope, one row per frequency and probe:
// frequency_Hz,probe,nominal_db,min_db,max_db,p0.135_db,p50_db,p99.865_db,nominal_deg,min_deg,
// max_deg,p0.135_deg,p50_deg,p99.865_deg; with a worst case, wc_low_db,wc_high_db after them.
std::string envelope_csv(const StudyShape& shape, const StudyStatistics& statistics,
                         const WorstCase* worst_case);

// The measures, one row per measure row:
// measure,probe,nominal,mean,std,min,max,p0.135,p50,p99.865,yield,wc_low,wc_high,unit; yield
// empty for a row without limits, wc_low and wc_high empty without a worst case.
std::string statistics_csv(const StudyShape& shape, const StudyStatistics& statistics,
                           const WorstCase* worst_case);

// --keep-runs: a header run,<each part>,frequency_Hz,db(P),phase_deg(P) for each probe P, then
// one row per run and frequency: the run, the parts' values in it, the frequency and each
// probe's level and phase.
std::string kept_runs_header(const std::vector<StudyPart>& parts, const StudyShape& shape);
std::string kept_run_rows(const StudyRun& run, const StudyShape& shape);

// The columns a stepped run begins with: "run" and each stepped name; then the run's number and
// its value of each (each field followed by a comma, so that the frequency columns follow).
std::string step_header_fields(const StepGrid& grid);
std::string step_row_fields(const StepGrid& grid, std::int64_t run);

#endif  // CIRQ_TOOL_STUDIES_STUDY_CSV_H
