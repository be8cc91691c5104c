// cirqtool ac's results as a report page's data: every probe's level, phase and delay (or
// impedance), the measures marked where they are read, the circuit as CIRQ lists it, the sweep
// and the run's settings.
#ifndef CIRQ_TOOL_AC_AC_REPORT_H
#define CIRQ_TOOL_AC_AC_REPORT_H

#include <string>
#include <vector>

#include "tool/ac/ac_circuit.h"
#include "tool/ac/ac_engine.h"
#include "tool/ac/ac_measures.h"
#include "tool/report/report_data.h"

// What the page says of the run beside its numbers, as the command line gave it.
struct AcRunFacts {
  std::string input;                  // the circuit file or netlist
  std::string sweep;                  // "dec 20 10 100k"
  bool sweep_from_card = false;       // the netlist's .ac card, not --sweep
  std::vector<std::string> measures;  // as typed
  std::string reference;              // --ref as typed, or empty
  std::string made;                   // "2027-01-01 17:20:00"
  std::string version;                // "cirqtool 1.0.0"
};

// The page of one run: values[p * f.size() + k] is probe p at f[k], rows the measures taken.
// Each value is computed as the CSV writes it (level 20 log10 |v|, phase unwrapped along the
// sweep, the exact group delay), NaN where the CSV leaves its field empty.
ReportData ac_report(const AcCircuit& circuit, const std::vector<Probe>& probes,
                     const std::vector<double>& f, const SweepValues& values,
                     const std::vector<MeasureRow>& rows, const AcRunFacts& facts);

// One run's curves, labelled (empty for the run itself, the step's values for a step), each
// probe's values as ac_report computes them.
ReportCurves ac_report_curves(const std::vector<Probe>& probes, const std::vector<double>& f,
                              const SweepValues& values, const std::string& label);
// The measure rows added to the page's table, each of the step named (empty: the run itself).
void add_report_measures(const std::vector<MeasureRow>& rows, const std::string& step,
                         ReportData& d);

// The circuit as lis lists it: the column heads and one line per branch; for a netlist, the
// numbers its nodes took after them.
std::string ac_listing(const AcCircuit& circuit);

#endif  // CIRQ_TOOL_AC_AC_REPORT_H
