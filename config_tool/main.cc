// CIRQCFG: configures an installation of CIRQ and writes CIRQ.CFG.
#include <unistd.h>

#include <iostream>

#include "common/platform.h"
#include "common/signal_ending.h"
#include "config_tool/config_dialogue.h"

int main() {
  end_cleanly_on_signals();
  SystemPlatform sys;
  return run_cirqcfg(std::cin, std::cout, sys, isatty(STDIN_FILENO) == 0);
}
