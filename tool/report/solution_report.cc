// Saved solutions as a report page's data.
#include "tool/report/solution_report.h"

#include <algorithm>
#include <cmath>

#include "tool/number_text.h"
#include "tool/response.h"

namespace {

// Widens a present value to double and turns a missing one into NaN, which the page writes as
// null.
template <typename T>
double value_or_none(const std::optional<T>& v) {
  return v ? static_cast<double>(*v) : NO_REPORT_VALUE;
}

// The sign of sweepStep tells the kind of sweep: zero is a single DC setting, negative a
// logarithmic scale, and positive the linear step in Hz.
std::string sweep_text(const SolutionImage& im) {
  const std::string points =
      std::to_string(im.sweepCount) + (im.sweepCount == 1 ? " point" : " points");
  if (im.sweepStep == 0.0) return "0 Hz (DC), " + points;
  const std::string range = si_text(im.sweepStart, "Hz") + " to " + si_text(im.sweepStop, "Hz");
  if (im.sweepStep < 0.0) return range + ", " + points + " on a logarithmic scale";
  return range + " in steps of " + si_text(im.sweepStep, "Hz") + ", " + points;
}

// The frequency arrays are used from index 1 to sweepCount. Values must match exactly, because all
// probes are drawn against the first input's frequencies.
bool same_frequencies(const SolutionImage& a, const SolutionImage& b) {
  if (a.sweepCount != b.sweepCount) return false;
  for (int k = 1; k <= a.sweepCount; ++k) {
    if (a.frequency[k] != b.frequency[k]) return false;
  }
  return true;
}

}  // namespace

std::string solution_report(const std::vector<PlotInput>& inputs, const std::string& made,
                            const std::string& version, ReportData& data) {
  data = ReportData{};
  if (inputs.empty()) return "no solution to report";
  const SolutionImage& first = *inputs.front().image;
  for (const PlotInput& in : inputs) {
    if (!same_frequencies(first, *in.image)) {
      return in.name + " holds other frequencies than " + inputs.front().name +
             ": a report page shares one frequency axis (plot them to .svg instead)";
    }
  }
  data.made = made;
  data.version = version;
  data.sweep = sweep_text(first);
  data.logarithmic = true;
  for (int k = 1; k <= first.sweepCount; ++k) {
    data.frequencies.push_back(first.frequency[k]);
    // One frequency at or below zero rules out a logarithmic axis; written as a negated test, it
    // catches NaN too.
    if (!(first.frequency[k] > 0.0f)) data.logarithmic = false;
  }
  // All inputs go into one unlabelled run as separate probes, so its values must be added in the
  // same order as data.probes.
  data.runs.emplace_back();
  for (const PlotInput& in : inputs) {
    const SolutionImage& im = *in.image;
    if (!(im.sweepStep < 0.0)) data.logarithmic = false;
    std::string name = in.name;
    // Each candidate name is tested against the probes so far: a second "a" becomes "a #2", or "a
    // #3" if an input already took that name. Bands and measures refer to probes by name, so names
    // must be unique.
    for (int repeat = 2; std::any_of(data.probes.begin(), data.probes.end(),
                                     [&](const ReportProbe& p) { return p.name == name; });
         ++repeat) {
      name = in.name + " #" + std::to_string(repeat);
    }
    data.probes.push_back({name, ReportProbeKind::Voltage});
    ProbeValues values;
    for (const ResponsePoint& p : response_points(im)) {
      // A missing value is still pushed, as NaN, so that the three vectors keep one entry per
      // point.
      values.level_db.push_back(value_or_none(p.level));
      values.phase_deg.push_back(value_or_none(p.unwrappedPhase));
      values.delay_s.push_back(value_or_none(p.groupDelay));
    }
    data.runs.front().values.push_back(std::move(values));
    // Relies on the caption starting with the input's name. What follows is kept without its
    // leading comma and blank, since the name already labels the setting.
    std::string setting = solution_caption(in).substr(in.name.size());
    if (setting.rfind(", ", 0) == 0) setting.erase(0, 2);
    setting += ", 0 dB at " + si_text(im.zeroDbReference, "V");
    const std::string remarks(im.remarks.trimmed());
    if (!remarks.empty()) setting += ", remarks: " + remarks;
    data.settings.emplace_back(name, setting);
  }
  if (inputs.size() == 1) {
    const std::string circuit(first.circuitName.trimmed());
    data.title = circuit.empty() ? inputs.front().name : circuit;
  } else {
    // With several inputs the title joins the probe names, including any added number, with
    // commas.
    for (const ReportProbe& p : data.probes)
      data.title += (data.title.empty() ? "" : ", ") + p.name;
  }
  return "";
}
