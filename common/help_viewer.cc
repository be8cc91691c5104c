// The help viewer.
#include "common/help_viewer.h"

#include <array>
#include <string>
#include <string_view>

#include "common/ansi.h"
#include "common/console.h"
#include "common/data_folders.h"
#include "common/file_system.h"
#include "common/fixed_text.h"
#include "common/printable_text.h"

namespace {

constexpr int LINES_PER_PAGE = 20;
constexpr int MAX_PAGES = 6;
// Far more than six pages of 80-character lines; what lies beyond is never shown.
constexpr std::size_t READ_LIMIT = 1 << 16;

using HelpLine = FixedText<80>;
using PageBuffer = std::array<HelpLine, MAX_PAGES * LINES_PER_PAGE>;

// Reads the pages into the buffer; lines past the end of the file stay blank, and a control
// character (a tab, an escape that would clear the screen) becomes a blank. False when the
// file cannot be opened or read, or is not a plain file (a folder or a named pipe).
bool read_pages(FileSystem& files, const char* name, int pages, PageBuffer& buffer) {
  std::string content;
  if (read_regular_file(files, find_data_file(name, files), READ_LIMIT, content) != 0) return false;
  std::string_view rest = content;
  for (int i = 0; i < pages * LINES_PER_PAGE; ++i) {
    HelpLine& line = buffer[static_cast<std::size_t>(i)];
    if (rest.empty()) {
      line.clear();
      continue;
    }
    const std::size_t end = rest.find('\n');
    std::string_view text = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line = HelpLine(printable_text(text));
  }
  return true;
}

// Shows the pages until the last one or until the user answers "n".
void show_pages(Console& con, int pages, const PageBuffer& buffer) {
  // One clear of the screen; every page then overwrites the one before, line by line.
  con.say(" " ANSI_RESET ANSI_CLEAR_SCREEN ANSI_HOME ANSI_ON_WHITE ANSI_BOLD +
          std::string(80 * 20, ' '));
  for (int page = 0; page < pages; ++page) {
    con.prompt(" " ANSI_HOME ANSI_ON_WHITE);
    for (int i = 0; i < LINES_PER_PAGE; ++i) {
      const HelpLine& line = buffer[static_cast<std::size_t>(page * LINES_PER_PAGE + i)];
      con.say(" " ANSI_WHITE + std::string(line.columns(1, 16)) + ANSI_BLACK +
              std::string(line.columns(17, 79)));
    }
    con.prompt("0  More? [Y/n] : ");
    if (con.read_answer_letter() == 'N') return;
  }
}

}  // namespace

void show_help(Console& con, FileSystem& files, HelpBook book) {
  const bool entry = book == HelpBook::Circuit;
  const char* name = entry ? "CIRQCKT.HLP" : "CIRQMAIN.HLP";
  PageBuffer buffer;
  if (read_pages(files, name, MAX_PAGES, buffer)) {
    show_pages(con, MAX_PAGES, buffer);
  } else {
    con.say(" " ANSI_RED " Error...unable to read Help File, help cancelled ");
  }
  if (entry) {
    con.say(" " ANSI_ON_BLACK ANSI_CYAN ANSI_BOLD);
  }
}
