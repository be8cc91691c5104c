// Circuit and solution files read by name from a file system as rea and bri read them, with no
// dialogue and nothing on any screen: for the programs that take CIRQ's files without a session.
#ifndef CIRQ_FILES_FILE_READING_H
#define CIRQ_FILES_FILE_READING_H

#include <optional>
#include <string>

#include "circuit/circuit_record.h"
#include "circuit/working_data.h"
#include "common/config_image.h"
#include "files/fixed_columns.h"
#include "files/solution_file.h"

class FileSystem;

struct CircuitReading {
  int error = 0;  // the system's error number when the file was not read; EFBIG: over 64 KiB
  std::optional<LayoutError> layout;  // what its content breaks
  // Otherwise the circuit put through the check pass: dependent references resolved, what
  // cannot be solved opened, the node of solution the highest node, the working values ready.
  CircuitRecord circuit;
  WorkingData working;
};
CircuitReading read_circuit_records(FileSystem& files, const std::string& path,
                                    const ConfigData& config);

struct SolutionReading {
  int error = 0;  // the system's error number when the file was not read; EFBIG: over 64 KiB
  SolutionFileContent content = SolutionFileContent::Malformed;
  LayoutError layout;  // Malformed: what its content breaks
  SolutionImage image;
};
SolutionReading read_solution_records(FileSystem& files, const std::string& path);

#endif  // CIRQ_FILES_FILE_READING_H
