// Elimination order and fill, on the bits of two words per row.
#include "analysis/elimination_pattern.h"

#include <algorithm>
#include <bit>

namespace {

// A set of up to 128 unknowns or columns.
struct Bits {
  std::uint64_t low = 0, high = 0;

  constexpr Bits() = default;
  constexpr Bits(std::uint64_t l, std::uint64_t h) : low(l), high(h) {}
  Bits operator|(Bits o) const { return {low | o.low, high | o.high}; }
  Bits operator&(Bits o) const { return {low & o.low, high & o.high}; }
  Bits operator~() const { return {~low, ~high}; }
  Bits& operator|=(Bits o) { return *this = *this | o; }
  Bits& operator&=(Bits o) { return *this = *this & o; }
  bool any() const { return (low | high) != 0; }
  int lowest() const { return low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(high); }
  void drop_lowest() {
    if (low != 0) {
      low &= low - 1;
    } else {
      high &= high - 1;
    }
  }
  int count() const { return std::popcount(low) + std::popcount(high); }
};

Bits bit(int k) { return k < 64 ? Bits{std::uint64_t{1} << k, 0} : Bits{0, std::uint64_t{1} << (k - 64)}; }

// The members above k.
Bits above(int k) {
  if (k < 63) return Bits{~((std::uint64_t{2} << k) - 1), ~std::uint64_t{0}};
  if (k == 63) return Bits{0, ~std::uint64_t{0}};
  if (k >= 127) return Bits{};
  return Bits{0, ~((std::uint64_t{2} << (k - 64)) - 1)};
}

// Minimum degree on the symmetric pattern of the equations: each step takes the remaining
// unknown with the fewest remaining neighbours (the lowest number among equals), and its
// neighbours become neighbours of one another, as eliminating it makes them. The last unknown
// counts among the neighbours: it is eliminated too, only at the end. The remaining unknowns are
// kept by degree, as bits, so that the choice is the lowest bit of the first bucket that holds
// any; only the degrees of the eliminated unknown's neighbours change. The unknowns of first
// are taken before all others, in their order.
void minimum_degree(int n, int last,
                    std::array<Bits, EliminationPattern::MAX_UNKNOWNS + 1> adjacent,
                    const std::vector<std::int16_t>& first,
                    std::array<std::int16_t, EliminationPattern::MAX_UNKNOWNS + 1>& position) {
  constexpr int N = EliminationPattern::MAX_UNKNOWNS;
  Bits alive;
  for (int u = 1; u <= n; ++u) alive |= bit(u);
  std::array<int, N + 1> degree{};
  std::array<Bits, N + 1> with_degree{};  // remaining unknowns by degree
  for (int u = 1; u <= n; ++u) {
    adjacent[u] &= alive & ~bit(u);
    degree[u] = adjacent[u].count();
    if (u != last) with_degree[degree[u]] |= bit(u);
  }
  int lowest = 0;  // no bucket below this one holds anything
  for (int place = 1; place < n; ++place) {
    int best = 0;
    if (place <= static_cast<int>(first.size())) {
      best = first[static_cast<std::size_t>(place - 1)];
      with_degree[degree[best]] &= ~bit(best);
    } else {
      while (!with_degree[lowest].any()) ++lowest;
      best = with_degree[lowest].lowest();
      with_degree[lowest] &= ~bit(best);
    }
    alive &= ~bit(best);
    const Bits neighbours = adjacent[best] & alive;
    for (Bits b = neighbours; b.any(); b.drop_lowest()) {
      const int v = b.lowest();
      adjacent[v] = (adjacent[v] | neighbours) & alive & ~bit(v);
      const int d = adjacent[v].count();
      if (v != last && d != degree[v]) {
        with_degree[degree[v]] &= ~bit(v);
        with_degree[d] |= bit(v);
        if (d < lowest) lowest = d;
      }
      degree[v] = d;
    }
    position[best] = static_cast<std::int16_t>(place);
  }
  position[last] = static_cast<std::int16_t>(n);
}

}  // namespace

