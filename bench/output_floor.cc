// The least a run that writes its result can take on this machine: a program that starts,
// writes BYTES bytes into PATH as cirqtool writes its outputs (through a temporary file beside
// it, renamed over the old one), and ends. cirqtool ac's time beside it is what reading the
// circuit, the solve and the numbers' text add.
#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "tool/output_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: output_floor BYTES PATH\n";
    return 2;
  }
  const std::size_t bytes = std::strtoull(argv[1], nullptr, 10);
  // Pieces of about the size cirqtool ac hands on.
  const std::string piece(90'000, '7');
  ToolOutput output(argv[2], std::cout, std::cerr);
  for (std::size_t at = 0; at < bytes; at += piece.size()) {
    output.write(std::string_view(piece).substr(0, std::min(piece.size(), bytes - at)));
  }
  return output.finish() ? 0 : 1;
}
