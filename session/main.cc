// CIRQ: small-signal analysis of linear circuits.
#include <unistd.h>

#include <iostream>

#include "common/platform.h"
#include "common/signal_ending.h"
#include "session/start_up.h"

int main() {
  end_cleanly_on_signals();
  SystemPlatform sys;
  return run_cirq(std::cin, std::cout, sys, isatty(STDIN_FILENO) == 0);
}
