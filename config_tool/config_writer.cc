// The built-in image and the writing of CIRQ.CFG.
#include "config_tool/config_writer.h"

#include <cerrno>
#include <string_view>

#include "common/atomic_file.h"
#include "common/file_system.h"

namespace cl = config_layout;

namespace {

#include "config_table.inc"

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  return c - 'A' + 10;  // the table holds only 0-9 and A-F
}

// One record of 40 hexadecimal digits, high nibble first, into its 20 bytes.
void decode_record(std::string_view hex, std::uint8_t* out) {
  for (std::size_t k = 0; k < cl::RECORD_SIZE; ++k) {
    out[k] = static_cast<std::uint8_t>(16 * hex_digit(hex[2 * k]) + hex_digit(hex[2 * k + 1]));
  }
}

}  // namespace

ConfigFileBytes build_config_file(bool coprocessor) {
  ConfigFileBytes bytes{};
  for (std::size_t r = 1; r <= cl::RECORD_COUNT; ++r) {
    const char* hex = BUILT_IN_RECORDS[r - 1];
    if (r == cl::VARIANT_RECORD)
      hex = coprocessor ? RECORD_WITH_COPROCESSOR : RECORD_WITHOUT_COPROCESSOR;
    decode_record(hex, bytes.data() + (r - 1) * cl::RECORD_SIZE);
  }
  return bytes;
}

ConfigWriteResult write_config_file(FileSystem& files, const std::string& path, const ConfigFileBytes& bytes) {
  using Failure = ConfigWriteResult::Failure;
  // A folder of that name can never be opened as the file: that is a failure to open, not one
  // to write, though the new file would only fail when it takes the name.
  FileStatus st;
  if (const int e = files.status(path, st); e != 0 && e != ENOENT) return {Failure::Opening, e};
  if (st.folder) return {Failure::Opening, EISDIR};
  AtomicFile file(files);
  if (const int e = file.open(path, false); e != 0) return {Failure::Opening, e};
  file.write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  const AtomicFile::Outcome outcome = file.commit();
  if (!outcome.written) return {Failure::Writing, outcome.error};
  return {Failure::None, outcome.error};
}
