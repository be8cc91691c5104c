// A report page's data from saved solutions, for cirqtool plot ... -o NAME.html.
#ifndef CIRQ_TOOL_REPORT_SOLUTION_REPORT_H
#define CIRQ_TOOL_REPORT_SOLUTION_REPORT_H

#include <string>
#include <vector>

#include "tool/report/report_data.h"
#include "tool/svg_plot.h"

// One voltage probe per input, named after its file (a name that repeats gains " #2", " #3"),
// with the level in dB against the file's own zero-dB reference, the phase unwrapped and the
// group delay over the step from the point before, as the SVG plot draws them; no circuit
// listing (a solution file holds none), each file's circuit, node, reference, remarks and save
// time among the settings. The page shares one frequency axis, so every input must hold the
// same frequencies: otherwise the problem as one line (data is then unspecified); empty on
// success. made and version are written as given.
std::string solution_report(const std::vector<PlotInput>& inputs, const std::string& made,
                            const std::string& version, ReportData& data);

#endif  // CIRQ_TOOL_REPORT_SOLUTION_REPORT_H
