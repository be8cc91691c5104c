// The files cirqtool reads, whole: CIRQ's circuit and solution files and SPICE netlists.
#ifndef CIRQ_TOOL_INPUT_FILE_H
#define CIRQ_TOOL_INPUT_FILE_H

#include <cstddef>
#include <string>

// The most a netlist may hold: far beyond any circuit CIRQ can take, and still quick to read.
constexpr std::size_t NETLIST_LIMIT = std::size_t{64} << 20;

// The file's bytes into content. Only a regular file is read, opened without waiting: a folder,
// a named pipe, a device or a socket is refused unread, as is a file larger than limit. An empty
// text on success, otherwise the problem without the file's name: "cannot be read: Is a
// directory".
std::string read_input_file(const std::string& path, std::string& content,
                            std::size_t limit = NETLIST_LIMIT);
// The same problem texts for a file read elsewhere: the system's error number, or more bytes
// than limit. Empty when neither.
std::string input_file_problem(int error, bool too_large, std::size_t limit);

#endif  // CIRQ_TOOL_INPUT_FILE_H
