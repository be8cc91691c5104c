// Runs a real program of the build, as a user would from a shell.
#ifndef CIRQ_TESTS_SUPPORT_RUN_PROGRAM_H
#define CIRQ_TESTS_SUPPORT_RUN_PROGRAM_H

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status, -1 when it did not exit normally
};

// Runs program with the arguments in folder, input as its standard input; with an address-space
// limit in bytes when one is given.
ProgramRun run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                       const std::filesystem::path& folder, const std::string& input = "",
                       std::size_t address_space_limit = 0);

#endif  // CIRQ_TESTS_SUPPORT_RUN_PROGRAM_H
