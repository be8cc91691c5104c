// The configuration dialogue.
#include "config_tool/config_dialogue.h"

#include "session/console.h"
#include "session/platform.h"

int run_cirqcfg(Console& con, Platform&) {
  con.finish();
  return 0;
}

int run_cirqcfg(std::istream& in, std::ostream& out, Platform& sys, bool echo_input) {
  Console con(in, out, echo_input);
  return run_cirqcfg(con, sys);
}
