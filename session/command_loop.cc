// One pass of the loop: the prompt, the command line split into two words, the dispatch, and
// the output commands with their solve-when-stale rule.
#include "session/command_loop.h"

#include "circuit/branch_editing.h"
#include "circuit/branch_entry.h"
#include "circuit/circuit_check.h"
#include "common/argument_fetch.h"
#include "common/command_table.h"
#include "common/console.h"
#include "common/help_viewer.h"
#include "common/text_format.h"
#include "files/circuit_file.h"
#include "files/data_directory.h"
#include "files/solution_file.h"
#include "output/character_plot.h"
#include "output/circuit_pages.h"
#include "output/solution_table.h"
#include "session/session_commands.h"
#include "session/session_record.h"
#include "session/session_texts.h"
#include "session/sweep_commands.h"
#include "session/sweep_solve.h"

namespace {

void improper(SessionRecord& s, Console& con) {
  con.say(std::string(texts::IMPROPER_COMMAND) + std::string(s.config.messageSuffix.view()));
}

void not_implemented(Console& con) { con.say(texts::NOT_IMPLEMENTED); }

void separate_program(Console& con) {
  con.say(texts::SEPARATE_PROGRAM);
  not_implemented(con);
}

bool circuit_installed(SessionRecord& s, Console& con) {
  if (s.circuit.max_node != 0) return true;
  con.say(texts::NO_CIRCUIT);
  return false;
}

// Solves the circuit in memory. A node of solution brought back from a file may lie outside
// it: the solve then takes its highest node, as the check pass sets it, and the user is told;
// the node changes only once the solve has replaced the brought-back solution.
bool solve_circuit(SessionRecord& s, Console& con) {
  CircuitRecord& c = s.circuit;
  const bool outside = c.solution_node < 1 || c.solution_node > c.max_node;
  if (outside) {
    con.say(" \x1b[35m Node of Solution" + format_int(c.solution_node, 3) +
            " is not in the circuit in memory: its highest node is solved");
  }
  if (!solve_sweep(s, con)) return false;
  s.change.solutionBroughtBack = false;
  if (outside) {
    c.solution_node = c.max_node;
    rebuild_working_nodes(c, s.working);
    con.say(solution_node_line(c));
  }
  return true;
}

// A table or plot, with output mode and quantity code set: solves first when the solution is
// stale.
void produce_output(SessionRecord& s, Console& con, Platform& sys) {
  if (s.output.quantityCode > 2) {
    separate_program(con);
    return;
  }
  if (s.change.circuitPending != 0 || s.change.sweepPending != 0 || (s.output.quantityCode == 2 && s.change.solutionBroughtBack)) {
    if (!circuit_installed(s, con)) return;
    if (s.sweep.sweepCount == 0) {
      con.say(texts::NO_FREQUENCIES);
      return;
    }
    if (s.output.quantityCode == 2 && s.change.solutionBroughtBack) {
      con.say(" \x1b[35m The solution file holds no impedance: the circuit in memory is solved");
    }
    if (!solve_circuit(s, con)) return;
  }
  if (s.output.outputMode == 1) {
    print_table(s.output_records(), con, sys);
  } else {
    plot_solution(s.output_records(), con, sys);
  }
}

struct Word {
  std::size_t start = 0;  // 1-based column; 0 when there is no complete word
  std::size_t end = 0;    // column of the blank that ends it
};

// Locates the first two words of the command line. A word that runs up to column 64 without a
// following blank has no end and is not taken.
void split_words(const FixedText<64>& line, Word& first, Word& second) {
  Word* words[2] = {&first, &second};
  int found = 0;
  char previous = ' ';
  std::size_t start = 0;
  for (std::size_t c = 1; c <= 64 && found < 2; ++c) {
    const char ch = line.col(c);
    if (ch != ' ' && previous == ' ') start = c;
    if (ch == ' ' && previous != ' ' && start != 0) {
      *words[found++] = Word{start, c};
      start = 0;
    }
    previous = ch;
  }
}

// The rest of the typed line from the first column of the second word, cut at 48 characters.
FixedText<48> rest_of_line(const FixedText<64>& line, const Word& second) {
  return FixedText<48>(line.columns(second.start, line.length()));
}

// True when the argument typed (on the command line or at its prompt) was longer than the 48
// characters kept.
bool argument_cut(const SessionRecord& s, const Console& con, const Word& second) {
  if (con.last_line_cut()) return true;
  return s.command.secondWordPresent && s.command.commandLine.length() + 1 - second.start > FixedText<48>::size();
}

// The first 25 words, which look at a second word.
void dispatch_with_second_word(SessionRecord& s, Console& con, Platform& sys, const Word& second) {
  const std::int16_t idx = s.command.commandIndex;
  if (s.command.secondWordPresent) s.command.secondWordIndex = word_lookup(s.command.argumentText);
  const std::int16_t next = s.command.secondWordIndex;
  if (s.command.secondWordPresent && next == idx) {
    improper(s, con);
    return;
  }
  switch (idx) {
    case cmd::PRI:
    case cmd::PLO:
      if (next < cmd::FRE || next > cmd::ENV) {
        improper(s, con);
        return;
      }
      s.output.outputMode = idx == cmd::PRI ? 1 : 2;
      s.output.quantityCode = static_cast<std::int16_t>(next - 2);
      produce_output(s, con, sys);
      return;
    case cmd::FRE:
    case cmd::IMP:
      if (next == -100) {
        s.command.argumentText = rest_of_line(s.command.commandLine, second);
        enter_sweep(s, con, true);
      } else if (idx == cmd::FRE && next == cmd::DC) {
        set_dc_point(s);
      } else if (next == cmd::PRI || next == cmd::PLO) {
        s.output.outputMode = next;
        s.output.quantityCode = idx == cmd::FRE ? 1 : 2;
        produce_output(s, con, sys);
      } else {
        enter_sweep(s, con, false);
      }
      return;
    case cmd::SPE:
    case cmd::TIM:
    case cmd::ENV:
      not_implemented(con);
      return;
    case cmd::REM:
    case cmd::NAM:
    case cmd::DRI:
    case cmd::DIR:
      if (s.command.secondWordPresent) s.command.argumentText = rest_of_line(s.command.commandLine, second);
      fetch_argument(command_argument(s.command), con);
      if (idx == cmd::REM) {
        s.circuit.remarks = s.command.argumentText;
        s.change.circuitChanged = true;  // the remark line is part of the circuit file
      }
      if (idx == cmd::NAM) {
        s.circuit.circuit_name = s.command.argumentText.view();  // cut between characters
        if (s.command.argumentText.trimmed().size() > s.circuit.circuit_name.trimmed().size()) {
          con.say(" \x1b[35m Names have at most 8 characters: the circuit is named " +
                  std::string(s.circuit.circuit_name.trimmed()));
        }
      }
      if (idx == cmd::DRI || idx == cmd::DIR) {
        // A folder cut short names another folder, often its parent: the files would go there.
        if (argument_cut(s, con, second)) {
          con.say(" \x1b[31m Folder longer than 48 characters, not taken");
          write_data_directory_setting(s.files, con);
          return;
        }
        s.files.dataDirectory = s.command.argumentText;
        show_data_directory(s.files, con);
      }
      return;
    case cmd::MOD:
    case cmd::CHA:
    case cmd::INS:
    case cmd::DEL:
    case cmd::OPE:
    case cmd::CLO:
      if (!circuit_installed(s, con)) return;
      if (idx != cmd::CHA) make_screen_only(s);
      if (idx == cmd::MOD) modify_branch(s.editing(), con, sys);
      if (idx == cmd::CHA) not_implemented(con);
      if (idx == cmd::INS) insert_branch(s.editing(), con, sys);
      if (idx == cmd::DEL) delete_branch(s.editing(), con, sys);
      if (idx == cmd::OPE || idx == cmd::CLO) open_close_branch(s.editing(), con, sys, idx == cmd::CLO);
      return;
    case cmd::DBR:
      set_zero_db_reference(s, con);
      return;
    case cmd::GET:
    case cmd::WAV:
      separate_program(con);
      return;
    case cmd::NOD:
      if (!circuit_installed(s, con)) return;
      make_screen_only(s);
      set_solution_node(s.editing(), con, sys);
      return;
    case cmd::REA:
      make_screen_only(s);
      read_circuit_file(s.file_records(), con, sys);
      return;
    case cmd::WRI:
      write_circuit_file(s.file_records(), con, sys);
      return;
    case cmd::BRI:
      bring_solution_file(s.file_records(), con, sys);
      return;
    case cmd::SAV:
      save_solution_file(s.file_records(), con, sys);
      return;
    default:
      return;
  }
}

}  // namespace

