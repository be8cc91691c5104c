// The command table and its handlers.
#include "session/commands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "circuit/branch_editing.h"
#include "circuit/branch_entry.h"
#include "common/ansi.h"
#include "common/argument_fetch.h"
#include "common/command_table.h"
#include "common/console.h"
#include "common/help_viewer.h"
#include "files/circuit_file.h"
#include "files/data_directory.h"
#include "files/solution_file.h"
#include "output/circuit_pages.h"
#include "session/output_commands.h"
#include "session/session_commands.h"
#include "session/session_record.h"
#include "session/session_texts.h"
#include "session/sweep_commands.h"

namespace {

using Call = CommandCall;

// Turns the number of a command word into a table row and carries the command out.
// carry_out_command finds the row with find_command and calls its handler with the call's data and
// the row itself, so one handler can serve several words by reading the mode, quantity or word
// from the row. Handlers take their input from the command fields of the session record and leave
// results in that record. They return true to keep the loop running; exit_command alone can return
// false. Small templates fit functions with fewer or other parameters to the common handler form.
void not_implemented(Console& con) { con.say(texts::NOT_IMPLEMENTED); }

// Gives the same reply as carry_out_command does for an unknown word. Handlers use it when the
// first word is valid but the second makes no sense with it.
void improper(const Call& c) {
  c.con.say(std::string(texts::IMPROPER_COMMAND) + std::string(c.s.config.messageSuffix.view()));
}

// The quantity a second word names after pri and plo.
constexpr std::array<std::pair<std::int16_t, Quantity>, 5> QUANTITY_WORDS = {{
    {cmd::FRE, Quantity::FrequencyResponse},
    {cmd::IMP, Quantity::Impedance},
    {cmd::SPE, Quantity::Spectrum},
    {cmd::TIM, Quantity::Time},
    {cmd::ENV, Quantity::Envelope},
}};
// The output mode a second word names after fre and imp.
constexpr std::array<std::pair<std::int16_t, OutputMode>, 2> MODE_WORDS = {{
    {cmd::PRI, OutputMode::Table},
    {cmd::PLO, OutputMode::Plot},
}};
constexpr std::int16_t NUMBER_WORD = -100;  // what the lookup gives a word with a digit

// Returns a pointer into the table, or null when the word has no entry. The tables passed in are
// constants of this namespace, so the pointer stays valid after the return.
template <typename Table>
const auto* meaning(const Table& table, std::int16_t word) {
  const auto found =
      std::find_if(table.begin(), table.end(), [word](const auto& e) { return e.first == word; });
  return found == table.end() ? nullptr : &found->second;
}

// Stores the request before producing it, because produce_output is given the session and not the
// mode or quantity. Both values stay in the record after the command.
bool output(const Call& c, OutputMode mode, Quantity quantity) {
  c.s.output.outputMode = mode;
  c.s.output.quantityCode = quantity;
  produce_output(c.s, c.con, c.sys);
  return true;
}

// prf ... ple: their own mode and quantity.
bool output_command(const Call& c, const Command& command) {
  return output(c, command.mode, command.quantity);
}

// pri and plo: the quantity from the second word.
bool output_of_second_word(const Call& c, const Command& command) {
  // A bare pri leaves secondWordIndex at 0 and "pri 5" makes it -100. Neither is in the table, so
  // both end as improper.
  const Quantity* quantity = meaning(QUANTITY_WORDS, c.s.command.secondWordIndex);
  if (quantity == nullptr) {
    improper(c);
    return true;
  }
  return output(c, command.mode, *quantity);
}

// fre and imp: limits on the line or asked for, the DC point (fre dc), or an output of their
// quantity (fre pri, imp plo).
bool sweep_command(const Call& c, const Command& command) {
  // The order of cases for "fre ...": a word with a digit is taken as limits, then dc, then pri or
  // plo as an output. Everything else, including no second word, asks for the limits. A repeated
  // "fre fre" does not get here, since carry_out_command has refused it.
  const std::int16_t next = c.s.command.secondWordIndex;
  const OutputMode* mode = meaning(MODE_WORDS, next);
  if (next == NUMBER_WORD) {
    // argumentText holds just the second word so far. For "fre 10, 100, 10" that is "10,", and the
    // limits after the blank would be lost without the rest of the line.
    c.s.command.argumentText = c.rest;
    enter_sweep(c.s, c.con, true);
  } else if (command.word == cmd::FRE && next == cmd::DC) {
    set_dc_point(c.s);
  } else if (mode != nullptr) {
    return output(c, *mode, command.quantity);
  } else {
    enter_sweep(c.s, c.con, false);
  }
  return true;
}

// rem, nam, dri and dir take the rest of the line, or ask for it.
void fetch_text_argument(const Call& c) {
  // For "rem Input filter, 3rd order" the argument is still "Input" here, and the rest of the line
  // replaces it with the full text. Without a second word argumentText is left empty and
  // fetch_argument prompts. This has to happen before the fetch, which works on the same command
  // fields.
  if (c.s.command.secondWordPresent) c.s.command.argumentText = c.rest;
  fetch_argument(command_argument(c.s.command), c.con);
}

bool remark_command(const Call& c, const Command&) {
  fetch_text_argument(c);
  // Taken after the fetch, so a remark typed on the line and one given at the prompt are stored
  // the same way.
  c.s.circuit.remarks = c.s.command.argumentText;
  c.s.change.circuitChanged = true;  // the remark line is part of the circuit file
  return true;
}

bool name_command(const Call& c, const Command&) {
  fetch_text_argument(c);
  CircuitRecord& circuit = c.s.circuit;
  circuit.circuit_name = c.s.command.argumentText.view();  // cut between characters
  // The cut is found by comparing lengths without padding: "LOWPASS12" has 9 characters and the
  // stored "LOWPASS1" has 8, so the message appears. A name of 8 or fewer gives equal lengths and
  // no message.
  if (c.s.command.argumentText.trimmed().size() > circuit.circuit_name.trimmed().size()) {
    c.con.say(" " ANSI_MAGENTA " Names have at most 8 characters: the circuit is named " +
              std::string(circuit.circuit_name.trimmed()));
  }
  return true;
}

// True when the argument typed (on the command line or at its prompt) was longer than the 48
// characters kept.
bool argument_cut(const Call& c) {
  // The last line read is the answer when there was a prompt, and otherwise the command line
  // itself, so this covers both.
  if (c.con.last_line_cut()) return true;
  const CommandLineFields& line = c.s.command;
  // Counts the characters from the second word to the end of the line; rest_column is 1-based,
  // hence the + 1. With "dri " the folder starts in column 5: a line of 52 characters gives 48,
  // which fits, and one of 53 gives 49, which was cut. Without a second word the column is 0 and
  // the count would mean nothing, so its presence is tested first.
  return line.secondWordPresent &&
         line.commandLine.length() + 1 - c.rest_column > FixedText<48>::size();
}

bool directory_command(const Call& c, const Command&) {
  fetch_text_argument(c);
  // A folder cut short names another folder, often its parent: the files would go there.
  if (argument_cut(c)) {
    c.con.say(" " ANSI_RED " Folder longer than 48 characters, not taken");
    write_data_directory_setting(c.s.files, c.con);
    return true;
  }
  // Reached when the whole folder was kept. A refused folder returns before this, so the previous
  // setting stays in force.
  c.s.files.dataDirectory = c.s.command.argumentText;
  show_data_directory(c.s.files, c.con);
  return true;
}

// The editing commands need a circuit and write on the screen.
template <void (*edit)(const CircuitEdit&, Console&, Platform&)>
bool edit_command(const Call& c, const Command&) {
  // circuit_installed writes the "No circuit installed" reply itself, so a false result needs no
  // further message. Testing first also means that edit is not called without a circuit.
  if (!circuit_installed(c.s, c.con)) return true;
  make_screen_only(c.s);
  edit(c.s.editing(), c.con, c.sys);
  return true;
}

// edit_command takes a function with three parameters, while open_close_branch has a fourth that
// chooses the direction. This wrapper and close_branch fix it: false switches the branch out, true
// switches it in again.
void open_branch(const CircuitEdit& e, Console& con, Platform& sys) {
  open_close_branch(e, con, sys, false);
}
void close_branch(const CircuitEdit& e, Console& con, Platform& sys) {
  open_close_branch(e, con, sys, true);
}

bool change_command(const Call& c, const Command&) {
  // Without a circuit the user gets the missing-circuit reply alone, as with the other editing
  // commands; the refusal appears once a circuit is there.
  if (circuit_installed(c.s, c.con)) not_implemented(c.con);
  return true;
}

template <void (*file_command)(const FileRecords&, Console&, Platform&), bool screen_only>
bool file_command_of(const Call& c, const Command&) {
  // A constant of the instantiation, not a property of the call: true for rea, false for wri, bri
  // and sav.
  if (screen_only) make_screen_only(c.s);
  file_command(c.s.file_records(), c.con, c.sys);
  return true;
}

bool diagnostics_command(const Call& c, const Command&) {
  c.con.say("  No diagnostics this time...");
  return true;
}

bool add_command(const Call& c, const Command&) {
  make_screen_only(c.s);
  // Unlike edit_command, this does not ask for an installed circuit first, so add_branches is
  // called with or without one.
  add_branches(c.s.editing(), c.con, c.sys);
  return true;
}

bool list_command(const Call& c, const Command&) {
  if (circuit_installed(c.s, c.con)) list_circuit(c.s.output_records(), c.con, c.sys);
  return true;
}

bool help_command(const Call& c, const Command&) {
  show_help(c.con, c.sys.files(), HelpBook::Commands);
  return true;
}

bool exit_command(const Call& c, const Command&) {
  // An exit that is not confirmed counts as an ordinary command: true sends the loop back to its
  // prompt.
  if (!exit_confirmed(c.s, c.con)) return true;
  // Must come before the return, since the false result makes run_command_loop leave without
  // writing anything more.
  exit_program(c.s, c.con);
  return false;
}

// The commands that take the console alone, the session alone, or both and, some, the machine.
template <void (*run)(Console&)>
bool console_only(const Call& c, const Command&) {
  run(c.con);
  return true;
}
template <void (*run)(SessionRecord&)>
bool session_only(const Call& c, const Command&) {
  run(c.s);
  return true;
}
template <void (*run)(SessionRecord&, Console&, Platform&)>
bool session_command(const Call& c, const Command&) {
  run(c.s, c.con, c.sys);
  return true;
}
template <void (*run)(SessionRecord&, Console&)>
bool console_command(const Call& c, const Command&) {
  run(c.s, c.con);
  return true;
}

// Fills the columns a handler does not read. The rows of pri and plo give a mode and no quantity,
// those of fre and imp a quantity and no mode, because the second word supplies the other half.
constexpr OutputMode NO_MODE = OutputMode::None;
constexpr Quantity NO_QUANTITY = Quantity::None;
constexpr OutputMode TABLE = OutputMode::Table;
constexpr OutputMode PLOT = OutputMode::Plot;

// Columns: word, handler, whether the second word is looked up, mode, quantity, and a description
// that starts with the argument where there is one. With true in the third column,
// carry_out_command looks the second word up and refuses a repeat of the command, as in "nod nod".
// With false, secondWordIndex stays 0 and a second word such as in "lis lis" does not matter. The
// array has WORD_COUNT rows: one too many does not compile, but one too few can leave an empty row
// at the end, so a new word needs its row here.
constexpr std::array<Command, cmd::WORD_COUNT> COMMANDS = {{
    {cmd::PRI, output_of_second_word, true, TABLE, NO_QUANTITY, "q  table of q: fre, imp"},
    {cmd::PLO, output_of_second_word, true, PLOT, NO_QUANTITY, "q  plot of q: fre, imp"},
    {cmd::FRE, sweep_command, true, NO_MODE, Quantity::FrequencyResponse,
     "min,max,d  the sweep (d > 0 linear, d < 0 log points, 0 or dc the DC point)"},
    {cmd::IMP, sweep_command, true, NO_MODE, Quantity::Impedance, "min,max,d  the sweep, as fre"},
    {cmd::SPE, console_only<not_implemented>, true, NO_MODE, NO_QUANTITY,
     "the spectrum (not here)"},
    {cmd::TIM, console_only<not_implemented>, true, NO_MODE, NO_QUANTITY,
     "the time response (not here)"},
    {cmd::ENV, console_only<not_implemented>, true, NO_MODE, NO_QUANTITY,
     "the envelope (not here)"},
    {cmd::REM, remark_command, true, NO_MODE, NO_QUANTITY, "text  the remark line"},
    {cmd::NAM, name_command, true, NO_MODE, NO_QUANTITY, "name  the circuit's name"},
    {cmd::DRI, directory_command, true, NO_MODE, NO_QUANTITY, "folder  the folder of the files"},
    {cmd::DIR, directory_command, true, NO_MODE, NO_QUANTITY, "folder  the same as dri"},
    {cmd::MOD, edit_command<modify_branch>, true, NO_MODE, NO_QUANTITY, "n  type branch n again"},
    {cmd::CHA, change_command, true, NO_MODE, NO_QUANTITY, "n  change a value (not here)"},
    {cmd::INS, edit_command<insert_branch>, true, NO_MODE, NO_QUANTITY,
     "n  insert in front of branch n"},
    {cmd::DEL, edit_command<delete_branch>, true, NO_MODE, NO_QUANTITY, "n  delete branch n"},
    {cmd::OPE, edit_command<open_branch>, true, NO_MODE, NO_QUANTITY, "n  switch branch n out"},
    {cmd::CLO, edit_command<close_branch>, true, NO_MODE, NO_QUANTITY,
     "n  switch branch n in again"},
    {cmd::REA, file_command_of<read_circuit_file, true>, true, NO_MODE, NO_QUANTITY,
     "nm  read circuit NM.CQI"},
    {cmd::WRI, file_command_of<write_circuit_file, false>, true, NO_MODE, NO_QUANTITY,
     "nm  write circuit NM.CQI"},
    {cmd::BRI, file_command_of<bring_solution_file, false>, true, NO_MODE, NO_QUANTITY,
     "nm  bring back solution NM.CQA"},
    {cmd::SAV, file_command_of<save_solution_file, false>, true, NO_MODE, NO_QUANTITY,
     "nm  save the solution as NM.CQA"},
    {cmd::GET, console_only<separate_program>, true, NO_MODE, NO_QUANTITY,
     "of the waveform program"},
    {cmd::WAV, console_only<separate_program>, true, NO_MODE, NO_QUANTITY,
     "of the waveform program"},
    {cmd::NOD, edit_command<set_solution_node>, true, NO_MODE, NO_QUANTITY,
     "n  the node of solution"},
    {cmd::DBR, console_command<set_zero_db_reference>, true, NO_MODE, NO_QUANTITY,
     "v  the voltage that reads 0 dB"},
    {cmd::DC, session_only<set_dc_point>, false, NO_MODE, NO_QUANTITY, "the DC point alone"},
    {cmd::ADD, add_command, false, NO_MODE, NO_QUANTITY, "more branches at the end"},
    {cmd::LIS, list_command, false, NO_MODE, NO_QUANTITY, "list the circuit"},
    {cmd::ON, session_command<printer_on>, false, NO_MODE, NO_QUANTITY,
     "output to the printer file"},
    {cmd::OFF, console_command<printer_off>, false, NO_MODE, NO_QUANTITY, "output to the screen"},
    {cmd::DOS, session_command<escape_to_shell>, false, NO_MODE, NO_QUANTITY, "a shell command"},
    {cmd::HEL, help_command, false, NO_MODE, NO_QUANTITY, "the help pages"},
    {cmd::EXI, exit_command, false, NO_MODE, NO_QUANTITY, "end the program"},
    {cmd::QUI, exit_command, false, NO_MODE, NO_QUANTITY, "end the program, as exi"},
    {cmd::PER, console_only<not_implemented>, false, NO_MODE, NO_QUANTITY, "(not here)"},
    {cmd::TUN, console_only<not_implemented>, false, NO_MODE, NO_QUANTITY, "(not here)"},
    {cmd::VAL, console_only<not_implemented>, false, NO_MODE, NO_QUANTITY, "(not here)"},
    {cmd::SET, session_command<show_settings>, false, NO_MODE, NO_QUANTITY, "the settings"},
    {cmd::NEW, session_command<new_circuit>, false, NO_MODE, NO_QUANTITY, "enter a new circuit"},
    {cmd::DAT, session_command<show_date>, false, NO_MODE, NO_QUANTITY, "date and time"},
    {cmd::MAR, console_command<set_margins>, false, NO_MODE, NO_QUANTITY, "printer margins"},
    {cmd::OPT, console_only<not_implemented>, false, NO_MODE, NO_QUANTITY, "(not here)"},
    {cmd::ITE, console_only<not_implemented>, false, NO_MODE, NO_QUANTITY, "(not here)"},
    {cmd::PRF, output_command, false, TABLE, Quantity::FrequencyResponse,
     "table of the frequency response"},
    {cmd::PRZ, output_command, false, TABLE, Quantity::Impedance, "table of the impedance"},
    {cmd::PRS, output_command, false, TABLE, Quantity::Spectrum,
     "table of the spectrum (not here)"},
    {cmd::PRT, output_command, false, TABLE, Quantity::Time,
     "table of the time response (not here)"},
    {cmd::PRE, output_command, false, TABLE, Quantity::Envelope,
     "table of the envelope (not here)"},
    {cmd::PLF, output_command, false, PLOT, Quantity::FrequencyResponse,
     "plot of the frequency response"},
    {cmd::PLZ, output_command, false, PLOT, Quantity::Impedance, "plot of the impedance"},
    {cmd::PLS, output_command, false, PLOT, Quantity::Spectrum, "plot of the spectrum (not here)"},
    {cmd::PLT, output_command, false, PLOT, Quantity::Time, "plot of the time response (not here)"},
    {cmd::PLE, output_command, false, PLOT, Quantity::Envelope, "plot of the envelope (not here)"},
    {cmd::DIA, diagnostics_command, false, NO_MODE, NO_QUANTITY, "diagnostics (none)"},
}};

}  // namespace

// Searches from the top, so the first row with the word would win over a later one. Null means
// that the number belongs to no command, which carry_out_command reports as improper. The row
// lives as long as the program, so callers may keep the pointer.
const Command* find_command(std::int16_t word) {
  const auto found = std::find_if(COMMANDS.begin(), COMMANDS.end(),
                                  [word](const Command& c) { return c.word == word; });
  return found == COMMANDS.end() ? nullptr : &*found;
}

// A view of the table itself in its written order, not a copy; it stays valid for the whole run.
std::span<const Command> all_commands() { return COMMANDS; }
