// From netlist elements to CIRQ branches.
#include "tool/import/netlist_import.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <iterator>
#include <memory_resource>
#include <numbers>
#include <unordered_map>
#include <unordered_set>

#include "circuit/macromodels.h"
#include "tool/import/circuit_drafts.h"
#include "tool/import/circuit_fitting.h"
#include "tool/import/netlist_elements.h"
#include "tool/input_file.h"

namespace {

// The numbers of a draft's nodes: plus, minus, plus2, minus2 (0 where it has none).
using DraftNodes = std::array<std::int16_t, 4>;

// Numeric names 1..56 keep their numbers; the others take the numbers no numeric name of the
// netlist holds, in order of appearance. Each draft's are set in numbers.
void number_nodes(const std::vector<Draft>& d, const NumericNames& numeric_names,
                  std::vector<DraftNodes>& numbers, std::vector<ImportedNode>& listed) {
  // Ground and the names 1 to 56 are their own numbers; only the other names are looked up.
  std::pmr::monotonic_buffer_resource pool;
  // The keys are views into the drafts' own strings, which stay unchanged during this function.
  // The pool is declared first so that it outlives the map.
  std::pmr::unordered_map<std::string_view, int> number(&pool);
  std::bitset<MAX_NODES + 1> listed_numbers;
  listed.push_back({"0", 0});
  // 0 stands for ground and for a node the draft does not have, so the names skipped below need no
  // entry.
  numbers.assign(d.size(), DraftNodes{});
  int next = 1;
  for (std::size_t j = 0; j < d.size(); ++j) {
    const Draft& x = d[j];
    if (x.gone) continue;
    const std::string* names[4] = {&x.plus, &x.minus, &x.plus2, &x.minus2};
    for (std::size_t m = 0; m < 4; ++m) {
      const std::string& n = *names[m];
      if (n.empty() || n == "0") continue;
      // A name that keeps its number can occur in many drafts; the bitset lets it into the list
      // once.
      if (is_numeric(n, numeric_names)) {
        const int k = kept_number(n);
        if (!listed_numbers[static_cast<std::size_t>(k)]) listed.push_back({n, k});
        listed_numbers.set(static_cast<std::size_t>(k));
        numbers[j][m] = static_cast<std::int16_t>(k);
        continue;
      }
      const auto [at, added] = number.try_emplace(n, 0);
      // Seen for the first time: it takes the next number that no numeric name holds. With 1 and 3
      // held, the first three other names get 2, 4 and 5.
      if (added) {
        while (next <= MAX_NODES && numeric_names[static_cast<std::size_t>(next)]) ++next;
        at->second = next++;
        listed.push_back({n, at->second});
      }
      numbers[j][m] = static_cast<std::int16_t>(at->second);
    }
  }
}

// Names of up to 8 characters, made unique where cutting them makes two the same.
void shorten_names(std::vector<Draft>& d, NetlistImport& out) {
  const auto long_name = [](const Draft& x) { return !x.gone && x.name.size() > 8; };
  if (std::none_of(d.begin(), d.end(), long_name)) return;
  // Names that fit are entered first, so that a shortened name gives way to them even where they
  // come later.
  std::unordered_set<std::string> used;
  for (const Draft& x : d) {
    if (!x.gone && x.name.size() <= 8) used.insert(x.name);
  }
  for (Draft& x : d) {
    if (x.gone || x.name.size() <= 8) continue;
    std::string name = x.name.substr(0, 8);
    // The counter replaces the last characters, so the length stays 8: after RESISTOR1 has become
    // RESISTOR, RESISTOR2 becomes RESISTO1. A two-digit counter leaves 6 characters of the name.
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
void lay_down(const std::vector<Draft>& d, const std::vector<DraftNodes>& numbers,
              NetlistImport& out) {
  CircuitRecord& c = out.circuit;
  // Branch number of each draft, counted from 1. It stays 0 for drafts that are gone and for
  // transformers, which have no single branch.
  std::vector<int> branch_of_draft(d.size(), 0);
  // Each draft counts once and a transformer three times more; drafts that are gone make this a
  // little too large at worst.
  out.branches.reserve(
      d.size() + 3 * static_cast<std::size_t>(std::count_if(d.begin(), d.end(), [](const Draft& x) {
                   return !x.gone && x.type == Transformer;
                 })));
  int count = 0;
  // Enters the branch with the draft's own element, unless the index is negative, and with all
  // elements merged into the draft, so a fold's branch is listed under each of them.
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
      // The four nodes sit at 1 to 4; place 0 is only a filler.
      in.nodes = {0, numbers[k][0], numbers[k][1], numbers[k][2], numbers[k][3]};
      in.p1 = static_cast<float>(x.value1);
      // The square root of the ratio of the two inductances: 4 H and 1 H give 2.
      in.p2 = static_cast<float>(std::sqrt(x.value1 / x.value2));
      in.p3 = static_cast<float>(std::fabs(x.coupling));
      in.p4 = 1.0f;
      MemberGroup members;
      // count + 1 is the number the first member receives in the loop below.
      lay_down_macromodel(in, count + 1, static_cast<float>(2.0 * std::numbers::pi), members);
      // The members' values again in 64 bits, as lay_down_macromodel forms them in 32.
      const double p2 = std::sqrt(x.value1 / x.value2);
      const double p3 = std::fabs(x.coupling);
      const double ls = x.value1 / (p2 * p2);
      // The rows must stay in the order of the members. With inductances 4 and 1 and coupling 0.5,
      // p2 is 2 and ls is 1, which gives the rows 3 and 4, 0.75 and 1, 0.25 and 0.5, 1 and 2.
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
    // Other drafts take one branch. The record holds the values as floats, while out.branches
    // keeps the doubles.
    Branch& b = c.branch(++count);
    b.type_code = x.type;
    b.nomenclature = typed_nomenclature(x.name);
    b.plus_node = numbers[k][0];
    b.minus_node = numbers[k][1];
    b.value1 = static_cast<float>(x.value1);
    b.value2 = static_cast<float>(x.value2);
    // Holds until the second pass below sets it for the dependent types; the others keep 1.
    b.dep_ref = 1;
    branch_of_draft[k] = count;
    out.branches.push_back(
        {x.type, x.name, b.plus_node, b.minus_node, x.value1, x.value2, 1, x.element});
    belongs(x, count);
  }
  c.branch_count = static_cast<std::int16_t>(count);
  // A second pass, because a controlling draft may come after the one it controls. Draft and
  // branch numbers differ once a transformer is laid down: after a transformer as draft 0, draft 1
  // is branch 5, and a draft controlled by it gets dep_ref 5.
  for (std::size_t k = 0; k < d.size(); ++k) {
    const Draft& x = d[k];
    if (x.gone || x.type == Transformer || !is_dependent_type(x.type)) continue;
    const int target = branch_of_draft[x.controller];
    c.branch(branch_of_draft[k]).dep_ref = static_cast<std::int16_t>(target);
    // out.branches counts from 0 and the branches from 1, hence the - 1.
    out.branches[branch_of_draft[k] - 1].dep_ref = target;
  }
}

}  // namespace

// Takes any case and either spelling of ground. A node that was folded away has no number left and
// gives -1, like a name that never existed.
int NetlistImport::node_number(const std::string& name) const {
  const std::string wanted = lower(name);
  const auto found = node_numbers.find(wanted == "gnd" ? "0" : wanted);
  return found == node_numbers.end() ? -1 : found->second;
}

namespace {

// The nodes that stay whatever the fit: named by output cards or --keep, sensed by E and G.
// The output nodes are listed in out, in the netlist's names.
std::set<std::string> protected_nodes(const FlatNetlist& flat, const ImportOptions& options,
                                      const DraftSet& set, NetlistImport& out) {
  // The names asked for (lower case), each with the first node so named in any case.
  const auto keep_name = [](const std::string& k) { return lower(k) == "gnd" ? "0" : lower(k); };
  // An empty view means not found yet. The views found point into the drafts' names, so they are
  // used up here, before folding changes the drafts. Node names are looked up in lower case, so
  // the keys must be in lower case too.
  std::map<std::string, std::string_view> first_named;
  for (const OutputName& o : flat.outputs) first_named.emplace(o.node, std::string_view());
  for (const std::string& k : options.keep_nodes) first_named.emplace(keep_name(k), "");
  std::vector<bool> lengths;  // of the names asked for: a node of another length is none of them
  for (const auto& [name, node] : first_named) {
    if (lengths.size() <= name.size()) lengths.resize(name.size() + 1);
    lengths[name.size()] = true;
  }
  for (const Draft& x : set.drafts) {
    if (first_named.empty()) break;
    for (const std::string* n : {&x.plus, &x.minus, &x.plus2, &x.minus2}) {
      if (n->empty() || n->size() >= lengths.size() || !lengths[n->size()]) continue;
      // Only a name with capitals needs a lowered copy; the rest are looked up directly.
      const bool capitals =
          std::any_of(n->begin(), n->end(), [](char c) { return c >= 'A' && c <= 'Z'; });
      const auto named = capitals ? first_named.find(lower(*n)) : first_named.find(*n);
      // Only an entry still empty is filled, which makes the first node win where two differ only
      // in case.
      if (named != first_named.end() && named->second.empty()) named->second = *n;
    }
  }
  std::set<std::string> kept = set.sensed;
  std::unordered_set<std::string> listed;
  for (const OutputName& o : flat.outputs) {
    const std::string_view found = first_named.at(o.node);
    if (found.empty()) {
      // A bare output name that matches no node is passed over without a warning.
      if (!o.bare)
        out.warnings.push_back("an output card names the node " + o.node +
                               ", which the netlist does not have");
      continue;
    }
    const std::string name(found);
    kept.insert(name);
    // Ground is kept but not listed as an output, and a node named by several cards is listed
    // once.
    if (name != "0" && listed.insert(name).second) out.output_nodes.push_back(name);
  }
  for (const std::string& k : options.keep_nodes) {
    // at() finds its key, because every --keep name was entered above through the same keep_name.
    const std::string_view found = first_named.at(keep_name(k));
    if (found.empty()) {
      out.warnings.push_back("--keep " + k + ": the netlist has no node of that name");
      continue;
    }
    kept.insert(std::string(found));
  }
  return kept;
}

// At least one limit must be exceeded, or the sentence has no content. With 60 nodes against 56 it
// reads "the circuit needs 60 nodes besides ground; CIRQ holds 56"; too many branches are added
// after "; and needs".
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

// Reads the deck, flattens it, reads the elements, makes drafts, folds them to fit and lays them
// down as branches. A refusal at any stage returns at once, with out filled only as far as that
// stage.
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
  // Each stage needs the result of the one before and runs only while there is no refusal.
  out.refusal = read_spice_deck(text, path, read_file, deck);
  if (!out.refusal) out.refusal = flatten_deck(deck, options.parameters, flat);
  if (!out.refusal) out.refusal = read_elements(flat, reading);
  if (out.refusal) return out;
  const auto take = [](std::vector<std::string>& to, std::vector<std::string>& from) {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  };
  out.notes = std::move(deck.notes);
  take(out.notes, flat.notes);
  take(out.notes, reading.notes);
  out.warnings = std::move(flat.warnings);
  take(out.warnings, reading.warnings);
  out.ac = flat.ac;
  out.parameters = flat.scopes.front().definitions();
  out.elements.reserve(reading.elements.size());
  // Kept in step with reading.elements: the drafts and the list of reversed senses refer to
  // elements by their index, which must fit both vectors.
  for (const NetlistElement& e : reading.elements)
    out.elements.push_back({e.name, e.kind, e.place, e.plus, e.minus, {}, false, false});
  for (ImportedElement& e : out.elements)
    e.turned_round = e.kind == 'I' || e.kind == 'G' || e.kind == 'F';

