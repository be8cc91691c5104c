// Every branch reduced to working values (after each change) and, at each frequency, to an
// admittance, a source current or a controlled-source coefficient.
#ifndef CIRQ_ANALYSIS_BRANCH_ADMITTANCE_H
#define CIRQ_ANALYSIS_BRANCH_ADMITTANCE_H

#include <complex>

#include "analysis/branch_values.h"
#include "analysis/working_data.h"
#include "circuit/circuit_record.h"
#include "common/config_image.h"

// Computes workingValue1 and workingValue2 of branch j from its type, values and group, in
// 64-bit reals from the stored 32-bit values. Member 0 of a transmission line also writes the
// working values of members 1 and 2 (the line's sinh and cosh of the attenuation, and the
// attenuation); member 1 is left alone in its own turn.
void prepare_working_values(const CircuitRecord& c, int j, const ConfigData& config, WorkingData& w);
// The same from 64-bit values of the branches (the record's types and nodes, these values), with
// 2 pi and 180 / pi in 64 bits rather than the configuration's 32-bit constants.
void prepare_working_values(const CircuitRecord& c, const BranchValues& values, int j,
                            WorkingData& w);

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

struct Contribution {
  ContributionKind kind = ContributionKind::None;
  std::complex<double> value;
  int controller = 0;  // Controlled: the controlling branch, 1..branch_count
};

// The contributions of all branches at one frequency f (Hz). Branches must be asked for in list
// order: the members of a transmission line take what their member 0 worked out.
class FrequencyStep {
 public:
  FrequencyStep(const CircuitRecord& c, const WorkingData& w, double f);
  Contribution contribution(int j);

 private:
  std::complex<double> passive_admittance(int base, int j) const;

  const CircuitRecord& c_;
  const WorkingData& w_;
  double f_;
  double r_;  // 1/f, 0 at 0 Hz
  // The line whose member 0 was met last at this frequency, and what it worked out.
  int lineStart_ = 0;
  std::complex<double> lineSeries_;
  std::complex<double> lineShunt_;
};

#endif  // CIRQ_ANALYSIS_BRANCH_ADMITTANCE_H
