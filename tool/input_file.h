// The files cirqtool reads, whole: CIRQ's circuit and solution files and SPICE netlists.
#ifndef CIRQ_TOOL_INPUT_FILE_H
#define CIRQ_TOOL_INPUT_FILE_H

#include <string>

// The file's bytes into content; a pipe or a device is read to its end. An empty text on
// success, otherwise the problem without the file's name: "cannot be read: Is a directory".
std::string read_input_file(const std::string& path, std::string& content);

#endif  // CIRQ_TOOL_INPUT_FILE_H
