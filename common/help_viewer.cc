// The help viewer.
#include "common/help_viewer.h"

#include <array>
#include <fstream>
#include <string>

#include "common/console.h"
#include "common/data_folders.h"
#include "common/fixed_text.h"

namespace {

constexpr int LINES_PER_PAGE = 20;
constexpr int MAX_PAGES = 6;

using HelpLine = FixedText<80>;
using PageBuffer = std::array<HelpLine, MAX_PAGES * LINES_PER_PAGE>;

// Reads the pages into the buffer; lines past the end of the file stay blank. False when the
// file cannot be opened or read (a folder of that name opens but cannot be read).
bool read_pages(const char* name, int pages, PageBuffer& buffer) {
  std::ifstream file(find_data_file(name), std::ios::binary);
  if (!file) return false;
  std::string line;
  for (int i = 0; i < pages * LINES_PER_PAGE; ++i) {
    if (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      buffer[static_cast<std::size_t>(i)] = HelpLine(line);
    } else {
      buffer[static_cast<std::size_t>(i)].clear();
    }
  }
  return !file.bad();
}

// Shows the pages until the last one or until the user answers "n".
void show_pages(Console& con, int pages, const PageBuffer& buffer) {
  // One clear of the screen; every page then overwrites the one before, line by line.
  con.say(" \x1b[0m\x1b[2J\x1b[1;1H\x1b[47m\x1b[1m" + std::string(80 * 20, ' '));
  for (int page = 0; page < pages; ++page) {
    con.prompt(" \x1b[1;1H\x1b[47m");
    for (int i = 0; i < LINES_PER_PAGE; ++i) {
      const HelpLine& line = buffer[static_cast<std::size_t>(page * LINES_PER_PAGE + i)];
      con.say(" \x1b[37m" + std::string(line.columns(1, 16)) + "\x1b[30m" +
              std::string(line.columns(17, 79)));
    }
    con.prompt("0  More? [Y/n] : ");
    if (con.read_answer_letter() == 'N') return;
  }
}

}  // namespace

void show_help(Console& con, HelpBook book) {
  const bool entry = book == HelpBook::Circuit;
  const char* name = entry ? "CIRQCKT.HLP" : "CIRQMAIN.HLP";
  const int pages = entry ? 5 : 6;
  PageBuffer buffer;
  if (read_pages(name, pages, buffer)) {
    show_pages(con, pages, buffer);
  } else {
    con.say(" \x1b[31m Error...unable to read Help File, help cancelled ");
  }
  if (entry) {
    con.say(" \x1b[40m\x1b[36m\x1b[1m");
  }
}
