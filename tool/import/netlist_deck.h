// The deck interpreted: .param values, subcircuits flattened into the element cards of one
// circuit, the .ac card, the nodes the output cards name, and the cards that do nothing in an AC
// analysis skipped with a note each.
#ifndef CIRQ_TOOL_IMPORT_NETLIST_DECK_H
#define CIRQ_TOOL_IMPORT_NETLIST_DECK_H

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tool/import/parameter_scope.h"
#include "tool/import/spice_cards.h"

// Where an element card stands in the flattened circuit: the names its nodes and the elements
// it refers to take, and the parameters its values see.
struct InstanceContext {
  std::string prefix;                        // "" at the top, "X1." inside X1, "X1.X2." below
  std::map<std::string, std::string> ports;  // a subcircuit's port (lower case) -> the node outside
  const std::set<std::string>* globals = nullptr;  // nodes .global keeps the same everywhere
  ParameterScope* scope = nullptr;
  std::string used_by;  // " (in subcircuit amp at line 3, used by X1 at line 12)"; "" at the top

  // A node's name in the whole circuit, lower case but for the instance prefix; ground is "0".
  std::string node(const std::string& local) const;
  // An element's full name (X1.R3), from its name in this subcircuit.
  std::string element(const std::string& local) const;
};

struct PlacedElement {
  const SpiceCard* card;           // as written, in the deck (which outlives the flat netlist)
  const InstanceContext* context;  // its subcircuit instance (or the top)
};

struct AcCard {
  std::string variation;  // "dec", "oct" or "lin"
  int points = 0;
  double start = 0.0, stop = 0.0;
  SourcePlace place;
};

struct OutputName {
  std::string node;  // lower case, as the netlist's nodes are named
  bool bare =
      false;  // a bare word (print out) rather than v(out): a node only if one has that name
};

struct FlatNetlist {
  std::vector<PlacedElement>
      elements;  // in the netlist's order, instances expanded where they stand
  std::optional<AcCard> ac;
  std::vector<OutputName> outputs;    // in the order the output cards name them
  double temperature = 27.0;          // .temp, degrees C
  double nominal_temperature = 27.0;  // .options tnom=
  std::vector<std::string> notes;
  std::vector<std::string> warnings;
  // Storage the elements point into.
  std::deque<ParameterScope> scopes;  // the netlist's own first
  std::deque<InstanceContext> contexts;
  std::set<std::string> globals;
};

// Interprets the deck. overrides replace the values of the netlist's own .param parameters
// (names lower case), as a study that changes one would. Refuses an unknown dot card, a model,
// a missing or recursive subcircuit, instances nested deeper than 10 levels and a parameter
// that cannot be evaluated.
std::optional<DeckError> flatten_deck(const SpiceDeck& deck,
                                      const std::map<std::string, double>& overrides,
                                      FlatNetlist& out);

#endif  // CIRQ_TOOL_IMPORT_NETLIST_DECK_H