bool EliminationPattern::same_as_built(int n, int last, const Stamp* stamps, int stamp_count,
                                       bool natural, const std::vector<std::int16_t>& first) const {
  if (stamp_count != built_count_ || n != unknowns || last != built_last_ ||
      natural != built_natural_ || first != built_first_) {
    return false;
  }
  return std::equal(stamps, stamps + stamp_count, built_stamps_.begin(),
                    [](const Stamp& a, const Stamp& b) {
                      return a.row == b.row && a.column == b.column && a.value == b.value;
                    });
}

void EliminationPattern::build(int n, int last, const Stamp* stamps, int stamp_count, bool natural,
                               const std::vector<std::int16_t>& first) {
  if (same_as_built(n, last, stamps, stamp_count, natural, first)) return;
  built_count_ = -1;  // until the layout is complete
  unknowns = n;
  const int source = n + 1;
  if (natural) {
    for (int u = 1; u <= n; ++u) position[u] = static_cast<std::int16_t>(u);
    // The last unknown still goes last; the others keep their order.
    if (last != n) {
      for (int u = last + 1; u <= n; ++u) position[u] = static_cast<std::int16_t>(u - 1);
      position[last] = static_cast<std::int16_t>(n);
    }
  } else {
    std::array<Bits, MAX_UNKNOWNS + 1> adjacent{};
    for (int t = 0; t < stamp_count; ++t) {
      const int r = stamps[t].row;
      const int c = stamps[t].column;
      if (c == source || r == c) continue;
      adjacent[r] |= bit(c);
      adjacent[c] |= bit(r);
    }
    minimum_degree(n, last, adjacent, first, position);
  }
  // The place of a column; the source column keeps its own.
  const auto place = [&](int column) { return column == source ? source : position[column]; };

  std::array<Bits, MAX_UNKNOWNS + 1> columns{};  // columns each row can hold, as bits
  for (int t = 0; t < stamp_count; ++t) columns[place(stamps[t].row)] |= bit(place(stamps[t].column));
  // Every pivot and the result entries exist, even when nothing is stamped there.
  for (int p = 1; p <= n; ++p) columns[p] |= bit(p);
  columns[n] |= bit(source);
  // The entries the elimination can fill: a row with an entry in a pivot column takes every
  // column of the pivot row right of the pivot.
  std::array<Bits, MAX_COLUMNS + 1> rows{};  // rows that hold each column, as bits
  for (int i = 1; i <= n; ++i) {
    for (Bits b = columns[i]; b.any(); b.drop_lowest()) rows[b.lowest()] |= bit(i);
  }
  for (int p = 1; p <= n; ++p) {
    const Bits right = columns[p] & above(p);
    for (Bits below = rows[p] & above(p); below.any(); below.drop_lowest()) {
      const int i = below.lowest();
      for (Bits added = right & ~columns[i]; added.any(); added.drop_lowest()) {
        rows[added.lowest()] |= bit(i);
      }
      columns[i] |= right;
    }
  }
  slot_count = 0;
  for (int i = 1; i <= n; ++i) {
    row_start[i] = static_cast<std::int16_t>(slot_count);
    for (Bits b = columns[i]; b.any(); b.drop_lowest()) {
      const int column = b.lowest();
      slot_of[i][column] = static_cast<std::int16_t>(slot_count);
      slot_column[slot_count] = static_cast<std::int16_t>(column);
      ++slot_count;
    }
    diagonal[i] = slot_of[i][i];
  }
  row_start[n + 1] = static_cast<std::int16_t>(slot_count);
  // The terms of each entry, in stamping order.
  std::array<std::int16_t, MAX_SLOTS> filled;
  std::fill_n(filled.begin(), slot_count, std::int16_t{0});
  std::fill_n(term_start.begin(), slot_count + 1, std::int16_t{0});
  const auto slot = [&](const Stamp& s) { return slot_of[place(s.row)][place(s.column)]; };
  for (int t = 0; t < stamp_count; ++t) ++term_start[slot(stamps[t]) + 1];
  for (int k = 0; k < slot_count; ++k) {
    term_start[k + 1] = static_cast<std::int16_t>(term_start[k + 1] + term_start[k]);
  }
  for (int t = 0; t < stamp_count; ++t) {
    const int k = slot(stamps[t]);
    terms[term_start[k] + filled[k]++] = stamps[t].value;
  }
  std::copy_n(stamps, stamp_count, built_stamps_.begin());
  built_last_ = last;
  built_natural_ = natural;
  built_first_ = first;
  built_count_ = stamp_count;
}
