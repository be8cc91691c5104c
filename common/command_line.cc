// The command line of both programs.
#include "common/command_line.h"

#include <ostream>

#include "cirq_version.h"

// Decides from the arguments alone whether the program goes on: nullopt lets it run, any other
// result is its exit status. The first argument picks the text, a refusal goes to err with the
// usage line, and help and version go to out.
std::string_view program_version() { return CIRQ_VERSION; }

std::string usage_line(std::string_view name, std::string_view input_usage) {
  std::string line = "Usage: " + std::string(name) + " [--help | --version]";
  if (!input_usage.empty()) line += " " + std::string(input_usage);
  return line;
}

std::optional<int> handle_command_line(int argc, const char* const* argv,
                                       const ProgramText& program, std::ostream& out,
                                       std::ostream& err) {
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  const bool help = first == "--help" || first == "-h";
  const bool version = first == "--version" || first == "-V";
  std::string problem;
  // A wrong first argument is named before a surplus one: with --bogus x the message is about
  // --bogus.
  if (!help && !version) {
    problem = (!first.empty() && first[0] == '-' ? "unknown option '" : "unexpected argument '") +
              std::string(first) + "'";
  } else if (argc > 2) {
    problem = "unexpected argument '" + std::string(argv[2]) + "'";
  }
  if (!problem.empty()) {
    err << program.name << ": " << problem << "\n"
        << usage_line(program.name, program.input_usage) << "\n";
    return 2;
  }
  if (help) {
    out << program.help();
  } else {
    out << program.name << " " << program_version() << "\n";
  }
  // A write error may show only when buffered text is flushed, so this must precede the test of
  // out.
  out.flush();
  return out ? 0 : 1;  // a text that could not be written is a failure
}
