// Reading CIRQ's files without a session.
#include "files/file_reading.h"

#include <cerrno>

#include "circuit/change_state.h"
#include "circuit/circuit_check.h"
#include "common/argument_fetch.h"
#include "common/file_system.h"
#include "files/circuit_file.h"
#include "files/file_dialogue.h"

namespace {

// The file whole, or EFBIG where it holds more than any circuit or solution file can.
int read_file_within_limit(FileSystem& files, const std::string& path, std::string& content) {
  const int error = read_regular_file(files, path, FILE_READ_LIMIT, content);
  return error == 0 && content.size() > FILE_READ_LIMIT ? EFBIG : error;
}

}  // namespace

CircuitReading read_circuit_records(FileSystem& files, const std::string& path,
                                    const ConfigData& config) {
  CircuitReading out;
  std::string content;
  out.error = read_file_within_limit(files, path, content);
  if (out.error != 0) return out;
  out.layout = parse_circuit_file(content, out.circuit);
  if (out.layout) return out;
  ChangeState change;
  CommandLineFields command;
  circuit_check({out.circuit, out.working, change, command, config}, EditMode::FileRead);
  return out;
}

SolutionReading read_solution_records(FileSystem& files, const std::string& path) {
  SolutionReading out;
  std::string content;
  out.error = read_file_within_limit(files, path, content);
  if (out.error == 0) out.content = parse_solution_file(content, out.image, out.layout);
  return out;
}
