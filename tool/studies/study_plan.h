// What a design study is made of, and what the analysis must give for each run: the parts it
// varies, the frequencies, probes and measure rows it reports, and the call that solves one run.
#ifndef CIRQ_TOOL_STUDIES_STUDY_PLAN_H
#define CIRQ_TOOL_STUDIES_STUDY_PLAN_H

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

enum class Distribution { Uniform, Gauss };

// A value the study varies: an element's main value, a member or a parameter.
struct StudyPart {
  std::string name;  // as the options and the outputs write it
  double nominal = 0.0;
  double tolerance = 0.0;  // the largest deviation either way, in the value's unit (> 0)
};

// One row of the measures table: one value that a measure gives for one probe.
struct StudyMeasure {
  std::string measure;  // "f3db_high", "gain@1k", "phase@1k"
  std::string probe;    // "v(4)"
  std::string unit;     // "Hz", "dB", "deg", "s"; empty for none
};

// An allowed range of one measure row (or of every row of that measure, probe left empty).
struct StudyLimit {
  std::string measure;
  std::string probe;                   // empty: any probe
  double low = -__builtin_huge_val();  // inclusive
  double high = __builtin_huge_val();  // inclusive
};

// What a solve gives: the level and phase of each probe at each frequency and each measure row.
struct StudyShape {
  std::vector<double> frequencies;  // Hz
  std::vector<std::string> probes;  // as typed, for the outputs
  std::vector<StudyMeasure> measures;
};

// The result of one solve, sized by the shape: level_db and phase_deg hold frequency-major
// entries [frequency * probes + probe]; a value the solve cannot determine is NaN (so is a
// measure that does not exist in this run).
struct StudyOutput {
  std::vector<double> level_db;
  std::vector<double> phase_deg;
  std::vector<double> measures;
  void size_for(const StudyShape& shape);
};

// Solves the circuit with the parts at these values (in the order of the study's parts) into
// out, already sized. Called from several threads at once: worker (0 .. threads - 1) tells which,
// so that each may keep its own working storage. run is 0 for the nominal circuit, 1 .. runs for
// the random runs and -1 for the corners of the worst case. An exception ends the study and is
// passed on to its caller.
using SolveRun = std::function<void(int worker, std::int64_t run, std::span<const double> values,
                                    StudyOutput& out)>;

struct MonteCarloPlan {
  std::vector<StudyPart> parts;
  Distribution distribution = Distribution::Uniform;
  std::uint64_t seed = 1;
  std::int64_t runs = 1000;
  int threads = 1;
  // The most memory the threads' own envelopes (4 KB a frequency and probe each) may take
  // together; beyond it the levels go to one envelope on the calling thread.
  std::size_t local_envelope_bytes = 256u << 20;
};

// The value of a part in a run: the nominal for run 0; else a deviation drawn from the
// generator keyed by (seed, run, the part's name): uniform over +-tolerance, or normal with the
// tolerance at 3 sigma, clipped there.
double drawn_value(const StudyPart& part, const MonteCarloPlan& plan, std::int64_t run);

#endif  // CIRQ_TOOL_STUDIES_STUDY_PLAN_H
