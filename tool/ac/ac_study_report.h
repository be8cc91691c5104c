// cirqtool ac's design studies as the report page's data: each step a labelled run with its
// measures, and a tolerance study's bands around the nominal curves, its histograms and
// statistics; each with the settings the study ran with.
#ifndef CIRQ_TOOL_AC_AC_STUDY_REPORT_H
#define CIRQ_TOOL_AC_AC_STUDY_REPORT_H

#include <string>
#include <vector>

#include "tool/ac/ac_engine.h"
#include "tool/ac/ac_measures.h"
#include "tool/report/report_data.h"
#include "tool/studies/step_grid.h"
#include "tool/studies/study_request.h"
#include "tool/studies/tolerance_study.h"

// The page of a stepped study, from the nominal run's page: its run and measures left for the
// steps to fill in, the steps named among its settings.
ReportData step_report(ReportData nominal, const StepGrid& grid);

// Adds one step: its curves labelled with the step's values, its measures of that step.
void add_report_step(ReportData& page, const std::string& label, const std::vector<Probe>& probes,
                     const std::vector<double>& f, const SweepValues& values,
                     const std::vector<MeasureRow>& rows);

// The page of a tolerance study, from the nominal run's page: each probe's band of level and
// phase over the runs (none for an impedance, whose panel shows no level), each measure row's
// histogram and statistics as its CSV gives them, and the study's settings.
ReportData tolerance_report(ReportData nominal, const ToleranceStudy& study,
                            const StudyRequest& request);

#endif  // CIRQ_TOOL_AC_AC_STUDY_REPORT_H
