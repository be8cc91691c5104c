// Runs a real program of the build in a folder with scripted standard input, as a user would from
// a shell: its output, how it ended, and optionally a file-size limit or a signal sent once its
// output shows a given text.
#ifndef CIRQ_TESTS_SUPPORT_PROGRAM_RUN_H
#define CIRQ_TESTS_SUPPORT_PROGRAM_RUN_H

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
  std::vector<std::string> args;  // the command-line arguments after the program's name
  long file_size_limit = -1;      // bytes a file may grow to; -1: no limit
  std::string signal_after;       // send the signal once the output holds this text
  int signal = 0;

  std::string out;   // standard output
  std::string err;   // standard error
  int status = -1;   // exit status; -1 when ended by a signal
  int ended_by = 0;  // the signal that ended it, 0 when it exited
};

// Runs program in folder with input on its standard input (kept open until the signal is sent,
// when one is asked for) and fills in out, err, status and ended_by.
void run_program(const std::filesystem::path& program, const std::filesystem::path& folder,
                 const std::string& input, ProgramRun& run);

// The same with arguments and nothing else asked for.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& folder, const std::string& input = "");

#endif  // CIRQ_TESTS_SUPPORT_PROGRAM_RUN_H
