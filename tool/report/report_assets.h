// The report page's script and style, built into the program from report_script.js and
// report_style.css beside this file.
#ifndef CIRQ_TOOL_REPORT_REPORT_ASSETS_H
#define CIRQ_TOOL_REPORT_REPORT_ASSETS_H

#include <string_view>

std::string_view report_script();
std::string_view report_style();

#endif  // CIRQ_TOOL_REPORT_REPORT_ASSETS_H
