// Folding pairs to fit.
#include "tool/import/circuit_fitting.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <memory_resource>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "circuit/circuit_record.h"

namespace {

bool plain(const Draft& d, std::int16_t type) { return !d.gone && d.type == type; }
bool reactive(const Draft& d) { return plain(d, Inductor) || plain(d, Capacitor); }

// The parts as one text, made at its length at once.
std::string joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view p : parts) size += p.size();
  std::string text;
  text.reserve(size);
  for (const std::string_view p : parts) text += p;
  return text;
}

// The nodes are numbered once, in order of appearance; counts and lists go by those numbers.
class Folder {
 public:
  Folder(std::vector<Draft>& d, const std::set<std::string>& protected_nodes,
         std::vector<std::string>& warnings, std::vector<std::string>& folded)
      : d_(d), protected_(protected_nodes), warnings_(warnings), folded_(folded) {
    numbered_.fill(-1);
    order_.reserve(4 * d_.size());  // never moved: ids_ looks into its names
    for (int k = 0; k < static_cast<int>(d_.size()); ++k) {
      if (d_[k].gone) continue;
      for (const std::string* n : {&d_[k].plus, &d_[k].minus, &d_[k].plus2, &d_[k].minus2}) {
        if (n->empty()) continue;
        int* const at = place_of(*n);
        const int x = at != nullptr && *at >= 0 ? *at : static_cast<int>(order_.size());
        if (at == nullptr || *at < 0) {
          order_.push_back(*n);
          if (at != nullptr) {
            *at = x;
          } else {
            ids_.emplace(order_.back(), x);
          }
          count_.push_back(0);
          touching_.emplace_back();
        }
        ++count_[x];
        touching_[x].push_back(k);
      }
    }
  }

  // One series fold through node x (its number), if it may be made: true when made.
  bool series_through(int x) {
    const std::string& name = order_[x];
    if (name == "0" || protected_.count(name) || count_[x] != 2) return false;
    int pair[2] = {-1, -1};
    int found = 0;
    for (const int k : touching_[x]) {
      const Draft& y = d_[k];
      if (y.gone || (y.plus != name && y.minus != name) || (found == 1 && pair[0] == k)) continue;
      if (found == 2) return false;
      pair[found++] = k;
    }
    if (found != 2) return false;
    int r = pair[0], other = pair[1];
    if (!plain(d_[r], Resistor)) std::swap(r, other);
    if (!plain(d_[r], Resistor) || !reactive(d_[other])) return false;
    Draft& a = d_[r];
    Draft& y = d_[other];
    const std::string& outer = a.plus == name ? a.minus : a.plus;
    const std::string& far = y.plus == name ? y.minus : y.plus;
    if (outer == far) return false;
    const bool inductor = y.type == Inductor;
    warnings_.push_back(joined({a.name, " and ", y.name, " through node ", name, " folded into ",
                                inductor ? "SL " : "SC ", a.name}));
    a.type = inductor ? SeriesRL : SeriesRC;
    a.plus = outer;
    a.minus = far;
    a.value2 = y.value1;
    a.merged.push_back(y.element);
    y.gone = true;
    touching_[id(far)].push_back(r);
    count_[x] = 0;
    folded_.push_back(name);
    return true;
  }

  // Parallel folds while more branches are needed than allowed.
  void parallel(int& branches, int limit) {
    std::unordered_map<std::string, std::vector<int>> resistors;  // by their nodes, either way
    const auto key = [](const Draft& x) {
      return x.plus < x.minus ? x.plus + '\n' + x.minus : x.minus + '\n' + x.plus;
    };
    for (int k = 0; k < static_cast<int>(d_.size()); ++k) {
      if (plain(d_[k], Resistor)) resistors[key(d_[k])].push_back(k);
    }
    for (auto& [nodes, list] : resistors)
      std::reverse(list.begin(), list.end());  // the first at the back
    for (Draft& x : d_) {
      if (branches <= limit) return;
      if (!reactive(x)) continue;
      auto found = resistors.find(key(x));
      if (found == resistors.end()) continue;
      std::vector<int>& list = found->second;
      while (!list.empty() && !plain(d_[list.back()], Resistor)) list.pop_back();
      if (list.empty()) continue;
      Draft& r = d_[list.back()];
      list.pop_back();
      const bool inductor = x.type == Inductor;
      warnings_.push_back(joined({r.name, " and ", x.name, " in parallel folded into ",
                                  inductor ? "PL " : "PC ", r.name}));
      r.type = inductor ? ParallelRL : ParallelRC;
      r.value2 = x.value1;
      r.merged.push_back(x.element);
      x.gone = true;
      --count_[id(r.plus)];
      --count_[id(r.minus)];
      --branches;
    }
  }

