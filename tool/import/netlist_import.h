// A SPICE netlist turned into a CIRQ circuit: elements into branches, node names into numbers.
// The reader works on text in memory; cirqtool import writes its circuit as a .CQI, and other
// commands take the same result.
#ifndef CIRQ_TOOL_IMPORT_NETLIST_IMPORT_H
#define CIRQ_TOOL_IMPORT_NETLIST_IMPORT_H

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "circuit/circuit_record.h"
#include "tool/import/netlist_deck.h"
#include "tool/import/spice_cards.h"

struct ImportOptions {
  std::vector<std::string> keep_nodes;  // never folded away (--keep), as the netlist names them
  int node_limit = MAX_NODES;           // what CIRQ holds: folding starts beyond these
  int branch_limit = MAX_GROWTH_BRANCHES;
  std::map<std::string, double> parameters;  // .param values replaced (names lower case)
  NetlistFileReader read_file;               // for .include and .lib; empty: the file system
};

// One CIRQ branch, with its values in 64 bits as the netlist gives them.
struct ImportedBranch {
  std::int16_t type = 0;
  std::string name;  // the (at most) 8 characters written
  int plus_node = 0, minus_node = 0;
  double value1 = 0.0, value2 = 0.0;
  int dep_ref = 1;
  int element = -1;  // the element it comes from (index into elements); -1: a sensing resistor
};

struct ImportedElement {
  std::string name;  // full: R1, X1.R3
  char kind = ' ';
  SourcePlace place;
  std::string plus, minus;      // its first and second node as the netlist names them (full)
  std::vector<int> branches;    // its CIRQ branch numbers (a fold shares one; K takes four)
  bool turned_round = false;    // I, G, F: CIRQ's branch has SPICE's nodes the other way round
  bool sense_reversed = false;  // E, G: the sensed branch lies the other way: the gain negated
};

struct ImportedNode {
  std::string name;  // full: out, X1.n2, V1.p; ground "0"
  int number = 0;
};

struct NetlistImport {
  CircuitRecord circuit;  // branches, count and remarks (the title); no name or stamp
  std::vector<ImportedBranch> branches;  // branch j is branches[j - 1]
  std::vector<ImportedElement> elements;
  std::vector<ImportedNode> nodes;        // ground first, then every node kept
  std::vector<std::string> folded_nodes;  // folded away to fit
  std::optional<AcCard> ac;
  std::vector<std::string> output_nodes;  // named by the output cards, first named first
  std::vector<ParameterScope::Definition> parameters;          // the netlist's own .param values
  std::vector<std::pair<std::string, std::string>> shortened;  // full name, name written
  std::vector<std::string> warnings;  // folds, sensing resistors added, 4k7 values, shortened names
  std::vector<std::string> notes;     // cards and parts skipped, files read in
  std::optional<DeckError> refusal;   // set: nothing else is to be used

  // The number of a node by its name in the netlist (any case); -1 if it has none.
  int node_number(const std::string& name) const;

  // The nodes by their names in lower case, the first listed where two differ only in case.
  std::unordered_map<std::string, int> node_numbers;
};

// Reads the netlist's subset: R, L, C, K (as a transformer), I and V (ac and dc), E, F, G, H
// and subcircuits. SPICE's I, G and F drive their current from n+ through the source into n-:
// their CIRQ branches have the nodes the other way round. E and G sense the branch across
// their control nodes (a 1e15 Ohm resistor is added where there is none); F and H the current
// through a voltage source. Every node is kept; only where the circuit would not fit CIRQ are
// series and parallel R-L and R-C pairs folded, never through a node an output card or
// keep_nodes names. Numeric node names 1 to 56 keep their numbers, other names take the
// numbers no numeric name holds, in order of appearance. path names the netlist, for .include.
NetlistImport import_netlist(std::string_view text, const std::string& path,
                             const ImportOptions& options);

#endif  // CIRQ_TOOL_IMPORT_NETLIST_IMPORT_H
