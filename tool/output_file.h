// Where cirqtool's outputs go: a file replaced whole, or a device, named pipe or terminal that
// takes the output as it comes.
#ifndef CIRQ_TOOL_OUTPUT_FILE_H
#define CIRQ_TOOL_OUTPUT_FILE_H

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "common/system_file_system.h"

class AtomicFile;
class FileSystem;

// Writes into path, piece after piece. An existing target that is neither a regular file nor a
// folder (a device, a named pipe, a terminal, or a symbolic link to one) is written into as it
// stands; anything else is replaced whole or not at all, through a temporary file beside it
// (beside the file a symbolic link leads to, so that the link stays a link), once finished.
// An output is made again by running its command again: finish does not wait for the disk.
class OutputFile {
 public:
  OutputFile(FileSystem& files, const std::string& path);
  ~OutputFile();  // unfinished: the target is as it was (a device keeps what it was given)
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  void write(std::string_view piece);
  int finish();  // 0 or the first error

 private:
  FileSystem& files_;
  std::unique_ptr<AtomicFile> file_;
  int handle_ = -1;  // of a device
  int error_ = 0;
};

// The whole content at once: 0 or the error.
int write_output_file(FileSystem& files, const std::string& path, std::string_view content);

// An output of a cirqtool command, written as it is built: to out for "-" (its failure is
// reported once the command is done), otherwise into path as OutputFile writes, through the
// machine's file system. Names and remarks may hold any byte, and a name cut to 8 bytes half a
// character: what is written is UTF-8 throughout, each byte that is not as U+FFFD (a piece
// ends between two characters, so that this is the same piece by piece as for the whole).
class ToolOutput {
 public:
  ToolOutput(const std::string& path, std::ostream& out, std::ostream& err);
  ~ToolOutput();
  void write(std::string_view piece);
  // False, the reason on err, where the file could not be written.
  bool finish();

 private:
  std::string path_;
  std::ostream& out_;
  std::ostream& err_;
  SystemFileSystem files_;
  std::unique_ptr<OutputFile> file_;
};

// The whole output at once, as ToolOutput writes it.
bool write_tool_output(const std::string& path, std::string_view written, std::ostream& out,
                       std::ostream& err);

#endif  // CIRQ_TOOL_OUTPUT_FILE_H
