// CIRQ: small-signal analysis of linear circuits.
#include <unistd.h>

#include <iostream>

#include "common/platform.h"
#include "session/start_up.h"

int main() {
  SystemPlatform sys;
  return run_cirq(std::cin, std::cout, sys, isatty(STDIN_FILENO) == 0);
}
