// From netlist elements to CIRQ branches.
#include "tool/import/netlist_import.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include "circuit/macromodels.h"
#include "tool/import/netlist_elements.h"

namespace {

constexpr double SENSING_RESISTANCE = 1e15;  // across control nodes that no branch joins

// A branch being built: its CIRQ type and values, its nodes by name, and what it refers to.
struct Draft {
  std::int16_t type = 0;
  std::string name;
  std::string plus, minus;
  double value1 = 0.0, value2 = 0.0;
  int element = -1;    // the element it came from
  int controller = -1;  // F, H: the element of the controlling source
  bool gone = false;    // merged into another
  bool kept = false;    // named to be kept: never merged
  std::vector<std::string> merged;
};

bool plain(const Draft& d, std::int16_t type) { return !d.gone && !d.kept && d.type == type; }

// R with L or C side by side between the same two nodes: the parallel pair, in the R's place.
void merge_parallel(std::vector<Draft>& d) {
  for (Draft& r : d) {
    if (!plain(r, Resistor)) continue;
    for (Draft& x : d) {
      if (!(plain(x, Inductor) || plain(x, Capacitor))) continue;
      const bool same = (x.plus == r.plus && x.minus == r.minus) || (x.plus == r.minus && x.minus == r.plus);
      if (!same) continue;
      r.type = x.type == Inductor ? ParallelRL : ParallelRC;
      r.value2 = x.value1;
      r.merged.push_back(x.name);
      x.gone = true;
      break;
    }
  }
}

// R then L or C through a node that nothing else touches: the series pair from the R's other
// node to the other's.
void merge_series(std::vector<Draft>& d, const std::map<std::string, int>& sensed) {
  std::map<std::string, std::vector<int>> touching;
  for (int k = 0; k < static_cast<int>(d.size()); ++k) {
    if (d[k].gone) continue;
    touching[d[k].plus].push_back(k);
    touching[d[k].minus].push_back(k);
  }
  for (int k = 0; k < static_cast<int>(d.size()); ++k) {
    Draft& r = d[k];
    if (!plain(r, Resistor)) continue;
    for (const bool at_minus : {true, false}) {
      const std::string x = at_minus ? r.minus : r.plus;
      const auto& t = touching[x];
      if (x == "0" || sensed.count(x) || t.size() != 2) continue;
      const int other = t[0] == k ? t[1] : t[0];
      Draft& y = d[other];
      if (other == k || !(plain(y, Inductor) || plain(y, Capacitor))) continue;
      const std::string outer = at_minus ? r.plus : r.minus;
      const std::string far = y.plus == x ? y.minus : y.plus;
      if (outer == far) continue;
      r.type = y.type == Inductor ? SeriesRL : SeriesRC;
      r.plus = outer;
      r.minus = far;
      r.value2 = y.value1;
      r.merged.push_back(y.name);
      y.gone = true;
      touching[far] = {};  // counts are stale now: no second merge through these nodes
      touching[outer] = {};
      break;
    }
  }
}

// Numeric names 1..56 keep their numbers; the others take free numbers in order of appearance.
std::optional<DeckError> number_nodes(const std::vector<Draft>& d, std::map<std::string, int>& number,
                                      std::vector<std::pair<std::string, int>>& listed) {
  std::vector<std::string> order;
  std::set<int> taken;
  for (const Draft& x : d) {
    if (x.gone) continue;
    for (const std::string& n : {x.plus, x.minus}) {
      if (n == "0" || number.count(n)) continue;
      int kept = 0;
      if (n.size() <= 2 && n[0] != '0' && n.find_first_not_of("0123456789") == std::string::npos) kept = std::stoi(n);
      number[n] = kept >= 1 && kept <= MAX_NODES ? kept : 0;
      if (number[n] != 0) taken.insert(kept);
      order.push_back(n);
    }
  }
  if (order.size() > static_cast<std::size_t>(MAX_NODES)) {
    return DeckError{0, "the circuit needs " + std::to_string(order.size()) + " nodes besides ground; CIRQ holds " +
                            std::to_string(MAX_NODES)};
  }
  int next = 1;
  for (const std::string& n : order) {
    if (number[n] != 0) continue;
    while (taken.count(next)) ++next;
    number[n] = next;
    taken.insert(next);
  }
  listed.push_back({"0", 0});
  for (const std::string& n : order) listed.push_back({n, number[n]});
  return std::nullopt;
}

// Names of up to 8 characters, made unique where cutting them makes two the same.
void shorten_names(std::vector<Draft>& d, std::vector<std::string>& warnings) {
  std::set<std::string> used;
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
    warnings.push_back("the name " + x.name + " is shortened to " + name);
    x.name = name;
  }
}

}  // namespace

