// Working values by type and member.
#include "circuit/working_values.h"

#include <cmath>

namespace {

constexpr double DEFAULT_VELOCITY_FACTOR = 0.75;
constexpr double PHASE_PER_INCH_PER_HZ = 5.323446e-10;  // 2 pi x 0.0254 m / speed of light
constexpr double NEPERS_PER_DB_PER_INCH = 9.594105e-05;  // (ln 10 / 20) / 1200 inches
constexpr double LOSS_FLOOR = 1.0e-18;

// The stored value1 of branch j, or 0 when j lies outside the list.
double value1_of(const CircuitRecord& c, int j) {
  return j >= 1 && j <= c.branch_count ? static_cast<double>(c.branch(j).value1) : 0.0;
}

// The total attenuation in nepers of the line whose member 0 is branch start.
double line_attenuation(const CircuitRecord& c, int start) {
  const double length = value1_of(c, start + 1);
  const double loss = value1_of(c, start + 2);
  return loss * length * NEPERS_PER_DB_PER_INCH + LOSS_FLOOR;
}

void set(WorkingData& w, int j, double v1, double v2) {
  if (j < 1 || j > MAX_BRANCHES) return;
  w.workingValue1[j] = v1;
  w.workingValue2[j] = v2;
}

// Member 0 of a transmission line writes the working values of members 1 and 2 too (the line's
// sinh and cosh of the attenuation, and the attenuation); member 1 is left alone in its turn.
void line_values(const CircuitRecord& c, int j, const SplitCode& sc, WorkingData& w) {
  const double b = c.branch(j).value2;
  const int start = j - sc.position;
  const double attenuation = line_attenuation(c, start);
  if (sc.position == 0) {
    const double velocity = b != 0.0 ? b : DEFAULT_VELOCITY_FACTOR;
    set(w, j, c.branch(j).value1, value1_of(c, start + 1) * PHASE_PER_INCH_PER_HZ / velocity);
    // sinh and cosh taken whole in 64 bits: with halves rounded to 32 bits first, a short
    // low-loss line would lose its attenuation altogether.
    set(w, start + 1, std::sinh(attenuation), std::cosh(attenuation));
    set(w, start + 2, attenuation, 0.0);
  } else if (sc.position == 2) {
    set(w, j, attenuation, 0.0);
  }
}

// The members of the other macromodels whose values are not those of their base type; false
// for a member that takes its base type's.
bool member_values(const Branch& br, int j, const SplitCode& sc, WorkingData& w) {
  const double a = br.value1;
  const double b = br.value2;
  if (sc.kind == 1 && sc.base != Inductor) {
    // The coupling gains are stored with the sign they show; they act the other way round.
    set(w, j, -a, 0.0);
    return true;
  }
  if (sc.kind == 3 && sc.position == 3) {
    set(w, j, b, 0.0);  // the output conductance is kept as entered
    return true;
  }
  if (sc.kind == 4 && sc.position >= 3) {
    set(w, j, a, b);  // gain and frequency coefficient, used at every frequency
    return true;
  }
  return false;
}

// A branch by its base type, k = 2 pi.
void base_type_values(const Branch& br, int j, int base, const ConfigData& config, WorkingData& w) {
  const double a = br.value1;
  const double b = br.value2;
  const double k = config.fullTurn;
  const double degrees_per_radian = config.degreesPerRadian;
  double v1 = 0.0;
  double v2 = 0.0;
  switch (base) {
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

void prepare_working_values(const CircuitRecord& c, int j, const ConfigData& config,
                            WorkingData& w) {
  const Branch& br = c.branch(j);
  const SplitCode sc = split_type_code(br.type_code);
  if (sc.kind == 2 && sc.base == TransmissionLine) {
    line_values(c, j, sc, w);
  } else if (!member_values(br, j, sc, w)) {
    base_type_values(br, j, sc.base, config, w);
  }
}
