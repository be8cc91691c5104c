// CIRQ: small-signal analysis of linear circuits.
#include <unistd.h>

#include <iostream>

#include "common/command_line.h"
#include "common/data_folders.h"
#include "common/platform.h"
#include "common/signal_ending.h"
#include "session/cirq_help.h"
#include "session/start_up.h"

// Sets up signal handling, then lets the command line end the run with a status of its own.
// Otherwise a session runs on the standard streams, told whether its input is something other than
// a terminal.
int main(int argc, char** argv) {
  end_cleanly_on_signals();
  const ProgramText program{"cirq", CIRQ_INPUT_USAGE,
                            [] { return cirq_help_text(data_folders(), executable_folder()); }};
  if (const auto status = handle_command_line(argc, argv, program, std::cout, std::cerr))
    return *status;
  SystemPlatform sys;
  return run_cirq(std::cin, std::cout, sys, isatty(STDIN_FILENO) == 0);
}
