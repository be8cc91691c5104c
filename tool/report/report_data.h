// What an analysis report page shows: the run's frequencies and probe values, its measures,
// step curves, tolerance bands and histograms, and the circuit, sweep and settings behind it.
// Every value is the run's own, as its CSV writes it; the page draws and reads them out but
// computes none of its own.
#ifndef CIRQ_TOOL_REPORT_REPORT_DATA_H
#define CIRQ_TOOL_REPORT_REPORT_DATA_H

#include <limits>
#include <string>
#include <utility>
#include <vector>

// No value: a quantity the run does not have.
constexpr double NO_REPORT_VALUE = std::numeric_limits<double>::quiet_NaN();

// What a probe measures, which decides its panels and units: a voltage (V), a ratio of two
// voltages (no unit), a current (A) or an impedance (ohm).
enum class ReportProbeKind { Voltage, Ratio, Current, Impedance };

struct ReportProbe {
  std::string name;  // as the CSV's headers write it: "v(4)", "v(OUT)/v(IN)", "z(3)"
  ReportProbeKind kind = ReportProbeKind::Voltage;
};

// One probe's values, one per frequency of the report (NaN where the solve gave none, a
// floating node). For a voltage, ratio or current: level in dB (20 log10 of the magnitude,
// against 1 V, 1 A or a ratio of 1, or a solution's own 0 dB reference), phase in degrees
// unwrapped along the sweep, group delay in seconds. For an impedance: magnitude in ohms and
// phase in degrees; delay stays empty. An empty vector is a quantity the run does not have.
struct ProbeValues {
  std::vector<double> level_db;
  std::vector<double> magnitude_ohm;
  std::vector<double> phase_deg;
  std::vector<double> delay_s;
};

// The values of every probe, in the order of ReportData::probes, for one run: the run itself
// (label empty) or one step of a parameter ("R1=2.2k", "R1=2.2k, C1=10n").
struct ReportCurves {
  std::string label;
  std::vector<ProbeValues> values;
};

// One row of the measures table. A measure with a frequency (a corner, the peak, the unity-gain
// point, the frequency a margin or a gain@F is read at) is also marked on its probe's curve, in
// the delay panel for a unit of "s", the phase panel for "deg", else the level (or impedance)
// panel. NaN: no value (the measure does not exist in the sweep) or no frequency.
struct ReportMeasure {
  std::string measure;  // "f3db_high", "pm", "gain@1k"
  std::string probe;    // a ReportData::probes name
  double value = NO_REPORT_VALUE;
  std::string unit;  // "Hz", "dB", "deg", "s" or empty
  double frequency = NO_REPORT_VALUE;
  std::string step;  // the step's label for measures of one step, else empty
};

// A tolerance study's spread of one probe's level and phase per frequency, drawn as a band
// around its nominal curve (the first run): min..max lightly, the 0.135..99.865 percentiles
// darker. Every vector holds one value per frequency; empty phase vectors draw no phase band.
struct ReportBand {
  std::string probe;
  std::vector<double> min_db, max_db, low_db, high_db;  // low/high: 0.135 and 99.865 %
  std::vector<double> min_deg, max_deg, low_deg, high_deg;
};

// A measure's spread over the runs: counts of runs in equal bins from low to high, the nominal
// value, where a limit was given the accepted range (NaN: no limit on that side) and, where a
// worst case was solved, its two corners (NaN: none). The plot's axis spans the bins and every
// value marked.
struct ReportHistogram {
  std::string measure;
  std::string probe;
  std::string unit;
  double low = 0.0;
  double high = 0.0;
  std::vector<long> counts;
  double nominal = NO_REPORT_VALUE;
  double limit_low = NO_REPORT_VALUE;
  double limit_high = NO_REPORT_VALUE;
  double corner_low = NO_REPORT_VALUE;
  double corner_high = NO_REPORT_VALUE;
};

// A tolerance study's figures of one measure row, as its statistics table gives them: low and
// high the 0.135 and 99.865 % percentiles, median the 50 %, yield a share from 0 to 1, the
// corners those of the worst case. NaN: no value (no limit, no worst case, no run with one).
struct ReportStatistics {
  std::string measure;
  std::string probe;
  std::string unit;
  double nominal = NO_REPORT_VALUE;
  double mean = NO_REPORT_VALUE;
  double std_deviation = NO_REPORT_VALUE;
  double min = NO_REPORT_VALUE;
  double max = NO_REPORT_VALUE;
  double low = NO_REPORT_VALUE;
  double median = NO_REPORT_VALUE;
  double high = NO_REPORT_VALUE;
  double yield = NO_REPORT_VALUE;
  double corner_low = NO_REPORT_VALUE;
  double corner_high = NO_REPORT_VALUE;
};

struct ReportData {
  std::string title;                // the circuit's or the run's name, for the page's heading
  std::vector<double> frequencies;  // Hz, ascending as swept
  bool logarithmic = true;          // the frequency axis: log (every frequency above 0) or linear
  std::vector<ReportProbe> probes;
  std::vector<ReportCurves> runs;  // at least one
  std::vector<ReportMeasure> measures;
  std::vector<ReportBand> bands;
  std::vector<ReportHistogram> histograms;
  std::vector<ReportStatistics> statistics;
  std::string listing;  // the circuit as CIRQ lists it, lines ended by LF; empty: none held
  std::string sweep;    // "dec 20 10 1meg", "10 Hz to 100 kHz, 41 points logarithmic"
  // The run's settings as name and value, in the order shown ("seed", "1"; "runs", "1000";
  // "tolerances", "R*=1%,C*=5%").
  std::vector<std::pair<std::string, std::string>> settings;
  std::string made;     // when the page was made: "2027-01-01 17:20:00"
  std::string version;  // the program that made it: "cirqtool 1.0.0"
};

#endif  // CIRQ_TOOL_REPORT_REPORT_DATA_H
