// A SPICE netlist turned into a CIRQ circuit: elements into branches, node names into numbers.
#ifndef CIRQ_TOOL_IMPORT_NETLIST_IMPORT_H
#define CIRQ_TOOL_IMPORT_NETLIST_IMPORT_H

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "circuit/circuit_record.h"
#include "tool/import/spice_cards.h"

// Where a branch came from: its element (the first of a merged pair), whether its nodes are the
// element's turned round, and its values in 64 bits.
struct ImportedBranch {
  std::string element;  // "" for a member of a transformer after its first, a sensing resistor
  std::vector<std::string> merged;  // the other elements a pair took in
  bool turned = false;
  double value1 = 0.0, value2 = 0.0;
};

struct NetlistImport {
  CircuitRecord circuit;  // branches, count and remarks (the title); no name or stamp
  std::vector<std::pair<std::string, int>> nodes;  // every node name with its number
  std::vector<std::string> warnings;  // shortened names, sensing resistors added
  std::vector<std::string> notes;     // cards skipped
  std::vector<ImportedBranch> origins;  // one per branch, in branch order
};

// Reads the netlist's subset: R, L, C, K (as a transformer), I and V (ac and dc), E, F, G and H.
// SPICE's I, G and F drive their current from n+ through the source into n-: their CIRQ
// branches have the nodes the other way round. E and G sense the branch across their control
// nodes (a 1e15 Ohm resistor is added where there is none); F and H the current through a
// voltage source. A resistor in series with an L or C through a node nothing else touches
// becomes a series pair, one in parallel with it a parallel pair. Numeric node names 1 to 56
// keep their numbers, other names take the free numbers in order of appearance, ground is 0 or
// gnd. Anything else is refused with its line.
// Nodes and elements named in keep (lower-case nodes, upper-case elements) are never merged
// into a pair.
std::optional<DeckError> import_netlist(std::string_view text, NetlistImport& out,
                                        const std::set<std::string>& keep = {});

#endif  // CIRQ_TOOL_IMPORT_NETLIST_IMPORT_H
