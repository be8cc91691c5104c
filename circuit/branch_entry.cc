// List entry.
#include "circuit/branch_entry.h"

#include <algorithm>
#include <string>

#include "circuit/circuit_check.h"
#include "circuit/circuit_edit.h"
#include "circuit/circuit_texts.h"
#include "circuit/entry_dialogue.h"
#include "common/ansi.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/text_format.h"

namespace {

// True when an element laid down at branches first..first + size - 1 would overwrite part of a
// macromodel among the branches 1..existing (backing up must not split a group).
bool splits_a_group(const CircuitRecord& c, int existing, int first, int size) {
  const int last = first + size - 1;
  for (int k = first; k <= std::min(last, existing); ++k) {
    const SplitCode code = split_type_code(c.branch(k).type_code);
    if (code.kind == 0) continue;
    const int start = k - code.position;
    if (start < first || start + group_size(code.kind) - 1 > last) return true;
  }
  return false;
}

}  // namespace

void list_entry(const CircuitEdit& e, Console& con, Platform& sys, int first_branch) {
  CircuitRecord& c = e.circuit;
  const int count_before = c.branch_count;
  int highest = 0;  // the highest branch completed by this command
  int b = std::max(first_branch, 1);
  while (b <= MAX_BRANCHES) {
    const EntryLine line = read_entry_line(e.config, con, sys.files(), b);
    if (line.word == entry_word::END) break;
    if (line.word == entry_word::BACK_UP) {
      b = std::max(b - 1, 1);
      continue;
    }
    const int size = element_size(line.word);
    if (b + size - 1 > MAX_BRANCHES) {
      con.say(" " ANSI_MAGENTA " Insufficient space for a Macromodel past branch 204 " ANSI_CYAN);
      continue;
    }
    if (splits_a_group(c, std::max(count_before, highest), b, size)) {
      con.say(circuit_texts::CANNOT_MODIFY_MACROMODEL);
      continue;
    }
    MemberGroup members;
    // Backing up at a value prompt abandons this element: its entry line is asked again.
    if (!enter_element(e.config, con, line, b, false, members)) continue;
    std::copy_n(members.begin(), size, c.branches.begin() + b);
    highest = std::max(highest, b + size - 1);
    // Every branch up to the count is always a complete one.
    c.branch_count = static_cast<std::int16_t>(std::max(count_before, highest));
    b += size;
  }
  c.branch_count = static_cast<std::int16_t>(std::max(count_before, highest));
  con.say(" " ANSI_GREEN "List entry ended, Number of Branches =" + format_int(c.branch_count, 3));
  check_after_edit(e, con, sys, EditMode::ListEntry);
}

void add_branches(const CircuitEdit& e, Console& con, Platform& sys) {
  const int count = e.circuit.branch_count;
  if (count + 1 > MAX_GROWTH_BRANCHES) {
    con.say(" " ANSI_MAGENTA "Cannot increase this circuit of " + format_int(count, 3) +
            " branches " ANSI_CYAN);
    con.say(" " ANSI_MAGENTA "Maximum number of branches allowed is 200 " ANSI_CYAN);
    return;
  }
  list_entry(e, con, sys, count + 1);
}
