// cirqtool csv: a solution as RFC 4180 comma-separated values.
#ifndef CIRQ_TOOL_CSV_EXPORT_H
#define CIRQ_TOOL_CSV_EXPORT_H

#include <string>

#include "files/solution_file.h"

// The header frequency_Hz,magnitude_V,magnitude_dB,phase_deg,group_delay_s and one row per
// frequency, every line ended by CR LF. Each number is the shortest text that reads back as its
// 32-bit value; a quantity without a value (the first row's group delay, the level of a zero
// voltage) is an empty field.
std::string csv_text(const SolutionImage& image);

#endif  // CIRQ_TOOL_CSV_EXPORT_H
