// The elements of the flattened netlist that the importer knows, read from their cards.
#ifndef CIRQ_TOOL_IMPORT_NETLIST_ELEMENTS_H
#define CIRQ_TOOL_IMPORT_NETLIST_ELEMENTS_H

#include <optional>
#include <string>
#include <vector>

#include "tool/import/netlist_deck.h"
#include "tool/import/spice_cards.h"

struct NetlistElement {
  SourcePlace place;
  char kind = ' ';          // R L C K I V E F G H, upper case
  std::string name;         // full, upper case: R1, X1.R3
  std::string plus, minus;  // full node names, lower case; ground "0" (also written gnd)
  std::string sense_plus, sense_minus;  // E and G: the nodes they sense
  std::string control;           // F, H: the voltage source; K: the first inductor (full names)
  std::string control2;          // K: the second inductor
  double value = 0.0;            // R, L, C (m, ac= and temperature applied), gain, transresistance,
                                 // coupling; a source's magnitude
  std::string typed;             // the value as written (a coupling's, for its refusal)
  double phase = 0.0;            // an AC source's phase in degrees
  bool ac = false;               // a source with an ac part (else its dc value)
  double port_resistance = 0.0;  // V with portnum: its z0 in series (0: none)
  double multiplier = 1.0;       // R, L, C: m=, the elements in parallel (in value already)
  std::string used_by;           // where a subcircuit's element is used, for messages
};

struct ElementReading {
  std::vector<NetlistElement> elements;  // in the netlist's order
  std::vector<std::string> notes;        // parts skipped: transient sources, ic=, temperature
  std::vector<std::string> warnings;     // 4k7-style values
};

// One element per element card; element names (full) are compared without case and each may
// be used once. A value outside the range of CIRQ's 32-bit numbers is refused.
std::optional<DeckError> read_elements(const FlatNetlist& netlist, ElementReading& out);

bool is_ground(const std::string& node);

#endif  // CIRQ_TOOL_IMPORT_NETLIST_ELEMENTS_H
