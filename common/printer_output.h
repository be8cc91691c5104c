// The printer device as the console writes it: a text stream that keeps the first failure of a
// write or of the close, so that lost output can be reported.
#ifndef CIRQ_COMMON_PRINTER_OUTPUT_H
#define CIRQ_COMMON_PRINTER_OUTPUT_H

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

class FileSystem;

class PrinterOutput : public std::ostream {
 public:
  // Output to any stream buffer (tests); a failing buffer reports EIO.
  explicit PrinterOutput(std::streambuf* buffer) : std::ostream(buffer) {}
  // Flushes, then gives the error number of the first failed write; 0 when none failed.
  virtual int error();
  // Flushes and closes the device: the first error of a write or of the close, or 0.
  virtual int close() { return error(); }
};

// The printer file at path, opened for appending through files; nullptr, with the error
// number in error, when it cannot be opened or is no regular file (a folder: EISDIR; a named
// pipe, a device or a socket: EINVAL).
std::unique_ptr<PrinterOutput> open_printer_file(FileSystem& files, const std::string& path, int& error);

// The words for an error number of the printer file, as its messages give them.
std::string printer_failure_words(int error);

#endif  // CIRQ_COMMON_PRINTER_OUTPUT_H
