// What the programs need of the machine: the clock, the shell, the files and the printer device.
// Tests replace it with a fixed clock, a shell that records instead of running, and files held
// in memory that fail on request.
#ifndef CIRQ_COMMON_PLATFORM_H
#define CIRQ_COMMON_PLATFORM_H

#include <memory>
#include <string>

#include "common/file_system.h"
#include "common/printer_output.h"
#include "common/system_file_system.h"

// Local date and time of day.
struct DateTime {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual DateTime now() = 0;
  // Runs one typed line, whole, through the system's command interpreter (/bin/sh -c) with the
  // terminal as its input and output. The exit status does not matter to the callers.
  virtual void run_command(const std::string& line) = 0;
  // Starts an interactive nested shell; returns when the user leaves it with exit.
  virtual void run_nested_shell() = 0;
  // Every file the programs open.
  virtual FileSystem& files() = 0;
  // Opens the printer device: the text file CIRQ.PRN in the current directory, for appending,
  // through files(). nullptr when it cannot be opened; error then holds the system's error number.
  virtual std::unique_ptr<PrinterOutput> open_printer(int& error);
};

// The real machine.
class SystemPlatform : public Platform {
 public:
  DateTime now() override;
  void run_command(const std::string& line) override;
  void run_nested_shell() override;
  FileSystem& files() override { return files_; }

 private:
  SystemFileSystem files_;
};

#endif  // CIRQ_COMMON_PLATFORM_H
