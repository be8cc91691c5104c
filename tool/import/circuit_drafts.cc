// The drafts of the netlist's elements: the branches an import lays down, before they have
// numbers.
#include "tool/import/circuit_drafts.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "circuit/circuit_record.h"

namespace {

constexpr double SENSING_RESISTANCE = 1e15;  // across control nodes that no branch joins

using Refusal = std::optional<DeckError>;

DeckError at(const NetlistElement& e, const std::string& why) {
  return DeckError{e.place.line, why + e.used_by, e.place.file};
}

// The windings each K couples: checked, and taken out of the plain elements.
using ElementIndex = std::unordered_map<std::string_view, int>;  // full name -> element

Refusal couple_windings(const std::vector<NetlistElement>& el, const ElementIndex& by_name,
                        std::unordered_set<int>& coupled, std::vector<std::string>& warnings) {
  for (const NetlistElement& k : el) {
    if (k.kind != 'K') continue;
    for (const std::string& l : {k.control, k.control2}) {
      const auto found = by_name.find(l);
      if (found == by_name.end() || el[found->second].kind != 'L') {
        return at(k, k.name + " couples " + l + ", which is no inductor of the netlist");
      }
      if (!coupled.insert(found->second).second) {
        return at(k, l + " is coupled twice: only pairs of windings make a CIRQ transformer");
      }
      if (el[found->second].value <= 0.0)
        return at(k, "a transformer's windings need positive inductances");
      // SPICE divides such a winding's own inductance by m but not its mutual one.
      if (el[found->second].multiplier != 1.0) {
        return at(k, k.name + " couples " + l +
                         ", which has m=: SPICE divides its own inductance by m " +
                         "but not the coupling's; write the winding's inductance instead");
      }
    }
    // A negative coupling is the secondary turned round (when laid down).
    const double m = std::fabs(k.value);
    if (!(m > 0.001 && m < 0.999999)) {
      return at(
          k,
          k.name + " has k = " + k.typed +
              ": CIRQ's transformer needs 0.001 < k < 0.999999; k = 1 is an ideal transformer, which CIRQ "
              "cannot represent");
    }
    if (1.0 - m < 1e-3) {
      warnings.push_back(
          place_text(k.place) + ": " + k.name + " has k = " + k.typed +
          ": its leakage 1 - k is held to about 7 digits (32-bit storage), so results near resonance "
          "may differ from SPICE by up to about 1e-3");
    }
  }
  return std::nullopt;
}

// The draft of one element (a K's windings in its transformer), into a new draft x.
void draft_of(const NetlistElement& e, int k, const std::vector<NetlistElement>& el,
              const ElementIndex& by_name, Draft& x) {
  x.name = e.name;
  x.plus = e.plus;
  x.minus = e.minus;
  x.value1 = e.value;
  x.element = k;
  switch (e.kind) {
    case 'R':
      x.type = Resistor;
      break;
    case 'L':
      x.type = Inductor;
      break;
    case 'C':
      x.type = Capacitor;
      break;
    case 'V':
      x.type = e.ac ? AcVoltageSource : DcVoltageSource;
      x.value2 = e.ac ? e.phase : 0.0;
      break;
    case 'I':
      // SPICE drives from n+ through the source into n-; CIRQ into its plus node.
      x.type = e.ac ? AcCurrentSource : DcCurrentSource;
      x.value2 = e.ac ? e.phase : 0.0;
      std::swap(x.plus, x.minus);
      break;
    case 'E':
      x.type = VoltageControlledVoltageSource;
      break;
    case 'G':
      x.type = VoltageControlledSource;
      std::swap(x.plus, x.minus);
      break;
    case 'F':
      x.type = CurrentControlledSource;
      std::swap(x.plus, x.minus);
      break;
    case 'H':
      x.type = CurrentControlledVoltageSource;
      break;
    case 'K': {
      const NetlistElement& a = el[by_name.at(e.control)];
      const NetlistElement& b = el[by_name.at(e.control2)];
      x.type = Transformer;
      x.plus = a.plus;
      x.minus = a.minus;
      // The dots are the first nodes of the windings; a negative coupling puts the
      // secondary's dot at its second node.
      const bool turned = e.value < 0.0;
      x.plus2 = turned ? b.minus : b.plus;
      x.minus2 = turned ? b.plus : b.minus;
      x.value1 = a.value;
      x.value2 = b.value;
      x.coupling = e.value;
      x.merged = {by_name.at(e.control), by_name.at(e.control2)};
      break;
    }
    default:
      break;
  }
}

}  // namespace

