// The entry point of cirqtool.
#include <iostream>
#include <string>
#include <vector>

#include "common/signal_ending.h"
#include "tool/cirqtool.h"

int main(int argc, char** argv) {
  // Standard output may be a CSV or a netlist: a signal leaves it as it is.
  end_cleanly_on_signals(ScreenOnSignal::Untouched);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_cirqtool(args, std::cout, std::cerr);
}
