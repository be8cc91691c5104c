// The listing's column heads and branch lines, as lis and the circuit file's listing show them.
#ifndef CIRQ_CIRCUIT_CIRCUIT_LISTING_H
#define CIRQ_CIRCUIT_CIRCUIT_LISTING_H

#include <string>
#include <string_view>

#include "circuit/circuit_record.h"
#include "common/config_image.h"

// Listed as closed only with a reference to a branch of the list: markers count as open.
inline bool listed_closed(const CircuitRecord& c, const Branch& b) {
  return b.dep_ref > 0 && b.dep_ref <= c.branch_count;
}

// The two lines that head the listing's columns, in line with branch_line's fields.
constexpr std::string_view LISTING_HEADING = " Br#  Descr.   +Node -Node              Values";
constexpr std::string_view LISTING_RULE = " ===  ========   ++   --    =============   =============";

// The listing line of branch j (1..branch_count) after the left margin, without the screen
// colour that precedes it. An open branch, or a dependent one whose reference is pending or
// lost, carries asterisks around its fields.
std::string branch_line(const CircuitRecord& c, const ConfigData& config, int j);

#endif  // CIRQ_CIRCUIT_CIRCUIT_LISTING_H
