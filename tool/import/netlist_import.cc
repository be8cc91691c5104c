// From netlist elements to CIRQ branches.
#include "tool/import/netlist_import.h"

#include <cmath>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

#include "circuit/macromodels.h"
#include "tool/import/circuit_fitting.h"
#include "tool/import/netlist_elements.h"
#include "tool/input_file.h"

namespace {

constexpr double SENSING_RESISTANCE = 1e15;  // across control nodes that no branch joins

using Refusal = std::optional<DeckError>;

DeckError at(const NetlistElement& e, const std::string& why) {
  return DeckError{e.place.line, why + e.used_by, e.place.file};
}

// The windings each K couples: checked, and taken out of the plain elements.
Refusal couple_windings(const std::vector<NetlistElement>& el,
                        const std::unordered_map<std::string, int>& by_name,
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

// The draft of one element (a K's windings in its transformer).
Draft draft_of(const NetlistElement& e, int k, const std::vector<NetlistElement>& el,
               const std::unordered_map<std::string, int>& by_name) {
  Draft x;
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
  return x;
}

struct DraftSet {
  std::vector<Draft> drafts;
  std::vector<int> draft_of;  // element -> its main draft (-1: none)
  std::set<std::string> sensed;
};

// One draft per branch to be laid down (a transformer's four as one, V with z0 as two).
Refusal make_drafts(const std::vector<NetlistElement>& el, std::vector<std::string>& warnings,
                    DraftSet& out) {
  std::unordered_map<std::string, int> by_name;
  for (int k = 0; k < static_cast<int>(el.size()); ++k) by_name[el[k].name] = k;
  std::unordered_set<int> coupled;
  if (auto e = couple_windings(el, by_name, coupled, warnings)) return e;
  out.draft_of.assign(el.size(), -1);
  for (int k = 0; k < static_cast<int>(el.size()); ++k) {
    const NetlistElement& e = el[k];
    if (coupled.count(k)) continue;
    Draft x = draft_of(e, k, el, by_name);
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
      Draft z = x;
      z.type = Resistor;
      z.name = "Z" + e.name;
      z.minus = e.name + ".p";
      z.value1 = e.port_resistance;
      z.value2 = 0.0;
      x.plus = z.minus;
      out.drafts.push_back(z);
    }
    out.draft_of[k] = static_cast<int>(out.drafts.size());
    out.drafts.push_back(x);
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

std::string pair_key(const std::string& a, const std::string& b) { return a + '\n' + b; }

// The branch across each pair of nodes that E and G sense (its gain negated where it lies the
// other way round), else an added sensing resistor. Returns how many were added; with count
// only, changes nothing.
int sense_branches(const std::vector<NetlistElement>& el, DraftSet& set,
                   std::vector<ImportedElement>* elements, std::vector<std::string>* warnings) {
  std::unordered_map<std::string, int> across;  // "plus\nminus" -> the first controlling draft
  for (int k = 0; k < static_cast<int>(set.drafts.size()); ++k) {
    const Draft& y = set.drafts[k];
    if (!y.gone && y.type != Transformer && can_control(y.type))
      across.emplace(pair_key(y.plus, y.minus), k);
  }
  int added = 0;
  for (int k = 0; k < static_cast<int>(el.size()); ++k) {
    const NetlistElement& e = el[k];
    if ((e.kind != 'E' && e.kind != 'G') || set.draft_of[k] < 0) continue;
    const auto forward = across.find(pair_key(e.sense_plus, e.sense_minus));
    const auto backward = across.find(pair_key(e.sense_minus, e.sense_plus));
    int found = forward != across.end() ? forward->second : -1;
    bool reversed = false;
    if (backward != across.end() && (found < 0 || backward->second < found)) {
      found = backward->second;
      reversed = true;
    }
    if (found < 0) {
      ++added;
      if (elements == nullptr) continue;
      Draft s;
      s.type = Resistor;
      s.name = "S" + e.name;
      s.plus = e.sense_plus;
      s.minus = e.sense_minus;
      s.value1 = SENSING_RESISTANCE;
      found = static_cast<int>(set.drafts.size());
      set.drafts.push_back(s);
      across.emplace(pair_key(s.plus, s.minus), found);
      warnings->push_back(place_text(e.place) + ": no branch joins " + e.sense_plus + " and " +
                          e.sense_minus + ", which " + e.name +
                          " senses: a 1e15 Ohm resistor is added");
    }
    if (elements == nullptr) continue;
    Draft& d = set.drafts[set.draft_of[k]];
    d.controller = found;
    if (reversed) {
      d.value1 = -d.value1;
      (*elements)[k].sense_reversed = true;
    }
  }
  return added;
}

// Numeric names 1..56 keep their numbers; the others take the numbers no numeric name of the
// netlist holds, in order of appearance.
void number_nodes(const std::vector<Draft>& d, const std::set<std::string>& numeric_names,
                  std::unordered_map<std::string, int>& number, std::vector<ImportedNode>& listed) {
  std::set<int> taken;
  for (const std::string& n : numeric_names) taken.insert(std::stoi(n));
  listed.push_back({"0", 0});
  number["0"] = 0;
  int next = 1;
  for (const Draft& x : d) {
    if (x.gone) continue;
    for (const std::string* n : {&x.plus, &x.minus, &x.plus2, &x.minus2}) {
      if (n->empty() || number.count(*n)) continue;
      int k = 0;
      if (numeric_names.count(*n)) {
        k = std::stoi(*n);
      } else {
        while (taken.count(next)) ++next;
        k = next++;
      }
      number[*n] = k;
      listed.push_back({*n, k});
    }
  }
}

// Names of up to 8 characters, made unique where cutting them makes two the same.
void shorten_names(std::vector<Draft>& d, NetlistImport& out) {
  std::unordered_set<std::string> used;
  for (const Draft& x : d) {
    if (!x.gone && x.name.size() <= 8) used.insert(x.name);
  }
  for (Draft& x : d) {
    if (x.gone || x.name.size() <= 8) continue;
    std::string name = x.name.substr(0, 8);
    for (int k = 1; used.count(name); ++k) {
      const std::string tag = std::to_string(k);
      name = x.name.substr(0, 8 - tag.size()) + tag;
    }
    used.insert(name);
    out.warnings.push_back("the name " + x.name + " is shortened to " + name);
    out.shortened.push_back({x.name, name});
    x.name = name;
  }
}

// The branches in the drafts' order; a transformer takes four.
void lay_down(const std::vector<Draft>& d, const std::unordered_map<std::string, int>& number,
              NetlistImport& out) {
  CircuitRecord& c = out.circuit;
  std::vector<int> branch_of_draft(d.size(), 0);
  int count = 0;
  const auto node = [&](const std::string& n) { return static_cast<std::int16_t>(number.at(n)); };
  const auto belongs = [&](const Draft& x, int branch) {
    if (x.element >= 0) out.elements[x.element].branches.push_back(branch);
    for (const int e : x.merged) out.elements[e].branches.push_back(branch);
  };
  for (std::size_t k = 0; k < d.size(); ++k) {
    const Draft& x = d[k];
    if (x.gone) continue;
    if (x.type == Transformer) {
      MacromodelInput in;
      in.type = Transformer;
      in.nomenclature = typed_nomenclature(x.name);
      in.nodes = {0, node(x.plus), node(x.minus), node(x.plus2), node(x.minus2)};
      in.p1 = static_cast<float>(x.value1);
      in.p2 = static_cast<float>(std::sqrt(x.value1 / x.value2));
      in.p3 = static_cast<float>(std::fabs(x.coupling));
      in.p4 = 1.0f;
      MemberGroup members;
      lay_down_macromodel(in, count + 1, static_cast<float>(2.0 * std::numbers::pi), members);
      // The members' values again in 64 bits, as lay_down_macromodel forms them in 32.
      const double p2 = std::sqrt(x.value1 / x.value2);
      const double p3 = std::fabs(x.coupling);
      const double ls = x.value1 / (p2 * p2);
      const double wide[4][2] = {{x.value1 * (1.0 - p3 * p3), x.value1},
                                 {ls * (1.0 - p3 * p3), ls},
                                 {p3 / p2, p3},
                                 {p3 * p2, p2}};
      for (int m = 0; m < 4; ++m) {
        c.branch(++count) = members[m];
        const Branch& b = members[m];
        out.branches.push_back({b.type_code, x.name, b.plus_node, b.minus_node, wide[m][0],
                                wide[m][1], b.dep_ref, x.element});
        belongs(x, count);
      }
      continue;
    }
    Branch& b = c.branch(++count);
    b.type_code = x.type;
    b.nomenclature = typed_nomenclature(x.name);
    b.plus_node = node(x.plus);
    b.minus_node = node(x.minus);
    b.value1 = static_cast<float>(x.value1);
    b.value2 = static_cast<float>(x.value2);
    b.dep_ref = 1;
    branch_of_draft[k] = count;
    out.branches.push_back(
        {x.type, x.name, b.plus_node, b.minus_node, x.value1, x.value2, 1, x.element});
    belongs(x, count);
  }
  c.branch_count = static_cast<std::int16_t>(count);
  for (std::size_t k = 0; k < d.size(); ++k) {
    const Draft& x = d[k];
    if (x.gone || x.type == Transformer || !is_dependent_type(x.type)) continue;
    const int target = branch_of_draft[x.controller];
    c.branch(branch_of_draft[k]).dep_ref = static_cast<std::int16_t>(target);
    out.branches[branch_of_draft[k] - 1].dep_ref = target;
  }
}

}  // namespace

int NetlistImport::node_number(const std::string& name) const {
  const std::string wanted = lower(name) == "gnd" ? "0" : lower(name);
  for (const ImportedNode& n : nodes) {
    if (lower(n.name) == wanted) return n.number;
  }
  return -1;
}

namespace {

// The nodes that stay whatever the fit: named by output cards or --keep, sensed by E and G.
// The output nodes are listed in out, in the netlist's names.
std::set<std::string> protected_nodes(const FlatNetlist& flat, const ImportOptions& options,
                                      const DraftSet& set, NetlistImport& out) {
  std::unordered_map<std::string, std::string> by_lower;
  for (const Draft& x : set.drafts) {
    for (const std::string* n : {&x.plus, &x.minus, &x.plus2, &x.minus2}) {
      if (!n->empty()) by_lower.emplace(lower(*n), *n);
    }
  }
  std::set<std::string> kept = set.sensed;
  std::unordered_set<std::string> listed;
  for (const OutputName& o : flat.outputs) {
    const auto found = by_lower.find(o.node);
    if (found == by_lower.end()) {
      if (!o.bare)
        out.warnings.push_back("an output card names the node " + o.node +
                               ", which the netlist does not have");
      continue;
    }
    kept.insert(found->second);
    if (found->second != "0" && listed.insert(found->second).second)
      out.output_nodes.push_back(found->second);
  }
  for (const std::string& k : options.keep_nodes) {
    const auto found = by_lower.find(lower(k) == "gnd" ? "0" : lower(k));
    if (found == by_lower.end()) {
      out.warnings.push_back("--keep " + k + ": the netlist has no node of that name");
      continue;
    }
    kept.insert(found->second);
  }
  return kept;
}

std::string fit_refusal(const FitLimits& needs, const FitLimits& limits, std::size_t folds) {
  std::string why = "the circuit needs ";
  if (needs.nodes > limits.nodes) {
    why += std::to_string(needs.nodes) + " nodes besides ground; CIRQ holds " +
           std::to_string(limits.nodes);
    if (needs.branches > limits.branches) why += "; and needs ";
  }
  if (needs.branches > limits.branches) {
    why +=
        std::to_string(needs.branches) + " branches; CIRQ holds " + std::to_string(limits.branches);
  }
  if (folds > 0) why += " (with " + std::to_string(folds) + " R-L and R-C pairs folded)";
  return why;
}

}  // namespace

NetlistImport import_netlist(std::string_view text, const std::string& path,
                             const ImportOptions& options) {
  NetlistImport out;
  const NetlistFileReader read_file =
      options.read_file ? options.read_file
                        : NetlistFileReader([](const std::string& file, std::string& content) {
                            return read_input_file(file, content, NETLIST_LIMIT);
                          });
  SpiceDeck deck;
  FlatNetlist flat;
  ElementReading reading;
  out.refusal = read_spice_deck(text, path, read_file, deck);
  if (!out.refusal) out.refusal = flatten_deck(deck, options.parameters, flat);
  if (!out.refusal) out.refusal = read_elements(flat, reading);
  if (out.refusal) return out;
  out.notes = deck.notes;
  out.notes.insert(out.notes.end(), flat.notes.begin(), flat.notes.end());
  out.notes.insert(out.notes.end(), reading.notes.begin(), reading.notes.end());
  out.warnings = flat.warnings;
  out.warnings.insert(out.warnings.end(), reading.warnings.begin(), reading.warnings.end());
  out.ac = flat.ac;
  out.parameters = flat.scopes.front().definitions();
  for (const NetlistElement& e : reading.elements)
    out.elements.push_back({e.name, e.kind, e.place, {}, false, false});
  for (ImportedElement& e : out.elements)
    e.turned_round = e.kind == 'I' || e.kind == 'G' || e.kind == 'F';

  DraftSet set;
  if ((out.refusal = make_drafts(reading.elements, out.warnings, set))) return out;
  if (set.drafts.empty()) {
    out.refusal = DeckError{0, "the netlist holds no element to import (its first line is the title)", ""};
    return out;
  }
  const std::set<std::string> kept = protected_nodes(flat, options, set, out);
  std::set<std::string> numeric_names;
  for (const Draft& x : set.drafts) {
    for (const std::string* n : {&x.plus, &x.minus, &x.plus2, &x.minus2}) {
      if (is_kept_number(*n)) numeric_names.insert(*n);
    }
  }
  const FitLimits limits{options.node_limit, options.branch_limit};
  const int sensing = sense_branches(reading.elements, set, nullptr, nullptr);
  fold_to_fit(set.drafts, kept, numeric_names, limits, sensing, out.warnings, out.folded_nodes);
  sense_branches(reading.elements, set, &out.elements, &out.warnings);
  const FitLimits needs = needs_of(set.drafts, numeric_names);
  if (needs.nodes > limits.nodes || needs.branches > limits.branches) {
    out.refusal = DeckError{0, fit_refusal(needs, limits, out.folded_nodes.size()), ""};
    return out;
  }
  std::unordered_map<std::string, int> number;
  number_nodes(set.drafts, numeric_names, number, out.nodes);
  shorten_names(set.drafts, out);
  out.circuit.remarks = std::string_view(deck.title).substr(0, 48);
  lay_down(set.drafts, number, out);
  return out;
}
