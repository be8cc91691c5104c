// The elimination order and the entries it fills.
#include "analysis/elimination_pattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Stamp = EliminationPattern::Stamp;

// An admittance between a and b (0: ground), as the set-up stamps it.
void admittance(std::vector<Stamp>& st, int a, int b) {
  const auto add = [&](int r, int c) {
    if (r != 0 && c != 0) st.push_back({static_cast<std::int16_t>(r), static_cast<std::int16_t>(c), 0});
  };
  add(a, a);
  add(b, b);
  add(a, b);
  add(b, a);
}

// Node 1 tied to every other node, each node to ground, the source into node 1.
std::vector<Stamp> hub(int n) {
  std::vector<Stamp> st;
  for (int k = 1; k <= n; ++k) {
    admittance(st, k, 0);
    if (k > 1) admittance(st, 1, k);
  }
  st.push_back({1, static_cast<std::int16_t>(n + 1), 0});
  return st;
}

TEST(EliminationPattern, HubIsLeftUntilItsNeighboursAreGoneAndFillsNothing) {
  const int n = 56;
  const std::vector<Stamp> st = hub(n);
  auto pattern = std::make_unique<EliminationPattern>();
  pattern->build(n, n, st.data(), static_cast<int>(st.size()), false);
  EXPECT_EQ(pattern->position[n], n);      // the node of solution last
  EXPECT_EQ(pattern->position[1], n - 1);  // the hub just before it
  // The stamped entries (n diagonals, 2 (n - 1) couplings), the source entry of node 1 and the
  // result entry of the last row: nothing filled.
  EXPECT_EQ(pattern->slot_count, n + 2 * (n - 1) + 2);
  pattern->build(n, n, st.data(), static_cast<int>(st.size()), true);
  EXPECT_EQ(pattern->position[1], 1);
  EXPECT_EQ(pattern->slot_count, n * (n + 1));  // natural order: node 1 first fills everything
}

TEST(EliminationPattern, ChainKeepsItsOrderAndTheLastUnknownGoesLast) {
  std::vector<Stamp> st;
  for (int k = 1; k <= 6; ++k) admittance(st, k, k == 6 ? 0 : k + 1);
  auto pattern = std::make_unique<EliminationPattern>();
  pattern->build(6, 3, st.data(), static_cast<int>(st.size()), false);
  EXPECT_EQ(pattern->position[3], 6);
  // From both ends inwards, lowest number first among equals; nothing fills.
  EXPECT_EQ(pattern->slot_count, 6 + 2 * 5 + 1);
  pattern->build(6, 3, st.data(), static_cast<int>(st.size()), true);
  const int natural[] = {0, 1, 2, 6, 3, 4, 5};
  for (int u = 1; u <= 6; ++u) EXPECT_EQ(pattern->position[u], natural[u]) << u;
}

// A build from the stamps of the last one keeps its layout; any other stamps, even the same
// entries summing other values, lay it out again.
TEST(EliminationPattern, BuildsAgainOnlyWhereTheStampsChanged) {
  const int n = 56;
  std::vector<Stamp> st = hub(n);
  for (std::size_t t = 0; t < st.size(); ++t) st[t].value = static_cast<std::int16_t>(t);
  auto first = std::make_unique<EliminationPattern>();
  first->build(n, n, st.data(), static_cast<int>(st.size()), false);
  auto pattern = std::make_unique<EliminationPattern>();
  pattern->build(n, n, st.data(), static_cast<int>(st.size()), false);
  const auto same_layout = [&](const EliminationPattern& p) {
    if (p.slot_count != first->slot_count || p.position != first->position) return false;
    return std::equal(p.terms.begin(), p.terms.begin() + static_cast<long>(st.size()),
                      first->terms.begin());
  };
  pattern->build(n, n, st.data(), static_cast<int>(st.size()), true);
  EXPECT_FALSE(same_layout(*pattern));  // the natural order
  pattern->build(n, n, st.data(), static_cast<int>(st.size()), false);
  EXPECT_TRUE(same_layout(*pattern));
  std::swap(st[0].value, st[1].value);  // the diagonals of nodes 1 and 2 sum each other's value
  pattern->build(n, n, st.data(), static_cast<int>(st.size()), false);
  EXPECT_EQ(pattern->terms[pattern->term_start[pattern->diagonal[pattern->position[1]]]], 1);
  std::swap(st[0].value, st[1].value);
  pattern->build(n, 1, st.data(), static_cast<int>(st.size()), false);
  EXPECT_EQ(pattern->position[1], n);  // another unknown last
  pattern->build(n, n, st.data(), static_cast<int>(st.size()), false);
  EXPECT_TRUE(same_layout(*pattern));
  pattern->build(n, n, st.data(), static_cast<int>(st.size()) - 1, false);  // no source entry
  EXPECT_FALSE(same_layout(*pattern));
  pattern->build(n, n, st.data(), static_cast<int>(st.size()), false);
  EXPECT_TRUE(same_layout(*pattern));
}

}  // namespace
