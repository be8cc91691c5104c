// The branch reference lookup: a branch typed by its number or by its nomenclature.
#ifndef CIRQ_CIRCUIT_FIND_BRANCH_H
#define CIRQ_CIRCUIT_FIND_BRANCH_H

#include "circuit/circuit_record.h"
#include "common/config_image.h"
#include "common/fixed_text.h"
#include "common/screen_lines.h"

// The branch the reference names, or 0 for none. A text beginning with a digit is a number,
// rounded: 1 to 204 is taken as it is when beyond_list (add and new: branches still to come), and must not
// exceed branch_count in every other command. Any other text beginning with a character from
// ')' to 'Z' is compared (first 8 characters, letters upper-cased) with the nomenclatures of
// branches 1..branch_count; the highest-numbered equal one wins. A reference that names nothing
// is reported in out.
int find_branch(const CircuitRecord& c, const ConfigData& config, bool beyond_list, ScreenLines& out,
                const FixedText<48>& reference);

#endif  // CIRQ_CIRCUIT_FIND_BRANCH_H
