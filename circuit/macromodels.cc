// Macromodel entry and the member groups.
#include "circuit/macromodels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "circuit/circuit_texts.h"
#include "circuit/entry_dialogue.h"
#include "common/ansi.h"
#include "common/console.h"

namespace {

constexpr float THERMAL_VOLTAGE = 0.027f;  // volt, at the working temperature of the transistor

std::int16_t to_node(int n) { return static_cast<std::int16_t>(n); }

// Sets nodes, values and reference only; type code and nomenclature must already be in place. A
// member that depends on no other keeps reference 1.
void set_member(Branch& m, std::int16_t plus, std::int16_t minus, float value1, float value2,
                int dep_ref = 1) {
  m.plus_node = plus;
  m.minus_node = minus;
  m.value1 = value1;
  m.value2 = value2;
  m.dep_ref = static_cast<std::int16_t>(dep_ref);
}

// The first and second parameter of a value prompt (PromptTable entry), asked until neither is
// zero; the transformer's second prompt asks the coupling alone, within 0.001 and 0.999999.
// False when the back-up word is typed.
bool ask_parameters(const ConfigData& config, Console& con, const FixedText<8>& nomenclature, int entry, bool coupling_only,
                    float& a, float& b) {
  for (;;) {
    con.say(circuit_texts::ENTRY_COLOURS);
    // The prompt text ends in its colon: the answer follows it directly.
    std::string prompt = value_prompt(config, nomenclature, entry);
    // Drops the blank that value_prompt adds at the end.
    prompt.pop_back();
    con.prompt(prompt);
    const FixedText<48> answer(value_blanks_as_separators(read_entry_text(con), false).view());
    // Tested before the numbers are read, so that the word is not refused for its letters.
    if (is_back_up_word(config, answer)) return false;
    const ThreeNumbers n = read_three_numbers(answer, config.suffixes);
    if (!number_accepted(con, n.letters, n.note)) continue;
    a = n.first;
    // The stand-alone coupling has no second number: 1 passes the zero test below, and the
    // transformer never uses it as p4.
    b = coupling_only ? 1.0f : n.second;
    if (a == 0.0f || b == 0.0f) {
      con.say(std::string(circuit_texts::CAUTION_ZERO_VALUES) + message_suffix(config));
      continue;
    }
    // Compared as 32-bit reals: 0.001 and 0.999999 typed are themselves refused.
    if (coupling_only && !(a > 0.001f && a < 0.999999f)) {
      con.say(" " ANSI_RED "Coefficient of Coupling must be within 0.001 and 0.999" +
              message_suffix(config));
      continue;
    }
    return true;
  }
}

}  // namespace

// Works out the members from parameters that must be non-zero, as several are divisors. first is
// the branch number of members[0], and dependent members refer to others by branch number: with
// first 5, first + 1 is branch 6.
void lay_down_macromodel(const MacromodelInput& in, int first, float full_turn, MemberGroup& members) {
  const auto kind = static_cast<std::int16_t>(in.type - 13);
  for (int i = 0; i < group_size(kind); ++i) {
    Branch& m = members[i];
    // A starting code from kind and member index: kind 4, member 2 gives 100 * 42 + 1 = 4201. The
    // cases below then set each member's final code.
    m.type_code = static_cast<std::int16_t>(100 * (10 * kind + i) + 1);
    m.nomenclature = in.nomenclature;
    m.dep_nomenclature.clear();
    m.dep_ref = 1;
  }
  const std::int16_t n1 = in.nodes[1], n2 = in.nodes[2], n3 = in.nodes[3], n4 = in.nodes[4];
  const float p1 = in.p1, p2 = in.p2, p3 = in.p3, p4 = in.p4;
  switch (in.type) {
    case Transformer: {
      // The turns ratio counts squared: p1 = 4 and p2 = 2 give 1.
      const float ls = p1 / (p2 * p2);  // secondary inductance
      const float c = 1.0f - p3 * p3;   // the uncoupled share of each winding
      members[0].type_code = 1003;
      members[1].type_code = 1103;
      members[2].type_code = 1213;
      members[3].type_code = 1313;
      set_member(members[0], n1, n2, p1 * c, p1);
      set_member(members[1], n4, n3, ls * c, ls);
      // The two dependent members refer crosswise: this one, on the primary nodes, to the
      // secondary member, the next one to the primary member.
      set_member(members[2], n1, n2, p3 / p2, p3, first + 1);
      set_member(members[3], n4, n3, p3 * p2, p2, first);
      break;
    }
    case TransmissionLine:
      members[0].type_code = 2015;
      members[1].type_code = 2115;
      members[2].type_code = 2215;
      // A pi: one member from n1 to n3, and one from each of these to the common node n2. n4 is
      // not used.
      set_member(members[0], n1, n3, p1, p2);
      set_member(members[1], n1, n2, p3, 0.0f);
      set_member(members[2], n2, n3, p4, 0.0f);
      break;
    case Transistor: {
      // A gain of 100 at 1 mA gives 100 * 0.027 / 0.001 = 2700 ohm. The next member's value needs
      // it too.
      const float h = p1 * THERMAL_VOLTAGE / p3;  // base-emitter resistance
      members[0].type_code = 3001;
      members[1].type_code = 3102;
      members[2].type_code = 3213;
      members[3].type_code = 3301;
      set_member(members[0], n1, n2, h, p1);
      // Sized so that full_turn * p2 * h * value1 is 1.
      set_member(members[1], n1, n2, 1.0f / (p2 * full_turn * h), p2);
      set_member(members[2], n3, n2, -p1, p3, first);
      set_member(members[3], n3, n2, 1.0f / p4, p4);
      break;
    }
    case OpAmp: {
      const float t = 1.0f / p2;
      // The gain in decibels becomes a plain ratio, then is divided by p4: 100 dB and 75 ohm give
      // 100000 / 75, about 1333.
      const float g = std::pow(10.0f, p1 / 20.0f) / p4;  // output transconductance
      members[0].type_code = 4001;
      members[1].type_code = 4101;
      members[2].type_code = 4201;
      members[3].type_code = 4312;
      members[4].type_code = 4412;
      set_member(members[0], n1, n4, p3, p1);
      set_member(members[1], n2, n4, p3, p2);
      set_member(members[2], n3, n4, p4, 0.0f);
      // The two output members refer to the two input members with opposite signs, so the output
      // follows the difference of the inputs.
      set_member(members[3], n3, n4, g, -t, first);
      set_member(members[4], n3, n4, -g, t, first + 1);
      break;
    }
    default:
      break;
  }
}

