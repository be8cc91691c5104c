// Which branches take part in the equations.
#include "circuit/participation.h"

void settle_source_controls(const CircuitRecord& c, Participation* p) {
  // Each pass drops at least one source until none changes; chains are at most the list long.
  for (bool changed = true; changed;) {
    changed = false;
    for (int j = 1; j <= c.branch_count; ++j) {
      const int k = p[j].controller;
      if (p[j].kind == ContributionKind::None || k < 1 || !is_voltage_source(c.branch(k).type_code)) continue;
      if (has_current_unknown(p[k].kind)) continue;
      p[j] = {};
      changed = true;
    }
  }
}
