// Pairing voltage sources with node rows.
#include "analysis/source_rows.h"

#include <numeric>
#include <utility>

// Walks the sources as edges of a graph, breadth first from a list of roots, and exchanges each
// source's current with the node at the far end of its edge. The roots share one record of visited
// nodes, so a node is reached at most once and an earlier root has first claim on it. Sources that
// close a loop or name a node out of range keep their own row.
SourceRows pair_source_rows(int unknowns, int nodes, int last,
                            const std::vector<SourceEnds>& sources,
                            const std::vector<bool>& own_admittance) {
  SourceRows r;
  std::iota(r.row_of.begin(), r.row_of.end(), std::int16_t{0});
  const auto exchange = [&](int u, int row) {
    r.row_of[static_cast<std::size_t>(u)] = static_cast<std::int16_t>(row);
    // Writing both entries is a true swap only while u and row still map to themselves, so each
    // source needs a current of its own, numbered above the nodes.
    r.row_of[static_cast<std::size_t>(row)] = static_cast<std::int16_t>(u);
  };
  std::vector<std::vector<std::pair<int, int>>> edges(static_cast<std::size_t>(nodes) + 1);  // (node, source)
  for (int k = 0; k < static_cast<int>(sources.size()); ++k) {
    const SourceEnds& e = sources[static_cast<std::size_t>(k)];
    if (e.plus < 0 || e.plus > nodes || e.minus < 0 || e.minus > nodes) continue;
    edges[static_cast<std::size_t>(e.plus)].push_back({e.minus, k});
    edges[static_cast<std::size_t>(e.minus)].push_back({e.plus, k});
  }
  std::vector<bool> seen(static_cast<std::size_t>(nodes) + 1, false);
  std::vector<bool> used(sources.size(), false);
  // From ground: whether the chain of sources that reached each node has a sensed current.
  std::vector<bool> chain_sensed(static_cast<std::size_t>(nodes) + 1, false);
  // With last second, a node of solution that ground does not reach becomes a root itself and its
  // row is not taken: for a source between 3 and 5 with last 5, node 3 gives its row. Repeats are
  // dropped by the seen test.
  std::vector<int> roots{0, last};
  const auto has_admittance = [&](int n) {
    return static_cast<std::size_t>(n) < own_admittance.size() &&
           own_admittance[static_cast<std::size_t>(n)];
  };
  for (int n = 1; n <= nodes; ++n) {
    if (has_admittance(n)) roots.push_back(n);
  }
  for (int n = 1; n <= nodes; ++n) roots.push_back(n);
  for (const int root : roots) {
    if (root < 0 || root > nodes || seen[static_cast<std::size_t>(root)]) continue;
    seen[static_cast<std::size_t>(root)] = true;
    std::vector<int> queue{root};
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const int from = queue[q];
      for (const auto& [next, k] : edges[static_cast<std::size_t>(from)]) {
        if (used[static_cast<std::size_t>(k)] || seen[static_cast<std::size_t>(next)]) continue;
        used[static_cast<std::size_t>(k)] = true;
        seen[static_cast<std::size_t>(next)] = true;
        queue.push_back(next);
        const SourceEnds& e = sources[static_cast<std::size_t>(k)];
        // Set before the range check on the current, because nodes further along the chain inherit
        // it even when this source exchanges nothing.
        chain_sensed[static_cast<std::size_t>(next)] =
            chain_sensed[static_cast<std::size_t>(from)] || e.sensed;
        if (e.current < 1 || e.current > unknowns) continue;
        if (next != last) {
          exchange(e.current, next);
          r.first.push_back(static_cast<std::int16_t>(next));
        } else if (root == 0 && !chain_sensed[static_cast<std::size_t>(next)]) {
          exchange(e.current, next);
          r.held = true;
          r.held_current = e.current;
        }
      }
    }
  }
  return r;
}
