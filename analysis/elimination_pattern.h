// The symbolic side of the nodal solve, worked out once per sweep from where the contributions
// land: the order in which the unknowns are eliminated, and which entries of the equations can
// hold a value once that elimination has filled them in.
//
// The equations have `unknowns` rows and columns (the nodes now; voltage sources will add one
// unknown each) and a source column after them. The unknown chosen to be last (the node of
// solution) is eliminated last, so that the last pivot is the admittance seen there. The others
// follow a minimum-degree order, which on circuits of this size fills about as little as any
// order can: a node tied to every other is left until its neighbours are gone, instead of filling
// the whole matrix when it comes first.
#ifndef CIRQ_ANALYSIS_ELIMINATION_PATTERN_H
#define CIRQ_ANALYSIS_ELIMINATION_PATTERN_H

#include <array>
#include <cstdint>
#include <vector>

#include "circuit/circuit_record.h"

struct EliminationPattern {
  // The nodes and a current for each voltage source. Sources without a loop among them are a
  // forest over the nodes and ground, so there are at most as many as nodes.
  static constexpr int MAX_UNKNOWNS = 2 * MAX_NODES;
  static constexpr int MAX_COLUMNS = MAX_UNKNOWNS + 1;  // the source column is unknowns + 1
  static constexpr int MAX_SLOTS = MAX_UNKNOWNS * MAX_COLUMNS;
  static constexpr int MAX_TERMS = 8 * MAX_BRANCHES;
  static_assert(MAX_COLUMNS < 128, "a row's columns are held as the bits of two words");

  // One addition into an entry: row and column are unknowns (1..unknowns, or unknowns + 1 for
  // the source column); value names what is added, and is kept for the entry's terms.
  struct Stamp {
    std::int16_t row, column, value;
  };

  // Chooses the order (natural: the unknowns as numbered, for comparison) and lays out the
  // entries. The stamps' order is the order their values are summed in. Outside the natural
  // order, the unknowns of first (never last) are eliminated before all others, in their order.
  // Stamps and first just as those of the last build (a table printed again, a node of solution
  // set to the one it was) leave the layout as it is.
  void build(int unknowns, int last, const Stamp* stamps, int stamp_count, bool natural,
             const std::vector<std::int16_t>& first = {});

  int unknowns = 0;
  // The place of each unknown in the elimination, 1..unknowns; last has place unknowns.
  std::array<std::int16_t, MAX_UNKNOWNS + 1> position{};
  // The entries, by place: only those that can become non-zero have a slot, row by row, left
  // to right. Slots of row i: row_start[i] .. row_start[i + 1] - 1; its pivot is diagonal[i].
  int slot_count = 0;
  //
  // The large arrays are written before they are read and left unset until then, so that the
  // memory a small circuit never uses is never touched.
  std::array<std::int16_t, MAX_SLOTS> slot_column;
  // The slot of each entry that has one (the others are never asked for).
  std::array<std::array<std::int16_t, MAX_COLUMNS + 1>, MAX_UNKNOWNS + 1> slot_of;
  std::array<std::int16_t, MAX_UNKNOWNS + 2> row_start{};
  std::array<std::int16_t, MAX_UNKNOWNS + 1> diagonal{};
  // Values summed into slot k: terms[term_start[k] .. term_start[k + 1] - 1], in stamp order.
  std::array<std::int16_t, MAX_SLOTS + 1> term_start;
  std::array<std::int16_t, MAX_TERMS> terms;

 private:
  bool same_as_built(int unknowns, int last, const Stamp* stamps, int stamp_count, bool natural,
                     const std::vector<std::int16_t>& first) const;
  // What the last build was made from; stamp count -1: nothing.
  int built_count_ = -1;
  int built_last_ = 0;
  bool built_natural_ = false;
  std::vector<std::int16_t> built_first_;
  std::array<Stamp, MAX_TERMS> built_stamps_;  // the first built_count_
};

#endif  // CIRQ_ANALYSIS_ELIMINATION_PATTERN_H
