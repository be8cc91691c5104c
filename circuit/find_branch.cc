// The branch reference lookup.
#include "circuit/find_branch.h"

#include <string>

#include "circuit/circuit_check.h"
#include "circuit/circuit_texts.h"
#include "common/ansi.h"
#include "common/number_entry.h"
#include "common/text_format.h"

// A reference that reads as 1 to MAX_BRANCHES is settled as a number and never tried as a name.
// One outside that range, such as 300, goes on to the name search, since digits also lie between
// ')' and 'Z'.
int find_branch(const CircuitRecord& c, const ConfigData& config, bool beyond_list, ScreenLines& out,
                const FixedText<48>& reference) {
  const FixedText<8> name = typed_nomenclature(reference.view());
  const int n = text_to_integer(reference, config.suffixes);
  if (n >= 1 && n <= MAX_BRANCHES) {
    if (beyond_list) return n;
    if (n > c.branch_count) {
      out.say(" " ANSI_RED "Branch Number" + format_int(n, 3) + " not in circuit" +
              message_suffix(config));
      return 0;
    }
    return n;
  }
  int found = 0;
  if (name[0] >= ')' && name[0] <= 'Z') {
    for (int j = 1; j <= c.branch_count; ++j) {
      // The scan runs on after a match, so a later branch replaces an earlier one.
      if (c.branch(j).nomenclature == name) found = j;
    }
  }
  if (found == 0) report_pair(c, config, out, 4, 0, 0, name.view());
  return found;
}
