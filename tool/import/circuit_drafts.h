// The drafts of a netlist's elements: one per branch to be laid down (a transformer's four as
// one, a V with z0 as two), with the references of the controlled sources.
#ifndef CIRQ_TOOL_IMPORT_CIRCUIT_DRAFTS_H
#define CIRQ_TOOL_IMPORT_CIRCUIT_DRAFTS_H

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tool/import/circuit_fitting.h"
#include "tool/import/netlist_elements.h"

struct DraftSet {
  std::vector<Draft> drafts;
  std::vector<int> draft_of;     // element -> its main draft (-1: none, a 0 A source left out)
  std::set<std::string> sensed;  // the nodes E and G sense
};

// The drafts in the elements' order. K's windings go into its transformer (a coupling outside
// 0.001 < k < 0.999999 refused with CIRQ's rule, one within 1e-3 of 1 warned of); SPICE's I, G
// and F have their nodes turned round; F and H refer to the draft of their voltage source.
std::optional<DeckError> make_drafts(const std::vector<NetlistElement>& el,
                                     std::vector<std::string>& warnings, DraftSet& out);

// How many sensing resistors E and G will need: one for each pair of sensed nodes that no
// branch able to control joins.
int sensing_resistors_needed(const std::vector<NetlistElement>& el, const DraftSet& set);

// Refers each E and G to the branch across its sensed nodes, its gain negated where that lies
// the other way round (the elements listed in reversed_gains), or to a 1e15 Ohm resistor added
// there with a warning.
void sense_branches(const std::vector<NetlistElement>& el, DraftSet& set,
                    std::vector<std::string>& warnings, std::vector<int>& reversed_gains);

#endif  // CIRQ_TOOL_IMPORT_CIRCUIT_DRAFTS_H
