// The command line of both programs: --help, --version, and a refusal of anything else.
#ifndef CIRQ_COMMON_COMMAND_LINE_H
#define CIRQ_COMMON_COMMAND_LINE_H

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// The project's version, one for both programs ("1.0.0").
std::string_view program_version();

// "Usage: <name> [--help | --version]" followed by what the program takes on standard input.
std::string usage_line(std::string_view name, std::string_view input_usage);

struct ProgramText {
  std::string_view name;         // "cirq"
  std::string_view input_usage;  // the tail of the usage line, "" when none
  // The text of --help, built when asked for (it may show folders found at run time).
  std::function<std::string()> help;
};

// Without arguments: nullopt, and the program runs as it always did. --help or -h writes the help
// text on out (status 0); --version or -V writes "<name> <version>" (status 0). Anything else, or
// more than one argument, writes a one-line error and the usage line on err (status 2).
std::optional<int> handle_command_line(int argc, const char* const* argv,
                                       const ProgramText& program, std::ostream& out,
                                       std::ostream& err);

#endif  // CIRQ_COMMON_COMMAND_LINE_H
