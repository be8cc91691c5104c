// Voltage sources that cannot be solved: one whose two nodes are the same, and loops of them
// (each fixes the voltage the others already fix, so their currents have no unique value).
#ifndef CIRQ_CIRCUIT_SOURCE_FAULTS_H
#define CIRQ_CIRCUIT_SOURCE_FAULTS_H

#include <vector>

#include "circuit/circuit_record.h"
#include "common/config_image.h"
#include "common/screen_lines.h"

struct SourceFault {
  bool shorted = false;       // one source across a single node; else a loop
  std::vector<int> branches;  // the source, or the loop's sources in the order they meet
};

// The closed voltage sources (V, VDC, E, H) of branches 1..branch_count that short a node or
// close a loop, each loop once, found in list order: a source whose nodes the sources before it
// already join closes the loop of itself and the path between them.
std::vector<SourceFault> find_source_faults(const CircuitRecord& c);

// Reports the faults in the manner of the check pass; true when there was one.
bool report_source_faults(const CircuitRecord& c, const ConfigData& config, ScreenLines& con);

#endif  // CIRQ_CIRCUIT_SOURCE_FAULTS_H
