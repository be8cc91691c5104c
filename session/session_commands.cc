// The session commands.
#include "session/session_commands.h"

#include <string>

#include "session/console.h"
#include "session/platform.h"
#include "session/session_record.h"

void show_date(SessionRecord&, Console&, Platform&) {}

void escape_to_shell(SessionRecord&, Console&, Platform&) {}

void exit_program(SessionRecord&, Console& con) {
  con.say(" \x1b[0m\x1b[2J\x1b[1m");
  con.say("  ");
  con.say(" " + std::string(26, ' ') + "Thank you for using CIRQ  :)");
}

void new_circuit(SessionRecord&, Console&, Platform&) {}

void show_settings(SessionRecord&, Console&, Platform&) {}

void set_margins(SessionRecord&, Console&) {}

void printer_on(SessionRecord&, Console&, Platform&) {}

void printer_off(SessionRecord&, Console&) {}
