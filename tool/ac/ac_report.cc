// A run of cirqtool ac as the report page's data.
#include "tool/ac/ac_report.h"

#include <cmath>
#include <map>

#include "circuit/circuit_listing.h"
#include "tool/ac/ac_outputs.h"
#include "tool/ac/ac_response.h"
#include "tool/cirq_files.h"

namespace {

// Gathers a solved sweep into the data a report page is drawn from. ac_report fills one
// ReportData: ac_report_curves turns the flat array of solved values into one set of curves a
// probe, add_report_measures appends the table's rows, and ac_listing writes the circuit as text.
// Probes, curves and values share one order, by which a curve is matched to its name. Missing
// numbers are carried as NO_REPORT_VALUE, so that every list filled for a probe keeps one entry a
// frequency.
ReportProbeKind kind_of(const Probe& p) {
  switch (p.kind) {
    case ProbeKind::Voltage:
      return ReportProbeKind::Voltage;
    case ProbeKind::Ratio:
      return ReportProbeKind::Ratio;
    case ProbeKind::Current:
      return ReportProbeKind::Current;
    case ProbeKind::Impedance:
    case ProbeKind::SourceImpedance:
      return ReportProbeKind::Impedance;
  }
  return ReportProbeKind::Voltage;
}

// One probe along the sweep, each quantity where the CSV writes one: a value the solve left
// open has none, and a zero has no level, phase or delay.
ProbeValues probe_values(const Probe& p, const ProbeValue* v, std::size_t count) {
  // Unwrapping follows the phase from point to point, so it takes the whole sweep before the loop.
  const std::vector<double> phases = unwrapped_phases(v, count);
  ProbeValues out;
  for (std::size_t k = 0; k < count; ++k) {
    const double mag = v[k].ok ? std::abs(v[k].value) : NO_REPORT_VALUE;
    // NO_REPORT_VALUE is NaN, which fails this comparison, so one test catches both an open value
    // and a zero, whose logarithm is not finite.
    const bool some = mag > 0.0;
    out.phase_deg.push_back(some ? phases[k] : NO_REPORT_VALUE);
    if (p.impedance()) {
      // An impedance of zero is still written as a magnitude; only its phase is left out. Level
      // and delay stay empty lists for an impedance.
      out.magnitude_ohm.push_back(mag);
    } else {
      out.level_db.push_back(some ? level_db(v[k].value) : NO_REPORT_VALUE);
      out.delay_s.push_back(some ? group_delay(v[k]) : NO_REPORT_VALUE);
    }
  }
  return out;
}

std::string joined(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += (out.empty() ? "" : ", ") + t;
  return out;
}

}  // namespace

ReportCurves ac_report_curves(const std::vector<Probe>& probes, const std::vector<double>& f,
                              const SweepValues& values, const std::string& label) {
  ReportCurves run{label, {}};
  for (std::size_t p = 0; p < probes.size(); ++p) {
    // The values of one probe lie together: with 21 frequencies, probe 2 starts at index 42.
    // values must hold probes.size() * f.size() entries.
    run.values.push_back(probe_values(probes[p], values.data() + p * f.size(), f.size()));
  }
  return run;
}

void add_report_measures(const std::vector<MeasureRow>& rows, const std::string& step,
                         ReportData& d) {
  for (const MeasureRow& r : rows) {
    // Value and frequency are optional apart from each other: a measure may have a value but no
    // place on the curve to mark.
    d.measures.push_back({r.measure, r.probe, r.value.value_or(NO_REPORT_VALUE), r.unit,
                          r.frequency.value_or(NO_REPORT_VALUE), step});
  }
}

std::string ac_listing(const AcCircuit& circuit) {
  const CircuitRecord& c = circuit.records->circuit;
  std::string out = std::string(LISTING_HEADING) + "\n" + std::string(LISTING_RULE) + "\n";
  // Branches are numbered from 1, so the last one is included.
  for (int j = 1; j <= c.branch_count; ++j) {
    out += branch_line(c, circuit.records->config, j) + "\n";
  }
  if (circuit.netlist) {
    // Turned round from name to number, the map lists the nodes in rising order. emplace keeps the
    // first name met where several share a node, and node 0 is left out.
    std::map<int, std::string> names;
    for (const auto& [name, node] : circuit.nodes) {
      if (node > 0) names.emplace(node, name);
    }
    std::string line = "\nNodes:";
    for (const auto& [node, name] : names) {
      const std::string entry = " " + std::to_string(node) + " " + name;
      // One more character is counted for the comma, so a row is broken before an entry would pass
      // 80.
      if (line.size() + entry.size() + 1 > 80) {
        out += line + "\n";
        line = "      ";
      }
      line += entry + (node == names.rbegin()->first ? "" : ",");
    }
    // The loop writes a row only when the next entry does not fit, so the last one is still
    // waiting here.
    if (!names.empty()) out += line + "\n";
  }
  return out;
}

ReportData ac_report(const AcCircuit& circuit, const std::vector<Probe>& probes,
                     const std::vector<double>& f, const SweepValues& values,
                     const std::vector<MeasureRow>& rows, const AcRunFacts& facts) {
  ReportData d;
  d.title = "AC response: " + file_stem(facts.input);
  d.frequencies = f;
  d.logarithmic = logarithmic_sweep(f);
  for (const Probe& p : probes) d.probes.push_back({p.text, kind_of(p)});
  // The empty label, like the empty step below, stands for the run itself.
  d.runs.push_back(ac_report_curves(probes, f, values, ""));
  add_report_measures(rows, "", d);
  d.listing = ac_listing(circuit);
  d.sweep = facts.sweep + ", " + std::to_string(f.size()) + (f.size() == 1 ? " point" : " points") +
            (facts.sweep_from_card ? " (the netlist's .ac card)" : "");
  d.settings.emplace_back("input", facts.input);
  std::vector<std::string> typed;
  // These are the resolved column names, without blanks and with upper-cased names, not the raw
  // arguments.
  for (const Probe& p : probes) typed.push_back(p.text);
  d.settings.emplace_back("probes", joined(typed));
  if (!facts.measures.empty()) d.settings.emplace_back("measures", joined(facts.measures));
  if (!facts.reference.empty()) d.settings.emplace_back("reference", facts.reference + " dB");
  const std::string remarks(circuit.records->circuit.remarks.trimmed());
  if (!remarks.empty()) d.settings.emplace_back("remarks", remarks);
  d.made = facts.made;
  d.version = facts.version;
  return d;
}
