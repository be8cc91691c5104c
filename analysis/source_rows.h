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
};

// row_of[u] for unknowns 1..unknowns: the row whose place unknown u's equation takes (u itself
// unless exchanged). The sources without a loop among them are a forest over the nodes: taken
// from ground, then from the node of solution (last), each source takes the row of the node it
// reaches. The row of the node of solution is never exchanged, so that it is still eliminated
// last with its own equation; a source that could only take that row keeps its own.
std::array<std::int16_t, EliminationPattern::MAX_UNKNOWNS + 1> pair_source_rows(
    int unknowns, int nodes, int last, const std::vector<SourceEnds>& sources);

#endif  // CIRQ_ANALYSIS_SOURCE_ROWS_H
