// cirqtool plot: one or more solutions as a standalone SVG Bode plot.
#ifndef CIRQ_TOOL_SVG_PLOT_H
#define CIRQ_TOOL_SVG_PLOT_H

#include <string>
#include <vector>

#include "files/solution_file.h"
#include "tool/response.h"

struct PlotInput {
  std::string name;  // the file's name, for the legend
  const SolutionImage* image = nullptr;
};

// The input's name with its circuit, node of solution and save time, as the legend gives it:
// "FILTER1, circuit LOWPASS, node 2, saved 09:05 3 Mar 1994".
std::string solution_caption(const PlotInput& input);

struct PlotOptions {
  bool wrappedPhase = false;  // phase as stored (within a turn) instead of unwrapped
  bool delayPanel = false;    // a third panel with the group delay
};

// The magnitude panel (dB against each file's own zero-dB reference) above the phase panel
// (degrees) and, on request, the group-delay panel (seconds), all against frequency: on a
// logarithmic axis when every input holds a logarithmic sweep, else on a linear one. Each input
// is drawn in its own colour and named in the legend with its circuit, node of solution and
// save time. Every input must hold at least two frequencies.
//
// Each panel is a <g class="panel"> whose data-x-* and data-y-* attributes give its axis
// mapping (scale, low and high value, and the coordinates they lie at); each curve is a
// <path class="curve"> of absolute "M x,y L x,y ..." commands, broken where a point has no
// value (a zero voltage, which has no level, phase or delay; a frequency of 0 on a logarithmic
// axis; the wrap of a wrapped phase); a stretch of one point is a line of no length to itself,
// which round caps draw as a dot. A panel with no value at all says so in a
// <text class="note">.
std::string svg_plot(const std::vector<PlotInput>& inputs, const PlotOptions& options);

// One curve of a plot of several quantities of one circuit (cirqtool ac's probes): its legend,
// its points (level, phase and delay as a solution file's response gives them), and whether it
// is an impedance, drawn in panels of its own (level in dB against 1 Ohm, and phase).
struct PlotCurve {
  std::string name;
  std::vector<ResponsePoint> points;
  bool impedance = false;
  // Where given (as many points as the curve), a band around it shaded in its colour from
  // band_low to band_high at each frequency: a <path class="band"> for each stretch of points
  // that have both values, drawn under every curve.
  std::vector<ResponsePoint> band_low, band_high;
};

// The same picture for such curves: the level and phase panels of the others, then the
// impedances' panels, each curve in its own colour.
std::string svg_curves_plot(const std::vector<PlotCurve>& curves, bool logarithmic,
                            const std::string& title);

#endif  // CIRQ_TOOL_SVG_PLOT_H