  DraftSet set;
  if ((out.refusal = make_drafts(reading.elements, out.warnings, set))) return out;
  if (set.drafts.empty()) {
    out.refusal =
        DeckError{0, "the netlist holds no element to import (its first line is the title)", ""};
    return out;
  }
  // Found before folding, which must leave these nodes alone.
  const std::set<std::string> kept = protected_nodes(flat, options, set, out);
  NumericNames numeric_names;
  for (const Draft& x : set.drafts) {
    for (const std::string* n : {&x.plus, &x.minus, &x.plus2, &x.minus2})
      numeric_names.set(static_cast<std::size_t>(kept_number(*n)));
  }
  // Ground and any other name whose kept_number is 0 have set bit 0; it is cleared so that it does
  // not pass for a numeric node name.
  numeric_names.reset(0);
  const FitLimits limits{options.node_limit, options.branch_limit};
  // Counted ahead, because the sensing resistors are only added after folding, and folding has to
  // leave room for them.
  const int sensing = sensing_resistors_needed(reading.elements, set);
  fold_to_fit(set.drafts, kept, numeric_names, limits, sensing, out.warnings, out.folded_nodes);
  std::vector<int> reversed;
  // Comes after folding, so that it searches the branches that are really left.
  sense_branches(reading.elements, set, out.warnings, reversed);
  for (const int k : reversed) out.elements[k].sense_reversed = true;
  // Counted afresh with folds and sensing resistors in place; this count decides whether the
  // circuit is refused.
  const FitLimits needs = needs_of(set.drafts, numeric_names);
  if (needs.nodes > limits.nodes || needs.branches > limits.branches) {
    out.refusal = DeckError{0, fit_refusal(needs, limits, out.folded_nodes.size()), ""};
    return out;
  }
  std::vector<DraftNodes> numbers;
  number_nodes(set.drafts, numeric_names, numbers, out.nodes);
  // emplace leaves an existing entry alone, so the order of out.nodes decides between names that
  // differ only in case.
  for (const ImportedNode& n : out.nodes) out.node_numbers.emplace(lower(n.name), n.number);
  // Has to come before lay_down, which copies the drafts' names into the branches.
  shorten_names(set.drafts, out);
  // The title is cut at 48 characters; a shorter one is taken whole.
  out.circuit.remarks = std::string_view(deck.title).substr(0, 48);
  lay_down(set.drafts, numbers, out);
  return out;
}
