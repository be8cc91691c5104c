// Reading CIRQ's files without a session.
#include "files/file_reading.h"

#include "circuit/change_state.h"
#include "circuit/circuit_check.h"
#include "common/argument_fetch.h"
#include "common/file_system.h"
#include "files/circuit_file.h"
#include "files/file_dialogue.h"

namespace {

// One byte past the limit tells a file that holds more.
FileBytes read_bytes(FileSystem& files, const std::string& path, std::string& content) {
  FileBytes bytes;
  bytes.error = read_regular_file(files, path, FILE_READ_LIMIT + 1, content);
  // Content of exactly 65536 bytes passes, and the one extra byte makes it 65537 and refused. The
  // size is judged only after a read without error.
  bytes.too_large = bytes.error == 0 && content.size() > FILE_READ_LIMIT;
  return bytes;
}

}  // namespace

// Each stage returns early on failure, so a caller looks at bytes first, then at layout, and uses
// circuit and working only when neither reports anything.
CircuitReading read_circuit_records(FileSystem& files, const std::string& path,
                                    const ConfigData& config) {
  CircuitReading out;
  std::string content;
  out.bytes = read_bytes(files, path, content);
  if (!out.bytes.read()) return out;
  out.layout = parse_circuit_file(content, out.circuit);
  if (out.layout) return out;
  // The check pass needs these two records, but no session owns them here, so they start fresh and
  // are dropped on return.
  ChangeState change;
  CommandLineFields command;
  circuit_check({out.circuit, out.working, change, command, config}, EditMode::FileRead);
  return out;
}

SolutionReading read_solution_records(FileSystem& files, const std::string& path) {
  SolutionReading out;
  std::string content;
  out.bytes = read_bytes(files, path, content);
  // When the bytes were not read, content keeps its initial Malformed and layout names nothing, so
  // bytes.read() has to be tested first.
  if (out.bytes.read()) out.content = parse_solution_file(content, out.image, out.layout);
  return out;
}