std::optional<DeckError> import_netlist(std::string_view text, NetlistImport& out,
                                        const std::set<std::string>& keep) {
  SpiceDeck deck;
  if (auto e = read_spice_deck(text, deck)) return e;
  out.notes = deck.notes;
  std::vector<NetlistElement> el;
  if (auto e = read_elements(deck, el)) return e;
  std::map<std::string, int> by_name;
  for (int k = 0; k < static_cast<int>(el.size()); ++k) by_name[el[k].name] = k;

  // Transformers: the two inductors each K couples, taken out of the plain elements.
  std::set<int> coupled;
  for (const NetlistElement& k : el) {
    if (k.kind != 'K') continue;
    for (const std::string& l : {k.control, k.control2}) {
      const auto found = by_name.find(l);
      if (found == by_name.end() || el[found->second].kind != 'L') {
        return DeckError{k.line, k.name + " couples " + l + ", which is no inductor of the netlist"};
      }
      if (!coupled.insert(found->second).second) {
        return DeckError{k.line, l + " is coupled twice: only pairs of windings make a CIRQ transformer"};
      }
      if (el[found->second].value <= 0.0) return DeckError{k.line, "a transformer's windings need positive inductances"};
    }
    // A negative coupling is the secondary turned round (below).
    if (!(std::fabs(k.value) > 0.001 && std::fabs(k.value) < 0.999999)) {
      return DeckError{k.line, "the coupling " + std::to_string(k.value) +
                                   " lies outside 0.001 to 0.999999, which CIRQ's transformer takes"};
    }
  }

  std::vector<Draft> d;
  std::map<std::string, int> sensed;  // nodes that E and G sense: never merged away
  for (int k = 0; k < static_cast<int>(el.size()); ++k) {
    const NetlistElement& e = el[k];
    if (coupled.count(k)) continue;
    Draft x;
    x.name = e.name;
    x.plus = e.plus;
    x.minus = e.minus;
    x.value1 = e.value;
    x.element = k;
    x.kept = keep.count(e.name) != 0;
    switch (e.kind) {
      case 'R': x.type = Resistor; break;
      case 'L': x.type = Inductor; break;
      case 'C': x.type = Capacitor; break;
      case 'K': x.type = Transformer; break;
      case 'V':
        x.type = e.ac ? AcVoltageSource : DcVoltageSource;
        x.value2 = e.ac ? e.phase : 0.0;
        break;
      case 'I':
        // SPICE drives from n+ through the source into n-; CIRQ into its plus node.
        x.type = e.ac ? AcCurrentSource : DcCurrentSource;
        x.value2 = e.ac ? e.phase : 0.0;
        std::swap(x.plus, x.minus);
        if (e.value == 0.0) {
          out.warnings.push_back("line " + std::to_string(e.line) + ": " + e.name + " is a source of 0 A and is left out");
          continue;
        }
        break;
      case 'E': x.type = VoltageControlledVoltageSource; break;
      case 'G': x.type = VoltageControlledSource; std::swap(x.plus, x.minus); break;
      case 'F': x.type = CurrentControlledSource; std::swap(x.plus, x.minus); break;
      case 'H': x.type = CurrentControlledVoltageSource; break;
      default: break;
    }
    if (e.kind == 'E' || e.kind == 'G') {
      if (e.sense_plus == e.sense_minus) return DeckError{e.line, e.name + " senses a node against itself"};
      ++sensed[e.sense_plus];
      ++sensed[e.sense_minus];
    }
    if (e.kind == 'F' || e.kind == 'H') {
      const auto found = by_name.find(e.control);
      if (found == by_name.end() || el[found->second].kind != 'V') {
        return DeckError{e.line, e.name + " senses the current in " + e.control +
                                     ", which is no voltage source of the netlist"};
      }
      x.controller = found->second;
    }
    if (e.kind == 'K') {
      const NetlistElement& a = el[by_name[e.control]];
      const NetlistElement& b = el[by_name[e.control2]];
      x.plus = a.plus;  // for the node count; the four nodes go in below
      x.minus = a.minus;
      Draft second = x;  // the secondary's nodes, counted with the transformer
      second.plus = b.plus;
      second.minus = b.minus;
      second.type = 0;
      d.push_back(x);
      d.push_back(second);
      continue;
    }
    d.push_back(x);
  }
  for (const std::string& node : keep) ++sensed[node];
  merge_parallel(d);
  merge_series(d, sensed);

  // The branches for the voltages E and G sense: one across the pair, else a sensing resistor.
  for (std::size_t k = 0; k < d.size(); ++k) {
    const NetlistElement* e = d[k].element >= 0 ? &el[d[k].element] : nullptr;
    if (d[k].gone || e == nullptr || !(e->kind == 'E' || e->kind == 'G') || d[k].controller >= 0) continue;
    int found = -1;
    for (std::size_t j = 0; j < d.size() && found < 0; ++j) {
      const Draft& y = d[j];
      if (y.gone || j == k || !can_control(y.type)) continue;
      if (y.plus == e->sense_plus && y.minus == e->sense_minus) found = static_cast<int>(j);
      if (y.plus == e->sense_minus && y.minus == e->sense_plus) {
        found = static_cast<int>(j);
        d[k].value1 = -d[k].value1;  // the branch lies the other way round
      }
    }
    if (found < 0) {
      Draft s;
      s.type = Resistor;
      s.name = "S" + e->name;
      s.plus = e->sense_plus;
      s.minus = e->sense_minus;
      s.value1 = SENSING_RESISTANCE;
      found = static_cast<int>(d.size());
      d.push_back(s);
      out.warnings.push_back("line " + std::to_string(e->line) + ": no branch joins " + e->sense_plus + " and " +
                             e->sense_minus + ", which " + e->name + " senses: a 1e15 Ohm resistor is added");
    }
    d[k].controller = -2 - found;  // a draft, not an element
  }

  shorten_names(d, out.warnings);
  std::map<std::string, int> number;
  if (auto e = number_nodes(d, number, out.nodes)) return e;

  // Lay the branches down in order; a transformer takes four.
  CircuitRecord& c = out.circuit;
  c.remarks = std::string_view(deck.title).substr(0, 48);
  std::map<int, int> branch_of_element;
  std::map<int, int> branch_of_draft;
  std::vector<std::pair<int, int>> references;  // (branch, draft or element)
  int count = 0;
  int needed = 0;
  for (const Draft& x : d) needed += x.gone || x.type == 0 ? 0 : (x.type == Transformer ? 4 : 1);
  if (needed > MAX_GROWTH_BRANCHES) {
    return DeckError{0, "the circuit needs " + std::to_string(needed) + " branches; CIRQ holds " +
                            std::to_string(MAX_GROWTH_BRANCHES)};
  }
  for (std::size_t k = 0; k < d.size(); ++k) {
    const Draft& x = d[k];
    if (x.gone || x.type == 0) continue;
    const auto node = [&](const std::string& n) { return static_cast<std::int16_t>(n == "0" ? 0 : number[n]); };
    if (x.type == Transformer) {
      const NetlistElement& e = el[x.element];
      const NetlistElement& a = el[by_name[e.control]];
      const NetlistElement& b = el[by_name[e.control2]];
      MacromodelInput in;
      in.type = Transformer;
      in.nomenclature = typed_nomenclature(x.name);
      // The dots are the first nodes of the windings; a negative coupling puts the secondary's
      // dot at its second node.
      const bool turned = e.value < 0.0;
      in.nodes = {0, node(a.plus), node(a.minus), node(turned ? b.minus : b.plus),
                  node(turned ? b.plus : b.minus)};
      in.p1 = static_cast<float>(a.value);
      in.p2 = static_cast<float>(std::sqrt(a.value / b.value));
      in.p3 = static_cast<float>(std::fabs(e.value));
      in.p4 = 1.0f;
      MemberGroup members;
      lay_down_macromodel(in, count + 1, static_cast<float>(2.0 * std::numbers::pi), members);
      // The members' values again in 64 bits, as lay_down_macromodel forms them in 32.
      const double p1 = a.value;
      const double p2 = std::sqrt(a.value / b.value);
      const double p3 = std::fabs(e.value);
      const double uncoupled = 1.0 - p3 * p3;
      const double ls = p1 / (p2 * p2);
      const double wide[4][2] = {{p1 * uncoupled, p1}, {ls * uncoupled, ls}, {p3 / p2, p3}, {p3 * p2, p2}};
      for (int m = 0; m < 4; ++m) {
        c.branch(++count) = members[m];
        out.origins.push_back({m == 0 ? e.name : "", {}, false, wide[m][0], wide[m][1]});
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
    const char kind = x.element >= 0 ? el[x.element].kind : ' ';
    out.origins.push_back({x.element >= 0 ? el[x.element].name : "", x.merged,
                           kind == 'I' || kind == 'G' || kind == 'F', x.value1, x.value2});
    if (x.element >= 0) branch_of_element[x.element] = count;
    branch_of_draft[static_cast<int>(k)] = count;
    if (is_dependent_type(x.type)) references.push_back({count, x.controller});
  }
  c.branch_count = static_cast<std::int16_t>(count);
  for (const auto& [branch, ref] : references) {
    const int target = ref >= 0 ? branch_of_element[ref] : branch_of_draft[-2 - ref];
    c.branch(branch).dep_ref = static_cast<std::int16_t>(target);
  }
  return std::nullopt;
}