// Settles the nodes first, then asks both parameter pairs until the members laid down from them
// are finite. members may hold a refused attempt when false is returned, so it counts only on
// true.
bool enter_macromodel(const ConfigData& config, Console& con, std::int16_t type, const FixedText<8>& nomenclature,
                      const Fields& entry_line, int first, MemberGroup& members) {
  MacromodelInput in;
  in.type = type;
  in.nomenclature = nomenclature;

  // Nodes typed after the nomenclature count only when the first two are both there.
  bool from_entry_line = !entry_line[2].blank() && !entry_line[3].blank();
  for (;;) {
    std::array<FixedText<48>, 5> typed;
    if (from_entry_line) {
      // Field 1 of the entry line is the nomenclature, so its nodes sit one field later than on a
      // line asked for.
      for (int k = 1; k <= 4; ++k) typed[k] = entry_line[k + 1];
    } else {
      con.prompt(std::string(config.promptTable[type].trimmed()) + " ");
      const Fields f = split_fields(blanks_as_separators(read_entry_text(con)));
      for (int k = 1; k <= 4; ++k) typed[k] = f[k];
    }
    // Cleared before the tests, so that a refusal leads to the prompt instead of reading the same
    // fields again.
    from_entry_line = false;
    // Slot 0 is unused. The search stops at the first split field, so one hint is shown a try.
    if (std::any_of(typed.begin() + 1, typed.end(), [&](const FixedText<48>& n) { return refuse_split_node(con, n); })) {
      continue;
    }
    int above_ground = 0;
    bool too_high = false;
    for (int k = 1; k <= 4; ++k) {
      const int n = typed_node(typed[k], config.suffixes);
      if (n > MAX_NODES) too_high = true;
      if (n > 0) ++above_ground;
      // A node above the limit may be stored here, but the loop replaces it before the nodes are
      // used.
      in.nodes[k] = to_node(n);
    }
    if (too_high) {
      con.say(std::string(circuit_texts::NODE_ABOVE_56) + message_suffix(config) + " " ANSI_CYAN);
      continue;
    }
    // Counts fields, not different nodes: 3, 3, 0, 0 passes.
    if (above_ground < 2) {
      con.say(" " ANSI_RED " At least 2 Nodes must be non-zero" + message_suffix(config) +
              " " ANSI_CYAN);
      continue;
    }
    break;
  }

  // Each macromodel has two neighbouring prompts: type 14 uses entries 18 and 19, type 15 uses 20
  // and 21.
  const int entry = 2 * (type - 5);
  for (;;) {
    if (!ask_parameters(config, con, nomenclature, entry, false, in.p1, in.p2)) return false;
    if (!ask_parameters(config, con, nomenclature, entry + 1, type == Transformer, in.p3, in.p4)) return false;
    lay_down_macromodel(in, first, config.fullTurn, members);
    // Parameters such as a gain of 1e12 dB or a collector current of 1e-40 A would store
    // infinite member values: they are refused and asked again.
    bool finite = true;
    for (int i = 0; i < group_size(static_cast<std::int16_t>(type - 13)); ++i) {
      finite = finite && std::isfinite(members[i].value1) && std::isfinite(members[i].value2);
    }
    // A refusal starts again at the first pair, because a member value can depend on both pairs,
    // as the transistor's h does on p1 and p3.
    if (finite) return true;
    con.say(" " ANSI_RED " Values out of range for this Macromodel" + message_suffix(config));
  }
}
