// The report page: one self-contained HTML file that draws a run's response and lets the reader
// explore it (cursor and readout, probe toggles, drag-zoom, markers, bands, histograms).
#ifndef CIRQ_TOOL_REPORT_REPORT_PAGE_H
#define CIRQ_TOOL_REPORT_REPORT_PAGE_H

#include <iosfwd>
#include <string>

#include "tool/report/report_data.h"

// Writes the page: its style and script inside it, nothing fetched (a content security policy
// forbids every request), the data in <script type="application/json" id="data"> as
//   {"frequencies_Hz": [...], "scale": "log"|"lin",
//    "probes": [{"name": ..., "kind": "voltage"|"ratio"|"current"|"impedance"}, ...],
//    "runs": [{"label": ..., "values": [{"level_db": [...], "magnitude_ohm": [...],
//              "phase_deg": [...], "delay_s": [...]}, ...]}, ...],
//    "measures": [{"measure", "probe", "value", "unit", "frequency_Hz", "step"}, ...],
//    "bands": [{"probe", "min_db", "max_db", "low_db", "high_db", "min_deg", ...}, ...],
//    "histograms": [{"measure", "probe", "unit", "low", "high", "counts", "nominal",
//                    "limit_low", "limit_high"}, ...]}
// numbers in the shortest form that reads back to the same 64-bit value, null for NaN or an
// infinity; and the listing, sweep, settings, time and version as text below the plots.
// data must hold at least one frequency and one run, each run a value set per probe.
void write_report(const ReportData& data, std::ostream& out);
// The same page as one text.
std::string report_page(const ReportData& data);

#endif  // CIRQ_TOOL_REPORT_REPORT_PAGE_H
