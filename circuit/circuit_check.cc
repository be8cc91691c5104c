// The check pass.
#include "circuit/circuit_check.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "circuit/circuit_texts.h"
#include "circuit/find_branch.h"
#include "circuit/source_faults.h"
#include "circuit/working_values.h"
#include "common/ansi.h"
#include "common/console.h"
#include "common/platform.h"
#include "common/screen_lines.h"
#include "common/text_format.h"
#include "common/time_stamp.h"

namespace {

// " Branch nnn, \"NAME\"" padded, or with the dependent ending "\", is dependent on".
std::string branch_part(const CircuitRecord& c, int j, bool dependent_ending) {
  std::string text = std::string(c.branch(j).nomenclature.trimmed()) + (dependent_ending ? "\", is dependent on" : "\"");
  if (text.size() < 28) text.resize(28, ' ');
  return " Branch" + format_int(j, 3) + ", \"" + text;
}

std::string_view without_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

void write_report_line(const CircuitRecord& c, const ConfigData& config, ScreenLines& con, int kind, int j,
                       std::string_view reference) {
  const std::string warning = " " + std::string(config.warningWord.view());
  const std::string nine(9, ' ');
  std::string text;
  switch (kind) {
    case 1: text = warning + " Nodes of" + branch_part(c, j, false); break;
    case 2: text = nine + " are the same as" + branch_part(c, j, false); break;
    case 3: text = warning + branch_part(c, j, true); break;
    case 4: text = nine + " non-passive" + branch_part(c, j, false); break;
    case 5: text = nine + " switched-open" + branch_part(c, j, false); break;
    case 6: text = nine + " Zero Values in" + branch_part(c, j, false); break;
    case 8: text = warning + " Zero Values in" + branch_part(c, j, false); break;
    default:
      text = "  Branch nomenclature \"" + std::string(without_trailing_blanks(reference)) + "\" not in list" +
             message_suffix(config);
      break;
  }
  con.write_open(" " ANSI_RED);
  con.say(text);
  con.say(" " ANSI_CYAN);
}

bool recounts(EditMode mode) {
  return mode == EditMode::ListEntry || mode == EditMode::InsertDelete || mode == EditMode::FileRead ||
         mode == EditMode::Modify;
}

void recount_nodes(CircuitRecord& c, const ConfigData& config, ScreenLines& con, EditMode mode) {
  std::array<bool, MAX_NODES + 1> used{};
  int highest = 0;
  for (int j = 1; j <= c.branch_count; ++j) {
    for (const int n : {c.branch(j).plus_node, c.branch(j).minus_node}) {
      if (n < 0 || n > MAX_NODES) continue;
      used[n] = true;
      highest = std::max(highest, n);
    }
  }
  c.max_node = static_cast<std::int16_t>(highest);
  if (mode != EditMode::Modify) c.solution_node = c.max_node;
  for (int n = 1; n <= highest; ++n) {
    if (used[n]) continue;
    con.say("  " ANSI_RED + std::string(config.warningWord.view()) + "... Node" + format_int(n, 3) +
            " missing in..." + format_int(highest, 3) + "-node-maximum circuit");
    con.say(circuit_texts::ENTRY_COLOURS);
  }
}

// A dependent branch across the same two nodes as its controlling branch is reported.
void test_same_nodes(const CircuitRecord& c, const ConfigData& config, ScreenLines& con, int j, int r) {
  const Branch& d = c.branch(j);
  const Branch& k = c.branch(r);
  const int score = (d.plus_node == k.plus_node || d.plus_node == k.minus_node ? 1 : 0) +
                    (d.minus_node == k.plus_node || d.minus_node == k.minus_node ? 1 : 0);
  if (score != 2) return;
  con.say("  ");
  report_pair(c, config, con, 5, j, r);
}

// Resolves and validates the reference of a dependent branch entered by the user. False when
// the branch was opened here or its reference stays pending (it then needs no working values).
bool check_dependent_branch(CircuitRecord& c, const ConfigData& config, ScreenLines& con, int j) {
  Branch& d = c.branch(j);
  int r = std::abs(d.dep_ref);
  if (r < 1 || r > c.branch_count) {
    if (d.dep_ref < 0) {
      con.say(" " ANSI_RED "Error:  " + d.nomenclature.str() + " branch" + format_int(j, 4) +
              " has dependent branch at \"<none>\" due");
      con.say("  to Deleted dependent branch.  Use " ANSI_WHITE "MOD" ANSI_RED
              "ify to restore branch.");
      con.say(circuit_texts::ENTRY_COLOURS);
      return true;
    }
    // Pending: resolved by its typed text. A name not in the list is reported by the lookup;
    // a number still beyond the list (typed for a branch to come, at entry, ins or mod, or
    // read from a file that names it by number alone) is reported here, the same whichever
    // command left it. Either stays pending, never used as a branch number, and the branch
    // counts as open.
    if (d.dep_nomenclature.blank() && r >= 1 && r <= MAX_BRANCHES) d.dep_nomenclature = std::to_string(r);
    const int found = find_branch(c, config, true, con, FixedText<48>(d.dep_nomenclature.view()));
    if (found < 1) return true;
    if (found > c.branch_count) {
      con.say(" " ANSI_RED "Error:  " + d.nomenclature.str() + " branch" + format_int(j, 4) +
              " has dependent branch at \"" + std::string(d.dep_nomenclature.trimmed()) +
              "\", beyond the" + format_int(c.branch_count, 4) + " branches");
      con.say("     Branch" + format_int(j, 3) + " remains in list but is NOT solved");
      con.say("  ");
      return false;
    }
    d.dep_ref = static_cast<std::int16_t>(found);
    r = found;
  }
  const Branch& k = c.branch(r);
  // The reference names a branch of the list: the listing shows its name, whether or not it
  // may control, so that an open dependent branch lists alike as opened here and as read back.
  d.dep_nomenclature = k.nomenclature;
  bool opened = false;
  if (k.dep_ref < 0) {
    report_pair(c, config, con, 3, j, r);
    opened = true;
  }
  if (!can_control(k.type_code)) {
    report_pair(c, config, con, 2, j, r);
    opened = true;
  }
  if (opened) {
    con.say("     Branch" + format_int(j, 3) + " remains in list but is NOT solved");
    con.say("  ");
    d.dep_ref = static_cast<std::int16_t>(-r);
    return false;
  }
  test_same_nodes(c, config, con, j, r);
  return true;
}

// A controlled voltage source may control in its turn. Where it was opened (by its own
// controller, which the list may name after it), what it controls is opened too, until nothing
// closed is left on an open controller.
void open_dependents_of_open_sources(CircuitRecord& c, const ConfigData& config, ScreenLines& con) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int j = 1; j <= c.branch_count; ++j) {
      Branch& d = c.branch(j);
      if (d.type_code >= 100 || !is_dependent_type(split_type_code(d.type_code).base)) continue;
      const int r = d.dep_ref;
      if (r < 1 || r > c.branch_count || c.branch(r).dep_ref >= 0) continue;
      report_pair(c, config, con, 3, j, r);
      con.say("     Branch" + format_int(j, 3) + " remains in list but is NOT solved");
      con.say("  ");
      d.dep_ref = static_cast<std::int16_t>(-r);
      changed = true;
    }
  }
}

