// The branches an import lays down, before they have numbers: where the circuit would not fit
// CIRQ, series and parallel R-L and R-C pairs are folded until it does.
#ifndef CIRQ_TOOL_IMPORT_CIRCUIT_FITTING_H
#define CIRQ_TOOL_IMPORT_CIRCUIT_FITTING_H

#include <bitset>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "circuit/circuit_record.h"

// A branch being built: its CIRQ type and values, its nodes by name, and what it refers to.
struct Draft {
  std::int16_t type = 0;
  std::string name;
  std::string plus, minus;
  std::string plus2, minus2;  // a transformer's secondary
  double value1 = 0.0, value2 = 0.0;
  double coupling = 0.0;    // a transformer's k
  int element = -1;         // the element it came from; -1 for an added sensing resistor
  std::vector<int> merged;  // other elements it carries: a fold's partner, a transformer's windings
  int controller = -1;      // F, H: the draft of the controlling source; E, G: of the sensed branch
  bool gone = false;        // folded into another
};

// The number of a node name 1 to 56, which keeps its number; 0 for any other name.
inline int kept_number(const std::string& node) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (node.empty() || node.size() > 2 || node[0] == '0' || !digit(node[0])) return 0;
  if (node.size() == 1) return node[0] - '0';
  if (!digit(node[1])) return 0;
  const int k = 10 * (node[0] - '0') + (node[1] - '0');
  return k <= MAX_NODES ? k : 0;
}

// The names 1 to 56 that the drafts use, by their numbers.
using NumericNames = std::bitset<MAX_NODES + 1>;
inline bool is_numeric(const std::string& node, const NumericNames& numeric_names) {
  return numeric_names[static_cast<std::size_t>(kept_number(node))];  // 0 is never set
}

struct FitLimits {
  int nodes = 0;     // besides ground
  int branches = 0;  // a transformer counts four
};

// What the drafts need: nodes besides ground (every name 1 to 56 counts, kept or not, since
// its number stays its own) and branches.
FitLimits needs_of(const std::vector<Draft>& drafts, const NumericNames& numeric_names);

// Folds pairs until the drafts fit within limits (extra branches to be added later counted in
// extra_branches): series pairs through nodes that nothing else touches and that are not
// protected (first through nodes whose fold frees a number), then parallel pairs. Each fold is
// a warning ("R1 and C1 through node out folded into SC R1"); the nodes folded away are listed.
void fold_to_fit(std::vector<Draft>& drafts, const std::set<std::string>& protected_nodes,
                 const NumericNames& numeric_names, const FitLimits& limits, int extra_branches,
                 std::vector<std::string>& warnings, std::vector<std::string>& folded_nodes);

#endif  // CIRQ_TOOL_IMPORT_CIRCUIT_FITTING_H
