// The session commands.
#include "session/session_commands.h"

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "circuit/branch_entry.h"
#include "common/ansi.h"
#include "common/console.h"
#include "common/number_entry.h"
#include "common/platform.h"
#include "common/shared_texts.h"
#include "common/shell_line.h"
#include "common/time_stamp.h"
#include "files/data_directory.h"
#include "output/circuit_pages.h"
#include "output/output_job.h"
#include "session/session_record.h"
#include "session/sweep_commands.h"

void show_date(SessionRecord& s, Console& con, Platform& sys) {
  make_screen_only(s);
  con.say(" " ANSI_GREEN);
  write_present_time(con, Unit::Screen, sys);
}

namespace {

// The typed line without its trailing blanks and tabs.
std::string without_trailing_blanks(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

// The word COMMAND in any case, blanks before it allowed.
bool is_nested_shell_word(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos || line.size() - start != 7) return false;
  for (std::size_t i = 0; i < 7; ++i) {
    char c = line[start + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != "COMMAND"[i]) return false;
  }
  return true;
}

}  // namespace

void escape_to_shell(SessionRecord&, Console& con, Platform& sys) {
  // The line is shown with its leading blank: it is written as text, not as a record whose
  // first character would be taken for carriage control.
  con.say("  Enter word COMMAND to stay in DOS, word EXIT to quit DOS and return to CIRQ");
  // The note ends its line: the command is typed on the next one.
  con.prompt("");
  // The whole line is read, however long: a remainder left unread would answer the next prompt.
  // A command cut short could do something else entirely (a path cut short names its parent),
  // so a line longer than is kept runs nothing.
  std::string typed;
  if (!read_shell_line(con, typed)) return;
  const std::string line = without_trailing_blanks(typed);
  if (line.size() < 2) return;
  con.flush();
  if (is_nested_shell_word(line)) {
    sys.run_nested_shell();
  } else {
    sys.run_command(line);
  }
}

bool exit_confirmed(SessionRecord& s, Console& con) {
  if (!con.input_is_terminal() || !s.change.circuitChanged || s.circuit.branch_count == 0) return true;
  con.prompt(" Circuit changed since last written: exit anyway? [y/N] ");
  return con.read_answer_letter() == 'Y';
}

void exit_program(SessionRecord&, Console& con) {
  con.say(" " ANSI_RESET ANSI_CLEAR_SCREEN ANSI_BOLD);
  con.say("  ");
  con.say(" " + std::string(26, ' ') + "Thank you for using CIRQ  :)");
}

void new_circuit(SessionRecord& s, Console& con, Platform& sys) {
  make_screen_only(s);
  s.circuit.branch_count = 0;
  list_entry(s.editing(), con, sys, 1);
}

void show_settings(SessionRecord& s, Console& con, Platform& sys) {
  make_screen_only(s);
  con.write(s.output.currentOutput, " " ANSI_ON_GREEN);
  con.write(s.output.currentOutput, "  ");
  write_summary_header(s.output_records(), con, sys);
  write_sweep_summary(s, con);
  write_data_directory_setting(s.files, con);
}

void set_margins(SessionRecord& s, Console& con) {
  for (;;) {
    con.prompt(" Printer Top margin lines (1-6), Left margin columns (1-7): ");
    const ThreeNumbers typed = read_three_numbers(con.read_line<48>(), s.config.suffixes);
    if (!number_accepted(con, typed.letters, typed.note)) continue;
    // Fractions are dropped toward zero; the range is tested before any conversion, so that
    // a huge typed value cannot overflow an integer.
    const float top = std::trunc(typed.first);
    const float left = std::trunc(typed.second);
    if (top >= 1.0f && top <= 6.0f && left >= 1.0f && left <= 7.0f) {
      s.output.topMargin = static_cast<std::int16_t>(top);
      s.output.leftMargin = static_cast<std::int16_t>(left);
      s.output.linesPerPage = static_cast<std::int16_t>(57 - 2 * s.output.topMargin);
      return;
    }
    con.say(" " ANSI_RED "Margin limits exceeded" + s.config.messageSuffix.str());
    con.say(" " ANSI_WHITE);
  }
}

void printer_on(SessionRecord& s, Console& con, Platform& sys) {
  // A printer already connected stays connected: opening it again would change nothing.
  if (!con.printer_attached()) {
    int error = 0;
    std::unique_ptr<PrinterOutput> printer = sys.open_printer(error);
    if (!printer) {
      // Nothing may be lost silently: say so, and keep the screen as the output.
      con.say(" " ANSI_RED " Error...unable to open printer file CIRQ.PRN (" +
              printer_failure_words(error) + "), output stays on screen");
      s.output.selectedOutput = Unit::Screen;
      return;
    }
    con.attach_printer(std::move(printer));
  }
  s.output.selectedOutput = Unit::Printer;
}

void printer_off(SessionRecord& s, Console& con) {
  s.output.selectedOutput = Unit::Screen;
  report_printer_failure(s.output, con, con.detach_printer());
}

void check_printer(SessionRecord& s, Console& con) {
  if (con.printer_error() != 0) report_printer_failure(s.output, con, con.detach_printer());
}