bool transmission_line_member_1_or_2(const SplitCode& code) {
  return code.base == TransmissionLine && (code.position == 1 || code.position == 2);
}

}  // namespace

void report_pair(const CircuitRecord& c, const ConfigData& config, ScreenLines& con, int k, int first, int second,
                 std::string_view reference) {
  // Both values zero is one line that names the branch.
  static constexpr int FIRST_KIND[6] = {0, 8, 3, 3, 7, 1};
  static constexpr int SECOND_KIND[6] = {0, 0, 4, 5, 0, 2};
  if (k < 1 || k > 5) return;
  write_report_line(c, config, con, FIRST_KIND[k], first, reference);
  if (SECOND_KIND[k] != 0) write_report_line(c, config, con, SECOND_KIND[k], second, reference);
}

ScreenLines circuit_check(const CircuitEdit& e, EditMode mode) {
  ScreenLines con;
  CircuitRecord& c = e.circuit;
  const ConfigData& config = e.config;
  WorkingData& w = e.working;
  e.change.editMode = mode;
  // Every change of what a circuit file holds ends here; the node of solution is not stored.
  if (mode != EditMode::FileRead && mode != EditMode::SolutionNode) e.change.circuitChanged = true;
  if (recounts(mode)) recount_nodes(c, config, con, mode);

  // Nothing of an earlier circuit may linger in the working values.
  w.workingValue1.fill(0.0);
  w.workingValue2.fill(0.0);
  c.open_count = 0;
  for (int j = 1; j <= c.branch_count; ++j) {
    Branch& b = c.branch(j);
    const SplitCode code = split_type_code(b.type_code);
    const bool controlled = is_dependent_type(code.base);
    bool needs_values = true;
    if (controlled && b.type_code < 100) {
      needs_values = check_dependent_branch(c, config, con, j);
    } else if (controlled) {
      // A controlled member refers to a member of its own macromodel: an op-amp follower has
      // In- on the output node, as a follower is built, and members are not compared.
      const int r = std::abs(b.dep_ref);
      const int first = j - code.position;
      const bool own_group = r >= first && r < first + group_size(code.kind);
      if (r >= 1 && r <= c.branch_count && !own_group) test_same_nodes(c, config, con, j, r);
    } else {
      b.dep_nomenclature.clear();
    }
    if (needs_values) {
      if (b.value1 == 0.0f && b.value2 == 0.0f && !is_voltage_source(code.base)) {
        report_pair(c, config, con, 1, j, j);
        // A branch without values contributes nothing, except the members of a line whose
        // share member 0 prepares.
        if (!transmission_line_member_1_or_2(code)) {
          w.workingValue1[j] = 0.0;
          w.workingValue2[j] = 0.0;
        }
      } else {
        prepare_working_values(c, j, config, w);
      }
    }
  }
  open_dependents_of_open_sources(c, config, con);
  for (int j = 1; j <= c.branch_count; ++j) {
    if (counts_as_open(c, c.branch(j))) ++c.open_count;
  }

  w.sourceFaults = report_source_faults(c, config, con);
  rebuild_working_nodes(c, w);
  e.change.circuitPending = PendingState::Pending;
  if (mode == EditMode::ListEntry || mode == EditMode::InsertDelete || mode == EditMode::FileRead ||
      mode == EditMode::SolutionNode) {
    con.say(solution_node_line(c));
  }
  return con;
}

