// Which branches take part in the equations.
#include "circuit/participation.h"

namespace {

bool both_values_zero(const Branch& b) { return b.value1 == 0.0f && b.value2 == 0.0f; }

}  // namespace

Participation participation(const CircuitRecord& c, int j, int& line_start) {
  const Branch& br = c.branch(j);
  if (br.dep_ref <= 0) return {};
  const SplitCode sc = split_type_code(br.type_code);
  if (sc.kind == 2 && sc.base == TransmissionLine) {
    const int start = j - sc.position;
    if (sc.position == 0) {
      line_start = 0;
      if (both_values_zero(br) || start + 2 > c.branch_count) return {};
      line_start = start;
    } else if (line_start != start || start < 1) {
      return {};
    }
    return {ContributionKind::Admittance, 0};
  }
  // A voltage source of 0 V is still a short.
  if (sc.base == AcVoltageSource || sc.base == DcVoltageSource) return {ContributionKind::VoltageSource, 0};
  if (both_values_zero(br) && !is_voltage_source(sc.base)) return {};
  switch (sc.base) {
    case Resistor:
    case Capacitor:
    case Inductor:
    case InductorWithQ:
    case CapacitorWithQ:
    case SeriesRL:
    case SeriesRC:
    case ParallelRC:
    case ParallelRL:
      return {ContributionKind::Admittance, 0};
    case AcCurrentSource:
    case DcCurrentSource:
      return {ContributionKind::Current, 0};
    case VoltageControlledSource:
    case CurrentControlledSource:
    case VoltageControlledVoltageSource:
    case CurrentControlledVoltageSource: {
      // A reference still pending, or lost by deletion, names no branch.
      const int k = br.dep_ref;
      if (k > c.branch_count) return {};
      const Branch& controller = c.branch(k);
      if (controller.dep_ref <= 0) return {};
      if (senses_current(sc.base) && !is_voltage_source(controller.type_code)) {
        // Only a passive branch that takes part, or a voltage source, carries a current.
        const int base = split_type_code(controller.type_code).base;
        if (base < Resistor || base > ParallelRL || both_values_zero(controller)) return {};
      }
      return {is_voltage_source(sc.base) ? ContributionKind::ControlledVoltage : ContributionKind::Controlled, k};
    }
    default:
      return {};
  }
}

void settle_source_controls(const CircuitRecord& c, Participation* p) {
  // Each pass drops at least one source until none changes; chains are at most the list long.
  for (bool changed = true; changed;) {
    changed = false;
    for (int j = 1; j <= c.branch_count; ++j) {
      const int k = p[j].controller;
      if (p[j].kind == ContributionKind::None || k < 1 || !is_voltage_source(c.branch(k).type_code)) continue;
      if (has_current_unknown(p[k].kind)) continue;
      p[j] = {};
      changed = true;
    }
  }
}
