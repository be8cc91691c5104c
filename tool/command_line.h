// cirqtool's command line: each command's options and files, read the same way for every command.
#ifndef CIRQ_TOOL_COMMAND_LINE_H
#define CIRQ_TOOL_COMMAND_LINE_H

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Exit statuses: all done; a file could not be read, was refused or could not be written (the
// reason on err); the command line was wrong (one line on err).
constexpr int EXIT_DONE = 0;
constexpr int EXIT_PROBLEM = 1;
constexpr int EXIT_USAGE = 2;

struct OptionForm {
  const char* name;          // "-o", "--delay"
  bool takes_value = false;  // the next argument is its value
  bool repeatable = false;   // may be given more than once; its values kept in order
};

struct CommandForm {
  const char* name;
  std::vector<OptionForm> options;
  std::size_t least_files = 1;
  std::size_t most_files = 0;  // 0: no limit
};

// What the command line asks for beside running the command.
enum class Request { Run, Help, Version };

struct ParsedArguments {
  std::string command;  // the command's name, for messages
  Request request = Request::Run;
  std::vector<std::string> files;
  std::map<std::string, std::vector<std::string>, std::less<>> options;  // "" for a switch

  bool has(std::string_view option) const { return options.find(option) != options.end(); }
  // The value of an option given once; nullptr when it is not given.
  const std::string* value(std::string_view option) const;
  // Every value of a repeatable option, in the order given.
  std::vector<std::string> values(std::string_view option) const;
};

// A wrong command line: one line of text, shown as "cirqtool: TEXT (see cirqtool COMMAND --help)"
// with exit status 2. Handlers throw it too for a value they refuse.
class UsageError {
 public:
  explicit UsageError(std::string text) : text(std::move(text)) {}
  std::string text;
};

// Reads the arguments after the command word. -h/--help and -V/--version are understood by every
// command; "--" ends the options, and "-" alone is a file (standard input or output). An unknown
// option, a missing value, a non-repeatable option given twice and too few or too many files
// (unless help or the version is asked for) throw UsageError.
ParsedArguments parse_command_line(const CommandForm& form, const std::vector<std::string>& args);

#endif  // CIRQ_TOOL_COMMAND_LINE_H
