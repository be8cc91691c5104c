// CIRQCFG: configures an installation of CIRQ and writes CIRQ.CFG.
#include <unistd.h>

#include <iostream>

#include "common/command_line.h"
#include "common/platform.h"
#include "common/signal_ending.h"
#include "config_tool/cirqcfg_help.h"
#include "config_tool/config_dialogue.h"

int main(int argc, char** argv) {
  end_cleanly_on_signals();
  const ProgramText program{"cirqcfg", "", cirqcfg_help_text};
  // A status here means the command line settled the run, and the dialogue never starts.
  if (const auto status = handle_command_line(argc, argv, program, std::cout, std::cerr))
    return *status;
  SystemPlatform sys;
  // The last argument is true when input comes from a file or pipe.
  return run_cirqcfg(std::cin, std::cout, sys, isatty(STDIN_FILENO) == 0);
}
