// Build step: from config_image.txt, writes the scrambled table built into CIRQCFG (as C++) and
// the ready CIRQ.CFG of the run folder (the coprocessor variant).
//   make_config_image <config_image.txt> <config_table.inc> <CIRQ.CFG>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "common/config_layout.h"
#include "common/scramble.h"
#include "config_tool/config_source.h"

namespace cl = config_layout;

namespace {

std::string hex_record(const std::vector<std::uint8_t>& bytes, std::size_t record) {
  static const char DIGITS[] = "0123456789ABCDEF";
  std::string hex;
  for (std::size_t k = 0; k < cl::RECORD_SIZE; ++k) {
    const std::uint8_t b = bytes[(record - 1) * cl::RECORD_SIZE + k];
    hex += DIGITS[b >> 4];
    hex += DIGITS[b & 15];
  }
  return hex;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: make_config_image <config_image.txt> <config_table.inc> <CIRQ.CFG>\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::stringstream source;
  source << in.rdbuf();
  std::vector<std::uint8_t> with, without;
  std::string error;
  if (!build_image_from_source(source.str(), Coprocessor::Present, with, error) ||
      !build_image_from_source(source.str(), Coprocessor::Absent, without, error)) {
    std::cerr << error << '\n';
    return 1;
  }
  scramble(with.data(), with.size());
  scramble(without.data(), without.size());

  std::ofstream table(argv[2], std::ios::binary);
  table << "// Generated from config_tool/config_image.txt by make_config_image: do not edit.\n"
        << "// The scrambled configuration image, " << cl::RECORD_COUNT << " records of 20 bytes as hexadecimal digits.\n"
        << "static const char* const BUILT_IN_RECORDS[" << cl::RECORD_COUNT << "] = {\n";
  for (std::size_t r = 1; r <= cl::RECORD_COUNT; ++r) table << "    \"" << hex_record(with, r) << "\",\n";
  table << "};\n"
        << "// Record " << cl::VARIANT_RECORD << " with and without a numeric coprocessor.\n"
        << "static const char* const RECORD_WITH_COPROCESSOR = \"" << hex_record(with, cl::VARIANT_RECORD) << "\";\n"
        << "static const char* const RECORD_WITHOUT_COPROCESSOR = \"" << hex_record(without, cl::VARIANT_RECORD)
        << "\";\n";
  if (!table) {
    std::cerr << "cannot write " << argv[2] << '\n';
    return 1;
  }

  std::ofstream cfg(argv[3], std::ios::binary);
  cfg.write(reinterpret_cast<const char*>(with.data()), static_cast<std::streamsize>(with.size()));
  if (!cfg) {
    std::cerr << "cannot write " << argv[3] << '\n';
    return 1;
  }
  return 0;
}