bool carry_out_command(SessionRecord& s, Console& con, Platform& sys) {
  s.command.firstWord.clear();
  s.command.argumentText.clear();
  s.command.commandIndex = 0;
  s.command.secondWordIndex = 0;
  s.command.secondWordPresent = false;
  if (s.command.commandLine.length() == 0) return true;

  Word first, second;
  split_words(s.command.commandLine, first, second);
  if (first.start != 0) {
    s.command.firstWord = s.command.commandLine.columns(first.start, first.end - 1);
    s.command.commandIndex = word_lookup(s.command.firstWord);
  }
  if (second.start != 0) {
    s.command.argumentText = s.command.commandLine.columns(second.start, second.end - 1);
    s.command.secondWordPresent = true;
  }

  const std::int16_t idx = s.command.commandIndex;
  if (idx <= 0) {
    improper(s, con);
    return true;
  }
  if (idx >= cmd::PRF && idx <= cmd::PLE) {
    s.output.outputMode = idx <= cmd::PRE ? 1 : 2;
    s.output.quantityCode = static_cast<std::int16_t>((idx - cmd::PRF) % 5 + 1);
    produce_output(s, con, sys);
    return true;
  }
  switch (idx) {
    case cmd::DIA:
      con.say("  No diagnostics this time...");
      return true;
    case cmd::DC:
      set_dc_point(s);
      return true;
    case cmd::ADD:
      make_screen_only(s);
      add_branches(s.editing(), con, sys);
      return true;
    case cmd::LIS:
      if (circuit_installed(s, con)) list_circuit(s.output_records(), con, sys);
      return true;
    case cmd::ON:
      printer_on(s, con, sys);
      return true;
    case cmd::OFF:
      printer_off(s, con);
      return true;
    case cmd::DOS:
      escape_to_shell(s, con, sys);
      return true;
    case cmd::HEL:
      show_help(con, sys.files(), HelpBook::Commands);
      return true;
    case cmd::EXI:
    case cmd::QUI:
      if (!exit_confirmed(s, con)) return true;
      exit_program(s, con);
      return false;
    case cmd::PER:
    case cmd::TUN:
    case cmd::VAL:
    case cmd::OPT:
    case cmd::ITE:
      not_implemented(con);
      return true;
    case cmd::SET:
      show_settings(s, con, sys);
      return true;
    case cmd::NEW:
      new_circuit(s, con, sys);
      return true;
    case cmd::DAT:
      show_date(s, con, sys);
      return true;
    case cmd::MAR:
      set_margins(s, con);
      return true;
    default:
      dispatch_with_second_word(s, con, sys, second);
      return true;
  }
}

void run_command_loop(SessionRecord& s, Console& con, Platform& sys, const CommandObserver& after_each) {
  for (;;) {
    s.change.editMode = EditMode::None;
    check_printer(s, con);
    s.output.currentOutput = s.output.selectedOutput;
    if (s.output.currentOutput == Unit::Screen) {
      con.say(" \x1b[1m\x1b[40m\x1b[33m");
      con.prompt(" " + std::string(s.config.promptText.columns(1, 7)) + " \x1b[37m");
    } else {
      con.say(" \x1b[1m\x1b[44m\x1b[37m");
      con.prompt(" " + std::string(s.config.printerPromptText.columns(1, 7)) + " \x1b[40m");
    }
    s.command.commandLine = con.read_line<64>();
    con.say("  ");
    const bool go_on = carry_out_command(s, con, sys);
    if (after_each) after_each(s);
    if (!go_on) return;
  }
}
