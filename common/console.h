// The one writer of output records (screen and printer) and the one reader of typed lines.
//
// A record is a text whose first character is a carriage-control character that is not printed:
//   ' '  starts a new line,   '0'  leaves one empty line first,
//   '1'  starts a new page (form feed on a new line),   '+'  returns to the start of the line.
// A record's line end is emitted only when the next record starts, so that '+' can overprint it.
// A record written open (without line end) is continued by the next record, which then has no
// control character: its text is written raw. Reading a line ends such a continuation.
#ifndef CIRQ_COMMON_CONSOLE_H
#define CIRQ_COMMON_CONSOLE_H

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/fixed_text.h"
#include "common/printer_output.h"

enum class Unit : std::int16_t { Screen = 1, Printer = 2 };

// Thrown by the reading routines at the end of standard input; caught only by the programs'
// entry points, which then end as their exit commands do.
struct EndOfInput {};

class Console {
 public:
  // echo_input: standard input is not a terminal; every line read is written back to the
  // screen, so that a scripted session's transcript reads like the screen.
  Console(std::istream& in, std::ostream& screen, bool echo_input);
  ~Console();
  Console(const Console&) = delete;
  // The longest line any reader needs: a shell command.
  static constexpr std::size_t LONGEST_LINE_KEPT = 4096;
  Console& operator=(const Console&) = delete;

  // A closed record: its line end is owed to the next record.
  void write(Unit u, std::string_view record);
  // A record left open: the next record continues the line.
  void write_open(Unit u, std::string_view record);
  // Screen shorthands.
  void say(std::string_view record) { write(Unit::Screen, record); }
  void prompt(std::string_view record) { write_open(Unit::Screen, record); }

  // The typed line without its line end (a trailing carriage return is dropped). At most keep
  // characters are held; the rest of a longer line is read and dropped as it comes, so that no
  // line, however long, is held in memory whole. last_line_cut() tells whether anything but
  // blanks and tabs was dropped.
  std::string read_raw_line(std::size_t keep = LONGEST_LINE_KEPT);
  bool last_line_cut() const { return last_line_cut_; }
  // The typed line cut at N characters or padded with blanks.
  template <std::size_t N>
  FixedText<N> read_line() {
    return FixedText<N>(read_raw_line(N));
  }
  // The code of the first character typed, codes above 95 reduced by 32; an empty line gives 32.
  int read_answer_letter();
  // Someone types the input (no script): questions that guard against a slip may be asked.
  bool input_is_terminal() const { return !echo_input_; }

  // The printer (unit 2). Without an attached printer, printer records go to the screen.
  void attach_printer(std::unique_ptr<PrinterOutput> printer);
  // Closes the printer: the error number of the first failed write or of the close, or 0.
  int detach_printer();
  bool printer_attached() const { return printer_ != nullptr; }
  // The error number of the first failed write to the attached printer (0 when none).
  int printer_error() { return printer_ ? printer_->error() : 0; }

  // Flushes both units (before a shell command runs).
  void flush();
  // Emits owed line ends, closes the printer and flushes (end of program). CIRQ closes the
  // printer itself first, to report a failure.
  void finish();

  // Every record and every line read, in order, for tests.
  struct Entry {
    Unit unit;
    std::string text;
    bool open;
    bool input;  // a line read (text is the line as kept), not a record
  };
  void enable_log() { logging_ = true; }
  const std::vector<Entry>& log() const { return log_; }

 private:
  struct UnitState {
    bool line_end_owed = false;
    bool continuing = false;
  };
  void put(Unit u, std::string_view record, bool open);
  std::ostream& stream(Unit u);
  UnitState& state(Unit u) { return u == Unit::Printer && printer_ ? printer_state_ : screen_state_; }

  std::istream& in_;
  std::ostream& screen_;
  bool echo_input_;
  bool last_line_cut_ = false;
  std::unique_ptr<PrinterOutput> printer_;
  UnitState screen_state_;
  UnitState printer_state_;
  bool logging_ = false;
  std::vector<Entry> log_;
};

#endif  // CIRQ_COMMON_CONSOLE_H
