// The nodal solver: the complex nodal equations at each frequency, reduced by forward
// elimination to the last row, the node of solution.
#include "analysis/nodal_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

#include "analysis/nodal_equations.h"
#include "analysis/saturating_real.h"

namespace {

using Cx = std::complex<double>;

}  // namespace

SweepResult solve_sweep(const CircuitRecord& c, const WorkingData& w, const FrequencySweep& sweep,
                        const ConfigData& config, NodalEquations& equations, Solution& solution,
                        SolveProgress& progress) {
  if (c.max_node <= 0) return {SweepOutcome::NoCircuit};
  const int count = sweep.sweepCount;
  if (count <= 0) return {SweepOutcome::NoFrequencies};
  // The check pass named the sources; the equations have no unique solution.
  if (w.sourceFaults) return {SweepOutcome::SourceFaults};
  progress.started();
  const float quarter_turn = config.quarterTurn;
  equations.prepare(c, w);
  bool driven = false;
  // The results take the place of the last solution only once every frequency has solved: a
  // failed solve leaves a solution brought back from a file (whose flags say it is current)
  // as it was.
  Solution out = solution;
  std::array<double, SOLVE_LANES> f{};
  std::array<PointSolution, SOLVE_LANES> point{};
  for (int first = 1; first <= count; first += SOLVE_LANES) {
    // A last, partial group repeats its last frequency in the lanes it does not need.
    const int used = std::min(SOLVE_LANES, count - first + 1);
    for (int l = 0; l < SOLVE_LANES; ++l)
      f[l] = sweep.frequencyList[first + std::min(l, used - 1)];
    equations.solve(f, used, point);
    for (int l = 0; l < used; ++l) {
      const int k = first + l;
      progress.frequency_done(k);
      if (!point[l].ok) {
        progress.finished();
        if (point[l].singular) return {SweepOutcome::Singular, sweep.frequencyList[k]};
        return {SweepOutcome::AnalysisError};
      }
      Cx v = point[l].voltage;
      const Cx z = point[l].impedance;
      if (v.real() != 0.0 || v.imag() != 0.0) {
        driven = true;
      } else {
        v = Cx(0.0, 0.0);  // no voltage has no phase: a zero of either sign shows 0 degrees
      }
      float v_mag = saturate_to_float(std::hypot(v.real(), v.imag()));
      float z_mag = saturate_to_float(std::hypot(z.real(), z.imag()));
      const float v_phase = static_cast<float>(std::atan2(v.imag(), v.real()));
      const float z_phase = static_cast<float>(std::atan2(z.imag(), z.real()));
      float z_real = saturate_to_float(z.real());
      float z_imaginary = saturate_to_float(z.imag());
      // At 0 Hz, the DC point or the first entry of a linear sweep, the results are real: a
      // phase of 180 degrees shows as a negative value.
      if (sweep.frequencyList[k] == 0.0f) {
        if (std::fabs(v_phase) > quarter_turn) v_mag = -v_mag;
        if (std::fabs(z_phase) > quarter_turn) z_mag = -z_mag;
        z_real = z_mag;
        z_imaginary = 0.0f;
      }
      out.outputMagnitude[k] = v_mag;
      out.outputPhase[k] = v_phase;
      out.drivingPointMagnitude[k] = z_mag;
      out.drivingPointPhase[k] = z_phase;
      out.drivingPointReal[k] = z_real;
      out.drivingPointImaginary[k] = z_imaginary;
    }
  }
  progress.finished();
  // Nothing reaches the node of solution at any frequency.
  if (!driven) return {SweepOutcome::AnalysisError};
  solution = out;
  return {SweepOutcome::Solved};
}
