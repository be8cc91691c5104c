// The entry point of cirqtool.
#include <iostream>
#include <string>
#include <vector>

#include "tool/cirqtool.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return run_cirqtool(args, std::cout, std::cerr);
}
