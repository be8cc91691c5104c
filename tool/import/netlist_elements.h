// The elements of a SPICE deck that the importer knows, read from their cards.
#ifndef CIRQ_TOOL_IMPORT_NETLIST_ELEMENTS_H
#define CIRQ_TOOL_IMPORT_NETLIST_ELEMENTS_H

#include <optional>
#include <string>
#include <vector>

#include "tool/import/spice_cards.h"

struct NetlistElement {
  int line = 0;
  char kind = ' ';       // R L C K I V E F G H, upper case
  std::string name;      // upper case
  std::string plus, minus;           // node names, lower case; ground "0" (also written gnd)
  std::string sense_plus, sense_minus;  // E and G: the nodes they sense
  std::string control;   // F, H: the voltage source; K: the first inductor
  std::string control2;  // K: the second inductor
  double value = 0.0;    // R, L, C, gain, transresistance, coupling; a source's magnitude
  double phase = 0.0;    // an AC source's phase in degrees
  bool ac = false;       // a source with an ac part (else its dc value)
};

// One element per element card, in the deck's order; element names are compared without case,
// and each may be used once.
std::optional<DeckError> read_elements(const SpiceDeck& deck, std::vector<NetlistElement>& out);

bool is_ground(const std::string& node);

#endif  // CIRQ_TOOL_IMPORT_NETLIST_ELEMENTS_H
