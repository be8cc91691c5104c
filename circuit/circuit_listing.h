// The listing line of a branch, as lis and the listing of the circuit file show it.
#ifndef CIRQ_CIRCUIT_CIRCUIT_LISTING_H
#define CIRQ_CIRCUIT_CIRCUIT_LISTING_H

#include <string>

#include "circuit/circuit_record.h"
#include "common/config_image.h"

// Listed as closed only with a reference to a branch of the list: markers count as open.
inline bool listed_closed(const CircuitRecord& c, const Branch& b) {
  return b.dep_ref > 0 && b.dep_ref <= c.branch_count;
}

// The listing line of branch j (1..branch_count) after the left margin, without the screen
// colour that precedes it. An open branch, or a dependent one whose reference is pending or
// lost, carries asterisks around its fields.
std::string branch_line(const CircuitRecord& c, const ConfigData& config, int j);

#endif  // CIRQ_CIRCUIT_CIRCUIT_LISTING_H
