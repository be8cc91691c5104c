// The branch reference lookup.
#include "circuit/find_branch.h"

#include <string>

#include "circuit/circuit_check.h"
#include "circuit/circuit_texts.h"
#include "common/command_table.h"
#include "common/console.h"
#include "common/number_entry.h"
#include "common/text_format.h"
#include "session/session_record.h"

// Reads the reference both as a name and as a number, tries the number first, and falls back to
// the names. A miss is reported here, so 0 means the user has already been told.
int find_branch(SessionRecord& s, Console& con, const FixedText<48>& reference) {
  const CircuitRecord& c = s.circuit;
  const FixedText<8> name = typed_nomenclature(reference.view());
  const int n = text_to_integer(reference, s.config.suffixes);
  if (n >= 1 && n <= MAX_BRANCHES) {
    if (s.commandIndex == cmd::ADD || s.commandIndex == cmd::NEW) return n;
    if (n > c.branch_count) {
      con.say(" \x1b[31mBranch Number" + format_int(n, 3) + " not in circuit" + message_suffix(s));
      return 0;
    }
    return n;
  }
  int found = 0;
  // Digits lie within this span, so an out-of-range number such as 300 is still tried as a name.
  if (name[0] >= ')' && name[0] <= 'Z') {
    for (int j = 1; j <= c.branch_count; ++j) {
      // No early exit: members of a macromodel share one nomenclature, so U1 stored as branches 5
      // to 9 yields 9.
      if (c.branch(j).nomenclature == name) found = j;
    }
  }
  if (found == 0) report_pair(s, con, 4, 0, 0, name.view());
  return found;
}
