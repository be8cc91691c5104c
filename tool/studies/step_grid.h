// Parameter steps: the --step texts read into lists of values, and the grid of two of them.
#ifndef CIRQ_TOOL_STUDIES_STEP_GRID_H
#define CIRQ_TOOL_STUDIES_STEP_GRID_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct StepSpec {
  std::string name;            // upper-cased as names are stored: "R1", "X1.GAIN", "RLOAD"
  std::vector<double> values;  // in the order they are run
};

// The most values one --step may give.
constexpr std::int64_t MAX_STEP_VALUES = 100000;

// "NAME=V1,V2,..." (at least one value), or "NAME dec N V1 V2", "NAME oct N V1 V2" (N values a
// decade or an octave from V1, 0 < V1 <= V2, up to the last not beyond V2) or "NAME lin N V1 V2"
// (N values evenly from V1 to V2, both included). Numbers in SPICE's form. An empty text on
// success, else what is wrong.
std::string read_step(std::string_view text, StepSpec& step);

// The runs of one or two steps: every combination, the first step's value changing slowest.
// Runs are numbered from 1.
class StepGrid {
 public:
  explicit StepGrid(std::vector<StepSpec> steps);
  std::int64_t run_count() const { return run_count_; }
  const std::vector<StepSpec>& steps() const { return steps_; }
  // The value of each step in run 1 .. run_count().
  std::vector<double> values(std::int64_t run) const;
  // The run's values for a legend: "R1=2200, C1=1e-09" (shortest round-trip numbers).
  std::string label(std::int64_t run) const;

 private:
  std::vector<StepSpec> steps_;
  std::int64_t run_count_ = 1;
};

#endif  // CIRQ_TOOL_STUDIES_STEP_GRID_H
