// The file-name dialogue and the opening, reading and writing of data files.
#include "files/file_dialogue.h"

#include <cerrno>

#include "common/ansi.h"
#include "common/atomic_file.h"
#include "common/console.h"
#include "common/file_system.h"
#include "common/text_format.h"
#include "files/file_records.h"

namespace {

enum class Direction { Read, Write };

// No file the program writes comes near this; reading stops after it, so that a foreign file of
// any size is refused by its layout without being held in memory whole.

constexpr std::string_view CANCELLED = "   Disk Operation cancelled";

std::string kind_word(const FileRecords& s, FileKind kind) {
  return s.config.fileKindWord[static_cast<int>(kind)].str();
}

std::string_view extension(FileKind kind) { return kind == FileKind::Circuit ? ".CQI" : ".CQA"; }

// Letters are upper-cased in place; a digit or "_" is proper after the first position.
bool check_name(const FileRecords& s, Console& con) {
  const std::size_t n = s.files.fileStem.length();
  if (n == 0) {
    con.say("0 No filename entered...cancelled");
    s.files.fileStatus = -1;
    return false;
  }
  bool proper = true;
  for (std::size_t i = 0; i < n; ++i) {
    char& c = s.files.fileStem[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool letter = c >= 'A' && c <= 'Z';
    const bool later = i > 0 && ((c >= '0' && c <= '9') || c == '_');
    if (!letter && !later) proper = false;
  }
  if (!proper) {
    con.say("0 Improper character in name...cancelled");
    s.files.fileStatus = -1;
    return false;
  }
  return true;
}

// The first 8 characters of a typed name are the stem. A longer name written is said to be cut,
// so that the file written is known before it is written.
bool take_typed_stem(const FileRecords& s, Console& con, FileKind kind, Direction direction,
                     const FixedText<48>& typed) {
  s.files.fileStem = typed.columns(1, 8);
  if (!check_name(s, con)) return false;
  if (direction == Direction::Write && !FixedText<48>(typed.columns(9, 48)).blank()) {
    con.say(" " ANSI_MAGENTA " File names have at most 8 characters: " + std::string(typed.trimmed()) + " taken as " +
            file_name_shown(s.files, kind));
  }
  return true;
}

// The name from the command line, the offered circuit name or the answer to the question.
bool choose_name(const FileRecords& s, Console& con, FileKind kind, Direction direction) {
  const std::string word = kind_word(s, kind);
  if (s.command.secondWordPresent) return take_typed_stem(s, con, kind, direction, s.command.argumentText);
  if (kind == FileKind::Circuit && !s.circuit.circuit_name.blank()) {
    con.prompt(" " + word + " Filename \"");
    con.prompt(s.circuit.circuit_name.trimmed());
    con.prompt("\" presently exists, use it? [Y/n] ");
    const int answer = con.read_answer_letter();
    con.say("  ");
    if (answer != 'N') {
      s.files.fileStem = s.circuit.circuit_name;
      return check_name(s, con);
    }
  }
  con.say("  ");
  if (direction == Direction::Read) {
    con.prompt(" Filename for Reading " + word + " from disk: ");
  } else {
    con.prompt(" Filename for Writing " + word + " to disk: ");
  }
  return take_typed_stem(s, con, kind, direction, con.read_line<48>());
}

void report_disk_error(Console& con, int code) {
  con.say(" Disk operations ERROR...code =" + format_int(code, 5));
  con.say(" ");
  con.say(CANCELLED);
}

void report_open_failure(const FileRecords& s, Console& con, FileKind kind, int code) {
  s.files.fileStatus = static_cast<std::int16_t>(code);
  // A plain file where a folder of the path belongs: that folder does not exist either.
  if (code == ENOENT || code == ENOTDIR) {
    con.prompt(" " + kind_word(s, kind) + " Filename \"" + std::string(s.files.fileStem.trimmed()) +
               "\" or directory does not exist");
    con.say(" ");
    con.say(CANCELLED);
  } else {
    report_disk_error(con, code);
  }
}

}  // namespace

std::string directory_text(const FixedText<48>& directory) {
  std::string text(directory.trimmed());
  if (!text.empty() && text.back() != '/' && text.back() != '\\') text += '/';
  return text;
}

std::string file_name_shown(const FileState& f, FileKind kind) {
  return directory_text(f.dataDirectory) + std::string(f.fileStem.trimmed()) +
         std::string(extension(kind));
}

std::string file_system_path(const FileState& f, FileKind kind) {
  std::string path = file_name_shown(f, kind);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool read_through_dialogue(const FileRecords& s, Console& con, FileSystem& files, FileKind kind, std::string& content) {
  if (!choose_name(s, con, kind, Direction::Read)) return false;
  bool opened = false;
  // A named pipe or a device is opened without waiting and then refused, as a folder is.
  const int code =
      read_regular_file(files, file_system_path(s.files, kind), FILE_READ_LIMIT, content, &opened);
  if (code == 0) {
    s.files.fileStatus = 0;
    return true;
  }
  if (!opened) {
    report_open_failure(s, con, kind, code);
    return false;
  }
  s.files.fileStatus = static_cast<std::int16_t>(code);
  report_disk_error(con, code);
  return false;
}

bool open_through_dialogue(const FileRecords& s, Console& con, FileKind kind, AtomicFile& file) {
  if (!choose_name(s, con, kind, Direction::Write)) return false;
  const std::string path = file_system_path(s.files, kind);
  int code = file.open(path, true);
  while (code == EEXIST) {
    s.files.fileStatus = static_cast<std::int16_t>(code);
    con.prompt(" " + kind_word(s, kind) + " Filename \"");
    con.prompt(std::string(s.files.fileStem.trimmed()) + "\" already exists; Over-Write? [y/N]");
    if (con.read_answer_letter() != 'Y') {
      con.say(" ");
      con.say(CANCELLED);
      return false;
    }
    s.files.fileStatus = 0;
    code = file.open(path, false);
  }
  if (code != 0) {
    report_open_failure(s, con, kind, code);
    return false;
  }
  s.files.fileStatus = 0;
  return true;
}

bool finish_writing(FileState& f, Console& con, AtomicFile& file, std::string_view content) {
  file.write(content);
  const AtomicFile::Outcome outcome = file.commit();
  if (outcome.written) {
    if (outcome.error != 0)
      con.say(" " ANSI_MAGENTA " " + unconfirmed_write_warning(outcome.error));
    return true;
  }
  f.fileStatus = static_cast<std::int16_t>(outcome.error);
  report_disk_error(con, outcome.error);
  return false;
}

void report_layout_error(const FileState& f, const ConfigData& config, Console& con, FileKind kind,
                         const LayoutError& error) {
  con.say(" " ANSI_RED " " + std::string(config.fileKindWord[static_cast<int>(kind)].trimmed()) +
          " file \"" + file_name_shown(f, kind) + "\" not read, line " +
          std::to_string(error.line) + ": " + error.reason);
  con.say(CANCELLED);
}
