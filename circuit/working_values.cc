// Working values by type and member.
#include "circuit/working_values.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double DEFAULT_VELOCITY_FACTOR = 0.75;
constexpr double PHASE_PER_INCH_PER_HZ = 5.323446e-10;  // 2 pi x 0.0254 m / speed of light
constexpr double NEPERS_PER_DB_PER_INCH = 9.594105e-05;  // (ln 10 / 20) / 1200 inches
constexpr double LOSS_FLOOR = 1.0e-18;

// The values of the branches, from the record's 32-bit values or from 64-bit ones.
struct ValueReader {
  const CircuitRecord& c;
  const BranchValues* values;  // none: the record's
  double full_turn;            // 2 pi
  double degrees_per_radian;
  double value1(int j) const { return values ? values->value1[j] : c.branch(j).value1; }
  double value2(int j) const { return values ? values->value2[j] : c.branch(j).value2; }
  // value1 of branch j, or 0 when j lies outside the list.
  double value1_or_zero(int j) const { return j >= 1 && j <= c.branch_count ? value1(j) : 0.0; }
};

// The total attenuation in nepers of the line whose member 0 is branch start.
double line_attenuation(const ValueReader& v, int start) {
  const double length = v.value1_or_zero(start + 1);
  const double loss = v.value1_or_zero(start + 2);
  return loss * length * NEPERS_PER_DB_PER_INCH + LOSS_FLOOR;
}

void set(WorkingData& w, int j, double v1, double v2) {
  if (j < 1 || j > MAX_BRANCHES) return;
  w.workingValue1[j] = v1;
  w.workingValue2[j] = v2;
}

void prepare_working_values(const ValueReader& values, int j, WorkingData& w) {
  const CircuitRecord& c = values.c;
  const Branch& br = c.branch(j);
  const SplitCode sc = split_type_code(br.type_code);
  const double a = values.value1(j);
  const double b = values.value2(j);
  const double k = values.full_turn;
  const double degrees_per_radian = values.degrees_per_radian;

  if (sc.kind == 2 && sc.base == TransmissionLine) {
    const int start = j - sc.position;
    const double attenuation = line_attenuation(values, start);
    if (sc.position == 0) {
      const double velocity = b != 0.0 ? b : DEFAULT_VELOCITY_FACTOR;
      set(w, j, a, values.value1_or_zero(start + 1) * PHASE_PER_INCH_PER_HZ / velocity);
      // sinh and cosh taken whole in 64 bits: with halves rounded to 32 bits first, a short
      // low-loss line would lose its attenuation altogether.
      set(w, start + 1, std::sinh(attenuation), std::cosh(attenuation));
      set(w, start + 2, attenuation, 0.0);
    } else if (sc.position == 2) {
      set(w, j, attenuation, 0.0);
    }
    return;
  }
  if (sc.kind == 1 && sc.base != Inductor) {
    // The coupling gains are stored with the sign they show; they act the other way round.
    set(w, j, -a, 0.0);
    return;
  }
  if (sc.kind == 3 && sc.position == 3) {
    set(w, j, b, 0.0);  // the output conductance is kept as entered
    return;
  }
  if (sc.kind == 4 && sc.position >= 3) {
    set(w, j, a, b);  // gain and frequency coefficient, used at every frequency
    return;
  }

  double v1 = 0.0;
  double v2 = 0.0;
  switch (sc.base) {
    case Resistor:
      v1 = 1.0 / a;
      break;
    case Capacitor:
      v2 = k * a;
      break;
    case Inductor:
      v2 = -1.0 / (k * a);
      break;
    case InductorWithQ:
      v1 = b / (k * a * (1.0 + b * b));
      v2 = -b * v1;
      break;
    case CapacitorWithQ:
      v1 = (k * a) / b;
      v2 = k * a;
      break;
    case SeriesRL:
      v1 = a;
      v2 = -k * b;
      break;
    case SeriesRC:
      v1 = a;
      v2 = k * b;
      break;
    case ParallelRC:
      v1 = 1.0 / a;
      v2 = k * b;
      break;
    case ParallelRL:
      v1 = 1.0 / a;
      v2 = -1.0 / (k * b);
      break;
    case AcCurrentSource:
    case AcVoltageSource:
      v1 = a * std::cos(b / degrees_per_radian);
      v2 = a * std::sin(b / degrees_per_radian);
      break;
    case DcCurrentSource:
    case VoltageControlledSource:
    case CurrentControlledSource:
    case DcVoltageSource:
    case VoltageControlledVoltageSource:
    case CurrentControlledVoltageSource:
      v1 = a;
      break;
    default:
      break;
  }
  set(w, j, v1, v2);
}

}  // namespace

void prepare_working_values(const CircuitRecord& c, int j, const ConfigData& config, WorkingData& w) {
  prepare_working_values(ValueReader{c, nullptr, config.fullTurn, config.degreesPerRadian}, j, w);
}

void prepare_working_values(const CircuitRecord& c, const BranchValues& values, int j,
                            WorkingData& w) {
  prepare_working_values(ValueReader{c, &values, 2.0 * std::numbers::pi, 180.0 / std::numbers::pi},
                         j, w);
}
