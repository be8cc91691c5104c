// Whether and how each branch takes part in the nodal equations: a matter of the circuit alone,
// the same at every frequency.
#ifndef CIRQ_CIRCUIT_PARTICIPATION_H
#define CIRQ_CIRCUIT_PARTICIPATION_H

#include "circuit/circuit_record.h"

// What one branch adds to the nodal equations at one frequency.
enum class ContributionKind {
  None,        // nothing: open, zero-valued, a DC source away from 0 Hz, a lost reference...
  Admittance,  // value between the branch's plus and minus node
  Current,     // value driven into the plus node
  Controlled,  // value times the voltage across the controller, driven into the plus node
  // (or, controlled by a voltage source's current, value times that current)
  VoltageSource,      // value is the voltage from the plus to the minus node
  ControlledVoltage,  // that voltage is value times the controller's voltage (or current)
};

// Whether and how branch j takes part in the equations, at every frequency (a DC source only
// at 0 Hz): open branches, branches whose values are both zero, line members without their
// member 0 and controlled sources whose controller cannot control take no part. Branches must
// be asked for in list order; line_start keeps the line whose member 0 was met last.
struct Participation {
  ContributionKind kind = ContributionKind::None;
  int controller = 0;  // Controlled, ControlledVoltage: the controlling branch, 1..branch_count
};
// A source that follows the current in a voltage source takes part only while that source
// does; settles this over participation p[1..branch_count] of the whole list.
void settle_source_controls(const CircuitRecord& c, Participation* p);
inline bool has_current_unknown(ContributionKind k) {
  return k == ContributionKind::VoltageSource || k == ContributionKind::ControlledVoltage;
}

inline bool values_both_zero(const Branch& b) { return b.value1 == 0.0f && b.value2 == 0.0f; }

// Inline: the solve asks it of every branch at every frequency.
inline Participation participation(const CircuitRecord& c, int j, int& line_start) {
  const Branch& br = c.branch(j);
  if (br.dep_ref <= 0) return {};
  const SplitCode sc = split_type_code(br.type_code);
  if (sc.kind == 2 && sc.base == TransmissionLine) {
    const int start = j - sc.position;
    if (sc.position == 0) {
      line_start = 0;
      if (values_both_zero(br) || start + 2 > c.branch_count) return {};
      line_start = start;
    } else if (line_start != start || start < 1) {
      return {};
    }
    return {ContributionKind::Admittance, 0};
  }
  // A voltage source of 0 V is still a short.
  if (sc.base == AcVoltageSource || sc.base == DcVoltageSource) return {ContributionKind::VoltageSource, 0};
  if (values_both_zero(br) && !is_voltage_source(sc.base)) return {};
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
        if (base < Resistor || base > ParallelRL || values_both_zero(controller)) return {};
      }
      return {is_voltage_source(sc.base) ? ContributionKind::ControlledVoltage : ContributionKind::Controlled, k};
    }
    default:
      return {};
  }
}

#endif  // CIRQ_CIRCUIT_PARTICIPATION_H
