// Where cirqtool's outputs go: a file replaced whole, or a device, named pipe or terminal that
// takes the output as it comes.
#ifndef CIRQ_TOOL_OUTPUT_FILE_H
#define CIRQ_TOOL_OUTPUT_FILE_H

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

class FileSystem;

// Writes content to path. An existing target that is neither a regular file nor a folder (a
// device, a named pipe, a terminal, or a symbolic link to one) is written into as it stands;
// anything else is replaced whole or not at all, through a temporary file beside it (beside the
// file a symbolic link leads to, so that the link stays a link). 0 or the error.
int write_output_file(FileSystem& files, const std::string& path, std::string_view content);
// The same for a content given in pieces, written one after the other.
int write_output_file(FileSystem& files, const std::string& path,
                      const std::vector<std::string_view>& pieces);

// An output of a cirqtool command: to out for "-" (its failure is reported once the command is
// done), otherwise into path as write_output_file writes, through the machine's file system.
// Names and remarks may hold any byte, and a name cut to 8 bytes half a character: what is
// written is UTF-8 throughout, each byte that is not as U+FFFD. False, the reason on err, where
// the file could not be written.
bool write_tool_output(const std::string& path, std::string_view written, std::ostream& out,
                       std::ostream& err);
// The same for an output built in pieces (a character never lies across two), written as they
// stand, without being joined first.
bool write_tool_output(const std::string& path, const std::vector<std::string>& pieces,
                       std::ostream& out, std::ostream& err);

#endif  // CIRQ_TOOL_OUTPUT_FILE_H