Refusal make_drafts(const std::vector<NetlistElement>& el, std::vector<std::string>& warnings,
                    DraftSet& out) {
  // Only K, F and H name other elements.
  ElementIndex by_name;
  if (std::any_of(el.begin(), el.end(), [](const NetlistElement& e) {
        return e.kind == 'K' || e.kind == 'F' || e.kind == 'H';
      })) {
    by_name.reserve(el.size());
    for (int k = 0; k < static_cast<int>(el.size()); ++k) by_name[el[k].name] = k;
  }
  std::unordered_set<int> coupled;
  if (auto e = couple_windings(el, by_name, coupled, warnings)) return e;
  out.draft_of.assign(el.size(), -1);
  out.drafts.reserve(el.size());
  for (int k = 0; k < static_cast<int>(el.size()); ++k) {
    const NetlistElement& e = el[k];
    if (coupled.count(k)) continue;
    if (e.kind == 'I' && e.value == 0.0) {
      warnings.push_back(place_text(e.place) + ": " + e.name +
                         " is a source of 0 A and is left out");
      continue;
    }
    if (e.kind == 'E' || e.kind == 'G') {
      if (e.sense_plus == e.sense_minus) return at(e, e.name + " senses a node against itself");
      out.sensed.insert(e.sense_plus);
      out.sensed.insert(e.sense_minus);
    }
    if (e.port_resistance > 0.0) {
      // The port: z0 from n+ to an internal node, the source from there to n-.
      Draft& z = out.drafts.emplace_back();
      draft_of(e, k, el, by_name, z);
      z.type = Resistor;
      z.name = "Z" + e.name;
      z.minus = e.name + ".p";
      z.value1 = e.port_resistance;
      z.value2 = 0.0;
    }
    out.draft_of[k] = static_cast<int>(out.drafts.size());
    Draft& x = out.drafts.emplace_back();
    draft_of(e, k, el, by_name, x);
    if (e.port_resistance > 0.0) x.plus = e.name + ".p";
  }
  // F and H sense the current through a voltage source.
  for (int k = 0; k < static_cast<int>(el.size()); ++k) {
    const NetlistElement& e = el[k];
    if (e.kind != 'F' && e.kind != 'H') continue;
    const auto found = by_name.find(e.control);
    if (found == by_name.end() || el[found->second].kind != 'V') {
      return at(e, e.name + " senses the current in " + e.control +
                       ", which is no voltage source of the netlist");
    }
    out.drafts[out.draft_of[k]].controller = out.draft_of[found->second];
  }
  return std::nullopt;
}

namespace {

std::string pair_key(const std::string& a, const std::string& b) { return a + '\n' + b; }

// The first branch that can control, by its nodes in their order.
std::unordered_map<std::string, int> controlling_branches(const DraftSet& set) {
  std::unordered_map<std::string, int> across;
  for (int k = 0; k < static_cast<int>(set.drafts.size()); ++k) {
    const Draft& y = set.drafts[k];
    if (!y.gone && y.type != Transformer && can_control(y.type)) {
      across.emplace(pair_key(y.plus, y.minus), k);
    }
  }
  return across;
}

// The branch across a and b (the first of either way round), and whether it lies from b to a;
// -1 for none.
int branch_across(const std::unordered_map<std::string, int>& across, const std::string& a,
                  const std::string& b, bool& reversed) {
  const auto forward = across.find(pair_key(a, b));
  const auto backward = across.find(pair_key(b, a));
  int found = forward != across.end() ? forward->second : -1;
  reversed = false;
  if (backward != across.end() && (found < 0 || backward->second < found)) {
    found = backward->second;
    reversed = true;
  }
  return found;
}

bool senses(const NetlistElement& e) { return e.kind == 'E' || e.kind == 'G'; }

bool any_senses(const std::vector<NetlistElement>& el) {
  return std::any_of(el.begin(), el.end(), senses);
}

}  // namespace

int sensing_resistors_needed(const std::vector<NetlistElement>& el, const DraftSet& set) {
  if (!any_senses(el)) return 0;
  const auto across = controlling_branches(set);
  std::unordered_set<std::string> missing;  // pairs of nodes, in order of name
  for (int k = 0; k < static_cast<int>(el.size()); ++k) {
    const NetlistElement& e = el[k];
    bool reversed = false;
    if (!senses(e) || set.draft_of[k] < 0) continue;
    if (branch_across(across, e.sense_plus, e.sense_minus, reversed) >= 0) continue;
    missing.insert(e.sense_plus < e.sense_minus ? pair_key(e.sense_plus, e.sense_minus)
                                                : pair_key(e.sense_minus, e.sense_plus));
  }
  return static_cast<int>(missing.size());
}

void sense_branches(const std::vector<NetlistElement>& el, DraftSet& set,
                    std::vector<std::string>& warnings, std::vector<int>& reversed_gains) {
  if (!any_senses(el)) return;
  auto across = controlling_branches(set);
  for (int k = 0; k < static_cast<int>(el.size()); ++k) {
    const NetlistElement& e = el[k];
    if (!senses(e) || set.draft_of[k] < 0) continue;
    bool reversed = false;
    int found = branch_across(across, e.sense_plus, e.sense_minus, reversed);
    if (found < 0) {
      Draft s;
      s.type = Resistor;
      s.name = "S" + e.name;
      s.plus = e.sense_plus;
      s.minus = e.sense_minus;
      s.value1 = SENSING_RESISTANCE;
      found = static_cast<int>(set.drafts.size());
      set.drafts.push_back(s);
      across.emplace(pair_key(s.plus, s.minus), found);
      warnings.push_back(place_text(e.place) + ": no branch joins " + e.sense_plus + " and " +
                         e.sense_minus + ", which " + e.name +
                         " senses: a 1e15 Ohm resistor is added");
    }
    Draft& d = set.drafts[set.draft_of[k]];
    d.controller = found;
    if (reversed) {
      d.value1 = -d.value1;
      reversed_gains.push_back(k);
    }
  }
}
