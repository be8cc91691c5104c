// Carriage control of output records mapped onto a POSIX terminal or a text file.
#include "common/console.h"

#include <exception>
#include <istream>
#include <ostream>

#include "common/utf8_text.h"

namespace {

// Writes text to out exactly as out << text does, straight into the stream's buffer where the
// stream asks for nothing on the way (no field width, no tied stream, no flush after every
// output, no exceptions): every record passes through here, and the formatted-output path
// costs more than the copy. A single character goes in as one (out << c puts it so).
bool plain(const std::ostream& out) {
  return out.width() == 0 && out.tie() == nullptr && !(out.flags() & std::ios::unitbuf) &&
         out.exceptions() == std::ios::goodbit;
}

constexpr std::streamsize SHORT_TEXT = 4;

void emit(std::ostream& out, std::string_view text) {
  if (!plain(out)) {
    out << text;
    return;
  }
  if (!out.good()) {
    if (out.bad()) out.setstate(std::ios::failbit);
    return;
  }
  const auto size = static_cast<std::streamsize>(text.size());
  try {
    std::streambuf& buffer = *out.rdbuf();
    if (size <= SHORT_TEXT) {
      // A progress character or a margin: one character at a time costs less than the call
      // that copies many (an empty record costs nothing).
      for (const char c : text) {
        if (std::ostream::traits_type::eq_int_type(buffer.sputc(c), std::ostream::traits_type::eof())) {
          out.setstate(std::ios::badbit);
          return;
        }
      }
    } else if (buffer.sputn(text.data(), size) != size) {
      out.setstate(std::ios::badbit);
    }
  } catch (...) {
    out.setstate(std::ios::badbit);
  }
}

void emit(std::ostream& out, char c) {
  if (!plain(out)) {
    out << c;
    return;
  }
  if (!out.good()) {
    if (out.bad()) out.setstate(std::ios::failbit);
    return;
  }
  try {
    if (std::ostream::traits_type::eq_int_type(out.rdbuf()->sputc(c), std::ostream::traits_type::eof())) {
      out.setstate(std::ios::badbit);
    }
  } catch (...) {
    out.setstate(std::ios::badbit);
  }
}

}  // namespace

Console::Console(std::istream& in, std::ostream& screen, bool echo_input)
    : in_(in), screen_(screen), echo_input_(echo_input) {}

Console::~Console() = default;

std::ostream& Console::stream(Unit u) {
  if (u == Unit::Printer && printer_) return *printer_;
  return screen_;
}

void Console::write(Unit u, std::string_view record) { put(u, record, false); }

void Console::write_open(Unit u, std::string_view record) { put(u, record, true); }

void Console::put(Unit u, std::string_view record, bool open) {
  if (logging_) log_.push_back({u, std::string(record), open, false});
  UnitState& st = state(u);
  std::ostream& out = stream(u);
  if (st.continuing) {
    emit(out, record);
  } else {
    const char control = record.empty() ? ' ' : record[0];
    const std::string_view text = record.empty() ? record : record.substr(1);
    switch (control) {
      case '+':
        emit(out, '\r');
        break;
      case '0':
        if (st.line_end_owed) emit(out, '\n');
        emit(out, '\n');
        break;
      case '1':
        if (st.line_end_owed) emit(out, '\n');
        emit(out, '\f');
        break;
      default:  // blank, and any unknown control character, starts a new line
        if (st.line_end_owed) emit(out, '\n');
        break;
    }
    emit(out, text);
  }
  st.continuing = open;
  st.line_end_owed = !open;
}

namespace {

constexpr int END = std::char_traits<char>::eof();

// The next typed character, or END. Input that cannot be read (a closed descriptor, a folder, a
// device that fails) is the end of the input: the stream's buffer reports a failed read by
// throwing, which would otherwise end the program by abort.
int next_typed(std::streambuf& typed) {
  try {
    return typed.sbumpc();
  } catch (const std::exception&) {
    return END;
  }
}

}  // namespace

std::string Console::read_raw_line(std::size_t keep) {
  screen_.flush();
  std::streambuf& typed = *in_.rdbuf();
  int c = next_typed(typed);
  if (c == END) throw EndOfInput{};
  std::string line;
  bool dropped = false;  // a character other than a blank or tab did not fit
  // The bytes of a character of UTF-8 that the cut would halve are kept until the line ends,
  // and the cut then falls before that character.
  const std::size_t held = keep + 3;
  const auto take = [&](char ch) {
    if (line.size() < held) {
      line.push_back(ch);
    } else if (ch != ' ' && ch != '\t') {
      dropped = true;
    }
  };
  // A piped line is echoed whole, in pieces as it is read; a carriage return is held back until
  // it is known not to end the line.
  std::string echo;
  bool return_held = false;
  for (; c != END && c != '\n'; c = next_typed(typed)) {
    const char ch = static_cast<char>(c);
    if (return_held) {
      take('\r');
      if (echo_input_) echo.push_back('\r');
      return_held = false;
    }
    if (ch == '\r') {
      return_held = true;
      continue;
    }
    take(ch);
    if (echo_input_) {
      echo.push_back(ch);
      if (echo.size() >= LONGEST_LINE_KEPT) {
        screen_ << echo;
        echo.clear();
      }
    }
  }
  if (line.size() > keep) {
    const std::size_t cut = character_boundary(line, keep);
    dropped = dropped || line.find_first_not_of(" \t", cut) != std::string::npos;
    line.resize(cut);
  }
  last_line_cut_ = dropped;
  if (echo_input_) screen_ << echo << '\n';
  screen_state_.continuing = false;
  screen_state_.line_end_owed = false;
  if (logging_) log_.push_back({Unit::Screen, line, false, true});
  return line;
}

int Console::read_answer_letter() {
  const FixedText<48> answer = read_line<48>();
  int code = static_cast<unsigned char>(answer[0]);
  if (code > 95) code -= 32;
  return code;
}

void Console::attach_printer(std::unique_ptr<PrinterOutput> printer) {
  detach_printer();
  printer_ = std::move(printer);
  printer_state_ = UnitState{};
}

int Console::detach_printer() {
  if (!printer_) return 0;
  if (printer_state_.line_end_owed || printer_state_.continuing) *printer_ << '\n';
  const int error = printer_->close();
  printer_.reset();
  printer_state_ = UnitState{};
  return error;
}

void Console::flush() {
  screen_.flush();
  if (printer_) printer_->flush();
}

void Console::finish() {
  if (screen_state_.line_end_owed || screen_state_.continuing) screen_ << '\n';
  screen_state_ = UnitState{};
  detach_printer();
  screen_.flush();
}
