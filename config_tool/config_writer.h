// The file CIRQCFG writes: the built-in scrambled image with its coprocessor record, and the
// writing of CIRQ.CFG.
#ifndef CIRQ_CONFIG_TOOL_CONFIG_WRITER_H
#define CIRQ_CONFIG_TOOL_CONFIG_WRITER_H

#include <array>
#include <cstdint>
#include <string>

#include "common/config_layout.h"

class FileSystem;

using ConfigFileBytes = std::array<std::uint8_t, config_layout::FILE_SIZE>;

// The 3480 bytes of CIRQ.CFG, still scrambled: the 174 built-in records with record 127 taken
// from the alternative for a machine with (or without) a numeric coprocessor.
ConfigFileBytes build_config_file(bool coprocessor);

// Where writing the file failed, with the system's error number. A file written whose folder
// could not be synced has Failure::None and the error of the sync.
struct ConfigWriteResult {
  enum class Failure { None, Opening, Writing };
  Failure failure = Failure::None;
  int error = 0;
};

// Creates or replaces the file at path. The old file is replaced only once the new bytes are
// completely written, so a failure leaves whatever was there untouched.
ConfigWriteResult write_config_file(FileSystem& files, const std::string& path, const ConfigFileBytes& bytes);

#endif  // CIRQ_CONFIG_TOOL_CONFIG_WRITER_H
