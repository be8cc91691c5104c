// Reading a line for the command interpreter.
#include "common/shell_line.h"

#include "common/console.h"
#include "common/shared_texts.h"

// Reads one raw line and refuses it, with a message, if the console cut it or it holds a NUL
// character.
bool read_shell_line(Console& con, std::string& line) {
  line = con.read_raw_line();
  if (con.last_line_cut()) {
    con.say(texts::COMMAND_TOO_LONG);
    return false;
  }
  if (line.find('\0') != std::string::npos) {
    con.say(texts::COMMAND_HOLDS_NUL);
    return false;
  }
  return true;
}
