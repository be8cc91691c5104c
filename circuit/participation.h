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
Participation participation(const CircuitRecord& c, int j, int& line_start);

#endif  // CIRQ_CIRCUIT_PARTICIPATION_H
