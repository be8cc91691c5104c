// The data directory.
#include "files/data_directory.h"

#include "common/ansi.h"
#include "common/console.h"
#include "files/file_dialogue.h"
#include "files/file_state.h"

void show_data_directory(FileState& f, Console& con) {
  // A directory that fills the whole field keeps all its characters; the separator it has no
  // room for is added wherever the directory is shown or used (directory_text).
  const std::size_t n = f.dataDirectory.length();
  if (n > 0 && n < FixedText<48>::size() && f.dataDirectory.col(n) != '/' &&
      f.dataDirectory.col(n) != '\\') {
    f.dataDirectory.col(n + 1) = '/';
  }
  write_data_directory_setting(f, con);
}

void write_data_directory_setting(const FileState& f, Console& con) {
  if (f.dataDirectory.blank()) {
    con.say(" " ANSI_ON_GREEN
            " No Drive:\\Directory entered, defaults to CIRQ path " ANSI_ON_BLACK);
    return;
  }
  con.say(" " ANSI_ON_GREEN);
  con.prompt(" Total Path: ");
  con.prompt(directory_text(f.dataDirectory));
  con.say(" " ANSI_ON_BLACK);
}
