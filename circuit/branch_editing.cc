// The editing commands.
#include "circuit/branch_editing.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "circuit/circuit_check.h"
#include "circuit/circuit_edit.h"
#include "circuit/circuit_texts.h"
#include "circuit/entry_dialogue.h"
#include "circuit/find_branch.h"
#include "common/ansi.h"
#include "common/argument_fetch.h"
#include "common/console.h"
#include "common/number_entry.h"
#include "common/platform.h"
#include "common/shared_texts.h"
#include "common/text_format.h"

namespace {

struct Group {
  int first = 0;
  int size = 0;
};

// The group holding branch j, kept inside the list.
Group group_of(const CircuitRecord& c, int j) {
  const SplitCode code = split_type_code(c.branch(j).type_code);
  Group g;
  g.first = std::max(1, j - code.position);
  g.size = std::min<int>(group_size(code.kind), c.branch_count - g.first + 1);
  return g;
}

// The branch the command's argument names, 0 when none (reported).
// The branch an editing command names (0 for none). Every one of them writes on the screen;
// mod, ins and del show the entry colours before the reference is fetched, ope and clo do not.
int referenced_branch(const CircuitEdit& e, Console& con, bool entry_colours) {
  if (entry_colours) con.say(circuit_texts::ENTRY_COLOURS);
  fetch_argument(command_argument(e.command), con);
  ScreenLines report;
  const int j = find_branch(e.circuit, e.config, entering_branches(e.command), report,
                            e.command.argumentText);
  report.write_to(con);
  return j;
}

// Follows a group of size branches inserted at p (shift > 0) or removed from p (shift < 0) in
// the references of every dependent branch and controlled member of the list, moved or not.
// Only references to branches of the old list change; the markers and pending numbers beyond
// the list stay as they are.
void renumber_references(CircuitRecord& c, int p, int size, int shift, int old_count) {
  for (int k = 1; k <= c.branch_count; ++k) {
    Branch& b = c.branch(k);
    const SplitCode code = split_type_code(b.type_code);
    if (!is_dependent_type(code.base)) continue;
    const int r = std::abs(b.dep_ref);
    if (r < 1 || r > old_count || r < p) continue;
    const int sign = b.dep_ref < 0 ? -1 : 1;
    if (shift < 0 && r < p + size) {
      b.dep_ref = static_cast<std::int16_t>(-DELETED_REF);
      b.dep_nomenclature = "<none>";
    } else {
      b.dep_ref = static_cast<std::int16_t>(sign * (r + shift));
    }
  }
}

}  // namespace

void modify_branch(const CircuitEdit& e, Console& con, Platform& sys) {
  const int j = referenced_branch(e, con, true);
  if (j == 0) return;
  Branch& b = e.circuit.branch(j);
  if (!is_single_type(b.type_code)) {
    con.say(circuit_texts::CANNOT_MODIFY_MACROMODEL);
    con.say(texts::COMMAND_DISREGARDED);
    return;
  }
  Branch changed = b;
  // Backing up at the value prompt leaves the branch as it was.
  if (!enter_values(e.config, con, b.type_code, nullptr, changed)) return;
  b = changed;
  check_after_edit(e, con, sys, EditMode::Modify);
}

void insert_branch(const CircuitEdit& e, Console& con, Platform& sys) {
  CircuitRecord& c = e.circuit;
  const int j = referenced_branch(e, con, true);
  if (j == 0) return;
  int p = group_of(c, j).first;
  EntryLine line;
  MemberGroup members;
  int size = 0;
  for (;;) {
    line = read_entry_line(e.config, con, sys.files(), p);
    if (line.word == entry_word::END) {
      // Nothing inserted, nothing changed: the node of solution and the time stamp stay.
      con.say(" " ANSI_GREEN "List entry ended, Number of Branches =" +
              format_int(c.branch_count, 3));
      return;
    }
    if (line.word == entry_word::BACK_UP) {
      // Backing up moves to the first member of the group in front, never into a group.
      p = p > 1 ? group_of(c, p - 1).first : 1;
      continue;
    }
    size = element_size(line.word);
    if (c.branch_count + size > MAX_GROWTH_BRANCHES) {
      con.say(" " ANSI_MAGENTA " Insufficient space for an Insert " ANSI_CYAN);
      con.say(texts::COMMAND_DISREGARDED);
      return;
    }
    // Backing up at a value prompt abandons this element; the insertion point stays.
    if (enter_element(e.config, con, line, p, true, members)) break;
  }

  const int old_count = c.branch_count;
  c.branch_count = static_cast<std::int16_t>(old_count + size);
  for (int k = old_count; k >= p; --k) c.branch(k + size) = c.branch(k);
  renumber_references(c, p, size, size, old_count);
  // A controlling branch typed as a number means that branch of the list as it stood while it
  // was typed, before the insertion.
  for (int i = 0; i < size; ++i) {
    Branch& m = members[static_cast<std::size_t>(i)];
    if (!is_dependent_type(m.type_code) || m.dep_ref != PENDING_REF) continue;
    const int n = text_to_integer(FixedText<48>(m.dep_nomenclature.view()), e.config.suffixes);
    if (n < 1 || n > old_count) continue;
    m.dep_ref = static_cast<std::int16_t>(n >= p ? n + size : n);
  }
  std::copy_n(members.begin(), size, c.branches.begin() + p);
  check_after_edit(e, con, sys, EditMode::InsertDelete);
}

void delete_branch(const CircuitEdit& e, Console& con, Platform& sys) {
  CircuitRecord& c = e.circuit;
  const int j = referenced_branch(e, con, true);
  if (j == 0) return;
  const Group g = group_of(c, j);
  // Nothing may empty the circuit: not the last branch, nor a macromodel that is all of it.
  if (c.branch_count <= 1 || g.size >= c.branch_count) {
    con.say(texts::COMMAND_DISREGARDED);
    return;
  }
  const int old_count = c.branch_count;
  c.branch_count = static_cast<std::int16_t>(old_count - g.size);
  for (int k = g.first + g.size; k <= old_count; ++k) c.branch(k - g.size) = c.branch(k);
  renumber_references(c, g.first, g.size, -g.size, old_count);
  check_after_edit(e, con, sys, EditMode::InsertDelete);
}

void open_close_branch(const CircuitEdit& e, Console& con, Platform& sys, bool close) {
  CircuitRecord& c = e.circuit;
  const int j = referenced_branch(e, con, false);
  if (j == 0) return;
  const Group g = group_of(c, j);
  for (int k = g.first; k < g.first + g.size; ++k) {
    Branch& b = c.branch(k);
    const SplitCode code = split_type_code(b.type_code);
    const int magnitude = std::abs(b.dep_ref);
    // A pending or lost reference stays as it is: only mod can restore it.
    if (is_dependent_type(code.base) && magnitude > 205) continue;
    b.dep_ref = static_cast<std::int16_t>(close ? magnitude : -magnitude);
  }
  check_after_edit(e, con, sys, EditMode::OpenClose);
}

void set_solution_node(const CircuitEdit& e, Console& con, Platform& sys) {
  CircuitRecord& c = e.circuit;
  fetch_argument(command_argument(e.command), con);
  const int n = text_to_integer(e.command.argumentText, e.config.suffixes);
  if (n < 1 || n > c.max_node) {
    con.say(" " ANSI_RED " Node Number must be in range 1 to" + format_int(c.max_node, 3) +
            message_suffix(e.config));
    return;
  }
  c.solution_node = static_cast<std::int16_t>(n);
  check_after_edit(e, con, sys, EditMode::SolutionNode);
}
