// The macromodels (transformer, transmission line, transistor, op-amp): the dialogue that enters
// one and the fixed group of ordinary branches it is stored as.
#ifndef CIRQ_CIRCUIT_MACROMODELS_H
#define CIRQ_CIRCUIT_MACROMODELS_H

#include <array>
#include <cstdint>

#include "circuit/circuit_record.h"
#include "common/config_image.h"
#include "common/number_entry.h"

class Console;

// The members of one element, position 0 first (an ordinary branch uses slot 0 alone).
using MemberGroup = std::array<Branch, 5>;

// What the user gives for a macromodel of typed type 14..17: nodes N1..N4 (slots 1..4) in the
// order typed, and the four parameters (p4 is 1 for the transformer, which does not ask it).
struct MacromodelInput {
  std::int16_t type = 0;
  FixedText<8> nomenclature;
  std::array<std::int16_t, 5> nodes{};
  float p1 = 0.0f, p2 = 0.0f, p3 = 0.0f, p4 = 0.0f;
};

// The members of the macromodel whose first member will be branch first, in member order:
// type codes, nodes, values and references (the controlled members refer to branches of the
// group by number), all closed, all carrying the typed nomenclature. full_turn is 2 pi.
void lay_down_macromodel(const MacromodelInput& in, int first, float full_turn, MemberGroup& members);

// The dialogue after the type has been recognised for branch first: nodes (from fields 2 to 5
// of the entry line when its fields 2 and 3 are both given, otherwise prompted), then the two
// value prompts, each repeated until its answer is acceptable. Writes on the screen. False
// when the back-up word is typed at a value prompt.
bool enter_macromodel(const ConfigData& config, Console& con, std::int16_t type, const FixedText<8>& nomenclature,
                      const Fields& entry_line, int first, MemberGroup& members);

#endif  // CIRQ_CIRCUIT_MACROMODELS_H