void check_after_edit(const CircuitEdit& e, Console& con, Platform& sys, EditMode mode) {
  const ScreenLines report = circuit_check(e, mode);
  if (stamps_the_circuit(mode)) e.circuit.circuit_stamp = take_time_stamp(sys);
  report.write_to(con);
}

std::string solution_node_line(const CircuitRecord& c) {
  return " " ANSI_ON_GREEN ANSI_WHITE " Node of Solution set at" + format_int(c.solution_node, 3) +
         " " ANSI_ON_BLACK;
}

bool stamps_the_circuit(EditMode mode) {
  return mode == EditMode::ListEntry || mode == EditMode::InsertDelete || mode == EditMode::Modify;
}

void rebuild_working_nodes(const CircuitRecord& c, WorkingData& w) {
  const std::int16_t last = c.max_node;
  const std::int16_t solved = c.solution_node >= 1 && c.solution_node <= last ? c.solution_node : last;
  // The solve always takes the highest node for the node of solution.
  const auto exchanged = [&](std::int16_t n) -> std::int16_t {
    if (n == solved) return last;
    if (n == last) return solved;
    return n;
  };
  const int count = std::clamp<int>(c.branch_count, 0, MAX_BRANCHES);
  for (int j = 1; j <= MAX_BRANCHES; ++j) {
    w.plus[j] = j <= count ? exchanged(c.branch(j).plus_node) : 0;
    w.minus[j] = j <= count ? exchanged(c.branch(j).minus_node) : 0;
  }
}
