// The command table: every command word with its handler, what it does with a second word and
// its help line, in one place.
#ifndef CIRQ_SESSION_COMMANDS_H
#define CIRQ_SESSION_COMMANDS_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/fixed_text.h"
#include "common/output_settings.h"

class Console;
class Platform;
struct SessionRecord;

// What a handler is given: the session, and the rest of the command line from the first column
// of its second word (cut at 48 characters; empty without a second word), with that column (0
// without a second word).
struct CommandCall {
  SessionRecord& s;
  Console& con;
  Platform& sys;
  const FixedText<48>& rest;
  std::size_t rest_column;
};

struct Command;
// Carries the command out; false when the program is to end.
using CommandHandler = bool (*)(const CommandCall& call, const Command& command);

struct Command {
  std::int16_t word;  // its position in the word tables (cmd::)
  CommandHandler handler;
  // The second word is looked up as a command word (the first 25 commands): the command's own
  // word there is improper. The other commands do not look at it.
  bool looks_at_second_word;
  // The output commands: what they print or plot.
  OutputMode mode;
  Quantity quantity;
  std::string_view help;
};

// The command of a word position; null for none.
const Command* find_command(std::int16_t word);
// Every command, in word order.
std::span<const Command> all_commands();

#endif  // CIRQ_SESSION_COMMANDS_H
