// cirqtool ac's outputs: the sweep as CSV or JSON, the measures as a CSV table.
#ifndef CIRQ_TOOL_AC_AC_OUTPUTS_H
#define CIRQ_TOOL_AC_AC_OUTPUTS_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/ac/ac_engine.h"
#include "tool/ac/ac_measures.h"
#include "tool/studies/worker_pool.h"
#include "tool/svg_plot.h"

// RFC 4180 with CR LF; a value the solve leaves open is an empty field (counted in open). The
// numbers are written on the pool's threads, in pieces handed to take in order: the text is the
// same on any number (ac_csv and ac_json: on threads threads).
void write_ac_csv(const std::vector<Probe>& probes, const std::vector<double>& f,
                  const SweepValues& values, int& open, WorkerPool& pool,
                  const std::function<void(std::string_view)>& take);
std::string ac_csv(const std::vector<Probe>& probes, const std::vector<double>& f,
                   const SweepValues& values, int& open, int threads = 1);
void write_ac_json(const std::vector<Probe>& probes, const std::vector<double>& f,
                   const SweepValues& values, const std::vector<MeasureRow>& rows,
                   WorkerPool& pool, const std::function<void(std::string_view)>& take);
std::string ac_json(const std::vector<Probe>& probes, const std::vector<double>& f,
                    const SweepValues& values, const std::vector<MeasureRow>& rows,
                    int threads = 1);
// A Bode plot of every probe, impedances in their own panels; on a logarithmic axis where the
// frequencies are spaced by a constant ratio.
std::string ac_svg(const std::vector<Probe>& probes, const std::vector<double>& f,
                   const SweepValues& values, const std::string& title);
// The plot's curves: one a probe, named with the probe's text and suffix after it.
std::vector<PlotCurve> ac_curves(const std::vector<Probe>& probes, const std::vector<double>& f,
                                 const SweepValues& values, const std::string& suffix);
// Whether the frequencies are spaced by a constant ratio (the plot's axis is then logarithmic).
bool logarithmic_sweep(const std::vector<double>& f);
std::string measure_table(const std::vector<MeasureRow>& rows);


#endif  // CIRQ_TOOL_AC_AC_OUTPUTS_H
