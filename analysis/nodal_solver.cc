// The nodal solver: the complex nodal equations at each frequency, reduced by forward
// elimination to the last row, the node of solution.
#include "analysis/nodal_solver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <string_view>

#include "analysis/nodal_equations.h"
#include "analysis/saturating_real.h"
#include "common/console.h"
#include "common/shared_texts.h"
#include "common/value_display.h"
#include "session/session_record.h"

namespace {

using Cx = std::complex<double>;

void write_analysis_error(Console& con) {
  con.say(" \x1b[31mError in Analysis...may be due to non-contiguous Nodes resulting from Open");
  con.say("  Branches interrupting contiguity...please check circuit");
}

// The equations are singular at frequency f: the analysis error, and where it arose.
void write_singular_error(const SessionRecord& s, Console& con, float f) {
  write_analysis_error(con);
  con.say("  The circuit has no unique solution at" + format_value(f, Width::Wide, s.config.suffixes) +
          std::string(s.config.frequencyUnitLabel()));
}

void clear_progress(Console& con) { con.say("+" + std::string(30, ' ')); }

}  // namespace

bool solve_sweep(SessionRecord& s, Console& con) {
  const int n = s.circuit.max_node;
  if (n <= 0) {
    con.say(texts::NO_CIRCUIT);
    return false;
  }
  const int count = s.sweep.sweepCount;
  if (count <= 0) {
    con.say(texts::NO_FREQUENCIES);
    return false;
  }
  if (s.working.sourceFaults) {
    // The check pass named the sources; the equations have no unique solution.
    con.say(" \x1b[31mVoltage sources in a loop or shorted...circuit NOT solved" +
            std::string(s.config.messageSuffix.view()));
    return false;
  }
  con.say("  Working!");
  const float quarter_turn = s.config.quarterTurn;
  // The equations of a full circuit are large: they are set up once and kept.
  static NodalEquations equations;
  equations.prepare(s.circuit, s.working);
  bool driven = false;
  // The results take the place of the last solution only once every frequency has solved: a
  // failed solve leaves a solution brought back from a file (whose flags say it is current)
  // as it was.
  Solution out = s.solution;
  std::array<double, SOLVE_LANES> f{};
  std::array<PointSolution, SOLVE_LANES> point{};
  for (int first = 1; first <= count; first += SOLVE_LANES) {
    // A last, partial group repeats its last frequency in the lanes it does not need.
    const int used = std::min(SOLVE_LANES, count - first + 1);
    for (int l = 0; l < SOLVE_LANES; ++l)
      f[l] = s.sweep.frequencyList[first + std::min(l, used - 1)];
    equations.solve(f, used, point);
    for (int l = 0; l < used; ++l) {
      const int k = first + l;
      const char progress[2] = {'+', s.config.progressCharacters[k % 8 + 1]};
      con.say(std::string_view(progress, 2));
      if (!point[l].ok) {
        clear_progress(con);
        if (point[l].singular) {
          write_singular_error(s, con, s.sweep.frequencyList[k]);
        } else {
          write_analysis_error(con);
        }
        return false;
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
      if (s.sweep.frequencyList[k] == 0.0f) {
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
  clear_progress(con);
  if (!driven) {
    // Nothing reaches the node of solution at any frequency.
    write_analysis_error(con);
    return false;
  }
  s.solution = out;
  s.circuitPending = 0;
  s.sweepPending = 0;
  return true;
}
