// Every branch reduced, at each frequency, to an admittance, a source current or a
// controlled-source coefficient from its working values.
#ifndef CIRQ_ANALYSIS_BRANCH_ADMITTANCE_H
#define CIRQ_ANALYSIS_BRANCH_ADMITTANCE_H

#include <complex>

#include "circuit/circuit_record.h"
#include "circuit/participation.h"
#include "circuit/working_data.h"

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
