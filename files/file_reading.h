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

// Whether the file's bytes were read: the system's error number (EINVAL: not a regular file),
// or more bytes than rea and bri read (FILE_READ_LIMIT), which are then not taken.
struct FileBytes {
  int error = 0;
  bool too_large = false;

  bool read() const { return error == 0 && !too_large; }
};

struct CircuitReading {
  FileBytes bytes;
  std::optional<LayoutError> layout;  // what its content breaks
  // Otherwise the circuit put through the check pass, its report unwritten: dependent
  // references resolved, what cannot be solved opened, the node of solution the highest node,
  // the working values prepared.
  CircuitRecord circuit;
  WorkingData working;
};
CircuitReading read_circuit_records(FileSystem& files, const std::string& path,
                                    const ConfigData& config);

struct SolutionReading {
  FileBytes bytes;
  SolutionFileContent content = SolutionFileContent::Malformed;
  LayoutError layout;  // Malformed: what its content breaks
  SolutionImage image;
};
SolutionReading read_solution_records(FileSystem& files, const std::string& path);

#endif  // CIRQ_FILES_FILE_READING_H
