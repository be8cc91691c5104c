// --histograms: the spread of each measure row over the runs of a tolerance study, as one
// standalone SVG with a histogram panel per row.
#ifndef CIRQ_TOOL_STUDIES_HISTOGRAM_SVG_H
#define CIRQ_TOOL_STUDIES_HISTOGRAM_SVG_H

#include <cstdint>
#include <string>
#include <vector>

#include "tool/studies/study_statistics.h"
#include "tool/studies/worst_case.h"

// A bar of a histogram as drawn: the runs whose values lie from low to high.
struct HistogramBar {
  double low, high;
  std::int64_t count;
};

// The histogram's bins joined by a power of two, on its grid, into at most most bars of equal
// width that span the bins holding values, empty bars between them included; none when empty.
std::vector<HistogramBar> histogram_bars(const SpreadHistogram& h, int most);

// One <g class="histogram"> per measure row, its data-measure and data-probe attributes naming
// it and data-x-low, data-x-high, data-x-from, data-x-to giving its value axis. Inside: a
// <rect class="bar"> per bar (at most 40, each holding data-count runs between data-low and
// data-high), and vertical <line>s of class "nominal", "mean", "limit" (each bound given) and
// "corner" (each worst-case corner, where given), each with data-value. A row with no value in
// any run holds a <text class="note"> instead of bars.
std::string histogram_svg(const StudyShape& shape, const StudyStatistics& statistics,
                          const WorstCase* worst_case);

#endif  // CIRQ_TOOL_STUDIES_HISTOGRAM_SVG_H