  // The nodes in order of appearance, numbered by their place.
  const std::vector<std::string>& order() const { return order_; }

 private:
  // Where the number of a node is kept: ground's and 1 to 56 in a table, the others' in ids_
  // (nullptr for a name not seen yet).
  int* place_of(const std::string& node) {
    if (node == "0") return &numbered_[0];
    if (const int k = kept_number(node); k != 0) return &numbered_[static_cast<std::size_t>(k)];
    const auto found = ids_.find(node);
    return found == ids_.end() ? nullptr : &found->second;
  }
  int id(const std::string& node) { return *place_of(node); }

  std::vector<Draft>& d_;
  const std::set<std::string>& protected_;
  std::vector<std::string>& warnings_;
  std::vector<std::string>& folded_;
  std::pmr::monotonic_buffer_resource pool_;  // the maps' and lists' storage, freed at once
  std::vector<std::string> order_;            // nodes in order of appearance
  std::array<int, MAX_NODES + 1> numbered_;   // ground, 1..56 -> place
  std::pmr::unordered_map<std::string_view, int> ids_{&pool_};  // other node -> its place
  std::vector<int> count_;                                      // drafts touching each node
  std::pmr::vector<std::pmr::vector<int>> touching_{&pool_};    // drafts that touch or touched it
};

}  // namespace

FitLimits needs_of(const std::vector<Draft>& drafts, const NumericNames& numeric_names) {
  std::pmr::monotonic_buffer_resource pool;
  std::pmr::unordered_set<std::string_view> nodes(&pool);
  nodes.reserve(2 * drafts.size());
  FitLimits needs;
  for (const Draft& x : drafts) {
    if (x.gone) continue;
    needs.branches += x.type == Transformer ? 4 : 1;
    for (const std::string* n : {&x.plus, &x.minus, &x.plus2, &x.minus2}) {
      if (!n->empty() && *n != "0" && !is_numeric(*n, numeric_names)) nodes.insert(*n);
    }
  }
  needs.nodes = static_cast<int>(nodes.size() + numeric_names.count());
  return needs;
}

void fold_to_fit(std::vector<Draft>& drafts, const std::set<std::string>& protected_nodes,
                 const NumericNames& numeric_names, const FitLimits& limits, int extra_branches,
                 std::vector<std::string>& warnings, std::vector<std::string>& folded_nodes) {
  FitLimits needs = needs_of(drafts, numeric_names);
  needs.branches += extra_branches;
  if (needs.nodes <= limits.nodes && needs.branches <= limits.branches) return;
  Folder folder(drafts, protected_nodes, warnings, folded_nodes);
  // Series folds through names other than 1 to 56 take a node and a branch away each.
  const std::vector<std::string>& order = folder.order();
  for (int x = 0; x < static_cast<int>(order.size()); ++x) {
    if (needs.nodes <= limits.nodes) break;
    if (!is_numeric(order[x], numeric_names) && folder.series_through(x)) {
      --needs.nodes;
      --needs.branches;
    }
  }
  // Then branches: parallel folds keep every node; series folds through numbered nodes last.
  if (needs.branches > limits.branches) folder.parallel(needs.branches, limits.branches);
  for (const bool numbered : {false, true}) {
    for (int x = 0; x < static_cast<int>(order.size()); ++x) {
      if (needs.branches <= limits.branches) return;
      if (is_numeric(order[x], numeric_names) != numbered || !folder.series_through(x)) continue;
      --needs.branches;
      if (!numbered) --needs.nodes;
    }
  }
}
