// Shorted voltage sources and loops of voltage sources.
#include "circuit/source_faults.h"

#include <array>
#include <string>

#include "circuit/circuit_texts.h"
#include "circuit/participation.h"
#include "common/ansi.h"
#include "common/text_format.h"

namespace {

// The sources accepted so far form a forest over the nodes; the path between two of its nodes.
struct SourceForest {
  std::array<std::vector<std::pair<int, int>>, MAX_NODES + 1> edges;  // (other node, branch)

  // The branches on the path from a to b, empty when they are not joined.
  std::vector<int> path(int a, int b) const {
    std::array<int, MAX_NODES + 1> via{};   // the branch that reached each node
    std::array<int, MAX_NODES + 1> from{};  // the node it came from
    std::array<bool, MAX_NODES + 1> seen{};
    std::vector<int> queue{a};
    seen[a] = true;
    for (std::size_t q = 0; q < queue.size(); ++q) {
      for (const auto& [next, branch] : edges[queue[q]]) {
        if (seen[next]) continue;
        seen[next] = true;
        via[next] = branch;
        from[next] = queue[q];
        queue.push_back(next);
      }
    }
    std::vector<int> branches;
    if (!seen[b]) return branches;
    for (int n = b; n != a; n = from[n]) branches.insert(branches.begin(), via[n]);
    return branches;
  }
};

bool node_ok(int n) { return n >= 0 && n <= MAX_NODES; }

}  // namespace

std::vector<SourceFault> find_source_faults(const CircuitRecord& c) {
  std::vector<SourceFault> faults;
  // The sources the solve takes: closed, and an E or H only while its controller takes part.
  std::array<Participation, MAX_BRANCHES + 1> part{};
  int line_start = 0;
  for (int j = 1; j <= c.branch_count; ++j) part[j] = participation(c, j, line_start);
  settle_source_controls(c, part.data());
  SourceForest forest;
  for (int j = 1; j <= c.branch_count; ++j) {
    const Branch& b = c.branch(j);
    if (!has_current_unknown(part[j].kind) || !node_ok(b.plus_node) || !node_ok(b.minus_node))
      continue;
    if (b.plus_node == b.minus_node) {
      faults.push_back({true, {j}});
      continue;
    }
    std::vector<int> loop = forest.path(b.plus_node, b.minus_node);
    if (!loop.empty()) {
      loop.push_back(j);
      faults.push_back({false, loop});
      continue;  // left out of the forest, so that every loop is named once
    }
    forest.edges[b.plus_node].push_back({b.minus_node, j});
    forest.edges[b.minus_node].push_back({b.plus_node, j});
  }
  return faults;
}

bool report_source_faults(const CircuitRecord& c, const ConfigData& config, ScreenLines& con) {
  const std::vector<SourceFault> faults = find_source_faults(c);
  const std::string warning = "  " ANSI_RED + std::string(config.warningWord.view());
  for (const SourceFault& f : faults) {
    con.say(warning + (f.shorted ? " Voltage source shorted, both nodes the same:" : " Voltage sources in a loop:"));
    for (const int j : f.branches) {
      con.say(" " ANSI_RED "         Branch" + format_int(j, 3) + ", \"" +
              std::string(c.branch(j).nomenclature.trimmed()) + "\"");
    }
    con.say(circuit_texts::ENTRY_COLOURS);
  }
  if (!faults.empty()) {
    con.say(" " ANSI_RED "     Circuit remains in list but is NOT solved" + message_suffix(config));
    con.say(circuit_texts::ENTRY_COLOURS);
  }
  return !faults.empty();
}
