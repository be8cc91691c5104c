// Which row each voltage source's equation takes. A source's current is an unknown of its own
// whose equation (the source's voltage) has nothing on its diagonal; exchanged with the row of
// one of its nodes, both rows have their unknown on the diagonal, and the elimination in its
// fixed order can take them without a pivot search.
#ifndef CIRQ_ANALYSIS_SOURCE_ROWS_H
#define CIRQ_ANALYSIS_SOURCE_ROWS_H

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/elimination_pattern.h"

struct SourceEnds {
  int plus, minus;  // working nodes, 0 the reference
  int current;      // the unknown of its current
  bool sensed = false;  // an F or H follows its current
};

struct SourceRows {
  // row_of[u] for unknowns 1..unknowns: the row whose place unknown u's equation takes (u
  // itself unless exchanged).
  std::array<std::int16_t, EliminationPattern::MAX_UNKNOWNS + 1> row_of{};
  // The node of solution is held by sources from ground: its row holds the equation of the
  // source whose current is held_current, whose last pivot gives the node's voltage, and the
  // impedance seen there is 0.
  bool held = false;
  int held_current = 0;
  // The other nodes whose rows hold a source's equation, in the order reached. Eliminated before
  // all else, each source's equation, whose entries are 1 and gains rather than conductances,
  // is a pivot row and never a row below a pivot of 1 mS.
  std::vector<std::int16_t> first;
};

// The sources without a loop among them are a forest over the nodes: taken from ground, then
// from the node of solution (last), then from the nodes with an admittance of their own (where
// own_admittance, indexed by node, says so), each source takes the row of the node it reaches.
// A node that only sources touch has nothing on its diagonal but what its source's row brings.
// A chain of sources from ground to the node of solution fixes that node's voltage whatever
// current is fed into it, unless an F or H follows a current of the chain. Where it fixes it, the
// last source of the chain takes the node's row (held). Otherwise the row of the node of solution
// is never exchanged, so that it is still eliminated last with its own equation; a source that
// could only take that row keeps its own.
SourceRows pair_source_rows(int unknowns, int nodes, int last,
                            const std::vector<SourceEnds>& sources,
                            const std::vector<bool>& own_admittance = {});

#endif  // CIRQ_ANALYSIS_SOURCE_ROWS_H
