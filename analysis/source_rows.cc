// Pairing voltage sources with node rows.
#include "analysis/source_rows.h"

#include <numeric>
#include <utility>

std::array<std::int16_t, EliminationPattern::MAX_UNKNOWNS + 1> pair_source_rows(
    int unknowns, int nodes, int last, const std::vector<SourceEnds>& sources) {
  std::array<std::int16_t, EliminationPattern::MAX_UNKNOWNS + 1> row_of{};
  std::iota(row_of.begin(), row_of.end(), std::int16_t{0});
  std::vector<std::vector<std::pair<int, int>>> edges(static_cast<std::size_t>(nodes) + 1);  // (node, source)
  for (int k = 0; k < static_cast<int>(sources.size()); ++k) {
    const SourceEnds& e = sources[static_cast<std::size_t>(k)];
    if (e.plus < 0 || e.plus > nodes || e.minus < 0 || e.minus > nodes) continue;
    edges[static_cast<std::size_t>(e.plus)].push_back({e.minus, k});
    edges[static_cast<std::size_t>(e.minus)].push_back({e.plus, k});
  }
  std::vector<bool> seen(static_cast<std::size_t>(nodes) + 1, false);
  std::vector<bool> used(sources.size(), false);
  std::vector<int> roots{0, last};
  for (int n = 1; n <= nodes; ++n) roots.push_back(n);
  for (const int root : roots) {
    if (root < 0 || root > nodes || seen[static_cast<std::size_t>(root)]) continue;
    seen[static_cast<std::size_t>(root)] = true;
    std::vector<int> queue{root};
    for (std::size_t q = 0; q < queue.size(); ++q) {
      for (const auto& [next, k] : edges[static_cast<std::size_t>(queue[q])]) {
        if (used[static_cast<std::size_t>(k)] || seen[static_cast<std::size_t>(next)]) continue;
        used[static_cast<std::size_t>(k)] = true;
        seen[static_cast<std::size_t>(next)] = true;
        queue.push_back(next);
        const int u = sources[static_cast<std::size_t>(k)].current;
        if (next == last || u < 1 || u > unknowns) continue;
        row_of[static_cast<std::size_t>(u)] = static_cast<std::int16_t>(next);
        row_of[static_cast<std::size_t>(next)] = static_cast<std::int16_t>(u);
      }
    }
  }
  return row_of;
}
