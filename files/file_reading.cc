// Reading CIRQ's files without a session.
#include "files/file_reading.h"

#include "circuit/change_state.h"
#include "circuit/circuit_check.h"
#include "common/argument_fetch.h"
#include "common/file_system.h"
#include "files/circuit_file.h"
#include "files/file_dialogue.h"

CircuitReading read_circuit_records(FileSystem& files, const std::string& path,
                                    const ConfigData& config) {
  CircuitReading out;
  std::string content;
  out.error = read_regular_file(files, path, FILE_READ_LIMIT, content);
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
  out.error = read_regular_file(files, path, FILE_READ_LIMIT, content);
  if (out.error == 0) out.content = parse_solution_file(content, out.image, out.layout);
  return out;
}
