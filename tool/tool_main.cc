// The entry point of cirqtool.
#include <malloc.h>

#include <iostream>
#include <string>
#include <vector>

#include "common/signal_ending.h"
#include "tool/cirqtool.h"

int main(int argc, char** argv) {
  // A sweep's threads each take a few large blocks and give them back at the end: from the
  // heaps, kept for the run, they cost no mapping of their own, whose making and unmapping
  // stops every thread of the process. (One heap for all threads made a tolerance study's
  // threads wait for each other's allocations.)
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // Standard output may be a CSV or a netlist: a signal leaves it as it is.
  end_cleanly_on_signals(ScreenOnSignal::Untouched);
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_cirqtool(args, std::cout, std::cerr);
}
