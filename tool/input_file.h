// The files cirqtool reads, whole: CIRQ's circuit and solution files and SPICE netlists.
#ifndef CIRQ_TOOL_INPUT_FILE_H
#define CIRQ_TOOL_INPUT_FILE_H

#include <cstddef>
#include <string>

// The most a netlist may hold: far beyond any circuit CIRQ can take, and still quick to read.
constexpr std::size_t NETLIST_LIMIT = std::size_t{64} << 20;
// The most a circuit or solution file may hold, as CIRQ reads them: no file it writes comes near.
constexpr std::size_t CIRQ_FILE_LIMIT = std::size_t{1} << 16;

// The file's bytes into content. Only a regular file is read, opened without waiting: a folder,
// a named pipe, a device or a socket is refused unread, as is a file larger than limit. An empty
// text on success, otherwise the problem without the file's name: "cannot be read: Is a
// directory".
// What a failed read of such a file says: the system's error number, with EINVAL for a file
// that is not a regular one and EFBIG for one larger than limit. Empty for 0.
std::string input_problem(int error, std::size_t limit);

std::string read_input_file(const std::string& path, std::string& content,
                            std::size_t limit = NETLIST_LIMIT);

#endif  // CIRQ_TOOL_INPUT_FILE_H
